// Commands that hand the document or a word of it to something outside the editor: web search for
// the word at the caret, the Windows tools, the desktop's search, addresses detected in the text and
// the separate browser program. Everything goes through the shell, with argument lists only.
#include <QAction>

#include "Form_mainform.h"
#include "Unit_tools.h"
#include "Unit_weblinks.h"
#include "platform/RichEdit.h"
#include "platform/Shell.h"

namespace {

// The browser program beside the program, started empty or on the current document.
const char* const kBrowserProgram = "Data/lumbrowse.exe";

void searchForWordAtCaret(TMainForm* window, SearchService service) {
    // Opening the browser may fail unseen: the search simply does not come up.
    lumarest::shellOpen(SearchAddress(service, window->MainCtrl->wordAtCaret().trimmed()));
}

} // namespace

// ---- Web search ----------------------------------------------------------------------------------

void TMainForm::SearchForWordPopup(QObject* Sender) {
    // Greyed, never hidden, whatever "Hide disabled menu items" says: the popup stays recognisable.
    const bool hasWord = !MainCtrl->wordAtCaret().trimmed().isEmpty();
    for (QAction* item : {srch1, srch2, srch3, srch4})
        item->setEnabled(hasWord);
}

void TMainForm::srch1Click(QObject* Sender) {
    searchForWordAtCaret(this, SearchMsn);
}

void TMainForm::srch2Click(QObject* Sender) {
    searchForWordAtCaret(this, SearchYahoo);
}

void TMainForm::srch3Click(QObject* Sender) {
    searchForWordAtCaret(this, SearchGoogle);
}

void TMainForm::srch4Click(QObject* Sender) {
    searchForWordAtCaret(this, SearchAltavista);
}

// ---- Windows tools -------------------------------------------------------------------------------

void TMainForm::Notepad1Click(QObject* Sender) {
    RunWindowsTool("notepad.exe");
}

void TMainForm::WordPad1Click(QObject* Sender) {
    RunWindowsTool("write.exe");
}

void TMainForm::ClipboardViewer1Click(QObject* Sender) {
    RunWindowsTool("clipbrd.exe");
}

void TMainForm::CharactorMap1Click(QObject* Sender) {
    RunWindowsTool("charmap.exe");
}

void TMainForm::Explorer1Click(QObject* Sender) {
    RunWindowsTool("explorer.exe");
}

void TMainForm::ControlPanel1Click(QObject* Sender) {
    RunWindowsTool("control.exe");
}

void TMainForm::InternetExplorer1Click(QObject* Sender) {
    RunWindowsTool("iexplore.exe");
}

void TMainForm::Paint1Click(QObject* Sender) {
    RunWindowsTool("mspaint.exe");
}

void TMainForm::Calculator1Click(QObject* Sender) {
    RunWindowsTool("calc.exe");
}

void TMainForm::RunWindowsTool(const QString& ProgramFileName) {
    const int result = lumarest::shellOpen(ProgramFileName);
    if (lumarest::shellSucceeded(result)) return;
    ShowMessageBox("Lumarest Notepad could not start the requested Windows Component.  You can look in the "
                   "Lumarest Notepad Help Files for information about the error code.\n\nThe error code "
                   "was: " +
                       QString::number(result),
                   "Cannot start Windows Tool.", MB_OK | MB_ICONERROR);
}

// ---- The desktop's search ------------------------------------------------------------------------

void TMainForm::FilesandFolders1Click(QObject* Sender) {
    lumarest::shellFind(ProgramFolder());
}

// ---- Detected addresses --------------------------------------------------------------------------

void TMainForm::MainCtrlURLClick(QObject* Sender, const QString& URL, Qt::MouseButton Button) {
    if (Button != Qt::LeftButton) return;
    // The whole address, wrapped where it is longer than the box is wide.
    const QString question =
        "Would you like to use your Web Browser to connect to:\n" + WrappableAddress(URL) + "?";
    if (ShowMessageBox(question, "Go online?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The question promises the web browser: a local file or another program's address is not
    // handed to the desktop, which would open or run whatever it associates with it.
    const QString address = WebAddressToOpen(URL);
    if (address.isEmpty()) {
        ShowMessageBox("Lumarest Notepad only opens web addresses (http, https, ftp and www.) and e-mail "
                       "addresses (mailto) in your Web Browser.",
                       "Cannot open this address!", MB_OK | MB_ICONERROR);
        return;
    }
    lumarest::shellOpen(address);
}

// ---- The browser program -------------------------------------------------------------------------

void TMainForm::WebBrowser1Click(QObject* Sender) {
    SetMenuItemAvailable(WebBrowserPreview, !CurrentFileName.isEmpty());
}

void TMainForm::WebBrowserWindow1Click(QObject* Sender) {
    lumarest::shellStart(GetProgramPath(kBrowserProgram), {});
}

void TMainForm::WebBrowserPreviewClick(QObject* Sender) {
    // The saved file, by its full name as one argument (empty for an unnamed document).
    lumarest::shellStart(GetProgramPath(kBrowserProgram), {CurrentFileName});
}
