// The Insert menu's time and date items and its file item.
#include <QRegularExpression>

#include "EditingFixture.h"
#include "Unit_datetimeformat.h"

using testsupport::ModalDriver;

namespace editingtest {
namespace {

class InsertMenu : public EditingFixture {
protected:
    // Clicks a time or date item and returns what it inserted into an empty document, with the
    // clock read before and after so that the expected text can be built for either moment.
    QString insertWith(QAction* TMainForm::*item, QDateTime& before, QDateTime& after) {
        editor()->setText(QString());
        before = QDateTime::currentDateTime();
        choose({MainForm->Insert1, MainForm->TimeDate1, MainForm->*item});
        after = QDateTime::currentDateTime();
        return editor()->text();
    }
};

// Each item builds its one pattern from the two settings (joined by ", " in the order of its name)
// and inserts the formatted moment; a wrong order, a lost separator or a pattern formatted in two
// halves would show here. An unclosed quote in the first format runs over the joined rest.
TEST_F(InsertMenu, TimeAndDateItemsFollowTheirPatterns) {
    struct Case {
        const char* timeFormat;
        const char* dateFormat;
        QAction* TMainForm::*item;
        const char* pattern; // the one pattern the item must format
    };
    const Case cases[] = {
        {"hh:nn", "dd/mm/yyyy", &TMainForm::Time1, "hh:nn"},
        {"hh:nn", "dd/mm/yyyy", &TMainForm::Date1, "dd/mm/yyyy"},
        {"hh:nn", "dd/mm/yyyy", &TMainForm::TimeandDate1, "hh:nn, dd/mm/yyyy"},
        {"hh:nn", "dd/mm/yyyy", &TMainForm::DateandTime1, "dd/mm/yyyy, hh:nn"},
        {"h:nn:ss am/pm", "dddd d mmmm yyyy", &TMainForm::TimeandDate1, "h:nn:ss am/pm, dddd d mmmm yyyy"},
        {"'at' hh 'o''clock'", "yy", &TMainForm::Time1, "'at' hh 'o''clock'"},
        {"'open", "d", &TMainForm::TimeandDate1, "'open, d"},
        {"Q?", "@#", &TMainForm::DateandTime1, "@#, Q?"},
    };
    for (const Case& c : cases) {
        WriteStringSetting("Time format", c.timeFormat);
        WriteStringSetting("Date format", c.dateFormat);
        QDateTime before, after;
        const QString inserted = insertWith(c.item, before, after);
        const QString pattern = QString::fromUtf8(c.pattern);
        EXPECT_TRUE(inserted == FormatDateTime(pattern, before) ||
                    inserted == FormatDateTime(pattern, after))
            << c.pattern << " gave " << inserted.toStdString();
        EXPECT_EQ(editor()->selStart(), inserted.size()) << "the caret ends after the text";
    }
    WriteStringSetting("Time format", "hh:nn");
    WriteStringSetting("Date format", "dd/mm/yyyy");
    QDateTime before, after;
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4}, \\d\\d:\\d\\d$")
                    .match(insertWith(&TMainForm::DateandTime1, before, after))
                    .hasMatch());
}

// The inserted text replaces the selection and is undone in one step.
TEST_F(InsertMenu, TimeReplacesTheSelection) {
    WriteStringSetting("Time format", "'T'");
    WriteStringSetting("Date format", "'D'");
    editor()->setText("one two three");
    select(4, 3);
    choose({MainForm->Insert1, MainForm->TimeDate1, MainForm->DateandTime1});
    EXPECT_EQ(editor()->text(), "one D, T three");
    EXPECT_EQ(editor()->selStart(), 8);
    EXPECT_EQ(editor()->selLength(), 0);
    press(Qt::Key_Z);
    EXPECT_EQ(editor()->text(), "one two three");
}

// With either format missing, every item refuses with the same message and inserts nothing.
TEST_F(InsertMenu, MissingFormatRefuses) {
    struct Case {
        const char* timeFormat;
        const char* dateFormat;
        QAction* TMainForm::*item;
    };
    const Case cases[] = {
        {"hh:nn", "", &TMainForm::Time1},
        {"", "dd/mm/yyyy", &TMainForm::Date1},
        {"", "", &TMainForm::TimeandDate1},
        {"hh:nn", "", &TMainForm::DateandTime1},
    };
    editor()->setText("kept");
    for (const Case& c : cases) {
        WriteStringSetting("Time format", c.timeFormat);
        WriteStringSetting("Date format", c.dateFormat);
        ModalDriver driver;
        driver.answerBox(
            "The time format and date formats have not been setup in the options screen.  Please "
            "go into the options screen and set the Date and Time format!",
            "Values not setup!", MB_OK | MB_ICONERROR, IDOK);
        choose({MainForm->Insert1, MainForm->TimeDate1, MainForm->*c.item});
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(editor()->text(), "kept");
    }
}

// Insert File puts the file's lines at the caret in place of the selection; cancelling the dialog
// inserts nothing.
TEST_F(InsertMenu, FileIsInsertedAtTheCaret) {
    const QString source = writeFile(workFolder() + "part.txt", "x\r\ny");
    editor()->setText("ABCD");
    select(1, 2);
    {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [](QFileDialog* dialog) { dialog->reject(); });
        choose({MainForm->Insert1, MainForm->File2});
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(editor()->text(), "ABCD");
    {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [&](QFileDialog* dialog) { chooseFile(dialog, source); });
        choose({MainForm->Insert1, MainForm->File2});
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(editor()->text(), "Ax\ny\nD");
    EXPECT_EQ(editor()->selStart(), 5);
    EXPECT_FALSE(MainForm->FileSaved);
}

} // namespace
} // namespace editingtest
