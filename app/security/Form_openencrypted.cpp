/*
 * Lets the user open a secure file as a new untitled document once they type its password. The
 * caller runs ChooseEncryptedFile first, which fills the read-only name box, and shows the dialog
 * only when a file was chosen. OK is enabled only while both boxes hold text. btnOKClick deciphers
 * the whole file into memory before it replaces the document, then passes the plain bytes to the
 * editor through an in-memory buffer.
 */
#include "security/Form_openencrypted.h"

#include <QBuffer>

#include "Unit_tools.h"
#include "platform/AccessibleNames.h"
#include "platform/RichEdit.h"
#include "security/EncryptionDialogParts.h"
#include "security/Unit_filesecurity.h"

using namespace securitydialogs;

TOpenEncrypted* OpenEncrypted = nullptr;

TOpenEncrypted::TOpenEncrypted(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Open Encrypted."),
                QStringLiteral("Here you can open a file you have encrypted."), 324, 162) {
    Label1 = addLabel(this, QStringLiteral("File Name: "), 12, 70);
    tb_FileName = addEdit(this, "tb_FileName", 106, 66, 206);
    // The name can only come from ChooseEncryptedFile, so the box is read-only, takes no focus and
    // shows grey text.
    tb_FileName->setReadOnly(true);
    tb_FileName->setFocusPolicy(Qt::NoFocus);
    QFont nameFont(QStringLiteral("Tahoma"), 8);
    nameFont.setStyleHint(QFont::SansSerif);
    tb_FileName->setFont(nameFont);
    QPalette grey = tb_FileName->palette();
    grey.setColor(QPalette::Text, Qt::gray);
    tb_FileName->setPalette(grey);
    Label2 = addLabel(this, QStringLiteral("Enter Password: "), 12, 98);
    tb_Password = addPasswordEdit(this, "tb_Password", 106, 94, 206);
    lumarest::nameAfterLabel(tb_FileName, Label1);
    lumarest::nameAfterLabel(tb_Password, Label2);
    btnOK = addDefaultButton(this, "btnOK", QStringLiteral("&OK"), 144, 131);
    LumarestButton2 = addCancelButton(this, 232, 131);
    // The name box takes no focus, so the password is where typing starts.
    tb_Password->setFocus();

    connect(tb_Password, &QLineEdit::textChanged, this, [this] { tb_PasswordChange(tb_Password); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(btnOK); });
}

bool TOpenEncrypted::ChooseEncryptedFile() {
    // The filter is borrowed from the main window's open dialog and put back on every outcome,
    // chosen or not.
    SetOpenDialogFilter(QStringLiteral("Lumarest Secure Files|*.lsf"));
    const bool chosen = ExecuteOpenDialog();
    if (chosen) tb_FileName->setText(GetOpenDialogFileName());
    SetOpenDialogFilter(DefaultOpenFilter);
    return chosen;
}

void TOpenEncrypted::tb_PasswordChange(QObject*) {
    // The name is always set before the dialog shows, so in practice the password decides whether
    // OK is enabled.
    btnOK->setEnabled(!tb_Password->text().isEmpty() && !tb_FileName->text().isEmpty());
}

void TOpenEncrypted::btnOKClick(QObject*) {
    QByteArray plain;
    if (!DecryptSecureFileToData(tb_FileName->text(), tb_Password->text(), plain)) {
        // DecryptSecureFileToData has already reported its own reason; this general message
        // follows, and mrCancel closes the dialog, so the password is not kept for another try.
        ShowMessageBox(
            "The file could not be decrypted due to an error.  Please check your options and try again!",
            "Please try again!", MB_OK | MB_ICONERROR);
        done(mrCancel);
        return;
    }
    // Only now, with the text in hand, may the document be replaced; Cancel keeps it and this dialog.
    if (!NewDocument()) return;
    // The lines as a plain text file gives them to the editor, byte for byte.
    QBuffer lines(&plain);
    // The buffer reads plain in place, so no temporary copy of the text is made on disk.
    lines.open(QIODevice::ReadOnly);
    if (!GetEditor()->loadFromDevice(lines, lumarest::StreamFormat::PlainText)) {
        ShowMessageBox("Lumarest Notepad could not load a tempoary file.  Please make sure you have enough "
                       "memoary/disk space and try again!",
                       "Cannot fully decrypt file!", MB_OK | MB_ICONERROR);
        done(mrCancel);
        return;
    }
    done(mrOk);
}
