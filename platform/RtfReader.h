#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <vector>

namespace lumarest {

// The character formatting our rich text keeps. Empty or zero members mean "as the control's own
// font": an empty font name, size 0, an invalid (automatic) colour.
struct RtfCharFormat {
    QString fontName;
    int halfPoints = 0; // font size in half points, as RTF counts it
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;

    bool operator==(const RtfCharFormat& other) const = default;
};

// A run of text in one format: byte offsets into RtfDocument::text.
struct RtfRun {
    qsizetype start = 0;
    qsizetype length = 0;
    RtfCharFormat format;
};

// What the reader makes of an RTF file: the text as UTF-8 with LF line breaks, and its formatting.
struct RtfDocument {
    QByteArray text;
    std::vector<RtfRun> runs;
};

// Reads RTF: groups, font and colour tables, character formatting (font, size, bold, italic,
// underline, colour), paragraph and line breaks, tabs, special characters, \'hh in the document's code
// page and \u with its fallback. Destinations it does not show (pictures, objects, style sheets,
// document information, field instructions, anything marked \*) and unknown control words are skipped.
// Damaged input (unbalanced braces, cut-off files, deep nesting, huge numbers) gives whatever text
// could be read; false is returned only when the data does not start as RTF ("{\rtf").
bool readRtf(const QByteArray& data, RtfDocument* document, QString* error = nullptr);

} // namespace lumarest
