// RichEdit: what screen readers and other accessibility clients see of the control.
//
// The control describes itself as an editable, multi-line text through Qt's text interfaces, and
// reports its changes, caret moves and selections as they happen. Every position a client sees is a
// character position (UTF-16 code units, as QString counts them); a position inside a character is
// that character's start (see RichEditPositions.cpp for what a conversion costs). Nothing is
// converted or reported while no client is active.
#include "platform/RichEdit.h"

#include "platform/RichEditPrivate.h"
#include "platform/TextCodec.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <climits>

namespace lumarest {

namespace {

// Text looked at on each side of an offset to find the word, sentence or line around it: a client
// asks of the text near the caret, and a line of megabytes must not be converted whole for that.
constexpr int kBoundaryWindow = 4096;
// An operation with more edits than this (Replace All) is reported as one change of the whole text.
constexpr size_t kMostReportedEdits = 64;

// A stretch of the text handed to Qt's own boundary rules (words, sentences, lines) as if it were the
// whole text; offsets are relative to the stretch.
class TextStretch : public QAccessibleTextInterface {
public:
    explicit TextStretch(QString text) : m_text(std::move(text)) {}
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return m_text.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(m_text.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        return {};
    }

private:
    QString m_text;
};

} // namespace

class RichEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit RichEditAccessible(RichEdit* editor)
        : QAccessibleWidget(editor, QAccessible::EditableText), m_editor(editor) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !m_editor->isReadOnly();
        state.readOnly = m_editor->isReadOnly();
        state.multiLine = true;
        state.selectableText = true;
        state.focusable = true;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return m_editor->text();
        return QAccessibleWidget::text(t);
    }

    // ---- Selection and caret ----
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || selectionCount() == 0) return;
        *startOffset = m_editor->selStart();
        *endOffset = *startOffset + m_editor->selLength();
    }
    int selectionCount() const override {
        return sendMessage(m_editor, QsciScintillaBase::SCI_GETSELECTIONEMPTY) ? 0 : 1;
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex != 0) return;
        ChangeScope scope(m_editor);
        sendMessage(m_editor, QsciScintillaBase::SCI_SETEMPTYSELECTION,
                    sendMessage(m_editor, QsciScintillaBase::SCI_GETCURRENTPOS));
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0) return;
        ChangeScope scope(m_editor);
        sendMessage(m_editor, QsciScintillaBase::SCI_SETSEL, m_editor->bytePosition(startOffset),
                    m_editor->bytePosition(endOffset));
    }
    int cursorPosition() const override {
        return m_editor->charPosition(sendMessage(m_editor, QsciScintillaBase::SCI_GETCURRENTPOS));
    }
    void setCursorPosition(int position) override {
        ChangeScope scope(m_editor);
        sendMessage(m_editor, QsciScintillaBase::SCI_GOTOPOS, m_editor->bytePosition(position));
    }

    // ---- Text ----
    QString text(int startOffset, int endOffset) const override {
        return m_editor->textRange(startOffset, endOffset);
    }
    int characterCount() const override { return m_editor->textLength(); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return aroundOffset(offset, boundary, startOffset, endOffset,
                            &QAccessibleTextInterface::textBeforeOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return aroundOffset(offset, boundary, startOffset, endOffset,
                            &QAccessibleTextInterface::textAfterOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return aroundOffset(offset, boundary, startOffset, endOffset,
                            &QAccessibleTextInterface::textAtOffset);
    }

    // ---- Geometry ----
    QRect characterRect(int offset) const override {
        const long position = m_editor->bytePosition(offset);
        const long length = sendMessage(m_editor, QsciScintillaBase::SCI_GETLENGTH);
        const long line = sendMessage(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, position);
        const int x = int(sendMessage(m_editor, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position));
        const int y = int(sendMessage(m_editor, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position));
        const int height = int(sendMessage(m_editor, QsciScintillaBase::SCI_TEXTHEIGHT, line));
        int width = 0;
        if (position < sendMessage(m_editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, line) &&
            position < length) {
            const long next = sendMessage(m_editor, QsciScintillaBase::SCI_POSITIONAFTER, position);
            width = int(sendMessage(m_editor, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, next)) - x;
        }
        if (width <= 0)
            width = int(
                sendText(m_editor, QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_DEFAULT, " "));
        return QRect(m_editor->viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = m_editor->viewport()->mapFromGlobal(point);
        const long position =
            sendMessage(m_editor, QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
        return position < 0 ? -1 : m_editor->charPosition(position);
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        sendMessage(m_editor, QsciScintillaBase::SCI_SCROLLRANGE, m_editor->bytePosition(endIndex),
                    m_editor->bytePosition(startIndex));
    }
    // The control's text carries no attributes a client could use; the run is the offset's line.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        const long line =
            sendMessage(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, m_editor->bytePosition(offset));
        *startOffset = m_editor->positionFromLine(int(line));
        *endOffset =
            m_editor->charPosition(sendMessage(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1));
        if (*endOffset <= *startOffset) *endOffset = m_editor->textLength();
        return {};
    }

    // ---- Editing ----
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (m_editor->isReadOnly()) return;
        QByteArray bytes = textcodec::fromQString(text);
        bytes.truncate(textcodec::LineEndNormalizer().normalize(bytes.data(), bytes.size()));
        ChangeScope scope(m_editor);
        const long from = m_editor->bytePosition(std::min(startOffset, endOffset));
        const long to = m_editor->bytePosition(std::max(startOffset, endOffset));
        sendMessage(m_editor, QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
        sendText(m_editor, QsciScintillaBase::SCI_REPLACETARGET, bytes.size(), bytes.constData());
    }

private:
    using BoundaryQuery = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                                int*) const;

    // Qt's boundary rules applied to the text from the start of the line before the offset's line to the
    // end of the line after it, at most kBoundaryWindow characters on each side of the offset (an offset
    // inside a character is that character's start).
    QString aroundOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset, BoundaryQuery query) const {
        *startOffset = *endOffset = -1;
        if (boundary == QAccessible::NoBoundary) {
            const QString all = m_editor->text();
            *startOffset = 0;
            *endOffset = int(all.size());
            return all;
        }
        if (offset < 0) return {};
        const long length = sendMessage(m_editor, QsciScintillaBase::SCI_GETLENGTH);
        const long at = m_editor->bytePosition(offset);
        const int start = m_editor->charPosition(at);
        if (at == length && offset > start) return {}; // past the end of the text
        const long line = sendMessage(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, at);
        const long lines = sendMessage(m_editor, QsciScintillaBase::SCI_GETLINECOUNT);
        const long from =
            std::max(m_editor->bytePosition(start - kBoundaryWindow),
                     sendMessage(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, std::max(0L, line - 1)));
        const long to = std::min(
            m_editor->bytePosition(int(std::min<qint64>(qint64(start) + kBoundaryWindow, INT_MAX))),
            line + 2 < lines ? sendMessage(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line + 2)
                             : length);
        const int fromOffset = m_editor->charPosition(from);
        TextStretch stretch(m_editor->bytesToString(from, to));
        const QAccessibleTextInterface& rules = stretch;
        const QString found = (rules.*query)(start - fromOffset, boundary, startOffset, endOffset);
        if (*startOffset >= 0) *startOffset += fromOffset;
        if (*endOffset >= 0) *endOffset += fromOffset;
        return found;
    }

    RichEdit* m_editor;
};

QAccessibleInterface* createRichEditAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("lumarest::RichEdit") && object && object->isWidgetType())
        return new RichEditAccessible(static_cast<RichEdit*>(object));
    return nullptr;
}

// ---- Reporting changes ---------------------------------------------------------------------------

void RichEdit::noteAccessibleEdit(bool insert, long position, long length) {
    if (!QAccessible::isActive() || length <= 0) return;
    readAccessibleInsert();
    if (d->accessibleEdits.size() >= kMostReportedEdits) {
        // The whole text is reported replaced: the length it had comes from the edits so far.
        long before = textLength();
        for (const AccessibleEdit& edit : d->accessibleEdits)
            before -= edit.insert ? edit.text.size() : -edit.text.size();
        d->accessibleReplacedLength = before;
        d->accessibleEditsOverflowed = true;
        d->accessibleEdits.clear();
    }
    if (d->accessibleEditsOverflowed) return;
    AccessibleEdit edit;
    edit.insert = insert;
    edit.offset = charPosition(position);
    if (insert) {
        edit.unreadFrom = position;
        edit.unreadLength = length;
    } else {
        edit.text = bytesToString(position, position + length);
    }
    d->accessibleEdits.push_back(std::move(edit));
}

// The text of the last insertion, now in the buffer and not yet changed by another edit.
void RichEdit::readAccessibleInsert() {
    if (d->accessibleEdits.empty()) return;
    AccessibleEdit& last = d->accessibleEdits.back();
    if (last.unreadFrom < 0) return;
    last.text = bytesToString(last.unreadFrom, last.unreadFrom + last.unreadLength);
    last.unreadFrom = -1;
}

void RichEdit::reportAccessibleEdits() {
    readAccessibleInsert();
    std::vector<AccessibleEdit> edits = std::move(d->accessibleEdits);
    d->accessibleEdits.clear();
    const bool overflowed = d->accessibleEditsOverflowed;
    d->accessibleEditsOverflowed = false;
    if (!QAccessible::isActive()) return;
    if (overflowed) {
        reportAccessibleReload();
        return;
    }
    for (const AccessibleEdit& edit : edits) {
        if (edit.insert) {
            QAccessibleTextInsertEvent event(this, edit.offset, edit.text);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextRemoveEvent event(this, edit.offset, edit.text);
            QAccessible::updateAccessibility(&event);
        }
    }
}

// The text was replaced as a whole (a load, or too many edits to tell one by one): the client is told
// that the old text went and the new one came, in one update (Qt's bridge to AT-SPI sends it as a
// deletion of the old length and an insertion of the new text, as a text widget given a new text
// does). Of the old text only its length is known and matters to a client keeping track of offsets;
// it is sent as that many blanks rather than kept, or read again, megabytes at a time.
void RichEdit::reportAccessibleReload() {
    const long replaced = d->accessibleReplacedLength;
    d->accessibleReplacedLength = 0;
    d->accessibleEdits.clear();
    d->accessibleEditsOverflowed = false;
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent event(this, 0, QString(replaced, QLatin1Char(' ')), text());
    QAccessible::updateAccessibility(&event);
}

void RichEdit::reportAccessibleCaret(long anchor, long caret, bool hadSelection) {
    if (!QAccessible::isActive()) return;
    const int caretOffset = charPosition(caret);
    if (anchor != caret || hadSelection) {
        const int anchorOffset = anchor == caret ? caretOffset : charPosition(anchor);
        QAccessibleTextSelectionEvent selection(this, std::min(anchorOffset, caretOffset),
                                                std::max(anchorOffset, caretOffset));
        selection.setCursorPosition(caretOffset);
        QAccessible::updateAccessibility(&selection);
    }
    QAccessibleTextCursorEvent event(this, caretOffset);
    QAccessible::updateAccessibility(&event);
}

} // namespace lumarest
