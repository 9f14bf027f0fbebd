#include "Unit_textcase.h"

namespace {

QString mapAsciiRange(const QString& text, char16_t first, char16_t last, int shift) {
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() >= first && c.unicode() <= last) c = QChar(c.unicode() + shift);
    }
    return out;
}

} // namespace

QString AsciiUpperCase(const QString& text) {
    return mapAsciiRange(text, u'a', u'z', -32);
}

QString AsciiLowerCase(const QString& text) {
    return mapAsciiRange(text, u'A', u'Z', 32);
}

QString SentenceCase(const QString& text) {
    if (text.isEmpty()) return text;
    QString out = AsciiUpperCase(text.left(1)) + text.mid(1);
    if (!out.endsWith(QLatin1Char('.'))) out += QLatin1Char('.');
    return out;
}

bool ConvertCase(int tag, const QString& text, QString& converted) {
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
