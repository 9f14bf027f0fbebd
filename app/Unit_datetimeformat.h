#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

// The date-time formatter behind the Insert menu's time and date commands. The user writes the
// patterns in the options screen ("Time format", "Date format"), so every pattern is accepted:
//   d dd ddd dddd   day of the month (1, 01), short and long day name
//   m mm mmm mmmm   month (3, 03), short and long month name
//   yy yyyy         year in two or four digits
//   h hh            hour (12-hour clock when an am/pm comes later in the pattern)
//   n nn            minute
//   s ss            second
//   am/pm           "am" before noon, "pm" after, in the letter case written in the pattern
//   '...' or "..."  literal text; a quote left open runs to the end of the pattern
// The letters may be written in either case. A run longer than its longest form is read as the
// longest form followed by the rest ("ddddd" is "dddd" then "d"). Every other character, a lone "y"
// included, is copied unchanged. The empty pattern gives the empty text.
QString FormatDateTime(const QString& pattern, const QDateTime& moment, const QLocale& locale = QLocale());
