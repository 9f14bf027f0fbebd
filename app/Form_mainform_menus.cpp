// The main window's menus, popup menus, shortcut actions and buttons, each built from one table.
// Handlers are named here and found in the command table (Form_mainform_commands.cpp).
#include "Form_mainform.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "platform/AccessibleNames.h"
#include "platform/MenuButton.h"
#include "platform/OwnerDrawMenu.h"
#include "platform/SpeedButton.h"

namespace {

using F = TMainForm;
using Item = QAction* TMainForm::*;

// An item's name and the field that keeps it.
#define ITEM(name) #name, &F::name
// A separator: found by name only.
#define SEPARATOR(name) #name, nullptr, "-"

// One top-level menu entry: the name and field of its QAction in MainMenu, the caption of its
// drop-down, and the field that createMenuButtons fills with the flat button that opens it.
struct TopLevelRow {
    const char* name;
    Item field;
    const char* caption;
    // A pointer to one of the window's QToolButton fields (mn1 to mn8), set only once
    // createMenuButtons has run.
    QToolButton* TMainForm::*button;
};

// The top-level items of MainMenu and the flat buttons that drop them down, left to right.
const TopLevelRow kTopLevel[] = {
    {ITEM(File1), "&File", &F::mn1},       {ITEM(Edit1), "&Edit", &F::mn2},
    {ITEM(Insert1), "&Insert", &F::mn3},   {ITEM(Passage1), "&Passage", &F::mn4},
    {ITEM(Bars1), "&Bars", &F::mn5},       {ITEM(Tools1), "&Tools", &F::mn6},
    {ITEM(Options1), "&Options", &F::mn7}, {ITEM(Help1), "&Help", &F::mn8},
};

// One item below a top-level entry: the parent item, then what ITEM or SEPARATOR supplies, then
// optional shortcut, tag and click handler, which default to none.
struct MenuRow {
    Item parent; // the item whose submenu holds this one
    // The object name given to the QAction, also for separators, which are found by this name
    // alone.
    const char* name;
    Item field; // nullptr for separators
    // For a separator SEPARATOR fills in "-", which addItem receives like any other caption;
    // recent-file rows start with an empty caption.
    const char* caption;
    const char* action = nullptr; // the shortcut action whose keys the item shows
    // Zero means no tag is set on the item; the case, time/date and decrypt rows give their shared
    // handler a value to choose by, for example Uppercase1 is 1 and Sentence1 is 3 for
    // SelectCaseFunc.
    int tag = 0;
    const char* command = nullptr; // the click handler
};

// The main menu below its top-level items, in menu order.
const MenuRow kMenuItems[] = {
    // File
    {&F::File1, ITEM(Createnewdocument1), "&Create new document", "acNew", 0, "Createnewdocument1Click"},
    {&F::File1, ITEM(MoreNew1), "More New..."},
    {&F::MoreNew1, ITEM(LaunchnewLumarestNotepad1), "Launch new &Lumarest Notepad", nullptr, 0,
     "LaunchnewLumarestNotepad1Click"},
    {&F::MoreNew1, ITEM(WebBrowserWindow1), "&Web Browser Window", nullptr, 0, "WebBrowserWindow1Click"},
    {&F::MoreNew1, SEPARATOR(N6)},
    {&F::MoreNew1, ITEM(mnFromClipboard), "Create new from &Clipboard Data", nullptr, 0,
     "mnFromClipboardClick"},
    {&F::MoreNew1, ITEM(CreatenewfromFile1), "Create new from &File", nullptr, 0, "CreatenewfromFile1Click"},
    {&F::File1, SEPARATOR(N1)},
    {&F::File1, ITEM(Savedocumentchanges1), "&Save document changes", "acSave", 0,
     "Savedocumentchanges1Click"},
    {&F::File1, ITEM(SavedocumentAs1), "Save document &As", nullptr, 0, "SavedocumentAs1Click"},
    {&F::File1, ITEM(SaveCopy1), "Save &Copy", nullptr, 0, "SaveCopy1Click"},
    {&F::File1, SEPARATOR(N2)},
    {&F::File1, ITEM(Opendocument1), "&Open document", "acOpen", 0, "Opendocument1Click"},
    {&F::File1, ITEM(mnRefresh), "&Refresh Document", "acRefresh", 0, "mnRefreshClick"},
    {&F::File1, ITEM(Recentlyopen1), "&Recently open..."},
    {&F::Recentlyopen1, ITEM(N7), "&History Manager", nullptr, 0, "HistoryManager1Click"},
    {&F::Recentlyopen1, SEPARATOR(N8)},
    {&F::Recentlyopen1, ITEM(rom_1), "", nullptr, 300, "rom_5Click"},
    {&F::Recentlyopen1, ITEM(rom_2), "", nullptr, 300, "rom_5Click"},
    {&F::Recentlyopen1, ITEM(rom_3), "", nullptr, 300, "rom_5Click"},
    {&F::Recentlyopen1, ITEM(rom_4), "", nullptr, 300, "rom_5Click"},
    {&F::Recentlyopen1, ITEM(rom_5), "", nullptr, 300, "rom_5Click"},
    {&F::File1, ITEM(mnOpenWith), "&Open With..."},
    {&F::mnOpenWith, ITEM(ChangeList1), "&Change List", nullptr, 0, "ChangeList1Click"},
    {&F::mnOpenWith, SEPARATOR(N9)},
    {&F::File1, ITEM(OpenfromTheInternet1), "Open &Internet File", nullptr, 0, "OpenfromTheInternet1Click"},
    {&F::File1, SEPARATOR(N3)},
    {&F::File1, ITEM(Printdocument1), "&Print document", "acPrint", 0, "Printdocument1Click"},
    {&F::File1, ITEM(PrintSetup1), "Print/Page Setup", nullptr, 0, "PrintSetup1Click"},
    {&F::File1, ITEM(SendviaEMail1), "Send &using E-Mail", nullptr, 0, "SendviaEMail1Click"},
    {&F::File1, SEPARATOR(N4)},
    {&F::File1, ITEM(FileSecurity1), "&File Security (Encryption)"},
    {&F::FileSecurity1, ITEM(SaveEncrypted1), "&Save Encrypted", nullptr, 0, "SaveEncrypted1Click"},
    {&F::FileSecurity1, ITEM(OpenEncrypred1), "&Open Encrypred", nullptr, 0, "OpenEncrypred1Click"},
    {&F::File1, ITEM(mnCreateBackupNow), "Create &Backup Now", "acBackupNow", 0, "mnCreateBackupNowClick"},
    {&F::File1, SEPARATOR(N5)},
    {&F::File1, ITEM(ExitLumarestNotepad1), "&Exit Lumarest Notepad", nullptr, 0,
     "ExitLumarestNotepad1Click"},
    // Edit
    {&F::Edit1, ITEM(mnUndo), "&Undo", "acUndo", 0, "mnUndoClick"},
    {&F::Edit1, ITEM(mnRedo), "&Redo", "acRedo", 0, "mnRedoClick"},
    {&F::Edit1, SEPARATOR(N10)},
    {&F::Edit1, ITEM(Copytext1), "&Copy text", "acCopy", 0, "Copytext1Click"},
    {&F::Edit1, ITEM(Cuttext1), "C&ut text", "acCut", 0, "Cuttext1Click"},
    {&F::Edit1, ITEM(mnPaste), "&Paste text", "acPaste", 0, "mnPasteClick"},
    {&F::Edit1, ITEM(ClipboardTools1), "C&lipboard Tools..."},
    {&F::ClipboardTools1, ITEM(ClearClipboard1), "&Clear Clipboard", nullptr, 0, "Createnewdc"},
    {&F::ClipboardTools1, ITEM(Saveclipboardtofile1), "&Save clipboard to file", nullptr, 0,
     "Saveclipboardtofile1Click"},
    {&F::ClipboardTools1, ITEM(Setclipboardfromfile1), "S&et clipboard from file", nullptr, 0,
     "Setclipboardfromfile1Click"},
    {&F::ClipboardTools1, SEPARATOR(N14)},
    {&F::ClipboardTools1, ITEM(CopyEntireDocument1), "&Copy Entire Document", nullptr, 0,
     "CopyEntireDocument1Click"},
    {&F::ClipboardTools1, ITEM(CopyAppend1), "C&opy Append..."},
    {&F::CopyAppend1, ITEM(EntireDocument1), "&Entire Document", nullptr, 0, "EntireDocument1Click"},
    {&F::CopyAppend1, ITEM(Selection1), "&Selection", nullptr, 0, "Selection1Click"},
    {&F::Edit1, SEPARATOR(N11)},
    {&F::Edit1, ITEM(mnCase), "C&ase..."},
    {&F::mnCase, ITEM(Uppercase1), "&Upper case", nullptr, 1, "SelectCaseFunc"},
    {&F::mnCase, ITEM(Lowercase1), "&Lower case", nullptr, 2, "SelectCaseFunc"},
    {&F::mnCase, ITEM(Sentence1), "&Sentence", nullptr, 3, "SelectCaseFunc"},
    {&F::Edit1, ITEM(SelectAll1), "&Select All", "acSelectAll", 0, "SelectAll1Click"},
    {&F::Edit1, SEPARATOR(N12)},
    {&F::Edit1, ITEM(FindTools1), "&Find Tools..."},
    {&F::FindTools1, ITEM(FindText1), "&Find Text", "acFind", 0, "FindText1Click"},
    {&F::FindTools1, ITEM(mnFindNext), "Find &Next", "acFindNext", 0, "mnFindNextClick"},
    {&F::FindTools1, ITEM(Replace1), "&Replace", "acReplace", 0, "Replace1Click"},
    {&F::FindTools1, SEPARATOR(N15)},
    {&F::FindTools1, ITEM(FilesandFolders1), "F&iles and Folders", nullptr, 0, "FilesandFolders1Click"},
    {&F::Edit1, ITEM(Goto1), "&Go to Line/Pos", "acGoto", 0, "Goto1Click"},
    {&F::Edit1, SEPARATOR(N13)},
    {&F::Edit1, ITEM(mnUnicode), "&Unicode Support", nullptr, 0, "mnUnicodeClick"},
    {&F::Edit1, SEPARATOR(N22)},
    {&F::Edit1, ITEM(mnWordWrap), "&Word Wrap", nullptr, 0, "mnWordWrapClick"},
    // Insert
    {&F::Insert1, ITEM(TimeDate1), "&Time/Date..."},
    {&F::TimeDate1, ITEM(Time1), "&Time", nullptr, 1, "InsertDateAndTimeValues"},
    {&F::TimeDate1, ITEM(Date1), "&Date", nullptr, 2, "InsertDateAndTimeValues"},
    {&F::TimeDate1, SEPARATOR(N17)},
    {&F::TimeDate1, ITEM(TimeandDate1), "Time and Date", nullptr, 3, "InsertDateAndTimeValues"},
    {&F::TimeDate1, ITEM(DateandTime1), "Date and Time", nullptr, 4, "InsertDateAndTimeValues"},
    {&F::Insert1, SEPARATOR(N16)},
    {&F::Insert1, ITEM(Number1), "&Number Convertion", nullptr, 0, "Number1Click"},
    {&F::Insert1, ITEM(SpecialCharactor1), "&Special Charactor", "acSpecialChar", 0,
     "SpecialCharactor1Click"},
    {&F::Insert1, ITEM(Passage2), "&Passage", nullptr, 0, "InsertManagePassages1Click"},
    {&F::Insert1, ITEM(File2), "&File", nullptr, 0, "File2Click"},
    // Passage
    {&F::Passage1, ITEM(CreateModifyPassage1), "&Create/Modify Passage", "acCreatePassage", 0,
     "CreateModifyPassage1Click"},
    {&F::Passage1, ITEM(InsertManagePassages1), "&Insert/Manage Passages", "acInsertPassage", 0,
     "InsertManagePassages1Click"},
    // Bars
    {&F::Bars1, ITEM(mnQuickText), "&Quick Text", nullptr, 0, "mnQuickTextClick"},
    {&F::Bars1, ITEM(mnWinampBar), "&Winamp Bar", nullptr, 0, "mnWinampBarClick"},
    {&F::Bars1, ITEM(mnProjectManager), "&Project Manager", "acProjectManager", 0, "mnProjectManagerClick"},
    {&F::Bars1, SEPARATOR(N18)},
    {&F::Bars1, ITEM(mnSelectLib), "Select Codebar Library", nullptr, 0, "mnSelectLibClick"},
    // Tools
    {&F::Tools1, ITEM(HistoryManager1), "&History Manager", "acHistory", 0, "HistoryManager1Click"},
    {&F::Tools1, ITEM(FileInformation1), "&File Information", "acFileInfo", 0, "FileInformation1Click"},
    {&F::Tools1, SEPARATOR(N19)},
    {&F::Tools1, ITEM(mnMyTools), "&My Tools..."},
    {&F::mnMyTools, ITEM(ConfigureList1), "&Configure List", nullptr, 0, "ConfigureList1Click"},
    {&F::mnMyTools, SEPARATOR(N24)},
    {&F::Tools1, ITEM(WindowsPrograms1), "&Windows Programs..."},
    {&F::WindowsPrograms1, ITEM(Notepad1), "&Notepad", nullptr, 0, "Notepad1Click"},
    {&F::WindowsPrograms1, ITEM(WordPad1), "&Word Pad", nullptr, 0, "WordPad1Click"},
    {&F::WindowsPrograms1, ITEM(ClipboardViewer1), "&Clipboard Viewer", nullptr, 0, "ClipboardViewer1Click"},
    {&F::WindowsPrograms1, ITEM(CharactorMap1), "&Charactor Map", nullptr, 0, "CharactorMap1Click"},
    {&F::WindowsPrograms1, ITEM(Explorer1), "&Explorer", nullptr, 0, "Explorer1Click"},
    {&F::WindowsPrograms1, ITEM(ControlPanel1), "&Control Panel", nullptr, 0, "ControlPanel1Click"},
    {&F::WindowsPrograms1, ITEM(InternetExplorer1), "&Internet Explorer", nullptr, 0,
     "InternetExplorer1Click"},
    {&F::WindowsPrograms1, ITEM(Paint1), "Paint", nullptr, 0, "Paint1Click"},
    {&F::WindowsPrograms1, ITEM(Calculator1), "&Calculator", nullptr, 0, "Calculator1Click"},
    {&F::Tools1, ITEM(Encryption1), "&Encryption..."},
    {&F::Encryption1, ITEM(EncryptFiles1), "&Encrypt File", nullptr, 0, "GoEncryptAndDecrypt"},
    {&F::Encryption1, ITEM(DecryptFile1), "&Decrypt File", nullptr, 1, "GoEncryptAndDecrypt"},
    {&F::Tools1, ITEM(WebBrowser1), "&Web Browser"},
    {&F::WebBrowser1, ITEM(LoadWebBrowser1), "&Load Web Browser", nullptr, 0, "WebBrowserWindow1Click"},
    {&F::WebBrowser1, ITEM(WebBrowserPreview), "&View/Preview this page in &Web Browser", "ViewInBrowser", 0,
     "WebBrowserPreviewClick"},
    {&F::Tools1, SEPARATOR(N20)},
    {&F::Tools1, ITEM(RunDosWindowsProgram1), "&Run Dos/Windows Program", "acRunWindowsProgram", 0,
     "RunDosWindowsProgram1Click"},
    // Options
    {&F::Options1, ITEM(LumarestNotepadOptions1), "&Lumarest Notepad Options", nullptr, 0,
     "LumarestNotepadOptions1Click"},
    {&F::Options1, SEPARATOR(N21)},
    {&F::Options1, ITEM(WindowsIntergration1), "&Windows Intergration", nullptr, 0,
     "WindowsIntergration1Click"},
    {&F::Options1, ITEM(More1), "&More..."},
    {&F::More1, ITEM(Proxysettings1), "&Proxy settings", nullptr, 0, "Proxysettings1Click"},
    {&F::More1, ITEM(MultipleMailAccounts1), "&Multiple Mail Accounts", nullptr, 0,
     "MultipleMailAccounts1Click"},
    // Help
    {&F::Help1, ITEM(Checkforupdate1), "&Check for update", nullptr, 0, "Checkforupdate1Click"},
    {&F::Help1, ITEM(AboutLumarestNotepad1), "&About Lumarest Notepad", nullptr, 0,
     "AboutLumarestNotepad1Click"},
};

// Handlers that run each time an item's submenu opens, to prepare the items below.
const std::pair<Item, const char*> kOpeningHandlers[] = {
    {&F::File1, "File1Click"},
    {&F::MoreNew1, "MoreNew1Click"},
    {&F::Recentlyopen1, "Recentlyopen1Click"},
    {&F::mnOpenWith, "mnOpenWithClick"},
    {&F::Edit1, "Edit1Click"},
    {&F::FindTools1, "FindTools1Click"},
    {&F::Bars1, "Bars1Click"},
    {&F::mnMyTools, "mnMyToolsClick"},
    {&F::WebBrowser1, "WebBrowser1Click"},
};

// Items that carry a check mark, set by their commands and by ApplyOptions.
const Item kCheckableItems[] = {&F::mnUnicode, &F::mnWordWrap, &F::mnQuickText, &F::mnWinampBar,
                                &F::mnProjectManager};

// The case items keep their Tag for the command: a help context tells the menu drawing so.
const Item kHelpContextItems[] = {&F::Uppercase1, &F::Lowercase1, &F::Sentence1};

// One popup item: the same name, field and caption as a menu row, with no parent, shortcut or tag.
struct PopupRow {
    const char* name;
    Item field; // nullptr for separators
    const char* caption;
    // Left null for separators, so bindCommand leaves them unbound.
    const char* command = nullptr;
};

// The web-search popup; its opening handler SearchForWordPopup enables or greys all four items
// together by whether there is a word at the caret.
const PopupRow kSearchForWordItems[] = {
    {ITEM(srch1), "&Search using MSN Search", "srch1Click"},
    {ITEM(srch2), "Search using &Yahoo", "srch2Click"},
    {ITEM(srch3), "Search using &Google", "srch3Click"},
    {ITEM(srch4), "Search using &Altavista", "srch4Click"},
};

// The editor's context popup; each item reuses the click handler of the matching main-menu
// command, so both run the same code.
const PopupRow kMainCtrlPopupItems[] = {
    {ITEM(pmUndo), "&Undo", "mnUndoClick"},
    {ITEM(pmRedo), "&Redo", "mnRedoClick"},
    {SEPARATOR(N23)},
    {ITEM(Copy1), "&Copy", "Copytext1Click"},
    {ITEM(Cut1), "C&ut", "Cuttext1Click"},
    {ITEM(pmPaste), "&Paste", "mnPasteClick"},
    {SEPARATOR(N25)},
    {ITEM(SelectAll2), "&Select All", "SelectAll1Click"},
    {SEPARATOR(N26)},
    {ITEM(FindText2), "&Find Text", "FindText1Click"},
};

// One shortcut action: the category is stored as the action's "Category" property, and the keys
// are text in Qt's portable format.
struct ActionRow {
    const char* name;
    Item field;
    const char* category;
    const char* caption;
    const char* keys;
    const char* command;
};

// MenuShortcutActions: the only keys of the menu commands.
const ActionRow kActions[] = {
    {ITEM(acNew), "mnFileMenu", "&Create new document", "Ctrl+N", "Createnewdocument1Click"},
    {ITEM(acSave), "mnFileMenu", "&Save document changes", "Ctrl+S", "Savedocumentchanges1Click"},
    {ITEM(acOpen), "mnFileMenu", "&Open document", "Ctrl+O", "Opendocument1Click"},
    {ITEM(acRefresh), "mnFileMenu", "&Refresh Document", "F5", "mnRefreshClick"},
    {ITEM(acPrint), "mnFileMenu", "&Print document", "Ctrl+P", "Printdocument1Click"},
    {ITEM(acBackupNow), "mnFileMenu", "Create &Backup Now", "Ctrl+B", "mnCreateBackupNowClick"},
    {ITEM(acUndo), "mnEditMenu", "&Undo", "Ctrl+Z", "mnUndoClick"},
    {ITEM(acRedo), "mnEditMenu", "&Redo", "Ctrl+E", "mnRedoClick"},
    {ITEM(acCopy), "mnEditMenu", "&Copy text", "Ctrl+C", "Copytext1Click"},
    {ITEM(acCut), "mnEditMenu", "C&ut text", "Ctrl+U", "Cuttext1Click"},
    {ITEM(acPaste), "mnEditMenu", "&Paste text", "Ctrl+V", "mnPasteClick"},
    {ITEM(acSelectAll), "mnEditMenu", "&Select All", "Ctrl+A", "SelectAll1Click"},
    {ITEM(acGoto), "mnEditMenu", "&Go to", "Ctrl+G", "Goto1Click"},
    {ITEM(acSpecialChar), "mnInsertMenu", "&Special Charactor", "Ctrl+J", "SpecialCharactor1Click"},
    {ITEM(acCreatePassage), "mnPassageMenu", "&Create/Modify Passage", "Ctrl+L",
     "CreateModifyPassage1Click"},
    {ITEM(acInsertPassage), "mnPassageMenu", "&Insert/Manage Passages", "Ctrl+I",
     "InsertManagePassages1Click"},
    {ITEM(acProjectManager), "mnBarsMenu", "&Project Manager", "F2", "mnProjectManagerClick"},
    {ITEM(acHistory), "mnToolsMenu", "&History Manager", "Ctrl+H", "HistoryManager1Click"},
    {ITEM(acFileInfo), "mnToolsMenu", "&File Information", "Ctrl+M", "FileInformation1Click"},
    {ITEM(acRunWindowsProgram), "mnToolsMenu", "&Run Dos/Windows Program", "Ctrl+Y",
     "RunDosWindowsProgram1Click"},
    {ITEM(acFind), "mnEditMenu", "&Find Text", "Ctrl+F", "FindText1Click"},
    {ITEM(acFindNext), "mnEditMenu", "Find &Next", "F3", "mnFindNextClick"},
    {ITEM(acReplace), "mnEditMenu", "&Replace", "Ctrl+R", "Replace1Click"},
    {ITEM(ViewInBrowser), "mbTools", "&View/Preview this page in &Web Browser", "F9",
     "WebBrowserPreviewClick"},
};

// One button of the tool-button band, optionally followed by a vertical separator line.
struct ToolButtonRow {
    const char* name;
    QToolButton* TMainForm::*field;
    const char* caption; // empty: glyph only
    // The width handed to the button's design size; the height is always 22.
    int width;
    // The glyph name, looked up as :/glyphs/<glyph>.png by glyph().
    const char* glyph;
    const char* command;
    const char* hint;                // shown when the mouse rests on the button; nullptr: none
    const char* bevelName = nullptr; // the separator line after the button
    // Left null when no separator follows; the BEVEL rows set it together with bevelName.
    QFrame* TMainForm::*bevelAfter = nullptr;
};

// Like ITEM, it fills the row's first two members: the name as text and the pointer to the field.
#define BUTTON(name) #name, &F::name
// Fills the last two members, bevelName and bevelAfter, so rows that omit it keep the null
// defaults.
#define BEVEL(name) #name, &F::name

// The tool-button band, left to right.
const ToolButtonRow kToolButtons[] = {
    {BUTTON(RxSpeedButton1), "New", 49, "new", "Createnewdocument1Click", nullptr},
    {BUTTON(RxSpeedButton2), "Save", 49, "save", "Savedocumentchanges1Click", nullptr},
    {BUTTON(RxSpeedButton3), "Open", 53, "open", "Opendocument1Click", nullptr},
    {BUTTON(RxSpeedButton4), "Print", 49, "print", "Printdocument1Click", nullptr, BEVEL(Bevel1)},
    {BUTTON(RxSpeedButton5), "", 22, "undo", "mnUndoClick", "Click to undo the last change."},
    {BUTTON(RxSpeedButton6), "", 22, "redo", "mnRedoClick", "Click to redo the last undo.", BEVEL(Bevel2)},
    {BUTTON(RxSpeedButton7), "", 22, "copy", "Copytext1Click", nullptr},
    {BUTTON(RxSpeedButton8), "", 22, "cut", "Cuttext1Click", nullptr},
    {BUTTON(RxSpeedButton9), "", 22, "paste", "mnPasteClick", nullptr, BEVEL(Bevel3)},
    {BUTTON(RxSpeedButton10), "", 22, "passage", "InsertManagePassages1Click", "Click to insert a passage."},
    {BUTTON(RxSpeedButton11), "", 22, "find", "FindText1Click", "Click to find text."},
    {BUTTON(RxSpeedButton12), "", 22, "character", "SpecialCharactor1Click",
     "Click to insert a special charactor"},
    {BUTTON(RxSpeedButton13), "", 22, "email", "SendviaEMail1Click",
     "Click to send your document using your e-mail account."},
    {BUTTON(RxSpeedButton14), "", 22, "run", "RunDosWindowsProgram1Click",
     "Click Here to run a Windows/Dos programm/command."},
};

// Menu items that show the glyph of the tool button with the same command.
const std::pair<Item, const char*> kItemGlyphs[] = {
    {&F::Createnewdocument1, "new"},
    {&F::Savedocumentchanges1, "save"},
    {&F::Opendocument1, "open"},
    {&F::Printdocument1, "print"},
    {&F::mnUndo, "undo"},
    {&F::mnRedo, "redo"},
    {&F::Copytext1, "copy"},
    {&F::Cuttext1, "cut"},
    {&F::mnPaste, "paste"},
    {&F::InsertManagePassages1, "passage"},
    {&F::FindText1, "find"},
    {&F::SpecialCharactor1, "character"},
    {&F::SendviaEMail1, "email"},
    {&F::RunDosWindowsProgram1, "run"},
    {&F::pmUndo, "undo"},
    {&F::pmRedo, "redo"},
    {&F::Copy1, "copy"},
    {&F::Cut1, "cut"},
    {&F::pmPaste, "paste"},
    {&F::FindText2, "find"},
};

// The caption, as a screen reader says it, of the first menu item that runs the command.
QString menuCaptionOf(const char* command) {
    // A linear scan in table order that returns the first match; HistoryManager1Click, for
    // example, is found first on the History Manager item under Recentlyopen1, before the one
    // under Tools, so the caption comes from that row.
    for (const MenuRow& row : kMenuItems)
        if (row.command && qstrcmp(row.command, command) == 0)
            return lumarest::readableCaption(QString::fromLatin1(row.caption));
    // Rows without a command are skipped; when no row runs the command, the result is an empty
    // name.
    return QString();
}

// Loads a glyph from the program's resources by name, for example "undo" becomes
// :/glyphs/undo.png; both the menus and the tool buttons use it, so one name gives both the same
// picture.
QIcon glyph(const char* name) {
    return QIcon(QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(name)));
}

} // namespace

// Builds one QAction per kActions row. Each is added to the window so its keys work whether or not
// a menu is open. createMenus reads MenuShortcutActions, so it must run after this.
void TMainForm::createActions() {
    for (const auto& row : kActions) {
        // The window owns each action, so it lives as long as the window does.
        auto* action = new QAction(QString::fromLatin1(row.caption), this);
        action->setObjectName(QLatin1String(row.name));
        action->setProperty("Category", QLatin1String(row.category));
        // PortableText reads the table's English key names, such as "Ctrl+N" or "F5", the same way
        // on every locale.
        const QKeySequence keys(QLatin1String(row.keys), QKeySequence::PortableText);
        action->setShortcut(keys);
        // With WindowShortcut the keys fire while focus is anywhere inside the main window,
        // including the editor.
        action->setShortcutContext(Qt::WindowShortcut);
        // An action whose command is not built yet still takes its keys, so they never reach the
        // editor as its own commands (Ctrl+L would cut a line there). The editor leaves the keys of
        // the window's shortcuts to the window.
        const Handler handler = commandNamed(QLatin1String(row.command));
        // The handler is looked up once, when the actions are built. The action itself goes to
        // runCommand as the sender.
        connect(action, &QAction::triggered, this, [this, handler, action] { runCommand(handler, action); });
        addAction(action);
        // Stores the action in the window field named by the row, for example acNew, through the
        // row's pointer to member.
        this->*row.field = action;
        // createMenus looks up the actions in this list by object name, to copy each one's keys
        // onto its menu item.
        MenuShortcutActions.append(action);
    }
}

// Builds MainMenu, its owner-drawn submenus from kMenuItems, the two popups, then the check marks,
// help contexts and glyphs. It depends on createActions having filled MenuShortcutActions, and
// createMenuButtons depends on the top-level fields set here.
void TMainForm::createMenus() {
    // Every owner-drawn menu built here hands its painting to DrawMenuItems, with the item,
    // canvas, rectangle and whether the item is highlighted.
    const auto drawItem = [this](QAction* item, QPainter& canvas, QRect rect, bool selected) {
        DrawMenuItems(item, canvas, rect, selected);
    };
    // Measuring goes to MeasureItem, which fills the height and width passed by reference.
    const auto measureItem = [this](QAction* item, QPainter& canvas, int& height, int& width) {
        MeasureItem(item, canvas, height, width);
    };
    // An item runs its command on click; one whose command is not built yet stays disabled.
    const auto bindCommand = [this](QAction* item, const char* command) {
        // A row without a command, such as a submenu parent like MoreNew1 or a separator, gets no
        // handler and keeps its default enabled state.
        if (!command) return;
        const Handler handler = commandNamed(QLatin1String(command));
        // Only the starting state; opening handlers such as WebBrowser1Click may change it later
        // each time the menu opens.
        item->setEnabled(handler != nullptr);
        connect(item, &QAction::triggered, this, [this, handler, item] { runCommand(handler, item); });
    };
    // Builds every item through OwnerDrawMenu::addItem, so the drawing and measuring handlers
    // apply to it. Each item gets the row's name as its object name.
    const auto addItem = [](lumarest::OwnerDrawMenu* menu, const char* name, const char* caption) {
        QAction* item = menu->addItem(QString::fromLatin1(caption));
        item->setObjectName(QLatin1String(name));
        return item;
    };

    // MainMenu is a plain QMenu that holds the eight top-level entries. Each entry's drop-down is
    // an OwnerDrawMenu.
    MainMenu = new QMenu(this);
    MainMenu->setObjectName("MainMenu");
    for (const auto& row : kTopLevel) {
        auto* menu = new lumarest::OwnerDrawMenu(QString::fromLatin1(row.caption), this);
        menu->setItemHandlers(drawItem, measureItem);
        // addMenu returns the QAction that stands for the submenu. That action, not the menu, is
        // what the kMenuItems rows name as their parent.
        QAction* item = MainMenu->addMenu(menu);
        item->setObjectName(QLatin1String(row.name));
        // Sets File1 through Help1 before kMenuItems is read, since those rows reach their parents
        // through these fields.
        this->*row.field = item;
    }

    // Maps each action's object name (acNew, acSave and so on) to the action. A row's shortcut
    // name is then looked up directly instead of scanning the list.
    QHash<QString, QAction*> actionsByName;
    for (QAction* action : std::as_const(MenuShortcutActions))
        actionsByName.insert(action->objectName(), action);
    for (const auto& row : kMenuItems) {
        QAction* parent = this->*row.parent;
        // The cast is null when the parent has no OwnerDrawMenu of its own yet. This is the case
        // for a nested item such as MoreNew1 the first time a row names it as parent.
        auto* menu = qobject_cast<lumarest::OwnerDrawMenu*>(parent->menu());
        // The parent's own parent object is taken as the OwnerDrawMenu that holds it. Its subMenu
        // gives the submenu for that item, for example File1's menu gives the submenu under
        // MoreNew1 for LaunchnewLumarestNotepad1.
        if (!menu) menu = qobject_cast<lumarest::OwnerDrawMenu*>(parent->parent())->subMenu(parent);
        QAction* item = addItem(menu, row.name, row.caption);
        // Separators have no field; they are only reachable through their object name.
        if (row.field) this->*row.field = item;
        if (row.tag) lumarest::setItemTag(item, row.tag);
        if (row.action)
            lumarest::setItemShortCut(item, actionsByName.value(QLatin1String(row.action))->shortcut());
        bindCommand(item, row.command);
    }
    for (const auto& [field, command] : kOpeningHandlers) {
        QAction* item = this->*field;
        const Handler handler = commandNamed(QLatin1String(command));
        // The handler runs with the parent item as sender each time the submenu is about to show.
        // It can then enable, check or fill the items below before they appear.
        connect(item->menu(), &QMenu::aboutToShow, this,
                [this, handler, item] { runCommand(handler, item); });
    }
    // Only these five items can show a check mark; all the others cannot.
    for (Item field : kCheckableItems)
        (this->*field)->setCheckable(true);
    // The value 1 is the help context the case items carry.
    for (Item field : kHelpContextItems)
        lumarest::setItemHelpContext(this->*field, 1);
    // The five recent-file items share one handler and tag 300. This list gives them in display
    // order for the code that fills their captions.
    RecentFileItems = {rom_1, rom_2, rom_3, rom_4, rom_5};

    // A generic lambda so each popup table, whatever its length, can be passed as it is. It
    // captures by reference the helpers declared above, which outlive the two calls below.
    const auto buildPopup = [&](const char* name, const char* opening, const auto& rows) {
        auto* popup = new lumarest::OwnerDrawMenu(QString(), this);
        popup->setObjectName(QLatin1String(name));
        popup->setItemHandlers(drawItem, measureItem);
        for (const PopupRow& row : rows) {
            QAction* item = addItem(popup, row.name, row.caption);
            if (row.field) this->*row.field = item;
            bindCommand(item, row.command);
        }
        // The opening handler is looked up by name like any command. It runs with the popup itself
        // as sender before each showing.
        const Handler handler = commandNamed(QLatin1String(opening));
        connect(popup, &QMenu::aboutToShow, this, [this, handler, popup] { runCommand(handler, popup); });
        return popup;
    };
    SearchForWord = buildPopup("SearchForWord", "SearchForWordPopup", kSearchForWordItems);
    MainCtrl_Popup = buildPopup("MainCtrl_Popup", "MainCtrl_PopupPopup", kMainCtrlPopupItems);

    // Runs last because kItemGlyphs names popup items such as pmUndo and FindText2, which exist
    // only after the two buildPopup calls.
    for (const auto& [field, name] : kItemGlyphs)
        (this->*field)->setIcon(glyph(name));
}

// Builds the row of flat buttons that acts as the menu bar, one per kTopLevel row, in table order.
// Each button opens the drop-down made in createMenus, so that must run first.
void TMainForm::createMenuButtons() {
    // The toolbar is placed inside CoolbarMain, which must already exist.
    ToolbarMenu = new QToolBar(CoolbarMain);
    ToolbarMenu->setObjectName("ToolbarMenu");
    ToolbarMenu->setMovable(false);
    ToolbarMenu->setFloatable(false);
    // The 21-pixel height matches the fixed height of every button added below.
    ToolbarMenu->setMinimumSize(305, 21);
    // Text only: the buttons show their captions, such as "&File", and no icons.
    ToolbarMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The buttons stand in for a menu bar: no drop-down arrows beside their captions.
    ToolbarMenu->setStyleSheet("QToolBar { border: none; spacing: 0px; padding: 0px; }"
                               "QToolButton::menu-indicator { image: none; width: 0px; }");
    for (const auto& row : kTopLevel) {
        // The button is given the drop-down of the matching top-level item, so clicking it opens
        // that submenu.
        auto* button = new lumarest::MenuButton((this->*row.field)->menu(), ToolbarMenu);
        // The name is worked out from the row's position: for the Edit row, &row - kTopLevel is 1,
        // so the name is "mn2", matching the field mn2 it is stored in.
        button->setObjectName(QString("mn%1").arg(&row - kTopLevel + 1));
        button->setText(QString::fromLatin1(row.caption));
        button->setFixedHeight(21);
        ToolbarMenu->addWidget(button);
        this->*row.button = button;
    }
}

// Builds the tool-button band from kToolButtons, from left to right, with a sunken vertical line
// after each row that has a bevel.
void TMainForm::createToolButtons() {
    PanelToolbar = new QWidget(CoolbarMain);
    PanelToolbar->setObjectName("PanelToolbar");
    // The widths add up to 420 pixels (49+49+53+49 plus ten buttons of 22), and three 6-pixel
    // bevels make 438, so the 445-pixel minimum holds the whole band.
    PanelToolbar->setMinimumSize(445, 22);
    auto* layout = new QHBoxLayout(PanelToolbar);
    // No margins and no spacing: the buttons and bevels touch, and their widths alone set where
    // each one sits.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& row : kToolButtons) {
        auto* button = new lumarest::SpeedButton(PanelToolbar);
        button->setObjectName(QLatin1String(row.name));
        button->setDesignSize(QSize(row.width, 22));
        button->setIcon(glyph(row.glyph));
        // An empty caption leaves a glyph-only button, as with RxSpeedButton5 to RxSpeedButton14.
        button->setText(QString::fromLatin1(row.caption));
        if (row.hint) button->setToolTip(QString::fromLatin1(row.hint));
        // A glyph without a hint is named after the menu item of its command (Copy, Cut, Paste);
        // one with a hint is named after its hint by the button itself.
        if (!*row.caption && !row.hint) button->setAccessibleName(menuCaptionOf(row.command));
        const Handler handler = commandNamed(QLatin1String(row.command));
        // As with menu items, a button whose command has no handler yet is disabled instead of
        // doing nothing when clicked.
        button->setEnabled(handler != nullptr);
        connect(button, &QToolButton::clicked, this,
                [this, handler, button] { runCommand(handler, button); });
        layout->addWidget(button);
        this->*row.field = button;
        // Only Print, Redo and Paste have a bevel after them. It splits the band into file, undo,
        // clipboard and tool groups.
        if (row.bevelAfter) {
            auto* bevel = new QFrame(PanelToolbar);
            bevel->setObjectName(QLatin1String(row.bevelName));
            bevel->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            // 6 by 22 pixels: the same height as the buttons, and wide enough for the sunken line.
            bevel->setFixedSize(6, 22);
            layout->addWidget(bevel);
            this->*row.bevelAfter = bevel;
        }
    }
    // The stretch takes up any extra width to the right, so the buttons stay at their design
    // widths on the left.
    layout->addStretch(1);
}
