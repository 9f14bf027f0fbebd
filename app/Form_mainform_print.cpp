// The File menu's printing commands: print the document and set up the page. Both work on the
// editor's one printer, so what the page setup chooses is what the next print uses.
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <exception>

#include "Form_mainform.h"
#include "Unit_tools.h"
#include "platform/RichEdit.h"
#include "settings/Unit_options.h"

void TMainForm::Printdocument1Click(QObject* Sender) {
    if (MainCtrl->isEmpty()) {
        ShowMessageBox("The file is empty so Lumarest Notepad won't print it!", "File empty!",
                       MB_OK | MB_ICONINFORMATION);
        return;
    }
    createPrintDialog();
    if (PrintDialog->exec() != QDialog::Accepted) return;

    bool printed = false;
    try {
        // The title names the job; it is set only now, so the dialog's default file name for a
        // print to a file never comes from an earlier document's title.
        const QString title = ReadBoolSetting("Show File Name on print") ? CurrentFileName : QString();
        printed = MainCtrl->print(title);
    } catch (const std::exception&) {
        printed = false;
    }
    if (!printed) {
        ShowMessageBox("Lumarest Notepad failed to print your document for some reason.  Review your Print "
                       "options, check your printer is working, that the correct driver is installed and "
                       "try again!",
                       "Cannot print right now!", MB_OK | MB_ICONERROR);
    }
}

void TMainForm::PrintSetup1Click(QObject* Sender) {
    // Accepted or not, the printer keeps whatever the dialog applied to it.
    PrintSetup->exec();
}
