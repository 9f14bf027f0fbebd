/*
 * Turns a pattern into text for one moment in the given locale. Quoted text is copied without its
 * quotes, "am/pm" picks one of its halves by the hour, and each run of one letter (in any case)
 * becomes a date or time field. The last field written decides whether m means minutes, and an
 * am/pm anywhere later in the pattern turns hours to 12-hour.
 */
#include "Unit_datetimeformat.h"

namespace {

QChar lowerAscii(QChar c) {
    // Only ASCII A–Z are lowered; other characters stay as they are, so they form runs only with
    // themselves.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c;
}

bool isQuote(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

bool isAmPmAt(const QString& pattern, qsizetype at) {
    return QStringView(pattern).mid(at, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0;
}

// Index of the quote that closes the literal opening at `at`; the pattern's end when left open.
qsizetype closingQuote(const QString& pattern, qsizetype at) {
    // The same quote character must close it: in 'a"b' the double quote is part of the literal.
    const qsizetype close = pattern.indexOf(pattern[at], at + 1);
    return close < 0 ? pattern.size() : close;
}

// Whether an am/pm follows `from` outside quoted text: it turns the hours before it to 12-hour.
bool amPmFollows(const QString& pattern, qsizetype from) {
    for (qsizetype i = from; i < pattern.size();) {
        if (isQuote(pattern[i])) {
            // An unclosed quote makes i the pattern's size plus one, which also ends the loop.
            i = closingQuote(pattern, i) + 1;
        } else if (isAmPmAt(pattern, i)) {
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

qsizetype runLength(const QString& pattern, qsizetype at) {
    const QChar letter = lowerAscii(pattern[at]);
    qsizetype end = at;
    while (end < pattern.size() && lowerAscii(pattern[end]) == letter)
        ++end;
    return end - at;
}

QString number(int value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString FormatDateTime(const QString& pattern, const QDateTime& moment, const QLocale& locale) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    // The letter of the last field written; text between fields leaves it as it is.
    QChar lastField;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (isQuote(c)) {
            const qsizetype close = closingQuote(pattern, i);
            // For 'ab' at 0, close is 3 and the two characters between are copied; an unclosed
            // quote copies the rest of the pattern.
            out += QStringView(pattern).mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (isAmPmAt(pattern, i)) {
            // The case as written is kept: "AM/PM" at 15:00 gives "PM", and "am/pm" at 9:00 gives
            // "am".
            out += time.hour() < 12 ? pattern.mid(i, 2) : pattern.mid(i + 3, 2);
            // Setting 'a' means an m after am/pm is a month again.
            lastField = QLatin1Char('a');
            i += 5;
            continue;
        }
        // A run of one letter is one field, however long.
        const qsizetype run = runLength(pattern, i);
        const QChar letter = lowerAscii(c);
        switch (letter.unicode()) {
        case 'd':
            if (run == 1) out += QString::number(date.day());
            if (run == 2) out += number(date.day(), 2);
            if (run == 3) out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            if (run == 4) out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            if (run == 5) out += locale.toString(date, QLocale::ShortFormat);
            // "ddddd" gives the locale's short date, and any longer run gives its long date.
            if (run >= 6) out += locale.toString(date, QLocale::LongFormat);
            break;
        case 'm':
            // Right after an hour, m and mm are the minutes ("h:mm").
            if (run <= 2 && lastField == QLatin1Char('h'))
                out += run == 1 ? QString::number(time.minute()) : number(time.minute(), 2);
            else if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += number(date.month(), 2);
            else
                out += locale.monthName(date.month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'y':
            // yy keeps the last two digits zero-padded, so year 5 gives "05"; three or more
            // letters pad to four digits.
            out += run <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
            break;
        case 'h': {
            int hour = time.hour();
            // With an am/pm later: hour 0 becomes 12, 13 becomes 1, and 12 stays 12.
            if (amPmFollows(pattern, i + run)) hour = hour % 12 == 0 ? 12 : hour % 12;
            out += run == 1 ? QString::number(hour) : number(hour, 2);
            break;
        }
        case 'n':
            // n is always minutes, whatever came before it.
            out += run == 1 ? QString::number(time.minute()) : number(time.minute(), 2);
            break;
        case 's':
            out += run == 1 ? QString::number(time.second()) : number(time.second(), 2);
            break;
        default:
            out += c; // any other character is copied
            ++i;
            continue;
        }
        lastField = letter;
        i += run;
    }
    return out;
}
