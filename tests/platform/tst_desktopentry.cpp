#include <gtest/gtest.h>

#include "platform/DesktopEntry.h"

// The Exec value keeps any program path one argument through both layers of a desktop entry: the
// key file's escapes (a backslash doubled) over the Exec quoting (", `, $ and \ escaped inside
// double quotes, % doubled). A path without reserved characters stands bare, as tools that take
// the value's first word for the program need it. Would catch a character left raw, which a
// desktop would read as a quote's end, a variable, an escape or a field code, or quotes put
// around a path that needs none.
TEST(DesktopEntryExec, QuotesOnlyWhereTheFormatRequires) {
    const struct {
        const char* program;
        const char* exec;
    } table[] = {
        {"/opt/a b/edit", R"("/opt/a b/edit" %f)"},
        {"/opt/q\"q/edit", R"("/opt/q\\"q/edit" %f)"},
        {"/opt/d$HOME/edit", R"("/opt/d\\$HOME/edit" %f)"},
        {"/opt/b`b/edit", R"("/opt/b\\`b/edit" %f)"},
        {"/opt/s\\s/edit", R"("/opt/s\\\\s/edit" %f)"},
        {"/opt/it's/edit", R"("/opt/it's/edit" %f)"},
        {"/opt/a;b/edit", R"("/opt/a;b/edit" %f)"},
        {"/opt/~x/edit", R"("/opt/~x/edit" %f)"},
        {"/opt/t\tt/edit", R"("/opt/t\tt/edit" %f)"},
        {"/opt/100%/edit", R"(/opt/100%%/edit %f)"},
        {"/opt/plain-1.0_x+y=z/edit", R"(/opt/plain-1.0_x+y=z/edit %f)"},
        {"/opt/\xc3\xa9/edit", "/opt/\xc3\xa9/edit %f"},
    };
    for (const auto& row : table)
        EXPECT_EQ(lumarest::desktopEntryExec(QString::fromUtf8(row.program)), QString::fromUtf8(row.exec))
            << row.program;
}
