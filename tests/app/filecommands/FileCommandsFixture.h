#pragma once
// A running main window over a temporary program folder, driven as the user drives it: menu items
// and tool buttons clicked, shortcut keys pressed, the real dialogs and boxes answered.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRadioButton>

#include "dialogs/Form_overwritefile.h"
#include "platform/Shape.h"
#include "support/MainWindowFixture.h"

namespace filecommandstest {

inline const QString kSaveQuestionCaption = "Save before you continue?";

class FileCommandsFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        workInWorkFolder();
        // Backups are written to the work folder.
        useMountTable();
        openWindow();
    }

    // Drops whatever the previous round of a test left in the editor: a new, empty document.
    static void startOver() {
        testsupport::ModalDriver driver;
        if (GetDocumentState() != DocumentSaved) driver.pressOnBox(IDNO);
        EXPECT_TRUE(NewDocument());
        EXPECT_TRUE(driver.waitDone());
    }
};

} // namespace filecommandstest
