// "Open With..." in the File menu and "My Tools..." in the Tools menu of the real main window: the
// items built from the lists each time a submenu opens, and the programs they start.
#include <gtest/gtest.h>

#include <QAction>

#include "ProgramsFixture.h"
#include "platform/MessageBox.h"
#include "platform/OwnerDrawMenu.h"
#include "support/ShellRecorder.h"

namespace {

using testsupport::ModalDriver;

class ProgramMenus : public ProgramsFixture {
protected:
    void SetUp() override {
        ProgramsFixture::SetUp();
        workInWorkFolder();
    }
    void writeLists(const QByteArray& openWith, const QByteArray& myTools) {
        writeFile(programPath("Data/Open With List.u"), openWith);
        writeFile(programPath("Data/My Tools List.u"), myTools);
        reloadLists();
    }
    QMenu* openWithMenu() { return openMenus({MainForm->File1, MainForm->mnOpenWith}); }
    QMenu* myToolsMenu() { return openMenus({MainForm->Tools1, MainForm->mnMyTools}); }
};

// The items must follow the list as it is in memory at each opening, in list order and under the
// names as stored (a hand-written list keeps repeated names, names differing in case, an empty
// name); the two fixed items stay first.
TEST_F(ProgramMenus, ItemsFollowTheListAtEveryOpening) {
    writeLists("Zed:/bin/zed\r\nalpha:/bin/a:b\r\nzed:/bin/z\r\nZed:/bin/again\r\nno colon\r\n",
               "Tool:/bin/tool\n");
    openWindow();
    QMenu* menu = openWithMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().value(0), MainForm->ChangeList1);
    EXPECT_TRUE(menu->actions().value(1)->isSeparator());
    EXPECT_EQ(captionsOf(dynamicItems(menu)), (QStringList{"Zed", "alpha", "zed", "Zed", ""}));
    closeMenus();

    OpenWithList->AddItem("New", "/bin/new");
    OpenWithList->DeleteItem(0);
    menu = openWithMenu();
    EXPECT_EQ(captionsOf(dynamicItems(menu)), (QStringList{"alpha", "zed", "Zed", "", "New"}));
    // Measured and drawn as every other item of the window's menus.
    for (QAction* item : dynamicItems(menu))
        EXPECT_EQ(static_cast<lumarest::OwnerDrawMenu*>(menu)->measureItem(item), QSize(200, 20));
    closeMenus();

    menu = myToolsMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().value(0), MainForm->ConfigureList1);
    EXPECT_EQ(captionsOf(dynamicItems(menu)), QStringList{"Tool"});
    closeMenus();

    writeLists("", "");
    EXPECT_TRUE(dynamicItems(openWithMenu()).isEmpty());
    closeMenus();
}

// Open With items need a document name: greyed (never hidden, whatever "Hide disabled menu items"
// says) while untitled, available once the document has a name; My Tools items always are.
TEST_F(ProgramMenus, OpenWithItemsNeedADocumentName) {
    writeLists("Viewer:/bin/viewer\r\n", "Tool:/bin/tool\r\n");
    WriteBoolSetting("Hide disabled menu items", true);
    openWindow();
    QList<QAction*> items = dynamicItems(openWithMenu());
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items.first()->isVisible());
    EXPECT_FALSE(items.first()->isEnabled());
    closeMenus();
    items = dynamicItems(myToolsMenu());
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(isAvailable(items.first()));
    closeMenus();

    openDocument("named.txt", "text");
    items = dynamicItems(openWithMenu());
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(isAvailable(items.first()));
    closeMenus();
}

// The document's name reaches the program as exactly one argument whatever it holds; nothing in it
// is ever run by a shell.
TEST_F(ProgramMenus, OpenWithPassesTheNameAsOneArgument) {
    const QString recorder = makeRecorder();
    writeLists("Recorder:" + recorder.toUtf8() + "\r\n", "");
    openWindow();
    const QString name = openDocument(
        "a b \"double\" 'single' ;$(touch pwned) `touch pwned2` $HOME\nsecond line.txt", "text");
    clickEntry(openWithMenu(), "Recorder");
    const auto record = waitForRecord(recorder);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, (QStringList{physical(workFolder()), name}));
    EXPECT_FALSE(QFile::exists(workFolder() + "pwned"));
    EXPECT_FALSE(QFile::exists(workFolder() + "pwned2"));
}

// A My Tools program gets no argument; its item is found by the name it keeps, also when the
// desktop has put an accelerator sign into the caption.
TEST_F(ProgramMenus, MyToolsStartsTheProgramWithoutArguments) {
    const QString recorder = makeRecorder();
    writeLists("", "Other:/bin/false\r\nR&D tool:" + recorder.toUtf8() + "\r\n");
    openWindow();
    openDocument("doc.txt", "text");
    QMenu* menu = myToolsMenu();
    for (QAction* item : dynamicItems(menu))
        item->setText("&" + item->text());
    clickEntry(menu, "R&D tool");
    const auto record = waitForRecord(recorder);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, QStringList{physical(workFolder())});
}

// An entry without a program says so and starts nothing.
TEST_F(ProgramMenus, EmptyProgramIsReported) {
    writeLists("Broken:\r\n", "Broken:\r\n");
    openWindow();
    openDocument("doc.txt", "text");
    testsupport::ShellRecorder shell;
    const std::function<QMenu*()> menus[] = {[this] { return openWithMenu(); },
                                             [this] { return myToolsMenu(); }};
    for (const auto& menu : menus) {
        ModalDriver driver;
        driver.answerBox("There was an error reading the selected/specified value!", "Error getting value!",
                         MB_OK | MB_ICONERROR, IDOK);
        clickEntry(menu(), "Broken");
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_TRUE(shell.calls().isEmpty());
}

} // namespace
