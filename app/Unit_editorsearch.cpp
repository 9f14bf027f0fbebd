/*
 * Runs the editor's find and replace dialogs. Each dialog is created on its first show, wired to
 * the shared handlers by connectCommon, and then given its find text by prepare. The find text is
 * kept in m_findText, and shareFindText copies the user's edits into the other dialog's field.
 * m_lastDialog records the dialog that acted last, so findNext reuses its options. Searches go to
 * the RichEdit, and a search that finds nothing, or a replace-all that replaced nothing, emits
 * textNotFound.
 */
#include "Unit_editorsearch.h"

#include <QLineEdit>

#include "dialogs/Form_finddialog.h"
#include "dialogs/Form_replacedialog.h"

namespace {

// Characters kept at each end of a find text too long to show whole.
constexpr qsizetype kShownEnd = 40;

} // namespace

QString ShortenedFindText(const QString& text) {
    // The added 3 is the length of "...", so shortening never lengthens the text: with 40 kept at
    // each end, 83 characters stay whole and 84 become 40 + 3 + 40 = 83.
    if (text.size() <= 2 * kShownEnd + 3) return text;
    qsizetype startLength = kShownEnd;
    qsizetype endLength = kShownEnd;
    // Never half of a character outside the basic plane.
    if (text[startLength - 1].isHighSurrogate()) --startLength;
    // The first kept end character is a low surrogate, so its high half would be left out; keeping
    // one fewer drops the whole pair.
    if (text[text.size() - endLength].isLowSurrogate()) --endLength;
    return text.left(startLength) + "..." + text.right(endLength);
}

EditorSearch::EditorSearch(lumarest::RichEdit* editor, QWidget* dialogOwner)
    : QObject(dialogOwner), m_editor(editor), m_dialogOwner(dialogOwner) {}

// The QPointers become null once a dialog is destroyed with its owner, and deleting null does
// nothing.
EditorSearch::~EditorSearch() {
    delete m_findDialog;
    delete m_replaceDialog;
}

TFindDialog* EditorSearch::findDialog() const {
    return m_findDialog;
}

TReplaceDialog* EditorSearch::replaceDialog() const {
    return m_replaceDialog;
}

void EditorSearch::showFindDialog(const QString& selectedText) {
    if (!m_findDialog) {
        m_findDialog = new TFindDialog(m_dialogOwner);
        connectCommon(m_findDialog);
    }
    prepare(m_findDialog, selectedText);
}

void EditorSearch::showReplaceDialog(const QString& selectedText, const QString& replacement) {
    if (!m_replaceDialog) {
        m_replaceDialog = new TReplaceDialog(m_dialogOwner);
        connectCommon(m_replaceDialog);
        connect(m_replaceDialog, &TReplaceDialog::replaceRequested, this,
                &EditorSearch::replaceSelectionAndFindNext);
        connect(m_replaceDialog, &TReplaceDialog::replaceAllRequested, this,
                &EditorSearch::replaceEverywhere);
    }
    if (!replacement.isEmpty()) m_replaceDialog->setReplaceText(replacement);
    prepare(m_replaceDialog, selectedText);
}

void EditorSearch::connectCommon(TSearchDialog* dialog) {
    // Each lambda captures its own dialog, so the handlers know which dialog's options to use.
    connect(dialog, &TSearchDialog::findNextRequested, this, [this, dialog] { searchWith(dialog); });
    connect(dialog->findTextEdit(), &QLineEdit::textEdited, this,
            [this, dialog](const QString& text) { shareFindText(dialog, text); });
    connect(dialog, &TSearchDialog::closed, this, [this, dialog] { emit dialogClosed(dialog); });
}

void EditorSearch::prepare(TSearchDialog* dialog, const QString& selectedText) {
    // An empty selection brings back the shared find text, so a reopened dialog shows the last
    // search.
    dialog->setFindText(selectedText.isEmpty() ? m_findText : selectedText);
    // The search is for what the field holds: a selection longer than the field takes is cut there.
    m_findText = dialog->findText();
    m_lastDialog = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->findTextEdit()->setFocus();
}

void EditorSearch::shareFindText(TSearchDialog* from, const QString& text) {
    m_findText = text;
    m_lastDialog = from;
    // The casts give the initializer list one element type, and a dialog not yet created is null
    // and skipped. setText does not emit textEdited, so the copy does not echo back.
    for (TSearchDialog* other : {static_cast<TSearchDialog*>(m_findDialog.data()),
                                 static_cast<TSearchDialog*>(m_replaceDialog.data())}) {
        if (other && other != from) other->findTextEdit()->setText(text);
    }
}

bool EditorSearch::canFindNext() const {
    return m_lastDialog && !m_findText.isEmpty();
}

void EditorSearch::findNext() {
    if (canFindNext()) searchWith(m_lastDialog);
}

void EditorSearch::searchWith(TSearchDialog* dialog) {
    m_lastDialog = dialog;
    // The dialog is recorded before the early return, so Find Next follows it even when this
    // search did nothing.
    if (!m_editor || m_findText.isEmpty()) return;
    if (!m_editor->findNext(m_findText, dialog->options())) emit textNotFound(m_findText);
}

void EditorSearch::replaceSelectionAndFindNext() {
    m_lastDialog = m_replaceDialog;
    if (!m_editor || m_findText.isEmpty()) return;
    // Only a selection that is itself a match is replaced; otherwise Replace just finds the next one.
    const int start = m_editor->selStart();
    int matchLength = 0;
    // The find starts at the selection start. For example, a selection of 3 characters at 10 is
    // replaced only if a match starts at 10 and is 3 long.
    const int match = m_editor->find(m_findText, start, m_replaceDialog->options(), &matchLength);
    if (m_editor->selLength() > 0 && match == start && matchLength == m_editor->selLength()) {
        m_editor->replaceSelection(m_replaceDialog->replaceText());
    }
    // Whether or not a replacement happened, the search moves on to the next match.
    searchWith(m_replaceDialog);
}

void EditorSearch::replaceEverywhere() {
    m_lastDialog = m_replaceDialog;
    if (!m_editor || m_findText.isEmpty()) return;
    const int replaced =
        m_editor->replaceAll(m_findText, m_replaceDialog->replaceText(), m_replaceDialog->options());
    // The count of replacements is the only sign that anything matched.
    if (replaced == 0) emit textNotFound(m_findText);
}
