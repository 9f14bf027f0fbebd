#pragma once
// Internals of RichEdit shared by its source files; not part of the platform's interface.
#include "platform/RichEdit.h"
#include "platform/RtfReader.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <array>
#include <deque>
#include <vector>

class QAccessibleInterface;

namespace lumarest {

// Sends a message to the editing surface with integer arguments (no overload guessing).
inline long sendMessage(const QsciScintillaBase* editor, unsigned int message, long wParam = 0,
                        long lParam = 0) {
    return editor->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}
inline long sendText(const QsciScintillaBase* editor, unsigned int message, long wParam, const char* text) {
    return editor->SendScintilla(message, static_cast<uintptr_t>(wParam), text);
}

// The indicator that marks detected web addresses: the first one the surface leaves to its container.
constexpr int kUrlIndicator = 8;

// A stretch of the buffer, in bytes: from `from` up to, not including, `to`.
struct ByteRange {
    long from = 0;
    long to = 0;
};

// Rich-text formats shown through the surface's styles. Style 0 is text without rich formatting (the
// control's own font and colours); the others are handed out as formats come. The surface reserves
// styles 32 to 39 for itself.
class RtfStyleTable {
public:
    static constexpr int kPlainStyle = 0;

    // The style showing the format; when all styles are taken, the one closest to it.
    int styleFor(const RtfCharFormat& format);
    // The format of a style; the empty format for style 0 and styles never handed out.
    RtfCharFormat format(int style) const;
    const std::vector<std::pair<int, RtfCharFormat>>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    std::vector<std::pair<int, RtfCharFormat>> m_entries;
};

// One change of the buffer, in bytes. Deleted bytes are kept from the start; inserted bytes only once
// the insertion is undone (they are in the buffer until then).
struct UndoEdit {
    bool insert = false;
    long position = 0;
    long length = 0;
    QByteArray bytes;
};

struct UndoStep {
    std::vector<UndoEdit> edits;
    bool typing = false;      // made by a key that typed: the next key press may extend it
    long caretAfterUndo = -1; // where undoing leaves the caret, when not after the first edit's text
};

// How a key press takes part in the typing steps of the undo history.
enum class Typing {
    None,      // no typing (a cut, a paste, a selection deleted): a step of its own, never extended
    Starts,    // types over a selection: a step of its own, which the keys typed after it may extend
    Continues, // types, or deletes one character, with nothing selected: extends the typing step before
};

// An edit as an accessibility client is told of it: at a character offset, the characters removed
// there, then the text inserted there. An inserted text is read once it is in the buffer, at the next
// edit, or read piece by piece from the buffer when the operation ends. An edit beside bytes that are
// not ASCII may change how they read (bytes joined into one character, a character split into bytes);
// it is then told as the replacement of those neighbours too (see RichEditAccessible.cpp).
struct AccessibleEdit {
    int offset = 0;
    QString removed;       // the characters removed...
    int removedBlanks = 0; // ...or, for a large removal, only how many (told as that many blanks)
    QByteArray inserted;   // the bytes inserted, once read
    long unreadFrom = -1;  // the inserted bytes still only in the buffer
    long unreadLength = 0;
    // An insertion beside bytes that may read otherwise once it is in: the neighbours as they stand
    // before it (bytes from contextFrom to contextTo, the insertion at insertedAt) and their text.
    long contextFrom = -1;
    long contextTo = -1;
    long insertedAt = 0;
    int contextOffset = 0;
    QString contextText;
};

// A buffer position, on a character boundary, whose character position is known: positions near it
// are counted from it instead of from the start of its line. It stays right while the text before it
// is unchanged.
struct PositionAnchor {
    long byte = -1; // none
    long units = 0;
};

// The accessibility interface of the control, for Qt's accessibility factory.
QAccessibleInterface* createRichEditAccessible(const QString& className, QObject* object);

class RichEditPrivate {
public:
    RtfStyleTable styles;
    bool richDocument = false;           // the current buffer keeps styles (loaded from RTF)
    mutable bool indexAllocated = false; // the line character index of the current buffer
    QFont font;
    QColor textColor = Qt::black;
    QColor paperColor = Qt::white;

    // Change tracking: every operation that may change the text runs inside a scope; when the
    // outermost one ends, the edits become one undo step and changed() is emitted.
    int scopeDepth = 0;
    bool implicitScope = false;
    Typing typing = Typing::None; // of the key press under way
    bool changePending = false;
    bool replaying = false; // undo or redo at work: its edits are not recorded
    bool loading = false;   // a load fills a fresh buffer: nothing is recorded or reported
    long pendingInsertPosition = -1;
    long pendingInsertLength = 0;
    UndoStep current;
    // An input method's composition: the text it shows while composing comes and goes; its edits
    // gather here, each removal taking back the insertion it undoes, and become one step at its end.
    bool composing = false;
    bool compositionEnds = false;
    std::vector<UndoEdit> composed;
    std::deque<UndoStep> undo;
    std::vector<UndoStep> redo;

    // The stretches of the text whose web addresses are marked as the text stands now (in bytes,
    // sorted, apart): a stretch joins when it is scanned and leaves, around the change, when the
    // text is changed.
    std::vector<ByteRange> urlsMarked;
    long lastAnchor = -1;
    long lastCaret = -1;
    bool selectionSignalDue = false;

    // Positions converted lately (RichEditPositions.cpp).
    mutable std::array<PositionAnchor, 4> anchors;
    mutable size_t nextAnchor = 0;
    const PositionAnchor* nearestAnchor(long from, long to, long byte) const;
    void rememberAnchor(long byte, long units) const;
    void forgetAnchors() { anchors.fill(PositionAnchor()); }

    // Edits of the operation under way, for an active accessibility client.
    std::vector<AccessibleEdit> accessibleEdits;
    bool accessibleEditsOverflowed = false;
    long accessibleReplacedLength = 0; // of the text replaced as a whole (see reportAccessibleReload)
};

// Brackets an operation that may change the text or move the caret; see RichEditPrivate above.
class ChangeScope {
public:
    explicit ChangeScope(RichEdit* editor, Typing typing = Typing::None) : m_editor(editor) {
        m_editor->beginChange();
        if (typing != Typing::None && m_editor->d->scopeDepth == 1) m_editor->d->typing = typing;
    }
    ~ChangeScope() { m_editor->endChange(); }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    RichEdit* m_editor;
};

} // namespace lumarest
