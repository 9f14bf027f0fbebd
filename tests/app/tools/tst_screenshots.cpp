// Not run by default: under a real display (xvfb-run -a with QT_QPA_PLATFORM=xcb and
// LUMAREST_SCREENSHOT_DIR=<folder>) it saves pictures of the go-to, special-character,
// number-conversion, file-information, about and file-types dialogs, opened from the real menus.
#include <QComboBox>
#include <QTableWidget>

#include "ToolsFixture.h"
#include "tools/Form_aboutbox.h"
#include "tools/Form_fileinformation.h"
#include "tools/Form_goto.h"
#include "tools/Form_insertcharacter.h"
#include "tools/Form_insertnumber.h"
#include "tools/Form_setupfiletypes.h"

using testsupport::ModalDriver;
using namespace toolstest;

namespace {

// Adds to the tools fixture a helper that writes each dialog's picture under the folder named by
// LUMAREST_SCREENSHOT_DIR.
class ToolScreenshots : public ToolsFixture {
protected:
    static void save(QWidget* dialog, const QString& name) {
        // Events run for 300 ms first, so the dialog has been laid out and painted before it is
        // grabbed.
        QTest::qWait(300);
        // The check fails if the picture cannot be written, for example when the folder does not
        // exist.
        EXPECT_TRUE(dialog->grab().save(qEnvironmentVariable("LUMAREST_SCREENSHOT_DIR") + "/" + name));
    }
};

// Google Test skips a DISABLED_ test unless it is run with --gtest_also_run_disabled_tests.
TEST_F(ToolScreenshots, DISABLED_Dialogs) {
    // Without the variable every picture would be saved at the root of the file system.
    ASSERT_FALSE(qEnvironmentVariable("LUMAREST_SCREENSHOT_DIR").isEmpty());
    openDocument("letter to Zoë.txt", "Dear Zoë,\r\nthe figures for February are attached.\r\n");
    // One driver serves every dialog: each on() scripts the next one, and waitDone must succeed
    // before the next dialog is opened.
    ModalDriver driver;

    driver.on<TGoTo>("Go to", [](TGoTo* d) {
        clickItem(d->ThePos, 5);
        typeOver(d->Custom, "17");
        save(d, "go-to.png");
        d->LumarestButton2->click();
    });
    press(Qt::Key_G);
    ASSERT_TRUE(driver.waitDone());

    driver.on<TInsertCharacter>("Insert Character", [](TInsertCharacter* d) {
        // With 20 columns, row 6 and column 7 hold code 6 × 20 + 7 + 1 = 128.
        clickCell(d->CharGrid, 6, 7); // code 128, the euro sign
        save(d, "insert-character.png");
        d->LumarestButton2->click();
    });
    press(Qt::Key_J);
    ASSERT_TRUE(driver.waitDone());

    driver.on<TInsertNumber>("Insert Number", [](TInsertNumber* d) {
        typeInto(d->Number, "255");
        clickItem(d->Cvrts, DecToHex);
        save(d, "insert-number.png");
        d->LumarestButton2->click();
    });
    choose({MainForm->Insert1, MainForm->Number1});
    ASSERT_TRUE(driver.waitDone());

    driver.on<TFileInformation>("File Information", [](TFileInformation* d) {
        save(d, "file-information.png");
        d->LumarestButton1->click();
    });
    press(Qt::Key_M);
    ASSERT_TRUE(driver.waitDone());

    driver.on<TAboutBox>("About", [](TAboutBox* d) {
        save(d, "about-box.png");
        d->LumarestButton1->click();
    });
    choose({MainForm->Help1, MainForm->AboutLumarestNotepad1});
    ASSERT_TRUE(driver.waitDone());

    // The file is written before the menu is chosen; the click on item 1 below needs a second
    // entry in the list.
    writeFile(programPath("Data/File Types.u"), ".txt:txtfile\r\n.log:\r\n");
    driver.on<TSetupFileTypes>("Setup File Types", [](TSetupFileTypes* d) {
        clickItem(d->ExtentionList, 1);
        typeInto(d->TheExt, "md");
        d->shortcut_list->setCurrentIndex(0);
        save(d, "setup-file-types.png");
        // LumarestButton4 leaves the dialog, as the shortcut tests use it.
        d->LumarestButton4->click();
    });
    choose({MainForm->Options1, MainForm->WindowsIntergration1});
    ASSERT_TRUE(driver.waitDone());
}

} // namespace
