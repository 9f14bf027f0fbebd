#include "platform/FileWriter.h"

#include "platform/FileWriterPrivate.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace lumarest {

namespace filewriter {

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

mode_t modeOf(QFileDevice::Permissions permissions) {
    const struct {
        QFileDevice::Permission permission;
        mode_t mode;
    } bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadUser, S_IRUSR},
        {QFileDevice::WriteUser, S_IWUSR},  {QFileDevice::ExeUser, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP},  {QFileDevice::WriteGroup, S_IWGRP},
        {QFileDevice::ExeGroup, S_IXGRP},   {QFileDevice::ReadOther, S_IROTH},
        {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    mode_t mode = 0;
    for (const auto& bit : bits)
        if (permissions.testFlag(bit.permission)) mode |= bit.mode;
    return mode;
}

} // namespace filewriter

namespace {

using filewriter::folderOf;
using filewriter::modeOf;

// ---- Names ---------------------------------------------------------------------------------------

constexpr char kTemporaryMarker[] = ".lumarest-save-";
// Old content kept beside a file written in place, when the cache folder cannot take it.
constexpr char kKeptCopyMarker[] = ".lumarest-old-";
constexpr int kRandomLetters = 8;
constexpr char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// Links followed at one name before giving up, as the kernel does (MAXSYMLINKS).
constexpr int kMaxLinks = 40;
constexpr int kNameMax = NAME_MAX;

QByteArray fileNameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// At most room bytes of a name, cut where a UTF-8 character begins.
QByteArray shortened(QByteArray name, qsizetype room) {
    if (name.size() <= room) return name;
    qsizetype cut = room;
    while (cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80)
        --cut;
    name.truncate(cut);
    return name;
}

// The start of the names of a file's temporary files (or kept copies): hidden, naming the file and
// what they are, short enough that the random letters still fit in a name the file system takes.
QByteArray hiddenPrefix(const QByteArray& target, const QByteArray& marker) {
    const qsizetype room = kNameMax - 1 - marker.size() - kRandomLetters;
    return folderOf(target) + "/." + shortened(fileNameOf(target), room) + marker;
}

QByteArray temporaryPrefix(const QByteArray& target) {
    return hiddenPrefix(target, kTemporaryMarker);
}

QByteArray randomLetters() {
    QByteArray letters;
    for (int i = 0; i < kRandomLetters; ++i)
        letters += kRandomAlphabet[QRandomGenerator::global()->bounded(int(sizeof kRandomAlphabet - 1))];
    return letters;
}

bool isTemporaryName(const QByteArray& name, const QByteArray& prefix) {
    if (name.size() != prefix.size() + kRandomLetters || !name.startsWith(prefix)) return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (!std::strchr(kRandomAlphabet, name[i])) return false;
    return true;
}

// A new file with a name no other file has, locked (flock) until it is closed, so that the clean-up
// of another save leaves it alone; -1 (errno set) when the folder takes none. A file system without
// locks gets its temporary file all the same.
int createTemporary(const QByteArray& prefix, mode_t mode, QByteArray& created) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = prefix + randomLetters();
        const int fd =
            ::open(created.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return fd;
        // A clean-up that locked the new file before this save did has removed it: another name.
        struct stat status {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &status) == 0 && status.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    return -1;
}

// Removes what killed saves of the same file left: regular files of this user named exactly as its
// temporary files are, and nothing else. A file that a running save holds locked is its temporary
// file: it stays. Kept copies of old content (kKeptCopyMarker) are never removed here: one that a
// killed in-place save left may hold the only old content.
void removeLeftovers(const QByteArray& prefix) {
    DIR* folder = ::opendir(folderOf(prefix).constData());
    if (!folder) return;
    const QByteArray namePrefix = fileNameOf(prefix);
    while (const dirent* entry = ::readdir(folder)) {
        if (!isTemporaryName(QByteArray(entry->d_name), namePrefix)) continue;
        // Read and write where allowed: some network file systems lock only files open for writing.
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(::dirfd(folder), entry->d_name, O_RDWR | flags);
        if (fd < 0) fd = ::openat(::dirfd(folder), entry->d_name, O_RDONLY | flags);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        // The name must still be the file locked: it is removed by name.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(::dirfd(folder), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(folder);
}

// The file a name finally stands for: links at the name followed (relative ones from the link's
// folder), whether or not that file exists yet. Empty when the links go round.
QByteArray followLinks(QByteArray path) {
    for (int step = 0; step < kMaxLinks; ++step) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length <= 0 || length >= ssize_t(sizeof target)) return QByteArray();
        const QByteArray link(target, length);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    errno = ELOOP;
    return QByteArray();
}

// ---- Writing -------------------------------------------------------------------------------------

// Writes from the descriptor's current position to the disk; the descriptor stays open. The bytes
// written are added to *count when given.
bool writeAndSync(int fd, const std::function<bool(QIODevice&)>& write, qint64* count = nullptr) {
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    bool written = false;
    {
        QFile file;
        if (file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            // The last bytes, held in the file's buffer, reach the descriptor at the flush.
            written = write(file) && file.flush() && file.error() == QFileDevice::NoError;
        }
    }
    if (count) *count = ::lseek(fd, 0, SEEK_CUR) - start;
    return written && ::fsync(fd) == 0;
}

bool writeThrough(int fd, const std::function<bool(QIODevice&)>& write) {
    const bool written = writeAndSync(fd, write);
    return ::close(fd) == 0 && written;
}

// A folder's entries on the disk, so that a rename done cannot be taken back by a power cut. File
// systems that cannot sync a folder say so with EINVAL; there is nothing more to do there.
bool syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true; // a folder that cannot be read is still written; nothing to sync by
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

// The bytes write() gives, counted and dropped.
class ByteCounter : public QIODevice {
public:
    ByteCounter() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    qint64 counted = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override {
        counted += length;
        return length;
    }
};

// ---- What a file is ------------------------------------------------------------------------------

// The names of a file's extended attributes (null-separated); false when they cannot be listed. A
// file system without them has none.
bool attributeNames(const std::function<ssize_t(char*, size_t)>& list, QList<QByteArray>& names) {
    names.clear();
    ssize_t size = list(nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    QByteArray buffer(size, '\0');
    size = list(buffer.data(), size_t(buffer.size()));
    if (size < 0) return false;
    buffer.truncate(size);
    for (const QByteArray& name : buffer.split('\0'))
        if (!name.isEmpty()) names << name;
    return true;
}

bool attributeValue(const QByteArray& path, const QByteArray& name, QByteArray& value) {
    const ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
    if (size < 0) return false;
    value.resize(size);
    return ::getxattr(path.constData(), name.constData(), value.data(), size_t(size)) == size;
}

// Gives the open file the extended attributes of the file at path, ACLs among them, and no others
// (a folder's default ACL gives a new file one). Set after the mode, an access ACL keeps its mask.
bool copyAttributes(const QByteArray& path, int fd) {
    QList<QByteArray> wanted, present;
    if (!attributeNames([&](char* list, size_t size) { return ::listxattr(path.constData(), list, size); },
                        wanted) ||
        !attributeNames([&](char* list, size_t size) { return ::flistxattr(fd, list, size); }, present))
        return false;
    for (const QByteArray& name : present)
        if (!wanted.contains(name) && ::fremovexattr(fd, name.constData()) != 0) return false;
    for (const QByteArray& name : wanted) {
        QByteArray value;
        if (!attributeValue(path, name, value) ||
            ::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    return true;
}

// Makes a new file the same as the old one in all the user sees: owner and group, permissions,
// extended attributes. The owner goes first, as a change of owner clears the set-user-ID bits. False
// where any of it cannot be done; the permissions are set in any case.
bool takeIdentity(int fd, const QByteArray& path, const struct stat& old) {
    struct stat now {};
    bool same = ::fstat(fd, &now) == 0;
    if (same && (now.st_uid != old.st_uid || now.st_gid != old.st_gid))
        same = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    const bool permitted = ::fchmod(fd, old.st_mode & 07777) == 0;
    return same && permitted && old.st_nlink == 1 && copyAttributes(path, fd);
}

// ---- Writing in place ----------------------------------------------------------------------------

bool copyBytes(int from, int to, off_t size) {
    off_t in = 0, out = 0;
    while (in < size) {
        const ssize_t copied = ::copy_file_range(from, &in, to, &out, size_t(size - in), 0);
        if (copied > 0) continue;
        if (copied == 0) return false; // the file shrank under us
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
        // No copy in the kernel between these file systems: through a buffer.
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        while (in < size) {
            const ssize_t read =
                ::pread(from, buffer.data(), size_t(qMin<off_t>(buffer.size(), size - in)), in);
            if (read <= 0 || ::pwrite(to, buffer.constData(), size_t(read), out) != read) return false;
            in += read;
            out += read;
        }
    }
    return true;
}

// The old content of a file being written in place, kept in a private file until the new content
// is on the disk. The folder it is in is held open: the copy is made and removed relative to it.
class KeptCopy {
public:
    KeptCopy() = default;
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;
    ~KeptCopy() {
        if (m_folder >= 0) ::close(m_folder);
    }
    QByteArray path() const { return m_shownFolder + '/' + m_name; }
    void remove() { ::unlinkat(m_folder, m_name.constData(), 0); }

    // Copies size bytes of the open file to a new file (0600) in the folder held open as folder (taken
    // over), under the first free name nameFor(attempt) gives; synced with its folder before it counts.
    bool make(int folder, const QByteArray& shownFolder, const std::function<QByteArray(int)>& nameFor,
              int from, off_t size) {
        if (m_folder >= 0) ::close(m_folder);
        m_folder = folder;
        m_shownFolder = shownFolder;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = nameFor(attempt);
            const int out = ::openat(folder, name.constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (out < 0 && errno == EEXIST) continue;
            if (out < 0) return false;
            const bool copied = copyBytes(from, out, size) && ::fsync(out) == 0;
            if (::close(out) == 0 && copied && (::fsync(folder) == 0 || errno == EINVAL)) {
                m_name = name;
                return true;
            }
            ::unlinkat(folder, name.constData(), 0); // a disk too small, over quota, ...
            return false;
        }
        return false;
    }

private:
    int m_folder = -1;
    QByteArray m_shownFolder, m_name;
};

// keptCopiesFolder() opened, never through a link, and only when it is the user's own; made private
// where it was not. Its own folder is made only where this user may make it (root running with a
// user's home makes no folder there). -1 when there is no such folder.
int openKeptCopiesFolder() {
    const QByteArray folder = nativeFileName(keptCopiesFolder());
    const QByteArray cache = folderOf(folder);
    struct stat status {};
    if (::stat(folderOf(cache).constData(), &status) == 0 && status.st_uid == ::geteuid())
        ::mkdir(cache.constData(), 0700);
    const int parent = ::open(cache.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return -1;
    const QByteArray name = fileNameOf(folder);
    // Made only in a folder of this user's own: one made by root in a user's cache would be
    // refused by that user's next runs.
    if (::fstat(parent, &status) == 0 && status.st_uid == ::geteuid())
        ::mkdirat(parent, name.constData(), 0700);
    const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(parent);
    if (fd < 0) return -1;
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid() ||
        ((status.st_mode & 077) && ::fchmod(fd, 0700) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Copies the open file's content where it can be kept: in keptCopiesFolder(), else beside the file;
// on the disk before any byte of the file changes. The folders tried in vain are added to tried.
bool keepCopy(int fd, const QByteArray& target, off_t size, KeptCopy& copy, QStringList& tried) {
    const QByteArray cache = nativeFileName(keptCopiesFolder());
    const int cacheFolder = openKeptCopiesFolder();
    if (cacheFolder >= 0) {
        const QByteArray stamp = QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss").toLatin1();
        const QByteArray start = "backup-of-" + shortened(fileNameOf(target), kNameMax - 40) + '-' + stamp;
        auto nameFor = [&](int attempt) {
            return attempt == 0 ? start : start + '-' + QByteArray::number(attempt + 1);
        };
        if (copy.make(cacheFolder, cache, nameFor, fd, size)) return true;
    }
    tried << textcodec::toQStringKeepingBytes(cache);

    const QByteArray folder = folderOf(target);
    const int besideFolder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QByteArray prefix = fileNameOf(hiddenPrefix(target, kKeptCopyMarker));
    if (besideFolder >= 0 &&
        copy.make(
            besideFolder, folder, [&](int) { return prefix + randomLetters(); }, fd, size))
        return true;
    tried << textcodec::toQStringKeepingBytes(folder);
    return false;
}

// Locks the open file against other in-place writes (flock), waiting a while for one that runs.
// False only when another writer held it all that time; a file system without locks is written
// unlocked.
bool lockForWriting(int fd) {
    constexpr auto kLongestWait = std::chrono::seconds(2);
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Writes an existing file in place: locked for the whole write, the new length counted first
// (write() runs twice), the space for it reserved, the old content kept until the new is on the
// disk, the set-ID bits set again. Until the first byte is written a failure leaves the file as it
// was; after, it is reported as damage with the copy.
WriteOutcome writeInPlace(const QByteArray& target, const std::function<bool(QIODevice&)>& write) {
    WriteOutcome outcome;
    // Read too: the old content is copied through the same handle.
    const int fd = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return outcome;
    auto fail = [fd, &outcome] {
        ::close(fd);
        return outcome;
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return fail();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!lockForWriting(fd)) {
        outcome.refusal = WriteOutcome::Refusal::InUse;
        return fail();
    }
    // Looked at again once locked: a save waited for may have changed the length and the mode.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return fail();

    ByteCounter counter;
    if (!write(counter)) return fail();
    // A file system that cannot reserve space leaves the copy as the only guard.
    if (counter.counted > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(counter.counted)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return fail();
    // Space reserved past the file's end and not used is given back: a save that fails on a nearly
    // full disk must not leave it fuller.
    auto releaseReserve = [fd, reserved = off_t(counter.counted)] {
        struct stat now {};
        if (::fstat(fd, &now) == 0 && now.st_size < reserved)
            ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, now.st_size, reserved - now.st_size);
    };
    KeptCopy copy;
    if (!keepCopy(fd, target, status.st_size, copy, outcome.keepFoldersTried)) {
        releaseReserve();
        outcome.refusal = WriteOutcome::Refusal::OldContentNotKept;
        return fail();
    }

    // Writing clears the set-user-ID and set-group-ID bits of a file that root does not write; its
    // owner sets them again (another user may not, as with any write).
    const bool setIds = (status.st_mode & (S_ISUID | S_ISGID)) && status.st_uid == ::geteuid();
    qint64 written = 0;
    const bool done = ::lseek(fd, 0, SEEK_SET) == 0 && writeAndSync(fd, write, &written) &&
                      ::ftruncate(fd, off_t(written)) == 0 &&
                      (!setIds || ::fchmod(fd, status.st_mode & 07777) == 0) && ::fsync(fd) == 0;
    if (!done) releaseReserve();
    if (::close(fd) == 0 && done) {
        copy.remove();
        outcome.written = true;
    } else {
        outcome.damaged = true;
        outcome.keptCopy = textcodec::toQStringKeepingBytes(copy.path());
    }
    return outcome;
}

bool folderTakesNoFile(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// A rename over the file refused for a reason that writing the file itself does not share: a
// folder that takes no new file, a sticky folder (/tmp) that keeps another user's file, a file
// mounted at its name (EBUSY; containers mount /etc/hosts so).
bool renameRefused(int error) {
    return folderTakesNoFile(error) || error == EBUSY;
}

} // namespace

QString keptCopiesFolder() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache)) cache = QDir::homePath() + "/.cache";
    return cache + "/lumarest";
}

WriteOutcome replaceFileContent(const QString& path, const std::function<bool(QIODevice&)>& write,
                                QFileDevice::Permissions newFilePermissions, bool inPlaceWhenNeeded) {
    WriteOutcome outcome;
    if (path.isEmpty()) return outcome;
    const QByteArray target = followLinks(nativeFileName(path));
    if (target.isEmpty()) return outcome;
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::access(target.constData(), W_OK) != 0)) return outcome;

    const QByteArray prefix = temporaryPrefix(target);
    QByteArray temporary;
    const mode_t createMode = exists               ? S_IRUSR | S_IWUSR
                              : newFilePermissions ? modeOf(newFilePermissions)
                                                   : 0666;
    // In place, and what killed saves left beside the file removed once the new content is in.
    auto inPlace = [&] {
        const WriteOutcome done = writeInPlace(target, write);
        if (done) removeLeftovers(prefix);
        return done;
    };
    const int fd = createTemporary(prefix, createMode, temporary);
    if (fd < 0) {
        if (inPlaceWhenNeeded && exists && folderTakesNoFile(errno)) return inPlace();
        return outcome;
    }
    auto dropTemporary = [&] {
        ::unlink(temporary.constData()); // while still locked: no other save's file goes by its name
        ::close(fd);
    };
    if (exists) {
        // The permissions exactly (the umask does not apply to them), and all else the file is.
        const bool same = takeIdentity(fd, target, existing);
        if (!same && inPlaceWhenNeeded) {
            dropTemporary();
            return inPlace();
        }
    } else if (newFilePermissions && ::fchmod(fd, createMode) != 0) {
        dropTemporary();
        return outcome;
    }
    // Writing clears the set-user-ID and set-group-ID bits of a file that root does not write: they
    // are set again once the content is in.
    const bool setIds = exists && (existing.st_mode & (S_ISUID | S_ISGID));
    const bool written = writeAndSync(fd, write) && (!setIds || ::fchmod(fd, existing.st_mode & 07777) == 0);
    if (!written) {
        dropTemporary();
        return outcome;
    }
    // Still open, so still locked: no clean-up of another save takes it away before the rename.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const bool refused = renameRefused(errno);
        dropTemporary();
        return refused && inPlaceWhenNeeded && exists ? inPlace() : outcome;
    }
    // The content was synced above: a close can report nothing more about it.
    ::close(fd);
    outcome.written = syncFolder(folderOf(target));
    removeLeftovers(prefix);
    return outcome;
}

namespace {

// Gives a new or reused backup the document's owner, group, permissions and access ACL as far as
// the saver may; a group that cannot be kept loses its rights.
bool takeDocumentsRights(int fd, const QByteArray& document, const struct stat& doc) {
    mode_t mode = doc.st_mode & 0777;
    if (::fchown(fd, doc.st_uid, doc.st_gid) != 0) ::fchown(fd, uid_t(-1), doc.st_gid);
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_gid != doc.st_gid) mode &= ~mode_t(S_IRWXG);
    // No access ACL but the document's: a folder's default ACL gives a new file one, and an older
    // backup may have one, either of which would open the copy to users the document shuts out.
    if (::fremovexattr(fd, "system.posix_acl_access") != 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
    if (::fchmod(fd, mode) != 0) return false;
    QByteArray acl;
    if (now.st_gid == doc.st_gid && attributeValue(document, "system.posix_acl_access", acl) &&
        ::fsetxattr(fd, "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
        return ::fchmod(fd, mode & ~mode_t(S_IRWXG)) == 0; // without the ACL the mask would be group bits
    return true;
}

bool writeBackupInPlace(const QByteArray& backup, const QByteArray& document, const struct stat& doc,
                        const std::function<bool(QIODevice&)>& write) {
    const int fd = ::open(backup.constData(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    const bool reusable = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
                          status.st_uid == ::geteuid() && takeDocumentsRights(fd, document, doc);
    if (!reusable || !lockForWriting(fd) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return writeThrough(fd, write);
}

} // namespace

bool writeBackupFile(const QString& backupPath, const QString& documentPath,
                     const std::function<bool(QIODevice&)>& write) {
    const QByteArray backup = nativeFileName(backupPath);
    const QByteArray document = nativeFileName(documentPath);
    struct stat doc {};
    if (::stat(document.constData(), &doc) != 0) {
        // The document is gone from the disk: a private copy.
        doc.st_mode = S_IRUSR | S_IWUSR;
        doc.st_uid = ::geteuid();
        doc.st_gid = ::getegid();
    }
    const QByteArray prefix = temporaryPrefix(backup);
    QByteArray temporary;
    const int fd = createTemporary(prefix, S_IRUSR | S_IWUSR, temporary);
    if (fd < 0) return folderTakesNoFile(errno) && writeBackupInPlace(backup, document, doc, write);
    if (!takeDocumentsRights(fd, document, doc)) {
        ::close(fd);
        ::unlink(temporary.constData());
        return false;
    }
    // The rename replaces whatever stands at the name (a link among them) and follows nothing. The
    // temporary file stays open, so locked, until it took the name.
    if (!writeAndSync(fd, write) || ::rename(temporary.constData(), backup.constData()) != 0) {
        ::unlink(temporary.constData());
        ::close(fd);
        return false;
    }
    ::close(fd); // synced above: nothing more to learn from the close
    syncFolder(folderOf(backup));
    removeLeftovers(prefix);
    return true;
}

} // namespace lumarest
