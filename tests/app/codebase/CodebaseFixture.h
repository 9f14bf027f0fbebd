#pragma once
// A program folder whose CodeBase holds, besides the shipped html codebase, any small fake plug-in
// a test installs (built from tests/fixtures/fakeplugins into the build's bin/fakeplugins). The
// main window is at hand for the tests that open it.
#include <QByteArray>
#include <QFile>
#include <QMessageBox>
#include <QString>

#include "codebase/Unit_codebase.h"
#include "platform/MessageBox.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"

class CodebaseFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(QFile::exists(programPath("CodeBase/html.cbp"))) << "the html plug-in is not built";
    }
    void TearDown() override {
        closeWindow();
        // The engine lives for the process; no test may leave its plug-in to the next one.
        UnloadCodebasePlugin();
        MainWindowFixture::TearDown();
    }

    // Installs the built fake plug-in `target` as the codebase `baseName` with the definition lines
    // (no definition file when definition is null).
    void installFake(const QString& target, const QString& baseName, const char* definition) {
        const QString built = QStringLiteral(LUMAREST_BIN_DIR "/fakeplugins/") + target + ".cbp";
        ASSERT_TRUE(QFile::exists(built)) << built.toStdString();
        QFile::remove(codebaseFile(baseName + ".cbp"));
        ASSERT_TRUE(QFile::copy(built, codebaseFile(baseName + ".cbp")));
        if (definition) writeFile(codebaseFile(baseName + ".cbl"), definition);
    }
    QString codebaseFile(const QString& name) const { return programPath("CodeBase/" + name); }

    // Whether a file is mapped into this process (a loaded library that was not freed).
    static bool isMapped(const QString& path) {
        QFile maps("/proc/self/maps");
        if (!maps.open(QIODevice::ReadOnly)) return false;
        return maps.readAll().contains(QFile::encodeName(path));
    }

    // Queues the answer to one of the engine's boxes: this text and caption, OK with the error
    // icon, owned by no window.
    static void expectEngineBox(testsupport::ModalDriver& driver, const QString& text,
                                const QString& caption) {
        driver.on<QMessageBox>(caption, [=](QMessageBox* box) {
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->windowTitle(), caption);
            EXPECT_EQ(lumarest::messageBoxStyle(*box), MB_OK | MB_ICONERROR);
            EXPECT_EQ(box->parentWidget(), nullptr) << "the box has an owner";
            lumarest::pressMessageBoxButton(*box, IDOK);
        });
    }
};
