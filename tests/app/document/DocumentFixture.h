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
#include "support/FileFaults.h"
#include "support/MainWindowFixture.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <memory>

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

using testsupport::AsUnprivilegedUser;
using testsupport::FileSizeLimit;
using testsupport::openToOthers;

} // namespace documenttest
