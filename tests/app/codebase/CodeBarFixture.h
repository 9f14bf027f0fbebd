#pragma once
// The real main window over a temporary program folder, with the code bar wide enough to use and
// helpers that click and double-click its entries as a user does.
#include <gtest/gtest.h>

#include <QListWidget>

#include "CodebaseFixture.h"

class CodeBarFixture : public CodebaseFixture {
protected:
    void SetUp() override {
        CodebaseFixture::SetUp();
        // With no stored width the bar would be 0 pixels wide, out of the user's reach.
        WriteIntSetting("Code bar size", 133);
    }

    static QListWidget* codeBar() { return MainForm->CodeBar; }

    static QStringList codeBarCaptions() {
        QStringList captions;
        for (int row = 0; row < codeBar()->count(); ++row)
            captions << codeBar()->item(row)->text();
        return captions;
    }
    static QPoint entryCentre(int row) { return codeBar()->visualItemRect(codeBar()->item(row)).center(); }
    static void clickEntry(int row) {
        QTest::mouseClick(codeBar()->viewport(), Qt::LeftButton, {}, entryCentre(row));
    }
    // A double-click as the mouse makes it: press and release, then the double-click and its
    // release. The first click selects the entry.
    static void doubleClickEntry(int row) {
        ASSERT_LT(row, codeBar()->count());
        clickEntry(row);
        QTest::mouseDClick(codeBar()->viewport(), Qt::LeftButton, {}, entryCentre(row));
        QTest::mouseRelease(codeBar()->viewport(), Qt::LeftButton, {}, entryCentre(row));
    }
    static int rowOf(const QString& caption) {
        const auto found = codeBar()->findItems(caption, Qt::MatchExactly);
        EXPECT_FALSE(found.isEmpty()) << "no entry " << caption.toStdString();
        return found.isEmpty() ? 0 : codeBar()->row(found.first());
    }

    // Puts text into the editor as a saved document would be, and selects a range of it.
    static void setDocument(const QString& text, int selStart, int selLength) {
        editor()->setText(text);
        MainForm->FileSaved = true;
        editor()->setSelStart(selStart);
        editor()->setSelLength(selLength);
    }
};
