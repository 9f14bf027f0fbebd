// RichEdit: finding and replacing.
#include "platform/RichEdit.h"

#include "platform/RichEditPrivate.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumarest {

namespace {

// Text outside ASCII closer together than this is handed to the surface's search as one stretch: one
// search message per stretch, not per character.
constexpr long kStretchGap = 256;
// The surface is asked about characters outside ASCII for search texts up to this long (every piece of
// the search text is one question), and for this many questions in all; past that, such characters are
// taken to be possible parts of a match and left to the surface's search.
constexpr qsizetype kLongestAskedNeedle = 64;
constexpr long kMostQuestions = 100'000;

int searchFlags(FindOptions options) {
    int flags = 0;
    if (options.testFlag(FindOption::MatchCase)) flags |= QsciScintillaBase::SCFIND_MATCHCASE;
    if (options.testFlag(FindOption::WholeWord)) flags |= QsciScintillaBase::SCFIND_WHOLEWORD;
    return flags;
}

bool isAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The case folding the surface applies to ASCII: A-Z to a-z, nothing else.
unsigned char foldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The first byte in [from, to) outside ASCII; `to` when there is none.
long firstNonAscii(const unsigned char* text, long from, long to) {
    long i = from;
#if defined(__SSE2__)
    while (i + 16 <= to) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const unsigned mask = unsigned(_mm_movemask_epi8(block));
        if (mask) return i + __builtin_ctz(mask);
        i += 16;
    }
#endif
    while (i < to && text[i] < 0x80)
        ++i;
    return i;
}

// Where replacing the matches one at a time moves a position: one inside a match or at its end goes
// to the start of the replacement, one after it moves with the text.
struct MovedPosition {
    long original = 0;
    long moved = 0;
    bool done = false;
};

void moveForMatch(std::vector<MovedPosition>& positions, long start, long end, long shiftBefore) {
    for (MovedPosition& p : positions) {
        if (p.done) continue;
        if (p.original <= start) {
            p.moved = p.original + shiftBefore;
            p.done = true;
        } else if (p.original <= end) {
            p.moved = start + shiftBefore;
            p.done = true;
        }
    }
}

} // namespace

// Finds the matches of a search one after another, exactly where the editing surface's own search
// finds them (its case folding and word rules), but reading the buffer directly wherever that gives the
// same answer: a search message per match costs more than the whole replacement.
// - With Match Case the surface compares bytes, and a match starts on an ASCII byte or the first byte
//   of a character, which never lie inside another character: a byte search finds the same matches.
// - Without it, for a search text in ASCII: the surface folds ASCII only from A-Z to a-z, and compares
//   the folded form of each character of the text with a piece of the folded search text. ASCII text
//   is compared here; a character outside ASCII can be part of a match only if its folded form is a
//   piece of the search text (the Kelvin sign might fold to "k"). The surface is asked that once for
//   each such character; text with characters that may match is searched by the surface.
// - Any other search text goes to the surface throughout.
// Whole words are checked by the surface (SCI_ISRANGEWORD is the check its search makes).
class MatchScanner {
public:
    MatchScanner(const QsciScintillaBase* surface, const QByteArray& needle, FindOptions options);

    // The bytes of the text; valid while the text is not changed.
    const char* text() const { return reinterpret_cast<const char*>(m_text); }
    long length() const { return m_length; }

    // The first match that starts at or after `from` (the start of a character): its start and end.
    bool next(long from, long* start, long* end);

private:
    enum class Mode { Bytes, AsciiFolded, Surface };

    bool accept(long start, long end, long* matchStart, long* matchEnd) const;
    bool nextBytes(long from, long* start, long* end) const;
    bool nextAsciiFolded(long from, long* start, long* end);
    long nextStop(long from) const;
    long endOfUnmatchable(long from);
    bool mayBeMatched(long at, int width);
    long stretchEndFrom(long from) const;
    bool searchSurface(const QByteArray& needle, int flags, long from, long to, long* start,
                       long* end) const;

    const QsciScintillaBase* m_surface;
    QByteArray m_needle; // folded for Mode::AsciiFolded
    bool m_wholeWord;
    int m_flags;
    Mode m_mode = Mode::Surface;
    const unsigned char* m_text = nullptr;
    long m_length = 0;
    long m_stretchEnd = 0; // text before this, from where it was found, is searched by the surface

    // What the surface said about characters outside ASCII: 0 not asked, 1 never matched, 2 may be.
    // Two-byte characters in a table, longer ones by their bytes.
    std::vector<unsigned char> m_twoByteVerdicts = std::vector<unsigned char>(2048, 0);
    std::unordered_map<quint32, bool> m_longerVerdicts;
    std::vector<QByteArray> m_pieces; // the different pieces of the folded search text
    long m_questionsLeft = kMostQuestions;
};

MatchScanner::MatchScanner(const QsciScintillaBase* surface, const QByteArray& needle, FindOptions options)
    : m_surface(surface), m_needle(needle), m_wholeWord(options.testFlag(FindOption::WholeWord)),
      m_flags(searchFlags(options)) {
    if (options.testFlag(FindOption::MatchCase)) {
        m_mode = Mode::Bytes;
    } else if (isAscii(needle)) {
        m_mode = Mode::AsciiFolded;
        for (char& c : m_needle)
            c = char(foldAscii(static_cast<unsigned char>(c)));
    } else {
        m_mode = Mode::Surface;
    }
    m_length = sendMessage(surface, QsciScintillaBase::SCI_GETLENGTH);
    m_text = reinterpret_cast<const unsigned char*>(
        sendMessage(surface, QsciScintillaBase::SCI_GETCHARACTERPOINTER));
}

bool MatchScanner::next(long from, long* start, long* end) {
    switch (m_mode) {
    case Mode::Bytes:
        return nextBytes(from, start, end);
    case Mode::AsciiFolded:
        return nextAsciiFolded(from, start, end);
    case Mode::Surface:
        break;
    }
    return searchSurface(m_needle, m_flags, from, m_length, start, end);
}

bool MatchScanner::accept(long start, long end, long* matchStart, long* matchEnd) const {
    if (m_wholeWord && !sendMessage(m_surface, QsciScintillaBase::SCI_ISRANGEWORD, start, end)) return false;
    *matchStart = start;
    *matchEnd = end;
    return true;
}

bool MatchScanner::nextBytes(long from, long* start, long* end) const {
    const long n = m_needle.size();
    for (long at = from; at + n <= m_length;) {
        const void* hit = memmem(m_text + at, size_t(m_length - at), m_needle.constData(), size_t(n));
        if (!hit) return false;
        const long found = static_cast<const unsigned char*>(hit) - m_text;
        if (accept(found, found + n, start, end)) return true;
        at = found + 1;
    }
    return false;
}

bool MatchScanner::nextAsciiFolded(long from, long* start, long* end) {
    const long n = m_needle.size();
    const auto* needle = reinterpret_cast<const unsigned char*>(m_needle.constData());
    long at = from;
    while (at < m_length) {
        if (at < m_stretchEnd) {
            // A match starting in the stretch has at most as many characters as the search text has
            // bytes, of at most four bytes each.
            const long searchEnd = qMin(m_length, m_stretchEnd + 4 * n + 4);
            if (searchSurface(m_needle, m_flags, at, searchEnd, start, end) && *start < m_stretchEnd)
                return true;
            at = m_stretchEnd;
            continue;
        }
        const long stop = nextStop(at);
        if (stop >= m_length) return false;
        long outside = stop; // the first byte outside ASCII that a match starting at `stop` reaches
        if (m_text[stop] < 0x80) {
            long i = 1;
            while (i < n && stop + i < m_length && m_text[stop + i] < 0x80 &&
                   foldAscii(m_text[stop + i]) == needle[i])
                ++i;
            if (i == n) {
                if (accept(stop, stop + n, start, end)) return true;
                at = stop + 1;
                continue;
            }
            if (stop + i >= m_length) return false; // the rest is ASCII and shorter than the search text
            outside = stop + i;
            // The candidate fails at `outside` unless a character there outside ASCII may match (a byte
            // that starts no character is compared as itself, never equal to ASCII).
            const int width = m_text[outside] < 0x80
                                  ? 0
                                  : textcodec::validSequenceLength(m_text + outside, m_length - outside);
            if (width == 0 || !mayBeMatched(outside, width)) {
                at = stop + 1;
                continue;
            }
        } else {
            const long unmatchableEnd = endOfUnmatchable(stop);
            if (unmatchableEnd >= 0) {
                at = unmatchableEnd;
                continue;
            }
        }
        m_stretchEnd = stretchEndFrom(outside);
        at = stop;
    }
    return false;
}

// The first byte at or after `from` that may start a match (the first character of the search text in
// either case) or lies outside ASCII; the length of the text when there is none.
long MatchScanner::nextStop(long from) const {
    const unsigned char first = static_cast<unsigned char>(m_needle[0]);
    long i = from;
#if defined(__SSE2__)
    // For a letter, setting the case bit makes both cases equal to it and nothing else.
    const bool letter = first >= 'a' && first <= 'z';
    const __m128i wanted = _mm_set1_epi8(char(first));
    const __m128i caseBit = _mm_set1_epi8(letter ? 0x20 : 0);
    while (i + 16 <= m_length) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_text + i));
        const __m128i equal = _mm_cmpeq_epi8(_mm_or_si128(block, caseBit), wanted);
        const unsigned mask = unsigned(_mm_movemask_epi8(equal)) | unsigned(_mm_movemask_epi8(block));
        if (mask) return i + __builtin_ctz(mask);
        i += 16;
    }
#endif
    for (; i < m_length; ++i)
        if (m_text[i] >= 0x80 || foldAscii(m_text[i]) == first) return i;
    return m_length;
}

// The end of the text outside ASCII that starts at `from` when none of its characters can be part of a
// match; -1 when one may be.
long MatchScanner::endOfUnmatchable(long from) {
    long i = from;
    while (i < m_length && m_text[i] >= 0x80) {
        const int width = textcodec::validSequenceLength(m_text + i, m_length - i);
        // A byte that starts no character is compared as itself, never equal to ASCII.
        if (width > 0 && mayBeMatched(i, width)) return -1;
        i += qMax(width, 1);
    }
    return i;
}

bool MatchScanner::mayBeMatched(long at, int width) {
    const unsigned char* c = m_text + at;
    unsigned char* twoByte = width == 2 ? &m_twoByteVerdicts[((c[0] & 0x1F) << 6) | (c[1] & 0x3F)] : nullptr;
    quint32 key = 0;
    if (twoByte) {
        if (*twoByte) return *twoByte == 2;
    } else {
        std::memcpy(&key, c, size_t(width));
        const auto known = m_longerVerdicts.find(key);
        if (known != m_longerVerdicts.end()) return known->second;
    }
    bool may = true;
    if (m_needle.size() <= kLongestAskedNeedle && m_questionsLeft > 0) {
        if (m_pieces.empty()) {
            for (qsizetype from = 0; from < m_needle.size(); ++from)
                for (qsizetype length = 1; from + length <= m_needle.size(); ++length)
                    m_pieces.push_back(m_needle.mid(from, length));
            std::sort(m_pieces.begin(), m_pieces.end());
            m_pieces.erase(std::unique(m_pieces.begin(), m_pieces.end()), m_pieces.end());
        }
        may = false;
        for (const QByteArray& piece : m_pieces) {
            --m_questionsLeft;
            long start = 0;
            long end = 0;
            if (searchSurface(piece, 0, at, at + width, &start, &end) && start == at && end == at + width) {
                may = true;
                break;
            }
        }
    }
    if (twoByte)
        *twoByte = may ? 2 : 1;
    else
        m_longerVerdicts.emplace(key, may);
    return may;
}

// The end of the text outside ASCII that starts at `from`, taking in more of it that follows within
// kStretchGap bytes.
long MatchScanner::stretchEndFrom(long from) const {
    long end = from;
    for (;;) {
        while (end < m_length && m_text[end] >= 0x80)
            ++end;
        const long gapEnd = qMin(m_length, end + kStretchGap);
        const long next = firstNonAscii(m_text, end, gapEnd);
        if (next >= gapEnd) return end;
        end = next;
    }
}

bool MatchScanner::searchSurface(const QByteArray& needle, int flags, long from, long to, long* start,
                                 long* end) const {
    sendMessage(m_surface, QsciScintillaBase::SCI_SETSEARCHFLAGS, flags);
    sendMessage(m_surface, QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
    const long found =
        sendText(m_surface, QsciScintillaBase::SCI_SEARCHINTARGET, needle.size(), needle.constData());
    if (found < 0) return false;
    *start = found;
    *end = sendMessage(m_surface, QsciScintillaBase::SCI_GETTARGETEND);
    return true;
}

long RichEdit::findBytes(const QByteArray& needle, long from, long to, FindOptions options,
                         long* end) const {
    if (needle.isEmpty()) return -1;
    sendMessage(this, SCI_SETSEARCHFLAGS, searchFlags(options));
    sendMessage(this, SCI_SETTARGETRANGE, from, to);
    const long found = sendText(this, SCI_SEARCHINTARGET, needle.size(), needle.constData());
    if (found >= 0 && end) *end = sendMessage(this, SCI_GETTARGETEND);
    return found;
}

int RichEdit::find(const QString& text, int from, FindOptions options, int* matchLength) const {
    const long start = bytePosition(from);
    const bool backward = options.testFlag(FindOption::Backward);
    long end = 0;
    const long found = findBytes(textcodec::fromQString(text), start,
                                 backward ? 0 : sendMessage(this, SCI_GETLENGTH), options, &end);
    if (found < 0) return -1;
    if (matchLength) *matchLength = int(sendMessage(this, SCI_COUNTCODEUNITS, found, end));
    return charPosition(found);
}

bool RichEdit::findNext(const QString& text, FindOptions options) {
    const bool backward = options.testFlag(FindOption::Backward);
    const long from = sendMessage(this, backward ? SCI_GETSELECTIONSTART : SCI_GETSELECTIONEND);
    long end = 0;
    const long found = findBytes(textcodec::fromQString(text), from,
                                 backward ? 0 : sendMessage(this, SCI_GETLENGTH), options, &end);
    if (found < 0) return false;
    ChangeScope scope(this);
    sendMessage(this, SCI_SETSEL, found, end);
    return true;
}

// Replacing match after match, each search starting after the previous replacement, is what Replace
// All means. Done literally it costs an edit (and an undo record) per match; instead the matches are
// found first, the replaced stretch from the first match to the end of the last is built once and
// written back as one edit. The result is the same: a search never looks back into the replacements,
// except the whole-word check at the start of a match that directly follows the previous one (handled
// below), and the selection is moved as the single edits would have moved it.
int RichEdit::replaceAll(const QString& text, const QString& replacement, FindOptions options) {
    const QByteArray needle = textcodec::fromQString(text);
    const QByteArray bytes = textcodec::fromQString(replacement);
    if (needle.isEmpty()) return 0;
    ChangeScope scope(this);
    // Rich text goes match by match: inserted text takes one format, so one edit over the whole
    // stretch (and undoing it) would lose the formatting of the text between the matches.
    if (d->richDocument) return replaceOneByOne(needle, bytes, options);

    MatchScanner scanner(this, needle, options);
    const char* buffer = scanner.text();
    std::vector<MovedPosition> positions;
    const long selections = sendMessage(this, SCI_GETSELECTIONS);
    for (long i = 0; i < selections; ++i) {
        positions.push_back({sendMessage(this, SCI_GETSELECTIONNANCHOR, i)});
        positions.push_back({sendMessage(this, SCI_GETSELECTIONNCARET, i)});
    }
    QByteArray replaced;
    int count = 0;
    long first = 0;
    long firstEnd = 0;
    long previousEnd = 0;
    long shift = 0; // how much the replacements so far lengthened the text
    long start = 0;
    long end = 0;
    for (long from = 0; scanner.next(from, &start, &end); from = end) {
        // A whole word right after the previous match is checked against the replacement before it.
        if (count > 0 && start == previousEnd && options.testFlag(FindOption::WholeWord))
            return replaceOneByOne(needle, bytes, options);
        if (count == 0) {
            first = start;
            firstEnd = end;
            replaced.reserve(scanner.length() - start);
        } else {
            replaced.append(buffer + previousEnd, start - previousEnd);
        }
        replaced.append(bytes);
        moveForMatch(positions, start, end, shift);
        shift += bytes.size() - (end - start);
        previousEnd = end;
        ++count;
    }
    if (count == 0) return 0;

    const bool stepStartsHere = d->current.edits.empty();
    sendMessage(this, SCI_SETTARGETRANGE, first, previousEnd);
    sendText(this, SCI_REPLACETARGET, replaced.size(), replaced.constData());
    // Undoing the replacements one by one would end after the first match's restored text.
    if (stepStartsHere && !d->current.edits.empty()) d->current.caretAfterUndo = firstEnd;
    for (long i = 0; i < selections; ++i) {
        for (int k = 0; k < 2; ++k) {
            MovedPosition& p = positions[2 * i + k];
            const long moved = p.done ? p.moved : p.original + shift;
            sendMessage(this, k == 0 ? SCI_SETSELECTIONNANCHOR : SCI_SETSELECTIONNCARET, i, moved);
        }
    }
    return count;
}

int RichEdit::replaceOneByOne(const QByteArray& needle, const QByteArray& bytes, FindOptions options) {
    int count = 0;
    long from = 0;
    long end = 0;
    while (findBytes(needle, from, sendMessage(this, SCI_GETLENGTH), options, &end) >= 0) {
        sendText(this, SCI_REPLACETARGET, bytes.size(), bytes.constData());
        from = sendMessage(this, SCI_GETTARGETEND);
        ++count;
    }
    return count;
}

} // namespace lumarest
