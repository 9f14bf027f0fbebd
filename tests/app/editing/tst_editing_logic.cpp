// The logic behind the editing commands that needs no window: the date-time formatter, the case
// conversions.
#include <gtest/gtest.h>

#include "Unit_datetimeformat.h"
#include "Unit_textcase.h"

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);

QDateTime at(int hour, int minute, int second) {
    return QDateTime(QDate(2002, 3, 5), QTime(hour, minute, second)); // a Tuesday
}

} // namespace

// Each pattern letter, quoting, the 12-hour switch and patterns the user may get wrong: a wrong
// field, a lost literal or a crash on odd input would show here.
TEST(FormatDateTime, PatternsGiveTheExpectedText) {
    struct Case {
        const char* pattern;
        QDateTime moment;
        const char* expected;
    };
    const Case cases[] = {
        {"dd/mm/yyyy", at(14, 7, 9), "05/03/2002"},
        {"hh:nn", at(14, 7, 9), "14:07"},
        {"d/m/yy", at(14, 7, 9), "5/3/02"},
        {"h:n:s", at(14, 7, 9), "14:7:9"},
        {"hh:nn:ss", at(4, 5, 6), "04:05:06"},
        {"dddd, d mmmm yyyy", at(14, 7, 9), "Tuesday, 5 March 2002"},
        {"ddd mmm", at(14, 7, 9), "Tue Mar"},
        {"DD/MM/YYYY HH:NN", at(14, 7, 9), "05/03/2002 14:07"},
        {"h:nn am/pm", at(14, 7, 9), "2:07 pm"},
        {"hh:nn AM/PM", at(14, 7, 9), "02:07 PM"},
        {"h Am/Pm", at(9, 0, 0), "9 Am"},
        {"h am/pm", at(0, 30, 0), "12 am"},
        {"h am/pm", at(12, 0, 0), "12 pm"},
        {"am/pm hh", at(14, 7, 9), "pm 14"},      // am/pm only turns the hours before it
        {"hh 'am/pm'", at(14, 7, 9), "14 am/pm"}, // a quoted am/pm is text, not a switch
        {"'Today is' dddd", at(14, 7, 9), "Today is Tuesday"},
        {"\"day\" d", at(14, 7, 9), "day 5"},
        {"'it''s'", at(14, 7, 9), "its"},
        {"'unclosed dd", at(14, 7, 9), "unclosed dd"}, // an open quote runs to the end
        {"dd \"", at(14, 7, 9), "05 "},
        {"qxz!? -/:", at(14, 7, 9), "qxz!? -/:"}, // unknown letters are copied
        // A run of one letter is one field: the longest form for a longer run, the shortest for a
        // shorter one.
        {"y", at(14, 7, 9), "02"},
        {"yyy", at(14, 7, 9), "2002"},
        {"yyyyy", at(14, 7, 9), "2002"},
        {"ddddd", at(14, 7, 9), "3/5/02"},
        {"dddddd", at(14, 7, 9), "Tuesday, March 5, 2002"},
        {"ddddddd", at(14, 7, 9), "Tuesday, March 5, 2002"},
        {"mmmmm", at(14, 7, 9), "March"},
        {"hhh", at(4, 7, 9), "04"},
        {"", at(14, 7, 9), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), c.moment, english),
                  QString::fromUtf8(c.expected))
            << "pattern " << c.pattern;
    }
}

// m and mm right after an hour are the minutes, as stored formats such as "h:mm" expect; the month
// there would put a wrong time into the document.
TEST(FormatDateTime, MinutesRightAfterAnHour) {
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"h:mm", "22:16"},
        {"hh:m", "22:16"},
        {"hh mm ss", "22 16 09"},
        {"h:mm am/pm", "10:16 pm"},
        {"mm/dd hh:mm", "03/05 22:16"},
        {"hh:mm dd/mm", "22:16 05/03"},
        {"h:mmm", "22:Mar"},
        {"hh dd mm", "22 05 03"},
        {"HH:MM", "22:16"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, at(22, 16, 9), english), c.expected) << "pattern " << c.pattern;
}

// Only ASCII letters change: an accented letter changed or dropped, in UTF-8 or in a Latin-1 byte,
// would corrupt the user's text.
TEST(TextCase, ConversionsByTag) {
    struct Case {
        int tag;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {CaseUpper, "hello W\xC3\xB6rld \xC3\xA9 z_1", "HELLO W\xC3\xB6RLD \xC3\xA9 Z_1"},
        {CaseLower,
         "\xC3\x80"
         "BC D\xC3\x89"
         "F",
         "\xC3\x80"
         "bc d\xC3\x89"
         "f"},
        {CaseUpper,
         "caf\xE9 stra\xDF"
         "e \xFF",
         "CAF\xE9 STRA\xDF"
         "E \xFF"},
        {CaseLower, "\xC9T\xC9 \xC0 X", "\xC9t\xC9 \xC0 x"},
        {CaseSentence, "\xE9t\xE9", "\xE9t\xE9."},
        {CaseSentence, "hello WORLD", "Hello WORLD."},
        {CaseSentence, "done.", "Done."},
        {CaseSentence, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9."},
        {CaseSentence, "1 apple", "1 apple."},
        {CaseSentence, "   ", "   ."},
        {CaseSentence, "a\nb", "A\nb."},
        {CaseSentence, "", ""},
        {CaseUpper, "", ""},
    };
    for (const Case& c : cases) {
        QByteArray converted;
        ASSERT_TRUE(ConvertCase(c.tag, c.text, converted)) << c.text;
        EXPECT_EQ(converted, QByteArray(c.expected)) << "tag " << c.tag << " text " << c.text;
    }
}

// A Tag that names no conversion must leave the text alone.
TEST(TextCase, UnknownTagDoesNothing) {
    for (int tag : {0, 4, -1}) {
        QByteArray converted = "kept";
        EXPECT_FALSE(ConvertCase(tag, "abc", converted));
        EXPECT_EQ(converted, "kept");
    }
}
