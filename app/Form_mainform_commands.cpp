// The command table of the main window: every handler that a menu item, tool button, popup item
// or shortcut action runs, by name. The menus, tool buttons and actions name their handler; this
// table gives it. To wire a command, declare the handler in Form_mainform.h (in its menu's block)
// and replace nullptr here with its address. Until then the items that run it are disabled.
#include "Form_mainform.h"

#include <QHash>

const TMainForm::CommandBinding TMainForm::Commands[] = {
    // File menu
    {"File1Click", &TMainForm::File1Click},
    {"Createnewdocument1Click", &TMainForm::Createnewdocument1Click},
    {"MoreNew1Click", &TMainForm::MoreNew1Click},
    {"LaunchnewLumarestNotepad1Click", &TMainForm::LaunchnewLumarestNotepad1Click},
    {"mnFromClipboardClick", &TMainForm::mnFromClipboardClick},
    {"CreatenewfromFile1Click", &TMainForm::CreatenewfromFile1Click},
    {"Savedocumentchanges1Click", &TMainForm::Savedocumentchanges1Click},
    {"SavedocumentAs1Click", &TMainForm::SavedocumentAs1Click},
    {"SaveCopy1Click", &TMainForm::SaveCopy1Click},
    {"Opendocument1Click", &TMainForm::Opendocument1Click},
    {"mnRefreshClick", &TMainForm::mnRefreshClick},
    {"Recentlyopen1Click", &TMainForm::Recentlyopen1Click},
    {"rom_5Click", &TMainForm::rom_5Click},
    {"mnCreateBackupNowClick", &TMainForm::mnCreateBackupNowClick},
    {"ExitLumarestNotepad1Click", &TMainForm::ExitLumarestNotepad1Click},
    {"BackupTimerTimer", &TMainForm::BackupTimerTimer},
    // Edit menu and the editor's popup
    {"Edit1Click", &TMainForm::Edit1Click},
    {"MainCtrl_PopupPopup", &TMainForm::MainCtrl_PopupPopup},
    {"mnUndoClick", &TMainForm::mnUndoClick},
    {"mnRedoClick", &TMainForm::mnRedoClick},
    {"Copytext1Click", &TMainForm::Copytext1Click},
    {"Cuttext1Click", &TMainForm::Cuttext1Click},
    {"mnPasteClick", &TMainForm::mnPasteClick},
    {"Createnewdc", &TMainForm::Createnewdc},
    {"Saveclipboardtofile1Click", &TMainForm::Saveclipboardtofile1Click},
    {"Setclipboardfromfile1Click", &TMainForm::Setclipboardfromfile1Click},
    {"CopyEntireDocument1Click", &TMainForm::CopyEntireDocument1Click},
    {"EntireDocument1Click", &TMainForm::EntireDocument1Click},
    {"Selection1Click", &TMainForm::Selection1Click},
    {"SelectCaseFunc", &TMainForm::SelectCaseFunc},
    {"SelectAll1Click", &TMainForm::SelectAll1Click},
    {"FindTools1Click", &TMainForm::FindTools1Click},
    {"FindText1Click", &TMainForm::FindText1Click},
    {"mnFindNextClick", &TMainForm::mnFindNextClick},
    {"Replace1Click", &TMainForm::Replace1Click},
    {"mnUnicodeClick", &TMainForm::mnUnicodeClick},
    {"mnWordWrapClick", &TMainForm::mnWordWrapClick},
    {"InsertDateAndTimeValues", &TMainForm::InsertDateAndTimeValues},
    {"File2Click", &TMainForm::File2Click},
    // Printing, web search and outside programs
    {"WebBrowserWindow1Click", &TMainForm::WebBrowserWindow1Click},
    {"Printdocument1Click", &TMainForm::Printdocument1Click},
    {"PrintSetup1Click", &TMainForm::PrintSetup1Click},
    {"FilesandFolders1Click", &TMainForm::FilesandFolders1Click},
    {"Notepad1Click", &TMainForm::Notepad1Click},
    {"WordPad1Click", &TMainForm::WordPad1Click},
    {"ClipboardViewer1Click", &TMainForm::ClipboardViewer1Click},
    {"CharactorMap1Click", &TMainForm::CharactorMap1Click},
    {"Explorer1Click", &TMainForm::Explorer1Click},
    {"ControlPanel1Click", &TMainForm::ControlPanel1Click},
    {"InternetExplorer1Click", &TMainForm::InternetExplorer1Click},
    {"Paint1Click", &TMainForm::Paint1Click},
    {"Calculator1Click", &TMainForm::Calculator1Click},
    {"WebBrowser1Click", &TMainForm::WebBrowser1Click},
    {"WebBrowserPreviewClick", &TMainForm::WebBrowserPreviewClick},
    {"SearchForWordPopup", &TMainForm::SearchForWordPopup},
    {"srch1Click", &TMainForm::srch1Click},
    {"srch2Click", &TMainForm::srch2Click},
    {"srch3Click", &TMainForm::srch3Click},
    {"srch4Click", &TMainForm::srch4Click},
    // Go to, special characters, file information, about box
    {"Goto1Click", &TMainForm::Goto1Click},
    {"SpecialCharactor1Click", &TMainForm::SpecialCharactor1Click},
    {"FileInformation1Click", &TMainForm::FileInformation1Click},
    {"AboutLumarestNotepad1Click", &TMainForm::AboutLumarestNotepad1Click},
    // Options dialog, floating bars, number conversion
    {"LumarestNotepadOptions1Click", &TMainForm::LumarestNotepadOptions1Click},
    {"Bars1Click", &TMainForm::Bars1Click},
    {"mnQuickTextClick", &TMainForm::mnQuickTextClick},
    {"mnWinampBarClick", &TMainForm::mnWinampBarClick},
    {"Number1Click", &TMainForm::Number1Click},
    // Program lists, history manager, run program
    {"mnOpenWithClick", &TMainForm::mnOpenWithClick},
    {"ChangeList1Click", &TMainForm::ChangeList1Click},
    {"mnMyToolsClick", &TMainForm::mnMyToolsClick},
    {"ConfigureList1Click", &TMainForm::ConfigureList1Click},
    {"HistoryManager1Click", &TMainForm::HistoryManager1Click},
    {"RunDosWindowsProgram1Click", &TMainForm::RunDosWindowsProgram1Click},
    // Windows integration, encryption, passages, codebase, project manager
    {"WindowsIntergration1Click", &TMainForm::WindowsIntergration1Click},
    {"SaveEncrypted1Click", &TMainForm::SaveEncrypted1Click},
    {"OpenEncrypred1Click", &TMainForm::OpenEncrypred1Click},
    {"GoEncryptAndDecrypt", &TMainForm::GoEncryptAndDecrypt},
    {"CreateModifyPassage1Click", &TMainForm::CreateModifyPassage1Click},
    {"InsertManagePassages1Click", &TMainForm::InsertManagePassages1Click},
    {"mnSelectLibClick", &TMainForm::mnSelectLibClick},
    {"mnProjectManagerClick", &TMainForm::mnProjectManagerClick},
    // Internet services
    {"OpenfromTheInternet1Click", &TMainForm::OpenfromTheInternet1Click},
    {"SendviaEMail1Click", &TMainForm::SendviaEMail1Click},
    {"Proxysettings1Click", &TMainForm::Proxysettings1Click},
    {"MultipleMailAccounts1Click", &TMainForm::MultipleMailAccounts1Click},
    {"Checkforupdate1Click", &TMainForm::Checkforupdate1Click},
};

const std::size_t TMainForm::CommandCount = std::size(TMainForm::Commands);

TMainForm::Handler TMainForm::commandNamed(const QString& name) {
    static const QHash<QString, Handler> byName = [] {
        QHash<QString, Handler> table;
        for (const auto& binding : Commands) table.insert(QString::fromLatin1(binding.name), binding.handler);
        return table;
    }();
    const auto found = byName.constFind(name);
    if (found == byName.constEnd()) {
        // A name in the menu tables that the command table does not know: a typing error there.
        qCritical("TMainForm: no command named %s", qPrintable(name));
        return nullptr;
    }
    return *found;
}
