// The main window's menus as the user meets them: the flat buttons drop down the owner-drawn menus,
// items show their shortcut keys, unavailable items are struck through or hidden, and the shortcut
// keys reach their actions before the focused control sees them.
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>

#include "MainFormFixture.h"
#include "platform/OwnerDrawMenu.h"

using namespace mainformtest;

namespace {

class MenusTest : public MainFormFixture {};

struct DroppedMenu {
    QToolButton* TMainForm::*button;
    const char* caption;
    QStringList drawn;
};

// Would catch: a menu button dropping the wrong menu, an item missing or out of order, a shortcut
// drawn in another form than caption, five blanks and the keys in parentheses.
TEST_F(MenusTest, FlatButtonsDropDownTheirMenusDrawnWithShortcuts) {
    openWindow();
    const DroppedMenu menus[] = {
        {&TMainForm::mn1,
         "&File",
         {"Create new document     (Ctrl+N)",
          "More New...",
          "-",
          "Save document changes     (Ctrl+S)",
          "Save document As",
          "Save Copy",
          "-",
          "Open document     (Ctrl+O)",
          "Refresh Document     (F5)",
          "Recently open...",
          "Open With...",
          "Open Internet File",
          "-",
          "Print document     (Ctrl+P)",
          "Print/Page Setup",
          "Send using E-Mail",
          "-",
          "File Security (Encryption)",
          "Create Backup Now     (Ctrl+B)",
          "-",
          "Exit Lumarest Notepad"}},
        {&TMainForm::mn2,
         "&Edit",
         {"Undo     (Ctrl+Z)", "Redo     (Ctrl+E)", "-", "Copy text     (Ctrl+C)", "Cut text     (Ctrl+U)",
          "Paste text     (Ctrl+V)", "Clipboard Tools...", "-", "Case...", "Select All     (Ctrl+A)", "-",
          "Find Tools...", "Go to Line/Pos     (Ctrl+G)", "-", "Unicode Support", "-", "Word Wrap"}},
        {&TMainForm::mn3,
         "&Insert",
         {"Time/Date...", "-", "Number Convertion", "Special Charactor     (Ctrl+J)", "Passage", "File"}},
        {&TMainForm::mn4,
         "&Passage",
         {"Create/Modify Passage     (Ctrl+L)", "Insert/Manage Passages     (Ctrl+I)"}},
        {&TMainForm::mn5,
         "&Bars",
         {"Quick Text", "Winamp Bar", "Project Manager     (F2)", "-", "Select Codebar Library"}},
        {&TMainForm::mn6,
         "&Tools",
         {"History Manager     (Ctrl+H)", "File Information     (Ctrl+M)", "-", "My Tools...",
          "Windows Programs...", "Encryption...", "Web Browser", "-",
          "Run Dos/Windows Program     (Ctrl+Y)"}},
        {&TMainForm::mn7, "&Options", {"Lumarest Notepad Options", "-", "Windows Intergration", "More..."}},
        {&TMainForm::mn8, "&Help", {"Check for update", "About Lumarest Notepad"}},
    };
    for (const auto& expected : menus) {
        QToolButton* button = MainForm->*expected.button;
        EXPECT_EQ(button->text(), expected.caption);
        withDroppedMenu(button, [&](QMenu* menu) {
            EXPECT_EQ(drawnTexts(menu), expected.drawn) << "menu of " << expected.caption;
        });
    }
}

// Would catch: submenus built in the wrong place, or popups drawn by the style instead of the window.
TEST_F(MenusTest, SubmenusAndPopupsAreDrawnTheSameWay) {
    openWindow();
    const std::pair<QMenu*, QStringList> menus[] = {
        {MainForm->MoreNew1->menu(),
         {"Launch new Lumarest Notepad", "Web Browser Window", "-", "Create new from Clipboard Data",
          "Create new from File"}},
        {MainForm->ClipboardTools1->menu(),
         {"Clear Clipboard", "Save clipboard to file", "Set clipboard from file", "-",
          "Copy Entire Document", "Copy Append..."}},
        {MainForm->CopyAppend1->menu(), {"Entire Document", "Selection"}},
        {MainForm->mnCase->menu(), {"Upper case", "Lower case", "Sentence"}},
        {MainForm->FindTools1->menu(),
         {"Find Text     (Ctrl+F)", "Find Next     (F3)", "Replace     (Ctrl+R)", "-", "Files and Folders"}},
        {MainForm->TimeDate1->menu(), {"Time", "Date", "-", "Time and Date", "Date and Time"}},
        {MainForm->FileSecurity1->menu(), {"Save Encrypted", "Open Encrypred"}},
        {MainForm->WindowsPrograms1->menu(),
         {"Notepad", "Word Pad", "Clipboard Viewer", "Charactor Map", "Explorer", "Control Panel",
          "Internet Explorer", "Paint", "Calculator"}},
        {MainForm->Encryption1->menu(), {"Encrypt File", "Decrypt File"}},
        {MainForm->WebBrowser1->menu(),
         {"Load Web Browser", "View/Preview this page in Web Browser     (F9)"}},
        {MainForm->More1->menu(), {"Proxy settings", "Multiple Mail Accounts"}},
        {MainForm->SearchForWord,
         {"Search using MSN Search", "Search using Yahoo", "Search using Google", "Search using Altavista"}},
        {MainForm->MainCtrl_Popup,
         {"Undo", "Redo", "-", "Copy", "Cut", "Paste", "-", "Select All", "-", "Find Text"}},
    };
    for (const auto& [menu, expected] : menus) {
        ASSERT_TRUE(menu);
        EXPECT_EQ(drawnTexts(menu), expected) << "menu " << menu->title().toStdString();
    }
}

// Would catch: disabled items drawn like enabled ones, the hide setting ignored, or the availability
// rule touching both properties at once.
TEST_F(MenusTest, UnavailableItemsAreStruckThroughOrHidden) {
    openWindow();
    MainForm->SetMenuItemAvailable(MainForm->SavedocumentAs1, true);
    MainForm->SetMenuItemAvailable(MainForm->SaveCopy1, false);
    withDroppedMenu(MainForm->mn1, [](QMenu* menu) {
        for (const auto& [item, drawn] : drawnItems(menu)) {
            if (item == MainForm->SaveCopy1) {
                EXPECT_TRUE(drawn.struckOut);
            }
            if (item == MainForm->SavedocumentAs1) {
                EXPECT_FALSE(drawn.struckOut);
            }
        }
    });

    // With the hide setting on, availability is visibility alone: the disabled item shows again still
    // disabled, and the unavailable one is gone from the menu.
    WriteBoolSetting("Hide disabled menu items", true);
    MainForm->SetMenuItemAvailable(MainForm->SaveCopy1, true);
    MainForm->SetMenuItemAvailable(MainForm->SavedocumentAs1, false);
    withDroppedMenu(MainForm->mn1, [](QMenu* menu) {
        const QStringList texts = drawnTexts(menu);
        EXPECT_FALSE(texts.contains("Save document As"));
        EXPECT_TRUE(texts.contains("Save Copy"));
        for (const auto& [item, drawn] : drawnItems(menu))
            if (item == MainForm->SaveCopy1) {
                EXPECT_TRUE(drawn.struckOut);
            }
    });

    // Back to disabling: the item is enabled again but stays hidden, as only one property is set.
    WriteBoolSetting("Hide disabled menu items", false);
    MainForm->SetMenuItemAvailable(MainForm->SavedocumentAs1, true);
    withDroppedMenu(MainForm->mn1,
                    [](QMenu* menu) { EXPECT_FALSE(drawnTexts(menu).contains("Save document As")); });
}

// Would catch: the check mark not drawn, or drawn for unchecked items.
TEST_F(MenusTest, CheckedItemsAreDrawnWithATick) {
    WriteBoolSetting("Word Wrap", true);
    openWindow();
    for (const auto& [item, drawn] : drawnItems(MainForm->Edit1->menu())) {
        if (item == MainForm->mnWordWrap)
            EXPECT_TRUE(drawn.ticked);
        else
            EXPECT_FALSE(drawn.ticked) << item->text().toStdString();
    }
}

// Would catch: small Tags taken as item widths that narrow a popup, or the case items' Tags taken
// as widths.
TEST_F(MenusTest, ItemWidthsFollowTagsAsDrawn) {
    openWindow();
    for (QAction* item :
         {MainForm->Time1, MainForm->Uppercase1, MainForm->DecryptFile1, MainForm->Proxysettings1}) {
        QMenu* menu = qobject_cast<QMenu*>(item->parent());
        menu->adjustSize();
        EXPECT_EQ(menu->actionGeometry(item).width(), 200) << item->text().toStdString();
        EXPECT_EQ(menu->actionGeometry(item).height(), 20);
    }
}

// Would catch: items cut at their designed 200 pixels where the caption and its shortcut need more
// in the fonts the machine has ("Run Dos/Windows Program     (Ctrl+Y)" losing its keys), a
// recent-file path cut off, or a submenu's arrow drawn over the end of its caption.
TEST_F(MenusTest, EveryItemShowsItsWholeCaptionAndShortcut) {
    openWindow();
    MainForm->rom_1->setText("/home/someone/a folder with a rather long name/and another/document.txt");
    MainForm->rom_1->setVisible(true);
    constexpr int kArrowRoom = 10; // the submenu arrow at the item's right edge
    QList<lumarest::OwnerDrawMenu*> menus = MainForm->findChildren<lumarest::OwnerDrawMenu*>();
    // The main window's own menus and submenus; the tool windows it owns (the project manager) have
    // theirs.
    menus.removeIf([](QObject* menu) {
        for (QObject* up = menu->parent(); up; up = up->parent()) {
            auto* widget = qobject_cast<QWidget*>(up);
            if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) return widget != MainForm;
        }
        return false;
    });
    ASSERT_GE(menus.size(), 20);
    for (lumarest::OwnerDrawMenu* menu : menus) {
        SCOPED_TRACE(menu->title().toStdString());
        for (const auto& [item, drawn] : drawnItems(menu)) {
            if (drawn.separatorLine || item->isSeparator()) continue;
            const QRect area = menu->actionGeometry(item);
            EXPECT_GE(area.width(), 200) << drawn.text.toStdString();
            EXPECT_LE(drawn.textRight, area.right() + 1 - (item->menu() ? kArrowRoom : 0))
                << drawn.text.toStdString() << " in " << area.width() << " pixels";
        }
    }
}

struct ShortcutCase {
    QAction* TMainForm::*action;
    QKeyCombination keys;
};

const ShortcutCase kShortcuts[] = {
    {&TMainForm::acNew, Qt::CTRL | Qt::Key_N},
    {&TMainForm::acSave, Qt::CTRL | Qt::Key_S},
    {&TMainForm::acOpen, Qt::CTRL | Qt::Key_O},
    {&TMainForm::acRefresh, QKeyCombination(Qt::Key_F5)},
    {&TMainForm::acPrint, Qt::CTRL | Qt::Key_P},
    {&TMainForm::acBackupNow, Qt::CTRL | Qt::Key_B},
    {&TMainForm::acUndo, Qt::CTRL | Qt::Key_Z},
    {&TMainForm::acRedo, Qt::CTRL | Qt::Key_E},
    {&TMainForm::acCopy, Qt::CTRL | Qt::Key_C},
    {&TMainForm::acCut, Qt::CTRL | Qt::Key_U},
    {&TMainForm::acPaste, Qt::CTRL | Qt::Key_V},
    {&TMainForm::acSelectAll, Qt::CTRL | Qt::Key_A},
    {&TMainForm::acGoto, Qt::CTRL | Qt::Key_G},
    {&TMainForm::acSpecialChar, Qt::CTRL | Qt::Key_J},
    {&TMainForm::acCreatePassage, Qt::CTRL | Qt::Key_L},
    {&TMainForm::acInsertPassage, Qt::CTRL | Qt::Key_I},
    {&TMainForm::acProjectManager, QKeyCombination(Qt::Key_F2)},
    {&TMainForm::acHistory, Qt::CTRL | Qt::Key_H},
    {&TMainForm::acFileInfo, Qt::CTRL | Qt::Key_M},
    {&TMainForm::acRunWindowsProgram, Qt::CTRL | Qt::Key_Y},
    {&TMainForm::acFind, Qt::CTRL | Qt::Key_F},
    {&TMainForm::acFindNext, QKeyCombination(Qt::Key_F3)},
    {&TMainForm::acReplace, Qt::CTRL | Qt::Key_R},
    {&TMainForm::ViewInBrowser, QKeyCombination(Qt::Key_F9)},
};

// Counts the presses of one key a widget receives (not of the modifier keys pressed with it).
class KeyPressCounter : public QObject {
public:
    explicit KeyPressCounter(Qt::Key key) : m_key(key) {}
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == m_key) ++count;
        return false;
    }

private:
    Qt::Key m_key;
};

// Presses the keys in the focused widget and tells whether the action ran (its own command is cut
// off: the handlers are the business of their own tests) and whether the widget saw the key.
void expectKeysReachAction(QWidget* focused, const ShortcutCase& shortcut) {
    QAction* action = MainForm->*shortcut.action;
    QObject::disconnect(action, &QAction::triggered, MainForm, nullptr);
    QSignalSpy triggered(action, &QAction::triggered);
    KeyPressCounter counter(shortcut.keys.key());
    focused->installEventFilter(&counter);
    QTest::keyClick(focused, shortcut.keys.key(), shortcut.keys.keyboardModifiers());
    focused->removeEventFilter(&counter);
    EXPECT_EQ(triggered.count(), 1) << action->objectName().toStdString();
    EXPECT_EQ(counter.count, 0) << action->objectName().toStdString() << " reached the focused control";
}

// Would catch: the editor claiming a key for itself (F-keys, Ctrl+L line cut, Ctrl+U lower case) so
// the command never runs, or an action with the wrong keys.
TEST_F(MenusTest, ShortcutKeysReachTheirActionsBeforeTheEditor) {
    openWindow();
    editor()->setText("first line\nsecond line");
    for (const auto& shortcut : kShortcuts)
        expectKeysReachAction(editor(), shortcut);
    EXPECT_EQ(editor()->text(), "first line\nsecond line");
}

// Would catch: shortcuts that work only while the editor has the focus.
TEST_F(MenusTest, ShortcutKeysWorkFromTheCodeBarToo) {
    openWindow();
    MainForm->CodeBar->setFixedWidth(133);
    MainForm->CodeBar->setFocus();
    for (const auto& shortcut : {kShortcuts[6], kShortcuts[11], kShortcuts[21]})
        expectKeysReachAction(MainForm->CodeBar, shortcut);
}

// Would catch: a menu, button or action naming a handler the command table does not know (it would
// stay disabled for good).
TEST_F(MenusTest, EveryNamedCommandIsInTheCommandTable) {
    static QStringList problems;
    problems.clear();
    const auto previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg) problems << text;
        });
    openWindow();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
