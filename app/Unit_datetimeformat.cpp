#include "Unit_datetimeformat.h"

namespace {

QChar lowerAscii(QChar c) {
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
    const qsizetype close = pattern.indexOf(pattern[at], at + 1);
    return close < 0 ? pattern.size() : close;
}

// Whether an am/pm follows `from` outside quoted text: it turns the hours before it to 12-hour.
bool amPmFollows(const QString& pattern, qsizetype from) {
    for (qsizetype i = from; i < pattern.size();) {
        if (isQuote(pattern[i])) {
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
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (isQuote(c)) {
            const qsizetype close = closingQuote(pattern, i);
            out += QStringView(pattern).mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (isAmPmAt(pattern, i)) {
            out += time.hour() < 12 ? pattern.mid(i, 2) : pattern.mid(i + 3, 2);
            i += 5;
            continue;
        }
        const qsizetype run = runLength(pattern, i);
        qsizetype used = 0;
        switch (lowerAscii(c).unicode()) {
        case 'd':
            used = qMin<qsizetype>(run, 4);
            if (used == 1) out += QString::number(date.day());
            if (used == 2) out += number(date.day(), 2);
            if (used == 3) out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            if (used == 4) out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            break;
        case 'm':
            used = qMin<qsizetype>(run, 4);
            if (used == 1) out += QString::number(date.month());
            if (used == 2) out += number(date.month(), 2);
            if (used == 3) out += locale.monthName(date.month(), QLocale::ShortFormat);
            if (used == 4) out += locale.monthName(date.month(), QLocale::LongFormat);
            break;
        case 'y':
            if (run >= 4) {
                used = 4;
                out += number(date.year(), 4);
            } else if (run >= 2) {
                used = 2;
                out += number(date.year() % 100, 2);
            }
            break;
        case 'h': {
            used = qMin<qsizetype>(run, 2);
            int hour = time.hour();
            if (amPmFollows(pattern, i + used)) hour = hour % 12 == 0 ? 12 : hour % 12;
            out += used == 1 ? QString::number(hour) : number(hour, 2);
            break;
        }
        case 'n':
            used = qMin<qsizetype>(run, 2);
            out += used == 1 ? QString::number(time.minute()) : number(time.minute(), 2);
            break;
        case 's':
            used = qMin<qsizetype>(run, 2);
            out += used == 1 ? QString::number(time.second()) : number(time.second(), 2);
            break;
        default:
            break;
        }
        if (used == 0) {
            out += c;
            used = 1;
        }
        i += used;
    }
    return out;
}
