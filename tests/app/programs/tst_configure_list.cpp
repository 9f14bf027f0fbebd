// "Configure Item" from "&Change List" (Open With) and "&Configure List" (My Tools) of the real main
// window, with its nested "Add/Edit Item": adding, editing and removing entries, the refusals, and
// the list file written on every way of closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include "ProgramsFixture.h"
#include "platform/MessageBox.h"
#include "programs/Form_addedititem.h"
#include "programs/Form_configureitem.h"

namespace {

using testsupport::clickButtonNamed;
using testsupport::ModalDriver;

constexpr TColor kActiveBar = 10714164;
constexpr TColor kInactiveBar = 8224125;

const char* const kColonOrLineBreak =
    "The program name cannot contain a colon (:), and neither field can contain "
    "a line break.  Please change them and try again!";
const char* const kAlreadyThere =
    "This item already exists.  You must either remove the current item and add "
    "the new item or edit the current item!";

class ConfigureListTest : public ProgramsFixture {
protected:
    void openWith(const QByteArray& openWith, const QByteArray& myTools = "") {
        writeFile(programPath("Data/Open With List.u"), openWith);
        writeFile(programPath("Data/My Tools List.u"), myTools);
        reloadLists();
        openWindow();
    }
    static void changeOpenWithList() {
        choose({MainForm->File1, MainForm->mnOpenWith, MainForm->ChangeList1});
    }
    static void configureMyTools() {
        choose({MainForm->Tools1, MainForm->mnMyTools, MainForm->ConfigureList1});
    }

    static QStringList itemsOf(const TAutoListBox* list) {
        QStringList items;
        for (int row = 0; row < list->count(); ++row)
            items << list->item(row)->text();
        return items;
    }
    static void clickRow(TAutoListBox* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
    }
    // A step that fills the Add/Edit dialog as typed and confirms it.
    static void addItemStep(ModalDriver& driver, const QString& name, const QString& program) {
        driver.on<TAddEditItem>("Add/Edit Item", [=](TAddEditItem* dialog) {
            dialog->ProgramName->setText(name);
            dialog->ProgramFile->setText(program);
            clickButtonNamed(dialog, "&OK");
        });
    }
};

// Add appends, Edit changes only the program of the selected entry, Remove asks first (No keeps
// it); Done writes the list; the configure dialog is painted inactive while its nested dialog runs.
TEST_F(ConfigureListTest, AddEditAndRemove) {
    openWith("First:/bin/first\r\n");
    ModalDriver driver;
    driver.on<TConfigureList>("Configure Item", [](TConfigureList* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Configure Item");
        EXPECT_EQ(dialog->lbItemToConfig->text(), "Open With Menu Items");
        EXPECT_EQ(itemsOf(dialog->ListItems), QStringList{"First"});
        EXPECT_FALSE(dialog->btnEdit->isEnabled());
        EXPECT_FALSE(dialog->btnRemove->isEnabled());

        clickButtonNamed(dialog, "&Add Item");
        EXPECT_EQ(dialog->TitleBar->Color(), kActiveBar);
        EXPECT_EQ(itemsOf(dialog->ListItems), (QStringList{"First", "Second"}));
        EXPECT_FALSE(dialog->btnEdit->isEnabled()) << "no selection after Add";

        clickRow(dialog->ListItems, "First");
        EXPECT_TRUE(dialog->btnEdit->isEnabled());
        EXPECT_TRUE(dialog->btnRemove->isEnabled());
        clickButtonNamed(dialog, "&Edit Item");
        EXPECT_FALSE(dialog->btnEdit->isEnabled()) << "no selection after Edit";

        clickRow(dialog->ListItems, "Second");
        clickButtonNamed(dialog, "&Remove Item"); // No
        EXPECT_EQ(itemsOf(dialog->ListItems), (QStringList{"First", "Second"}));
        EXPECT_EQ(dialog->ListItems->Selected(), "Second");
        clickButtonNamed(dialog, "&Remove Item"); // Yes
        EXPECT_EQ(itemsOf(dialog->ListItems), QStringList{"First"});
        EXPECT_FALSE(dialog->btnRemove->isEnabled());
        clickButtonNamed(dialog, "&Done");
    });
    driver.on<TAddEditItem>("Add", [](TAddEditItem* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Add/Edit Item");
        EXPECT_EQ(ConfigureList->TitleBar->Color(), kInactiveBar);
        EXPECT_FALSE(dialog->ProgramName->isReadOnly());
        EXPECT_FALSE(dialog->btnOK->isEnabled());
        QTest::keyClicks(dialog->ProgramName, "Second");
        EXPECT_FALSE(dialog->btnOK->isEnabled()) << "OK without a program";
        QTest::keyClicks(dialog->ProgramFile, "/usr/bin/second");
        EXPECT_TRUE(dialog->btnOK->isEnabled());
        clickButtonNamed(dialog, "&OK");
    });
    driver.on<TAddEditItem>("Edit", [](TAddEditItem* dialog) {
        EXPECT_TRUE(dialog->ProgramName->isReadOnly());
        EXPECT_EQ(dialog->ProgramName->text(), "First");
        EXPECT_EQ(dialog->ProgramFile->text(), "/bin/first");
        EXPECT_TRUE(dialog->btnOK->isEnabled());
        dialog->ProgramFile->clear();
        EXPECT_FALSE(dialog->btnOK->isEnabled());
        QTest::keyClicks(dialog->ProgramFile, "/opt/first tool");
        clickButtonNamed(dialog, "&OK");
    });
    const QString question = "Are you sure you want to remove \"Second\" from the list?";
    driver.answerBox(question, "Remove from list?", MB_YESNO | MB_ICONERROR, IDNO);
    driver.answerBox(question, "Remove from list?", MB_YESNO | MB_ICONERROR, IDYES);
    changeOpenWithList();
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(listFile("Open With List.u"), QByteArray("First:/opt/first tool\r\n"));
    EXPECT_EQ(OpenWithList->ValueOfKey("First"), "/opt/first tool");
}

// Cancel and the Add/Edit dialog's Escape change nothing.
TEST_F(ConfigureListTest, CancelledItemDialogChangesNothing) {
    openWith("", "Tool:/bin/tool\r\n");
    ModalDriver driver;
    driver.on<TConfigureList>("Configure Item", [](TConfigureList* dialog) {
        EXPECT_EQ(dialog->lbItemToConfig->text(), "My Tools Menu Items");
        clickButtonNamed(dialog, "&Add Item");
        clickRow(dialog->ListItems, "Tool");
        clickButtonNamed(dialog, "&Edit Item");
        EXPECT_EQ(itemsOf(dialog->ListItems), QStringList{"Tool"});
        clickButtonNamed(dialog, "&Done");
    });
    driver.on<TAddEditItem>("Add", [](TAddEditItem* dialog) {
        QTest::keyClicks(dialog->ProgramName, "New");
        QTest::keyClicks(dialog->ProgramFile, "/bin/new");
        clickButtonNamed(dialog, "&Cancel");
    });
    driver.on<TAddEditItem>("Edit", [](TAddEditItem* dialog) {
        dialog->ProgramFile->setText("/bin/other");
        QTest::keyClick(dialog->ProgramFile, Qt::Key_Escape);
    });
    configureMyTools();
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(listFile("My Tools List.u"), QByteArray("Tool:/bin/tool\r\n"));
}

// Entries a list file cannot hold as typed (a colon in the name, a line break in either field) and
// names already there are refused with nothing changed; a name differing only in case is new.
// Would catch too: a refusal that throws away what the user typed (the item dialog gone, or back
// empty) instead of leaving it to be corrected.
TEST_F(ConfigureListTest, RefusesEntriesTheListCannotHold) {
    openWith("", "Tool:/bin/tool\r\n");
    ModalDriver driver;
    driver.on<TConfigureList>("Configure Item", [](TConfigureList* dialog) {
        for (int add = 0; add < 5; ++add)
            clickButtonNamed(dialog, "&Add Item");
        clickRow(dialog->ListItems, "Tool");
        clickButtonNamed(dialog, "&Edit Item");
        EXPECT_EQ(itemsOf(dialog->ListItems), (QStringList{"Tool", "tool"}));
        clickButtonNamed(dialog, "&Done");
    });
    const struct {
        const char* name;
        const char* program;
        const char* refusal; // nullptr: added
    } adds[] = {
        {"Tool", "/bin/other", kAlreadyThere},
        {"C:Tools", "/bin/c", kColonOrLineBreak},
        {"Two\nlines", "/bin/two", kColonOrLineBreak},
        {"Split", "/bin/one\r/bin/two", kColonOrLineBreak},
        {"tool", "/bin/lower", nullptr},
    };
    // After a refusal the item dialog is still there with the typed entry; Cancel then adds nothing.
    const auto keptThenCancelled = [&](const QString& name, const QString& program) {
        driver.again<TAddEditItem>("refused " + name, [=](TAddEditItem* dialog) {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->ProgramName->text(), name);
            EXPECT_EQ(dialog->ProgramFile->text(), program);
            clickButtonNamed(dialog, "&Cancel");
        });
    };
    for (const auto& add : adds) {
        addItemStep(driver, add.name, add.program);
        if (!add.refusal) continue;
        driver.answerBox(add.refusal, "Cannot preform action!", MB_OK | MB_ICONERROR, IDOK);
        keptThenCancelled(add.name, add.program);
    }
    driver.on<TAddEditItem>("Edit", [](TAddEditItem* dialog) {
        dialog->ProgramFile->setText("/bin/tool\n/bin/evil");
        clickButtonNamed(dialog, "&OK");
    });
    driver.answerBox(kColonOrLineBreak, "Cannot preform action!", MB_OK | MB_ICONERROR, IDOK);
    keptThenCancelled("Tool", "/bin/tool\n/bin/evil");
    configureMyTools();
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(listFile("My Tools List.u"), QByteArray("Tool:/bin/tool\r\ntool:/bin/lower\r\n"));
}

// Would catch: the only entry of a one-entry list out of reach of the arrow keys (the list makes it
// current without selecting it as the focus comes in), leaving Edit and Remove off.
TEST_F(ConfigureListTest, ArrowKeysSelectTheOnlyEntry) {
    openWith("Only:/bin/only\r\n");
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        ModalDriver driver;
        driver.on<TConfigureList>("Configure Item", [key](TConfigureList* dialog) {
            QApplication::setActiveWindow(dialog);
            for (int tab = 0; tab < 8 && QApplication::focusWidget() != dialog->ListItems; ++tab)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), dialog->ListItems);
            EXPECT_FALSE(dialog->btnEdit->isEnabled());
            QTest::keyClick(dialog->ListItems, key);
            EXPECT_EQ(dialog->ListItems->Selected(), "Only");
            EXPECT_TRUE(dialog->btnEdit->isEnabled());
            EXPECT_TRUE(dialog->btnRemove->isEnabled());
            clickButtonNamed(dialog, "&Done");
        });
        changeOpenWithList();
        ASSERT_TRUE(driver.waitDone());
    }
}

// Every way of closing writes the list back, changed or not: Done, Enter, Escape and the frame's
// close button.
TEST_F(ConfigureListTest, EveryWayOfClosingWritesTheList) {
    openWith("A:/bin/a\nno colon\n\nA:/bin/again");
    const struct {
        const char* way;
        std::function<void(TConfigureList*)> close;
    } ways[] = {
        {"Done", [](TConfigureList* dialog) { clickButtonNamed(dialog, "&Done"); }},
        {"Enter", [](TConfigureList* dialog) { QTest::keyClick(dialog, Qt::Key_Return); }},
        {"Escape", [](TConfigureList* dialog) { QTest::keyClick(dialog->ListItems, Qt::Key_Escape); }},
        {"close button",
         [](TConfigureList* dialog) { QTest::mouseClick(dialog->btnClose, Qt::LeftButton); }},
    };
    for (const auto& way : ways) {
        writeFile(programPath("Data/Open With List.u"), "stale");
        ModalDriver driver;
        driver.on<TConfigureList>(way.way, [&](TConfigureList* dialog) {
            // A hand-written list shows by its keys: an empty name for each line without a colon.
            EXPECT_EQ(itemsOf(dialog->ListItems), (QStringList{"A", "", "", "A"}));
            way.close(dialog);
        });
        changeOpenWithList();
        ASSERT_TRUE(driver.waitDone()) << way.way;
        EXPECT_EQ(ConfigureList, nullptr) << way.way;
        EXPECT_EQ(listFile("Open With List.u"), QByteArray("A:/bin/a\r\nno colon\r\n\r\nA:/bin/again\r\n"))
            << way.way;
    }
}

// A list file that cannot be written is reported; the dialog closes and the change works until the
// program ends, while what stands where the file was is left alone.
TEST_F(ConfigureListTest, UnwritableListFileKeepsTheChangeInMemory) {
    openWith("", "Tool:/bin/tool\r\n");
    const QString listPath = programPath("Data/My Tools List.u");
    ASSERT_TRUE(QFile::remove(listPath));
    ASSERT_TRUE(QDir().mkpath(listPath)); // a folder where the file should be
    ModalDriver driver;
    driver.on<TConfigureList>("Configure Item", [](TConfigureList* dialog) {
        clickButtonNamed(dialog, "&Add Item");
        clickButtonNamed(dialog, "&Done");
    });
    addItemStep(driver, "New", "/bin/new");
    driver.answerBox(
        "Lumarest Notepad could not update the file that holds the list data.  The tool you have "
        "just configured will work like the updated version until you restart Lumarest Notepad!",
        "Cannot update file!", MB_OK | MB_ICONERROR, IDOK);
    configureMyTools();
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(ConfigureList, nullptr);
    EXPECT_TRUE(QFileInfo(listPath).isDir());
    EXPECT_TRUE(folderEntries(listPath).isEmpty());
    QMenu* menu = openMenus({MainForm->Tools1, MainForm->mnMyTools});
    EXPECT_EQ(captionsOf(dynamicItems(menu)), (QStringList{"Tool", "New"}));
    closeMenus();
}

} // namespace
