#pragma once
// The character, word, sentence, line or paragraph of a text at, before or after an offset, as the text
// interfaces of accessibility clients ask for them (textAtOffset, textBeforeOffset, textAfterOffset).
//
// Qt's own answers (QAccessibleTextInterface's defaults, which its line edit uses too) search on for
// ever when a search ends at the text's start or end, so every text interface of the program answers
// through this instead: each search stops at both ends of the text.
#include <QAccessible>
#include <QString>

namespace lumarest {

enum class TextSide { Before, At, After };

// A stretch of a text, in UTF-16 code units; start and end are -1 where there is none.
struct TextSegment {
    int start = -1;
    int end = -1;
};

// The segment of `text` of the kind asked for at, before or after `offset`.
// - Characters are grapheme clusters; words and the stretches between them (blanks, punctuation) are
//   segments of their own; sentences are Unicode sentences; a line or paragraph runs up to and
//   including its line break. NoBoundary is the whole text (nothing before or after it).
// - At the end of the text (offset = its length, or -1) the segment at the offset is the last word,
//   sentence or line (the empty line after a final line break), and no character.
// - Before and after are the segments that end where the one at the offset starts and start where it
//   ends; at the text's start and end there is none (-1, -1). An offset outside the text has none.
TextSegment textSegment(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                        TextSide side);

// The same, as QAccessibleTextInterface returns it: the segment's text, its offsets in the out
// parameters.
QString textAround(const QString& text, int offset, QAccessible::TextBoundaryType boundary, TextSide side,
                   int* startOffset, int* endOffset);

} // namespace lumarest
