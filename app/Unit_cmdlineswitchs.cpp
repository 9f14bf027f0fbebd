/*
 * Finds switches among the arguments by their leading hyphen and maps an action code to a
 * main-window command; the print code calls through MainForm, so the main window must already
 * exist.
 */
#include "Unit_cmdlineswitchs.h"

#include "Form_mainform.h"
#include "Unit_tools.h"

namespace {
// The only character that introduces a switch.
const QChar kSwitchCharacter = u'-';
} // namespace

bool FindCmdLineSwitch(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments) {
        if (argument.startsWith(kSwitchCharacter) && argument.mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void ExecuteSwitchAction(int code) {
    switch (code) {
    case SwitchPrint:
        // MainForm is passed as the sender, as a menu click would pass it.
        MainForm->Printdocument1Click(MainForm);
        break;
    case SwitchOpenFile:
        OpenDocumentWithDialog();
        break;
    default:
        break;
    }
}
