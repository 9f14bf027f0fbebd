#pragma once
// A running main window with its file history, over a temporary program folder, for driving the
// document layer as the user does: typing into the editor, answering the real boxes and dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "platform/DriveType.h"
#include "platform/Shape.h"
#include "support/MainWindowFixture.h"

#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace documenttest {

class DocumentFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        workInWorkFolder();
        // Backups are written to the work folder; tests that need a network share add one.
        useMountTable();
        openWindow();
        // A box or dialog that no step of the test expects fails the test instead of hanging it.
        m_strayCatcher = std::make_unique<testsupport::ModalDriver>(5000);
    }

    void TearDown() override {
        m_strayCatcher.reset();
        MainWindowFixture::TearDown();
    }

    static QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

private:
    std::unique_ptr<testsupport::ModalDriver> m_strayCatcher;
};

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

} // namespace documenttest
