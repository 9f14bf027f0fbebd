#pragma once
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <array>
#include <cstddef>

class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPageSetupDialog;
class QPainter;
class QPrintDialog;
class QTimer;
class QToolBar;
class QToolButton;
class TLumarestList;
namespace lumarest {
class OwnerDrawMenu;
class RichEdit;
class Shape;
class Splitter;
} // namespace lumarest

// The program's one main window: the editor, the document state, the flat menu buttons, the tool
// buttons, the code bar, the status bar, the menus and the shortcut actions.
//
// Its commands are handlers of this class, split by menu over Form_mainform_<menu>.cpp. Every
// handler takes the object that sent it (the menu item, tool button or shortcut action); handlers
// shared by several items tell them apart by the item's Tag (lumarest::itemTag). A handler is
// wired by naming it in the command table (Form_mainform_commands.cpp); the menus, tool buttons
// and actions find it there by name. An item whose handler is not in the table yet is disabled.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    using Handler = void (TMainForm::*)(QObject* Sender);
    // One row of the command table: a handler's name and the handler (nullptr while not built).
    struct CommandBinding {
        constexpr CommandBinding(const char* name, std::nullptr_t) : name(name) {}
        constexpr CommandBinding(const char* name, Handler handler) : name(name), handler(handler) {}
        const char* name;
        Handler handler = nullptr;
    };

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- Document state (kept by the document layer) ----
    // The editing surface.
    lumarest::RichEdit* MainCtrl = nullptr;
    // Full path of the open document; empty while the document is untitled.
    QString CurrentFileName;
    // True while the editor's text equals what was last loaded or saved.
    bool FileSaved = false;
    // The open and save dialogs other windows borrow through the document layer.
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* SaveDialog = nullptr;
    // Set by the codebase engine when it started.
    bool CodebaseAvailable = false;
    // The five recent-file items rom_1 to rom_5 of "Recently open...", in order.
    std::array<QAction*, 5> RecentFileItems{};

    // ---- Window handlers (this window itself) ----
    void FormCreate(QObject* Sender);
    // CanClose: whether the program may end (the document and the project were saved or may be
    // dropped).
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void FormResize(QObject* Sender);
    // Applies every stored setting to the window and the editor, keeping FileSaved.
    void ApplyOptions();
    // Paints the status shape for the document's state: green saved, red unsaved, blue changed.
    void UpdateStatusColour();
    // Disables the item, or hides it when "Hide disabled menu items" is on.
    void SetMenuItemAvailable(QAction* Item, bool Available);
    void MainCtrlChange(QObject* Sender);
    void MainCtrlSelectionChange(QObject* Sender);
    void StatusPanelMouseDown(QObject* Sender, Qt::MouseButton Button);
    void SplitterMoved(QObject* Sender);
    // The owner-draw events of every menu item but the eight top-level ones.
    void DrawMenuItems(QAction* Item, QPainter& Canvas, QRect Rect, bool Selected);
    void MeasureItem(QAction* Item, QPainter& Canvas, int& Height, int& Width);

    // ---- File menu handlers (Form_mainform_file.cpp) ----
    // Opening handlers of "&File", "More New..." and "&Recently open...".
    void File1Click(QObject* Sender);
    void MoreNew1Click(QObject* Sender);
    void Recentlyopen1Click(QObject* Sender);
    void Createnewdocument1Click(QObject* Sender);
    void LaunchnewLumarestNotepad1Click(QObject* Sender);
    void mnFromClipboardClick(QObject* Sender);
    void CreatenewfromFile1Click(QObject* Sender);
    void Savedocumentchanges1Click(QObject* Sender);
    void SavedocumentAs1Click(QObject* Sender);
    void SaveCopy1Click(QObject* Sender);
    void Opendocument1Click(QObject* Sender);
    void mnRefreshClick(QObject* Sender);
    // Any of the recent-file items rom_1 to rom_5: opens the file name the item keeps as its data.
    void rom_5Click(QObject* Sender);
    void mnCreateBackupNowClick(QObject* Sender);
    void BackupTimerTimer(QObject* Sender);
    void ExitLumarestNotepad1Click(QObject* Sender);
    // The save dialog's can-close event: CanClose false keeps it open for another name.
    void SaveDialogCanClose(QObject* Sender, bool& CanClose);
    // "File Security (Encryption)": the document saved as a secure file, a secure file opened as a
    // new document (Form_mainform_security.cpp).
    void SaveEncrypted1Click(QObject* Sender);
    void OpenEncrypred1Click(QObject* Sender);
    // "Open &Internet File": the download wizard (Form_mainform_web.cpp).
    void OpenfromTheInternet1Click(QObject* Sender);
    // "Send &using E-Mail" and its tool button: the send dialog (Form_mainform_mail.cpp).
    void SendviaEMail1Click(QObject* Sender);

    // ---- Edit menu and editor popup handlers (Form_mainform_edit.cpp) ----
    // Opening handlers of "&Edit", the editor's popup and "&Find Tools...".
    void Edit1Click(QObject* Sender);
    void MainCtrl_PopupPopup(QObject* Sender);
    void FindTools1Click(QObject* Sender);
    void mnUndoClick(QObject* Sender);
    void mnRedoClick(QObject* Sender);
    void Copytext1Click(QObject* Sender);
    void Cuttext1Click(QObject* Sender);
    void mnPasteClick(QObject* Sender);
    void SelectAll1Click(QObject* Sender);
    // Clipboard tools: clear, save to a file, set from a file, copy or append the document, append
    // the selection.
    void Createnewdc(QObject* Sender);
    void Saveclipboardtofile1Click(QObject* Sender);
    void Setclipboardfromfile1Click(QObject* Sender);
    void CopyEntireDocument1Click(QObject* Sender);
    void EntireDocument1Click(QObject* Sender);
    void Selection1Click(QObject* Sender);
    // The case items, by Tag: 1 upper, 2 lower, 3 sentence.
    void SelectCaseFunc(QObject* Sender);
    void FindText1Click(QObject* Sender);
    void mnFindNextClick(QObject* Sender);
    void Replace1Click(QObject* Sender);
    void mnWordWrapClick(QObject* Sender);
    void mnUnicodeClick(QObject* Sender);
    // Events of the find and replace dialogs: a search found nothing; a dialog closed.
    void MainCtrlTextNotFound(QObject* Sender, const QString& FindText);
    void MainCtrlCloseFindDialog(QObject* Sender, QWidget* Dialog);

    // ---- Insert and Passage menu handlers ----
    // The time and date items, by Tag: 1 time, 2 date, 3 time and date, 4 date and time.
    void InsertDateAndTimeValues(QObject* Sender);
    void File2Click(QObject* Sender);
    // The passage dialogs (Form_mainform_passage.cpp).
    void InsertManagePassages1Click(QObject* Sender);
    void CreateModifyPassage1Click(QObject* Sender);
    // "Go to", special characters and number conversion (Form_mainform_tools.cpp).
    void Goto1Click(QObject* Sender);
    void SpecialCharactor1Click(QObject* Sender);
    void Number1Click(QObject* Sender);

    // ---- Bars menu handlers (Form_mainform_bars.cpp) ----
    // Opening handler of "&Bars": ticks the shown tool windows.
    void Bars1Click(QObject* Sender);
    // Each shows its tool window beside this window, or hides it when it is shown.
    void mnQuickTextClick(QObject* Sender);
    void mnWinampBarClick(QObject* Sender);
    void mnProjectManagerClick(QObject* Sender);

    // ---- Tools menu handlers ----
    void FileInformation1Click(QObject* Sender);
    // "Encrypt File" (Tag 0) and "Decrypt File" (Tag 1) of "Encryption..." (Form_mainform_security.cpp).
    void GoEncryptAndDecrypt(QObject* Sender);

    // ---- Program lists, history manager, run program (Form_mainform_programs.cpp) ----
    // Opening handlers of "&Open With..." and "&My Tools...": one item per entry of their list.
    void mnOpenWithClick(QObject* Sender);
    void mnMyToolsClick(QObject* Sender);
    // An Open With or My Tools item: starts the entry's program (Open With on the document's file).
    void OpenWithItemClick(QObject* Sender);
    void MyToolsItemClick(QObject* Sender);
    void DynamicMenuDrawItem(QAction* Item, QPainter& Canvas, QRect Rect, bool Selected);
    void ChangeList1Click(QObject* Sender);
    void ConfigureList1Click(QObject* Sender);
    void HistoryManager1Click(QObject* Sender);
    void RunDosWindowsProgram1Click(QObject* Sender);

    // ---- Options and Help menu handlers (Form_mainform_options.cpp) ----
    // Shows the options dialog, then applies the settings whichever way it closed.
    void LumarestNotepadOptions1Click(QObject* Sender);
    void Proxysettings1Click(QObject* Sender);
    void MultipleMailAccounts1Click(QObject* Sender);
    // The desktop integration and the about box (Form_mainform_tools.cpp).
    void WindowsIntergration1Click(QObject* Sender);
    void AboutLumarestNotepad1Click(QObject* Sender);
    // "&Check for update": the update check (Form_mainform_web.cpp).
    void Checkforupdate1Click(QObject* Sender);

    // ---- Code bar handlers (codebase host, Form_mainform_codebar.cpp) ----
    // Loads the installed codebases and sets CodebaseAvailable; says so when it cannot.
    bool StartCodebaseEngine();
    // Activates the codebase of the setting "Active Codebase" and fills the code bar with it.
    void LoadCodeBar();
    void CodeBarDblClick(QObject* Sender);
    void DrawCodeBarItems(QObject* Sender, int Index, QPainter& Canvas, QRect Rect, bool Selected);
    void CodeBarMouseUp(QObject* Sender, Qt::MouseButton Button);
    void CodeBarKeyDown(QObject* Sender, int Key);
    void mnSelectLibClick(QObject* Sender);
    // Construction step: the code bar's item drawing and its events.
    void connectCodeBar();

    // ---- Search-for-word popup and web handlers ----
    // Printing and the page setup (Form_mainform_print.cpp).
    void Printdocument1Click(QObject* Sender);
    void PrintSetup1Click(QObject* Sender);
    // Web search for the word at the caret, the Windows tools, the desktop's search, detected
    // addresses and the browser program (Form_mainform_outside.cpp).
    void SearchForWordPopup(QObject* Sender);
    void srch1Click(QObject* Sender);
    void srch2Click(QObject* Sender);
    void srch3Click(QObject* Sender);
    void srch4Click(QObject* Sender);
    void Notepad1Click(QObject* Sender);
    void WordPad1Click(QObject* Sender);
    void ClipboardViewer1Click(QObject* Sender);
    void CharactorMap1Click(QObject* Sender);
    void Explorer1Click(QObject* Sender);
    void ControlPanel1Click(QObject* Sender);
    void InternetExplorer1Click(QObject* Sender);
    void Paint1Click(QObject* Sender);
    void Calculator1Click(QObject* Sender);
    // Starts a Windows tool by its program file name; says so when it cannot.
    void RunWindowsTool(const QString& ProgramFileName);
    void FilesandFolders1Click(QObject* Sender);
    // A click on a detected address: asks, then opens web and mail addresses only.
    void MainCtrlURLClick(QObject* Sender, const QString& URL, Qt::MouseButton Button);
    // Opening handler of the Tools menu's "&Web Browser".
    void WebBrowser1Click(QObject* Sender);
    void WebBrowserWindow1Click(QObject* Sender);
    void WebBrowserPreviewClick(QObject* Sender);

    // ---- Components ----
    // Cool bar: the flat menu buttons above the tool buttons.
    QWidget* CoolbarMain = nullptr;
    QToolBar* ToolbarMenu = nullptr;
    QToolButton *mn1 = nullptr, *mn2 = nullptr, *mn3 = nullptr, *mn4 = nullptr, *mn5 = nullptr,
                *mn6 = nullptr, *mn7 = nullptr, *mn8 = nullptr;
    QWidget* PanelToolbar = nullptr;
    QToolButton *RxSpeedButton1 = nullptr, *RxSpeedButton2 = nullptr, *RxSpeedButton3 = nullptr,
                *RxSpeedButton4 = nullptr, *RxSpeedButton5 = nullptr, *RxSpeedButton6 = nullptr,
                *RxSpeedButton7 = nullptr, *RxSpeedButton8 = nullptr, *RxSpeedButton9 = nullptr,
                *RxSpeedButton10 = nullptr, *RxSpeedButton11 = nullptr, *RxSpeedButton12 = nullptr,
                *RxSpeedButton13 = nullptr, *RxSpeedButton14 = nullptr;
    QFrame *Bevel1 = nullptr, *Bevel2 = nullptr, *Bevel3 = nullptr;
    // Code bar, the splitter at its right, and the status bar.
    QListWidget* CodeBar = nullptr;
    lumarest::Splitter* Splitter = nullptr;
    QWidget* StatusBar = nullptr;
    lumarest::Shape* StatusPanel = nullptr;
    QLabel* CurrentWord = nullptr;
    QLabel* CurrentPos = nullptr;
    QLabel* SizeWindowSep = nullptr;
    QFrame *Bevel4 = nullptr, *Bevel6 = nullptr;
    QTimer* BackupTimer = nullptr;
    // The print dialog and the page setup, both on the editor's printer.
    QPrintDialog* PrintDialog = nullptr;
    QPageSetupDialog* PrintSetup = nullptr;

    // The main menu (never shown as a bar: its top-level items drop down from mn1 to mn8), the
    // popup menus of the word label and the editor, and the shortcut actions.
    QMenu* MainMenu = nullptr;
    lumarest::OwnerDrawMenu* SearchForWord = nullptr;
    lumarest::OwnerDrawMenu* MainCtrl_Popup = nullptr;
    QList<QAction*> MenuShortcutActions;

    // Menu items, by menu. Separators are found by name (findChild<QAction*>("N1")).
    QAction *File1 = nullptr, *Edit1 = nullptr, *Insert1 = nullptr, *Passage1 = nullptr,
            *Bars1 = nullptr, *Tools1 = nullptr, *Options1 = nullptr, *Help1 = nullptr;
    // File
    QAction *Createnewdocument1 = nullptr, *MoreNew1 = nullptr, *LaunchnewLumarestNotepad1 = nullptr,
            *WebBrowserWindow1 = nullptr, *mnFromClipboard = nullptr, *CreatenewfromFile1 = nullptr,
            *Savedocumentchanges1 = nullptr, *SavedocumentAs1 = nullptr, *SaveCopy1 = nullptr,
            *Opendocument1 = nullptr, *mnRefresh = nullptr, *Recentlyopen1 = nullptr, *N7 = nullptr,
            *rom_1 = nullptr, *rom_2 = nullptr, *rom_3 = nullptr, *rom_4 = nullptr, *rom_5 = nullptr,
            *mnOpenWith = nullptr, *ChangeList1 = nullptr, *OpenfromTheInternet1 = nullptr,
            *Printdocument1 = nullptr, *PrintSetup1 = nullptr, *SendviaEMail1 = nullptr,
            *FileSecurity1 = nullptr, *SaveEncrypted1 = nullptr, *OpenEncrypred1 = nullptr,
            *mnCreateBackupNow = nullptr, *ExitLumarestNotepad1 = nullptr;
    // Edit
    QAction *mnUndo = nullptr, *mnRedo = nullptr, *Copytext1 = nullptr, *Cuttext1 = nullptr,
            *mnPaste = nullptr, *ClipboardTools1 = nullptr, *ClearClipboard1 = nullptr,
            *Saveclipboardtofile1 = nullptr, *Setclipboardfromfile1 = nullptr,
            *CopyEntireDocument1 = nullptr, *CopyAppend1 = nullptr, *EntireDocument1 = nullptr,
            *Selection1 = nullptr, *mnCase = nullptr, *Uppercase1 = nullptr, *Lowercase1 = nullptr,
            *Sentence1 = nullptr, *SelectAll1 = nullptr, *FindTools1 = nullptr, *FindText1 = nullptr,
            *mnFindNext = nullptr, *Replace1 = nullptr, *FilesandFolders1 = nullptr, *Goto1 = nullptr,
            *mnUnicode = nullptr, *mnWordWrap = nullptr;
    // Insert and Passage
    QAction *TimeDate1 = nullptr, *Time1 = nullptr, *Date1 = nullptr, *TimeandDate1 = nullptr,
            *DateandTime1 = nullptr, *Number1 = nullptr, *SpecialCharactor1 = nullptr, *Passage2 = nullptr,
            *File2 = nullptr, *CreateModifyPassage1 = nullptr, *InsertManagePassages1 = nullptr;
    // Bars, Options, Help
    QAction *mnQuickText = nullptr, *mnWinampBar = nullptr, *mnProjectManager = nullptr,
            *mnSelectLib = nullptr, *LumarestNotepadOptions1 = nullptr, *WindowsIntergration1 = nullptr,
            *More1 = nullptr, *Proxysettings1 = nullptr, *MultipleMailAccounts1 = nullptr,
            *Checkforupdate1 = nullptr, *AboutLumarestNotepad1 = nullptr;
    // Tools
    QAction *HistoryManager1 = nullptr, *FileInformation1 = nullptr, *mnMyTools = nullptr,
            *ConfigureList1 = nullptr, *WindowsPrograms1 = nullptr, *Notepad1 = nullptr, *WordPad1 = nullptr,
            *ClipboardViewer1 = nullptr, *CharactorMap1 = nullptr, *Explorer1 = nullptr,
            *ControlPanel1 = nullptr, *InternetExplorer1 = nullptr, *Paint1 = nullptr,
            *Calculator1 = nullptr, *Encryption1 = nullptr, *EncryptFiles1 = nullptr,
            *DecryptFile1 = nullptr, *WebBrowser1 = nullptr, *LoadWebBrowser1 = nullptr,
            *WebBrowserPreview = nullptr, *RunDosWindowsProgram1 = nullptr;
    // SearchForWord popup
    QAction *srch1 = nullptr, *srch2 = nullptr, *srch3 = nullptr, *srch4 = nullptr;
    // MainCtrl_Popup
    QAction *pmUndo = nullptr, *pmRedo = nullptr, *Copy1 = nullptr, *Cut1 = nullptr, *pmPaste = nullptr,
            *SelectAll2 = nullptr, *FindText2 = nullptr;
    // MenuShortcutActions
    QAction *acNew = nullptr, *acSave = nullptr, *acOpen = nullptr, *acRefresh = nullptr,
            *acPrint = nullptr, *acBackupNow = nullptr, *acUndo = nullptr, *acRedo = nullptr,
            *acCopy = nullptr, *acCut = nullptr, *acPaste = nullptr, *acSelectAll = nullptr,
            *acGoto = nullptr, *acSpecialChar = nullptr, *acCreatePassage = nullptr,
            *acInsertPassage = nullptr, *acProjectManager = nullptr, *acHistory = nullptr,
            *acFileInfo = nullptr, *acRunWindowsProgram = nullptr, *acFind = nullptr,
            *acFindNext = nullptr, *acReplace = nullptr, *ViewInBrowser = nullptr;

    // The handler of that name from the command table; nullptr while it is not built.
    static Handler commandNamed(const QString& name);
    // The command table (Form_mainform_commands.cpp).
    static const CommandBinding Commands[];
    static const std::size_t CommandCount;

signals:
    // The window has closed for good: the program's message loop ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Construction steps (Form_mainform.cpp, Form_mainform_menus.cpp).
    void createEditor();
    void createActions();
    void createMenus();
    void createMenuButtons();
    void createToolButtons();
    void createCodeBarAndStatusBar();
    void createFileDialogs();
    void createPrintDialogs();
    void createPrintDialog();
    void layOutWindow();
    void connectEvents();

    // Runs a handler of the command table for a menu item, tool button or action.
    void runCommand(Handler handler, QObject* sender);
    int m_runningCommands = 0; // commands whose handler has not returned yet
    // Replaces the items after the first two of a program submenu by one item per name of the list,
    // each running Click.
    void rebuildProgramMenu(QAction* Submenu, const TLumarestList& List, bool Enabled, Handler Click);
    // The editor's font as the settings left it ("Font Name" only replaces a name it holds).
    QFont m_editorFont;
};

extern TMainForm* MainForm;

// The main window's first size, as a desktop sizes a new window: three quarters of the screen's
// available area each way, never smaller than the 494 by 366 pixels it is laid out for.
QSize DefaultWindowSize(const QSize& availableArea);
