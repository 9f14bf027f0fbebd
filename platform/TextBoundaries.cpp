/*
 * Answers at, before and after questions on a string for each boundary kind. textSegment checks
 * the offset, handles NoBoundary itself and builds a SegmentFinder for the kind. It takes the
 * segment at the offset, then finds each neighbour as the segment holding the character just
 * before its start or at its end. Lines and paragraphs are cut at line feeds directly. Other kinds
 * step a QTextBoundaryFinder until a counted boundary, with every result held between 0 and the
 * length. textAround turns the segment into text and out parameters.
 */
#include "platform/TextBoundaries.h"

#include <QTextBoundaryFinder>
#include <optional>

namespace lumarest {

namespace {

// Lines and paragraphs are both cut at line feeds alone, so the two kinds give the same segments.
bool isLineKind(QAccessible::TextBoundaryType boundary) {
    return boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary;
}

// Character queries and any other kind that gets this far use grapheme clusters.
QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType boundary) {
    switch (boundary) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

// Finds the segments of one kind in a text. Every search is bounded by the text's start and end.
class SegmentFinder {
public:
    SegmentFinder(const QString& text, QAccessible::TextBoundaryType boundary)
        : m_text(text), m_length(int(text.size())), m_lines(isLineKind(boundary)),
          m_characters(boundary == QAccessible::CharBoundary) {
        // Only kinds other than lines build the finder, and the line paths never touch m_finder.
        if (!m_lines) m_finder.emplace(finderType(boundary), text);
    }

    // The segment at an offset from 0 to the text's length.
    TextSegment at(int offset) {
        // Past the last character there is nothing to hold, so the end offset is mapped.
        // Characters and empty text give the empty segment at the end, and a final line break
        // gives the empty line after it. Anything else gives the segment of the last character:
        // for words in "ab", offset 2 gives holding(1), which is {0, 2}.
        if (offset < m_length) return holding(offset);
        if (m_characters || m_length == 0) return {m_length, m_length};
        if (m_lines && m_text.back() == QLatin1Char('\n')) return {m_length, m_length};
        return holding(m_length - 1);
    }

    // The segment that holds the character at `position` (0 <= position < length).
    TextSegment holding(int position) {
        if (m_lines) {
            // The line starts just past the nearest line feed before position, or at 0. In
            // "ab\ncd", position 4 finds the feed at 2, so the line starts at 3, and with no feed
            // after it the line ends at 5. Position 2, the feed itself, gives {0, 3}.
            const int start =
                position > 0 ? int(m_text.lastIndexOf(QLatin1Char('\n'), position - 1)) + 1 : 0;
            const int lineBreak = int(m_text.indexOf(QLatin1Char('\n'), position));
            return {start, lineBreak < 0 ? m_length : lineBreak + 1};
        }
        return {startAtOrBefore(position), endAfter(position)};
    }

    bool endsWithLineBreak() const { return m_lines && m_text.endsWith(QLatin1Char('\n')); }

private:
    // Words are told from the blanks and punctuation between them by the finder's reasons; any
    // boundary of the other kinds starts and ends a segment.
    bool isSegmentBoundary() const {
        const QTextBoundaryFinder::BoundaryReasons reasons = m_finder->boundaryReasons();
        if (m_finder->type() == QTextBoundaryFinder::Word)
            return reasons & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
        return reasons != QTextBoundaryFinder::NotAtBoundary;
    }

    int startAtOrBefore(int position) {
        // Position itself counts when it is a segment boundary. Otherwise the finder steps back
        // until it finds one, and reaching or passing the start (-1 when none is left) yields 0.
        m_finder->setPosition(position);
        qsizetype at = position;
        while (at > 0 && !isSegmentBoundary()) {
            at = m_finder->toPreviousBoundary();
            if (at <= 0) return 0;
        }
        return int(at);
    }

    int endAfter(int position) {
        m_finder->setPosition(position);
        for (;;) {
            // The first segment boundary after position ends the segment. Running off the end (-1)
            // or reaching the length gives the length, so the last segment always ends at the
            // text's end.
            const qsizetype at = m_finder->toNextBoundary();
            if (at < 0 || at >= m_length) return m_length;
            if (isSegmentBoundary()) return int(at);
        }
    }

    // Only a reference is kept, so the text must outlive the finder; textSegment's own parameter
    // does.
    const QString& m_text;
    int m_length;
    bool m_lines;
    bool m_characters;
    std::optional<QTextBoundaryFinder> m_finder;
};

} // namespace

TextSegment textSegment(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                        TextSide side) {
    const int length = int(text.size());
    // -1 is taken as the end of the text; any other offset outside 0..length gets (-1, -1).
    if (offset == -1) offset = length;
    if (offset < 0 || offset > length) return {};
    if (boundary == QAccessible::NoBoundary)
        return side == TextSide::At ? TextSegment{0, length} : TextSegment{};
    SegmentFinder finder(text, boundary);
    const TextSegment at = finder.at(offset);
    switch (side) {
    case TextSide::At:
        return at;
    case TextSide::Before:
        // The neighbour is found through the character next to the segment at the offset, so the
        // two always touch. A segment that starts at 0 has none before it.
        return at.start > 0 ? finder.holding(at.start - 1) : TextSegment{};
    case TextSide::After:
        // The check at.start < length keeps the empty end line from following itself. For "ab\n"
        // the line at 0 is {0, 3}, so after it comes {3, 3}, and after {3, 3} comes nothing.
        if (at.end < length) return finder.holding(at.end);
        // After the last line comes the empty one that a final line break starts.
        if (at.start < length && finder.endsWithLineBreak()) return {length, length};
        return {};
    }
    return {};
}

QString textAround(const QString& text, int offset, QAccessible::TextBoundaryType boundary, TextSide side,
                   int* startOffset, int* endOffset) {
    const TextSegment segment = textSegment(text, offset, boundary, side);
    *startOffset = segment.start;
    *endOffset = segment.end;
    // The offsets are written even when there is no segment (-1, -1), and the text is then empty.
    return segment.start < 0 ? QString() : text.mid(segment.start, segment.end - segment.start);
}

} // namespace lumarest
