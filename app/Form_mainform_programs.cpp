// The program lists ("Open With" in the File menu, "My Tools" in the Tools menu), the history
// manager and the run-program tool of the Tools menu.
#include <QAction>

#include "Form_mainform.h"
#include "LumarestNotepad.h"
#include "Unit_tools.h"
#include "platform/OwnerDrawMenu.h"
#include "platform/Shell.h"
#include "platform/StringList.h"
#include "programs/Form_configureitem.h"
#include "programs/Form_history.h"
#include "programs/Form_runwindowsdoscommand.h"

namespace {

// Shows a dialog of the main window modally through its global pointer and frees it afterwards.
template <typename Dialog, typename Prepare>
void showDialog(Dialog*& dialog, TMainForm* owner, Prepare prepare) {
    dialog = new Dialog(owner);
    prepare(dialog);
    dialog->exec();
    delete dialog;
    dialog = nullptr;
}

// Starts the program of a list entry, found by the name the menu item keeps (its caption may have
// gained an accelerator from the desktop). A program that does not start is not reported.
void runListEntry(const TLumarestList& list, const QString& name, const QStringList& arguments) {
    const int index = list.IndexOfKey(name);
    const QString program = index >= 0 ? list.ValueAt(index) : QString();
    if (program.isEmpty()) {
        ShowMessageBox(QStringLiteral("There was an error reading the selected/specified value!"),
                       QStringLiteral("Error getting value!"), MB_OK | MB_ICONERROR);
        return;
    }
    lumarest::shellStart(program, arguments);
}

} // namespace

void TMainForm::rebuildProgramMenu(QAction* Submenu, const TLumarestList& List, bool Enabled,
                                   Handler Click) {
    auto* menu = qobject_cast<lumarest::OwnerDrawMenu*>(Submenu->menu());
    Q_ASSERT(menu);
    const QList<QAction*> items = menu->actions();
    // The first two items (the list command and its separator) stay.
    for (qsizetype i = 2; i < items.size(); ++i)
        delete items[i];
    for (const QString& name : lumarest::splitLines(List.GetKeys())) {
        auto* item = new QAction(name, menu);
        item->setData(name);
        // Shown greyed while unavailable, whatever "Hide disabled menu items" says.
        item->setEnabled(Enabled);
        menu->setItemHandlers(
            item,
            [this](QAction* item, QPainter& canvas, QRect rect, bool selected) {
                DynamicMenuDrawItem(item, canvas, rect, selected);
            },
            [this](QAction* item, QPainter& canvas, int& height, int& width) {
                MeasureItem(item, canvas, height, width);
            });
        connect(item, &QAction::triggered, this, [this, Click, item] { runCommand(Click, item); });
        menu->addAction(item);
    }
}

void TMainForm::mnOpenWithClick(QObject* Sender) {
    rebuildProgramMenu(mnOpenWith, *OpenWithList, !GetCurrentFileName().isEmpty(),
                       &TMainForm::OpenWithItemClick);
}

void TMainForm::mnMyToolsClick(QObject* Sender) {
    rebuildProgramMenu(mnMyTools, *MyToolsList, true, &TMainForm::MyToolsItemClick);
}

void TMainForm::DynamicMenuDrawItem(QAction* Item, QPainter& Canvas, QRect Rect, bool Selected) {
    DrawMenuItems(Item, Canvas, Rect, Selected);
}

void TMainForm::OpenWithItemClick(QObject* Sender) {
    auto* item = qobject_cast<QAction*>(Sender);
    if (!item) return;
    // The document as it is on disk, as one argument whatever its name holds; it is not saved first.
    runListEntry(*OpenWithList, item->data().toString(), {CurrentFileName});
}

void TMainForm::MyToolsItemClick(QObject* Sender) {
    auto* item = qobject_cast<QAction*>(Sender);
    if (!item) return;
    runListEntry(*MyToolsList, item->data().toString(), {});
}

void TMainForm::ChangeList1Click(QObject* Sender) {
    showDialog(ConfigureList, this, [](TConfigureList* dialog) {
        dialog->SetupList(QStringLiteral("Open With List.u"), QStringLiteral("Open With Menu Items"), 1);
    });
}

void TMainForm::ConfigureList1Click(QObject* Sender) {
    showDialog(ConfigureList, this, [](TConfigureList* dialog) {
        dialog->SetupList(QStringLiteral("My Tools List.u"), QStringLiteral("My Tools Menu Items"), 2);
    });
}

void TMainForm::HistoryManager1Click(QObject* Sender) {
    showDialog(FormHistory, this, [](TFormHistory*) {});
}

void TMainForm::RunDosWindowsProgram1Click(QObject* Sender) {
    showDialog(RunWindowsDosCommand, this, [](TRunWindowsDosCommand*) {});
}
