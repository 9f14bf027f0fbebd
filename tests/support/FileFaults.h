#pragma once
// File-system faults a test provokes: a disk that fills up, a user who may not read or write.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <csignal>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

// Lowers the largest file this process may write, so a write past it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

// Root may write anywhere; permission cases need a user who may not. While this object lives, the
// test's thread runs as "nobody" (the test process keeps root as its saved user and switches
// back). Outside root it changes nothing. The folders the test uses must be open to others.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() {
        if (geteuid() != 0) return;
        m_switched =
            syscall(SYS_setresgid, 65534, 65534, 0) == 0 && syscall(SYS_setresuid, 65534, 65534, 0) == 0;
        EXPECT_TRUE(m_switched) << "cannot run as an unprivileged user";
    }
    ~AsUnprivilegedUser() {
        if (!m_switched) return;
        syscall(SYS_setresuid, 0, 0, 0);
        syscall(SYS_setresgid, 0, 0, 0);
    }

private:
    bool m_switched = false;
};

// Opens a folder and everything above it up to the test's temporary root to other users.
inline void openToOthers(const QString& folder, const QString& root) {
    for (QString path = folder; path.startsWith(root) && path.size() >= root.size();
         path = QFileInfo(path).absolutePath()) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther |
                                        QFileDevice::WriteOther | QFileDevice::ExeOther);
        if (path == root) break;
    }
}

} // namespace testsupport
