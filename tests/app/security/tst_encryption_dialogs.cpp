// The three encryption dialogs, driven from the main window's menus as the user drives them: the
// passwords typed, the files chosen in the borrowed file dialogs, the boxes answered. After every
// test, whatever it did, no file but those the user chose holds the plain text it worked on.
#include <QDirIterator>
#include <QFileDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QUuid>
#include <functional>

#include "SecurityFixture.h"
#include "dialogs/Form_overwritefile.h"
#include "platform/SpeedButton.h"
#include "security/EncryptionDialogParts.h"
#include "security/Form_encryptanddecryptfile.h"
#include "security/Form_openencrypted.h"
#include "security/Form_saveencrypted.h"
#include "security/Unit_filesecurity.h"
#include "support/MainWindowFixture.h"

using namespace securitytest;
using testsupport::ModalDriver;

namespace {

const QString kSecureFilter = QStringLiteral("Lumarest Secure Files (*.lsf)");
const QString kAllFilesFilter = QStringLiteral("All Files (*)");
const QString kEncryptedMessage = QStringLiteral(
    "The file has been encrypted.  Be sure to remember the password that you used to encrypt it.\n\nWhen "
    "you "
    "want to decrypt the file either use the \"Open Encrypted\" function or the \"Decrypt File\" function "
    "under the Tools -> Encryption menu!");
const QString kNoContentQuestion =
    QStringLiteral("There is no content in this document.  Are you really sure you want to encrypt it?");
const QString kCouldNotDecrypt = QStringLiteral(
    "The file could not be decrypted due to an error.  Please check your options and try again!");
const QString kUnsavedQuestion = QStringLiteral(
    "No part of your document has been saved and if you continue without saving, you may loose the entire "
    "document.\n\nWould you like to save the changes now?");

class EncryptionDialogs : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        m_savedTemp = qgetenv("TMPDIR");
        m_systemTemp = QDir::tempPath();
        m_started = QDateTime::currentDateTime().addSecs(-2);
        // The program's own temporary files, if it made any, land where the test can see them.
        QDir().mkpath(tempFolder());
        qputenv("TMPDIR", tempFolder().toUtf8());
        workInWorkFolder();
        openWindow();
    }
    void TearDown() override {
        expectPlainTextOnlyIn(m_chosenFiles);
        MainWindowFixture::TearDown();
        if (m_savedTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTemp);
    }

    QString tempFolder() const { return QDir::cleanPath(homeFolder() + "/../tmp"); }
    QString work(const QString& name) const { return workFolder() + name; }

    // Text no file may hold but those the user chose for it.
    static QByteArray secretLine() {
        static const QByteArray line =
            "secret line " + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        return line;
    }

    // Files the user chose to hold the plain text (the documents, the deciphered outputs).
    void userChose(const QStringList& files) { m_chosenFiles << files; }

    // Every file under the program folder, the home folder with its XDG folders, the temporary
    // folders and the work folder, but the chosen ones: none may hold the plain text. Run after
    // every test, whatever it did.
    void expectPlainTextOnlyIn(const QStringList& chosen) const {
        QStringList roots = {programFolder(), homeFolder(), tempFolder(), workFolder()};
        for (const QString& root : roots) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = QFileInfo(it.next()).absoluteFilePath();
                if (chosen.contains(file)) continue;
                EXPECT_FALSE(readFile(file).contains(secretLine())) << file.toStdString();
            }
        }
        // The system's temporary folder is shared with other programs: its files from this test only.
        QDirIterator it(m_systemTemp, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            if (file.lastModified() < m_started || file.size() > 64 * 1024 * 1024) continue;
            EXPECT_FALSE(readFile(file.filePath()).contains(secretLine())) << file.filePath().toStdString();
        }
    }

    // The document on disk as the editor would save it as plain text (its bytes, CR LF breaks).
    static QByteArray editorBytes() {
        const QString path = QDir::temp().filePath("editor-bytes.txt");
        EXPECT_TRUE(saveEditorToFile(path));
        const QByteArray bytes = readFile(path);
        QFile::remove(path);
        return bytes;
    }

    // What the user sees of the document: its text, name, caption and saved state.
    struct DocumentView {
        QString text, name, caption;
        bool saved;
        int state;
        bool operator==(const DocumentView&) const = default;
    };
    static DocumentView documentView() {
        return {editor()->text(), MainForm->CurrentFileName, caption(), MainForm->FileSaved,
                GetDocumentState()};
    }

    static void chooseSaveEncrypted() {
        choose({MainForm->File1, MainForm->FileSecurity1, MainForm->SaveEncrypted1});
    }
    static void chooseOpenEncrypted() {
        choose({MainForm->File1, MainForm->FileSecurity1, MainForm->OpenEncrypred1});
    }
    static void chooseEncryptFile() {
        choose({MainForm->Tools1, MainForm->Encryption1, MainForm->EncryptFiles1});
    }
    static void chooseDecryptFile() {
        choose({MainForm->Tools1, MainForm->Encryption1, MainForm->DecryptFile1});
    }

    // Replaces a field's text as the user does: all selected, the new text typed over it.
    static void retype(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        typeInto(field, text);
    }

    // The main window's file dialogs as they are between commands.
    static void expectDefaultFileDialogs() {
        EXPECT_EQ(MainForm->OpenDialog->nameFilters(), nameFiltersFromWindowsFilter(DefaultOpenFilter));
        EXPECT_EQ(MainForm->OpenDialog->defaultSuffix(), "");
        EXPECT_EQ(MainForm->SaveDialog->nameFilters(), QStringList{kAllFilesFilter});
        EXPECT_EQ(MainForm->SaveDialog->defaultSuffix(), "");
    }

private:
    QByteArray m_savedTemp;
    QString m_systemTemp;
    QDateTime m_started;
    QStringList m_chosenFiles;
};

} // namespace

// The four items are there to click, and each OK or Save button is enabled exactly when its
// fields make sense: an existing file (not a folder) to read, an output name, and a password of 5
// to 15 bytes typed twice alike to encrypt, of at least one byte to decrypt (retype ignored).
TEST_F(EncryptionDialogs, ButtonsFollowTheFields) {
    for (QAction* item : {MainForm->SaveEncrypted1, MainForm->OpenEncrypred1, MainForm->EncryptFiles1,
                          MainForm->DecryptFile1})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    const QString file = writeFile(work("some.txt"), "x");
    const QString secure = writeFile(work("some.lsf"), MakeSecureHeader("whatever"));
    enum Dialog { EncryptMode, DecryptMode, Save, Open };
    struct Row {
        Dialog dialog;
        QString input, output, password, retyped;
        bool enabled;
    };
    const QString u = QString::fromUtf8("\xc3\xa4"); // one letter, two bytes
    const std::vector<Row> rows = {
        {EncryptMode, file, "out.lsf", "abcd", "abcd", false},
        {EncryptMode, file, "out.lsf", "abcde", "abcde", true},
        {EncryptMode, file, "out.lsf", "abcde", "abcdE", false},
        {EncryptMode, file, "out.lsf", u + "bcd", u + "bcd", true},
        {EncryptMode, file, "out.lsf", "fifteen-bytes!!", "fifteen-bytes!!", true},
        {EncryptMode, workFolder(), "out.lsf", "abcde", "abcde", false},
        {EncryptMode, work("missing.txt"), "out.lsf", "abcde", "abcde", false},
        {EncryptMode, file, "", "abcde", "abcde", false},
        {DecryptMode, secure, "out.txt", "a", "", true},
        {DecryptMode, secure, "out.txt", "a", "different", true},
        {DecryptMode, secure, "out.txt", "", "abcde", false},
        {DecryptMode, workFolder(), "out.txt", "abcde", "", false},
        {DecryptMode, secure, "", "abcde", "", false},
        {Save, "", "", "abcd", "abcd", false},
        {Save, "", "", "abcde", "abcde", true},
        {Save, "", "", "abcde", "abcdf", false},
        {Save, "", "", u + "bcd", u + "bcd", true},
        {Save, "", "", "fifteen-bytes!!", "fifteen-bytes!!", true},
        {Open, "", "", "", "", false},
        {Open, "", "", "a", "", true},
    };
    const auto rowsOf = [&rows](std::initializer_list<Dialog> dialogs) {
        std::vector<Row> chosen;
        for (const Row& row : rows)
            if (std::find(dialogs.begin(), dialogs.end(), row.dialog) != dialogs.end())
                chosen.push_back(row);
        return chosen;
    };

    type(QString::fromLatin1(secretLine()));
    ModalDriver driver;
    driver.on<TEncryptAndDecryptFile>("encrypt/decrypt", [&](TEncryptAndDecryptFile* d) {
        for (const Row& row : rowsOf({EncryptMode, DecryptMode})) {
            SCOPED_TRACE((row.dialog == EncryptMode ? "encrypt " : "decrypt ") + row.password.toStdString() +
                         " " + row.input.toStdString());
            (row.dialog == EncryptMode ? d->cb_enc : d->cb_dec)->click();
            retype(d->input_file, row.input);
            retype(d->output_file, row.output);
            retype(d->pwd_1, row.password);
            retype(d->pwd_2, row.retyped);
            EXPECT_EQ(d->btnOK->isEnabled(), row.enabled);
        }
        d->LumarestButton2->click();
    });
    chooseEncryptFile();
    EXPECT_TRUE(driver.waitDone());

    driver.on<TSaveEncrypted>("save encrypted", [&](TSaveEncrypted* d) {
        for (const Row& row : rowsOf({Save})) {
            SCOPED_TRACE("save " + row.password.toStdString() + "/" + row.retyped.toStdString());
            retype(d->tb_Password, row.password);
            retype(d->tb_Password_2, row.retyped);
            EXPECT_EQ(d->btnSave->isEnabled(), row.enabled);
        }
        d->LumarestButton2->click();
    });
    chooseSaveEncrypted();
    EXPECT_TRUE(driver.waitDone());

    driver.on<QFileDialog>("open dialog", [&](QFileDialog* d) { chooseFile(d, secure); })
        .on<TOpenEncrypted>("open encrypted", [&](TOpenEncrypted* d) {
            EXPECT_EQ(d->tb_FileName->text(), secure);
            EXPECT_TRUE(d->tb_FileName->isReadOnly());
            EXPECT_TRUE(d->tb_Password->hasFocus());
            for (const Row& row : rowsOf({Open})) {
                SCOPED_TRACE("open " + row.password.toStdString());
                retype(d->tb_Password, row.password);
                EXPECT_EQ(d->btnOK->isEnabled(), row.enabled);
            }
            d->LumarestButton2->click();
        });
    chooseOpenEncrypted();
    EXPECT_TRUE(driver.waitDone());
}

// A password field shows "*" for every character and takes none that would pass 15 bytes, however
// many bytes a letter takes; the dialogs carry their captions and hint lines.
TEST_F(EncryptionDialogs, PasswordFieldsAndCaptions) {
    type(QString::fromLatin1(secretLine()));
    ModalDriver driver;
    driver.on<TSaveEncrypted>("save encrypted", [](TSaveEncrypted* d) {
        EXPECT_EQ(d->WindowLabel->text(), "Save Encrypted");
        EXPECT_EQ(d->HintCaption->text(), "Here you can encrypt the current doocument");
        for (const auto& [typed, kept] : std::vector<std::pair<QString, QString>>{
                 {"sixteen-letters!", "sixteen-letters"},
                 {QString(8, QChar(0xE9)), QString(7, QChar(0xE9))}, // two bytes each
                 {"abcdefghijklmn" + QString(QChar(0xE9)), "abcdefghijklmn"},
             }) {
            retype(d->tb_Password, typed);
            EXPECT_EQ(d->tb_Password->text(), kept);
            EXPECT_EQ(d->tb_Password->displayText(), QString(kept.size(), '*'));
        }
        d->LumarestButton2->click();
    });
    chooseSaveEncrypted();
    EXPECT_TRUE(driver.waitDone());

    driver.on<TEncryptAndDecryptFile>("encrypt/decrypt", [](TEncryptAndDecryptFile* d) {
        EXPECT_EQ(d->WindowLabel->text(), "Encrypt/Decrypt Files");
        EXPECT_EQ(d->HintCaption->text(), "Here you can Decrypt or Encrypt files on your computer.");
        d->LumarestButton2->click();
    });
    chooseEncryptFile();
    EXPECT_TRUE(driver.waitDone());
}

// "Decrypt File" opens the dialog in decryption mode with the retype field and its label disabled;
// "Encrypt File" in encryption mode with them enabled; the radio buttons switch at any time.
TEST_F(EncryptionDialogs, MenuItemChoosesTheMode) {
    for (const bool decrypt : {true, false}) {
        SCOPED_TRACE(decrypt ? "Decrypt File" : "Encrypt File");
        ModalDriver driver;
        driver.on<TEncryptAndDecryptFile>("encrypt/decrypt", [decrypt](TEncryptAndDecryptFile* d) {
            EXPECT_EQ(EncryptAndDecryptFile, d);
            EXPECT_EQ(d->cb_dec->isChecked(), decrypt);
            EXPECT_EQ(d->cb_enc->isChecked(), !decrypt);
            EXPECT_EQ(d->pwd_2->isEnabled(), !decrypt);
            EXPECT_EQ(d->pwd_2_lb->isEnabled(), !decrypt);
            EXPECT_FALSE(d->btnOK->isEnabled());
            (decrypt ? d->cb_enc : d->cb_dec)->click();
            EXPECT_EQ(d->pwd_2->isEnabled(), decrypt);
            EXPECT_EQ(d->pwd_2_lb->isEnabled(), decrypt);
            d->LumarestButton2->click();
        });
        decrypt ? chooseDecryptFile() : chooseEncryptFile();
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(EncryptAndDecryptFile, nullptr);
    }
}

// The borrowed dialogs show the secure-file filter with "lsf" where a secure file is picked and
// every file otherwise; afterwards each has its default filter again and no default extension.
// Open Encrypted with its file choice cancelled shows no password dialog at all.
TEST_F(EncryptionDialogs, BorrowedFileDialogsGetTheirDefaultsBack) {
    type(QString::fromLatin1(secretLine()));
    const auto expectDialog = [](const QString& filter, const QString& extension) {
        return [filter, extension](QFileDialog* d) {
            EXPECT_EQ(d->nameFilters(), QStringList{filter});
            EXPECT_EQ(d->defaultSuffix(), extension);
            d->reject();
        };
    };
    {
        ModalDriver driver;
        driver.on<TEncryptAndDecryptFile>("encrypt/decrypt", [](TEncryptAndDecryptFile* d) {
            d->RxSpeedButton1->click();
            d->RxSpeedButton2->click();
            d->cb_enc->click();
            d->RxSpeedButton1->click();
            d->RxSpeedButton2->click();
            d->LumarestButton2->click();
        });
        driver.on<QFileDialog>("decryption input", expectDialog(kSecureFilter, "lsf"))
            .on<QFileDialog>("decryption output", expectDialog(kAllFilesFilter, ""))
            .on<QFileDialog>("encryption input", expectDialog(kAllFilesFilter, ""))
            .on<QFileDialog>("encryption output", expectDialog(kSecureFilter, "lsf"));
        chooseDecryptFile();
        EXPECT_TRUE(driver.waitDone());
    }
    expectDefaultFileDialogs();

    // Save Encrypted, its file choice cancelled; Open Encrypted cancelled.
    ModalDriver driver;
    driver.on<TSaveEncrypted>("save encrypted", [](TSaveEncrypted* d) {
        typeInto(d->tb_Password, "abcde");
        typeInto(d->tb_Password_2, "abcde");
        d->btnSave->click();
        d->LumarestButton2->click();
    });
    driver.on<QFileDialog>("save dialog", expectDialog(kSecureFilter, "lsf"));
    chooseSaveEncrypted();
    EXPECT_TRUE(driver.waitDone());
    expectDefaultFileDialogs();

    driver.on<QFileDialog>("open dialog", expectDialog(kSecureFilter, ""));
    chooseOpenEncrypted(); // a password dialog now would fail the driver
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(OpenEncrypted, nullptr);
    expectDefaultFileDialogs();
}

// Encrypt File and Decrypt File on files the user names: a wrong password keeps the dialog open
// with its fields for another try; success closes it without a word. The plain text is then only
// in the files the user chose.
TEST_F(EncryptionDialogs, EncryptAndDecryptAFile) {
    const QByteArray plain = "first line\r\n" + secretLine() + "\r\nlast line";
    const QString original = writeFile(work("original.txt"), plain);
    const QString secure = work("original.lsf");
    const QString restored = work("restored.txt");
    userChose({original, restored, work("script.txt")});

    ModalDriver driver;
    driver.on<TEncryptAndDecryptFile>("encrypt", [&](TEncryptAndDecryptFile* d) {
        d->RxSpeedButton1->click();
        d->RxSpeedButton2->click();
        typeInto(d->pwd_1, "secret");
        typeInto(d->pwd_2, "secret");
        EXPECT_EQ(d->input_file->text(), original);
        EXPECT_EQ(d->output_file->text(), secure);
        d->btnOK->click();
    });
    driver.on<QFileDialog>("input", [&](QFileDialog* d) { chooseFile(d, original); })
        .on<QFileDialog>("output", [&](QFileDialog* d) { typeFileName(d, workFolder(), "original"); });
    chooseEncryptFile();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(driver.boxTexts(), QStringList());
    ASSERT_EQ(runScript("decrypt", "secret", secure, work("script.txt")), ScriptDone);
    EXPECT_EQ(readFile(work("script.txt")), plain);

    driver.on<TEncryptAndDecryptFile>("decrypt", [&](TEncryptAndDecryptFile* d) {
        typeInto(d->input_file, secure);
        typeInto(d->output_file, restored);
        typeInto(d->pwd_1, "Secret");
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->input_file->text(), secure);
        EXPECT_EQ(d->output_file->text(), restored);
        EXPECT_EQ(d->pwd_1->text(), "Secret");
        EXPECT_TRUE(d->cb_dec->isChecked());
        retype(d->pwd_1, "secret");
        d->btnOK->click();
    });
    driver.answerBox(kWrongPasswordMessage, kWrongPasswordCaption, MB_OK | MB_ICONERROR, IDOK);
    chooseDecryptFile();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(readFile(restored), plain);
}

// Save Encrypted on an empty document asks first: No stops, Yes writes a secure file of the header
// alone. A cancelled file choice keeps the dialog open with both passwords typed.
TEST_F(EncryptionDialogs, SaveEncryptedEmptyDocumentAndCancelledChoice) {
    ModalDriver driver;
    driver.answerBox(kNoContentQuestion, "Encrypt it?", MB_YESNO | MB_ICONQUESTION, IDNO);
    chooseSaveEncrypted();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(SaveEncrypted, nullptr);

    const QString target = work("empty.lsf");
    driver.answerBox(kNoContentQuestion, "Encrypt it?", MB_YESNO | MB_ICONQUESTION, IDYES)
        .on<TSaveEncrypted>("save encrypted",
                            [&](TSaveEncrypted* d) {
                                EXPECT_EQ(SaveEncrypted, d);
                                typeInto(d->tb_Password, "secret");
                                typeInto(d->tb_Password_2, "secret");
                                d->btnSave->click(); // the file choice is cancelled
                                EXPECT_TRUE(d->isVisible());
                                EXPECT_EQ(d->tb_Password->text(), "secret");
                                EXPECT_EQ(d->tb_Password_2->text(), "secret");
                                d->btnSave->click();
                            })
        .on<QFileDialog>("save dialog", [](QFileDialog* d) { d->reject(); })
        .on<QFileDialog>("save dialog again", [&](QFileDialog* d) { chooseFile(d, target); })
        .answerBox(kEncryptedMessage, "Encryption complete!", MB_OK | MB_ICONINFORMATION, IDOK);
    chooseSaveEncrypted();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(readFile(target), MakeSecureHeader("secret"));
}

// A document saved encrypted comes back with the same lines, byte for byte (bytes that are not
// UTF-8 included), as a new untitled document; saving encrypted changes nothing of the document.
// A changed document is asked about only once the file was deciphered: a wrong password shows its
// two messages and leaves it as it was, Cancel at the question keeps the dialog open. No plain
// text reaches the disk but in the files the user chose.
TEST_F(EncryptionDialogs, DocumentSavedEncryptedAndOpenedAgain) {
    const QByteArray lines = "caf\xe9 au lait\r\n" + secretLine() + "\r\n\r\n\ttabbed last line";
    const QString document = openDocument("letter.txt", lines);
    userChose({document, work("script.txt")});
    type("x");
    const DocumentView before = documentView();
    const QString secure = work("letter.lsf");

    ModalDriver driver;
    driver.on<TSaveEncrypted>("save encrypted", [](TSaveEncrypted* d) {
        typeInto(d->tb_Password, "p\xc3\xa4ss");
        typeInto(d->tb_Password_2, "p\xc3\xa4ss");
        d->btnSave->click();
    });
    driver.on<QFileDialog>("save dialog", [&](QFileDialog* d) { typeFileName(d, workFolder(), "letter"); })
        .answerBox(kEncryptedMessage, "Encryption complete!", MB_OK | MB_ICONINFORMATION, IDOK);
    chooseSaveEncrypted();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(documentView(), before);
    ASSERT_EQ(runScript("decrypt", "p\xc3\xa4ss", secure, work("script.txt")), ScriptDone);
    EXPECT_EQ(readFile(work("script.txt")).toHex(), ("x" + lines + "\r\n").toHex());

    // A wrong password, then Cancel at the question: the document stays as it was.
    const auto enterPassword = [](const QString& password) {
        return [password](TOpenEncrypted* d) {
            typeInto(d->tb_Password, password);
            d->btnOK->click();
        };
    };
    driver.on<QFileDialog>("open dialog", [&](QFileDialog* d) { chooseFile(d, secure); })
        .on<TOpenEncrypted>("wrong password", enterPassword("pass"))
        .answerBox(kWrongPasswordMessage, kWrongPasswordCaption, MB_OK | MB_ICONERROR, IDOK)
        .answerBox(kCouldNotDecrypt, "Please try again!", MB_OK | MB_ICONERROR, IDOK);
    chooseOpenEncrypted();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(documentView(), before);

    driver.on<QFileDialog>("open dialog", [&](QFileDialog* d) { chooseFile(d, secure); })
        .on<TOpenEncrypted>("right password",
                            [&](TOpenEncrypted* d) {
                                enterPassword("p\xc3\xa4ss")(d);
                                EXPECT_TRUE(d->isVisible()); // Cancel at the question
                                EXPECT_EQ(documentView(), before);
                                d->btnOK->click();
                            })
        .pressOnBox(IDCANCEL)
        .pressOnBox(IDNO);
    chooseOpenEncrypted();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(OpenEncrypted, nullptr);
    EXPECT_EQ(readFile(document), lines);
    EXPECT_EQ(MainForm->CurrentFileName, "");
    EXPECT_EQ(caption(), "Lumarest Notepad");
    EXPECT_EQ(GetDocumentState(), DocumentUnsaved);
    EXPECT_EQ(editorBytes().toHex(), ("x" + lines + "\r\n").toHex());

    // Asked about the untitled document in its turn, once its successor is deciphered.
    driver.on<QFileDialog>("open dialog", [&](QFileDialog* d) { chooseFile(d, secure); })
        .on<TOpenEncrypted>("once more", enterPassword("p\xc3\xa4ss"))
        .answerBox(kUnsavedQuestion, "Save before you continue?", MB_YESNOCANCEL | MB_ICONQUESTION, IDNO);
    chooseOpenEncrypted();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(GetDocumentState(), DocumentUnsaved);
}

// Root replacing another user's secure file (and a file deciphered over another user's file) leaves
// it what it was: owner and group, mode, ACL, extended attribute, and its second name shows the new
// content. Through Save Encrypted after "Overwrite the file.", and through Encrypt File and Decrypt
// File. No plain text reaches any other file on the way.
TEST_F(EncryptionDialogs, ReplacedOutputKeepsWhatItIs) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another owner need root to make";
    const QByteArray plain = "first line\r\n" + secretLine() + "\r\n";
    const QString plainFile = writeFile(work("plain.txt"), plain);
    userChose({plainFile, work("script.txt"), work("deciphered.txt"), work("deciphered second.txt")});
    const auto decipheredByScript = [this](const QString& secure) {
        EXPECT_EQ(runScript("decrypt", "secret", secure, work("script.txt")), ScriptDone);
        return readFile(work("script.txt"));
    };

    // Save Encrypted, choosing the existing file in the save dialog.
    const QString saved = work("saved.lsf");
    const FileIdentity savedBefore =
        makeOthersFile(saved, MakeSecureHeader("older"), work("saved second.lsf"));
    type(QString::fromLatin1(secretLine()));
    ModalDriver driver;
    driver.on<TSaveEncrypted>("save encrypted", [](TSaveEncrypted* d) {
        typeInto(d->tb_Password, "secret");
        typeInto(d->tb_Password_2, "secret");
        d->btnSave->click();
    });
    driver.on<QFileDialog>("save dialog", [&](QFileDialog* d) { chooseFile(d, saved); })
        .on<TOverwriteFile>("overwrite question",
                            [](TOverwriteFile* question) {
                                EXPECT_TRUE(question->o1->isChecked()); // "Overwrite the file."
                                question->LumarestButton1->click();
                            })
        .answerBox(kEncryptedMessage, "Encryption complete!", MB_OK | MB_ICONINFORMATION, IDOK);
    chooseSaveEncrypted();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(decipheredByScript(saved), secretLine() + "\r\n");
    EXPECT_EQ(identityOf(saved), savedBefore);
    EXPECT_EQ(readFile(work("saved second.lsf")), readFile(saved));

    // Encrypt File, then Decrypt File over another file of that user.
    const QString encrypted = work("encrypted.lsf");
    const QString deciphered = work("deciphered.txt");
    const FileIdentity encryptedBefore =
        makeOthersFile(encrypted, MakeSecureHeader("older"), work("encrypted second.lsf"));
    const FileIdentity decipheredBefore =
        makeOthersFile(deciphered, "older text", work("deciphered second.txt"));
    const auto runTool = [&](const QString& input, const QString& output) {
        driver.on<TEncryptAndDecryptFile>("encrypt/decrypt", [input, output](TEncryptAndDecryptFile* d) {
            typeInto(d->input_file, input);
            typeInto(d->output_file, output);
            typeInto(d->pwd_1, "secret");
            typeInto(d->pwd_2, "secret");
            d->btnOK->click();
        });
    };
    runTool(plainFile, encrypted);
    chooseEncryptFile();
    EXPECT_TRUE(driver.waitDone());
    runTool(encrypted, deciphered);
    chooseDecryptFile();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(driver.boxTexts(), QStringList{kEncryptedMessage});
    EXPECT_EQ(decipheredByScript(encrypted), plain);
    EXPECT_EQ(identityOf(encrypted), encryptedBefore);
    EXPECT_EQ(readFile(work("encrypted second.lsf")), readFile(encrypted));
    EXPECT_EQ(readFile(deciphered), plain);
    EXPECT_EQ(identityOf(deciphered), decipheredBefore);
    EXPECT_EQ(readFile(work("deciphered second.txt")), plain);
}

// Not run by default: with LUMAREST_SCREENSHOT_DIR set it saves a picture of each of the three
// dialogs, filled in (the dialogs draw themselves, so no display is needed).
TEST_F(EncryptionDialogs, DISABLED_Screenshots) {
    const QString folder = qEnvironmentVariable("LUMAREST_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty());
    const QString secure = writeFile(work("letter.lsf"), MakeSecureHeader("secret"));
    writeFile(work("letter.txt"), "text");
    const auto shoot = [&folder](TBaseForm* dialog, const char* name) {
        QTest::qWait(300);
        dialog->Activate(); // painted as the dialog in front
        EXPECT_TRUE(dialog->grab().save(folder + "/" + name));
    };
    type(QString::fromLatin1(secretLine()));
    ModalDriver driver;
    driver.on<TEncryptAndDecryptFile>("encrypt/decrypt", [&](TEncryptAndDecryptFile* d) {
        typeInto(d->pwd_1, "secret");
        typeInto(d->pwd_2, "secret");
        typeInto(d->input_file, work("letter.txt"));
        typeInto(d->output_file, work("letter.lsf"));
        shoot(d, "encrypt-decrypt-files.png");
        d->LumarestButton2->click();
    });
    chooseEncryptFile();
    driver.on<TSaveEncrypted>("save encrypted", [&](TSaveEncrypted* d) {
        typeInto(d->tb_Password, "secret");
        typeInto(d->tb_Password_2, "secret");
        shoot(d, "save-encrypted.png");
        d->LumarestButton2->click();
    });
    chooseSaveEncrypted();
    driver.on<QFileDialog>("open dialog", [&](QFileDialog* d) { chooseFile(d, secure); })
        .on<TOpenEncrypted>("open encrypted", [&](TOpenEncrypted* d) {
            typeInto(d->tb_Password, "sec");
            shoot(d, "open-encrypted.png");
            d->LumarestButton2->click();
        });
    chooseOpenEncrypted();
    EXPECT_TRUE(driver.waitDone());
}
