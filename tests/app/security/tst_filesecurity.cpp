// The secure file format: files written and read byte for byte as a second implementation of the
// format writes and reads them, refused files and passwords, and file-system failures.
#include <QBuffer>
#include <QHash>
#include <functional>
#include <memory>
#include <sys/stat.h>

#include "SecurityFixture.h"
#include "security/Unit_filesecurity.h"
#include "support/FileFaults.h"
#include "support/ModalDriver.h"

using namespace securitytest;
using testsupport::ModalDriver;

namespace {

class FileSecurity : public testsupport::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // A message box that no step of a test expects fails the test instead of hanging it.
        m_strayCatcher = std::make_unique<ModalDriver>(5000);
    }
    void TearDown() override {
        m_strayCatcher.reset();
        ProgramFixture::TearDown();
    }

    QString work(const QString& name) const { return workFolder() + name; }

    // A secure file of the text under the password, written by our unit.
    QString secureFile(const QString& name, const QByteArray& plain, const QString& password) {
        const QString source = writeFile(work(name + ".plain"), plain);
        EXPECT_TRUE(EncryptSecureFile(source, work(name), password));
        return work(name);
    }

private:
    std::unique_ptr<ModalDriver> m_strayCatcher;
};

QByteArray allByteValues() {
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes + QByteArray(5, char(255));
}

// Expects one error box with this text and caption.
void expectError(ModalDriver& driver, const QString& text, const QString& caption) {
    driver.answerBox(text, caption, MB_OK | MB_ICONERROR, IDOK);
}

} // namespace

// Both directions against the second implementation, and against the committed golden files made
// by it: a change of the header, the check value, the key or a cipher step shows at once, also one
// made to both implementations together.
TEST_F(FileSecurity, MatchesTheSecondImplementationByteForByte) {
    struct Case {
        const char* name;
        QByteArray plain;
        QString password;
        bool golden; // a file golden/<name>.lsf is committed
    };
    const Case cases[] = {
        {"empty", "", "secret", true},
        {"all-bytes", allByteValues(), "fifteen-bytes!!", true},
        {"line-breaks", "one\rtwo\nthree\r\nfour\r\n", "x", true},
        {"five-bytes", "Hello, world", "abcde", false},
        {"lower-case", "The same text", "secret", false},
        {"upper-case", "The same text", "Secret", false},
        {"non-ascii",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x82\xac 5",
         QString::fromUtf8("Grüße-café"), true},
    };
    QHash<QString, QByteArray> ours;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray passwordBytes = c.password.toUtf8();
        const QString plain = writeFile(work(c.name + QString(".txt")), c.plain);
        const QString mine = work(c.name + QString(".ours.lsf"));
        const QString theirs = work(c.name + QString(".theirs.lsf"));

        ASSERT_TRUE(EncryptSecureFile(plain, mine, c.password));
        ASSERT_EQ(runScript("encrypt", passwordBytes, plain, theirs), ScriptDone);
        ours[c.name] = readFile(mine);
        EXPECT_EQ(ours[c.name].size(), c.plain.size() + SecureHeaderSize);
        EXPECT_EQ(ours[c.name].toHex(), readFile(theirs).toHex());
        EXPECT_EQ(ours[c.name].left(SecureHeaderSize), MakeSecureHeader(c.password));
        if (c.golden) {
            EXPECT_EQ(ours[c.name].toHex(), readFile(kGoldenFolder + c.name + ".lsf").toHex());
        }

        ASSERT_EQ(runScript("decrypt", passwordBytes, mine, work("back.txt")), ScriptDone);
        EXPECT_EQ(readFile(work("back.txt")), c.plain);
        ASSERT_TRUE(DecryptSecureFile(theirs, work("mine.txt"), c.password));
        EXPECT_EQ(readFile(work("mine.txt")), c.plain);

        // The in-memory forms give the same files and text.
        QByteArray plainInMemory;
        ASSERT_TRUE(DecryptSecureFileToData(theirs, c.password, plainInMemory));
        EXPECT_EQ(plainInMemory, c.plain);
        const auto writePlain = [&c](QIODevice& device) { return device.write(c.plain) == c.plain.size(); };
        ASSERT_TRUE(EncryptDataToSecureFile(writePlain, work("memory.lsf"), c.password));
        EXPECT_EQ(readFile(work("memory.lsf")).toHex(), readFile(theirs).toHex());
    }
    EXPECT_NE(ours["lower-case"], ours["upper-case"]);
}

// Files that are no secure files, and a wrong password, are refused before any output exists: an
// existing output keeps its bytes and time. Only the signature up to its zero byte, the 13 and the
// check value are looked at.
TEST_F(FileSecurity, RefusesOtherFilesAndWrongPasswords) {
    const QByteArray plain = "protected text";
    const QByteArray valid = readFile(secureFile("valid.lsf", plain, "secret"));
    const auto changed = [&valid](int offset, const QByteArray& bytes) {
        return QByteArray(valid).replace(offset, bytes.size(), bytes);
    };
    struct Case {
        const char* name;
        QByteArray file;
        QString password;
        bool refusedAsNotSecure; // otherwise as a wrong password; accepted when neither
        bool accepted;
    };
    const Case cases[] = {
        {"59 bytes", valid.left(59), "secret", true, false},
        {"empty", "", "secret", true, false},
        {"signature in capitals", changed(0, "LUMAREST1055"), "secret", true, false},
        {"no zero after the signature", changed(12, "0"), "secret", true, false},
        {"14 in place of 13", changed(52, QByteArray("\x0e\0\0\0", 4)), "secret", true, false},
        {"wrong password", valid, "secreT", false, false},
        {"bytes after the signature's zero", changed(13, QByteArray(39, 'x')), "secret", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString input = writeFile(work("input.lsf"), c.file);
        const QString output = oldFile(work("output.txt"), "kept");
        const FileState before = stateOf(output);
        ModalDriver driver;
        if (c.refusedAsNotSecure) {
            expectError(driver, kNotSecureMessage, kNotSecureCaption);
            expectError(driver, kNotSecureMessage, kNotSecureCaption);
        } else if (!c.accepted) {
            expectError(driver, kWrongPasswordMessage, kWrongPasswordCaption);
            expectError(driver, kWrongPasswordMessage, kWrongPasswordCaption);
        }
        QByteArray inMemory = "left over";
        EXPECT_EQ(DecryptSecureFile(input, output, c.password), c.accepted);
        EXPECT_EQ(DecryptSecureFileToData(input, c.password, inMemory), c.accepted);
        EXPECT_TRUE(driver.waitDone());
        if (c.accepted) {
            EXPECT_EQ(readFile(output), plain);
            EXPECT_EQ(inMemory, plain);
        } else {
            EXPECT_EQ(stateOf(output), before);
            EXPECT_EQ(inMemory, "");
            EXPECT_EQ(entriesOf(workFolder()),
                      QStringList({"input.lsf", "output.txt", "valid.lsf", "valid.lsf.plain"}));
        }
    }
}

// The check tells only whether the bytes add up alike: a password of the same sum passes and gives
// other bytes, with true (the format cannot tell). A refused longer password leaves nothing behind
// for the right shorter one typed next: every operation starts from a fresh key.
TEST_F(FileSecurity, CheckValueAndKeyOfEachOperation) {
    const QByteArray plain = "the text under protection";
    const QString file = secureFile("doc.lsf", plain, "secret");

    ASSERT_TRUE(DecryptSecureFile(file, work("same-sum.txt"), "terces"));
    const QByteArray sameSum = readFile(work("same-sum.txt"));
    EXPECT_EQ(sameSum.size(), plain.size());
    EXPECT_NE(sameSum, plain);

    ModalDriver driver;
    expectError(driver, kWrongPasswordMessage, kWrongPasswordCaption);
    EXPECT_FALSE(DecryptSecureFile(file, work("out.txt"), "secret-and-more"));
    EXPECT_TRUE(driver.waitDone());
    EXPECT_TRUE(DecryptSecureFile(file, work("out.txt"), "secret"));
    EXPECT_EQ(readFile(work("out.txt")), plain);
}

// Inputs that cannot be read and outputs that cannot be written give their message and false, and
// leave nothing half-written: no output where there was none, an existing one as it was, no
// temporary file left. A read error is never taken for the end of the input.
TEST_F(FileSecurity, FileSystemFailures) {
    const QString root = QFileInfo(homeFolder()).absolutePath();
    const QByteArray plain(1024 * 1024, 'p');
    const QString plainFile = writeFile(work("plain.txt"), plain);
    const QString secure = secureFile("secure.lsf", plain, "secret");
    const QString unreadable = writeFile(work("unreadable.lsf"), readFile(secure));
    QFile::setPermissions(unreadable, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString lockedFolder = work("locked/");
    QDir().mkpath(lockedFolder);
    testsupport::openToOthers(workFolder(), root);
    QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString existing = oldFile(work("existing.out"), "kept");

    enum Fault { None, Unprivileged, FullDisk };
    struct Case {
        const char* name;
        QString input; // for encryption: the plain file stands in for a secure one
        QString output;
        bool inputFails;
        Fault fault = None;
    };
    const Case cases[] = {
        {"input missing", work("missing.lsf"), work("out.txt"), true},
        {"input is a folder", lockedFolder, work("out.txt"), true},
        {"input cannot be read", unreadable, work("out.txt"), true, Unprivileged},
        {"read error", "/proc/self/mem", work("out.txt"), true},
        {"output folder missing", secure, work("nowhere/out.txt"), false},
        {"output folder read-only", secure, lockedFolder + "out.txt", false, Unprivileged},
        {"output is a folder", secure, lockedFolder, false},
        {"disk fills midway", secure, existing, false, FullDisk},
    };
    for (const bool encrypting : {true, false}) {
        const char* action = encrypting ? "encryption" : "decryption";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(action) + ": " + c.name);
            const QString input = encrypting && c.input == secure ? plainFile : c.input;
            const QStringList entriesBefore = entriesOf(workFolder());
            const FileState existingBefore = stateOf(existing);
            ModalDriver driver;
            expectError(driver, c.inputFails ? inputMessage(action, input) : outputMessage(action, c.output),
                        c.inputFails ? kInputCaption : kOutputCaption);
            {
                std::unique_ptr<testsupport::AsUnprivilegedUser> nobody;
                std::unique_ptr<testsupport::FileSizeLimit> fullDisk;
                if (c.fault == Unprivileged) nobody = std::make_unique<testsupport::AsUnprivilegedUser>();
                if (c.fault == FullDisk) fullDisk = std::make_unique<testsupport::FileSizeLimit>(256 * 1024);
                EXPECT_FALSE(encrypting ? EncryptSecureFile(input, c.output, "secret")
                                        : DecryptSecureFile(input, c.output, "secret"));
            }
            EXPECT_TRUE(driver.waitDone());
            EXPECT_EQ(entriesOf(workFolder()), entriesBefore);
            EXPECT_EQ(entriesOf(lockedFolder), QStringList());
            EXPECT_EQ(stateOf(existing), existingBefore);
        }
    }
}

// The whole input is read before anything replaces it, also where the output is written in place
// (a second name): the same file as input and output, by its name, through a symbolic link and
// through a hard link, gives a secure file that deciphers back to the original, and every name
// shows it. A link stays a link, and a replaced file keeps its permissions.
TEST_F(FileSecurity, SameFileAsInputAndOutput) {
    const QByteArray original = QByteArray("original text, long enough to span blocks ").repeated(40000);
    const QFileDevice::Permissions permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    const std::pair<const char*, std::function<QString(const QString&)>> ways[] = {
        {"by name", [](const QString& file) { return file; }},
        {"symbolic link",
         [this](const QString& file) {
             EXPECT_TRUE(QFile::link(file, work("link.txt")));
             return work("link.txt");
         }},
        {"hard link",
         [this](const QString& file) {
             EXPECT_EQ(::link(QFile::encodeName(file).constData(),
                              QFile::encodeName(work("hard.txt")).constData()),
                       0);
             return work("hard.txt");
         }},
    };
    for (const auto& [name, otherName] : ways) {
        SCOPED_TRACE(name);
        for (const QString& entry : entriesOf(workFolder()))
            QFile::remove(work(entry));
        const QString file = writeFile(work("doc.txt"), original);
        QFile::setPermissions(file, permissions);
        const QString output = otherName(file);
        struct stat a {
        }, b{};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &a), 0);
        ASSERT_EQ(::stat(QFile::encodeName(output).constData(), &b), 0);
        ASSERT_TRUE(a.st_dev == b.st_dev && a.st_ino == b.st_ino);

        ASSERT_TRUE(EncryptSecureFile(file, output, "secret"));
        EXPECT_EQ(readFile(output).size(), original.size() + SecureHeaderSize);
        EXPECT_EQ(readFile(file), readFile(output));
        ASSERT_TRUE(DecryptSecureFile(output, output, "secret"));
        EXPECT_EQ(readFile(output), original);
        EXPECT_EQ(QFileInfo(output).isSymLink(), std::string(name) == "symbolic link");
        EXPECT_EQ(QFile::permissions(output) & QFileDevice::Permissions(0x7077), permissions);
        EXPECT_EQ(readFile(file), original);
    }
}

// An existing output in a folder that takes no new file from the user (locked, or sticky with the
// file of another owner in it) is written in place, as a document is, in both directions; its old
// content is kept only until the new is on the disk.
TEST_F(FileSecurity, OutputWhereNoNewFileMayBeMadeIsWrittenInPlace) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a folder closed to the user needs another user (root switches to nobody)";
    const QString root = QFileInfo(homeFolder()).absolutePath();
    const QByteArray plain = "the plain text\r\n";
    const QString plainFile = writeFile(work("plain.txt"), plain);
    const QString secure = secureFile("secure.lsf", plain, "secret");
    testsupport::openToOthers(workFolder(), root);
    QDir().mkpath(homeFolder() + "/.cache");
    // The saver's own cache, as on any machine.
    ASSERT_EQ(::chown(QFile::encodeName(homeFolder() + "/.cache").constData(), 65534, 65534), 0);
    testsupport::openToOthers(homeFolder(), root);

    const struct {
        const char* name;
        mode_t folderMode;
    } cases[] = {{"locked", 0755}, {"sticky", 01777}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString folder = work(row.name) + "/";
        QDir().mkpath(folder);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), row.folderMode), 0);
        const QString encrypted = oldFile(folder + "out.lsf", "older");
        const QString deciphered = oldFile(folder + "out.txt", "older");
        for (const QString& output : {encrypted, deciphered})
            ASSERT_EQ(::chmod(QFile::encodeName(output).constData(), 0666), 0);
        {
            testsupport::AsUnprivilegedUser nobody;
            EXPECT_TRUE(EncryptSecureFile(plainFile, encrypted, "secret"));
            EXPECT_TRUE(DecryptSecureFile(secure, deciphered, "secret"));
        }
        EXPECT_EQ(readFile(encrypted), readFile(secure));
        EXPECT_EQ(readFile(deciphered), plain);
        EXPECT_EQ(entriesOf(folder), (QStringList{"out.lsf", "out.txt"}));
        EXPECT_EQ(entriesOf(homeFolder() + "/.cache/lumarest"), QStringList());
    }
}
