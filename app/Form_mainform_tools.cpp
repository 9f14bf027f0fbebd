// The commands that open the tool dialogs: go to, special characters, number conversion, file
// information, the about box and the desktop integration. Each dialog is created by its command,
// kept in its global pointer while it runs, and deleted whatever its result.
#include <utility>

#include "Form_mainform.h"
#include "tools/Form_aboutbox.h"
#include "tools/Form_fileinformation.h"
#include "tools/Form_goto.h"
#include "tools/Form_insertcharacter.h"
#include "tools/Form_insertnumber.h"
#include "tools/Form_setupfiletypes.h"

namespace {

// Shows a dialog made by the command and deletes it afterwards; `shown` decides whether it is
// shown at all.
template <typename Dialog, typename Check> void runDialog(Dialog*& pointer, Dialog* dialog, Check shown) {
    pointer = dialog;
    if (shown(dialog)) dialog->exec();
    delete std::exchange(pointer, nullptr);
}

template <typename Dialog> void runDialog(Dialog*& pointer, Dialog* dialog) {
    runDialog(pointer, dialog, [](Dialog*) { return true; });
}

} // namespace

void TMainForm::Goto1Click(QObject*) {
    runDialog(GoTo, new TGoTo(this), [](TGoTo* dialog) { return dialog->PrepareGoTo(); });
}

void TMainForm::SpecialCharactor1Click(QObject*) {
    runDialog(InsertCharacter, new TInsertCharacter(this));
}

void TMainForm::Number1Click(QObject*) {
    runDialog(InsertNumber, new TInsertNumber(this));
}

void TMainForm::FileInformation1Click(QObject*) {
    runDialog(FileInformation, new TFileInformation(this));
}

void TMainForm::AboutLumarestNotepad1Click(QObject*) {
    runDialog(AboutBox, new TAboutBox(this));
}

void TMainForm::WindowsIntergration1Click(QObject*) {
    // Without its File Types list the dialog is not shown; the class is registered all the same.
    runDialog(SetupFileTypes, new TSetupFileTypes(this),
              [](TSetupFileTypes* dialog) { return dialog->LoadFileTypesList(); });
}
