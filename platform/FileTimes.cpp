/*
 * Reads a file's access, modification and birth times with statx on a descriptor opened for
 * reading, and turns each into a UTC QDateTime of millisecond precision.
 */
#include "platform/FileTimes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumarest {
namespace {

QDateTime utcTime(const struct statx_timestamp& stamp) {
    return QDateTime::fromMSecsSinceEpoch(qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000, Qt::UTC);
}

} // namespace

std::optional<FileTimes> readFileTimes(const QString& fileName) {
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct statx info {};
    // An empty path with AT_EMPTY_PATH makes statx describe the open descriptor itself. The birth
    // time is used only when stx_mask reports STATX_BTIME.
    const int result = ::statx(fd, "", AT_EMPTY_PATH, STATX_ATIME | STATX_MTIME | STATX_BTIME, &info);
    ::close(fd);
    if (result != 0) return std::nullopt;
    FileTimes times{utcTime(info.stx_atime), utcTime(info.stx_mtime), std::nullopt};
    if (info.stx_mask & STATX_BTIME) times.creation = utcTime(info.stx_btime);
    return times;
}

} // namespace lumarest
