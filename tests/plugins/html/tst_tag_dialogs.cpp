// The horizontal-line, link and comment dialogs, driven through their own widgets as a user
// drives them, down to the exact tag the editor receives.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

#include "DialogInput.h"
#include "HtmlPlugin.h"
#include "platform/MessageBox.h"
#include "support/ModalDriver.h"

using testsupport::clickButtonNamed;
using testsupport::ModalDriver;

namespace {
using HLineDialogTest = HtmlPluginTest;
using LinkDialogTest = HtmlPluginTest;
using CommentDialogTest = HtmlPluginTest;

constexpr std::uint32_t kHLine = 1013, kLink = 1014, kComment = 1015;

// Opens the colour drop-down and clicks the entry with this name ("Red", "Default", "More", ...).
void pickColour(QWidget* form, const QString& entry) {
    auto* drop = component<QToolButton>(form, "colors");
    if (!drop) return;
    drop->click();
    for (auto* cell : drop->findChildren<QToolButton*>()) {
        if (cell->isVisible() && (cell->toolTip() == entry || cell->text() == entry)) {
            cell->click();
            return;
        }
    }
    ADD_FAILURE() << "no colour entry " << entry.toStdString();
}

// Runs one message whose first modal window is driven by the given step.
CodebaseAnswer sendWith(ModalDriver& driver, std::uint32_t code) {
    CodebaseAnswer answer = HtmlPluginTest::send(code);
    EXPECT_TRUE(driver.waitDone());
    return answer;
}
} // namespace

// With its initial values the line tag has size 2, width 100%, black and the blank before ">".
TEST_F(HLineDialogTest, InitialValuesGiveTheDefaultLine) {
    ModalDriver driver;
    driver.onClass<QDialog>("THLine", "line dialog", [](QDialog* dialog) {
        EXPECT_EQ(classOf(dialog), "THLine");
        EXPECT_EQ(dialog->windowTitle(), "Horizonal Line");
        EXPECT_EQ(component<QLineEdit>(dialog, "l_width")->text(), "100");
        EXPECT_EQ(component<QLineEdit>(dialog, "l_height")->text(), "2");
        clickButtonNamed(dialog, "&OK");
    });
    const CodebaseAnswer answer = sendWith(driver, kHLine);
    EXPECT_TRUE(answer.produced);
    EXPECT_EQ(answer.text, "<hr size=\"2\" width=\"100%\" color=\"#000000\" >");
    EXPECT_EQ(answer.goBack, 0);
}

// Every choice of the dialog must land in its own attribute, in the order noshade, align, size,
// width, color.
TEST_F(HLineDialogTest, ChoicesGiveAttributesInOrder) {
    struct Case {
        const char* alignment;
        const char* widthUnit;
        bool noShade;
        QString colour;
        std::string text;
    };
    const Case cases[] = {
        {"a_right", "RadioButton2", true, "Red",
         "<hr noshade align=\"right\" size=\"3\" width=\"50\" color=\"#FF0000\" >"},
        {"a_left", "l_percent", false, "Navy",
         "<hr align=\"left\" size=\"3\" width=\"50%\" color=\"#000080\" >"},
        {"a_center", "l_percent", false, "Default", "<hr size=\"3\" width=\"50%\" color=\"#000000\" >"},
    };
    for (const auto& c : cases) {
        ModalDriver driver;
        driver.onClass<QDialog>("THLine", "line dialog", [&](QDialog* dialog) {
            component<QLineEdit>(dialog, "l_width")->clear();
            typeInto(dialog, "l_width", "50");
            component<QLineEdit>(dialog, "l_height")->clear();
            typeInto(dialog, "l_height", "3");
            click(dialog, c.alignment);
            click(dialog, c.widthUnit);
            if (c.noShade) click(dialog, "noshade");
            pickColour(dialog, "Lime"); // a first choice that the next one must replace
            pickColour(dialog, c.colour);
            clickButtonNamed(dialog, "&OK");
        });
        EXPECT_EQ(sendWith(driver, kHLine).text, c.text) << c.alignment;
    }
}

// The numeric fields take digits only and are not checked: an emptied field gives an empty value.
TEST_F(HLineDialogTest, NumericFieldsTakeDigitsOnlyAndMayBeEmpty) {
    ModalDriver driver;
    driver.onClass<QDialog>("THLine", "line dialog", [](QDialog* dialog) {
        component<QLineEdit>(dialog, "l_width")->clear();
        typeInto(dialog, "l_width", "4x\"5");
        component<QLineEdit>(dialog, "l_height")->clear();
        clickButtonNamed(dialog, "&OK");
    });
    EXPECT_EQ(sendWith(driver, kHLine).text, "<hr size=\"\" width=\"45%\" color=\"#000000\" >");
}

// "More" must take any colour from the colour dialog: red 8, green 128, blue 255 is #0880FF.
TEST_F(HLineDialogTest, MoreColoursTakesTheColourDialogsChoice) {
    ModalDriver driver;
    driver.onClass<QDialog>("THLine", "line dialog", [](QDialog* dialog) {
        pickColour(dialog, "More");
        clickButtonNamed(dialog, "&OK");
    });
    driver.on<QColorDialog>("colour dialog", [](QColorDialog* colours) {
        colours->setCurrentColor(QColor(8, 128, 255));
        colours->accept();
    });
    EXPECT_EQ(sendWith(driver, kHLine).text, "<hr size=\"2\" width=\"100%\" color=\"#0880FF\" >");
}

// A system colour must come out as its current value, not as its code.
TEST_F(HLineDialogTest, SystemColourGivesItsCurrentValue) {
    const QString buttonFace = QApplication::palette().color(QPalette::Button).name().toUpper();
    ModalDriver driver;
    driver.onClass<QDialog>("THLine", "line dialog", [](QDialog* dialog) {
        pickColour(dialog, "Button Face");
        clickButtonNamed(dialog, "&OK");
    });
    EXPECT_EQ(sendWith(driver, kHLine).text,
              "<hr size=\"2\" width=\"100%\" color=\"" + buttonFace.toStdString() + "\" >");
}

// Style attributes sit between the blank and ">"; a Style part ends right at ">". "&Style" again
// shows what was typed before, and its OK replaces all four attributes.
TEST_F(HLineDialogTest, StyleButtonAddsAttributesToTheTag) {
    ModalDriver driver;
    driver.onClass<QDialog>("THLine", "line dialog", [](QDialog* dialog) {
        clickButtonNamed(dialog, "&Style");
        clickButtonNamed(dialog, "&Style");
        clickButtonNamed(dialog, "&OK");
    });
    driver.onClass<QDialog>("TEditStyles", "first style dialog", [](QDialog* styles) {
        EXPECT_EQ(classOf(styles), "TEditStyles");
        typeInto(styles, "ctID", "rule");
        clickButtonNamed(styles, "&OK");
    });
    driver.onClass<QDialog>("TEditStyles", "second style dialog", [](QDialog* styles) {
        auto* id = component<QLineEdit>(styles, "ctID");
        EXPECT_EQ(id->text(), "rule");
        id->clear();
        typeLines(styles, "ctStyle", {"border: 0"});
        clickButtonNamed(styles, "&OK");
    });
    EXPECT_EQ(sendWith(driver, kHLine).text,
              "<hr size=\"2\" width=\"100%\" color=\"#000000\" STYLE=\"border: 0\">");

    ModalDriver idOnly;
    idOnly.onClass<QDialog>("THLine", "line dialog", [](QDialog* dialog) {
        clickButtonNamed(dialog, "&Style");
        clickButtonNamed(dialog, "&OK");
    });
    idOnly.onClass<QDialog>("TEditStyles", "style dialog", [](QDialog* styles) {
        typeInto(styles, "ctID", "rule");
        clickButtonNamed(styles, "&OK");
    });
    EXPECT_EQ(sendWith(idOnly, kHLine).text,
              "<hr size=\"2\" width=\"100%\" color=\"#000000\" ID=\"rule\" >");
}

// A style dialog cancelled from inside the line dialog must keep the attributes chosen before.
TEST_F(HLineDialogTest, CancelledStyleDialogKeepsEarlierAttributes) {
    ModalDriver driver;
    driver.onClass<QDialog>("THLine", "line dialog", [](QDialog* dialog) {
        clickButtonNamed(dialog, "&Style");
        clickButtonNamed(dialog, "&Style");
        clickButtonNamed(dialog, "&OK");
    });
    driver.onClass<QDialog>("TEditStyles", "style dialog", [](QDialog* styles) {
        typeInto(styles, "ctClass", "thin");
        clickButtonNamed(styles, "&OK");
    });
    driver.onClass<QDialog>("TEditStyles", "style dialog again", [](QDialog* styles) {
        typeInto(styles, "ctName", "ignored");
        clickButtonNamed(styles, "&Cancel");
    });
    EXPECT_EQ(sendWith(driver, kHLine).text,
              "<hr size=\"2\" width=\"100%\" color=\"#000000\" CLASS=\"thin\" >");
}

// Cancel, Escape and the close box must all insert nothing, even after something was typed.
TEST_F(HLineDialogTest, ClosingWithoutOkProducesNothing) {
    for (std::uint32_t code : {kHLine, kLink, kComment}) {
        const std::function<void(QDialog*)> closings[] = {
            [](QDialog* dialog) { clickButtonNamed(dialog, "&Cancel"); },
            [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
            [](QDialog* dialog) { dialog->close(); },
        };
        for (const auto& close : closings) {
            ASSERT_TRUE(send(1003).produced);
            ModalDriver driver;
            driver.on<QDialog>("tag dialog", close);
            const CodebaseAnswer answer = sendWith(driver, code);
            EXPECT_FALSE(answer.produced) << code;
            EXPECT_FALSE(answer.text) << code;
            EXPECT_EQ(answer.goBack, 0) << code;
        }
    }
}

// Web and e-mail links: the address, target, style and link text in their places, nothing of
// the user's text encoded (nor a typed frame completed to a listed one); the page shown decides
// the kind of link.
TEST_F(LinkDialogTest, LinksAreBuiltFromTheActivePage) {
    struct Case {
        const char* what;
        std::function<void(QDialog*)> fill;
        std::string text;
    };
    const Case cases[] = {
        {"web link with frame",
         [](QDialog* d) {
             typeInto(d, "wLinkTo", "http://example.com/a b?x=1&y=\"2\"");
             QTest::keyClicks(component<QComboBox>(d, "wFrame"), "_blank");
             typeInto(d, "cLinkText", "Home");
         },
         "<A HREF=\"http://example.com/a b?x=1&y=\"2\"\" TARGET=\"_blank\" >Home</A>"},
        {"web link with a typed frame that begins a listed one, never completed to it",
         [](QDialog* d) {
             typeInto(d, "wLinkTo", "a.html");
             QLineEdit* frame = component<QComboBox>(d, "wFrame")->lineEdit();
             frame->setFocus();
             QTest::keyClicks(frame, "_p");
             QTest::keyClick(frame, Qt::Key_Tab);
         },
         "<A HREF=\"a.html\" TARGET=\"_p\" ></A>"},
        {"web link from the frame list, no link text",
         [](QDialog* d) {
             typeInto(d, "wLinkTo", "index.html");
             component<QComboBox>(d, "wFrame")->setCurrentIndex(3);
         },
         "<A HREF=\"index.html\" TARGET=\"_top\" ></A>"},
        {"e-mail link, body only",
         [](QDialog* d) {
             typeInto(d, "wLinkTo", "ignored.html");
             click(d, "RxSpeedButton2");
             typeInto(d, "eLinkTo", "me@example.com");
             typeInto(d, "eBody", "Hi there");
             typeInto(d, "cLinkText", "Mail me");
         },
         "<A HREF=\"mailto:me@example.com?body=Hi there\" >Mail me</A>"},
        {"e-mail link, subject and body",
         [](QDialog* d) {
             click(d, "RxSpeedButton2");
             typeInto(d, "eLinkTo", "me@example.com");
             typeInto(d, "eSebject", "Q&A");
             typeInto(d, "eBody", "b");
         },
         "<A HREF=\"mailto:me@example.com?subject=Q&A&body=b\" ></A>"},
        {"e-mail link, subject only; a frame on the web page does not count",
         [](QDialog* d) {
             QTest::keyClicks(component<QComboBox>(d, "wFrame"), "_self");
             click(d, "RxSpeedButton2");
             typeInto(d, "eLinkTo", "x@y");
             typeInto(d, "eSebject", "s");
         },
         "<A HREF=\"mailto:x@y?subject=s\" ></A>"},
    };
    for (const auto& c : cases) {
        ModalDriver driver;
        driver.on<QDialog>(c.what, [&](QDialog* dialog) {
            EXPECT_EQ(classOf(dialog), "TInsertLink");
            c.fill(dialog);
            clickButtonNamed(dialog, "&OK");
        });
        const CodebaseAnswer answer = sendWith(driver, kLink);
        EXPECT_TRUE(answer.produced) << c.what;
        EXPECT_EQ(answer.text, c.text) << c.what;
        EXPECT_EQ(answer.goBack, 0) << c.what;
    }
}

// Style attributes go after the blank that follows the address (and target).
TEST_F(LinkDialogTest, StyleAttributesEnterTheLink) {
    ModalDriver driver;
    driver.onClass<QDialog>("TInsertLink", "link dialog", [](QDialog* dialog) {
        typeInto(dialog, "wLinkTo", "a.html");
        typeInto(dialog, "cLinkText", "A");
        clickButtonNamed(dialog, "&Style");
        clickButtonNamed(dialog, "&OK");
    });
    driver.onClass<QDialog>("TEditStyles", "style dialog", [](QDialog* styles) {
        typeInto(styles, "ctName", "top");
        typeLines(styles, "ctStyle", {"color: red"});
        clickButtonNamed(styles, "&OK");
    });
    EXPECT_EQ(sendWith(driver, kLink).text, "<A HREF=\"a.html\" NAME=\"top\" STYLE=\"color: red\">A</A>");
}

// An empty address must be refused with the page's own message, the dialog staying open with
// everything typed; the web check applies even after an address was typed on the e-mail page.
TEST_F(LinkDialogTest, EmptyAddressIsRefusedAndTheDialogStaysOpen) {
    ModalDriver driver;
    driver.onClass<QDialog>("TInsertLink", "link dialog", [&driver](QDialog* dialog) {
        typeInto(dialog, "cLinkText", "kept");
        click(dialog, "RxSpeedButton2");
        clickButtonNamed(dialog, "&OK"); // empty e-mail address
        EXPECT_TRUE(dialog->isVisible());
        typeInto(dialog, "eLinkTo", "me@example.com");
        click(dialog, "RxSpeedButton1");
        clickButtonNamed(dialog, "&OK"); // empty web address
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(component<QLineEdit>(dialog, "cLinkText")->text(), "kept");
        EXPECT_EQ(component<QLineEdit>(dialog, "eLinkTo")->text(), "me@example.com");
        typeInto(dialog, "wLinkTo", "page.html");
        clickButtonNamed(dialog, "&OK");
    });
    driver.answerBox("You must specify a E-Mail Address!", "Specify E-Mail Address!", MB_OK | MB_ICONERROR,
                     IDOK);
    driver.answerBox("You must specify a Link To Location!", "Specify Link To Location!",
                     MB_OK | MB_ICONERROR, IDOK);
    EXPECT_EQ(sendWith(driver, kLink).text, "<A HREF=\"page.html\" >kept</A>");
}

// The page buttons switch the notebook and stay down like a pair of radio buttons.
TEST_F(LinkDialogTest, PageButtonsSwitchPages) {
    ModalDriver driver;
    driver.onClass<QDialog>("TInsertLink", "link dialog", [](QDialog* dialog) {
        auto* web = component<QToolButton>(dialog, "RxSpeedButton1");
        auto* email = component<QToolButton>(dialog, "RxSpeedButton2");
        EXPECT_TRUE(web->isChecked());
        EXPECT_TRUE(component<QLineEdit>(dialog, "wLinkTo")->isVisible());
        click(dialog, "RxSpeedButton2");
        click(dialog, "RxSpeedButton2");
        EXPECT_TRUE(email->isChecked());
        EXPECT_FALSE(web->isChecked());
        EXPECT_TRUE(component<QLineEdit>(dialog, "eLinkTo")->isVisible());
        EXPECT_FALSE(component<QLineEdit>(dialog, "wLinkTo")->isVisible());
        clickButtonNamed(dialog, "&Cancel");
    });
    EXPECT_FALSE(sendWith(driver, kLink).produced);
}

// Brackets are made harmless (closing ones first, no semicolon), everything else passes,
// CR LF between lines included.
TEST_F(CommentDialogTest, CommentTextIsWrappedAndBracketsReplaced) {
    struct Case {
        QStringList lines;
        std::string text;
    };
    const Case cases[] = {
        {{"see <b>this</b>"}, "<!-- see &ltb&gtthis&lt/b&gt -->"},
        {{"end --> here"}, "<!-- end --&gt here -->"},
        {{"first line", "second & last"}, "<!-- first line\r\nsecond & last -->"},
        {{""}, "<!--  -->"},
    };
    for (const auto& c : cases) {
        ModalDriver driver;
        driver.onClass<QDialog>("TInsertComment", "comment dialog", [&](QDialog* dialog) {
            EXPECT_EQ(classOf(dialog), "TInsertComment");
            EXPECT_EQ(dialog->windowTitle(), "Insert Comment");
            typeLines(dialog, "Comment", c.lines);
            clickButtonNamed(dialog, "&OK");
        });
        const CodebaseAnswer answer = sendWith(driver, kComment);
        EXPECT_TRUE(answer.produced);
        EXPECT_EQ(answer.text, c.text);
        EXPECT_EQ(answer.goBack, 0);
    }
}
