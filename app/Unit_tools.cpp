#include "Unit_tools.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QListView>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QUrl>

#include "Form_mainform.h"
#include "LumarestNotepad.h"
#include "platform/DriveType.h"
#include "platform/FileClassDescription.h"
#include "platform/RecentDocuments.h"
#include "platform/RichEdit.h"
#include "platform/StringList.h"
#include "settings/Unit_options.h"

namespace {

const char* const kMainCaption = "Lumarest Notepad";

QString quotedName(const QString& fileName) {
    return '"' + fileName + '"';
}

// The extension with its dot: from the last dot of the file part; empty when there is none.
QString extensionOf(const QString& fileName) {
    const QString filePart = QFileInfo(fileName).fileName();
    const qsizetype dot = filePart.lastIndexOf('.');
    return dot < 0 ? QString() : filePart.mid(dot);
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

void reportFailedSave(const QString& fileName) {
    ShowMessageBox("Lumarest Notepad failed to Save/Update the file because it could not be saved to the "
                   "specified location(" +
                       quotedName(fileName) + ").\n\nPlease check the Path/FileName and try again!",
                   "Check file name and try again!", MB_OK | MB_ICONERROR);
}

} // namespace

// ---- The editor and the document ----------------------------------------------------------------

lumarest::RichEdit* GetEditor() {
    return editor();
}

void InsertTextAtCaret(const QString& text, int count) {
    lumarest::RichEdit* edit = editor();
    edit->replaceSelection(text);
    qint64 position = qint64(edit->selStart()) + edit->selLength();
    if (count != 0) position -= count;
    // A count past either end of the text leaves the caret at that end.
    position = std::clamp<qint64>(position, 0, edit->textLength());
    edit->setSelStart(int(position));
    edit->setSelLength(0);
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
    case IDYES: return SaveDocument();
    case IDNO: return true;
    default: return false;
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

bool saveEditorToFile(const QString& fileName) {
    // A file the user protected against writing stays protected, as it would be if it were
    // written in place.
    const QFileInfo target(fileName);
    if (target.exists() && !target.isWritable()) return false;
    const auto format = lumarest::RichEdit::formatForFile(fileName, editor()->unicodeMode());
    // The text goes to a temporary file beside the document (beside a link's target) which
    // replaces the document, with its permissions, only once it was written whole: a full disk
    // or a failing drive never leaves half a document behind.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!editor()->saveToDevice(file, format)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool OpenDocumentFile(const QString& fileName) {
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
    if (!saveEditorToFile(fileName)) {
        reportFailedSave(fileName);
        return false;
    }
    SetCurrentFile(fileName);
    if (ReadBoolSetting("Backups on save")) CreateBackup();
    return true;
}

void SetCurrentFile(const QString& fileName) {
    const QString fullName = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    MainForm->setWindowTitle(QFileInfo(fullName).fileName() + "  - " + kMainCaption);
    MainForm->CurrentFileName = fullName;
    MainForm->FileSaved = true;
    MainForm->UpdateStatusColour();

    if (!FileHistory) qFatal("The file history is used before the start-up loaded it");
    // The history keeps the name as the caller gave it.
    FileHistory->AddItem(fileName);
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
        const int answer = ShowMessageBox("You have not setup a Backup Extention in the Options Screen.\n\nWould "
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

    lumarest::StringList lines;
    lines.setText(editor()->text());
    if (!lines.saveToFile(documentName + extension)) {
        ShowMessageBox("Lumarest Notepad failed to create a backup.  Check the backup extention you have "
                       "specified and try again!",
                       "Unable to create backup!", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// ---- Plain text files ----------------------------------------------------------------------------

bool LoadTextFile(const QString& fileName, QString& text) {
    lumarest::StringList lines;
    if (!lines.loadFromFile(fileName)) {
        ShowMessageBox("Lumarest Notepad failed to load the specified Text/File.  Please check the file name "
                       "and try again!",
                       "Check the file name and try again!", MB_OK | MB_ICONERROR);
        return false;
    }
    text = lines.text();
    return true;
}

bool SaveTextFile(const QString& fileName, const QString& text) {
    lumarest::StringList lines;
    lines.setText(text);
    if (!lines.saveToFile(fileName)) {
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
    return dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().value(0).isEmpty();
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

struct Place {
    QString caption;
    QIcon icon;
};

// Draws the sidebar with the program's own captions and icons for its places; the dialog's model
// would otherwise show each folder's name and the theme's folder icon, and puts them back whenever
// the folder changes on disk.
class PlacesDelegate : public QStyledItemDelegate {
public:
    explicit PlacesDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    QHash<QUrl, Place> places;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto place = places.constFind(index.data(kPlaceUrlRole).toUrl());
        if (place != places.constEnd()) {
            option->text = place->caption;
            if (!place->icon.isNull()) option->icon = place->icon;
        }
        if (!index.data(kPlaceEnabledRole).toBool()) option->state &= ~QStyle::State_Enabled;
    }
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
        QStandardPaths::HomeLocation,  QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
        QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,  QStandardPaths::PicturesLocation,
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
    auto* sidebar = dialog->findChild<QListView*>("sidebar");
    PlacesDelegate* delegate = sidebar ? sidebar->findChild<PlacesDelegate*>() : nullptr;
    if (sidebar && !delegate) {
        delegate = new PlacesDelegate(sidebar);
        sidebar->setItemDelegate(delegate);
        // The places are the program's: nothing can be dropped on them, removed or added.
        sidebar->setDragDropMode(QAbstractItemView::NoDragDrop);
        sidebar->setAcceptDrops(false);
        sidebar->setContextMenuPolicy(Qt::NoContextMenu);
    }
    if (delegate) delegate->places.clear();

    if (inheritFromOS) {
        dialog->setSidebarUrls(desktopPlaces());
    } else {
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(documents).isDir()) documents = QDir::homePath();
        const QList<std::pair<QUrl, Place>> places = {
            {folderUrl(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)),
             {"Desktop", libraryIcon(2, QStyle::SP_DesktopIcon)}},
            {QUrl("file:"), {"My Computer", libraryIcon(0, QStyle::SP_ComputerIcon)}},
            {folderUrl(documents), {"My Documents", libraryIcon(1, QStyle::SP_DirHomeIcon)}},
            {userAreaFolder.isEmpty() ? QUrl() : folderUrl(userAreaFolder),
             {"User Area", libraryIcon(3, QStyle::SP_DirIcon)}},
        };
        QList<QUrl> urls;
        for (const auto& [url, place] : places) {
            // A place without a folder cannot be shown by the dialog.
            if (url.isEmpty()) continue;
            urls << url;
            if (delegate) delegate->places.insert(url, place);
        }
        dialog->setSidebarUrls(urls);
    }
    if (sidebar) sidebar->viewport()->update();
}
