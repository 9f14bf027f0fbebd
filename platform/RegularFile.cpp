#include "platform/RegularFile.h"

#include "platform/TextCodec.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumarest {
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

} // namespace lumarest
