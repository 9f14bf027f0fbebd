// "Select Codebase" from the Bars menu of the real main window: listing the installed codebases,
// activating one, closing without a change, and "Download More".
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

#include "CodeBarFixture.h"
#include "codebase/Form_selectcodebase.h"
#include "platform/MessageBox.h"
#include "support/ModalDriver.h"
#include "support/ShellRecorder.h"

namespace {

class SelectCodebaseTest : public CodeBarFixture {
protected:
    void SetUp() override {
        CodeBarFixture::SetUp();
        installFake("fakecb_scripted", "fake", "Fake one:4242\r\nFake two:17\r\n");
        writeFile(codebaseFile("Installed.u"), "HTML Codebase:html\r\nFake Codebase:fake\r\nNo file:\r\n");
        WriteStringSetting("Active Codebase", "html");
        openWindow();
        htmlCaptions = codeBarCaptions();
        ASSERT_FALSE(htmlCaptions.isEmpty());
    }

    // Opens the dialog through its menu item and runs the step on it.
    void withSelectDialog(const std::function<void(TSelectCodebase*)>& step) {
        testsupport::ModalDriver driver;
        driver.on<TSelectCodebase>("Select Codebase", step);
        MainForm->mnSelectLib->trigger();
        ASSERT_TRUE(driver.waitDone());
    }
    static void clickInstalled(TSelectCodebase* dialog, const QString& name) {
        const auto found = dialog->InstalledItems->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QRect area = dialog->InstalledItems->visualItemRect(found.first());
        QTest::mouseClick(dialog->InstalledItems->viewport(), Qt::LeftButton, {}, area.center());
    }

    QStringList htmlCaptions;
};

// The dialog lists the display names with nothing selected and "&Activeate" greyed until a choice;
// activating stores the base name and fills the bar with the chosen codebase.
TEST_F(SelectCodebaseTest, ActivatesTheChosenCodebase) {
    withSelectDialog([](TSelectCodebase* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Select Codebase");
        QStringList names;
        for (int row = 0; row < dialog->InstalledItems->count(); ++row)
            names << dialog->InstalledItems->item(row)->text();
        EXPECT_EQ(names, QStringList({"HTML Codebase", "Fake Codebase", "No file"}));
        EXPECT_TRUE(dialog->InstalledItems->selectedItems().isEmpty());
        EXPECT_FALSE(dialog->btnOK->isEnabled());
        clickInstalled(dialog, "Fake Codebase");
        EXPECT_TRUE(dialog->btnOK->isEnabled());
        testsupport::clickButtonNamed(dialog, "&Activeate");
    });
    EXPECT_EQ(ReadStringSetting("Active Codebase"), "fake");
    EXPECT_EQ(codeBarCaptions(), QStringList({"Fake one", "Fake two"}));
    setDocument("", 0, 0);
    doubleClickEntry(0);
    EXPECT_EQ(editor()->text(), "code:4242");
}

// "&Close" changes nothing, even after an entry was selected.
TEST_F(SelectCodebaseTest, CloseChangesNothing) {
    withSelectDialog([](TSelectCodebase* dialog) {
        clickInstalled(dialog, "Fake Codebase");
        testsupport::clickButtonNamed(dialog, "&Close");
    });
    EXPECT_EQ(ReadStringSetting("Active Codebase"), "html");
    EXPECT_EQ(codeBarCaptions(), htmlCaptions);
    EXPECT_EQ(CodebasePluginPath, programPath("CodeBase/html.cb"));
}

// An installed codebase with an empty base name stores the empty setting; the codebase active before
// stays loaded and the bar as it was.
TEST_F(SelectCodebaseTest, EmptyBaseNameKeepsTheActiveCodebase) {
    withSelectDialog([](TSelectCodebase* dialog) {
        clickInstalled(dialog, "No file");
        testsupport::clickButtonNamed(dialog, "&Activeate");
    });
    EXPECT_TRUE(ReadStringSetting("Active Codebase").isEmpty());
    EXPECT_EQ(codeBarCaptions(), htmlCaptions);
    EXPECT_EQ(CodebasePluginPath, programPath("CodeBase/html.cb"));
}

// After a codebase that fails, choosing a valid one works.
TEST_F(SelectCodebaseTest, ValidCodebaseAfterAFailedOne) {
    installFake("fakecb_nosendmessage", "broken", "Entry:1\r\n");
    writeFile(codebaseFile("Installed.u"), "HTML Codebase:html\r\nBroken:broken\r\n");
    ASSERT_TRUE(LoadInstalledCodebases());
    testsupport::ModalDriver driver;
    driver.on<TSelectCodebase>("Select Codebase", [](TSelectCodebase* dialog) {
        clickInstalled(dialog, "Broken");
        testsupport::clickButtonNamed(dialog, "&Activeate");
    });
    driver.pressOnBox(IDOK);
    MainForm->mnSelectLib->trigger();
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(driver.boxTexts().value(0).left(33), "This is not a valid plugin as it ");
    EXPECT_EQ(codeBar()->count(), 0);
    withSelectDialog([](TSelectCodebase* dialog) {
        clickInstalled(dialog, "HTML Codebase");
        testsupport::clickButtonNamed(dialog, "&Activeate");
    });
    EXPECT_EQ(codeBarCaptions(), htmlCaptions);
}

// "Download More" opens the product page through the desktop shell, and the dialog stays open.
TEST_F(SelectCodebaseTest, DownloadMoreOpensTheProductPage) {
    testsupport::ShellRecorder shell;
    withSelectDialog([](TSelectCodebase* dialog) {
        EXPECT_EQ(dialog->Label2->text(), "Download More");
        EXPECT_TRUE(dialog->Label2->font().underline());
        EXPECT_EQ(dialog->Label2->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(dialog->Label2, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        testsupport::clickButtonNamed(dialog, "&Close");
    });
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_EQ(shell.calls().first().verb, "open");
    EXPECT_EQ(shell.calls().first().file, TSelectCodebase::ProductPageAddress);
}

} // namespace
