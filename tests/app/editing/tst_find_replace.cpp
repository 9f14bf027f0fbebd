// The find and replace dialogs beside the editor, Find Next and the question after a failed search.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "EditingFixture.h"
#include "dialogs/Form_finddialog.h"
#include "dialogs/Form_replacedialog.h"

using testsupport::ModalDriver;

namespace editingtest {
namespace {

QString notFoundText(const QString& text) {
    return "The text you are looking for (\"" + text +
           "\") could not be found from where you are looking from.\n\n"
           "Would you like to go to the top of your document?";
}

class FindReplace : public EditingFixture {
protected:
    static TFindDialog* findDialog() { return testsupport::requireChild<TFindDialog>(MainForm, QString()); }
    static TReplaceDialog* replaceDialog() {
        return testsupport::requireChild<TReplaceDialog>(MainForm, QString());
    }

    static void setText(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    static void setChecked(QAbstractButton* button, bool on) {
        if (button->isChecked() != on)
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        ASSERT_EQ(button->isChecked(), on);
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

// Each row is one search from the dialog: a wrong direction, a whole-word or case option ignored,
// or a search that starts at the wrong end of the selection would land on another match.
TEST_F(FindReplace, FindNextHonoursDirectionWholeWordAndCase) {
    const QString text = "one Two two TWO twofold two";
    struct Case {
        int caret;
        const char* what;
        bool wholeWord, matchCase, up;
        int expected; // -1: nothing found
    };
    const Case cases[] = {
        {0, "two", false, false, false, 4},  {5, "two", false, false, false, 8},
        {0, "two", false, true, false, 8},   {9, "two", true, false, false, 12},
        {13, "two", true, true, false, 24},  {27, "two", false, false, true, 24},
        {24, "two", false, false, true, 16}, {24, "two", true, false, true, 12},
        {12, "two", true, true, true, 8},    {25, "TWO", false, true, false, -1},
        {3, "Two", false, true, true, -1},
    };
    editor()->setText(text);
    press(Qt::Key_F);
    TFindDialog* dialog = findDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Find");
    for (const Case& c : cases) {
        editor()->setSelStart(c.caret);
        setText(dialog->findTextEdit(), c.what);
        setChecked(dialog->wholeWordBox(), c.wholeWord);
        setChecked(dialog->matchCaseBox(), c.matchCase);
        setChecked(c.up ? dialog->upButton() : dialog->downButton(), true);
        ModalDriver driver;
        if (c.expected < 0) driver.answerBox(notFoundText(c.what), "Text not found!", 36, IDNO);
        click(dialog->findNextButton());
        EXPECT_TRUE(driver.waitDone());
        if (c.expected >= 0) {
            EXPECT_EQ(editor()->selStart(), c.expected) << c.what << " from " << c.caret;
            EXPECT_EQ(editor()->selText().compare(c.what, Qt::CaseInsensitive), 0) << c.what;
        } else {
            EXPECT_EQ(editor()->selStart(), c.caret) << "No leaves the caret where it was";
            EXPECT_EQ(editor()->selLength(), 0);
        }
    }
}

// The dialog opens on the selected text, keeps its find text when nothing is selected, keeps the
// found text visible while it has the focus, and gives the selection its usual hiding back on close.
TEST_F(FindReplace, FindDialogTakesTheSelectionAndShowsWhatItFinds) {
    editor()->setText("alpha beta alpha beta");
    EXPECT_TRUE(editor()->hideSelection());
    select(6, 4);
    choose({MainForm->Edit1, MainForm->FindTools1, MainForm->FindText1});
    TFindDialog* dialog = findDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findText(), "beta");
    EXPECT_FALSE(editor()->hideSelection());
    click(dialog->findNextButton());
    EXPECT_EQ(editor()->selStart(), 17);
    click(dialog->cancelButton());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(editor()->hideSelection());

    editor()->setSelStart(0);
    click(MainForm->RxSpeedButton11); // the tool button opens the same dialog
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findText(), "beta") << "with nothing selected the last find text stays";
    EXPECT_EQ(findDialog(), dialog) << "one find dialog, reused";
}

// Select All on 9 MB, Ctrl+F, Enter: the search is for what the find field holds (the start of the
// selection, as far as the field takes it), and the not-found question shows the start and the end
// of that text, not megabytes of it in a box taller than the screen.
TEST_F(FindReplace, LongSelectionAsFindText) {
    QString text;
    for (int line = 0; text.size() < 9 * 1024 * 1024; ++line)
        text += QString("line %1 of a long document\n").arg(line);
    editor()->setText(text);
    press(Qt::Key_A);
    press(Qt::Key_F);
    TFindDialog* dialog = findDialog();
    ASSERT_TRUE(dialog);
    const QString fieldText = dialog->findText();
    ASSERT_FALSE(fieldText.isEmpty());
    EXPECT_TRUE(text.startsWith(fieldText));
    {
        ModalDriver driver;
        driver.pressOnBox(IDYES);
        QTest::keyClick(dialog->findTextEdit(), Qt::Key_Return);
        EXPECT_TRUE(driver.waitDone());
        const QString prefix = "The text you are looking for (\"";
        const QString suffix = "\") could not be found from where you are looking from.\n\n"
                               "Would you like to go to the top of your document?";
        const QString shown = driver.boxTexts().value(0);
        ASSERT_TRUE(shown.startsWith(prefix) && shown.endsWith(suffix)) << shown.left(200).toStdString();
        const QString middle = shown.mid(prefix.size(), shown.size() - prefix.size() - suffix.size());
        EXPECT_LE(middle.size(), 100) << "the find text is shown whole";
        const qsizetype dots = middle.indexOf("...");
        ASSERT_GE(dots, 20);
        EXPECT_TRUE(fieldText.startsWith(middle.left(dots)));
        EXPECT_GE(middle.size() - dots - 3, 20);
        EXPECT_TRUE(fieldText.endsWith(middle.mid(dots + 3)));
    }
    EXPECT_EQ(editor()->selStart(), 0);
    QTest::keyClick(dialog->findTextEdit(), Qt::Key_Return);
    EXPECT_EQ(editor()->selStart(), 0);
    EXPECT_EQ(editor()->selText(), fieldText) << "the search was not for what the field holds";
}

// Find Next (F3 and the menu item) repeats the last search and walks on from the match; before any
// search it does nothing at all and its menu item is unavailable.
TEST_F(FindReplace, FindNextRepeatsTheLastSearch) {
    editor()->setText("x ab ab ab");
    openMenus({MainForm->Edit1, MainForm->FindTools1});
    EXPECT_FALSE(isAvailable(MainForm->mnFindNext));
    closeMenus();
    editor()->setSelStart(1);
    press(Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(editor()->selStart(), 1);
    EXPECT_EQ(editor()->selLength(), 0);

    press(Qt::Key_F);
    setText(findDialog()->findTextEdit(), "ab");
    click(findDialog()->cancelButton());
    openMenus({MainForm->Edit1, MainForm->FindTools1});
    EXPECT_TRUE(isAvailable(MainForm->mnFindNext));
    closeMenus();
    editor()->setFocus();
    press(Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(editor()->selStart(), 2);
    EXPECT_FALSE(editor()->hideSelection()) << "Find Next keeps the found text visible";
    press(Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(editor()->selStart(), 5);
    choose({MainForm->Edit1, MainForm->FindTools1, MainForm->mnFindNext});
    EXPECT_EQ(editor()->selStart(), 8);
    EXPECT_EQ(editor()->selText(), "ab");
}

// The failed-search question: Yes goes to the very top with nothing selected and does not search
// again (which would select the first match); No leaves the last match selected.
TEST_F(FindReplace, FailedSearchQuestionAnsweredBothWays) {
    editor()->setText("ab ab");
    press(Qt::Key_F);
    setText(findDialog()->findTextEdit(), "ab");
    editor()->setSelStart(1);
    click(findDialog()->findNextButton());
    ASSERT_EQ(editor()->selStart(), 3);
    {
        ModalDriver driver;
        driver.answerBox(notFoundText("ab"), "Text not found!", MB_YESNO | MB_ICONQUESTION, IDNO);
        click(findDialog()->findNextButton());
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(editor()->selStart(), 3);
    EXPECT_EQ(editor()->selText(), "ab");
    {
        ModalDriver driver;
        driver.answerBox(notFoundText("ab"), "Text not found!", MB_YESNO | MB_ICONQUESTION, IDYES);
        click(findDialog()->findNextButton());
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(editor()->selStart(), 0);
    EXPECT_EQ(editor()->selLength(), 0);
}

// Replace replaces only a selection that is itself a match, then finds the next one; Replace All
// replaces every match the options allow in one undo step; Find Next then repeats the replace
// dialog's search without replacing.
TEST_F(FindReplace, ReplaceAndReplaceAll) {
    editor()->setText("cat Cat concat cat.");
    editor()->setSelStart(0);
    press(Qt::Key_R);
    TReplaceDialog* dialog = replaceDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Replace");
    EXPECT_EQ(dialog->replaceText(), "");
    EXPECT_TRUE(editor()->hideSelection()) << "the replace dialog leaves the selection's hiding alone";
    setText(dialog->findTextEdit(), "cat");
    setText(dialog->replaceTextEdit(), "dog");

    click(dialog->replaceButton());
    EXPECT_EQ(editor()->text(), "cat Cat concat cat.") << "nothing was selected: Replace only finds";
    EXPECT_EQ(editor()->selStart(), 0);
    click(dialog->replaceButton());
    EXPECT_EQ(editor()->text(), "dog Cat concat cat.");
    EXPECT_EQ(editor()->selStart(), 4);
    EXPECT_EQ(editor()->selText(), "Cat");

    setChecked(dialog->wholeWordBox(), true);
    setChecked(dialog->matchCaseBox(), true);
    click(dialog->replaceAllButton());
    EXPECT_EQ(editor()->text(), "dog Cat concat dog.");
    setChecked(dialog->wholeWordBox(), false);
    setChecked(dialog->matchCaseBox(), false);
    click(dialog->replaceAllButton());
    EXPECT_EQ(editor()->text(), "dog dog condog dog.");
    press(Qt::Key_Z);
    EXPECT_EQ(editor()->text(), "dog Cat concat dog.") << "Replace All is one undo step";

    click(dialog->cancelButton());
    editor()->setSelStart(0);
    press(Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(editor()->selStart(), 4);
    EXPECT_EQ(editor()->text(), "dog Cat concat dog.") << "Find Next never replaces";

    press(Qt::Key_R);
    EXPECT_EQ(dialog->replaceText(), "dog") << "the replacement stays for the next opening";
    EXPECT_EQ(dialog->findText(), "Cat") << "the selection became the find text";
}

// Tab from the find text goes to "Replace with:", then the options and the buttons top to bottom:
// a user filling the dialog from the keys would otherwise land on the options and skip the
// replacement.
TEST_F(FindReplace, TabGoesThroughTheReplaceDialogInOrder) {
    editor()->setText("cat");
    press(Qt::Key_R);
    TReplaceDialog* dialog = replaceDialog();
    ASSERT_TRUE(dialog);
    setText(dialog->findTextEdit(), "cat"); // the search buttons take the focus only while enabled
    QApplication::setActiveWindow(dialog);
    dialog->findTextEdit()->setFocus();
    const QList<QWidget*> order = {dialog->replaceTextEdit(), dialog->wholeWordBox(),
                                   dialog->matchCaseBox(),    dialog->findNextButton(),
                                   dialog->replaceButton(),   dialog->replaceAllButton(),
                                   dialog->cancelButton(),    dialog->findTextEdit()};
    for (qsizetype step = 0; step < order.size(); ++step) {
        QWidget* from = QApplication::focusWidget();
        ASSERT_TRUE(from) << "nothing has the focus before Tab " << step + 1;
        QTest::keyClick(from, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[step]) << "after Tab " << step + 1;
    }
}

// The dialogs are made once and shown again. A button that had the focus as one was closed must
// not come back as its default: Enter in a field would then replace every match (Replace All), or
// close the find dialog without a search (Cancel). Each opening starts with Find Next as the default
// and the focus in the find field; Enter in a field finds, and the dialog stays open beside the editor.
TEST_F(FindReplace, EnterInAFieldFindsAfterReopening) {
    struct Case {
        const char* name;
        Qt::Key opener;               // Ctrl+F or Ctrl+R
        QPushButton* (*lastButton)(); // the button that has the focus as the dialog closes
    };
    const Case cases[] = {
        {"Find, Cancel", Qt::Key_F, [] { return findDialog()->cancelButton(); }},
        {"Replace, Replace All", Qt::Key_R, [] { return replaceDialog()->replaceAllButton(); }},
        {"Replace, Replace", Qt::Key_R, [] { return replaceDialog()->replaceButton(); }},
        {"Replace, Cancel", Qt::Key_R, [] { return replaceDialog()->cancelButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool replacing = c.opener == Qt::Key_R;
        editor()->setText("cat cat cat");
        editor()->setSelStart(0);
        press(c.opener);
        TSearchDialog* dialog = replacing ? static_cast<TSearchDialog*>(replaceDialog()) : findDialog();
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 3000));
        setText(dialog->findTextEdit(), "cat");
        if (replacing) setText(replaceDialog()->replaceTextEdit(), "dog");
        // The user clicks the button, then closes the dialog with Escape while it has the focus.
        QPushButton* button = c.lastButton();
        click(button);
        if (dialog->isVisible()) pressIn(dialog, Qt::Key_Escape);
        ASSERT_FALSE(dialog->isVisible());
        ASSERT_EQ(dialog->focusWidget(), button);

        // The first match selected: Replace would replace it, Find Next goes on to the second.
        editor()->setText("cat cat cat");
        select(0, 3);
        press(c.opener);
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 3000));
        EXPECT_EQ(QApplication::focusWidget(), dialog->findTextEdit());
        EXPECT_TRUE(dialog->findNextButton()->isDefault());
        EXPECT_FALSE(button->isDefault());
        setText(dialog->findTextEdit(), "cat");
        if (replacing) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), "bird");
            EXPECT_EQ(replaceDialog()->replaceText(), "bird");
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(editor()->text(), "cat cat cat") << "Enter replaced";
        EXPECT_EQ(editor()->selStart(), 4) << "Enter did not find";
        EXPECT_EQ(editor()->selText(), "cat");
        EXPECT_TRUE(dialog->isVisible());
        click(dialog->cancelButton());
    }
}

// Replace All that finds nothing asks the failed-search question and changes nothing.
TEST_F(FindReplace, ReplaceAllWithoutMatchAsks) {
    editor()->setText("nothing here");
    press(Qt::Key_R);
    setText(replaceDialog()->findTextEdit(), "cat");
    setText(replaceDialog()->replaceTextEdit(), "dog");
    ModalDriver driver;
    driver.answerBox(notFoundText("cat"), "Text not found!", MB_YESNO | MB_ICONQUESTION, IDNO);
    click(replaceDialog()->replaceAllButton());
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "nothing here");
}

// The two dialogs share one find text: what is typed in one shows in the other.
TEST_F(FindReplace, DialogsShareTheFindText) {
    editor()->setText("a b");
    press(Qt::Key_F);
    setText(findDialog()->findTextEdit(), "shared");
    press(Qt::Key_R);
    EXPECT_EQ(replaceDialog()->findText(), "shared");
    setText(replaceDialog()->findTextEdit(), "other");
    EXPECT_EQ(findDialog()->findText(), "other");
}

// Replace All over a large document replaces every match and is undone in one step; a search that
// went back over the whole text for each match would not finish here.
TEST_F(FindReplace, ReplaceAllOverALargeDocument) {
    const QString original = QStringLiteral("lorem cat ipsum\n").repeated(200'000);
    editor()->setText(original);
    press(Qt::Key_R);
    setText(replaceDialog()->findTextEdit(), "cat");
    setText(replaceDialog()->replaceTextEdit(), "tiger");
    click(replaceDialog()->replaceAllButton());
    const QString replaced = editor()->text();
    EXPECT_EQ(replaced.count("tiger"), 200'000);
    EXPECT_EQ(replaced.count("cat"), 0);
    EXPECT_EQ(replaced.size(), original.size() + 2 * 200'000);
    editor()->setFocus();
    press(Qt::Key_Z);
    EXPECT_EQ(editor()->text(), original);
}

} // namespace
} // namespace editingtest
