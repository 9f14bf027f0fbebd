/*
 * Builds the encrypt/decrypt dialog at fixed positions in three group boxes. It wires each field
 * and choice to ItemValuesChange, which enables OK only when the input names an existing file, an
 * output is named, and the password rule for the chosen mode holds. The checked radio button
 * decides the mode through decrypting(). The mode switches the retype field on or off, sets the
 * browse dialogs' filters and extensions, and picks between EncryptSecureFile and
 * DecryptSecureFile on OK. The browse buttons change the main window's dialog filters, which
 * FormDestroy restores from the destructor.
 */
#include "security/Form_encryptanddecryptfile.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <initializer_list>

#include "Form_mainform.h"
#include "Unit_tools.h"
#include "platform/AccessibleNames.h"
#include "platform/SpeedButton.h"
#include "security/EncryptionDialogParts.h"
#include "security/Unit_filesecurity.h"

using namespace securitydialogs;

const QString SecureFilesFilter = QStringLiteral("Lumarest Secure Files|*.lsf");
TEncryptAndDecryptFile* EncryptAndDecryptFile = nullptr;

namespace {

QGroupBox* addGroup(QWidget* parent, const QString& title, const QRect& geometry) {
    auto* box = new QGroupBox(title, parent);
    box->setGeometry(geometry);
    return box;
}

QRadioButton* addChoice(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* choice = new QRadioButton(caption, parent);
    choice->setObjectName(QLatin1String(name));
    choice->move(left, top);
    choice->adjustSize();
    return choice;
}

lumarest::SpeedButton* addBrowseButton(QWidget* parent, const char* name, int left, int top) {
    auto* button = new lumarest::SpeedButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QStringLiteral(":/glyphs/open.png")));
    button->setGeometry(left, top, 23, 23);
    return button;
}

} // namespace

TEncryptAndDecryptFile::TEncryptAndDecryptFile(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Encrypt/Decrypt Files"),
                QStringLiteral("Here you can Decrypt or Encrypt files on your computer."), 390, 263) {
    GroupBox1 = addGroup(this, QStringLiteral("Action"), QRect(8, 64, 200, 80));
    cb_enc = addChoice(GroupBox1, "cb_enc", QStringLiteral("I would like to Encrypt the file."), 10, 24);
    // It is checked before any signal is connected, so the dialog opens in encrypt mode without
    // running CBItemChange.
    cb_enc->setChecked(true);
    cb_dec = addChoice(GroupBox1, "cb_dec", QStringLiteral("I would like to Decrypt the file."), 10, 48);

    GroupBox2 = addGroup(this, QStringLiteral("Password"), QRect(214, 64, 168, 80));
    Label1 = addLabel(GroupBox2, QStringLiteral("Specify: "), 10, 26);
    pwd_1 = addPasswordEdit(GroupBox2, "pwd_1", 64, 22, 94);
    pwd_2_lb = addLabel(GroupBox2, QStringLiteral("Retype: "), 10, 50);
    pwd_2 = addPasswordEdit(GroupBox2, "pwd_2", 64, 46, 94);

    GroupBox3 = addGroup(this, QStringLiteral("Files"), QRect(8, 150, 374, 76));
    Label2 = addLabel(GroupBox3, QStringLiteral("File to work with: "), 10, 26);
    input_file = addEdit(GroupBox3, "input_file", 112, 22, 224);
    RxSpeedButton1 = addBrowseButton(GroupBox3, "RxSpeedButton1", 340, 21);
    Label3 = addLabel(GroupBox3, QStringLiteral("Output file: "), 10, 50);
    output_file = addEdit(GroupBox3, "output_file", 112, 46, 224);
    RxSpeedButton2 = addBrowseButton(GroupBox3, "RxSpeedButton2", 340, 45);
    lumarest::nameAfterLabel(pwd_1, Label1);
    lumarest::nameAfterLabel(pwd_2, pwd_2_lb);
    lumarest::nameAfterLabel(input_file, Label2);
    lumarest::nameAfterLabel(output_file, Label3);
    // The browse buttons show only a folder glyph.
    RxSpeedButton1->setAccessibleName(QStringLiteral("Browse for the file to work with"));
    RxSpeedButton2->setAccessibleName(QStringLiteral("Browse for the output file"));

    btnOK = addDefaultButton(this, "btnOK", QStringLiteral("&OK"), 214, 232);
    LumarestButton2 = addCancelButton(this, 302, 232);

    // toggled fires for both buttons on a switch, once with false and once with true; only the
    // newly checked one runs CBItemChange.
    for (QRadioButton* choice : {cb_enc, cb_dec}) {
        connect(choice, &QRadioButton::toggled, this, [this, choice](bool selected) {
            if (selected) CBItemChange(choice);
        });
    }
    // The explicit list type is needed because pwd_1 and pwd_2 are PasswordEdit* while the other
    // two are QLineEdit*, so a plain braced list could not deduce one element type.
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{pwd_1, pwd_2, input_file, output_file})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { ItemValuesChange(edit); });
    connect(RxSpeedButton1, &QToolButton::clicked, this, [this] { RxSpeedButton1Click(RxSpeedButton1); });
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { RxSpeedButton2Click(RxSpeedButton2); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(btnOK); });
}

TEncryptAndDecryptFile::~TEncryptAndDecryptFile() {
    FormDestroy(this);
}

bool TEncryptAndDecryptFile::decrypting() const {
    return cb_dec->isChecked();
}

void TEncryptAndDecryptFile::CBItemChange(QObject*) {
    // The retype field applies only to encryption, so it and its label are disabled while
    // decrypting.
    pwd_2->setEnabled(!decrypting());
    pwd_2_lb->setEnabled(!decrypting());
    // The mode changes the password rule, so the OK button's state is recomputed.
    ItemValuesChange(this);
}

void TEncryptAndDecryptFile::ItemValuesChange(QObject*) {
    // A folder is no input.
    const bool inputIsFile = QFileInfo(input_file->text()).isFile();
    // Decrypting needs only a non-empty password. Encrypting needs 5 to MaxPasswordBytes bytes and
    // an identical retype, so "abcd" typed twice still leaves OK disabled.
    const bool passwordFits =
        decrypting() ? !pwd_1->text().isEmpty()
                     : PasswordFitsForEncryption(pwd_1->text()) && pwd_2->text() == pwd_1->text();
    btnOK->setEnabled(inputIsFile && !output_file->text().isEmpty() && passwordFits);
}

void TEncryptAndDecryptFile::RxSpeedButton1Click(QObject*) {
    // When decrypting, the input is picked among secure files with extension "lsf"; when
    // encrypting, any file is picked with the general filter and no extension. The dialog keeps
    // these settings until FormDestroy.
    SetOpenDialogFilter(decrypting() ? SecureFilesFilter : DefaultSaveFilter);
    SetOpenDialogDefaultExt(decrypting() ? QStringLiteral("lsf") : QString());
    if (ExecuteOpenDialog()) input_file->setText(GetOpenDialogFileName());
}

void TEncryptAndDecryptFile::RxSpeedButton2Click(QObject*) {
    // The output dialog mirrors the input one: a secure file when encrypting, any file when
    // decrypting.
    SetSaveDialogFilter(decrypting() ? DefaultSaveFilter : SecureFilesFilter);
    SetSaveDialogDefaultExt(decrypting() ? QString() : QStringLiteral("lsf"));
    if (ExecuteSaveDialog()) output_file->setText(GetSaveDialogFileName());
}

void TEncryptAndDecryptFile::btnOKClick(QObject*) {
    // On a failure the unit has said why; the fields stay for another try.
    const bool succeeded = decrypting()
                               ? DecryptSecureFile(input_file->text(), output_file->text(), pwd_1->text())
                               : EncryptSecureFile(input_file->text(), output_file->text(), pwd_1->text());
    // Success closes the dialog with mrOk.
    if (succeeded) done(mrOk);
}

void TEncryptAndDecryptFile::FormDestroy(QObject*) {
    // Nothing to give back once the main window itself is going.
    if (!MainForm) return;
    SetOpenDialogFilter(DefaultOpenFilter);
    SetSaveDialogFilter(DefaultSaveFilter);
    SetOpenDialogDefaultExt(QString());
    SetSaveDialogDefaultExt(QString());
}
