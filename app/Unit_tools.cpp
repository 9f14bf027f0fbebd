#include "Unit_tools.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QListView>
#include <QStandardPaths>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QUrl>
#include <algorithm>
#include <functional>

#include "Form_mainform.h"
#include "LumarestNotepad.h"
#include "platform/DriveType.h"
#include "platform/FileClassDescription.h"
#include "platform/FileNames.h"
#include "platform/FileWriter.h"
#include "platform/NestedWindows.h"
#include "platform/RecentDocuments.h"
#include "platform/RegularFile.h"
#include "platform/RichEdit.h"
#include "platform/StringList.h"
#include "projects/Form_projectmanager.h"
#include "settings/Unit_options.h"

namespace {

const char* const kMainCaption = "Lumarest Notepad";

QString quotedName(const QString& fileName) {
    return '"' + fileName + '"';
}

lumarest::RichEdit* editor() {
    Q_ASSERT(MainForm && MainForm->MainCtrl);
    return MainForm->MainCtrl;
}

bool isEditorEmpty() {
    // The byte length is known at once; the text itself is never copied to answer this.
    return editor()->length() == 0;
}

void reportFailedOpen(const QString& fileName) {
    ShowMessageBox("Lumarest Notepad failed to open the file (" + quotedName(fileName) +
                       ") because Lumarest Notepad could not load it.\n\nPlease check the Path/FileName and "
                       "try again!",
                   "Check Path/FileName and try again!", MB_OK | MB_ICONERROR);
}

// Writes a document through a temporary file beside it (beside a link's target) that replaces it
// only once it was written whole and is on the disk, and only where it is then the same file (owner,
// group, permissions, attributes, other names). Otherwise, or where the folder takes no new file but
// the file itself may be written, it is written in place, its old content kept aside until the new
// is on the disk: a document that can be saved at all is saved.
lumarest::WriteOutcome writeFileReplacing(const QString& fileName,
                                          const std::function<bool(QIODevice&)>& write) {
    return lumarest::replaceFileContent(fileName, write, {}, true);
}

void reportFailedSave(const QString& fileName) {
    ShowMessageBox("Lumarest Notepad failed to Save/Update the file because it could not be saved to the "
                   "specified location(" +
                       quotedName(fileName) + ").\n\nPlease check the Path/FileName and try again!",
                   "Check file name and try again!", MB_OK | MB_ICONERROR);
}

} // namespace

// An in-place write that failed half way: the file on disk may be cut off, and the user must know
// where its old content is.
void reportDamagedFile(const QString& fileName, const QString& keptCopy) {
    ShowMessageBox("Lumarest Notepad could not finish writing the file " + quotedName(fileName) +
                       ", which had to be written in place.  The file on disk may now be damaged or "
                       "incomplete.\n\nIts content from before this save is kept in " +
                       quotedName(keptCopy) +
                       ".  Your document is still open: save it again, or save it under another name.",
                   "The file may be damaged!", MB_OK | MB_ICONERROR);
}

bool reportWriteRefusal(const QString& fileName, const lumarest::WriteOutcome& outcome) {
    using Refusal = lumarest::WriteOutcome::Refusal;
    switch (outcome.refusal) {
    case Refusal::None:
        return false;
    case Refusal::OldContentNotKept: {
        QStringList folders;
        for (const QString& folder : outcome.keepFoldersTried)
            folders << quotedName(folder);
        ShowMessageBox("Lumarest Notepad did not save the file " + quotedName(fileName) +
                           ", which has to be written in place: its content from before the save could "
                           "not be kept aside until the new content is written.  It was tried in " +
                           folders.join(" and in ") +
                           ".\n\nThe file has not been changed.  Make room in one of these folders and "
                           "try again, or save the document under another name.",
                       "The old content could not be kept!", MB_OK | MB_ICONERROR);
        return true;
    }
    case Refusal::InUse:
        ShowMessageBox("Lumarest Notepad did not save the file " + quotedName(fileName) +
                           " because another save is writing it just now.\n\nThe file has not been "
                           "changed by this save.  Please try again in a moment!",
                       "The file is being written!", MB_OK | MB_ICONERROR);
        return true;
    }
    return false;
}

// ---- The editor and the document ----------------------------------------------------------------

lumarest::RichEdit* GetEditor() {
    return editor();
}

namespace {

// After a text replaced the selection: the caret count characters before its end.
void placeCaretBeforeEndOfInsert(int count) {
    lumarest::RichEdit* edit = editor();
    qint64 position = qint64(edit->selStart()) + edit->selLength();
    if (count != 0) position -= count;
    // A count past either end of the text leaves the caret at that end.
    position = std::clamp<qint64>(position, 0, edit->textLength());
    edit->setSelStart(int(position));
    edit->setSelLength(0);
}

} // namespace

void InsertTextAtCaret(const QString& text, int count) {
    editor()->replaceSelection(text);
    placeCaretBeforeEndOfInsert(count);
}

void InsertBytesAtCaret(const QByteArray& text, int count) {
    editor()->replaceSelectionBytes(text);
    placeCaretBeforeEndOfInsert(count);
}

int GetDocumentState() {
    const bool named = !MainForm->CurrentFileName.isEmpty();
    if (named && MainForm->FileSaved) return DocumentSaved;
    if (!named && isEditorEmpty()) return DocumentSaved;
    if (!named) return DocumentUnsaved;
    return DocumentNotUpToDate;
}

QString GetCurrentFileName() {
    return MainForm->CurrentFileName;
}

QString GetFileClassDescription(const QString& fileName) {
    return lumarest::fileClassDescription(fileName);
}

// ---- Document operations -------------------------------------------------------------------------

bool QuerySaveChanges() {
    if (GetDocumentState() == DocumentSaved) return true;
    const QString question =
        MainForm->CurrentFileName.isEmpty()
            ? QStringLiteral("No part of your document has been saved and if you continue without saving, "
                             "you may loose the entire document.\n\nWould you like to save the changes now?")
            : "There are unsaved changes to the file " + quotedName(MainForm->CurrentFileName) +
                  ".  If you continue without saving these changes you will loose them.\n\nWould you like "
                  "to save the changes now?";
    switch (ShowMessageBox(question, "Save before you continue?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return SaveDocument();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool NewDocument() {
    if (!QuerySaveChanges()) return false;
    MainForm->CurrentFileName.clear();
    MainForm->FileSaved = true;
    MainForm->setWindowTitle(kMainCaption);
    editor()->clear();
    editor()->emptyUndoBuffer();
    return true;
}

bool loadEditorFromFile(const QString& fileName) {
    return editor()->loadFromFile(fileName);
}

lumarest::WriteOutcome saveEditorToFile(const QString& fileName) {
    // A file the user protected against writing stays protected (the writer refuses it), as it
    // would be if written in place.
    const auto format = editor()->formatForSaving(fileName);
    return writeFileReplacing(fileName,
                              [format](QIODevice& file) { return editor()->saveToDevice(file, format); });
}

bool OpenDocumentFile(const QString& fileName) {
    // A project file (".lpj" exactly: ".LPJ" is a document) goes to the project manager and leaves
    // the document alone.
    const QString name = QFileInfo(fileName).fileName();
    if (name.mid(name.lastIndexOf('.')) == QLatin1String(".lpj")) {
        if (!ProjectManager->LoadProject(fileName)) return false;
        ProjectManager->ShowAtMainWindowCorner();
        return true;
    }
    if (!QuerySaveChanges()) return false;
    if (!loadEditorFromFile(fileName)) {
        reportFailedOpen(fileName);
        return false;
    }
    SetCurrentFile(fileName);
    if (ReadBoolSetting("Backups on open")) CreateBackup();
    return true;
}

bool OpenDocumentWithDialog() {
    if (!ExecuteOpenDialog()) return false;
    return OpenDocumentFile(GetOpenDialogFileName());
}

bool SaveDocument() {
    if (MainForm->CurrentFileName.isEmpty()) return SaveDocumentAs();
    return SaveDocumentToFile(MainForm->CurrentFileName);
}

bool SaveDocumentAs() {
    if (!ExecuteSaveDialog()) return false;
    return SaveDocumentToFile(GetSaveDialogFileName());
}

bool SaveDocumentToFile(const QString& fileName) {
    const lumarest::WriteOutcome saved = saveEditorToFile(fileName);
    if (!saved) {
        if (!reportWriteRefusal(fileName, saved)) reportFailedSave(fileName);
        if (saved.damaged) reportDamagedFile(fileName, saved.keptCopy);
        return false;
    }
    SetCurrentFile(fileName);
    if (ReadBoolSetting("Backups on save")) CreateBackup();
    return true;
}

void SetCurrentFile(const QString& fileName) {
    const QString fullName = lumarest::absoluteFileName(fileName);
    MainForm->setWindowTitle(QFileInfo(fullName).fileName() + "  - " + kMainCaption);
    MainForm->CurrentFileName = fullName;
    MainForm->FileSaved = true;
    MainForm->UpdateStatusColour();

    if (!FileHistory) qFatal("The file history is used before the start-up loaded it");
    // The full name: a name relative to the folder the program started in would later open another
    // file, or stand beside its own full name as a second entry.
    FileHistory->AddItem(fullName);
    if (!FileHistory->SaveHistory()) {
        ShowMessageBox("Lumarest Notepad was unable to update the history because an error occured!  Make "
                       "sure there are no other Lumarest Notepad's working with the history and try again!",
                       "Cannot update history!", MB_OK | MB_ICONERROR);
    }
    lumarest::addToRecentDocuments(fullName);
}

bool CreateBackup() {
    const QString documentName = MainForm->CurrentFileName;
    if (documentName.isEmpty()) {
        ShowMessageBox("Because the file is not currently saved a backup will not be preformed!",
                       "No file name selected!", MB_OK | MB_ICONERROR);
        return false;
    }
    // Removable, network, optical and RAM drives get no backups.
    if (lumarest::driveTypeOf(documentName) != lumarest::DriveType::Fixed) return true;

    QString extension = ReadStringSetting("Backup Extention");
    if (extension.isEmpty()) {
        const int answer =
            ShowMessageBox("You have not setup a Backup Extention in the Options Screen.\n\nWould "
                           "you like to use \".BAK\"?",
                           "No extention specified!", MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES) {
            ShowMessageBox("Because you have not specified a backup extention no backups will be preformed!",
                           "No backups!", MB_OK | MB_ICONERROR);
            return false;
        }
        extension = ".BAK";
        WriteStringSetting("Backup Extention", extension);
    }
    if (!extension.startsWith('.')) extension.prepend('.');

    // The buffer's own bytes, as the document is saved: a copy, whatever they are, without the
    // whole text ever held a second time.
    // Written beside the document with its rights, never through what stands at the backup's name.
    const bool written =
        lumarest::writeBackupFile(documentName + extension, documentName,
                                  [](QIODevice& file) { return editor()->saveLinesToDevice(file); });
    if (!written) {
        ShowMessageBox("Lumarest Notepad failed to create a backup.  Check the backup extention you have "
                       "specified and try again!",
                       "Unable to create backup!", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// ---- Plain text files ----------------------------------------------------------------------------

bool LoadTextFile(const QString& fileName, QByteArray& text) {
    QByteArray bytes;
    if (!lumarest::readFileBytes(fileName, bytes)) {
        ShowMessageBox(
            "Lumarest Notepad failed to load the specified Text/File.  Please check the file name "
            "and try again!",
            "Check the file name and try again!", MB_OK | MB_ICONERROR);
        return false;
    }
    text = lumarest::withCrLfAfterEveryLine(bytes);
    return true;
}

bool SaveTextFile(const QString& fileName, const QByteArray& text) {
    if (!lumarest::writeFileAtomically(fileName, lumarest::withCrLfAfterEveryLine(text))) {
        ShowMessageBox("Lumarest Notepad failed to save the Text/File.  Please check the file name and try "
                       "again!",
                       "Please check the file name and try again!", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// ---- The main window's dialogs -------------------------------------------------------------------

namespace {

bool runFileDialog(QFileDialog* dialog) {
    Q_ASSERT(dialog);
    // The dialog belongs to the window that runs it (a dialog, or the main window) while it is open.
    return lumarest::execNested(dialog) == QDialog::Accepted && !dialog->selectedFiles().value(0).isEmpty();
}

void setDialogFilter(QFileDialog* dialog, const QString& filter) {
    Q_ASSERT(dialog);
    // Windows shows only the descriptions in the filter list.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(nameFiltersFromWindowsFilter(filter));
}

void setDialogDefaultExt(QFileDialog* dialog, const QString& ext) {
    Q_ASSERT(dialog);
    dialog->setDefaultSuffix(ext.startsWith('.') ? ext.mid(1) : ext);
}

} // namespace

bool ExecuteOpenDialog() {
    return runFileDialog(MainForm->OpenDialog);
}

bool ExecuteSaveDialog() {
    return runFileDialog(MainForm->SaveDialog);
}

QString GetOpenDialogFileName() {
    return MainForm->OpenDialog->selectedFiles().value(0);
}

QString GetSaveDialogFileName() {
    return MainForm->SaveDialog->selectedFiles().value(0);
}

void SetOpenDialogFilter(const QString& filter) {
    setDialogFilter(MainForm->OpenDialog, filter);
}

void SetSaveDialogFilter(const QString& filter) {
    setDialogFilter(MainForm->SaveDialog, filter);
}

void SetOpenDialogDefaultExt(const QString& ext) {
    setDialogDefaultExt(MainForm->OpenDialog, ext);
}

void SetSaveDialogDefaultExt(const QString& ext) {
    setDialogDefaultExt(MainForm->SaveDialog, ext);
}

void SetSaveDialogFileName(const QString& name) {
    MainForm->SaveDialog->selectFile(name);
}

QStringList nameFiltersFromWindowsFilter(const QString& filter) {
    QStringList nameFilters;
    const QStringList parts = filter.split('|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty()) patterns << (trimmed == "*.*" ? QStringLiteral("*") : trimmed);
        }
        if (patterns.isEmpty()) patterns << "*";
        nameFilters << parts[i].trimmed() + " (" + patterns.join(' ') + ")";
    }
    return nameFilters;
}

// ---- The places bar ------------------------------------------------------------------------------

namespace {

// Roles of the file dialog's sidebar model: the place's address and whether it can be entered.
constexpr int kPlaceUrlRole = Qt::UserRole + 1;
constexpr int kPlaceEnabledRole = Qt::UserRole + 2;

// The places the program gives a dialog travel with the dialog, as its property "places": a list
// of {url, caption, icon} maps, empty while the desktop's own places are shown.
const char* const kPlacesProperty = "places";

// Draws the sidebar with the program's own captions and icons for its places; the dialog's model
// would otherwise show each folder's name and the theme's folder icon, and puts them back whenever
// the folder changes on disk.
class PlacesDelegate : public QStyledItemDelegate {
public:
    PlacesDelegate(QFileDialog* dialog, QObject* parent) : QStyledItemDelegate(parent), m_dialog(dialog) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QUrl url = index.data(kPlaceUrlRole).toUrl();
        for (const QVariant& entry : m_dialog->property(kPlacesProperty).toList()) {
            const QVariantMap place = entry.toMap();
            if (place.value("url").toUrl() != url) continue;
            option->text = place.value("caption").toString();
            const QIcon icon = place.value("icon").value<QIcon>();
            if (!icon.isNull()) option->icon = icon;
        }
        if (!index.data(kPlaceEnabledRole).toBool()) option->state &= ~QStyle::State_Enabled;
    }

private:
    QFileDialog* m_dialog;
};

// Icon n of the icon library "dialog.u" beside the program (an icon file holding one image per
// icon); the style's icon when the library or the icon is missing.
QIcon libraryIcon(int number, QStyle::StandardPixmap fallback) {
    QImageReader reader(GetProgramPath("dialog.u"), "ico");
    if (reader.canRead() && reader.jumpToImage(number)) {
        const QImage image = reader.read();
        if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
    }
    return QApplication::style()->standardIcon(fallback);
}

QUrl folderUrl(const QString& folder) {
    return QUrl::fromLocalFile(QDir::cleanPath(folder));
}

// The desktop's own places: the standard folders that exist, then the bookmarks that GTK file
// choosers share, then the computer.
QList<QUrl> desktopPlaces() {
    QList<QUrl> urls;
    const QStandardPaths::StandardLocation locations[] = {
        QStandardPaths::HomeLocation,     QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
        QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,   QStandardPaths::PicturesLocation,
        QStandardPaths::MoviesLocation};
    for (auto location : locations) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && !urls.contains(folderUrl(folder)))
            urls << folderUrl(folder);
    }
    QFile bookmarks(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    "/gtk-3.0/bookmarks");
    if (bookmarks.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : bookmarks.readAll().split('\n')) {
            const QUrl url(QString::fromUtf8(line.left(line.indexOf(' '))));
            if (url.isLocalFile() && !urls.contains(url)) urls << url;
        }
    }
    urls << QUrl("file:");
    return urls;
}

} // namespace

void SetFileDialogPlaces(QFileDialog* dialog, bool inheritFromOS, const QString& userAreaFolder) {
    Q_ASSERT(dialog);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QVariantList places;
    QList<QUrl> urls;
    if (inheritFromOS) {
        urls = desktopPlaces();
    } else {
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(documents).isDir()) documents = QDir::homePath();
        const auto addPlace = [&](const QUrl& url, const QString& caption, const QIcon& icon) {
            urls << url;
            places << QVariantMap{{"url", url}, {"caption", caption}, {"icon", icon}};
        };
        addPlace(folderUrl(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)), "Desktop",
                 libraryIcon(2, QStyle::SP_DesktopIcon));
        addPlace(QUrl("file:"), "My Computer", libraryIcon(0, QStyle::SP_ComputerIcon));
        addPlace(folderUrl(documents), "My Documents", libraryIcon(1, QStyle::SP_DirHomeIcon));
        // The dialog cannot show a place without a folder.
        if (!userAreaFolder.isEmpty())
            addPlace(folderUrl(userAreaFolder), "User Area", libraryIcon(3, QStyle::SP_DirIcon));
    }
    dialog->setProperty(kPlacesProperty, places);
    dialog->setSidebarUrls(urls);
    // The dialog builds its widgets on first need; by now the sidebar exists.
    auto* sidebar = dialog->findChild<QListView*>("sidebar");
    if (sidebar && !dynamic_cast<PlacesDelegate*>(sidebar->itemDelegate())) {
        sidebar->setItemDelegate(new PlacesDelegate(dialog, sidebar));
        // The places are the program's: nothing can be dropped on them, removed or added.
        sidebar->setDragDropMode(QAbstractItemView::NoDragDrop);
        sidebar->setAcceptDrops(false);
        sidebar->setContextMenuPolicy(Qt::NoContextMenu);
    }
    if (!sidebar) return;
    // The dialog sizes the bar for its first place only; every caption must show whole.
    int widest = 0;
    for (int row = 0; row < sidebar->model()->rowCount(); ++row)
        widest = qMax(widest, sidebar->sizeHintForIndex(sidebar->model()->index(row, 0)).width());
    sidebar->setMinimumWidth(widest + 2 * sidebar->frameWidth());
    sidebar->viewport()->update();
}
