// The plug-in's message codes, sent through the exported functions as the editor sends them.
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "DialogInput.h"
#include "HtmlPlugin.h"
#include "support/ModalDriver.h"

using testsupport::clickButtonNamed;
using testsupport::ModalDriver;

namespace {
using StyleCodeTest = HtmlPluginTest;
using CodeTableTest = HtmlPluginTest;
} // namespace

// A wrong text or count for any fixed code would put the caret in the wrong place or insert the
// wrong tag.
TEST_F(CodeTableTest, FixedCodesGiveTheirTextAndCaretBackCount) {
    struct Case {
        std::uint32_t code;
        std::string text;
        std::int32_t goBack;
    };
    const Case cases[] = {
        {1000, "&nbsp;", 0},
        {1001, "<br>", 0},
        {1002, "<blockquote></blockquote>", 13},
        {1003, "<b></b>", 4},
        {1004, "<i></i>", 4},
        {1005, "<u></u>", 4},
        {1006, "<font size=\"+1\"></font>", 7},
        {1007, "<font size=\"-1\"></font>", 7},
        {1008, "<center></center>", 9},
        {1009, "<h1>\n</h1>", 6},
        {1010, "<h2>\n</h2>", 6},
        {1011, "<h3>\n</h3>", 6},
    };
    for (const auto& c : cases) {
        const CodebaseAnswer answer = send(c.code);
        EXPECT_TRUE(answer.produced) << c.code;
        EXPECT_EQ(answer.text, c.text) << c.code;
        EXPECT_EQ(answer.goBack, c.goBack) << c.code;
    }
}

// A heading must be ten characters with a single line feed (no CR) in fifth place.
TEST_F(CodeTableTest, HeadingHoldsOneLineFeed) {
    const CodebaseAnswer answer = send(1009);
    ASSERT_TRUE(answer.text);
    ASSERT_EQ(answer.text->size(), 10u);
    EXPECT_EQ((*answer.text)[4], '\n');
}

// A code outside the table must also clear what the message before it produced, or the editor
// would insert a stale tag.
TEST_F(CodeTableTest, UnknownCodeAfterAnAnswerClearsTextAndCount) {
    for (std::uint32_t unknown : {999u, 1016u, 0u, 0xFFFFFFFFu}) {
        ASSERT_TRUE(send(1003).produced);
        const CodebaseAnswer answer = send(unknown);
        EXPECT_FALSE(answer.produced) << unknown;
        EXPECT_FALSE(answer.text) << unknown;
        EXPECT_EQ(answer.goBack, 0) << unknown;
    }
}

// The text must stay readable, unchanged, until the next message begins: the readers have no
// effect of their own.
TEST_F(CodeTableTest, AnswerStaysReadableUntilTheNextMessage) {
    ASSERT_TRUE(sendMessage(1002));
    const char* first = getString();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(getString(), first);
    EXPECT_STREQ(getString(), "<blockquote></blockquote>");
    EXPECT_EQ(getGoBackValue(), 13);
    EXPECT_EQ(getGoBackValue(), 13);
}

// Cancelling the style dialog (button or Escape) must insert nothing; confirming it empty too.
TEST_F(StyleCodeTest, CancelledOrEmptyStyleDialogProducesNothing) {
    const std::function<void(QDialog*)> closings[] = {
        [](QDialog* dialog) {
            typeInto(dialog, "ctID", "kept out");
            clickButtonNamed(dialog, "&Cancel");
        },
        [](QDialog* dialog) {
            typeInto(dialog, "ctName", "kept out");
            QTest::keyClick(dialog, Qt::Key_Escape);
        },
        [](QDialog* dialog) { clickButtonNamed(dialog, "&OK"); },
    };
    for (const auto& close : closings) {
        ASSERT_TRUE(send(1001).produced);
        ModalDriver driver;
        driver.onClass<QDialog>("TEditStyles", "style dialog", close);
        const CodebaseAnswer answer = send(1012);
        EXPECT_TRUE(driver.waitDone());
        EXPECT_FALSE(answer.produced);
        EXPECT_FALSE(answer.text);
        EXPECT_EQ(answer.goBack, 0);
    }
}

// The attributes must come in the order ID, NAME, CLASS, STYLE whatever the order of the fields,
// values as typed, with the blanks exactly where they belong.
TEST_F(StyleCodeTest, ConfirmedStyleDialogGivesTheAttributes) {
    struct Case {
        QString id, name, className, style;
        std::string text;
    };
    const Case cases[] = {
        {"a", "b", "c", "d", "ID=\"a\" NAME=\"b\" CLASS=\"c\" STYLE=\"d\""},
        {"main", "", "", "", "ID=\"main\" "},
        {"", "", "wide", "", "CLASS=\"wide\" "},
        {" x&y ", "", "", "color: red", "ID=\" x&y \" STYLE=\"color: red\""},
    };
    for (const auto& c : cases) {
        ModalDriver driver;
        driver.onClass<QDialog>("TEditStyles", "style dialog", [&](QDialog* dialog) {
            EXPECT_EQ(classOf(dialog), "TEditStyles");
            EXPECT_EQ(dialog->windowTitle(), "Choose Tag/Object Style");
            typeInto(dialog, "ctID", c.id);
            typeInto(dialog, "ctName", c.name);
            typeInto(dialog, "ctClass", c.className);
            typeLines(dialog, "ctStyle", {c.style});
            clickButtonNamed(dialog, "&OK");
        });
        const CodebaseAnswer answer = send(1012);
        EXPECT_TRUE(driver.waitDone());
        EXPECT_TRUE(answer.produced);
        EXPECT_EQ(answer.text, c.text);
        EXPECT_EQ(answer.goBack, 0);
    }
}

// Two lines typed into the Style memo must arrive joined by CR LF, with no blank after them.
TEST_F(StyleCodeTest, TwoLineStyleKeepsCrLf) {
    ModalDriver driver;
    driver.onClass<QDialog>("TEditStyles", "style dialog", [](QDialog* dialog) {
        typeLines(dialog, "ctStyle", {"color: red;", "margin: 0"});
        clickButtonNamed(dialog, "&OK");
    });
    const CodebaseAnswer answer = send(1012);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(answer.text, "STYLE=\"color: red;\r\nmargin: 0\"");
}

// What was typed for one message must not show up in the next message's style dialog.
TEST_F(StyleCodeTest, EachMessageStartsWithAnEmptyStyleDialog) {
    ModalDriver driver;
    driver.onClass<QDialog>("TEditStyles", "first style dialog", [](QDialog* dialog) {
        typeInto(dialog, "ctID", "first");
        typeInto(dialog, "ctClass", "c1");
        clickButtonNamed(dialog, "&OK");
    });
    ASSERT_EQ(send(1012).text, "ID=\"first\" CLASS=\"c1\" ");
    driver.onClass<QDialog>("TEditStyles", "second style dialog", [](QDialog* dialog) {
        for (const char* name : {"ctID", "ctName", "ctClass"})
            EXPECT_EQ(component<QLineEdit>(dialog, name)->text(), "") << name;
        EXPECT_EQ(component<QPlainTextEdit>(dialog, "ctStyle")->toPlainText(), "");
        typeInto(dialog, "ctName", "second");
        clickButtonNamed(dialog, "&OK");
    });
    EXPECT_EQ(send(1012).text, "NAME=\"second\" ");
    EXPECT_TRUE(driver.waitDone());
}
