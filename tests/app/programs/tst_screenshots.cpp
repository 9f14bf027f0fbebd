// Not run by default: under a real display (xvfb-run -a with QT_QPA_PLATFORM=xcb and
// LUMAREST_SCREENSHOT_DIR=<folder>) it saves pictures of the program-list, history and
// run-program dialogs, opened from the real menus.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "ProgramsFixture.h"
#include "programs/Form_addedititem.h"
#include "programs/Form_configureitem.h"
#include "programs/Form_history.h"
#include "programs/Form_runwindowsdoscommand.h"

namespace {

using testsupport::ModalDriver;

class ProgramScreenshots : public ProgramsFixture {
protected:
    // Waits 300 ms so the dialog is painted before it is grabbed; the picture is saved under the
    // given name in the folder from LUMAREST_SCREENSHOT_DIR, and a failed save marks the test
    // failed without stopping it.
    static void save(QWidget* dialog, const QString& name) {
        QTest::qWait(300);
        EXPECT_TRUE(dialog->grab().save(qEnvironmentVariable("LUMAREST_SCREENSHOT_DIR") + "/" + name));
    }
};

TEST_F(ProgramScreenshots, DISABLED_Dialogs) {
    // With the variable unset the path would become "/" plus the name, at the file system's root,
    // so the test stops first.
    ASSERT_FALSE(qEnvironmentVariable("LUMAREST_SCREENSHOT_DIR").isEmpty());
    // The Open With list and the history are written and reloaded before the window opens, so the
    // dialogs list these entries.
    writeFile(programPath("Data/Open With List.u"),
              "Text Editor:/usr/bin/gedit\r\nHex Viewer:/usr/bin/ghex\r\n");
    reloadLists();
    writeFile(programPath("Data/History/History.u"), "/home/user/notes.txt\r\n/home/user/site/index.html\r\n"
                                                     "/home/user/todo.txt\r\n");
    ASSERT_TRUE(LoadHistories());
    openWindow();

    // One driver serves all three dialogs: each step is queued before the menu choice or key that
    // opens its dialog, and waitDone waits for the queued steps.
    ModalDriver driver;
    driver.on<TConfigureList>("Configure Item", [](TConfigureList* dialog) {
        dialog->ListItems->setCurrentRow(1);
        save(dialog, "configure-list.png");
        dialog->LumarestButton1->click();
        dialog->LumarestButton4->click();
    });
    // Queued together with the Configure Item step, as this dialog is reached through a button of
    // that one.
    driver.on<TAddEditItem>("Add/Edit Item", [](TAddEditItem* dialog) {
        QTest::keyClicks(dialog->ProgramName, "Image Viewer");
        QTest::keyClicks(dialog->ProgramFile, "/usr/bin/eog");
        save(dialog, "add-edit-item.png");
        dialog->LumarestButton2->click();
    });
    choose({MainForm->File1, MainForm->mnOpenWith, MainForm->ChangeList1});
    ASSERT_TRUE(driver.waitDone());

    driver.on<TFormHistory>("Manager History", [](TFormHistory* dialog) {
        dialog->HistoryList->setCurrentRow(0);
        save(dialog, "history-manager.png");
        dialog->LumarestButton1->click();
    });
    press(Qt::Key_H);
    ASSERT_TRUE(driver.waitDone());

    // The parameters hold the <filename> placeholder, typed into the line edits as a user would.
    driver.on<TRunWindowsDosCommand>("Run Windows/Dos Program", [](TRunWindowsDosCommand* dialog) {
        QTest::keyClicks(dialog->CB_FileName->lineEdit(), "wc");
        QTest::keyClicks(dialog->CB_CommandLine->lineEdit(), "-l <filename>");
        QTest::keyClicks(dialog->CB_WorkingDir->lineEdit(), "/home/user");
        save(dialog, "run-program.png");
        dialog->LumarestButton2->click();
    });
    press(Qt::Key_Y);
    ASSERT_TRUE(driver.waitDone());
}

} // namespace
