// The File menu's "File Security (Encryption)" items and the Tools menu's "Encryption..." items:
// each opens its encryption dialog, which does the work. A dialog is kept in its global pointer
// while it exists.
#include <QRadioButton>
#include <utility>

#include "Form_mainform.h"
#include "Unit_tools.h"
#include "platform/OwnerDrawMenu.h"
#include "platform/RichEdit.h"
#include "security/Form_encryptanddecryptfile.h"
#include "security/Form_openencrypted.h"
#include "security/Form_saveencrypted.h"

void TMainForm::GoEncryptAndDecrypt(QObject* Sender) {
    EncryptAndDecryptFile = new TEncryptAndDecryptFile(this);
    // "Decrypt File" opens the dialog in decryption mode, with the retype field disabled.
    if (lumarest::itemTag(Sender) != 0) EncryptAndDecryptFile->cb_dec->setChecked(true);
    EncryptAndDecryptFile->exec();
    delete std::exchange(EncryptAndDecryptFile, nullptr);
}

void TMainForm::SaveEncrypted1Click(QObject* Sender) {
    if (MainCtrl->isEmpty() &&
        ShowMessageBox("There is no content in this document.  Are you really sure you want to encrypt it?",
                       "Encrypt it?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    SaveEncrypted = new TSaveEncrypted(this);
    SaveEncrypted->exec();
    delete std::exchange(SaveEncrypted, nullptr);
}

void TMainForm::OpenEncrypred1Click(QObject* Sender) {
    OpenEncrypted = new TOpenEncrypted(this);
    // The password is asked for only once a file was chosen.
    if (OpenEncrypted->ChooseEncryptedFile()) OpenEncrypted->exec();
    delete std::exchange(OpenEncrypted, nullptr);
}
