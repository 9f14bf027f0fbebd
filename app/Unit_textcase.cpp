/*
 * Case conversion on raw bytes. One helper shifts the bytes that fall in a letter range, and
 * ConvertCase picks the upper, lower or sentence conversion by tag and reports an unknown tag as
 * false.
 */
#include "Unit_textcase.h"

namespace {

// Returns a copy of text in which every byte between first and last, inclusive, is moved by shift.
QByteArray mapAsciiRange(const QByteArray& text, char first, char last, int shift) {
    QByteArray out = text;
    for (char& c : out) {
        // In ASCII, 32 separates the two cases, so 'a' (97) becomes 'A' (65). Bytes outside the
        // range, including those above 127, are left as they are.
        if (c >= first && c <= last) c = char(c + shift);
    }
    return out;
}

} // namespace

QByteArray AsciiUpperCase(const QByteArray& text) {
    return mapAsciiRange(text, 'a', 'z', -32);
}

QByteArray AsciiLowerCase(const QByteArray& text) {
    return mapAsciiRange(text, 'A', 'Z', 32);
}

QByteArray SentenceCase(const QByteArray& text) {
    if (text.isEmpty()) return text;
    // Only the first byte is upper-cased, so a first character written in several bytes is left
    // unchanged.
    QByteArray out = AsciiUpperCase(text.left(1)) + text.mid(1);
    if (!out.endsWith('.')) out += '.';
    return out;
}

bool ConvertCase(int tag, const QByteArray& text, QByteArray& converted) {
    switch (tag) {
    case CaseUpper:
        converted = AsciiUpperCase(text);
        return true;
    case CaseLower:
        converted = AsciiLowerCase(text);
        return true;
    case CaseSentence:
        converted = SentenceCase(text);
        return true;
    default:
        return false;
    }
}
