// RichEdit: character positions (UTF-16 code units, as QString counts them) and buffer bytes.
//
// A line's first character has its position in the surface's line character index. Inside a line,
// positions are counted byte by byte, by the surface's own rules (every byte that starts no valid
// sequence is one character, a character outside the basic plane two code units), from the nearest
// of the line's start and a few positions converted lately (anchors). A line may hold megabytes:
// a key typed, the caret reported and a screen reader reading around it all count from an anchor a
// few bytes away instead of from the start of the line.
//
// A position inside a character (between the two code units of a character outside the basic plane,
// or inside a byte sequence) stands for the start of that character, everywhere.
#include "platform/RichEdit.h"

#include "platform/RichEditPrivate.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace lumarest {

namespace {

constexpr long kNoLimit = std::numeric_limits<long>::max();

// The buffer's bytes where they are, without moving the surface's gap (asking for a stretch that
// spans the gap moves it, a copy of up to the whole line): the bytes before the gap and after it.
class BufferBytes {
public:
    explicit BufferBytes(const QsciScintillaBase* editor)
        : m_length(sendMessage(editor, QsciScintillaBase::SCI_GETLENGTH)),
          m_gap(sendMessage(editor, QsciScintillaBase::SCI_GETGAPPOSITION)) {
        m_before = pointer(editor, 0, m_gap);
        // Indexed by buffer position like m_before: the byte at m_gap is the first one after the gap.
        m_after = pointer(editor, m_gap, m_length - m_gap) - m_gap;
    }
    long length() const { return m_length; }
    // The end of the stretch that the bytes from `position` on lie in without a break.
    long pieceEnd(long position) const { return position < m_gap ? m_gap : m_length; }
    const unsigned char* at(long position) const {
        return (position < m_gap ? m_before : m_after) + position;
    }

private:
    static const unsigned char* pointer(const QsciScintillaBase* editor, long from, long length) {
        return reinterpret_cast<const unsigned char*>(
            sendMessage(editor, QsciScintillaBase::SCI_GETRANGEPOINTER, from, length));
    }

    long m_length;
    long m_gap;
    const unsigned char* m_before;
    const unsigned char* m_after;
};

struct Walked {
    long byte = 0;  // where the walk stopped
    long units = 0; // code units passed
};

bool allAscii(const unsigned char* s) {
    std::uint64_t eight;
    std::memcpy(&eight, s, sizeof eight);
    return (eight & 0x8080808080808080ULL) == 0;
}

// Walks the characters from `from`, a character boundary, towards `to`: stops at `to`, before a
// character that does not end by `to`, or before the character that would take the count of code
// units past `most`.
Walked walkCharacters(const BufferBytes& bytes, long from, long to, long most) {
    long at = from;
    long units = 0;
    to = std::min(to, bytes.length());
    while (at < to) {
        const long pieceEnd = bytes.pieceEnd(at);
        const long stop = std::min(to, pieceEnd);
        const unsigned char* s = bytes.at(at);
        while (at + 8 <= stop && units <= most - 8 && allAscii(s)) {
            at += 8;
            units += 8;
            s += 8;
        }
        if (at == stop) continue; // at the gap, or done
        long width = 1;
        long cost = 1;
        if (*s >= 0x80) {
            // A sequence that reaches past the gap is read from a copy of its bytes.
            unsigned char copy[4];
            const qsizetype available = std::min(4L, bytes.length() - at);
            if (at + available > pieceEnd) {
                for (qsizetype i = 0; i < available; ++i)
                    copy[i] = *bytes.at(at + i);
                s = copy;
            }
            const int length = textcodec::validSequenceLength(s, available);
            width = length > 0 ? length : 1;
            cost = length == 4 ? 2 : 1;
        }
        if (at + width > to || units + cost > most) break;
        at += width;
        units += cost;
    }
    return {at, units};
}

// A character boundary at or after `from` and not past `limit`, near `from`: `from` itself when it
// is the line's start or continues no sequence; else the first byte after it that continues none,
// or the fourth of a run of continuing bytes, since no character is longer than four bytes.
long boundaryFrom(const BufferBytes& bytes, long lineStart, long from, long limit) {
    for (int i = 0; i < 3 && from > lineStart && from < limit && textcodec::isTrailByte(*bytes.at(from));
         ++i)
        ++from;
    return from;
}

} // namespace

// The index is made the first time a position is converted, not at every load: opening a file does
// not pay for it, and once made the surface keeps it up to date edit by edit.
void RichEdit::ensureCharacterIndex() const {
    if (!d->indexAllocated) {
        sendMessage(this, SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
        d->indexAllocated = true;
    }
}

// The anchor nearest to a byte position inside the stretch [from, to] of one line, or none.
const PositionAnchor* RichEditPrivate::nearestAnchor(long from, long to, long byte) const {
    const PositionAnchor* nearest = nullptr;
    for (const PositionAnchor& anchor : anchors)
        if (anchor.byte >= from && anchor.byte <= to &&
            (!nearest || std::abs(anchor.byte - byte) < std::abs(nearest->byte - byte)))
            nearest = &anchor;
    return nearest;
}

void RichEditPrivate::rememberAnchor(long byte, long units) const {
    for (const PositionAnchor& anchor : anchors)
        if (anchor.byte == byte) return;
    anchors[nextAnchor] = {byte, units};
    nextAnchor = (nextAnchor + 1) % anchors.size();
}

// Called before the text changes at `position`. Positions after it may be anywhere now; and since a
// byte sequence is read up to three bytes past its first, the character boundaries of the three bytes
// before it may change too: anchors there move back onto a boundary the change cannot touch.
void RichEdit::keepAnchorsBefore(long position) {
    for (PositionAnchor& anchor : d->anchors) {
        if (anchor.byte < position - 3) continue; // none, or far enough
        if (anchor.byte > position) {
            anchor = PositionAnchor();
            continue;
        }
        const BufferBytes bytes(this);
        const long safe = boundaryFrom(bytes, 0, std::max(0L, position - 7), position - 3);
        anchor = {safe, anchor.units - walkCharacters(bytes, safe, anchor.byte, kNoLimit).units};
    }
}

long RichEdit::bytePosition(int position) const {
    if (position <= 0) return 0;
    ensureCharacterIndex();
    const long line = sendMessage(this, SCI_LINEFROMINDEXPOSITION, position, SC_LINECHARACTERINDEX_UTF16);
    const long lineStartUnits =
        sendMessage(this, SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16);
    const long lineStart = sendMessage(this, SCI_POSITIONFROMLINE, line);
    if (position <= lineStartUnits) return lineStart;
    // The walk ends at the end of the line at the latest (at the end of the text on the last line).
    const long lineEnd = sendMessage(this, SCI_POSITIONFROMLINE, line + 1);
    const BufferBytes bytes(this);
    Walked base{lineStart, lineStartUnits};
    const long fromLineStart = position - lineStartUnits;
    // An anchor nearer than the line's start (by code units, a fair guess at bytes) is taken instead.
    if (const PositionAnchor* anchor = d->nearestAnchor(lineStart, lineEnd, lineStart + fromLineStart)) {
        if (anchor->units <= position && position - anchor->units < fromLineStart) {
            base = {anchor->byte, anchor->units};
        } else if (anchor->units > position && anchor->units - position < fromLineStart) {
            // Back from the anchor by more bytes than the code units between can take (three each).
            const long from = boundaryFrom(
                bytes, lineStart, std::max(lineStart, anchor->byte - 3 * (anchor->units - position) - 4),
                anchor->byte);
            const long fromUnits = anchor->units - walkCharacters(bytes, from, anchor->byte, kNoLimit).units;
            if (fromUnits <= position) base = {from, fromUnits};
        }
    }
    const Walked walked = walkCharacters(bytes, base.byte, lineEnd, position - base.units);
    d->rememberAnchor(walked.byte, base.units + walked.units);
    return walked.byte;
}

int RichEdit::charPosition(long bytePos) const {
    if (bytePos <= 0) return 0;
    ensureCharacterIndex();
    const long line = sendMessage(this, SCI_LINEFROMPOSITION, bytePos);
    const long lineStart = sendMessage(this, SCI_POSITIONFROMLINE, line);
    const long lineStartUnits =
        sendMessage(this, SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16);
    if (bytePos <= lineStart) return int(lineStartUnits);
    const long lineEnd = sendMessage(this, SCI_POSITIONFROMLINE, line + 1);
    const BufferBytes bytes(this);
    bytePos = std::min(bytePos, bytes.length());
    Walked base{lineStart, lineStartUnits};
    const PositionAnchor* anchor = d->nearestAnchor(lineStart, lineEnd, bytePos);
    if (anchor && std::abs(anchor->byte - bytePos) < bytePos - lineStart) {
        if (anchor->byte <= bytePos) {
            base = {anchor->byte, anchor->units};
        } else {
            // Counted back from the anchor, from a character boundary a few bytes before the position.
            const long from = boundaryFrom(bytes, lineStart, std::max(lineStart, bytePos - 3), bytePos);
            base = {from, anchor->units - walkCharacters(bytes, from, anchor->byte, kNoLimit).units};
        }
    }
    // A position inside a character stops the walk at the character's start.
    const Walked walked = walkCharacters(bytes, base.byte, bytePos, kNoLimit);
    d->rememberAnchor(walked.byte, base.units + walked.units);
    return int(base.units + walked.units);
}

} // namespace lumarest
