#pragma once
#include <QString>

// The Edit menu's case commands, by the Tag of the clicked item.
enum CaseConversion { CaseUpper = 1, CaseLower = 2, CaseSentence = 3 };

// Only the 26 ASCII letters change case: accented letters and every other character stay as they
// are, so the result is the same in every code page.
QString AsciiUpperCase(const QString& text);
QString AsciiLowerCase(const QString& text);

// The first character upper-cased by the ASCII rule, the rest left as it is, and a full stop
// appended unless the text already ends with one. The empty text stays empty: there is no
// sentence to close.
QString SentenceCase(const QString& text);

// Applies the conversion of a case item's Tag; false (text untouched) for any other Tag.
bool ConvertCase(int tag, const QString& text, QString& converted);
