#pragma once
#include "dialogs/Form_baseform.h"

class QLabel;
class QLineEdit;
class PasswordEdit;

// "Open Encrypted.": deciphers a secure file chosen in the main window's open dialog into a new,
// untitled document. It deciphers first and only then asks whether to save a changed document;
// nothing of the deciphered text is written to the disk.
class TOpenEncrypted : public TBaseForm {
    Q_OBJECT
public:
    explicit TOpenEncrypted(QWidget* Owner);

    QLabel* Label1;
    QLineEdit* tb_FileName;
    QLabel* Label2;
    PasswordEdit* tb_Password;
    TLumarestButton* btnOK;
    TLumarestButton* LumarestButton2; // "&Cancel"

    // Runs the open dialog for a secure file and puts the chosen name into tb_FileName; false when
    // none was chosen. Called before the dialog is shown, which it is only on true.
    bool ChooseEncryptedFile();
    void tb_PasswordChange(QObject* Sender);
    void btnOKClick(QObject* Sender);
};

extern TOpenEncrypted* OpenEncrypted;
