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

// The document layer's message for a file that cannot be opened, with its caption, and the
// template's of "Create new from File".
inline const QString kOpenFailedCaption = "Check Path/FileName and try again!";

inline QString openFailure(const QString& fileName) {
    return "Lumarest Notepad failed to open the file (\"" + fileName +
           "\") because Lumarest Notepad could not load it.\n\nPlease check the Path/FileName and try "
           "again!";
}

inline QString templateFailure(const QString& fileName) {
    return "Lumarest Notepad could not create a new document because the selected file (\"" + fileName +
           "\") could not be loaded.\n\nPlease select a new file name and try again!";
}

class FileCommandsFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        workInWorkFolder();
        // Backups are written to the work folder.
        useMountTable();
        beforeTheWindowOpens();
        if (HasFatalFailure()) return;
        openWindow();
    }

    // What a test leaves in the program folder for the start-up to find (an earlier run's files).
    virtual void beforeTheWindowOpens() {}

    // Drops whatever the previous round of a test left in the editor: a new, empty document.
    static void startOver() {
        testsupport::ModalDriver driver;
        if (GetDocumentState() != DocumentSaved) driver.pressOnBox(IDNO);
        EXPECT_TRUE(NewDocument());
        EXPECT_TRUE(driver.waitDone());
    }
};

} // namespace filecommandstest
