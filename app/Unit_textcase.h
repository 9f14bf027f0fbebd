#pragma once
#include <QByteArray>

// The Edit menu's case commands, by the Tag of the clicked item.
enum CaseConversion { CaseUpper = 1, CaseLower = 2, CaseSentence = 3 };

// The conversions act on the text's bytes (the editor's bytes, RichEdit::selBytes): only the 26
// ASCII letters change case, and every other byte stays as it is, accented letters of any code page
// included, so the result is right whatever code page the text is in.
QByteArray AsciiUpperCase(const QByteArray& text);
QByteArray AsciiLowerCase(const QByteArray& text);

// The first character upper-cased by the ASCII rule, the rest left as it is, and a full stop
// appended unless the text already ends with one. The empty text stays empty: there is no
// sentence to close.
QByteArray SentenceCase(const QByteArray& text);

// Applies the conversion of a case item's Tag; false (text untouched) for any other Tag.
bool ConvertCase(int tag, const QByteArray& text, QByteArray& converted);
