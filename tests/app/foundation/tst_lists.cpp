#include <gtest/gtest.h>

#include "Lumarestlist.h"
#include "support/ProgramFixture.h"

namespace {
void fill(TLumarestList& list, const QStringList& lines) {
    *list.Items = lumarest::StringList(lines.begin(), lines.end());
}
} // namespace

// Keys end at the first colon, so values may hold colons (paths) and a line without one has no key.
TEST(LumarestList, KeysAndValues) {
    struct Case {
        QString line;
        QString key;
        QString value;
    };
    const Case cases[] = {
        {"Notepad:C:\\Windows\\notepad.exe", "Notepad", "C:\\Windows\\notepad.exe"},
        {"no colon here", "", "no colon here"},
        {":value", "", "value"},
        {"key:", "key", ""},
    };
    for (const auto& c : cases) {
        TLumarestList list;
        fill(list, {c.line});
        EXPECT_EQ(TLumarestList::KeyOf(c.line), c.key);
        EXPECT_EQ(list.ValueAt(0), c.value) << c.line.toStdString();
    }
}

// Lookups are exact and case-sensitive, and find the first of equal keys.
TEST(LumarestList, LookupsFindTheFirstExactKey) {
    TLumarestList list;
    fill(list, {"Notepad:x"});
    EXPECT_EQ(list.IndexOfKey("notepad"), -1);
    fill(list, {"b:0", "a:1", "a:2"});
    EXPECT_EQ(list.IndexOfKey("a"), 1);
    EXPECT_EQ(list.ValueOfKey("a"), "1");
}

// Changing and adding keep the key:value form; deleting and reading outside the list raise.
TEST(LumarestList, EditingLines) {
    TLumarestList list;
    EXPECT_EQ(list.GetKeys(), "");
    fill(list, {"plain"});
    list.SetValueAt(0, "new");
    EXPECT_EQ(list.Items->at(0), ":new");
    list.AddItem("Tool", "/usr/bin/tool:arg");
    EXPECT_EQ(list.Items->at(1), "Tool:/usr/bin/tool:arg");
    EXPECT_EQ(list.GetKeys(), "\r\nTool\r\n");
    list.DeleteItem(0);
    EXPECT_EQ(list.Items->size(), 1);
    EXPECT_THROW(list.ValueAt(5), std::out_of_range);
    EXPECT_THROW(list.DeleteItem(-1), std::out_of_range);
    EXPECT_THROW(list.ValueOfKey("absent"), std::out_of_range);
}

class LumarestListFile : public testsupport::ProgramFixture {};

// A missing file leaves the list as it was; a saved list reads back the same.
TEST_F(LumarestListFile, LoadAndSave) {
    TLumarestList list;
    list.AddItem("a", "1");
    EXPECT_FALSE(list.LoadFromFile(workFolder() + "missing.u"));
    EXPECT_EQ(list.Items->size(), 1);
    ASSERT_TRUE(list.SaveToFile(workFolder() + "l.u"));
    EXPECT_EQ(readFile(workFolder() + "l.u"), QByteArray("a:1\r\n"));
    writeFile(workFolder() + "m.u", "x:1\ry:2\nz:3");
    ASSERT_TRUE(list.LoadFromFile(workFolder() + "m.u"));
    EXPECT_EQ(list.GetKeys(), "x\r\ny\r\nz\r\n");
    EXPECT_FALSE(list.SaveToFile(workFolder() + "no/folder/l.u"));
}
