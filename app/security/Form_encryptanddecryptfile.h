#pragma once
#include "dialogs/Form_baseform.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class PasswordEdit;
namespace lumarest {
class SpeedButton;
}

// The filter of the main window's file dialogs for secure files; its default extension is "lsf".
extern const QString SecureFilesFilter;

// "Encrypt/Decrypt Files": enciphers any file into a secure file, or deciphers a secure file into
// any file. It borrows the main window's open and save dialogs to pick the two files and gives
// them their default filters back when it goes. A failed operation keeps it open with its fields
// for another try; one that succeeds closes it without a word.
class TEncryptAndDecryptFile : public TBaseForm {
    Q_OBJECT
public:
    explicit TEncryptAndDecryptFile(QWidget* Owner);
    ~TEncryptAndDecryptFile() override;

    QGroupBox* GroupBox1; // "Action"
    QRadioButton* cb_enc;
    QRadioButton* cb_dec;
    QGroupBox* GroupBox2; // "Password"
    QLabel* Label1;
    PasswordEdit* pwd_1;
    QLabel* pwd_2_lb;
    PasswordEdit* pwd_2;
    QGroupBox* GroupBox3; // "Files"
    QLabel* Label2;
    QLineEdit* input_file;
    lumarest::SpeedButton* RxSpeedButton1;
    QLabel* Label3;
    QLineEdit* output_file;
    lumarest::SpeedButton* RxSpeedButton2;
    TLumarestButton* btnOK;
    TLumarestButton* LumarestButton2; // "&Cancel"

    void ItemValuesChange(QObject* Sender);
    void CBItemChange(QObject* Sender);
    void RxSpeedButton1Click(QObject* Sender);
    void RxSpeedButton2Click(QObject* Sender);
    void btnOKClick(QObject* Sender);
    void FormDestroy(QObject* Sender);

private:
    bool decrypting() const;
};

extern TEncryptAndDecryptFile* EncryptAndDecryptFile;
