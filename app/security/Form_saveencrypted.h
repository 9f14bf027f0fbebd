#pragma once
#include "dialogs/Form_baseform.h"

class QLabel;
class PasswordEdit;

// "Save Encrypted": writes the document's text as a secure file under a name chosen in the main
// window's save dialog. The document itself does not change: not its text, name, saved state or
// caption. A failure keeps the dialog open with both passwords.
class TSaveEncrypted : public TBaseForm {
    Q_OBJECT
public:
    explicit TSaveEncrypted(QWidget* Owner);

    QLabel* Label1;
    PasswordEdit* tb_Password;
    QLabel* Label2;
    PasswordEdit* tb_Password_2;
    TLumarestButton* btnSave;
    TLumarestButton* LumarestButton2; // "&Cancel"

    void bothPwdsChange(QObject* Sender);
    void btnSaveClick(QObject* Sender);
};

extern TSaveEncrypted* SaveEncrypted;
