#include <gtest/gtest.h>

#include "platform/DesktopEntry.h"

// The Exec value keeps any program path one argument through both layers of a desktop entry: the
// key file's escapes (a backslash doubled) over the Exec quoting (", `, $ and \ escaped inside
// double quotes, % doubled). Would catch a character left raw, which a desktop would read as a
// quote's end, a variable, an escape or a field code.
TEST(DesktopEntryExec, QuotesEachSpecialCharacter) {
    const struct {
        const char* program;
        const char* exec;
    } table[] = {
        {"/opt/a b/edit", R"("/opt/a b/edit" %f)"},          {"/opt/q\"q/edit", R"("/opt/q\\"q/edit" %f)"},
        {"/opt/d$HOME/edit", R"("/opt/d\\$HOME/edit" %f)"},  {"/opt/b`b/edit", R"("/opt/b\\`b/edit" %f)"},
        {"/opt/s\\s/edit", R"("/opt/s\\\\s/edit" %f)"},      {"/opt/100%/edit", R"("/opt/100%%/edit" %f)"},
        {"/opt/\xc3\xa9/edit", "\"/opt/\xc3\xa9/edit\" %f"},
    };
    for (const auto& row : table)
        EXPECT_EQ(lumarest::desktopEntryExec(QString::fromUtf8(row.program)), QString::fromUtf8(row.exec))
            << row.program;
}
