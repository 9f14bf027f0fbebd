#include "platform/RegularFile.h"

#include "platform/TextCodec.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumarest {
namespace {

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

// The file a name finally stands for, links followed; the name itself when nothing is there yet.
QByteArray finalTarget(const QByteArray& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
}

// Writes through an open descriptor and puts the bytes on the disk; the descriptor is closed.
bool writeThrough(int fd, const std::function<bool(QIODevice&)>& write) {
    bool written = false;
    {
        QFile file;
        if (file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            // The last bytes, held in the file's buffer, reach the descriptor at the flush.
            written = write(file) && file.flush() && file.error() == QFileDevice::NoError;
        }
    }
    written = written && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

// A new file beside the target, with a name no other file has; -1 when the folder takes none.
int createBeside(const QByteArray& target, mode_t mode, QByteArray& created) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(created.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

QByteArray nativeFileName(const QString& fileName) {
    return textcodec::fromQStringKeepingBytes(fileName);
}

bool isRegularFile(const QString& fileName) {
    struct stat status {};
    return !fileName.isEmpty() && ::stat(nativeFileName(fileName).constData(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

bool openRegularFile(QFile& file, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QByteArray path = nativeFileName(file.fileName());
    // O_NONBLOCK: a pipe without a writer would otherwise hold the open itself.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int cause = errno;
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(cause)));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("Not a regular file"));
    }
    // Reads of a regular file never wait anyway; the flag goes so that nothing depends on it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}

bool replaceFileContent(const QString& path, const std::function<bool(QIODevice&)>& write,
                        QFileDevice::Permissions newFilePermissions, bool directWriteFallback) {
    if (path.isEmpty()) return false;
    const QByteArray target = finalTarget(nativeFileName(path));
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::access(target.constData(), W_OK) != 0)) return false;

    QByteArray temporary;
    const mode_t createMode = exists               ? S_IRUSR | S_IWUSR
                              : newFilePermissions ? modeOf(newFilePermissions)
                                                   : 0666;
    const int fd = createBeside(target, createMode, temporary);
    if (fd < 0) {
        const bool folderLocked = errno == EACCES || errno == EPERM || errno == EROFS;
        if (!directWriteFallback || !exists || !folderLocked) return false;
        const int inPlace = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        return inPlace >= 0 && writeThrough(inPlace, write);
    }
    // The file's own permissions exactly (the umask does not apply to them), or the ones asked for.
    const bool permitted = exists ? ::fchmod(fd, existing.st_mode & 07777) == 0
                                  : !newFilePermissions || ::fchmod(fd, createMode) == 0;
    if (!permitted) {
        ::close(fd);
        ::unlink(temporary.constData());
        return false;
    }
    if (!writeThrough(fd, write) || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace lumarest
