/*
 * Writes the current document as a secure file under a password typed twice. Save is enabled only
 * while both passwords match and the password fits the format. btnSaveClick checks the fit again,
 * borrows the main window's save dialog for the output name, and hands writeDocumentLines to
 * EncryptDataToSecureFile. The plain text therefore goes from the editor into the enciphering
 * device without a plain file ever being made. Only a finished encryption closes the dialog.
 */
#include "security/Form_saveencrypted.h"

#include "Unit_tools.h"
#include "platform/AccessibleNames.h"
#include "platform/RichEdit.h"
#include "security/EncryptionDialogParts.h"
#include "security/Unit_filesecurity.h"

using namespace securitydialogs;

TSaveEncrypted* SaveEncrypted = nullptr;

namespace {

// The document's lines as a plain text file holds them, byte for byte, with CR LF after every
// line, the last one included. Straight from the editor: no plain copy is made anywhere.
bool writeDocumentLines(QIODevice& plain) {
    lumarest::RichEdit* editor = GetEditor();
    // The unit may call this more than once for one save. Each call streams from the editor again
    // and gives the same bytes each time.
    if (!editor->saveToDevice(plain, lumarest::StreamFormat::PlainText)) return false;
    const int length = editor->textLength();
    // For "ab" the length is 2 and textRange(1, 2) is "b", so CR LF is added. An empty document or
    // one ending in "\n" gets nothing added.
    const bool lastLineOpen = length > 0 && editor->textRange(length - 1, length) != QLatin1String("\n");
    return !lastLineOpen || plain.write("\r\n", 2) == 2;
}

} // namespace

TSaveEncrypted::TSaveEncrypted(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Save Encrypted"),
                QStringLiteral("Here you can encrypt the current doocument"), 280, 162) {
    Label1 = addLabel(this, QStringLiteral("Enter Password: "), 12, 70);
    tb_Password = addPasswordEdit(this, "tb_Password", 118, 66, 150);
    Label2 = addLabel(this, QStringLiteral("Retype Password: "), 12, 98);
    tb_Password_2 = addPasswordEdit(this, "tb_Password_2", 118, 94, 150);
    lumarest::nameAfterLabel(tb_Password, Label1);
    lumarest::nameAfterLabel(tb_Password_2, Label2);
    btnSave = addDefaultButton(this, "btnSave", QStringLiteral("&Save"), 100, 131);
    LumarestButton2 = addCancelButton(this, 188, 131);

    // Both edits feed one handler, so changing either password re-evaluates the match.
    for (PasswordEdit* edit : {tb_Password, tb_Password_2})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { bothPwdsChange(edit); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(btnSave); });
}

void TSaveEncrypted::bothPwdsChange(QObject*) {
    btnSave->setEnabled(tb_Password->text() == tb_Password_2->text() &&
                        PasswordFitsForEncryption(tb_Password->text()));
}

void TSaveEncrypted::btnSaveClick(QObject*) {
    // The fit is checked again on click, without relying on the button's enabled state.
    if (!PasswordFitsForEncryption(tb_Password->text())) {
        ShowMessageBox(
            "The password you have specified (if any) does not have the right amount of charactors.  "
            "Please make sure your password is between 5 and 15 charactors and try again!",
            "Enter new password and try again!", MB_OK | MB_ICONERROR);
        return;
    }
    // Filter and default extension are borrowed from the main window's save dialog. Both are
    // restored before the early return, so a cancel leaves that dialog as it was.
    SetSaveDialogFilter(QStringLiteral("Lumarest Secure Files|*.lsf"));
    SetSaveDialogDefaultExt(QStringLiteral("lsf"));
    const bool chosen = ExecuteSaveDialog();
    // The name is read before the filter and extension are reset.
    const QString outputName = chosen ? GetSaveDialogFileName() : QString();
    SetSaveDialogFilter(DefaultSaveFilter);
    SetSaveDialogDefaultExt(QString());
    if (!chosen) return;

    // On a failure the unit has said why; the passwords stay for another try.
    if (!EncryptDataToSecureFile(writeDocumentLines, outputName, tb_Password->text())) return;
    // The dialog closes with mrOk only here, after a whole secure file was written. On failure it
    // stays open with both passwords filled in.
    ShowMessageBox(
        "The file has been encrypted.  Be sure to remember the password that you used to encrypt it."
        "\n\nWhen you want to decrypt the file either use the \"Open Encrypted\" function or the "
        "\"Decrypt File\" function under the Tools -> Encryption menu!",
        "Encryption complete!", MB_OK | MB_ICONINFORMATION);
    done(mrOk);
}
