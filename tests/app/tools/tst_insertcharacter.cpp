// "Special Charactor" from the Insert menu, Ctrl+J and its tool button: cells clicked and chosen
// by the keyboard, Insert and the copy button pressed.
#include <QClipboard>
#include <QLabel>
#include <QToolButton>

#include "ToolsFixture.h"
#include "platform/SpeedButton.h"
#include "tools/Form_insertcharacter.h"

using testsupport::ModalDriver;
using namespace toolstest;

namespace {

class InsertCharacterTest : public ToolsFixture {};

// The cell of a character code.
struct Cell {
    int row, column;
};
Cell cellOf(int code) {
    return {(code - 1) / TInsertCharacter::ColumnCount, (code - 1) % TInsertCharacter::ColumnCount};
}

} // namespace

// The grid holds the codes 1 to 255 row by row in the editor's font: A in column 4 of row 3, the
// euro sign at 128 as Windows-1252 reads it, the control character 129 where that table has none,
// and nothing after 255; selecting an empty cell disables Insert again.
TEST_F(InsertCharacterTest, GridOfCodes) {
    ModalDriver driver;
    driver.on<TInsertCharacter>("insert character", [](TInsertCharacter* d) {
        EXPECT_EQ(InsertCharacter, d);
        EXPECT_EQ(d->WindowLabel->text(), "Insert Character");
        EXPECT_EQ(d->CharGrid->rowCount(), 13);
        EXPECT_EQ(d->CharGrid->columnCount(), 20);
        EXPECT_EQ(d->CharGrid->font().family(), editor()->font().family());
        EXPECT_EQ(d->CharGrid->item(3, 4)->text(), "A");
        const struct {
            int code;
            QString text;
        } table[] = {{1, QString(QChar(1))},        {65, "A"},
                     {128, QString(QChar(0x20AC))}, {129, QString(QChar(0x81))},
                     {150, QString(QChar(0x2013))}, {157, QString(QChar(0x9D))},
                     {233, QString(QChar(0xE9))},   {255, QString(QChar(0xFF))}};
        for (const auto& row : table) {
            const Cell cell = cellOf(row.code);
            EXPECT_EQ(d->CharGrid->item(cell.row, cell.column)->text(), row.text) << "code " << row.code;
        }
        for (int column = 15; column < 20; ++column)
            EXPECT_EQ(d->CharGrid->item(12, column)->text(), "") << "column " << column;

        EXPECT_FALSE(d->btnInsert->isEnabled());
        EXPECT_EQ(d->lbIndex->text(), "No Character Selected.");
        EXPECT_TRUE(d->CopyChar->isHidden());
        clickCell(d->CharGrid, 3, 4);
        EXPECT_EQ(d->lbIndex->text(), "65");
        EXPECT_TRUE(d->btnInsert->isEnabled());
        EXPECT_FALSE(d->CopyChar->isHidden());
        QTest::keyClick(d->CharGrid, Qt::Key_Right); // moves by the keyboard are selections too
        EXPECT_EQ(d->lbIndex->text(), "66");
        clickCell(d->CharGrid, 12, 16);
        EXPECT_FALSE(d->btnInsert->isEnabled());
        EXPECT_EQ(d->lbIndex->text(), "No Character Selected.");
        EXPECT_TRUE(d->CopyChar->isHidden());
        QTest::keyClick(d->CharGrid, Qt::Key_Left, Qt::NoModifier);
        QTest::keyClick(d->CharGrid, Qt::Key_Left, Qt::NoModifier);
        EXPECT_EQ(d->lbIndex->text(), "255");
        d->LumarestButton2->click();
    });
    choose({MainForm->Insert1, MainForm->SpecialCharactor1});
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(InsertCharacter, nullptr);
}

// Insert puts the chosen character (a tab for code 9) in place of the editor's selection, the
// caret after it, and ends the dialog; the keys and the tool button open the same dialog.
TEST_F(InsertCharacterTest, InsertReplacesTheSelection) {
    type("one two three");
    select(4, 3);
    ModalDriver driver;
    driver.on<TInsertCharacter>("insert character", [](TInsertCharacter* d) {
        const Cell tab = cellOf(9);
        clickCell(d->CharGrid, tab.row, tab.column);
        EXPECT_EQ(d->lbIndex->text(), "9");
        d->btnInsert->click();
    });
    press(Qt::Key_J);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "one \t three");
    EXPECT_EQ(editor()->selStart(), 5);
    EXPECT_EQ(editor()->selLength(), 0);

    driver.on<TInsertCharacter>("insert character", [](TInsertCharacter* d) {
        const Cell euro = cellOf(128);
        clickCell(d->CharGrid, euro.row, euro.column);
        QTest::keyClick(d->CharGrid, Qt::Key_Return);
    });
    MainForm->RxSpeedButton12->click();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), QString::fromUtf8("one \t\xe2\x82\xac three"));
}

// The copy button puts the chosen character on the clipboard and keeps the dialog open; Cancel
// then leaves the editor as it was.
TEST_F(InsertCharacterTest, CopyKeepsTheDialogOpen) {
    type("text");
    ModalDriver driver;
    driver.on<TInsertCharacter>("insert character", [](TInsertCharacter* d) {
        const Cell euro = cellOf(128);
        clickCell(d->CharGrid, euro.row, euro.column);
        d->CopyChar->click();
        EXPECT_EQ(clipboard()->text(), QString(QChar(0x20AC)));
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    press(Qt::Key_J);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "text");
    EXPECT_EQ(GetDocumentState(), DocumentUnsaved);
}
