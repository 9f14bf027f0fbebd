// RichEdit: what screen readers and other accessibility clients see of the control.
//
// The control describes itself as an editable, multi-line text through Qt's text interfaces, and
// reports its changes, caret moves and selections as they happen. Every position a client sees is a
// character position (UTF-16 code units, as QString counts them); a position inside a character is
// that character's start (see RichEditPositions.cpp for what a conversion costs). Nothing is
// converted or reported while no client is active.
#include "platform/RichEdit.h"

#include "platform/RichEditPrivate.h"
#include "platform/TextAccessible.h"
#include "platform/TextCodec.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <climits>

namespace lumarest {

namespace {

// Text looked at on each side of an offset to find the word, sentence or character around it: a client
// asks of the text near the caret, and a line of megabytes must not be converted whole for that.
constexpr int kBoundaryWindow = 4096;
// An operation with more edits than this (Replace All) is reported as one change of the whole text.
constexpr size_t kMostReportedEdits = 64;

} // namespace

class RichEditAccessible : public TextAccessible {
public:
    explicit RichEditAccessible(RichEdit* editor) : TextAccessible(editor), m_editor(editor) {}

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
    // The segment asked for (an offset inside a character is that character's start; -1 is the end of
    // the text, -2 the caret). Lines and paragraphs come from the control's line index, whole however
    // long they are; words, sentences and characters from the text around the offset (see segmentAt).
    QString around(int offset, QAccessible::TextBoundaryType boundary, TextSide side, int* startOffset,
                   int* endOffset) const override {
        *startOffset = *endOffset = -1;
        if (offset == -2) offset = cursorPosition();
        if (boundary == QAccessible::NoBoundary) {
            if (side != TextSide::At) return {};
            const QString all = m_editor->text();
            *startOffset = 0;
            *endOffset = int(all.size());
            return all;
        }
        if (offset < -1) return {};
        const long length = sendMessage(m_editor, QsciScintillaBase::SCI_GETLENGTH);
        const long at = offset == -1 ? length : m_editor->bytePosition(offset);
        const int start = m_editor->charPosition(at);
        if (at == length && offset > start) return {}; // past the end of the text
        if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary)
            return lineAround(at, side, startOffset, endOffset);
        int segmentStart = -1, segmentEnd = -1;
        const QString found = segmentAt(start, boundary, &segmentStart, &segmentEnd);
        switch (side) {
        case TextSide::At:
            *startOffset = segmentStart;
            *endOffset = segmentEnd;
            return found;
        case TextSide::Before:
            if (segmentStart <= 0) return {};
            return segmentAt(segmentStart - 1, boundary, startOffset, endOffset);
        case TextSide::After:
            if (m_editor->bytePosition(segmentEnd) >= length) return {};
            return segmentAt(segmentEnd, boundary, startOffset, endOffset);
        }
        return {};
    }

    // The line at the byte position `at`, or the one before or after it. After a final line break
    // comes an empty last line.
    QString lineAround(long at, TextSide side, int* startOffset, int* endOffset) const {
        long line = sendMessage(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, at);
        const long lines = sendMessage(m_editor, QsciScintillaBase::SCI_GETLINECOUNT);
        if (side == TextSide::Before) {
            if (line == 0) return {};
            --line;
        } else if (side == TextSide::After) {
            if (line + 1 >= lines) return {};
            ++line;
        }
        const long from = sendMessage(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long to = line + 1 < lines
                            ? sendMessage(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1)
                            : sendMessage(m_editor, QsciScintillaBase::SCI_GETLENGTH);
        // The line's start is in the control's character index; its end is counted in its text rather
        // than walked to through a line of megabytes.
        const QString text = m_editor->bytesToString(from, to);
        *startOffset = m_editor->charPosition(from);
        *endOffset = *startOffset + int(text.size());
        return text;
    }

    // The word, sentence or character that holds the character at `offset` (at the end of the text, the
    // last one), found in the text from the start of the line before the offset's line to the end of
    // the line after it, at most kBoundaryWindow characters on each side of the offset. Edges of that
    // window at a line's start are edges of the segment too (a line break ends each); edges
    // kBoundaryWindow characters away are not, which is why the segments before and after are each
    // found around their own offset.
    QString segmentAt(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                      int* endOffset) const {
        const long length = sendMessage(m_editor, QsciScintillaBase::SCI_GETLENGTH);
        const long at = m_editor->bytePosition(offset);
        const long line = sendMessage(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, at);
        const long lines = sendMessage(m_editor, QsciScintillaBase::SCI_GETLINECOUNT);
        const long from =
            std::max(m_editor->bytePosition(offset - kBoundaryWindow),
                     sendMessage(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, std::max(0L, line - 1)));
        const long to = std::min(
            m_editor->bytePosition(int(std::min<qint64>(qint64(offset) + kBoundaryWindow, INT_MAX))),
            line + 2 < lines ? sendMessage(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line + 2)
                             : length);
        const int fromOffset = m_editor->charPosition(from);
        const QString found = textAround(m_editor->bytesToString(from, to), offset - fromOffset, boundary,
                                         TextSide::At, startOffset, endOffset);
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

namespace {

constexpr long kMostEventCharacters = RichEdit::kMostAccessibleEventCharacters;

// How many of the (up to three) bytes before an edit may read otherwise once the edit is made: the
// character they end, when it is not ASCII. A byte that is not a continuation byte starts a character
// whatever precedes it, so a character read across the edit starts at the last such byte or later.
long leftContext(const QByteArray& before) {
    if (before.isEmpty() || uchar(before.back()) < 0x80) return 0;
    for (qsizetype i = before.size() - 1; i >= 0; --i)
        if (!textcodec::isTrailByte(uchar(before[i]))) return long(before.size() - i);
    return 0;
}

// How many of the (up to three) bytes after an edit may read otherwise: the continuation bytes it
// starts with (no character reaches past three of them).
long rightContext(const QByteArray& after) {
    qsizetype count = 0;
    while (count < after.size() && textcodec::isTrailByte(uchar(after[count])))
        ++count;
    return long(count);
}

QString decoded(const QByteArray& bytes) {
    return textcodec::toQString(bytes);
}

bool readApart(const QByteArray& left, const QByteArray& right) {
    return decoded(left + right) == decoded(left) + decoded(right);
}

// Tells of characters removed at an offset: their text, or that many blanks in events of bounded size.
void reportRemoval(QObject* editor, int offset, const QString& removed, long blanks) {
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(editor, offset, removed);
        QAccessible::updateAccessibility(&event);
        return;
    }
    while (blanks > 0) {
        const long count = std::min(blanks, kMostEventCharacters);
        QAccessibleTextRemoveEvent event(editor, offset, QString(count, QLatin1Char(' ')));
        QAccessible::updateAccessibility(&event);
        blanks -= count;
    }
}

// Tells of `size` bytes inserted at an offset, read piece by piece (`read(from, to)` gives the bytes
// from `from` up to `to` of them): at most kMostEventCharacters bytes, hence characters, an event, each
// piece ending between two characters.
template <typename Read> void reportInsertion(QObject* editor, int offset, long size, const Read& read) {
    for (long from = 0; from < size;) {
        long to = std::min(size, from + kMostEventCharacters);
        if (to < size) {
            // The last character that starts before the cut: when it runs past it, the piece ends
            // before that character.
            const QByteArray edge = read(to - 3, std::min(size, to + 3));
            for (int i = 2; i >= 0; --i) {
                if (textcodec::isTrailByte(uchar(edge[i]))) continue;
                const auto* start = reinterpret_cast<const unsigned char*>(edge.constData()) + i;
                if (textcodec::validSequenceLength(start, edge.size() - i) > 3 - i) to = to - 3 + i;
                break;
            }
        }
        const QString piece = decoded(read(from, to));
        QAccessibleTextInsertEvent event(editor, offset, piece);
        QAccessible::updateAccessibility(&event);
        offset += int(piece.size());
        from = to;
    }
}

} // namespace

void RichEdit::noteAccessibleEdit(bool insert, long position, long length) {
    if (!QAccessible::isActive() || length <= 0) return;
    readAccessibleInsert();
    if (d->accessibleEdits.size() >= kMostReportedEdits) {
        // The whole text is reported replaced: the length it had comes from the edits so far.
        long before = textLength();
        for (const AccessibleEdit& edit : d->accessibleEdits)
            before -= long(decoded(edit.inserted).size()) - long(edit.removed.size()) - edit.removedBlanks;
        d->accessibleReplacedLength = before;
        d->accessibleEditsOverflowed = true;
        d->accessibleEdits.clear();
    }
    if (d->accessibleEditsOverflowed) return;
    const long end = insert ? position : position + length;
    const long left = leftContext(bytesBetween(position - 3, position));
    const long right = rightContext(bytesBetween(end, end + 3));
    AccessibleEdit edit;
    edit.offset = charPosition(position);
    if (insert) {
        edit.unreadFrom = position;
        edit.unreadLength = length;
        if (left > 0 || right > 0) {
            edit.contextFrom = position - left;
            edit.contextTo = end + right;
            edit.insertedAt = position;
            edit.contextOffset = left > 0 ? charPosition(edit.contextFrom) : edit.offset;
            edit.contextText = bytesToString(edit.contextFrom, edit.contextTo);
        }
    } else {
        long from = position;
        long to = end;
        if ((left > 0 || right > 0) && !readsApart(position - left, position, end, end + right)) {
            // The neighbours read otherwise once the bytes between them are gone: they are replaced too.
            from = position - left;
            to = end + right;
            edit.offset = charPosition(from);
            edit.inserted = bytesBetween(from, position) + bytesBetween(end, to);
        }
        if (to - from <= kMostEventCharacters)
            edit.removed = bytesToString(from, to);
        else
            edit.removedBlanks = charPosition(to) - edit.offset;
    }
    d->accessibleEdits.push_back(std::move(edit));
}

// Whether the bytes from `from` to `to` (removed, or just inserted) read the same beside their
// neighbours (from contextFrom to `from`, and from `to` to contextTo) as on their own, and the
// neighbours the same beside each other as with those bytes between them. Long bytes are looked at by
// their ends only: no character is longer than four bytes.
bool RichEdit::readsApart(long contextFrom, long from, long to, long contextTo) const {
    const QByteArray left = bytesBetween(contextFrom, from);
    const QByteArray right = bytesBetween(to, contextTo);
    if (!readApart(left, right)) return false;
    constexpr long kEnds = 8;
    if (to - from <= 2 * kEnds) {
        const QByteArray middle = bytesBetween(from, to);
        return decoded(left + middle + right) == decoded(left) + decoded(middle) + decoded(right);
    }
    return readApart(left, bytesBetween(from, from + kEnds)) &&
           readApart(bytesBetween(to - kEnds, to), right);
}

// An insertion now in the buffer, beside bytes that are not ASCII: when it changed how they read, it is
// told as the replacement of its neighbours' old text by the new text from the first of them to the last.
void RichEdit::settleAccessibleInsert(AccessibleEdit& edit) const {
    if (edit.contextFrom < 0) return;
    const long inserted = edit.unreadLength;
    const long contextTo = edit.contextTo + inserted;
    if (!readsApart(edit.contextFrom, edit.insertedAt, edit.insertedAt + inserted, contextTo)) {
        edit.offset = edit.contextOffset;
        edit.removed = edit.contextText;
        edit.unreadFrom = edit.contextFrom;
        edit.unreadLength = contextTo - edit.contextFrom;
    }
    edit.contextFrom = -1;
}

// The text of the last insertion, now in the buffer and not yet changed by another edit.
void RichEdit::readAccessibleInsert() {
    if (d->accessibleEdits.empty()) return;
    AccessibleEdit& last = d->accessibleEdits.back();
    if (last.unreadFrom < 0) return;
    settleAccessibleInsert(last);
    last.inserted = bytesBetween(last.unreadFrom, last.unreadFrom + last.unreadLength);
    last.unreadFrom = -1;
}

// Each edit is told as the removal of its old text, then the insertion of its new text. The last
// insertion is still in the buffer as it came: it is read from there piece by piece.
void RichEdit::reportAccessibleEdits() {
    if (!d->accessibleEdits.empty()) settleAccessibleInsert(d->accessibleEdits.back());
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
        reportRemoval(this, edit.offset, edit.removed, edit.removedBlanks);
        if (edit.unreadFrom >= 0) {
            const long base = edit.unreadFrom;
            reportInsertion(this, edit.offset, edit.unreadLength, [this, base](long from, long to) {
                return bytesBetween(base + from, base + to);
            });
        } else {
            const QByteArray& bytes = edit.inserted;
            reportInsertion(this, edit.offset, long(bytes.size()),
                            [&bytes](long from, long to) { return bytes.mid(from, to - from); });
        }
    }
}

// The text was replaced as a whole (a load, or too many edits to tell one by one): the client is told
// that the old text went and the new one came, each in events of bounded size (Qt's bridge to AT-SPI
// sends each as one message). Of the old text only its length is known and matters to a client keeping
// track of offsets; it is told as that many blanks rather than kept, or read again, megabytes at a time.
// The new text is read from the buffer a piece at a time.
void RichEdit::reportAccessibleReload() {
    const long replaced = d->accessibleReplacedLength;
    d->accessibleReplacedLength = 0;
    d->accessibleEdits.clear();
    d->accessibleEditsOverflowed = false;
    if (!QAccessible::isActive()) return;
    reportRemoval(this, 0, {}, replaced);
    reportInsertion(this, 0, sendMessage(this, SCI_GETLENGTH),
                    [this](long from, long to) { return bytesBetween(from, to); });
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
