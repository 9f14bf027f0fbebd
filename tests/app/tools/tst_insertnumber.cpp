// "Number Convertion" from the Insert menu: the number typed, the method clicked, Insert and
// Display pressed, as the user does.
#include "ToolsFixture.h"
#include "tools/Form_insertnumber.h"

using testsupport::ModalDriver;
using namespace toolstest;

namespace {

const QString kRefusal = QStringLiteral(
    "\" is not a number that this conversion can read.  Check the digits and that the number fits in 32 "
    "bits.");

class InsertNumberTest : public ToolsFixture {
protected:
    static void chooseNumberConversion() { choose({MainForm->Insert1, MainForm->Number1}); }
};

} // namespace

// The dialog opens with the focus in the number and Tab leads to the methods; both buttons wait
// for a number and a method, whichever comes first, by mouse or by keyboard, and deleting the
// number disables them again.
TEST_F(InsertNumberTest, ButtonsWaitForNumberAndMethod) {
    ModalDriver driver;
    driver.on<TInsertNumber>("insert number", [](TInsertNumber* d) {
        EXPECT_EQ(InsertNumber, d);
        EXPECT_EQ(d->WindowLabel->text(), "Insert Number");
        EXPECT_EQ(d->HintCaption->text(), "Convert and insert Number Formats.");
        EXPECT_EQ(d->focusWidget(), d->Number);
        EXPECT_FALSE(d->btn1->isEnabled());
        EXPECT_FALSE(d->btn2->isEnabled());
        QTest::keyClick(d->Number, Qt::Key_Tab);
        EXPECT_EQ(d->focusWidget(), d->Cvrts);
        QTest::keyClick(d->Cvrts, Qt::Key_Space); // a method chosen by the keyboard
        EXPECT_EQ(d->Cvrts->Selected(), "Bin to Dec");
        EXPECT_FALSE(d->btn1->isEnabled());
        typeInto(d->Number, "101");
        EXPECT_TRUE(d->btn1->isEnabled());
        QTest::keyClick(d->Cvrts, Qt::Key_Down);
        EXPECT_EQ(d->Cvrts->Selected(), "Bin to Hex");
        EXPECT_TRUE(d->btn1->isEnabled());
        EXPECT_TRUE(d->btn2->isEnabled());
        retype(d->Number, "");
        EXPECT_FALSE(d->btn1->isEnabled());
        EXPECT_FALSE(d->btn2->isEnabled());
        typeInto(d->Number, "7");
        clickItem(d->Cvrts, 3); // and by the mouse
        EXPECT_EQ(d->Cvrts->Selected(), "Dec to Hex");
        EXPECT_TRUE(d->btn1->isEnabled());
        EXPECT_TRUE(d->btn2->isEnabled());
        d->LumarestButton2->click();
    });
    chooseNumberConversion();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(InsertNumber, nullptr);
    EXPECT_EQ(editor()->text(), "");
}

// Insert replaces the editor's selection with the result, leaves the caret after it and ends the
// dialog.
TEST_F(InsertNumberTest, InsertReplacesTheSelection) {
    type("abc XYZ def");
    select(4, 3);
    ModalDriver driver;
    driver.on<TInsertNumber>("insert number", [](TInsertNumber* d) {
        typeInto(d->Number, "-5");
        clickItem(d->Cvrts, DecToBin);
        d->btn1->click();
    });
    chooseNumberConversion();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "abc 11111111111111111111111111111011 def");
    EXPECT_EQ(editor()->selStart(), 36);
    EXPECT_EQ(editor()->selLength(), 0);
    EXPECT_EQ(GetDocumentState(), DocumentUnsaved);
}

// The keyboard alone: a number, Tab to the methods, Home and Down three times pick the fourth
// method, and Enter inserts its result. A Home that left the first method unselected made the
// first Down select it, and the third picked "Dec to Bin".
TEST_F(InsertNumberTest, HomeThenDownsPickTheMethodsInOrder) {
    ModalDriver driver;
    driver.on<TInsertNumber>("insert number", [](TInsertNumber* d) {
        typeInto(d->Number, "255");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d->Cvrts);
        QTest::keyClick(d->Cvrts, Qt::Key_Home);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(d->Cvrts, Qt::Key_Down);
        EXPECT_EQ(d->Cvrts->Selected(), "Dec to Hex");
        QTest::keyClick(d->Cvrts, Qt::Key_Return);
    });
    chooseNumberConversion();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "FF");
}

// Display shows the result and keeps the dialog open for more conversions; leaving it with
// Cancel inserts nothing.
TEST_F(InsertNumberTest, DisplayShowsAndStays) {
    ModalDriver driver;
    driver
        .on<TInsertNumber>("insert number",
                           [](TInsertNumber* d) {
                               typeInto(d->Number, "ff");
                               clickItem(d->Cvrts, HexToBin);
                               d->btn2->click(); // the first box
                               EXPECT_TRUE(d->isVisible());
                               clickItem(d->Cvrts, HexToDec);
                               d->btn2->click(); // the second box
                               EXPECT_TRUE(d->isVisible());
                               d->LumarestButton2->click();
                           })
        .answerBox("And the converted value is: 11111111", "Convertion Complete!",
                   MB_OK | MB_ICONINFORMATION, IDOK)
        .answerBox("And the converted value is: 255", "Convertion Complete!", MB_OK | MB_ICONINFORMATION,
                   IDOK);
    chooseNumberConversion();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "");
}

// A number the chosen method cannot read is refused by Insert and Display alike, naming it: no
// 0 and no number cut to 32 bits is inserted, the dialog stays and the focus goes back to the
// number.
TEST_F(InsertNumberTest, UnreadableNumbersAreRefused) {
    const struct {
        const char* number;
        int method;
    } table[] = {{"12a", DecToHex},       {" FF", HexToDec},        {"-", DecToBin},
                 {"100000000", HexToDec}, {"2147483648", DecToBin}, {"102", BinToDec}};
    type("keep");
    for (const auto& row : table) {
        for (const bool display : {false, true}) {
            SCOPED_TRACE(std::string(row.number) + (display ? " display" : " insert"));
            const QString number = QString::fromLatin1(row.number);
            ModalDriver driver;
            driver
                .on<TInsertNumber>("insert number",
                                   [&](TInsertNumber* d) {
                                       typeInto(d->Number, number);
                                       clickItem(d->Cvrts, row.method);
                                       (display ? d->btn2 : d->btn1)->click();
                                       EXPECT_TRUE(d->isVisible());
                                       EXPECT_EQ(d->focusWidget(), d->Number);
                                       d->LumarestButton2->click();
                                   })
                .answerBox('"' + number + kRefusal, "Cannot convert number!", MB_OK | MB_ICONERROR, IDOK);
            chooseNumberConversion();
            EXPECT_TRUE(driver.waitDone());
            EXPECT_EQ(editor()->text(), "keep");
        }
    }
}
