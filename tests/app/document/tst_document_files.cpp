// Documents on disk: formats, line ends, odd bytes, failed opens and saves, atomic replacement,
// backups and the plain text files of the clipboard tools.
#include "DocumentFixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QStringEncoder>

#include <grp.h>
#include <sys/stat.h>

using namespace documenttest;
using testsupport::ModalDriver;

namespace {

QString openFailure(const QString& name) {
    return "Lumarest Notepad failed to open the file (\"" + name +
           "\") because Lumarest Notepad could not load it.\n\nPlease check the Path/FileName and try "
           "again!";
}

QString saveFailure(const QString& name) {
    return "Lumarest Notepad failed to Save/Update the file because it could not be saved to the specified "
           "location(\"" +
           name + "\").\n\nPlease check the Path/FileName and try again!";
}

// Read and enter, no writing: a folder that takes no new file.
constexpr QFileDevice::Permissions kLockedFolder =
    QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;

// Names the document that the child process of the locked-folder test saves.
const char* const kLockedDocumentVariable = "LUMAREST_TEST_LOCKED_DOCUMENT";

QByteArray utf16(const QString& text) {
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return encoder.encode(text);
}

class DocumentFiles : public DocumentFixture {
protected:
    void setUnicodeMode(bool on) {
        WriteBoolSetting("Unicode Support", on);
        MainForm->ApplyOptions();
    }
    // Everything the user sees of the document, to compare before and after a failure.
    struct Snapshot {
        QString text, name, caption;
        bool saved;
        int state;
        QColor colour;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot snapshot() {
        return {editor()->text(),    GetCurrentFileName(), caption(),
                MainForm->FileSaved, GetDocumentState(),   statusColour()};
    }
};

// Makes the whole process the unprivileged user 65534 for good, as for a user who is not root. As a
// first base class it does so before anything of the test's world is made, so that it is that user's.
struct UnprivilegedProcess {
    UnprivilegedProcess() {
        if (geteuid() != 0) return;
        const bool dropped = setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
                             setresuid(65534, 65534, 65534) == 0;
        if (!dropped) ADD_FAILURE() << "cannot become the unprivileged user";
    }
};

class LockedFolder : private UnprivilegedProcess, public DocumentFixture {};

// Whether the unprivileged user can reach a path (enter every folder above it and open it).
bool reachableByOthers(const QString& path, int mode) {
    AsUnprivilegedUser nobody; // access() asks for the real user, which this switches
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

// A copy of this test program that the unprivileged user can run, in a new folder below parent:
// the program, the libraries of the build that it has loaded (they are found beside it), the
// program's initial data and a temporary folder for the child's own. The checkout may lie in a
// folder others cannot enter (a private home, a "mktemp -d" folder). Empty, with the reason, when
// no such copy can be made.
QString childProgramCopy(const QString& parent, QString* why) {
    const QString folder = parent + "/child/";
    const QString buildFolder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    const QString buildRoot = QFileInfo(buildFolder).absolutePath() + '/';
    QStringList files{QCoreApplication::applicationFilePath()};
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly)) {
        *why = "cannot read /proc/self/maps";
        return QString();
    }
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString mapped = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains('/') && mapped.startsWith(buildRoot) && !files.contains(mapped)) files << mapped;
    }
    if (!QDir().mkpath(folder + "tmp") ||
        !testsupport::copyTree(testsupport::initialDataFolder(), folder + "data")) {
        *why = "cannot copy the program's data to " + folder;
        return QString();
    }
    for (const QString& file : files) {
        if (!QFile::copy(file, folder + QFileInfo(file).fileName())) {
            *why = "cannot copy " + file + " to " + folder;
            return QString();
        }
    }
    // Readable by all whatever the checkout's umask made of the originals; the child's own
    // temporary folder open to it.
    QDirIterator copied(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
    while (copied.hasNext()) {
        const QString entry = copied.next();
        const bool enterable = copied.fileInfo().isDir() || copied.fileInfo().isExecutable();
        QFile::setPermissions(entry, QFile::permissions(entry) | QFileDevice::ReadGroup |
                                         QFileDevice::ReadOther |
                                         (enterable ? QFileDevice::ExeGroup | QFileDevice::ExeOther
                                                    : QFileDevice::Permissions()));
    }
    ::chmod(QFile::encodeName(folder + "tmp").constData(), 0777);
    const QString program = folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!reachableByOthers(program, X_OK) || !reachableByOthers(folder + "tmp", W_OK | X_OK)) {
        *why = "the unprivileged user cannot reach " + folder;
        return QString();
    }
    return program;
}

// ---- Loading and saving by the document rules ----------------------------------------------------------

struct RoundTrip {
    const char* name;
    QByteArray onDisk;
    QString inEditor;
    QByteArray savedUnchanged; // what an unchanged save writes back
};

// Each row would catch a line end read wrongly, bytes lost or changed on the way through the editor,
// or a crash on odd content.
const RoundTrip kPlainRoundTrips[] = {
    {"crlf.txt", "one\r\ntwo\r\n", "one\ntwo\n", "one\r\ntwo\r\n"},
    {"mixed.txt", "a\r\nb\nc\rd", "a\nb\nc\nd", "a\r\nb\r\nc\r\nd"},
    {"cr-only.txt", "a\rb\rc\r", "a\nb\nc\n", "a\r\nb\r\nc\r\n"},
    {"utf8.txt",
     "Gr\xc3\xbc\xc3\x9f"
     "e \xe2\x82\xac\r\n",
     QString::fromUtf8("Grüße €\n"),
     "Gr\xc3\xbc\xc3\x9f"
     "e \xe2\x82\xac\r\n"},
    {"empty.txt", "", "", ""},
    {"no-extension", "plain {\\rtf1 looks rich}", "plain {\\rtf1 looks rich}", "plain {\\rtf1 looks rich}"},
};

TEST_F(DocumentFiles, PlainTextRoundTrips) {
    for (const RoundTrip& row : kPlainRoundTrips) {
        const QString path = openDocument(row.name, row.onDisk);
        EXPECT_EQ(editor()->text(), row.inEditor) << row.name;
        EXPECT_EQ(editor()->selStart(), 0) << "the caret starts at the top";
        EXPECT_EQ(GetDocumentState(), DocumentSaved) << row.name;
        EXPECT_TRUE(SaveDocument());
        EXPECT_EQ(readFile(path), row.savedUnchanged) << row.name;
    }
}

// Bytes that are not text (invalid UTF-8, NUL) load without harm and an unchanged save gives them
// back byte for byte.
TEST_F(DocumentFiles, BinaryBytesSurviveAnUnchangedSave) {
    const QByteArray bytes("ok\xff\xfe\x00mid\xc3\r\n\x80tail\x00", 17);
    const QString path = openDocument("binary.txt", bytes);
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
    EXPECT_TRUE(editor()->text().endsWith(QString("tail") + QChar(0)));
    EXPECT_TRUE(SaveDocument());
    EXPECT_EQ(readFile(path), bytes);
}

// Unicode mode reads and writes UTF-16LE without a byte-order mark; ANSI documents do not change
// when the mode is off again.
TEST_F(DocumentFiles, UnicodeMode) {
    setUnicodeMode(true);
    const QString text = QString::fromUtf8("Grüße\r\nвторой ☺");
    const QString path = openDocument("wide.txt", utf16(text));
    EXPECT_EQ(editor()->text(), QString::fromUtf8("Grüße\nвторой ☺"));
    type("1");
    EXPECT_TRUE(SaveDocument());
    EXPECT_EQ(readFile(path), utf16(QString::fromUtf8("1Grüße\r\nвторой ☺")));

    setUnicodeMode(false);
    EXPECT_TRUE(SaveDocumentToFile(workFolder() + "narrow.txt"));
    EXPECT_EQ(readFile(workFolder() + "narrow.txt"), QString::fromUtf8("1Grüße\r\nвторой ☺").toUtf8())
        << "ANSI again once the mode is off";
}

// A file that begins with the UTF-16LE byte-order mark is Unicode text in either mode: shown as its
// characters without the mark, and saved back as it was read, an unchanged save byte for byte. A new
// document is written as the mode says again.
TEST_F(DocumentFiles, ByteOrderMarkMakesUnicodeText) {
    const QByteArray mark("\xff\xfe");
    const QByteArray marked = mark + utf16(QString::fromUtf8("Grüße\r\nzweite Zeile\r\n"));
    for (const bool unicodeMode : {false, true}) {
        SCOPED_TRACE(unicodeMode ? "Unicode Support on" : "Unicode Support off");
        setUnicodeMode(unicodeMode);
        const QString path = openDocument("marked.txt", marked);
        EXPECT_EQ(editor()->text(), QString::fromUtf8("Grüße\nzweite Zeile\n"));
        press(Qt::Key_S);
        EXPECT_EQ(readFile(path), marked);
        type("1");
        press(Qt::Key_S);
        EXPECT_EQ(readFile(path), mark + utf16(QString::fromUtf8("1Grüße\r\nzweite Zeile\r\n")));

        press(Qt::Key_N);
        type("neu");
        EXPECT_TRUE(SaveDocumentToFile(workFolder() + "new.txt"));
        EXPECT_EQ(readFile(workFolder() + "new.txt"), unicodeMode ? utf16("neu") : QByteArray("neu"));
    }
}

// An .rtf name in any case is read and written as rich text, and the formatting survives the trip.
TEST_F(DocumentFiles, RichTextRoundTrip) {
    const QString path =
        openDocument("letter.RTF", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello "
                                   "{\\b bold} world\\par second line}");
    const QString loaded = editor()->text();
    EXPECT_EQ(loaded, "Hello bold world\nsecond line");
    type("A");
    EXPECT_TRUE(SaveDocument());
    const QByteArray saved = readFile(path);
    EXPECT_TRUE(saved.startsWith("{\\rtf")) << saved.data();
    EXPECT_TRUE(saved.contains("\\b")) << "bold must be written back";
    EXPECT_TRUE(OpenDocumentFile(path));
    EXPECT_EQ(editor()->text(), "A" + loaded);
    // Save As to a plain name writes plain text.
    EXPECT_TRUE(SaveDocumentToFile(workFolder() + "letter.txt"));
    EXPECT_EQ(readFile(workFolder() + "letter.txt"), "AHello bold world\r\nsecond line");
}

// A file that is not what its name says is read in the other format instead of failing.
TEST_F(DocumentFiles, RetryInTheOtherFormat) {
    openDocument("not-rich.rtf", "just plain words");
    EXPECT_EQ(editor()->text(), "just plain words");
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
}

// ---- Failures keep the document as it was ------------------------------------------------------------

// A file that cannot be read: the exact message, and the unsaved text, name, flag and caption stay.
TEST_F(DocumentFiles, FailedOpenKeepsEverything) {
    const QString path = openDocument("kept.txt", "kept");
    type("changed ");
    const Snapshot before = snapshot();
    const QString missing = workFolder() + "gone.txt";
    ModalDriver driver;
    driver.pressOnBox(IDNO); // do not save the changes first
    driver.answerBox(openFailure(missing), "Check Path/FileName and try again!", 16, IDOK);
    EXPECT_FALSE(OpenDocumentFile(missing));
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(FileHistory->value(0), path);

    // A folder is no document either.
    ModalDriver again;
    again.pressOnBox(IDNO);
    again.answerBox(openFailure(workFolder()), "Check Path/FileName and try again!", 16, IDOK);
    EXPECT_FALSE(OpenDocumentFile(workFolder()));
    EXPECT_TRUE(again.waitDone());
    EXPECT_EQ(snapshot(), before);
}

// A file the editor cannot hold (2 GiB or more) is refused with the open message before anything is
// read, and the document stays as it was. The files are sparse: they take no room on the disk.
TEST_F(DocumentFiles, FilesOfTwoGigabytesOrMoreAreRefused) {
    openDocument("kept.txt", "kept");
    type("changed ");
    const Snapshot before = snapshot();
    for (const qint64 size : {qint64(1) << 31, (qint64(1) << 32) + 1}) {
        SCOPED_TRACE(size);
        const QString path = workFolder() + QString("huge-%1.txt").arg(size);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        }
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [&](QFileDialog* dialog) { chooseFile(dialog, path); })
            .pressOnBox(IDNO) // do not save the changes first
            .answerBox(openFailure(path), "Check Path/FileName and try again!", 16, IDOK);
        choose({MainForm->File1, MainForm->Opendocument1});
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(snapshot(), before);
        QFile::remove(path);
    }
}

// A name that cannot be written: the exact message, and nothing of the document changes.
TEST_F(DocumentFiles, FailedSaveKeepsEverything) {
    const QString path = openDocument("kept.txt", "kept");
    type("changed ");
    const Snapshot before = snapshot();
    const QString impossible = workFolder() + "no/such/folder/x.txt";
    ModalDriver driver;
    driver.answerBox(saveFailure(impossible), "Check file name and try again!", 16, IDOK);
    EXPECT_FALSE(SaveDocumentToFile(impossible));
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(FileHistory->value(0), path);
    EXPECT_EQ(readFile(path), "kept");
}

// A disk that fills up during the save leaves the old document whole and no stray file behind.
TEST_F(DocumentFiles, FullDiskLeavesTheOldFileWhole) {
    const QString path = openDocument("big.txt", "the old content\r\n");
    // A large text fails while it is written; a short one only when its buffer is flushed.
    const std::pair<int, rlim_t> cases[] = {{200000, 4096}, {10, 0}};
    for (const auto& [length, limitBytes] : cases) {
        SCOPED_TRACE(length);
        editor()->setText(QString(length, 'x'));
        const Snapshot before = snapshot();
        ModalDriver driver;
        driver.answerBox(saveFailure(path), "Check file name and try again!", 16, IDOK);
        {
            FileSizeLimit limit(limitBytes);
            EXPECT_FALSE(SaveDocument());
        }
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(readFile(path), "the old content\r\n");
        EXPECT_EQ(folderEntries(workFolder()), QStringList{"big.txt"});
        EXPECT_EQ(snapshot(), before);
    }
}

// A file the user protected is not replaced behind their back, though its folder would allow it;
// in a locked folder a file that may not be written fails too. The document on disk is untouched.
TEST_F(DocumentFiles, ProtectedFileIsNotReplaced) {
    const QString root = QFileInfo(homeFolder()).absolutePath();
    const QString folder = workFolder() + "locked/";
    const QString readOnly = writeFile(workFolder() + "readonly.txt", "read-only file");
    const QString inLocked = writeFile(folder + "doc.txt", "locked folder");
    openToOthers(workFolder(), root);
    for (const QString& path : {readOnly, inLocked})
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    QFile::setPermissions(folder, kLockedFolder);

    for (const QString& path : {readOnly, inLocked}) {
        const QByteArray original = readFile(path);
        editor()->setText("new text");
        ModalDriver driver;
        driver.answerBox(saveFailure(path), "Check file name and try again!", 16, IDOK);
        {
            AsUnprivilegedUser nobody;
            EXPECT_FALSE(SaveDocumentToFile(path));
        }
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(readFile(path), original);
    }
    EXPECT_EQ(folderEntries(folder), QStringList{"doc.txt"});
    QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner);
}

// A writable document in a folder the user may not write to is saved in place, where no temporary
// file can be made beside it. Root may write anywhere, so the save runs in a child process: a copy
// of this test program that the unprivileged user can reach, running only the test below, which
// becomes that user for good.
TEST_F(DocumentFiles, WritableFileInALockedFolderIsSavedInPlace) {
    const QString root = QFileInfo(homeFolder()).absolutePath();
    const QString folder = workFolder() + "locked/";
    const QString path = writeFile(folder + "doc.txt", "old text\r\n");
    openToOthers(workFolder(), root);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                    QFileDevice::WriteOther);
    QFile::setPermissions(folder, kLockedFolder);

    QString why;
    const QString childProgram = childProgramCopy(root, &why);
    if (childProgram.isEmpty())
        GTEST_SKIP() << "no copy of the test program for the unprivileged user: " << why.toStdString();
    if (!reachableByOthers(path, W_OK))
        GTEST_SKIP() << "the unprivileged user cannot reach " << path.toStdString();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kLockedDocumentVariable, path);
    environment.insert(testsupport::kDataFolderVariable, QFileInfo(childProgram).absolutePath() + "/data");
    environment.insert("TMPDIR", QFileInfo(childProgram).absolutePath() + "/tmp");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(childProgram, {"--gtest_also_run_disabled_tests",
                               "--gtest_filter=LockedFolder.DISABLED_SaveAsUnprivilegedUser"});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the child did not end";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.constData();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    EXPECT_EQ(readFile(path), "new old text\r\n");
    EXPECT_EQ(folderEntries(folder), QStringList{"doc.txt"});
    QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner);
}

// The child's half of the test above: opens the document, types and presses Ctrl+S as the user
// 65534. A failure box would be caught as a stray box and fail it.
TEST_F(LockedFolder, DISABLED_SaveAsUnprivilegedUser) {
    const QString path = qEnvironmentVariable(kLockedDocumentVariable);
    ASSERT_FALSE(path.isEmpty()) << "runs only as the child of WritableFileInALockedFolderIsSavedInPlace";
    ASSERT_FALSE(QFileInfo(QFileInfo(path).absolutePath()).isWritable()) << "the folder must be locked";
    ASSERT_TRUE(OpenDocumentFile(path));
    type("new ");
    press(Qt::Key_S);
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
    EXPECT_EQ(readFile(path), "new old text\r\n");
}

// Saving through a link writes the linked file and keeps the link; the file keeps its permissions.
TEST_F(DocumentFiles, LinksAndPermissionsSurviveASave) {
    const QString target = writeFile(workFolder() + "real/target.txt", "target");
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const QString link = workFolder() + "link.txt";
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(OpenDocumentFile(link));
    type("via link ");
    EXPECT_TRUE(SaveDocument());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(target), "via link target");
    EXPECT_EQ(GetCurrentFileName(), link);
    EXPECT_EQ(QFile::permissions(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser |
                                              QFileDevice::ReadGroup);
    EXPECT_EQ(folderEntries(workFolder() + "real"), QStringList{"target.txt"});

    // A new document is as readable as any new file, not private like a temporary file.
    const mode_t savedMask = umask(022);
    EXPECT_TRUE(SaveDocumentToFile(workFolder() + "new.txt"));
    umask(savedMask);
    EXPECT_EQ(QFile::permissions(workFolder() + "new.txt"),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// ---- Backups ---------------------------------------------------------------------------------------

// The extension with or without its dot; the backup holds the editor's lines, not the file on disk.
TEST_F(DocumentFiles, BackupExtensions) {
    const QString path = openDocument("a.txt", "on disk");
    type("in editor");
    typeKey(Qt::Key_Return);
    struct Case {
        const char* setting;
        const char* suffix;
    };
    for (const Case& row : {Case{"bak", ".bak"}, Case{".BAK", ".BAK"}, Case{"~1", ".~1"}}) {
        WriteStringSetting("Backup Extention", row.setting);
        ModalDriver driver(1000); // no question may come
        EXPECT_TRUE(CreateBackup());
        EXPECT_EQ(readFile(path + row.suffix), "in editor\r\non disk\r\n") << row.setting;
    }
    EXPECT_EQ(readFile(path), "on disk");
}

// A backup copies the editor's bytes whatever they are, written as the document is saved: an 8-bit
// file's accented letters and stray bytes stay single bytes (not U+FFFD), lines end in CR LF, the last
// one included, and no temporary file stays behind. Ctrl+B is the user's Backup Now.
TEST_F(DocumentFiles, BackupsCopyTheBytes) {
    WriteStringSetting("Backup Extention", "bak");
    struct Case {
        const char* name;
        QByteArray onDisk;
        QByteArray backup;
    };
    const Case cases[] = {
        {"latin1.txt", "caf\xe9\nna\xefve", "caf\xe9\r\nna\xefve\r\n"},
        {"mixed.txt", "\xc3\xa9t\xe9 \x80\r", "\xc3\xa9t\xe9 \x80\r\n"},
        {"ends-in-breaks.txt", "line\r\n\r\n", "line\r\n\r\n"},
        {"empty.txt", "", ""},
    };
    for (const Case& row : cases) {
        const QString path = openDocument(row.name, row.onDisk);
        press(Qt::Key_B);
        EXPECT_EQ(readFile(path + ".bak"), row.backup) << row.name;
        EXPECT_EQ(readFile(path), row.onDisk) << row.name;
        QFile::remove(path);
        QFile::remove(path + ".bak");
        EXPECT_EQ(folderEntries(workFolder()), QStringList()) << row.name;
    }
}

// No extension set: Yes stores ".BAK" so the question is not asked again; No refuses the backup and
// the question comes back next time.
TEST_F(DocumentFiles, BackupWithoutExtensionAsks) {
    const QString path = openDocument("q.txt", "q");
    const QString question =
        "You have not setup a Backup Extention in the Options Screen.\n\nWould you like to "
        "use \".BAK\"?";
    {
        ModalDriver driver;
        driver.answerBox(question, "No extention specified!", 36, IDNO);
        driver.answerBox("Because you have not specified a backup extention no backups will be preformed!",
                         "No backups!", 16, IDOK);
        EXPECT_FALSE(CreateBackup());
        EXPECT_TRUE(driver.waitDone());
        EXPECT_FALSE(QFileInfo::exists(path + ".BAK"));
        EXPECT_EQ(ReadStringSetting("Backup Extention"), "");
    }
    {
        ModalDriver driver;
        driver.answerBox(question, "No extention specified!", 36, IDYES);
        EXPECT_TRUE(CreateBackup());
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(ReadStringSetting("Backup Extention"), ".BAK");
    EXPECT_EQ(readFile(path + ".BAK"), "q\r\n");
    ModalDriver quiet(1000);
    EXPECT_TRUE(CreateBackup());
}

// Untitled documents cannot be backed up; documents on network or RAM drives get none.
TEST_F(DocumentFiles, BackupsOnlyOfNamedDocumentsOnFixedDrives) {
    {
        ModalDriver driver;
        driver.answerBox("Because the file is not currently saved a backup will not be preformed!",
                         "No file name selected!", 16, IDOK);
        EXPECT_FALSE(CreateBackup());
        EXPECT_TRUE(driver.waitDone());
    }
    WriteStringSetting("Backup Extention", "bak");
    QDir().mkpath(workFolder() + "share");
    QDir().mkpath(workFolder() + "ram");
    const QByteArray share = canonical(workFolder() + "share").toUtf8();
    const QByteArray ram = canonical(workFolder() + "ram").toUtf8();
    useMountTable("40 28 0:50 / " + share + " rw - cifs //server/share rw\n41 28 0:51 / " + ram +
                  " rw - tmpfs tmpfs rw\n");
    for (const char* name : {"share/n.txt", "ram/r.txt"}) {
        const QString path = openDocument(name, "x");
        ModalDriver quiet(1000);
        EXPECT_TRUE(CreateBackup()) << name;
        EXPECT_FALSE(QFileInfo::exists(path + ".bak")) << name;
    }
}

// The settings make saves and opens back up; a backup that fails is reported and the save still counts.
TEST_F(DocumentFiles, BackupsOnSaveAndOpen) {
    WriteStringSetting("Backup Extention", "bak");
    WriteBoolSetting("Backups on save", true);
    const QString path = openDocument("s.txt", "s");
    EXPECT_FALSE(QFileInfo::exists(path + ".bak")) << "no backup on open while that setting is off";
    type("1");
    EXPECT_TRUE(SaveDocument());
    EXPECT_EQ(readFile(path + ".bak"), "1s\r\n");

    WriteBoolSetting("Backups on open", true);
    const QString other = writeFile(workFolder() + "o.txt", "o");
    EXPECT_TRUE(OpenDocumentFile(other));
    EXPECT_EQ(readFile(other + ".bak"), "o\r\n");

    WriteStringSetting("Backup Extention", ".bak/missing");
    type("2");
    ModalDriver driver;
    driver.answerBox(
        "Lumarest Notepad failed to create a backup.  Check the backup extention you have specified "
        "and try again!",
        "Unable to create backup!", 16, IDOK);
    EXPECT_TRUE(SaveDocument());
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(readFile(other), "2o");
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
}

// ---- Plain text files ----------------------------------------------------------------------------

// Lines end in CR LF, the last one included, whatever the file used, and the bytes between stay as
// they are in any code page; failures give their messages and leave the text alone.
TEST_F(DocumentFiles, TextFiles) {
    QByteArray text = "untouched";
    EXPECT_TRUE(LoadTextFile(writeFile(workFolder() + "lf.txt", "one\ntwo"), text));
    EXPECT_EQ(text, "one\r\ntwo\r\n");
    EXPECT_TRUE(LoadTextFile(writeFile(workFolder() + "latin1.txt", "caf\xE9\r\n\r\xFF"), text));
    EXPECT_EQ(text, "caf\xE9\r\n\r\n\xFF\r\n");
    EXPECT_TRUE(LoadTextFile(writeFile(workFolder() + "empty.txt", ""), text));
    EXPECT_EQ(text, "");

    EXPECT_TRUE(SaveTextFile(workFolder() + "out.txt", "x\ny\rz\xE9"));
    EXPECT_EQ(readFile(workFolder() + "out.txt"), "x\r\ny\r\nz\xE9\r\n");

    text = "untouched";
    ModalDriver driver;
    driver.answerBox(
        "Lumarest Notepad failed to load the specified Text/File.  Please check the file name and "
        "try again!",
        "Check the file name and try again!", 16, IDOK);
    driver.answerBox(
        "Lumarest Notepad failed to save the Text/File.  Please check the file name and try again!",
        "Please check the file name and try again!", 16, IDOK);
    EXPECT_FALSE(LoadTextFile(workFolder() + "missing.txt", text));
    EXPECT_FALSE(SaveTextFile(workFolder() + "no/folder/out.txt", "x"));
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(text, "untouched");
}

} // namespace
