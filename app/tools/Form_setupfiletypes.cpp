/*
 * Runs the Setup File Types dialog. The list box shows extensions, and Add and Remove only record
 * changes in AddedExtensions and RemovedExtensions. OK applies them: it first reverts each removed
 * extension, then associates each added one through the file-type functions, and saves the File
 * Types list, whose lines map an extension to the class it had before. The three globals hold this
 * state; FormCreate rebuilds them when a dialog is created and the destructor frees them. Cancel
 * closes without applying the recorded changes, leaving only the file class written at creation.
 */
#include "tools/Form_setupfiletypes.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "Lumarestlist.h"
#include "Unit_tools.h"
#include "platform/AccessibleNames.h"
#include "platform/StringList.h"
#include "tools/ToolDialogParts.h"
#include "tools/Unit_filetypes.h"

// Owned by the dialog: FormCreate replaces them with fresh objects, the destructor frees them and
// sets them to null, and OK frees FileTypesList early.
TSetupFileTypes* SetupFileTypes = nullptr;
TLumarestList* FileTypesList = nullptr;
lumarest::StringList* AddedExtensions = nullptr;
lumarest::StringList* RemovedExtensions = nullptr;

namespace {

const QString kUpdateErrorCaption = QStringLiteral("Erros while updateing!");
const QString kSupportAddress = QStringLiteral("support@lumarest.com");

QString fileTypesListPath() {
    return GetProgramPath(QStringLiteral("Data\\")) + QStringLiteral("File Types.u");
}

// Extensions are the same whatever their capitals.
int indexOfExtension(const QStringList& extensions, const QString& extension) {
    for (int i = 0; i < extensions.size(); ++i)
        if (extensions[i].compare(extension, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool holdsExtension(const QStringList& extensions, const QString& extension) {
    return indexOfExtension(extensions, extension) >= 0;
}

QStringList listItems(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The extensions of the File Types list, one per line.
QStringList listedExtensions() {
    // Keys only, in line order, so an index here is also a line index of FileTypesList;
    // lineOfExtension relies on that.
    QStringList keys;
    for (const QString& line : *FileTypesList->Items)
        keys << TLumarestList::KeyOf(line);
    return keys;
}

// The line of an extension in the File Types list; -1 when none.
int lineOfExtension(const QString& extension) {
    return indexOfExtension(listedExtensions(), extension);
}

// The extensions of a list once each, their capitals aside, in order.
QStringList withoutRepeats(const QStringList& extensions) {
    // Keeps the first spelling seen: [".txt", ".TXT", ".doc"] gives [".txt", ".doc"].
    QStringList once;
    for (const QString& extension : extensions)
        if (!holdsExtension(once, extension)) once << extension;
    return once;
}

// Used when a revert or association fails; the caller then skips its bookkeeping, so the list file
// keeps its earlier state for that extension.
void reportFailedUpdate(const QString& extension) {
    ShowMessageBox(QStringLiteral("Lumarest Notepad could not update the file type \"") + extension +
                       QStringLiteral("\"; it keeps its earlier setting."),
                   kUpdateErrorCaption, MB_OK | MB_ICONERROR);
}

} // namespace

TSetupFileTypes::TSetupFileTypes(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Setup File Types"),
                QStringLiteral("Lets you quickly intergrate Lumarest Notepad with Windows."), 352, 304) {
    Image1 = new QLabel(this);
    Image1->setGeometry(12, 76, 24, 24);
    Image1->setPixmap(QPixmap(QStringLiteral(":/tools/filetypes.png")));

    GroupBox1 = new QGroupBox(QStringLiteral("Files of this type will open with Lumarest Notepad:"), this);
    GroupBox1->setGeometry(48, 72, 293, 133);
    ExtentionList = new TAutoListBox(GroupBox1);
    ExtentionList->setObjectName(QStringLiteral("ExtentionList"));
    ExtentionList->setGeometry(12, 16, 117, 109);
    ExtentionList->SetItemColor(16053482);
    ExtentionList->SetFontColor(8404992);
    lumarest::nameAfterGroup(ExtentionList, GroupBox1);
    Label1 = tools::placeLabel(QStringLiteral("Extention to add ."), GroupBox1, 136, 40);
    TheExt = tools::placeEdit(GroupBox1, 232, 36, 49);
    TheExt->setObjectName(QStringLiteral("TheExt"));
    lumarest::nameAfterLabel(TheExt, Label1);
    btnAdd = new TLumarestButton(GroupBox1);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setText(QStringLiteral("&Add"));
    btnAdd->setGeometry(173, 62, 80, 23);
    btnAdd->setEnabled(false);
    btnRemove = new TLumarestButton(GroupBox1);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemove->setText(QStringLiteral("&Remove"));
    btnRemove->setGeometry(173, 90, 80, 23);
    btnRemove->setEnabled(false);

    GroupBox2 = new QGroupBox(QStringLiteral("I would like to create a shortcut in/on my:"), this);
    GroupBox2->setGeometry(12, 208, 329, 53);
    shortcut_list = new QComboBox(GroupBox2);
    shortcut_list->setObjectName(QStringLiteral("shortcut_list"));
    shortcut_list->setGeometry(8, 20, 221, 21);
    shortcut_list->addItems({QStringLiteral("Desktop"), QStringLiteral("Start Menu"),
                             QStringLiteral("Send To Menu"), QStringLiteral("Favourites Menu")});
    // No item is chosen at start, so Create now stays disabled until shortcut_listChange sees an
    // index.
    shortcut_list->setCurrentIndex(-1);
    lumarest::nameAfterGroup(shortcut_list, GroupBox2);
    btnCreateNow = new TLumarestButton(GroupBox2);
    btnCreateNow->setObjectName(QStringLiteral("btnCreateNow"));
    btnCreateNow->setText(QStringLiteral("&Create now"));
    btnCreateNow->setGeometry(240, 20, 80, 23);
    btnCreateNow->setEnabled(false);

    LumarestButton4 = new TLumarestButton(this);
    LumarestButton4->setText(QStringLiteral("&Cancel"));
    LumarestButton4->setGeometry(172, 272, 80, 23);
    LumarestButton4->setModalResult(mrCancel);
    LumarestButton4->setCancel(true);
    LumarestButton3 = new TLumarestButton(this);
    LumarestButton3->setObjectName(QStringLiteral("LumarestButton3"));
    LumarestButton3->setText(QStringLiteral("&OK"));
    LumarestButton3->setGeometry(260, 272, 80, 23);
    LumarestButton3->setDefault(true);

    ShellLink.LinkName = QStringLiteral("Lumarest Notepad Professional");
    ShellLink.CreatePath = true;

    // Each lambda passes its own widget as Sender.
    connect(TheExt, &QLineEdit::textChanged, this, [this] { TheExtChange(TheExt); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(btnAdd); });
    tools::connectListClick(ExtentionList, this, [this] { ExtentionListClick(ExtentionList); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(btnRemove); });
    connect(LumarestButton3, &QPushButton::clicked, this, [this] { LumarestButton3Click(LumarestButton3); });
    connect(shortcut_list, &QComboBox::currentIndexChanged, this,
            [this] { shortcut_listChange(shortcut_list); });
    connect(btnCreateNow, &QPushButton::clicked, this, [this] { btnCreateNowClick(btnCreateNow); });

    // Runs last, once every widget exists, so the file class is registered as soon as the dialog
    // is created.
    FormCreate(this);
}

TSetupFileTypes::~TSetupFileTypes() {
    // std::exchange leaves each global null, so the delete after OK has already freed
    // FileTypesList is a delete of nullptr.
    delete std::exchange(FileTypesList, nullptr);
    delete std::exchange(AddedExtensions, nullptr);
    delete std::exchange(RemovedExtensions, nullptr);
}

void TSetupFileTypes::FormCreate(QObject*) {
    // Deletes any lists an earlier dialog left behind, so every run starts with empty added and
    // removed records.
    delete std::exchange(FileTypesList, new TLumarestList);
    delete std::exchange(AddedExtensions, new lumarest::StringList);
    delete std::exchange(RemovedExtensions, new lumarest::StringList);
    RegisterFileClass();
    ShellLink.LinkTarget = ProgramFilePath();
}

void TSetupFileTypes::RegisterFileClass() {
    // WriteFileClass gives false when either the registry or the desktop entry failed; only then
    // is the user told.
    if (WriteFileClass(ProgramFilePath())) return;
    ShowMessageBox(QStringLiteral("Lumarest Notepad could not register its file class \"") +
                       QLatin1String(FileClassName) +
                       QStringLiteral("\".  Files of the types given to it may not open with it."),
                   kUpdateErrorCaption, MB_OK | MB_ICONERROR);
}

bool TSetupFileTypes::LoadFileTypesList() {
    if (!FileTypesList->LoadFromFile(fileTypesListPath())) return false;
    // Only the keys go to the list box; the previous classes stay in FileTypesList.
    ExtentionList->addItems(listedExtensions());
    return true;
}

void TSetupFileTypes::TheExtChange(QObject*) {
    // Only guards against empty text; btnAddClick does the real validation.
    btnAdd->setEnabled(!TheExt->text().isEmpty());
}

void TSetupFileTypes::btnAddClick(QObject*) {
    QString extension = TheExt->text();
    // Accepts "txt" as well as ".txt": "txt" becomes ".txt" before the checks.
    if (!extension.startsWith('.')) extension.prepend('.');
    // The extension becomes a registry key and a file name.
    if (!IsUsableExtension(extension)) {
        ShowMessageBox('"' + extension + QStringLiteral("\" cannot be used as an extension."),
                       QStringLiteral("Invalid extension!"), MB_OK | MB_ICONERROR);
        TheExt->setFocus();
        return;
    }
    // An extension already shown, in any capitals, is only selected and not recorded again, so
    // typing ".TXT" when ".txt" is listed adds nothing.
    const int listed = indexOfExtension(listItems(ExtentionList), extension);
    if (listed >= 0) {
        ExtentionList->setCurrentRow(listed);
    } else {
        ExtentionList->addItem(extension);
        // Only recorded here; nothing reaches the registry until OK.
        AddedExtensions->append(extension);
    }
    // Clearing the edit fires TheExtChange, which disables Add again.
    TheExt->clear();
    TheExt->setFocus();
}

void TSetupFileTypes::ExtentionListClick(QObject*) {
    btnRemove->setEnabled(tools::selectedIndex(ExtentionList) >= 0);
}

void TSetupFileTypes::btnRemoveClick(QObject*) {
    const QString extension = ExtentionList->Selected();
    // With nothing selected, Selected() gives the empty text and the click does nothing.
    if (extension.isEmpty()) return;
    if (ShowMessageBox(QStringLiteral("Are you sure you want files with the extention \"") + extension +
                           QStringLiteral("\" not to open with Lumarest Notepad?"),
                       QStringLiteral("Revert file type?"), MB_YESNO | MB_ICONERROR) != IDYES)
        return;
    // Only recorded; the revert happens on OK. takeItem hands the item to the caller, hence the
    // delete.
    RemovedExtensions->append(extension);
    delete ExtentionList->takeItem(tools::selectedIndex(ExtentionList));
    ExtentionList->setCurrentRow(-1);
    TheExt->setFocus();
}

void TSetupFileTypes::LumarestButton3Click(QObject*) {
    // Removals go first, so each kept list that RevertRemovedFileTypes builds holds only lines
    // from before this run's additions.
    RevertRemovedFileTypes();
    AssociateAddedFileTypes();
    // The registry and desktop changes are already made by now; a failed save loses only the
    // record of previous classes, so the keys go to the clipboard for the user to paste.
    if (!FileTypesList->SaveToFile(fileTypesListPath())) {
        ShowMessageBox(
            QStringLiteral("Lumarest Notepad could not save the updated File Types list, even though "
                           "the settings have been updated in Windows.  Please press OK, go into "
                           "Notepad, Click Edit->Paste and send it to ") +
                kSupportAddress +
                QStringLiteral(" (with a quick message) and I will send you a program to fix your "
                               "registry!"),
            kUpdateErrorCaption, MB_OK | MB_ICONERROR);
        QGuiApplication::clipboard()->setText(FileTypesList->GetKeys());
    }
    delete std::exchange(FileTypesList, nullptr);
    // The OK button has no modal result of its own, so the dialog ends here, after the updates.
    done(mrOk);
}

void TSetupFileTypes::RevertRemovedFileTypes() {
    const QStringList stillListed = listItems(ExtentionList);
    // Worked case: ".txt" added, removed and added again leaves Added [".txt", ".txt"] and Removed
    // [".txt"]; it is still listed, so this loop skips it and AssociateAddedFileTypes handles it.
    for (const QString& extension : withoutRepeats(*RemovedExtensions)) {
        // Removed and added again: it stays as it was.
        if (holdsExtension(stillListed, extension)) continue;
        const int line = lineOfExtension(extension);
        // Added and removed again in this run: it was never given to the program.
        if (line < 0 && holdsExtension(*AddedExtensions, extension)) continue;
        // An extension with no line in the file has no earlier class, so it is reverted to the
        // empty class.
        const QString previousClass = line >= 0 ? FileTypesList->ValueAt(line) : QString();
        // The extensions that stay with the program: every line of the file except this one.
        QStringList kept = listedExtensions();
        if (line >= 0) kept.removeAt(line);
        // On failure the line stays, so the file still holds the class to restore later.
        if (!RevertFileType(extension, previousClass, kept)) {
            reportFailedUpdate(extension);
            continue;
        }
        // Dropped only after a successful revert; each later iteration finds its own line afresh
        // through lineOfExtension.
        if (line >= 0) FileTypesList->DeleteItem(line);
    }
}

void TSetupFileTypes::AssociateAddedFileTypes() {
    const QStringList stillListed = listItems(ExtentionList);
    // Repeats are folded first, so an extension recorded twice is associated once.
    for (const QString& extension : withoutRepeats(*AddedExtensions)) {
        // Added and removed again, or listed already (removed and added again): nothing to do.
        if (!holdsExtension(stillListed, extension) || lineOfExtension(extension) >= 0) continue;
        QString previousClass;
        if (!AssociateFileType(extension, previousClass)) {
            reportFailedUpdate(extension);
            continue;
        }
        // Written to the file only on success; a failed extension stays out of the file even
        // though the list box still shows it.
        FileTypesList->AddItem(extension, previousClass);
    }
}

void TSetupFileTypes::shortcut_listChange(QObject*) {
    btnCreateNow->setEnabled(shortcut_list->currentIndex() >= 0);
}

void TSetupFileTypes::btnCreateNowClick(QObject*) {
    // In the same order as the combo's items, so the combo index selects the folder.
    static const lumarest::ShellFolder folders[] = {
        lumarest::ShellFolder::Desktop, lumarest::ShellFolder::StartMenu, lumarest::ShellFolder::SendTo,
        lumarest::ShellFolder::Favorites};
    const int index = shortcut_list->currentIndex();
    // Guards index -1 and any index past the four folders.
    if (index < 0 || index >= int(std::size(folders))) return;
    ShellLink.CreateIn = folders[index];
    if (ShellLink.Execute()) return;
    ShowMessageBox(QStringLiteral("Lumarest Notepad could not create the shortcut in \"") +
                       lumarest::shellFolderPath(ShellLink.CreateIn) + QStringLiteral("\"."),
                   QStringLiteral("Cannot create shortcut!"), MB_OK | MB_ICONERROR);
}
