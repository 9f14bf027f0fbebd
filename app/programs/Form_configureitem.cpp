/*
 * A dialog edits one of two program lists in memory. SetupList binds it to OpenWithList or
 * MyToolsList and fills the box. Add, Edit and Remove each change ConfiguredList, then refill the
 * box through RefreshItems, which also resets Edit and Remove. Add and Edit run a nested
 * TAddEditItem through runItemDialog, whose AcceptEntry hook asks refusalOf before that dialog may
 * close. Every handler dereferences ConfiguredList, which is null until SetupList. Every close
 * passes through done, which saves the whole list under "Data/".
 */
#include "programs/Form_configureitem.h"

#include <QLabel>
#include <QLineEdit>

#include "LumarestNotepad.h"
#include "Lumarestlist.h"
#include "Unit_tools.h"
#include "platform/AccessibleNames.h"
#include "platform/Colors.h"
#include "platform/StringList.h"
#include "programs/Form_addedititem.h"

TConfigureList* ConfigureList = nullptr;

namespace {

// The text names the same rules IsStorableListEntry checks, so one refusal covers every way an
// entry can fail them.
const char* const kCannotBeStored = "The program name cannot contain a colon (:), and neither field can "
                                    "contain a line break.  Please change them and try again!";

void refuseAction(const QString& text) {
    ShowMessageBox(text, QStringLiteral("Cannot preform action!"), MB_OK | MB_ICONERROR);
}

} // namespace

// Only the name is tested for a colon, so a program such as "/opt/a:b" is taken. Both '\n' and
// '\r' count as line breaks in either field.
bool IsStorableListEntry(const QString& Name, const QString& Program) {
    const auto hasLineBreak = [](const QString& text) { return text.contains('\n') || text.contains('\r'); };
    return !Name.contains(':') && !hasLineBreak(Name) && !hasLineBreak(Program);
}

TConfigureList::TConfigureList(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Configure Item"), QString(), 333, 258) {
    Label1 = new QLabel(QStringLiteral("Item to configure: "), this);
    Label1->move(12, 72);
    Label1->adjustSize();
    lbItemToConfig = new QLabel(this);
    lbItemToConfig->setObjectName(QStringLiteral("lbItemToConfig"));
    lbItemToConfig->move(116, 72);

    ListItems = new TAutoListBox(this);
    ListItems->setObjectName(QStringLiteral("ListItems"));
    ListItems->setGeometry(12, 92, 217, 121);
    ListItems->SetItemColor(15000804); // red 228, green 228, blue 228
    ListItems->SetFontColor(8404992);  // red 0, green 64, blue 128
    lumarest::nameAfterLabel(ListItems, Label1);

    const auto makeButton = [this](const char* caption, int left, int top) {
        auto* button = new TLumarestButton(this);
        button->setText(QLatin1String(caption));
        button->setGeometry(left, top, 80, 23);
        return button;
    };
    LumarestButton1 = makeButton("&Add Item", 240, 92);
    btnEdit = makeButton("&Edit Item", 240, 120);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    // Edit and Remove start disabled; ListItemsClick enables them once a row is selected.
    btnEdit->setEnabled(false);
    btnRemove = makeButton("&Remove Item", 240, 148);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemove->setEnabled(false);
    LumarestButton4 = makeButton("&Done", 244, 228);
    LumarestButton4->setDefault(true);
    // Done is both the default and the cancel button, and its click only calls close, so Enter,
    // Escape and the button all end in done and the save.
    LumarestButton4->setCancel(true);

    // itemSelectionChanged follows selection changes from both mouse and keyboard, so the buttons
    // track the selection either way.
    connect(ListItems, &QListWidget::itemSelectionChanged, this, [this] { ListItemsClick(ListItems); });
    connect(LumarestButton1, &QPushButton::clicked, this, [this] { LumarestButton1Click(LumarestButton1); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(btnEdit); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(btnRemove); });
    connect(LumarestButton4, &QPushButton::clicked, this, [this] { LumarestButton4Click(LumarestButton4); });
}

void TConfigureList::SetupList(const QString& FileName, const QString& LabelText, int Kind) {
    ListFileName = FileName;
    lbItemToConfig->setText(LabelText);
    lbItemToConfig->adjustSize();
    ConfiguredList = Kind == 1 ? OpenWithList : MyToolsList;
    RefreshItems();
}

void TConfigureList::RefreshItems() {
    ListItems->clear();
    ListItems->addItems(lumarest::splitLines(ConfiguredList->GetKeys()));
    // The selection is cleared and ListItemsClick is called directly, so after any refill Edit and
    // Remove are disabled until the user picks a row again.
    ListItems->setCurrentRow(-1);
    ListItems->clearSelection();
    ListItemsClick(ListItems);
}

void TConfigureList::ListItemsClick(QObject*) {
    // Selected() gives the empty text when no row is selected; the handlers below use the same
    // test.
    const bool selected = !ListItems->Selected().isEmpty();
    btnEdit->setEnabled(selected);
    btnRemove->setEnabled(selected);
}

bool TConfigureList::runItemDialog(const QString& fixedName, const QString& program, QString& name,
                                   QString& newProgram) {
    // The global AddEditItem points at the nested dialog only while it runs and is reset to null
    // once it is deleted.
    AddEditItem = new TAddEditItem(this);
    // An empty fixedName means a new entry with both fields editable. Otherwise the name is
    // read-only and painted in button colours, and both fields are prefilled.
    if (!fixedName.isEmpty()) {
        AddEditItem->ProgramName->setReadOnly(true);
        QPalette palette = AddEditItem->ProgramName->palette();
        palette.setColor(QPalette::Base, lumarest::colorFromValue(clBtnFace));
        palette.setColor(QPalette::Text, lumarest::colorFromValue(
                                             lumarest::systemColorValue(lumarest::SystemColor::ButtonText)));
        AddEditItem->ProgramName->setPalette(palette);
        AddEditItem->ProgramName->setText(fixedName);
        AddEditItem->ProgramFile->setText(program);
    }
    TAddEditItem* dialog = AddEditItem;
    // isNew is fixed when the dialog opens. Only a new entry is checked for a duplicate name,
    // because an edited entry's own name is always found in the list.
    dialog->AcceptEntry = [this, dialog, isNew = fixedName.isEmpty()] {
        const QString refusal = refusalOf(dialog->ProgramName->text(), dialog->ProgramFile->text(), isNew);
        if (refusal.isEmpty()) return true;
        refuseAction(refusal);
        return false;
    };
    Deactivate();
    // Deactivate and Activate bracket the nested exec, so this dialog looks inactive only while
    // the entry dialog is open.
    const bool confirmed = AddEditItem->exec() == mrOk;
    Activate();
    // Both fields are read even on Cancel, before the dialog is deleted; callers ignore them when
    // the result is false.
    name = AddEditItem->ProgramName->text();
    newProgram = AddEditItem->ProgramFile->text();
    delete AddEditItem;
    AddEditItem = nullptr;
    return confirmed;
}

QString TConfigureList::refusalOf(const QString& name, const QString& program, bool isNew) const {
    if (!IsStorableListEntry(name, program)) return QLatin1String(kCannotBeStored);
    // A new name already in the list is refused. For example, adding "Editor" when
    // IndexOfKey("Editor") is 0 gives this message instead of the empty text.
    if (isNew && ConfiguredList->IndexOfKey(name) >= 0)
        return QStringLiteral("This item already exists.  You must either remove the current item and add "
                              "the new item or edit the current item!");
    return QString();
}

void TConfigureList::LumarestButton1Click(QObject*) {
    QString name, program;
    if (!runItemDialog(QString(), QString(), name, program)) return;
    // The entry was already accepted by refusalOf inside the dialog, so it is added as it stands.
    ConfiguredList->AddItem(name, program);
    RefreshItems();
}

void TConfigureList::btnEditClick(QObject*) {
    const QString selected = ListItems->Selected();
    if (selected.isEmpty()) return;
    QString name, program;
    if (!runItemDialog(selected, ConfiguredList->ValueOfKey(selected), name, program)) return;
    // The returned name is ignored because it was read-only; only the program at the selected
    // key's index changes.
    ConfiguredList->SetValueAt(ConfiguredList->IndexOfKey(selected), program);
    RefreshItems();
}

void TConfigureList::btnRemoveClick(QObject*) {
    const QString name = ListItems->Selected();
    if (name.isEmpty()) return;
    const int answer = ShowMessageBox("Are you sure you want to remove \"" + name + "\" from the list?",
                                      QStringLiteral("Remove from list?"), MB_YESNO | MB_ICONERROR);
    // Only an explicit Yes removes the entry; No or closing the box leaves the list unchanged.
    if (answer != IDYES) return;
    ConfiguredList->DeleteItem(ConfiguredList->IndexOfKey(name));
    RefreshItems();
}

void TConfigureList::LumarestButton4Click(QObject*) {
    close();
}

void TConfigureList::FormCloseQuery(QObject*, bool& CanClose) {
    // The whole list is written to GetProgramPath("Data/") plus ListFileName. On failure the
    // in-memory list keeps every change, and the user is told it lasts until restart.
    if (!ConfiguredList->SaveToFile(GetProgramPath("Data/") + ListFileName))
        ShowMessageBox(
            QStringLiteral("Lumarest Notepad could not update the file that holds the list data.  The "
                           "tool you have just configured will work like the updated version until "
                           "you restart Lumarest Notepad!"),
            QStringLiteral("Cannot update file!"), MB_OK | MB_ICONERROR);
    CanClose = true;
}

void TConfigureList::done(int result) {
    bool canClose = true;
    // FormCloseQuery runs before the base done, so the list is saved on Done, Escape or the
    // window's close box alike.
    FormCloseQuery(this, canClose);
    if (canClose) TBaseForm::done(result);
}
