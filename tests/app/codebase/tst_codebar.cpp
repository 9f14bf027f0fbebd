// The code bar in the real main window: the engine starting with the window, the bar filled from
// the active codebase, double-clicks inserting the plug-in's answer, drawing and focus.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include "CodeBarFixture.h"
#include "Lumarestlist.h"
#include "platform/Application.h"
#include "platform/Colors.h"
#include "platform/MessageBox.h"
#include "support/ModalDriver.h"

namespace {

const char* const kEngineMessage =
    "Lumarest Notepad was unable to start the Codebase engine because the installed Codebase data file "
    "could not be loaded.\n\nPlease make sure the Codebase engine is correctly installed/setup and try "
    "again!";

// The fake codebase's entries and what the fake plug-in answers for their codes.
const char* const kFakeDefinition = "Tag:1\r\n"        // "<b></b>", back 4
                                    "Null text:2\r\n"  // true without a text, back 3
                                    "Far back:3\r\n"   // "abc", back 1000
                                    "Forward:4\r\n"    // "abc", back -1000
                                    "Nothing:5\r\n"    // false
                                    "Zero:0\r\n"       // never sent
                                    "Same:100\r\n"     // "code:100"
                                    "Same:200\r\n"     // "code:200", never reached by its caption
                                    "Letters:abc\r\n"  // not a number
                                    "Second:4242\r\n"; // "code:4242"

// The caption the shipped html definition gives to a code.
QString htmlCaptionFor(int code) {
    TLumarestList definition;
    EXPECT_TRUE(definition.LoadFromFile(LUMAREST_DATA_DIR "/CodeBase/html.cbl"));
    for (const QString& line : *definition.Items)
        if (line.section(':', 1) == QString::number(code)) return TLumarestList::KeyOf(line);
    ADD_FAILURE() << "html.cbl has no entry for " << code;
    return QString();
}

class CodeBarTest : public CodeBarFixture {};

// Without "Installed.u" the engine message comes once, the program runs on with an empty bar, and
// "Select Codebar Library" cannot be chosen (greyed, or hidden when disabled items are hidden).
TEST_F(CodeBarTest, WithoutInstalledListTheEngineStaysOff) {
    for (const bool hideDisabled : {false, true}) {
        SCOPED_TRACE(hideDisabled ? "hide disabled items" : "grey disabled items");
        WriteBoolSetting("Hide disabled menu items", hideDisabled);
        WriteStringSetting("Active Codebase", "html");
        QFile::remove(codebaseFile("Installed.u"));
        {
            testsupport::ModalDriver driver;
            expectEngineBox(driver, kEngineMessage, "Cannot start Codebase engine!");
            openWindow();
            driver.waitDone();
            EXPECT_EQ(driver.boxTexts().size(), 1);
        }
        EXPECT_FALSE(MainForm->CodebaseAvailable);
        EXPECT_EQ(codeBar()->count(), 0);
        EXPECT_EQ(CodebasePluginHandle, nullptr);
        if (hideDisabled)
            EXPECT_FALSE(MainForm->mnSelectLib->isVisible());
        else
            EXPECT_FALSE(MainForm->mnSelectLib->isEnabled());
        closeWindow();
    }
}

// With the engine running the command is available; with no active codebase nothing is loaded,
// nothing is shown and the bar is empty.
TEST_F(CodeBarTest, NoActiveCodebaseLoadsNothing) {
    testsupport::ModalDriver driver; // any box would be a stray and fail the test
    openWindow();
    EXPECT_TRUE(MainForm->CodebaseAvailable);
    EXPECT_TRUE(MainForm->mnSelectLib->isEnabled());
    EXPECT_EQ(codeBar()->count(), 0);
    EXPECT_EQ(CodebasePluginHandle, nullptr);
}

// The bar shows the active codebase's captions in file order.
TEST_F(CodeBarTest, FillsTheBarFromTheActiveCodebase) {
    WriteStringSetting("Active Codebase", "html");
    openWindow();
    TLumarestList definition;
    ASSERT_TRUE(definition.LoadFromFile(codebaseFile("html.cbl")));
    QStringList expected;
    for (const QString& line : *definition.Items)
        expected << TLumarestList::KeyOf(line);
    EXPECT_EQ(codeBarCaptions(), expected);
}

// An active codebase that is not a valid plug-in leaves the bar empty after its message.
TEST_F(CodeBarTest, InvalidActiveCodebaseLeavesTheBarEmpty) {
    installFake("fakecb_nogetgobackvalue", "nogoback", "Entry:1\r\n");
    WriteStringSetting("Active Codebase", "nogoback");
    testsupport::ModalDriver driver;
    driver.pressOnBox(IDOK);
    openWindow();
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(driver.boxTexts().value(0).left(33), "This is not a valid plugin as it ");
    EXPECT_EQ(codeBar()->count(), 0);
    EXPECT_EQ(SendMessageEntry, nullptr);
}

// Bold over a selection: the selection becomes the tag pair and the caret stands between the tags,
// nothing selected, the document changed.
TEST_F(CodeBarTest, DoubleClickInsertsTheTagPairAroundTheCaret) {
    WriteStringSetting("Active Codebase", "html");
    openWindow();
    setDocument("one two three", 4, 3);
    doubleClickEntry(rowOf(htmlCaptionFor(1003)));
    EXPECT_EQ(editor()->text(), "one <b></b> three");
    EXPECT_EQ(editor()->selStart(), 7);
    EXPECT_EQ(editor()->selLength(), 0);
    EXPECT_FALSE(MainForm->FileSaved);
    // The click gave the typing back to the document.
    EXPECT_TRUE(editor()->hasFocus());
}

// The link dialog of the plug-in, opened from the bar, inserts the link it builds.
TEST_F(CodeBarTest, LinkDialogThroughTheCodeBarInsertsTheLink) {
    WriteStringSetting("Active Codebase", "html");
    openWindow();
    setDocument("See ", 4, 0);
    testsupport::ModalDriver driver;
    driver.onClass("TInsertLink", "Insert Link", [](QWidget* dialog) {
        EXPECT_STREQ(dialog->metaObject()->className(), "TInsertLink");
        auto* address = dialog->findChild<QLineEdit*>("wLinkTo");
        auto* linkText = dialog->findChild<QLineEdit*>("cLinkText");
        ASSERT_TRUE(address && linkText);
        QTest::keyClicks(address, "http://example.com/");
        QTest::keyClicks(linkText, "Home");
        testsupport::clickButtonNamed(dialog, "&OK");
    });
    doubleClickEntry(rowOf(htmlCaptionFor(1014)));
    ASSERT_TRUE(driver.waitDone());
    const QString link = "<A HREF=\"http://example.com/\" >Home</A>";
    EXPECT_EQ(editor()->text(), "See " + link);
    EXPECT_EQ(editor()->selStart(), 4 + link.size());
}

// The link dialog cancelled: the plug-in answers nothing and the document stays as it was.
TEST_F(CodeBarTest, CancelledLinkDialogChangesNothing) {
    WriteStringSetting("Active Codebase", "html");
    openWindow();
    setDocument("See ", 4, 0);
    testsupport::ModalDriver driver;
    driver.onClass("TInsertLink", "Insert Link",
                   [](QWidget* dialog) { testsupport::clickButtonNamed(dialog, "&Cancel"); });
    doubleClickEntry(rowOf(htmlCaptionFor(1014)));
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "See ");
    EXPECT_TRUE(MainForm->FileSaved);
}

struct InsertCase {
    const char* name;
    int row;                 // entry of kFakeDefinition
    const char* text;        // the document before
    int selStart, selLength; // its selection
    const char* expected;    // the document after
    int caret;               // where the caret ends (nothing selected)
    bool changed;
};

// What each answer of the plug-in does to the document; odd counts end at the nearest end of the
// text, equal captions both send the first one's code, code 0 and false answers change nothing.
TEST_F(CodeBarTest, AnswersOfThePluginInTheDocument) {
    installFake("fakecb_scripted", "fake", kFakeDefinition);
    WriteStringSetting("Active Codebase", "fake");
    openWindow();
    ASSERT_EQ(codeBar()->count(), 10);
    const InsertCase cases[] = {
        {"tag pair", 0, "xyz", 0, 3, "<b></b>", 3, true},
        {"null text deletes the selection", 1, "0123456789", 4, 3, "0123789", 1, true},
        {"count past the start of the text", 2, "hello", 5, 0, "helloabc", 0, true},
        {"negative count past the end", 3, "hello", 0, 0, "abchello", 8, true},
        {"plug-in answers false", 4, "hello", 1, 2, "hello", 1, false},
        {"code 0 is never sent", 5, "hello", 2, 0, "hello", 2, false},
        {"first of equal captions", 6, "", 0, 0, "code:100", 8, true},
        {"second of equal captions", 7, "", 0, 0, "code:100", 8, true},
        {"second entry sends its own code", 9, "", 0, 0, "code:4242", 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setDocument(c.text, c.selStart, c.selLength);
        doubleClickEntry(c.row);
        EXPECT_EQ(editor()->text(), QString(c.expected));
        EXPECT_EQ(editor()->selStart(), c.caret);
        if (c.changed) {
            EXPECT_EQ(editor()->selLength(), 0);
        }
        EXPECT_EQ(MainForm->FileSaved, !c.changed);
    }
}

// An entry whose code is not a number: the application's exception box, nothing sent, the
// document unchanged, and the window goes on working.
TEST_F(CodeBarTest, CodeThatIsNotANumberGoesToTheExceptionBox) {
    installFake("fakecb_scripted", "fake", kFakeDefinition);
    WriteStringSetting("Active Codebase", "fake");
    openWindow();
    setDocument("hello", 5, 0);
    testsupport::ModalDriver driver;
    driver.answerBox("'abc' is not a valid integer value", lumarest::applicationTitle(),
                     MB_OK | MB_ICONERROR, IDOK);
    doubleClickEntry(rowOf("Letters"));
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "hello");
    EXPECT_TRUE(MainForm->FileSaved);
    doubleClickEntry(rowOf("Second"));
    EXPECT_EQ(editor()->text(), "hellocode:4242");
}

// A double-click that hits no entry while none is selected does nothing.
TEST_F(CodeBarTest, DoubleClickWithNoEntrySelectedDoesNothing) {
    installFake("fakecb_scripted", "fake", "Second:4242\r\n");
    WriteStringSetting("Active Codebase", "fake");
    openWindow();
    setDocument("hello", 5, 0);
    ASSERT_TRUE(codeBar()->selectedItems().isEmpty());
    const QPoint belowEntries(20, codeBar()->visualItemRect(codeBar()->item(0)).bottom() + 30);
    ASSERT_LT(belowEntries.y(), codeBar()->viewport()->height());
    QTest::mouseDClick(codeBar()->viewport(), Qt::LeftButton, {}, belowEntries);
    QTest::mouseRelease(codeBar()->viewport(), Qt::LeftButton, {}, belowEntries);
    EXPECT_EQ(editor()->text(), "hello");
    EXPECT_TRUE(MainForm->FileSaved);
}

// A click selects an entry and hands the focus back to the editor; so does any key on the bar.
TEST_F(CodeBarTest, TheBarGivesTheFocusBackToTheEditor) {
    WriteStringSetting("Active Codebase", "html");
    openWindow();
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        codeBar()->setFocus();
        ASSERT_TRUE(codeBar()->hasFocus());
        QTest::mouseClick(codeBar()->viewport(), button, {}, entryCentre(1));
        EXPECT_TRUE(editor()->hasFocus()) << "button " << button;
    }
    EXPECT_EQ(codeBar()->currentRow(), 1);
    codeBar()->setFocus();
    QTest::keyClick(codeBar(), Qt::Key_Down);
    EXPECT_TRUE(editor()->hasFocus());
    // The bar is reached by the mouse only, never by Tab.
    EXPECT_FALSE(codeBar()->focusPolicy() & Qt::TabFocus);
}

// Entries are 20 pixels high; the selected one is dark blue with light text, the others in the
// button colours.
TEST_F(CodeBarTest, DrawsTheSelectedEntryInItsOwnColours) {
    WriteStringSetting("Active Codebase", "html");
    openWindow();
    clickEntry(1);
    const QRect first = codeBar()->visualItemRect(codeBar()->item(0));
    const QRect second = codeBar()->visualItemRect(codeBar()->item(1));
    EXPECT_EQ(first.height(), 20);
    EXPECT_EQ(second.top(), first.bottom() + 1);
    const QImage image = codeBar()->viewport()->grab().toImage();
    const auto colourAt = [&](QPoint at) { return QColor(image.pixel(at)); };
    const QColor buttonFace =
        lumarest::colorFromValue(lumarest::systemColorValue(lumarest::SystemColor::ButtonFace));
    // Right of the short captions the fill shows.
    EXPECT_EQ(colourAt({second.right() - 2, second.center().y()}), QColor(0, 79, 157));
    EXPECT_EQ(colourAt({first.right() - 2, first.center().y()}), buttonFace);
    // The caption of the selected entry is in its light colour (smoothed edges mix it with the
    // fill, whose red is 0), starting 2 pixels in.
    int lightText = 0;
    for (int x = second.left(); x < second.left() + 40; ++x)
        for (int y = second.top(); y <= second.bottom(); ++y)
            if (colourAt({x, y}).red() >= 160) ++lightText;
    EXPECT_GT(lightText, 5);
    int darkText = 0;
    for (int x = first.left(); x < first.left() + 40; ++x)
        for (int y = first.top(); y <= first.bottom(); ++y)
            if (colourAt({x, y}) != buttonFace) ++darkText;
    EXPECT_GT(darkText, 5) << "the first caption is not drawn";
    for (int y = second.top(); y <= second.bottom(); ++y)
        EXPECT_EQ(colourAt({second.left() + 1, y}), QColor(0, 79, 157)) << "text starts before 2 pixels";
}

// Not run by default: under a real display (xvfb-run -a with QT_QPA_PLATFORM=xcb and
// LUMAREST_SCREENSHOT=<png path>) it saves a picture of the window with the filled code bar.
TEST_F(CodeBarTest, DISABLED_Screenshot) {
    const QString target = qEnvironmentVariable("LUMAREST_SCREENSHOT");
    ASSERT_FALSE(target.isEmpty());
    WriteBoolSetting("Use the default Windows Colour Scheme", true);
    WriteStringSetting("Active Codebase", "html");
    WriteStringSetting("Font Name", "DejaVu Sans Mono");
    WriteIntSetting("Font Size", 10);
    openWindow();
    MainForm->resize(640, 460);
    setDocument("<html>\n<body>\nSome text\n</body>\n</html>\n", 19, 4);
    doubleClickEntry(rowOf(htmlCaptionFor(1003)));
    QTest::qWait(300);
    ASSERT_GT(codeBar()->count(), 0);
    const QPixmap shot = MainForm->screen()->grabWindow(MainForm->winId());
    ASSERT_TRUE(shot.save(target));
}

} // namespace
