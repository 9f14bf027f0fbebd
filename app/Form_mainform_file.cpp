// The File menu's commands: new documents, open, save, save a copy, refresh, the recent files,
// backups, a second copy of the program and leaving it. The document work itself is the document
// layer's; these handlers only decide what to ask it and report what it does not report itself.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>

#include "Form_mainform.h"
#include "LumarestNotepad.h"
#include "Unit_tools.h"
#include "dialogs/Form_overwritefile.h"
#include "dialogs/Unit_history.h"
#include "platform/Clipboard.h"
#include "platform/RichEdit.h"
#include "platform/Shell.h"

namespace {

// A file name shown as a menu caption: "&" is the caption's mnemonic sign, so it is doubled to be
// shown as itself.
QString menuCaptionOf(QString fileName) {
    return fileName.replace('&', QStringLiteral("&&"));
}

bool clipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

// ---- Menus opening ----

void TMainForm::File1Click(QObject* Sender) {
    const bool named = !CurrentFileName.isEmpty();
    SetMenuItemAvailable(mnRefresh, named);
    SetMenuItemAvailable(mnCreateBackupNow, named);
}

void TMainForm::MoreNew1Click(QObject* Sender) {
    SetMenuItemAvailable(mnFromClipboard, clipboardHasText());
}

void TMainForm::Recentlyopen1Click(QObject* Sender) {
    for (QAction* item : RecentFileItems)
        item->setVisible(false);
    const qsizetype shown = std::min<qsizetype>(FileHistory->size(), qsizetype(RecentFileItems.size()));
    for (qsizetype i = 0; i < shown; ++i) {
        QAction* item = RecentFileItems[std::size_t(i)];
        const QString& fileName = FileHistory->at(i);
        // The item opens the name it keeps, not its caption, which may have its "&" doubled.
        item->setData(fileName);
        item->setText(menuCaptionOf(fileName));
        item->setVisible(true);
    }
}

// ---- New documents ----

void TMainForm::Createnewdocument1Click(QObject* Sender) {
    NewDocument();
}

void TMainForm::LaunchnewLumarestNotepad1Click(QObject* Sender) {
    // A second copy of this very program file, with no document handed over; a failed start is
    // not reported.
    lumarest::shellOpen(QCoreApplication::applicationFilePath());
}

void TMainForm::mnFromClipboardClick(QObject* Sender) {
    if (QGuiApplication::clipboard()->text().isEmpty()) return;
    if (!NewDocument()) return;
    // Read again: the clipboard may have changed while the save question was open.
    MainCtrl->setTextBytes(lumarest::clipboardTextBytes());
}

void TMainForm::CreatenewfromFile1Click(QObject* Sender) {
    if (!ExecuteOpenDialog()) return;
    const QString fileName = GetOpenDialogFileName();
    if (!NewDocument()) return;
    // A template: its text without its name, so the document stays untitled.
    if (!loadEditorFromFile(fileName)) {
        ShowMessageBox("Lumarest Notepad could not create a new document because the selected file (\"" +
                           fileName +
                           "\") could not be loaded.\n\nPlease select a new file name and try again!",
                       "Select new file and try again!", MB_OK | MB_ICONERROR);
    }
}

// ---- Open, save, refresh ----

void TMainForm::Savedocumentchanges1Click(QObject* Sender) {
    SaveDocument();
}

void TMainForm::SavedocumentAs1Click(QObject* Sender) {
    SaveDocumentAs();
}

void TMainForm::SaveCopy1Click(QObject* Sender) {
    if (!ExecuteSaveDialog()) return;
    // Only the file is written: the document keeps its name, state, caption and history.
    const lumarest::WriteOutcome saved = saveEditorToFile(GetSaveDialogFileName());
    if (!saved) {
        if (!reportWriteRefusal(GetSaveDialogFileName(), saved))
            ShowMessageBox(
                "Sorry but Lumarest Notepad failed to save a copy of the document.\n\nPlease review the "
                "Path/FileName you selected and try again!",
                "Please try again!", MB_OK | MB_ICONERROR);
        if (saved.damaged) reportDamagedFile(GetSaveDialogFileName(), saved.keptCopy);
    }
}

void TMainForm::Opendocument1Click(QObject* Sender) {
    OpenDocumentWithDialog();
}

void TMainForm::mnRefreshClick(QObject* Sender) {
    if (CurrentFileName.isEmpty()) return;
    if (ShowMessageBox("Are you sure you would like to refresh this document?", "Refresh document?",
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A copy: opening rewrites CurrentFileName while it still reads the name.
    const QString fileName = CurrentFileName;
    OpenDocumentFile(fileName);
}

void TMainForm::rom_5Click(QObject* Sender) {
    const auto* item = qobject_cast<QAction*>(Sender);
    if (!item) return;
    const QString fileName = item->data().toString();
    if (!fileName.isEmpty()) OpenDocumentFile(fileName);
}

// ---- Backups ----

void TMainForm::BackupTimerTimer(QObject* Sender) {
    if (CurrentFileName.isEmpty()) return;
    // A tick while a question or dialog is open (the backup's own ".BAK" question or failure
    // message among them) waits for the next one: each tick would otherwise stack another box
    // on top of the one the user has not answered yet.
    if (QApplication::activeModalWidget()) return;
    CreateBackup();
}

void TMainForm::mnCreateBackupNowClick(QObject* Sender) {
    CreateBackup();
}

// ---- Leaving ----

void TMainForm::ExitLumarestNotepad1Click(QObject* Sender) {
    // The close query asks to save a changed document and keeps the program on a Cancel.
    close();
}

// ---- The save dialog's overwrite question ----

void TMainForm::SaveDialogCanClose(QObject* Sender, bool& CanClose) {
    const auto* dialog = qobject_cast<QFileDialog*>(Sender);
    const QString fileName = dialog ? dialog->selectedFiles().value(0) : GetSaveDialogFileName();
    CanClose = ::SaveDialogCanClose(fileName);
}
