// The Passage menu's commands (also the Insert menu's "&Passage" and its tool button): the
// passage dialogs, each owned by the main window and freed when it closes.
#include "Form_mainform.h"
#include "passages/Form_createpassage.h"
#include "passages/Form_insertpassae.h"

void TMainForm::InsertManagePassages1Click(QObject* Sender) {
    auto* dialog = new TInsertPassage(this);
    dialog->exec();
    delete dialog;
}

void TMainForm::CreateModifyPassage1Click(QObject* Sender) {
    auto* dialog = new TCreatePassage(this);
    dialog->exec();
    delete dialog;
}
