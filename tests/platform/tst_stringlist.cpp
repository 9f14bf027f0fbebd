#include <gtest/gtest.h>

#include <QDir>

#include "platform/StringList.h"
#include "support/FileFaults.h"
#include "support/ProgramFixture.h"

using lumarest::splitLines;

// Every line-break form splits once; a final break adds nothing, an inner empty line stays.
TEST(StringList, SplitsAtEveryLineBreakForm) {
    struct Case {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\n", {""}},
        {"a\n\r", {"a", ""}},
        {"a\r\r\n", {"a", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

class StringListFile : public testsupport::ProgramFixture {};

// Saving writes CR LF after every line, the last one included, and loading reads it back.
TEST_F(StringListFile, SaveWritesCrLfAfterEveryLine) {
    lumarest::StringList list{"one", "", "three:3"};
    ASSERT_TRUE(list.saveToFile(workFolder() + "l.u"));
    EXPECT_EQ(readFile(workFolder() + "l.u"), QByteArray("one\r\n\r\nthree:3\r\n"));
    lumarest::StringList again;
    ASSERT_TRUE(again.loadFromFile(workFolder() + "l.u"));
    EXPECT_EQ(again, list);
}

// A failed load keeps the old lines; a failed save reports false.
TEST_F(StringListFile, FailuresKeepTheLinesAndReportFalse) {
    lumarest::StringList list{"kept"};
    EXPECT_FALSE(list.loadFromFile(workFolder() + "missing.u"));
    EXPECT_EQ(list, QStringList{"kept"});
    EXPECT_FALSE(list.saveToFile(workFolder() + "no/such/folder/l.u"));
}

// Would catch: a small write that fails only when its buffer reaches the disk (a full disk) still
// replacing the old file, here with an empty one.
TEST_F(StringListFile, FailedSmallSaveKeepsTheOldFileWhole) {
    const QString path = writeFile(workFolder() + "l.u", "old\r\n");
    {
        testsupport::FileSizeLimit full(0);
        EXPECT_FALSE(lumarest::StringList({"new"}).saveToFile(path));
    }
    EXPECT_EQ(readFile(path), "old\r\n");
    EXPECT_EQ(QDir(workFolder()).entryList(QDir::Files), QStringList{"l.u"});
}

// Bytes that are not UTF-8 pass through a load and save unchanged, in lines the program did not
// touch and in one it did. Would catch any byte turned into U+FFFD (or "?"), or a character cut
// off at the very end dropped.
TEST_F(StringListFile, BytesThatAreNotUtf8SurviveARewrite) {
    const struct {
        const char* what;
        QByteArray line;
    } cases[] = {
        {"Latin-1 letter", "/home/user/caf\xe9 notes.txt"},
        {"last character cut off", "ends in caf\xc3"},
        {"overlong form", "a\xc0\xafz"},
        {"encoded surrogate", "a\xed\xa0\x80z"},
        {"lone continuation bytes", "\x80\xbf"},
        {"valid text beside them", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(workFolder() + "l.u", "untouched " + c.line + "\r\n" + c.line);
        lumarest::StringList list;
        ASSERT_TRUE(list.loadFromFile(path));
        ASSERT_EQ(list.size(), 2);
        list[1].prepend("changed ");
        ASSERT_TRUE(list.saveToFile(path));
        EXPECT_EQ(readFile(path), "untouched " + c.line + "\r\nchanged " + c.line + "\r\n");
    }
}
