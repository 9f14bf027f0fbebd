#pragma once
// A running main window with its file history, over a temporary program folder, for driving the
// document layer as the user does: typing into the editor, answering the real boxes and dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include "Form_mainform.h"
#include "LumarestNotepad.h"
#include "Unit_tools.h"
#include "platform/DriveType.h"
#include "platform/RichEdit.h"
#include "platform/Shape.h"
#include "settings/Unit_options.h"
#include "support/ModalDriver.h"
#include "support/ProgramFixture.h"

#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace documenttest {

inline const QColor kGreen(0, 128, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);

class DocumentFixture : public testsupport::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        m_savedCurrent = QDir::currentPath();
        QDir::setCurrent(workFolder());
        // The work folder lies on a local disk whatever the machine mounts at /tmp, so backups are
        // written; tests that need a network share add one.
        useMountTable(QByteArray());
        FileHistory = OpenHistory("History");
        new TMainForm; // sets MainForm
        MainForm->show();
        QApplication::setActiveWindow(MainForm);
        editor()->setFocus();
        QApplication::processEvents();
        // A box or dialog that no step of the test expects fails the test instead of hanging it.
        m_strayCatcher = std::make_unique<testsupport::ModalDriver>(5000);
    }

    void TearDown() override {
        m_strayCatcher.reset();
        delete MainForm;
        MainForm = nullptr;
        delete FileHistory;
        FileHistory = nullptr;
        lumarest::setMountTableFile(QString());
        QDir::setCurrent(m_savedCurrent);
        ProgramFixture::TearDown();
    }

    // Mounts: the root on a local disk, plus the given lines (mountinfo form).
    void useMountTable(const QByteArray& extraLines) {
        const QString table =
            writeFile(homeFolder() + "/mountinfo", "28 1 0:40 / / rw - ext4 /dev/vda rw\n" + extraLines);
        lumarest::setMountTableFile(table);
    }

    static lumarest::RichEdit* editor() { return MainForm->MainCtrl; }
    static void type(const QString& text) { QTest::keyClicks(editor(), text); }
    static void pressKey(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(editor(), key);
    }
    static QColor statusColour() { return MainForm->StatusPanel->brushColor(); }
    static QString caption() { return MainForm->windowTitle(); }
    static QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

    // Types a name into a file dialog's name field and presses Enter, as the user confirms a file.
    static void chooseFile(QFileDialog* dialog, const QString& path) {
        dialog->setDirectory(QFileInfo(path).absolutePath());
        auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(nameField);
        nameField->clear();
        QTest::keyClicks(nameField, QFileInfo(path).fileName());
        QTest::keyClick(nameField, Qt::Key_Return);
    }

    // A document on disk, opened through the document layer.
    QString openDocument(const QString& name, const QByteArray& bytes) {
        const QString path = writeFile(workFolder() + name, bytes);
        EXPECT_TRUE(OpenDocumentFile(path));
        return path;
    }

    static QStringList folderEntries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

private:
    QString m_savedCurrent;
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
