// A save keeps what the file is (owner, group, permissions, attributes, ACLs, other names, links to
// it); a file that must be written in place is never left half written without a word; a backup
// never writes through what stands at its name and is never more open than its document.
#include "DocumentFixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QRegularExpression>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>

using namespace documenttest;
using testsupport::ModalDriver;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

QString saveFailure(const QString& name) {
    return "Lumarest Notepad failed to Save/Update the file because it could not be saved to the specified "
           "location(\"" +
           name + "\").\n\nPlease check the Path/FileName and try again!";
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

struct stat statusOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(native(path).constData(), &status), 0) << path.toStdString();
    return status;
}

mode_t modeOf(const QString& path) {
    return statusOf(path).st_mode & 07777;
}

QByteArray attribute(const QString& path, const char* name) {
    char value[256];
    const ssize_t size = ::getxattr(native(path).constData(), name, value, sizeof value);
    return size < 0 ? QByteArray() : QByteArray(value, size);
}

// An access ACL as the kernel stores it: user::rw-, user:nobody:rw-, group::r--, mask::rw-,
// other::---. Its mask shows as the group bits of the mode (0660) while the owning group may only read.
QByteArray aclGivingNobodyWrite() {
    const struct {
        quint16 tag, permissions;
        quint32 id;
    } entries[] = {{0x01, 6, 0xffffffff},
                   {0x02, 6, kNobody},
                   {0x04, 4, 0xffffffff},
                   {0x10, 6, 0xffffffff},
                   {0x20, 0, 0xffffffff}};
    QByteArray acl;
    const quint32 version = 2;
    acl.append(reinterpret_cast<const char*>(&version), sizeof version);
    for (const auto& entry : entries) {
        acl.append(reinterpret_cast<const char*>(&entry.tag), 2)
            .append(reinterpret_cast<const char*>(&entry.permissions), 2)
            .append(reinterpret_cast<const char*>(&entry.id), 4);
    }
    return acl;
}

// Mounts seen by this thread only: a mount namespace the thread enters (the document layer works on
// this thread), with a small file system of its own in a folder or a file mounted over another
// name. Everything goes at the end: the mounts, and the namespace, as the thread goes back to the
// one it came from.
class PrivateMounts {
public:
    PrivateMounts() {
        m_previous = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        m_workingFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_previous < 0 || ::unshare(CLONE_NEWNS) != 0) {
            fail("unshare");
            return;
        }
        m_entered = true;
        // Nothing mounted from here reaches the namespace the rest of the machine uses.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail("private mounts");
    }
    ~PrivateMounts() {
        for (auto mount = m_mounts.crbegin(); mount != m_mounts.crend(); ++mount)
            ::umount2(mount->constData(), MNT_DETACH);
        if (m_entered) {
            // A thread that Qt started meanwhile shares this thread's root and current folder, and
            // the kernel lets only a thread with folders of its own change mount namespace.
            EXPECT_EQ(::unshare(CLONE_FS), 0) << "folders of its own";
            EXPECT_EQ(::setns(m_previous, CLONE_NEWNS), 0) << "back to the old mount namespace";
        }
        // Entering a namespace moves the thread to its root folder.
        if (m_workingFolder >= 0) ::fchdir(m_workingFolder);
        for (const int fd : {m_previous, m_workingFolder})
            if (fd >= 0) ::close(fd);
    }
    // A tmpfs of the given size in the folder (made when missing).
    bool mountSmallFileSystem(const QString& folder, qint64 bytes) {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        return add(::mount("tmpfs", native(folder).constData(), "tmpfs", 0, options.constData()), folder);
    }
    // The file shown at another file's name, as containers mount /etc/hosts.
    bool bind(const QString& file, const QString& onto) {
        return add(::mount(native(file).constData(), native(onto).constData(), nullptr, MS_BIND, nullptr),
                   onto);
    }
    bool ready() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    bool add(int result, const QString& mountPoint) {
        if (!ready()) return false;
        if (result != 0) {
            fail("mount");
            return false;
        }
        m_mounts << native(mountPoint);
        return true;
    }
    void fail(const char* step) {
        m_error = QString::fromLatin1(step) + ": " + QString::fromLocal8Bit(strerror(errno));
    }
    QList<QByteArray> m_mounts;
    int m_previous = -1, m_workingFolder = -1;
    bool m_entered = false;
    QString m_error;
};

// Fills a file system to within `left` bytes of full.
void fillUpTo(const QString& folder, qint64 left) {
    struct statvfs space {};
    ASSERT_EQ(::statvfs(native(folder).constData(), &space), 0);
    const qint64 free = qint64(space.f_bavail) * qint64(space.f_frsize);
    ASSERT_GT(free, left);
    QFile filler(folder + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    ASSERT_EQ(filler.write(QByteArray(free - left, 'f')), free - left);
}

class SaveIdentity : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        m_savedMask = ::umask(022);
    }
    void TearDown() override {
        ::umask(m_savedMask);
        DocumentFixture::TearDown();
    }
    // Opens the file, types in front of its text and presses Ctrl+S; no box may come.
    void editAndSave(const QString& path, const QString& typed = "new ") {
        ASSERT_TRUE(OpenDocumentFile(path));
        type(typed);
        press(Qt::Key_S);
        EXPECT_EQ(GetDocumentState(), DocumentSaved);
    }
    // Where in-place saves keep the old content: the cache folder of the test's home.
    QString keptCopiesFolder() const { return homeFolder() + "/.cache/lumarest"; }
    QStringList keptCopies() const { return folderEntries(keptCopiesFolder()); }

    // Opens the file (given a second name, so that it is written in place), fills the editor and
    // saves with a file-size limit that stops the write half way: answers the failure and returns
    // the text of the damage message that follows it.
    QString damageMessageOfAHalfWrittenSave(const QString& path) {
        EXPECT_EQ(::link(native(path).constData(), native(path + " second").constData()), 0);
        EXPECT_TRUE(OpenDocumentFile(path));
        editor()->setText(QString(200000, 'x'));
        QString text;
        ModalDriver driver;
        driver.answerBox(saveFailure(path), "Check file name and try again!", 16, IDOK);
        driver.on<QMessageBox>("damage", [&](QWidget* widget) {
            auto* box = static_cast<QMessageBox*>(widget);
            EXPECT_EQ(box->windowTitle(), "The file may be damaged!");
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        FileSizeLimit limit(4096);
        EXPECT_FALSE(SaveDocument());
        EXPECT_TRUE(driver.waitDone());
        return text;
    }

private:
    mode_t m_savedMask = 0;
};

} // namespace

// ---- Backups ---------------------------------------------------------------------------------------

// A link planted at the backup's name (in a shared folder anyone may do that) is replaced by a
// regular backup of its own; the file it pointed to keeps its text.
TEST_F(SaveIdentity, BackupReplacesALinkAtItsName) {
    WriteStringSetting("Backup Extention", "bak");
    const QString victim = writeFile(workFolder() + "other/victim.txt", "not the document's");
    const QString path = openDocument("doc.txt", "document");
    ASSERT_EQ(::symlink("other/victim.txt", native(path + ".bak").constData()), 0);
    type("new ");
    press(Qt::Key_B);
    EXPECT_EQ(readFile(victim), "not the document's");
    EXPECT_TRUE(S_ISREG(statusOf(path + ".bak").st_mode));
    EXPECT_EQ(readFile(path + ".bak"), "new document\r\n");
    EXPECT_EQ(folderEntries(workFolder()), (QStringList{"doc.txt", "doc.txt.bak", "other"}));
}

// A backup is as private as its document, whatever the umask would give a new file and whatever an
// older backup allowed.
TEST_F(SaveIdentity, BackupHasTheDocumentsPermissions) {
    WriteStringSetting("Backup Extention", "bak");
    const struct {
        const char* name;
        mode_t document;
        mode_t olderBackup; // 0: none yet
    } cases[] = {{"private.txt", 0600, 0}, {"group.txt", 0640, 0666}, {"shared.txt", 0664, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString path = writeFile(workFolder() + row.name, "text");
        ::chmod(native(path).constData(), row.document);
        if (row.olderBackup) {
            writeFile(path + ".bak", "older backup");
            ::chmod(native(path + ".bak").constData(), row.olderBackup);
        }
        ASSERT_TRUE(OpenDocumentFile(path));
        press(Qt::Key_B);
        EXPECT_EQ(readFile(path + ".bak"), "text\r\n");
        EXPECT_EQ(modeOf(path + ".bak"), row.document);
    }
    if (geteuid() != 0) return; // another owner needs root
    const QString path = writeFile(workFolder() + "nobodys.txt", "text");
    ASSERT_EQ(::chown(native(path).constData(), kNobody, kNoGroup), 0);
    ASSERT_TRUE(OpenDocumentFile(path));
    press(Qt::Key_B);
    EXPECT_EQ(statusOf(path + ".bak").st_uid, kNobody);
    EXPECT_EQ(statusOf(path + ".bak").st_gid, kNoGroup);
}

// A folder whose default ACL lets another user write gives a new file an ACL of its own: the backup
// of a document without one has none either, so that user cannot read what the document keeps from him.
TEST_F(SaveIdentity, BackupTakesNoAclFromItsFolder) {
    WriteStringSetting("Backup Extention", "bak");
    const QString folder = workFolder() + "shared/";
    QDir().mkpath(folder);
    const QByteArray acl = aclGivingNobodyWrite();
    if (::setxattr(native(folder).constData(), "system.posix_acl_default", acl.constData(),
                   size_t(acl.size()), 0) != 0)
        GTEST_SKIP() << "the file system of " << folder.toStdString() << " takes no ACLs";
    const QString path = writeFile(folder + "doc.txt", "text");
    ASSERT_EQ(::removexattr(native(path).constData(), "system.posix_acl_access"), 0);
    ASSERT_EQ(::chmod(native(path).constData(), 0640), 0);
    ASSERT_TRUE(OpenDocumentFile(path));
    press(Qt::Key_B);
    EXPECT_EQ(readFile(path + ".bak"), "text\r\n");
    EXPECT_EQ(attribute(path + ".bak", "system.posix_acl_access"), QByteArray());
    EXPECT_EQ(modeOf(path + ".bak"), mode_t(0640));
}

// ---- What a saved file keeps -----------------------------------------------------------------------

// Root saving another user's file leaves it that user's; a file in a folder that hands its group to
// new files (set-group-ID) keeps a group of its own.
TEST_F(SaveIdentity, OwnerAndGroupSurviveASave) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another owner and group need root to make";
    const QString nobodys = writeFile(workFolder() + "nobodys.txt", "old");
    ASSERT_EQ(::chown(native(nobodys).constData(), kNobody, kNoGroup), 0);
    const QString shared = workFolder() + "shared/";
    const QString ownGroup = writeFile(shared + "own-group.txt", "old");
    ASSERT_EQ(::chown(native(shared).constData(), 0, kNoGroup), 0);
    ASSERT_EQ(::chmod(native(shared).constData(), 02775), 0);
    ASSERT_EQ(::chown(native(ownGroup).constData(), 0, 0), 0);

    const struct {
        QString path;
        uid_t owner;
        gid_t group;
    } cases[] = {{nobodys, kNobody, kNoGroup}, {ownGroup, 0, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path.toStdString());
        editAndSave(row.path);
        EXPECT_EQ(readFile(row.path), "new old");
        EXPECT_EQ(statusOf(row.path).st_uid, row.owner);
        EXPECT_EQ(statusOf(row.path).st_gid, row.group);
        EXPECT_EQ(modeOf(row.path), mode_t(0644));
    }
}

// Extended attributes survive a save, and an ACL stays as it was: the owning group may still only
// read, though the mask (the mode's group bits) allows writing to the user it names.
TEST_F(SaveIdentity, AttributesAndAclSurviveASave) {
    const QString path = writeFile(workFolder() + "doc.txt", "old");
    const QByteArray acl = aclGivingNobodyWrite();
    if (::setxattr(native(path).constData(), "user.comment", "kept", 4, 0) != 0 ||
        ::setxattr(native(path).constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()),
                   0) != 0)
        GTEST_SKIP() << "the file system of " << path.toStdString() << " takes no attributes or ACLs";
    ASSERT_EQ(modeOf(path), mode_t(0660));

    editAndSave(path);
    EXPECT_EQ(readFile(path), "new old");
    EXPECT_EQ(attribute(path, "user.comment"), "kept");
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), acl);
    EXPECT_EQ(modeOf(path), mode_t(0660));
}

// A file with a second name (hard link) is written in place: both names show the saved text, and
// nothing of the old content stays in the cache once the save is done.
TEST_F(SaveIdentity, HardLinkSeesTheNewText) {
    const QString path = writeFile(workFolder() + "doc.txt", "old");
    const QString second = workFolder() + "second name.txt";
    ASSERT_EQ(::link(native(path).constData(), native(second).constData()), 0);
    editAndSave(path);
    EXPECT_EQ(readFile(path), "new old");
    EXPECT_EQ(readFile(second), "new old");
    EXPECT_EQ(statusOf(path).st_ino, statusOf(second).st_ino);
    EXPECT_EQ(folderEntries(workFolder()), (QStringList{"doc.txt", "second name.txt"}));
    EXPECT_EQ(keptCopies(), QStringList());
}

// Any name the file system takes can be saved: up to 255 bytes, in letters of several bytes too.
TEST_F(SaveIdentity, LongNamesSave) {
    const QString names[] = {QString(246, 'a') + ".txt", QString(251, 'b') + ".txt",
                             QString(125, QChar(0xe9)) + ".txt"}; // 250, 255 and 254 bytes
    for (const QString& name : names) {
        SCOPED_TRACE(name.toUtf8().size());
        const QString path = writeFile(workFolder() + name, "old");
        editAndSave(path);
        EXPECT_EQ(readFile(path), "new old");
        QFile::remove(path);
    }
    EXPECT_EQ(folderEntries(workFolder()), QStringList());
}

// Save As onto a link that points nowhere yet creates the file it points to, and the link stays.
TEST_F(SaveIdentity, SaveAsOntoADanglingLinkCreatesItsTarget) {
    QDir().mkpath(workFolder() + "real");
    const QString link = workFolder() + "link.txt";
    ASSERT_EQ(::symlink("real/target.txt", native(link).constData()), 0);
    type("through the link");
    ModalDriver driver;
    driver.on<QFileDialog>("save as", [&](QFileDialog* dialog) { chooseFile(dialog, link); });
    MainForm->SavedocumentAs1->trigger();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
    EXPECT_EQ(GetCurrentFileName(), link);
    EXPECT_TRUE(S_ISLNK(statusOf(link).st_mode));
    EXPECT_EQ(readFile(workFolder() + "real/target.txt"), "through the link");
}

// What a killed save left of this document (hidden, named after it) goes at its next save; what
// belongs to other files, or is not such a leftover, stays.
// Whether the save replaced the file or wrote it in place (it has a second name).
TEST_F(SaveIdentity, LeftoversOfKilledSavesAreRemoved) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "by rename");
        const QString folder = workFolder() + (inPlace ? "in-place/" : "rename/");
        const QString path = writeFile(folder + "doc.txt", "old");
        const QString own = writeFile(folder + ".doc.txt.lumarest-save-k1ll3d00", "half");
        QStringList kept = {".doc.txt.lumarest-save-k1ll3d00.txt", ".doc.txt.lumarest-save-short",
                            ".other.txt.lumarest-save-k1ll3d00", ".doc.txt.lumarest-save-l1nk0000",
                            "doc.txt"};
        for (const QString& name : kept.mid(0, 3))
            writeFile(folder + name, "not ours");
        ASSERT_EQ(::symlink("doc.txt", native(folder + kept[3]).constData()), 0);
        if (inPlace) {
            ASSERT_EQ(::link(native(path).constData(), native(folder + "second.txt").constData()), 0);
            kept << "second.txt";
        }
        editAndSave(path);
        EXPECT_EQ(readFile(path), "new old");
        EXPECT_FALSE(QFileInfo::exists(own));
        QStringList entries = folderEntries(folder);
        kept.sort();
        entries.sort();
        EXPECT_EQ(entries, kept);
    }
}

// ---- Writing in place ------------------------------------------------------------------------------

// A writable document in a folder that takes no new file, on a nearly full disk: the save fails
// before any byte of the file changes, and says so. A save that fits still goes through in place.
TEST_F(SaveIdentity, FullDiskFailsBeforeTheFileChanges) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a small file system of the test's own (tmpfs in a mount namespace) needs root";
    const QString small = workFolder() + "small";
    PrivateMounts mounts;
    ASSERT_TRUE(mounts.mountSmallFileSystem(small, 256 * 1024)) << mounts.error().toStdString();
    const QByteArray old = QByteArray(40000, 'o') + "\r\n";
    const QString path = writeFile(small + "/doc.txt", old);
    ::chmod(native(path).constData(), 0666);
    fillUpTo(small, 16 * 1024);
    // Locked to the unprivileged user who saves; its cache is its own.
    ::chmod(native(small).constData(), 0755);
    openToOthers(workFolder(), QFileInfo(homeFolder()).absolutePath());
    openToOthers(homeFolder(), QFileInfo(homeFolder()).absolutePath());
    QDir().mkpath(homeFolder() + "/.cache");
    ASSERT_EQ(::chown(native(homeFolder() + "/.cache").constData(), kNobody, kNoGroup), 0);

    ASSERT_TRUE(OpenDocumentFile(path));
    editor()->setText(QString(80000, 'n'));
    {
        ModalDriver driver;
        driver.answerBox(saveFailure(path), "Check file name and try again!", 16, IDOK);
        AsUnprivilegedUser nobody;
        press(Qt::Key_S);
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(keptCopies(), QStringList());

    // Within the space left, and in place for root too: the file has a second name. The cache is
    // root's own for root's save.
    ASSERT_EQ(::chown(native(homeFolder() + "/.cache").constData(), 0, 0), 0);
    ASSERT_EQ(::link(native(path).constData(), native(small + "/second").constData()), 0);
    editor()->setText(QString(50000, 'n'));
    press(Qt::Key_S);
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
    EXPECT_EQ(readFile(small + "/second"), QByteArray(50000, 'n'));
    EXPECT_EQ(folderEntries(small), (QStringList{"doc.txt", "filler", "second"}));
}

// An in-place write that fails half way says that the file may be damaged and where its old
// content is; that copy holds it whole.
TEST_F(SaveIdentity, FailedInPlaceWriteTellsWhereTheOldContentIs) {
    const QString path = writeFile(workFolder() + "doc.txt", "the old content\r\n");
    const QString message = damageMessageOfAHalfWrittenSave(path);
    const QRegularExpression text(
        "^Lumarest Notepad could not finish writing the file \"(.*)\", which had to be written in "
        "place\\.  The file on disk may now be damaged or incomplete\\.\n\nIts content from before "
        "this save is kept in \"(.*)\"\\.  Your document is still open: save it again, or save it "
        "under another name\\.$");
    const auto match = text.match(message);
    EXPECT_TRUE(match.hasMatch()) << message.toStdString();
    EXPECT_EQ(match.captured(1), path);
    const QString copy = match.captured(2);
    EXPECT_TRUE(copy.startsWith(keptCopiesFolder() + "/backup-of-doc.txt-")) << copy.toStdString();
    EXPECT_EQ(readFile(copy), "the old content\r\n");
    EXPECT_EQ(modeOf(copy), mode_t(0600));
    EXPECT_EQ(GetDocumentState(), DocumentNotUpToDate);
}

// A file mounted over another name (containers mount /etc/hosts so) cannot be renamed over: it is
// written in place, and nothing is left beside either name.
TEST_F(SaveIdentity, FileMountedAtItsNameSaves) {
    if (geteuid() != 0) GTEST_SKIP() << "a mount of the test's own (in a mount namespace) needs root";
    const QString source = writeFile(workFolder() + "real/hosts", "old");
    const QString mounted = writeFile(workFolder() + "mounted/hosts", "stand-in");
    PrivateMounts mounts;
    ASSERT_TRUE(mounts.bind(source, mounted)) << mounts.error().toStdString();
    editAndSave(mounted);
    EXPECT_EQ(readFile(mounted), "new old");
    EXPECT_EQ(readFile(source), "new old");
    EXPECT_EQ(folderEntries(workFolder() + "mounted"), QStringList{"hosts"});
    EXPECT_EQ(folderEntries(workFolder() + "real"), QStringList{"hosts"});
    EXPECT_EQ(keptCopies(), QStringList());
}

// A document written in place keeps its old content beside it while it is written when the cache
// folder cannot take it; once saved, nothing is left there. The cache folder is used only when it
// is the user's own.
TEST_F(SaveIdentity, InPlaceSaveWithNoUsableCacheFolder) {
    const QString cache = keptCopiesFolder();
    const struct {
        const char* name;
        std::function<void()> spoil;
        bool needsRoot;
    } cases[] = {
        {"a file stands at its name", [&] { writeFile(cache, "not a folder"); }, false},
        {"another user's folder",
         [&] {
             QDir().mkpath(cache);
             ASSERT_EQ(::chown(native(cache).constData(), kNobody, kNoGroup), 0);
         },
         true},
        {"its disk is full", [&] {}, true},
    };
    QStringList notRun;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && geteuid() != 0) { // another owner, a small disk: root only
            notRun << row.name;
            continue;
        }
        QDir(homeFolder() + "/.cache").removeRecursively();
        QFile::remove(cache);
        std::unique_ptr<PrivateMounts> mounts;
        if (QByteArray(row.name) == "its disk is full") {
            mounts = std::make_unique<PrivateMounts>();
            ASSERT_TRUE(mounts->mountSmallFileSystem(homeFolder() + "/.cache", 16 * 1024))
                << mounts->error().toStdString();
        }
        row.spoil();
        const QString folder = workFolder() + QString::fromLatin1(row.name).replace(' ', '-') + '/';
        const QString path = writeFile(folder + "doc.txt", QByteArray(64 * 1024, 'o'));
        ASSERT_EQ(::link(native(path).constData(), native(folder + "second").constData()), 0);
        editAndSave(path);
        EXPECT_EQ(readFile(folder + "second"), "new " + QByteArray(64 * 1024, 'o'));
        EXPECT_EQ(folderEntries(folder), (QStringList{"doc.txt", "second"}));
        if (QFileInfo(cache).isDir()) EXPECT_EQ(keptCopies(), QStringList());
    }
    if (!notRun.isEmpty()) GTEST_SKIP() << "needs root, not run: " << notRun.join(", ").toStdString();
}

// A cache folder that is a link to another folder, or that is another user's, is not used: an
// in-place write that fails half way names the private copy beside the document, and that folder
// stays empty.
TEST_F(SaveIdentity, CacheFolderIsUsedOnlyWhenItIsTheUsersOwn) {
    const QString elsewhere = workFolder() + "elsewhere";
    const struct {
        const char* name;
        std::function<void()> spoil;
        QString unused; // the folder that must receive no copy
        bool needsRoot;
    } cases[] = {
        {"a link to another folder",
         [&] {
             QDir().mkpath(elsewhere);
             ASSERT_EQ(::symlink(native(elsewhere).constData(), native(keptCopiesFolder()).constData()), 0);
         },
         elsewhere, false},
        {"another user's folder",
         [&] {
             QDir().mkpath(keptCopiesFolder());
             ASSERT_EQ(::chown(native(keptCopiesFolder()).constData(), kNobody, kNoGroup), 0);
         },
         keptCopiesFolder(), true},
    };
    QStringList notRun;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && geteuid() != 0) {
            notRun << row.name;
            continue;
        }
        QDir(homeFolder() + "/.cache").removeRecursively();
        QDir().mkpath(homeFolder() + "/.cache");
        row.spoil();
        const QString folder = workFolder() + QString::fromLatin1(row.name).replace(' ', '-') + '/';
        const QString path = writeFile(folder + "doc.txt", "the old content\r\n");
        const QString message = damageMessageOfAHalfWrittenSave(path);
        const auto match = QRegularExpression("kept in \"(.*)\"\\.").match(message);
        EXPECT_TRUE(match.hasMatch()) << message.toStdString();
        const QString copy = match.captured(1);
        EXPECT_TRUE(QRegularExpression("^\\Q" + folder + "\\E\\.doc\\.txt\\.lumarest-old-[a-z0-9]{8}$")
                        .match(copy)
                        .hasMatch())
            << copy.toStdString();
        EXPECT_EQ(readFile(copy), "the old content\r\n");
        EXPECT_EQ(modeOf(copy), mode_t(0600));
        EXPECT_EQ(folderEntries(row.unused), QStringList());
        MainForm->FileSaved = true; // the next row opens its document without a question
    }
    if (!notRun.isEmpty()) GTEST_SKIP() << "needs root, not run: " << notRun.join(", ").toStdString();
}

// Where neither the cache folder nor the document's folder can take the old content, the save is
// refused before the file changes, and the user reads why and where it was tried.
TEST_F(SaveIdentity, NoPlaceForTheOldContentRefusesTheSave) {
    writeFile(keptCopiesFolder(), "not a folder");
    const QString folder = workFolder() + "locked";
    const QString path = writeFile(folder + "/doc.txt", "old");
    ::chmod(native(path).constData(), 0666);
    openToOthers(folder, QFileInfo(homeFolder()).absolutePath());
    ::chmod(native(folder).constData(), 0555); // takes no new file
    ASSERT_TRUE(OpenDocumentFile(path));
    type("new ");
    {
        ModalDriver driver;
        driver.answerBox(
            "Lumarest Notepad did not save the file \"" + path +
                "\", which has to be written in place: its content from before the save "
                "could not be kept aside until the new content is written.  It was tried in \"" +
                keptCopiesFolder() + "\" and in \"" + folder +
                "\".\n\nThe file has not been changed.  Make room in one of these folders "
                "and try again, or save the document under another name.",
            "The old content could not be kept!", 16, IDOK);
        AsUnprivilegedUser nobody; // root writes in any folder
        press(Qt::Key_S);
        EXPECT_TRUE(driver.waitDone());
    }
    ::chmod(native(folder).constData(), 0755);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(folderEntries(folder), QStringList{"doc.txt"});
    EXPECT_EQ(GetDocumentState(), DocumentNotUpToDate);
}

// The owner's in-place save keeps the set-user-ID bit, which the kernel clears at any write but
// root's.
TEST_F(SaveIdentity, SetUserIdSurvivesAnInPlaceSaveByTheOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "a file of an owner whose writes clear the bit needs root to make";
    const QString folder = workFolder() + "nobodys/";
    const QString path = writeFile(folder + "tool", "old");
    ASSERT_EQ(::link(native(path).constData(), native(folder + "second").constData()), 0);
    ASSERT_EQ(::chown(native(path).constData(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chmod(native(path).constData(), 04755), 0);
    ASSERT_EQ(::chown(native(folder).constData(), kNobody, kNoGroup), 0);
    openToOthers(workFolder(), QFileInfo(homeFolder()).absolutePath());
    // That user's own cache folder, as on any machine.
    openToOthers(homeFolder(), QFileInfo(homeFolder()).absolutePath());
    QDir().mkpath(homeFolder() + "/.cache");
    ASSERT_EQ(::chown(native(homeFolder() + "/.cache").constData(), kNobody, kNoGroup), 0);
    ASSERT_TRUE(OpenDocumentFile(path));
    type("new ");
    bool saved = false;
    {
        // Only the file is written as that user: the program's history and settings are root's.
        AsUnprivilegedUser nobody;
        saved = bool(saveEditorToFile(path));
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(readFile(folder + "second"), "new old");
    EXPECT_EQ(modeOf(path), mode_t(04755));
    EXPECT_EQ(statusOf(path).st_uid, kNobody);
}
