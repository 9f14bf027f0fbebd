/*
 * Dialog that inserts, deletes or creates passages. The list is filled from ListPassages at start,
 * after a delete and after the create dialog closes. The list's selection enables Insert and
 * Delete through PsgListClick. Insert loads the passage, hands its text to InsertTextAtCaret and
 * closes. Create runs TCreatePassage modally while this dialog is deactivated. InsertPassage
 * points at the latest instance until that one is destroyed.
 */
#include "passages/Form_insertpassae.h"

#include <QLabel>

#include "Unit_tools.h"
#include "passages/Form_createpassage.h"
#include "passages/Unit_passages.h"
#include "platform/AccessibleNames.h"

TInsertPassage* InsertPassage = nullptr;

namespace {

constexpr TColor kPaleYellow = 14811135; // red 255, green 255, blue 225

TLumarestButton* dialogButton(QWidget* dialog, const char* name, const char* caption, int left, int top) {
    auto* button = new TLumarestButton(dialog);
    button->setObjectName(QLatin1String(name));
    button->setText(QLatin1String(caption));
    button->setGeometry(left, top, 80, 23);
    return button;
}

// Cleared and refilled, so the list shows the folder as it is now; any selection is gone
// afterwards.
void fillList(TAutoListBox* list) {
    QStringList names;
    ListPassages(names);
    list->clear();
    list->addItems(names);
}

} // namespace

TInsertPassage::TInsertPassage(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Insert Passage"),
                QStringLiteral("Here you can manage and insert passages you have created."), 401, 367) {
    InsertPassage = this;
    Label1 = new QLabel(QStringLiteral("Currently installed passages: "), this);
    Label1->move(12, 66);
    Label1->adjustSize();

    PsgList = new TAutoListBox(this);
    PsgList->setObjectName(QStringLiteral("PsgList"));
    PsgList->setGeometry(12, 84, 377, 240);
    PsgList->SetItemColor(kPaleYellow);
    PsgList->SetFontColor(clBlack);
    lumarest::nameAfterLabel(PsgList, Label1);

    btnDelete = dialogButton(this, "btnDelete", "&Delete Passage", 12, 334);
    // Both this and Insert stay disabled until an item is selected.
    btnDelete->setEnabled(false);
    LumarestButton1 = dialogButton(this, "LumarestButton1", "&Create passage", 100, 334);
    LumarestButton2 = dialogButton(this, "LumarestButton2", "&Cancel", 221, 334);
    LumarestButton2->setModalResult(mrCancel);
    LumarestButton2->setCancel(true);
    btnOK = dialogButton(this, "btnOK", "&Insert", 309, 334);
    btnOK->setDefault(true);
    btnOK->setEnabled(false);

    // A selection made with the keyboard counts as a click, as it does for a Windows list box.
    connect(PsgList, &QListWidget::itemSelectionChanged, this, [this] { PsgListClick(PsgList); });
    // A double-click goes straight to btnOKClick, which reads the selection again and does nothing
    // when it is empty.
    connect(PsgList, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(PsgList); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(btnOK); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(btnDelete); });
    connect(LumarestButton1, &QPushButton::clicked, this, [this] { LumarestButton1Click(LumarestButton1); });

    // The arrow keys choose a passage as soon as the dialog opens.
    PsgList->setFocus();

    FormCreate(this);
}

TInsertPassage::~TInsertPassage() {
    if (InsertPassage == this) InsertPassage = nullptr;
}

void TInsertPassage::FormCreate(QObject*) {
    fillList(PsgList);
}

void TInsertPassage::PsgListClick(QObject*) {
    const bool selected = !PsgList->Selected().isEmpty();
    btnOK->setEnabled(selected);
    btnDelete->setEnabled(selected);
}

void TInsertPassage::btnOKClick(QObject*) {
    const QString name = PsgList->Selected();
    if (name.isEmpty()) return;
    QString text;
    // On failure text stays empty and nothing is inserted.
    if (!LoadPassage(name, text)) return; // reported; the dialog stays open
    InsertTextAtCaret(text, 0);
    done(mrOk);
}

void TInsertPassage::btnDeleteClick(QObject*) {
    const QString name = PsgList->Selected();
    if (!name.isEmpty() &&
        ShowMessageBox("Are you sure you want to delete the page called \"" + name + "\" from your system?",
                       "Delete passage?", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // DeletePassage reports nothing, so the failure is shown here. The list is refilled
        // whether the delete worked or not.
        if (!DeletePassage(name))
            ShowMessageBox("Lumarest Notepad could not delete the selected passage for some reason!",
                           "Cannot delete passage!", MB_OK | MB_ICONERROR);
        fillList(PsgList);
    }
    // Runs on every path, including No and an empty selection, so both buttons match what is
    // selected after any refill.
    PsgListClick(PsgList);
}

void TInsertPassage::LumarestButton1Click(QObject*) {
    // Deactivate and Activate bracket the nested modal dialog. The dialog is deleted right after
    // exec, and the list is refilled so a new passage appears.
    Deactivate();
    auto* dialog = new TCreatePassage(this);
    dialog->exec();
    delete dialog;
    Activate();
    fillList(PsgList);
}
