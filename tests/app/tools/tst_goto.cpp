// "Go to Line/Pos" from the Edit menu and Ctrl+G: the entries clicked, the position typed, OK
// pressed, as the user does.
#include "ToolsFixture.h"
#include "platform/Application.h"
#include "tools/Form_goto.h"

using testsupport::ModalDriver;
using namespace toolstest;

namespace {

const QString kNotANumber = QStringLiteral("'' is not a valid integer value");

class GoToTest : public ToolsFixture {
protected:
    static void chooseGoTo() { choose({MainForm->Edit1, MainForm->Goto1}); }
};

} // namespace

// A document of 9 characters is refused with the notice and no dialog; one of 10 opens it with
// the length shown, the first entry selected and OK disabled, so Enter at once does nothing.
TEST_F(GoToTest, TenCharactersOrMore) {
    type("123456789");
    ModalDriver driver;
    driver.answerBox("To use the Go To function your document must be 10 characters or more in length!",
                     "Incorrect length to use Go To!", MB_OK | MB_ICONINFORMATION, IDOK);
    press(Qt::Key_G);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(GoTo, nullptr);

    type("0");
    editor()->setSelStart(3);
    driver.on<TGoTo>("go to", [](TGoTo* d) {
        EXPECT_EQ(GoTo, d);
        EXPECT_EQ(d->WindowLabel->text(), "Go to location");
        EXPECT_EQ(d->HintCaption->text(), "Lets you go to locations in your document");
        EXPECT_EQ(d->MaxLen->text(), "10");
        EXPECT_EQ(d->ThePos->Selected(), "The start of the document");
        EXPECT_EQ(d->Custom->text(), "0");
        EXPECT_TRUE(d->Custom->isReadOnly());
        EXPECT_FALSE(d->btnOK->isEnabled());
        QTest::keyClick(d->ThePos, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        d->LumarestButton2->click();
    });
    chooseGoTo();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->selStart(), 3);
}

// The entries put the start, the quarters cut toward zero and the end of a 99-character document
// into the position, by mouse and by keyboard; OK moves the caret there.
TEST_F(GoToTest, FractionsOfTheLength) {
    type(QString(99, 'x'));
    ModalDriver driver;
    driver.on<TGoTo>("go to", [](TGoTo* d) {
        const QStringList expected = {"0", "24", "49", "74", "99"};
        for (int row = 0; row < expected.size(); ++row) {
            clickItem(d->ThePos, row);
            EXPECT_EQ(d->Custom->text(), expected[row]) << "entry " << row;
            EXPECT_TRUE(d->btnOK->isEnabled());
        }
        for (int row = 3; row >= 1; --row) {
            QTest::keyClick(d->ThePos, Qt::Key_Up);
            EXPECT_EQ(d->Custom->text(), expected[row]) << "entry " << row << " by keyboard";
        }
        QTest::keyClick(d->ThePos, Qt::Key_Return);
    });
    press(Qt::Key_G);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(GoTo, nullptr);
    EXPECT_EQ(editor()->selStart(), 24);
    EXPECT_EQ(editor()->selLength(), 0);
}

// "Custom pos..." makes the position editable: it takes digits only, one past the length
// disables OK, and OK puts the caret after that many characters, where an accented letter and a
// line break count one each.
TEST_F(GoToTest, CustomPositionCountsCharacters) {
    const QString text = QString::fromUtf8("\xc3\xa9t\xc3\xa9\nd\xc3\xa9j\xc3\xa0 vu, \xe2\x82\xac 12\n");
    typeLines(text);
    ASSERT_EQ(editor()->text(), text);
    ModalDriver driver;
    driver.on<TGoTo>("go to", [&](TGoTo* d) {
        EXPECT_EQ(d->MaxLen->text(), QString::number(text.size()));
        clickItem(d->ThePos, 4);
        EXPECT_EQ(d->Custom->text(), QString::number(text.size()));
        clickItem(d->ThePos, 5);
        EXPECT_FALSE(d->Custom->isReadOnly());
        typeOver(d->Custom, QString::number(text.size() + 1));
        EXPECT_FALSE(d->btnOK->isEnabled());
        typeOver(d->Custom, "-9x9");
        EXPECT_EQ(d->Custom->text(), "99");
        EXPECT_FALSE(d->btnOK->isEnabled());
        typeOver(d->Custom, "8");
        EXPECT_TRUE(d->btnOK->isEnabled());
        d->btnOK->click();
    });
    chooseGoTo();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->selStart(), 8);
    EXPECT_EQ(editor()->textRange(0, editor()->selStart()), text.left(8));
}

// A position that falls between the two halves of a character outside the basic plane (an emoji)
// is that character's start, whether typed or the middle of the document: the caret lands before the
// emoji, not at the end of the document.
TEST_F(GoToTest, PositionInsideAnEmojiIsItsStart) {
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    const QString text = "0123" + emoji + "abcd"; // 10 characters: the middle, 5, is inside the emoji
    typeLines(text);
    ASSERT_EQ(editor()->text(), text);
    const struct {
        const char* how;
        int row; // the entry clicked
        QString typed;
    } cases[] = {{"the middle", 2, {}}, {"typed", 5, "5"}};
    for (const auto& c : cases) {
        editor()->setSelStart(0);
        ModalDriver driver;
        driver.on<TGoTo>("go to", [&](TGoTo* d) {
            clickItem(d->ThePos, c.row);
            if (!c.typed.isEmpty()) typeOver(d->Custom, c.typed);
            EXPECT_EQ(d->Custom->text(), "5") << c.how;
            d->btnOK->click();
        });
        chooseGoTo();
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(editor()->selStart(), 4) << c.how;
        EXPECT_EQ(editor()->caretColumn(), 4) << c.how;
        EXPECT_EQ(editor()->textRange(editor()->selStart(), editor()->selStart() + 2), emoji) << c.how;
        EXPECT_EQ(editor()->selLength(), 0) << c.how;
    }
}

// An emptied position is no number: the standard error box says so and OK keeps its state but
// does nothing; choosing "Custom pos..." then fails the same way and leaves the field read-only.
TEST_F(GoToTest, EmptiedCustomPosition) {
    type(QString(20, 'x'));
    editor()->setSelStart(5);
    ModalDriver driver;
    driver
        .on<TGoTo>("go to",
                   [](TGoTo* d) {
                       clickItem(d->ThePos, 5);
                       d->Custom->setFocus();
                       d->Custom->selectAll();
                       QTest::keyClick(d->Custom, Qt::Key_Backspace); // the first error box
                       EXPECT_EQ(d->Custom->text(), "");
                       EXPECT_TRUE(d->btnOK->isEnabled());
                       d->btnOK->click();
                       EXPECT_TRUE(d->isVisible());
                       clickItem(d->ThePos, 5); // the second error box
                       EXPECT_TRUE(d->Custom->isReadOnly());
                       EXPECT_EQ(d->Custom->text(), "");
                       d->LumarestButton2->click();
                   })
        .answerBox(kNotANumber, lumarest::applicationTitle(), MB_OK | MB_ICONERROR, IDOK)
        .answerBox(kNotANumber, lumarest::applicationTitle(), MB_OK | MB_ICONERROR, IDOK);
    chooseGoTo();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->selStart(), 5);
}
