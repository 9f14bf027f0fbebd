// The status bar as the user meets it: the shape's colour follows the document as it is typed and
// saved, a click on it explains or offers to save, the word and position fields follow the caret,
// and typing plays the typing sound when the setting asks for it.
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "MainFormFixture.h"
#include "Unit_tools.h"
#include "platform/MessageBox.h"
#include "platform/OwnerDrawMenu.h"
#include "platform/Shape.h"

using namespace mainformtest;

namespace {

class StatusTest : public MainFormFixture {
protected:
    // The colour the user sees in the middle of the shape.
    static QColor shownStatusColour() { return MainForm->StatusPanel->grab().toImage().pixelColor(7, 7); }

    static void clickStatus(Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(MainForm->StatusPanel, button);
    }
};

// Would catch: the colour not following the state codes, or a save not repainting the shape.
TEST_F(StatusTest, ShapeTurnsRedWhenTypedGreenWhenSavedBlueWhenChangedAgain) {
    openWindow();
    EXPECT_EQ(shownStatusColour(), kGreen);
    type("some text");
    EXPECT_EQ(shownStatusColour(), kRed);

    const QString path = workFolder() + "typed.txt";
    testsupport::ModalDriver driver;
    driver
        .answerBox("The file has not been saved.  Would you like to save the file now?", "Save file?",
                   MB_YESNO | MB_ICONQUESTION, IDYES)
        .on<QFileDialog>("save dialog", [&](QFileDialog* dialog) { chooseFile(dialog, path); });
    clickStatus();
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(readFile(path), "some text");
    EXPECT_EQ(shownStatusColour(), kGreen);

    type("!");
    EXPECT_EQ(shownStatusColour(), kBlue);
    EXPECT_FALSE(MainForm->FileSaved);
}

// Would catch: the untitled document staying red after all its text is gone again.
TEST_F(StatusTest, DeletingAllTextOfAnUntitledDocumentTurnsItGreen) {
    openWindow();
    type("ab");
    EXPECT_EQ(shownStatusColour(), kRed);
    typeKey(Qt::Key_Backspace, 2);
    EXPECT_EQ(shownStatusColour(), kGreen);
}

// Would catch: the green shape offering to save, or saving something.
TEST_F(StatusTest, ClickOnGreenShapeExplainsAndSavesNothing) {
    openWindow();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        testsupport::ModalDriver driver;
        driver.answerBox(
            "The file and all of its changes have been saved or the file does not need saving right now!",
            "File OK!", MB_OK | MB_ICONINFORMATION, IDOK);
        clickStatus(button);
        ASSERT_TRUE(driver.waitDone());
    }
    EXPECT_TRUE(MainForm->CurrentFileName.isEmpty());
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
}

// Would catch: the wrong question for a changed named document, or No saving anyway.
TEST_F(StatusTest, AnsweringNoToTheSaveQuestionChangesNothing) {
    const QString path = writeFile(workFolder() + "named.txt", "original\r\n");
    openWindow();
    ASSERT_TRUE(OpenDocumentFile(path));
    type("x");
    EXPECT_EQ(shownStatusColour(), kBlue);

    testsupport::ModalDriver driver;
    driver.answerBox("The file has some unsaved changes to it.  Would you like to save those changes now?",
                     "Save file?", MB_YESNO | MB_ICONQUESTION, IDNO);
    clickStatus();
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(readFile(path), "original\r\n");
    EXPECT_FALSE(MainForm->FileSaved);
    EXPECT_EQ(shownStatusColour(), kBlue);
}

// Would catch: Yes on a changed named document not saving it to its file.
TEST_F(StatusTest, AnsweringYesSavesTheNamedDocument) {
    const QString path = writeFile(workFolder() + "named.txt", "original\r\n");
    openWindow();
    ASSERT_TRUE(OpenDocumentFile(path));
    QTest::keyClick(editor(), Qt::Key_End);
    type(" plus");
    testsupport::ModalDriver driver;
    driver.answerBox("The file has some unsaved changes to it.  Would you like to save those changes now?",
                     "Save file?", MB_YESNO | MB_ICONQUESTION, IDYES);
    clickStatus();
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(readFile(path), "original plus\r\n");
    EXPECT_EQ(shownStatusColour(), kGreen);
}

// Would catch: the position counted from 0 or as line, column; the word field not following the caret.
TEST_F(StatusTest, WordAndPositionFollowTheCaret) {
    openWindow();
    EXPECT_EQ(MainForm->CurrentPos->text(), "1,1");
    type("hello world");
    EXPECT_EQ(MainForm->CurrentPos->text(), "12, 1");
    EXPECT_EQ(MainForm->CurrentWord->text(), "world");
    QTest::keyClick(editor(), Qt::Key_Return);
    type("ab");
    EXPECT_EQ(MainForm->CurrentPos->text(), "3, 2");
    QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(MainForm->CurrentPos->text(), "1, 1");
    EXPECT_EQ(MainForm->CurrentWord->text(), "hello");
}

// Would catch: the fields keeping what they showed for the text before a load.
TEST_F(StatusTest, AtTheStartOfALoadedTextTheFirstWordShows) {
    const QString path = writeFile(workFolder() + "words.txt", "alpha beta\r\ngamma\r\n");
    openWindow();
    type("zzz yyy");
    EXPECT_EQ(MainForm->CurrentWord->text(), "yyy");
    testsupport::ModalDriver driver;
    driver.pressOnBox(IDNO);
    ASSERT_TRUE(OpenDocumentFile(path));
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(MainForm->CurrentPos->text(), "1, 1");
    EXPECT_EQ(MainForm->CurrentWord->text(), "alpha");
}

// Would catch: the sound setting read once instead of at each change, or a sound without the setting.
TEST_F(StatusTest, TypingPlaysTheTypingSoundWhileTheSettingIsOn) {
    openWindow();
    type("ab");
    EXPECT_TRUE(sounds.plays.isEmpty());
    WriteBoolSetting("Play a typeing sound", true);
    type("cd");
    EXPECT_EQ(sounds.plays, QStringList({"SOUND_TYPE", "SOUND_TYPE"}));
    WriteBoolSetting("Play a typeing sound", false);
    type("e");
    EXPECT_EQ(sounds.plays.size(), 2);
}

// Would catch: the close query ignored (losing typed text) or Cancel closing anyway.
TEST_F(StatusTest, ClosingAsksToSaveAndCancelKeepsTheWindow) {
    openWindow();
    type("unsaved");
    bool closed = false;
    QObject::connect(MainForm, &TMainForm::closed, [&] { closed = true; });
    const QString question =
        "No part of your document has been saved and if you continue without saving, you may "
        "loose the entire document.\n\nWould you like to save the changes now?";
    {
        testsupport::ModalDriver driver;
        driver.answerBox(question, "Save before you continue?", MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL);
        MainForm->close();
        ASSERT_TRUE(driver.waitDone());
    }
    EXPECT_FALSE(closed);
    EXPECT_TRUE(MainForm->isVisible());
    {
        testsupport::ModalDriver driver;
        driver.answerBox(question, "Save before you continue?", MB_YESNOCANCEL | MB_ICONQUESTION, IDNO);
        MainForm->close();
        ASSERT_TRUE(driver.waitDone());
    }
    EXPECT_TRUE(closed);
}

} // namespace

namespace {

// Would catch: a popup bound to the wrong control, or not opening on a right click.
TEST_F(StatusTest, RightClicksOpenTheWordAndEditorPopups) {
    openWindow();
    const std::pair<QWidget*, QMenu*> popups[] = {
        {MainForm->CurrentWord, MainForm->SearchForWord},
        {editor()->viewport(), MainForm->MainCtrl_Popup},
    };
    for (const auto& [control, popup] : popups) {
        // A right click reaches a control as a context-menu request from the window system.
        const QPoint at(10, 8);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &click);
        QWidget* opened = QApplication::activePopupWidget();
        EXPECT_EQ(opened, popup) << control->objectName().toStdString();
        if (opened) opened->close();
    }
}

// Would catch: hints missing on the two status fields, or shown on controls that have none (the
// tool buttons' hints are checked with the tool buttons).
TEST_F(StatusTest, OnlyTheStatusFieldsAndToolButtonsHaveHints) {
    openWindow();
    EXPECT_EQ(MainForm->StatusPanel->toolTip(), "Click Here to learn more about the current file status.");
    EXPECT_EQ(MainForm->CurrentWord->toolTip(),
              "Right Click to search for the shown word on some popular search engines.");
    const QList<QWidget*> hinted = {
        MainForm->StatusPanel,     MainForm->CurrentWord,     MainForm->RxSpeedButton5,
        MainForm->RxSpeedButton6,  MainForm->RxSpeedButton10, MainForm->RxSpeedButton11,
        MainForm->RxSpeedButton12, MainForm->RxSpeedButton13, MainForm->RxSpeedButton14};
    for (QWidget* control : MainForm->findChildren<QWidget*>()) {
        if (control->window() != MainForm) continue; // the file dialogs are windows of their own
        EXPECT_EQ(control->toolTip().isEmpty(), !hinted.contains(control))
            << control->objectName().toStdString();
    }
}

// Would catch: the typing sound missing from the program's resources, or the system's player
// failing where the machine has no audio (it must stay silent and go on).
TEST_F(StatusTest, TheTypingSoundIsAWaveResourceThatPlaysSilentlyWithoutAudio) {
    QFile sound(":/sounds/SOUND_TYPE.wav");
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray header = sound.read(12);
    EXPECT_TRUE(header.startsWith("RIFF"));
    EXPECT_EQ(header.mid(8, 4), "WAVE");

    lumarest::setSoundPlayer(nullptr);
    WriteBoolSetting("Play a typeing sound", true);
    openWindow();
    type("abc");
    EXPECT_EQ(editor()->text(), "abc");
}

} // namespace
