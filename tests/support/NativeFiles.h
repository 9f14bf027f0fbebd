#pragma once
// Files named by their bytes on disk, as the system takes them: names that are not UTF-8 (Latin-1
// "caf\xE9.txt") included, which Qt's own file classes cannot name.
#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace testsupport {

inline bool writeNative(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return fd >= 0 && ::close(fd) == 0 && written;
}

// Owner, group and permission bits of a file (links followed); a file that is not there fails the test.
inline std::tuple<uid_t, gid_t, mode_t> ownerGroupMode(const QByteArray& path) {
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) ADD_FAILURE() << "no file " << path.constData();
    return {status.st_uid, status.st_gid, mode_t(status.st_mode & 07777)};
}

inline QByteArray readNative(const QByteArray& path) {
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    if (fd >= 0) ::close(fd);
    return bytes;
}

// The names in a folder as the file system holds them, sorted.
inline QList<QByteArray> nativeEntries(const QByteArray& folder) {
    QList<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    while (dirent* entry = dir ? ::readdir(dir) : nullptr)
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
    if (dir) ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Removes a file by its bytes when it goes out of scope: a test's temporary folder cannot remove
// what Qt cannot name, and would be left behind.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(QByteArray path) : m_path(std::move(path)) {}
    ~RemovedAtEnd() { ::unlink(m_path.constData()); }
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    QByteArray m_path;
};

} // namespace testsupport
