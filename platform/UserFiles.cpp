#include "platform/UserFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileWriterPrivate.h"
#include "platform/RegularFile.h"
#include "platform/StringList.h"

namespace lumarest {
namespace {

using filewriter::folderOf;
using filewriter::modeOf;

// The owner and group that something new made beside reference takes: reference's, when it
// belongs to another user. False when it is this user's own (or cannot be examined).
bool anotherUsersOwner(const QByteArray& reference, struct stat& owner) {
    return ::stat(reference.constData(), &owner) == 0 && owner.st_uid != ::geteuid();
}

} // namespace

bool makeUserFolder(const QString& folder) {
    QByteArray existing = nativeFileName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    QList<QByteArray> missing;
    struct stat status {};
    while (::stat(existing.constData(), &status) != 0) {
        if (errno != ENOENT || existing == "/") return false;
        missing.prepend(existing);
        existing = folderOf(existing);
    }
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    for (const QByteArray& next : missing) {
        if (::mkdir(next.constData(), 0777) != 0) {
            if (errno == EEXIST) continue; // made meanwhile by someone else: theirs
            return false;
        }
        struct stat owner {};
        if (!anotherUsersOwner(folderOf(next), owner)) continue;
        // Given away through the folder opened, never through a link: another user's folder may
        // have one at that name by now.
        const int fd = ::open(next.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        ::fchown(fd, owner.st_uid, owner.st_gid);
        ::close(fd);
    }
    return true;
}

int createUserFile(const QString& path, QFileDevice::Permissions permissions, const QString& ownedLike) {
    const mode_t mode = modeOf(permissions);
    const int fd =
        ::open(nativeFileName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    ::fchmod(fd, mode);
    struct stat owner {};
    // Given away only where this user may; otherwise the file stays this user's.
    if (anotherUsersOwner(nativeFileName(ownedLike), owner)) ::fchown(fd, owner.st_uid, owner.st_gid);
    return fd;
}

bool writeUserFile(const QString& path, const QByteArray& bytes,
                   QFileDevice::Permissions newFilePermissions) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!makeUserFolder(folder)) return false;
    // A new file is made first with the folder's owner, so that the rewrite keeps that owner.
    bool claimed = false;
    if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path)) {
        const int fd = createUserFile(path, newFilePermissions, folder);
        claimed = fd >= 0;
        if (claimed) ::close(fd);
    }
    if (writeFileAtomically(path, bytes, newFilePermissions)) return true;
    // An empty file must not stand in for one that was never written.
    struct stat status {};
    if (claimed && ::lstat(nativeFileName(path).constData(), &status) == 0 && status.st_size == 0)
        ::unlink(nativeFileName(path).constData());
    return false;
}

} // namespace lumarest
