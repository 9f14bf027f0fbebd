#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

// The date-time formatter behind the Insert menu's time and date commands. The user writes the
// patterns in the options screen ("Time format", "Date format"), so every pattern is accepted:
//   d dd ddd dddd   day of the month (1, 01), short and long day name
//   ddddd dddddd    the whole date in the locale's short and long form
//   m mm mmm mmmm   month (3, 03), short and long month name; m and mm right after an hour field
//                   are the minutes instead ("h:mm"), text between the two allowed
//   yy yyyy         year in two or four digits
//   h hh            hour (12-hour clock when an am/pm comes later in the pattern)
//   n nn            minute
//   s ss            second
//   am/pm           "am" before noon, "pm" after, in the letter case written in the pattern
//   '...' or "..."  literal text; a quote left open runs to the end of the pattern
// The letters may be written in either case. A run of one letter is one field whatever its length:
// a longer run takes the longest form ("yyy" is the four-digit year, "hhh" the two-digit hour,
// "dddddddd" the long date) and a shorter one the shortest ("y" is the two-digit year). Every other
// character is copied unchanged. The empty pattern gives the empty text.
QString FormatDateTime(const QString& pattern, const QDateTime& moment, const QLocale& locale = QLocale());
