// The main window's editing commands: the Edit menu, the editor's popup menu, the find and replace
// dialogs, and the Insert menu's time, date and file commands.
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>

#include "Form_mainform.h"
#include "Unit_datetimeformat.h"
#include "Unit_editorsearch.h"
#include "Unit_textcase.h"
#include "Unit_tools.h"
#include "platform/Clipboard.h"
#include "platform/OwnerDrawMenu.h"
#include "platform/RichEdit.h"
#include "settings/Unit_options.h"

namespace {

// The find and replace dialogs live as long as the window, made on first use; their two events
// come to the window's handlers as the editor's events would.
EditorSearch* searchOf(TMainForm* window) {
    if (auto* existing = window->findChild<EditorSearch*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* search = new EditorSearch(window->MainCtrl, window);
    QObject::connect(search, &EditorSearch::textNotFound, window, [window](const QString& text) {
        window->MainCtrlTextNotFound(window->MainCtrl, text);
    });
    QObject::connect(search, &EditorSearch::dialogClosed, window, [window](QWidget* dialog) {
        window->MainCtrlCloseFindDialog(window->MainCtrl, dialog);
    });
    return search;
}

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

// The editor holds plain text: a paste can act only when the clipboard holds text.
} // namespace

// ---- Availability, each time a menu opens ---------------------------------------------------------

void TMainForm::Edit1Click(QObject*) {
    SetMenuItemAvailable(mnUndo, MainCtrl->canUndo());
    SetMenuItemAvailable(mnRedo, MainCtrl->canRedo());
    SetMenuItemAvailable(mnPaste, MainCtrl->canPaste());
    SetMenuItemAvailable(mnCase, !MainCtrl->selText().isEmpty());
}

void TMainForm::MainCtrl_PopupPopup(QObject*) {
    SetMenuItemAvailable(pmUndo, MainCtrl->canUndo());
    SetMenuItemAvailable(pmRedo, MainCtrl->canRedo());
    SetMenuItemAvailable(pmPaste, MainCtrl->canPaste());
}

void TMainForm::FindTools1Click(QObject*) {
    SetMenuItemAvailable(mnFindNext, searchOf(this)->canFindNext());
}

// ---- The editor's own operations -------------------------------------------------------------------

void TMainForm::mnUndoClick(QObject*) {
    MainCtrl->undo();
}

void TMainForm::mnRedoClick(QObject*) {
    MainCtrl->redo();
}

void TMainForm::Copytext1Click(QObject*) {
    MainCtrl->copy();
}

void TMainForm::Cuttext1Click(QObject*) {
    MainCtrl->cut();
}

void TMainForm::mnPasteClick(QObject*) {
    MainCtrl->paste();
}

void TMainForm::SelectAll1Click(QObject*) {
    MainCtrl->selectAll();
}

// ---- Clipboard tools: every write puts plain text on the clipboard, replacing what it held, with the
// editor's own bytes beside it so that nothing is lost on the way back ------------------------------

void TMainForm::Createnewdc(QObject*) {
    clipboard()->clear();
}

void TMainForm::Saveclipboardtofile1Click(QObject*) {
    // The text is taken before the dialog opens, so what the user saw on the clipboard is written.
    const QByteArray text = lumarest::clipboardTextBytes();
    if (text.isEmpty()) return;
    if (!ExecuteSaveDialog()) return;
    SaveTextFile(GetSaveDialogFileName(), text);
}

void TMainForm::Setclipboardfromfile1Click(QObject*) {
    if (!ExecuteOpenDialog()) return;
    QByteArray text;
    if (LoadTextFile(GetOpenDialogFileName(), text)) lumarest::setClipboardTextBytes(text);
}

void TMainForm::CopyEntireDocument1Click(QObject*) {
    lumarest::setClipboardTextBytes(MainCtrl->textBytes());
}

void TMainForm::EntireDocument1Click(QObject*) {
    lumarest::setClipboardTextBytes(lumarest::clipboardTextBytes() + MainCtrl->textBytes());
}

void TMainForm::Selection1Click(QObject*) {
    lumarest::setClipboardTextBytes(lumarest::clipboardTextBytes() + MainCtrl->selBytes());
}

// ---- Case of the selection ------------------------------------------------------------------------

void TMainForm::SelectCaseFunc(QObject* Sender) {
    // The bytes, not a text view of them: bytes that are not UTF-8 must come back unchanged.
    const QByteArray selected = MainCtrl->selBytes();
    // Nothing selected, nothing to convert: no full stop appears out of nowhere.
    if (selected.isEmpty()) return;
    QByteArray converted;
    if (!ConvertCase(lumarest::itemTag(Sender), selected, converted)) return;
    InsertBytesAtCaret(converted, 0);
}

// ---- Find and replace -----------------------------------------------------------------------------

void TMainForm::FindText1Click(QObject*) {
    // Found text must stay highlighted while the dialog has the focus.
    MainCtrl->setHideSelection(false);
    searchOf(this)->showFindDialog(MainCtrl->selText());
}

void TMainForm::mnFindNextClick(QObject*) {
    MainCtrl->setHideSelection(false);
    searchOf(this)->findNext();
}

void TMainForm::Replace1Click(QObject*) {
    searchOf(this)->showReplaceDialog(MainCtrl->selText(), QString());
}

void TMainForm::MainCtrlCloseFindDialog(QObject*, QWidget*) {
    MainCtrl->setHideSelection(true);
}

void TMainForm::MainCtrlTextNotFound(QObject*, const QString& FindText) {
    const QString question = "The text you are looking for (\"" + ShortenedFindText(FindText) +
                             "\") could not be found from where you are looking from.\n\n"
                             "Would you like to go to the top of your document?";
    if (ShowMessageBox(question, "Text not found!", MB_YESNO | MB_ICONQUESTION) == IDYES)
        MainCtrl->setSelStart(0);
}

// ---- Switches -------------------------------------------------------------------------------------

void TMainForm::mnWordWrapClick(QObject*) {
    const bool saved = FileSaved;
    const int caret = MainCtrl->selStart();
    const bool wrap = !MainCtrl->wordWrap();
    // The check follows the editor, whatever the menu did to a checkable item on its own.
    mnWordWrap->setChecked(wrap);
    MainCtrl->setWordWrap(wrap);
    WriteBoolSetting("Word Wrap", wrap);
    // Re-wrapping may report changes of the text; they must not mark the document changed.
    QCoreApplication::processEvents();
    FileSaved = saved;
    UpdateStatusColour();
    MainCtrl->setSelStart(caret);
}

void TMainForm::mnUnicodeClick(QObject*) {
    // The check mirrors the editor's mode; toggled from the mode, so that a checkable item that
    // already toggled itself is not toggled back.
    mnUnicode->setChecked(!MainCtrl->unicodeMode());
    WriteBoolSetting("Unicode Support", mnUnicode->isChecked());
    MainCtrl->setUnicodeMode(mnUnicode->isChecked());
    if (ReadBoolSetting("Unicode Support")) {
        ShowMessageBox(
            "Lumarest Notepad has now switched in Unicode mode.  To save your file in the Unicode "
            "format save it now.  To open a Unicode file just open it normally.  To reload the file "
            "to use Unicode support press F5.",
            "Unicode online!", MB_OK | MB_ICONINFORMATION);
    } else {
        ShowMessageBox(
            "Lumarest Notepad is now deactivated Unicode mode.  To save your file in the normal text "
            "format press save.  To open a normal text file just open it normally.  To relate the "
            "file to use the normal text mode press F5.",
            "Unicode offline!", MB_OK | MB_ICONINFORMATION);
    }
}

// ---- Insert menu: time, date and file -------------------------------------------------------------

void TMainForm::InsertDateAndTimeValues(QObject* Sender) {
    const QString timeFormat = ReadStringSetting("Time format");
    const QString dateFormat = ReadStringSetting("Date format");
    if (timeFormat.isEmpty() || dateFormat.isEmpty()) {
        ShowMessageBox(
            "The time format and date formats have not been setup in the options screen.  Please go "
            "into the options screen and set the Date and Time format!",
            "Values not setup!", MB_OK | MB_ICONERROR);
        return;
    }
    QString pattern;
    switch (lumarest::itemTag(Sender)) {
    case 1:
        pattern = timeFormat;
        break;
    case 2:
        pattern = dateFormat;
        break;
    case 3:
        pattern = timeFormat + ", " + dateFormat;
        break;
    case 4:
        pattern = dateFormat + ", " + timeFormat;
        break;
    default:
        return;
    }
    InsertTextAtCaret(FormatDateTime(pattern, QDateTime::currentDateTime()), 0);
}

void TMainForm::File2Click(QObject*) {
    if (!ExecuteOpenDialog()) return;
    QByteArray text;
    if (LoadTextFile(GetOpenDialogFileName(), text)) InsertBytesAtCaret(text, 0);
}
