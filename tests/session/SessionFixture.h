#pragma once
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "support/DesktopSession.h"
#include "support/ProgramFixture.h"

namespace sessiontest {

using testsupport::DesktopSession;
using WindowId = DesktopSession::WindowId;

// The captions of the main window's shared file dialogs.
inline const QString kOpenDialog = QStringLiteral("Select an document to have Lumarest Notepad Open ...");
inline const QString kSaveDialog = QStringLiteral("Select an file name to save the current document to ...");

// The built program, copied with its data files into a program folder of its own, run on a
// desktop of its own (Xvfb and openbox) and driven there by real key and mouse events.
class SessionFixture : public testsupport::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(m_sessionFolder.isValid());
        for (const char* file : {"LumarestNotepad", "liblumarest_platform.so"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(LUMAREST_BIN_DIR "/") + file, programPath(file))) << file;
        m_session = std::make_unique<DesktopSession>(m_sessionFolder.path());
    }

    void TearDown() override {
        m_session.reset();
        ProgramFixture::TearDown();
    }

    DesktopSession& session() { return *m_session; }

    // Starts the desktop and the program with these arguments; the program's registry is the
    // test's own.
    bool startProgram(const QStringList& arguments = {}) {
        QProcessEnvironment environment;
        environment.insert("LUMAREST_REGISTRY", registryFile());
        return m_session->start() &&
               m_session->startProgram(programPath("LumarestNotepad"), arguments, environment);
    }

    // Waits for a window with this caption to show and to be the active one; 0 when it does not.
    WindowId activeWindowNamed(const QString& caption) {
        const WindowId window = m_session->waitForWindow(caption);
        if (window == 0 || !m_session->waitForActive(window)) return 0;
        return window;
    }

    // Waits until the file holds these bytes (the program saves asynchronously to the test).
    bool waitForFileContents(const QString& path, const QByteArray& expected) {
        return m_session->waitUntil([&] { return readFile(path) == expected; },
                                    path + " holds \"" + QString::fromUtf8(expected) + "\"");
    }

private:
    QTemporaryDir m_sessionFolder;
    std::unique_ptr<DesktopSession> m_session;
};

} // namespace sessiontest
