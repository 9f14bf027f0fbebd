#pragma once
// The tool dialogs driven through the real main window: opened by their menu items and keys,
// clicked and typed into as the user does.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include "support/MainWindowFixture.h"
#include "support/TypeText.h"

namespace toolstest {

using testsupport::typeInto;

// Replaces a field's text as the user does: all selected, deleted, the new text typed.
inline void retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    typeInto(field, text);
}

// Types a field's new text over its whole old text, which the first typed character replaces.
inline void typeOver(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    typeInto(field, text);
}

// A mouse click on an item of a list, as the user clicks it.
inline void clickItem(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr) << "no item " << row;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// A mouse click on a cell of a grid.
inline void clickCell(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* cell = grid->item(row, column);
    ASSERT_NE(cell, nullptr) << "no cell " << row << "," << column;
    grid->scrollToItem(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(cell).center());
}

class ToolsFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openWindow();
    }

    // Types text into the editor, a line break as the Return key.
    static void typeLines(const QString& text) {
        const QStringList lines = text.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) typeKey(Qt::Key_Return);
            typeInto(editor(), lines[i]);
        }
    }
};

} // namespace toolstest
