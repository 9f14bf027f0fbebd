#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "dialogs/Form_overwritefile.h"
#include "support/ModalDriver.h"
#include "support/ProgramFixture.h"

using testsupport::ModalDriver;

namespace {

class OverwriteFileTest : public testsupport::ProgramFixture {};

enum class Answer { ClickOk, Enter, Escape, CloseButton };

// Picks a choice the way a user does, then answers.
void answer(TOverwriteFile* dialog, bool chooseNewName, Answer how) {
    if (chooseNewName)
        QTest::mouseClick(dialog->o2, Qt::LeftButton, {}, QPoint(6, dialog->o2->height() / 2));
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
    switch (how) {
    case Answer::ClickOk:
        QTest::mouseClick(dialog->LumarestButton1, Qt::LeftButton);
        break;
    case Answer::Enter:
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    case Answer::Escape:
        QTest::keyClick(focus, Qt::Key_Escape);
        break;
    case Answer::CloseButton:
        QTest::mouseClick(dialog->btnClose, Qt::LeftButton, {}, dialog->btnClose->rect().center());
        break;
    }
    // A dialog the answer did not end would hang the test: end it and fail instead.
    QTimer::singleShot(1000, dialog, [dialog] {
        if (!dialog->isVisible()) return;
        ADD_FAILURE() << "the answer did not end the dialog";
        dialog->done(-1);
    });
}

} // namespace

// The question shows its caption, hint, texts and "Overwrite the file." chosen at the start.
TEST_F(OverwriteFileTest, ShowsTheQuestion) {
    TOverwriteFile dialog(nullptr);
    EXPECT_EQ(dialog.size(), QSize(282, 191));
    EXPECT_EQ(dialog.WindowLabel->text(), "Overwrite File?");
    EXPECT_EQ(dialog.HintCaption->text(), "You are about to overwrite a file!");
    EXPECT_EQ(dialog.Label1->text(), "You are about to replace an existing file on your computer.  "
                                     "What action would you like to take?");
    EXPECT_EQ(dialog.o1->text(), "Overwrite the file.");
    EXPECT_EQ(dialog.o2->text(), "Choose a new file name to save to.");
    EXPECT_TRUE(dialog.o1->isChecked());
    EXPECT_FALSE(dialog.o2->isChecked());
    EXPECT_EQ(dialog.LumarestButton1->text(), "&OK");
    EXPECT_EQ(dialog.LumarestButton1->geometry(), QRect(192, 160, 80, 23));
    EXPECT_TRUE(dialog.LumarestButton1->isDefault());
}

// Each way of answering gives the right result; Escape backs out (choose another name) whichever
// choice is selected, so it can never replace a file by accident.
TEST_F(OverwriteFileTest, EachAnswerGivesItsResult) {
    struct Case {
        bool chooseNewName;
        Answer how;
        int expected;
        const char* name;
    };
    const Case cases[] = {
        {false, Answer::ClickOk, mrOk, "overwrite, OK"},
        {true, Answer::ClickOk, mrCancel, "new name, OK"},
        {false, Answer::Enter, mrOk, "overwrite, Enter"},
        {true, Answer::Enter, mrCancel, "new name, Enter"},
        {false, Answer::Escape, mrCancel, "overwrite, Escape"},
        {true, Answer::Escape, mrCancel, "new name, Escape"},
        {false, Answer::CloseButton, mrCancel, "overwrite, X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new TOverwriteFile(nullptr);
        ModalDriver driver;
        driver.onModal(c.name, [&](QWidget*) { answer(dialog, c.chooseNewName, c.how); });
        EXPECT_EQ(dialog->exec(), c.expected);
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(TBaseForm::ApplicationActivationHolder(), nullptr);
        delete dialog;
    }
}

// The save dialog accepts a new name without asking; for an existing file it asks, and only
// "Overwrite the file." lets it close. The question itself never touches the file.
TEST_F(OverwriteFileTest, SaveDialogCanCloseAsksOnlyForAnExistingFile) {
    const QString existing = writeFile(workFolder() + "existing.txt", "keep me");
    EXPECT_TRUE(SaveDialogCanClose(workFolder() + "new.txt"));
    EXPECT_EQ(OverwriteFile, nullptr);

    struct Case {
        bool chooseNewName;
        Answer how;
        bool canClose;
        const char* name;
    };
    const Case cases[] = {
        {false, Answer::ClickOk, true, "overwrite"},
        {true, Answer::ClickOk, false, "choose a new name"},
        {false, Answer::Escape, false, "Escape"},
        {false, Answer::CloseButton, false, "close button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalDriver driver;
        driver.on<TOverwriteFile>(c.name, [&](TOverwriteFile* dialog) {
            EXPECT_EQ(OverwriteFile, dialog);
            answer(dialog, c.chooseNewName, c.how);
        });
        EXPECT_EQ(SaveDialogCanClose(existing), c.canClose);
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(OverwriteFile, nullptr);
        EXPECT_EQ(readFile(existing), "keep me");
    }
}
