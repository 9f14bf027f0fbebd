#include "platform/FileWriter.h"

#include "platform/RegularFile.h"
#include "platform/TextCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace lumarest {
namespace {

// ---- Names ---------------------------------------------------------------------------------------

constexpr char kTemporaryMarker[] = ".lumarest-save-";
constexpr int kRandomLetters = 8;
constexpr char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// Links followed at one name before giving up, as the kernel does (MAXSYMLINKS).
constexpr int kMaxLinks = 40;
constexpr int kNameMax = NAME_MAX;

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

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

// The start of the temporary names of a file: hidden, naming the file and what they are, short
// enough that the random letters still fit in a name the file system takes.
QByteArray temporaryPrefix(const QByteArray& target) {
    const qsizetype room = kNameMax - 1 - qsizetype(sizeof kTemporaryMarker - 1) - kRandomLetters;
    return folderOf(target) + "/." + shortened(fileNameOf(target), room) + kTemporaryMarker;
}

bool isTemporaryName(const QByteArray& name, const QByteArray& prefix) {
    if (name.size() != prefix.size() + kRandomLetters || !name.startsWith(prefix)) return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (!std::strchr(kRandomAlphabet, name[i])) return false;
    return true;
}

// A new file with a name no other file has; -1 (errno set) when the folder takes none.
int createTemporary(const QByteArray& prefix, mode_t mode, QByteArray& created) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = prefix;
        for (int i = 0; i < kRandomLetters; ++i)
            created += kRandomAlphabet[QRandomGenerator::global()->bounded(int(sizeof kRandomAlphabet - 1))];
        const int fd =
            ::open(created.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Removes what killed saves of the same file left: regular files of this user named exactly as its
// temporary files are, and nothing else.
void removeLeftovers(const QByteArray& prefix) {
    DIR* folder = ::opendir(folderOf(prefix).constData());
    if (!folder) return;
    const QByteArray namePrefix = fileNameOf(prefix);
    while (const dirent* entry = ::readdir(folder)) {
        if (!isTemporaryName(QByteArray(entry->d_name), namePrefix)) continue;
        struct stat status {};
        if (::fstatat(::dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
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

// Copies the open file's content to a new private file in keptCopiesFolder(), on the disk before
// any byte of the file changes. Empty when no copy could be kept.
QByteArray keepCopy(int fd, const QByteArray& target, off_t size) {
    const QByteArray folder = nativeFileName(keptCopiesFolder());
    QDir().mkpath(QFileInfo(keptCopiesFolder()).absolutePath());
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) return QByteArray();
    const QByteArray stamp = QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss").toLatin1();
    const QByteArray start =
        folder + "/backup-of-" + shortened(fileNameOf(target), kNameMax - 40) + '-' + stamp;
    for (int attempt = 1; attempt < 100; ++attempt) {
        const QByteArray copy = attempt == 1 ? start : start + '-' + QByteArray::number(attempt);
        const int out = ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0 && errno == EEXIST) continue;
        if (out < 0) return QByteArray();
        const bool kept = copyBytes(fd, out, size) && ::fsync(out) == 0;
        if (::close(out) == 0 && kept && syncFolder(folder)) return copy;
        ::unlink(copy.constData());
        return QByteArray();
    }
    return QByteArray();
}

// Writes an existing file in place: the new length counted first (write() runs twice), the space
// for it reserved, the old content kept until the new is on the disk. Until the first byte is
// written a failure leaves the file as it was; after, it is reported as damage with the copy.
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
    const QByteArray copy = keepCopy(fd, target, status.st_size);
    if (copy.isEmpty()) {
        releaseReserve();
        return fail();
    }

    qint64 written = 0;
    const bool done = ::lseek(fd, 0, SEEK_SET) == 0 && writeAndSync(fd, write, &written) &&
                      ::ftruncate(fd, off_t(written)) == 0 && ::fsync(fd) == 0;
    if (!done) releaseReserve();
    if (::close(fd) == 0 && done) {
        ::unlink(copy.constData());
        outcome.written = true;
    } else {
        outcome.damaged = true;
        outcome.keptCopy = textcodec::toQStringKeepingBytes(copy);
    }
    return outcome;
}

bool folderTakesNoFile(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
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
        ::close(fd);
        ::unlink(temporary.constData());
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
    bool written = writeAndSync(fd, write) && (!setIds || ::fchmod(fd, existing.st_mode & 07777) == 0);
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(temporary.constData());
        return outcome;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        // A sticky folder (/tmp) refuses to replace another user's file that this one may write.
        const bool refused = folderTakesNoFile(errno);
        ::unlink(temporary.constData());
        return refused && inPlaceWhenNeeded && exists ? inPlace() : outcome;
    }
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
                          status.st_uid == ::geteuid() && takeDocumentsRights(fd, document, doc) &&
                          ::ftruncate(fd, 0) == 0;
    if (!reusable) {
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
    // The rename replaces whatever stands at the name (a link among them) and follows nothing.
    if (!writeThrough(fd, write) || ::rename(temporary.constData(), backup.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    syncFolder(folderOf(backup));
    removeLeftovers(prefix);
    return true;
}

} // namespace lumarest
