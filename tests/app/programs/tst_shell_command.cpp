// The run-program tool's command-line logic: placeholders expanded in one pass, values quoted for
// the shell where they land, and parameters split by the shell's quoting rules; checked against
// the real /bin/sh where it can read the same text.
#include <gtest/gtest.h>

#include <QProcess>

#include "programs/Unit_shellcommand.h"

namespace {

// The arguments /bin/sh makes of a text: what printf gets after its format.
QStringList shellWords(const QString& text) {
    QProcess shell;
    shell.start("/bin/sh", {"-c", "printf '%s\\0' " + text});
    if (!shell.waitForFinished(20000)) return {"<sh did not finish>"};
    QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0));
    words.removeLast();
    return words;
}

// Placeholders, case-sensitive, expanded once from left to right; the values are never looked into.
TEST(ShellCommand, ExpandsPlaceholdersOnce) {
    const struct {
        const char* text;
        const char* document;
        const char* expected;
    } cases[] = {
        {"<filename>", "/home/u/my file.txt", "/home/u/my file.txt"},
        {"<file>", "/home/u/my file.txt", "my file.txt"},
        {"<path>", "/home/u/my file.txt", "/home/u/"},
        {"<path><file>", "/home/u/my file.txt", "/home/u/my file.txt"},
        {"a <file> b <file>", "/x/y", "a y b y"},
        {"<<file>>", "/x/y", "<y>"},
        {"<FILENAME> <File> <Path> <filename", "/x/y", "<FILENAME> <File> <Path> <filename"},
        {"no placeholder", "/x/y", "no placeholder"},
        {"[<filename>|<file>|<path>]", "", "[||]"},
        {"<file>", "/d/<file>.txt", "<file>.txt"},
        {"<filename> <path>", "/d/<filename>", "/d/<filename> /d/"},
        {"<path>|<file>", "relative.txt", "|relative.txt"},
        {"<file>", "/w/a:b\\c.txt", "a:b\\c.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandPlaceholders(c.text, c.document), QString(c.expected))
            << c.text << " / " << c.document;
}

// For the shell, each value is quoted where it lands, so the shell takes it as exactly that text.
TEST(ShellCommand, QuotesValuesWhereTheyLand) {
    const QString document = "/h/it's \"q\" $x `y`.txt";
    const struct {
        const char* text;
        ShellQuote start;
        const char* expected;
        ShellQuote end;
    } cases[] = {
        {"<filename>", ShellQuote::None, R"('/h/it'\''s "q" $x `y`.txt')", ShellQuote::None},
        {R"("<filename>")", ShellQuote::None, R"("/h/it's \"q\" \$x \`y\`.txt")", ShellQuote::None},
        {"'<file>'", ShellQuote::None, R"('it'\''s "q" $x `y`.txt')", ShellQuote::None},
        {"a'<path>", ShellQuote::None, "a'/h/", ShellQuote::Single},
        {R"(\<file> "\<file>")", ShellQuote::None, R"(\<file> "\<file>")", ShellQuote::None},
        {"<file>'", ShellQuote::Single, R"(it'\''s "q" $x `y`.txt')", ShellQuote::None},
        {R"(x" <path>)", ShellQuote::Double, R"(x" '/h/')", ShellQuote::None},
        {"end\\", ShellQuote::None, "end\\", ShellQuote::Escaped},
    };
    for (const auto& c : cases) {
        ShellQuote state = c.start;
        EXPECT_EQ(expandPlaceholders(c.text, document, &state), QString(c.expected)) << c.text;
        EXPECT_EQ(state, c.end) << c.text;
    }
    // An untitled document puts in nothing: a placeholder alone is no argument, a quoted one is an
    // empty one.
    ShellQuote state = ShellQuote::None;
    EXPECT_EQ(expandPlaceholders(R"(<filename> "<file>" '<path>')", "", &state), R"( "" '')");
    EXPECT_EQ(splitShellWords(expandPlaceholders("<filename>", "", &state)), QStringList());
}

// Whatever a value holds, quoted for any context it comes back whole from the shell and from the
// splitter, and expanding the quoted text again (a history entry chosen again) changes nothing.
TEST(ShellCommand, QuotedValuesSurviveShellSplitterAndExpansion) {
    const QString values[] = {
        "plain",          "two words", "it's",        "\"double\"",  "$(touch pwned)",
        "`touch pwned`",  "a;b|c&d*e", "back\\slash", "line\nbreak", "<file>",
        "<filename>.txt", "'\\''",     "<",
    };
    const struct {
        const char* open;
        ShellQuote context;
    } contexts[] = {{"", ShellQuote::None}, {"'", ShellQuote::Single}, {"\"", ShellQuote::Double}};
    for (const QString& value : values) {
        for (const auto& context : contexts) {
            const QString text = context.open + quoteForShell(value, context.context) + context.open;
            EXPECT_EQ(shellWords(text), QStringList{value}) << text.toStdString();
            EXPECT_EQ(splitShellWords(text), QStringList{value}) << text.toStdString();
            ShellQuote state = ShellQuote::None;
            EXPECT_EQ(expandPlaceholders(text, "/other/document", &state), text);
            EXPECT_EQ(state, ShellQuote::None) << text.toStdString();
        }
    }
}

// Parameters split as the shell splits them, with nothing expanded or run.
TEST(ShellCommand, SplitsParametersByShellQuoting) {
    const struct {
        const char* text;
        QStringList words;
        bool sameInShell; // /bin/sh reads it the same (it expands nothing in it)
    } cases[] = {
        {"a b\tc", {"a", "b", "c"}, true},
        {"a\nb", {"a", "b"}, false}, // the shell would start a second command
        {"  lead   trail  ", {"lead", "trail"}, true},
        {"'' \"\"", {"", ""}, true},
        {"'a b'c\"d e\"f", {"a bcd ef"}, true},
        {R"("\" \\ \x")", {R"(" \ \x)"}, true},
        {R"(a\ b \'c)", {"a b", "'c"}, true},
        {"a\\\nb", {"ab"}, true},
        {"$HOME `id` $(id) ;|&* ~", {"$HOME", "`id`", "$(id)", ";|&*", "~"}, false},
        {R"("\$x \`y\`")", {"$x `y`"}, true},
        {"'open quote", {"open quote"}, false},
        {"end\\", {"end\\"}, false},
        {"", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitShellWords(c.text), c.words) << c.text;
        if (c.sameInShell) {
            EXPECT_EQ(shellWords(c.text), c.words) << c.text;
        }
    }
}

} // namespace
