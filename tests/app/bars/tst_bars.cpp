// The quick-text and media-player bars beside the real main window: the Bars menu, placing, rolling
// up and hiding the bars, inserting a slot, quick-text files through the main window's dialogs, and
// the player commands through a recording player.
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "PlayerNotice.h"
#include "bars/Form_quicktext.h"
#include "bars/Form_winampbar.h"
#include "dialogs/Form_overwritefile.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/OwnerDrawMenu.h"
#include "platform/SpeedButton.h"
#include "projects/Form_projectmanager.h"
#include "support/FileFaults.h"
#include "support/MainWindowFixture.h"
#include "support/MediaPlayerRecorder.h"

using testsupport::ModalDriver;

namespace {

class BarsTest : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openWindow();
    }

    static QColor fillOf(FrameShape* shape) { return lumarest::colorFromValue(shape->BrushColor()); }
    static QStringList slotTexts() {
        QStringList texts;
        for (QLineEdit* slot : QuickTextEdits)
            texts << slot->text();
        return texts;
    }
    static void setSlots(const QStringList& texts) {
        for (int i = 0; i < 7; ++i)
            QuickTextEdits[std::size_t(i)]->setText(texts.value(i));
    }
    static void expectDefaultDialogs() {
        EXPECT_EQ(MainForm->OpenDialog->nameFilters(), nameFiltersFromWindowsFilter(DefaultOpenFilter));
        EXPECT_EQ(MainForm->SaveDialog->nameFilters(), QStringList{"All Files (*)"});
        EXPECT_EQ(MainForm->SaveDialog->defaultSuffix(), "");
    }
    // The save button, with the name typed in the main window's save dialog.
    void saveSlots(const QString& typed, bool overwrite = false) {
        ModalDriver driver;
        driver.on<QFileDialog>("save dialog", [&](QFileDialog* dialog) {
            EXPECT_EQ(dialog->nameFilters(), QStringList{"Lumarest Quick Text Documents (*.lqt)"});
            EXPECT_EQ(dialog->defaultSuffix(), "lqt");
            typeFileName(dialog, workFolder(), typed);
        });
        if (overwrite)
            driver.on<TOverwriteFile>("overwrite question", [](TOverwriteFile* question) {
                QTest::mouseClick(question->LumarestButton1, Qt::LeftButton);
            });
        QTest::mouseClick(QuickText->RxSpeedButton2, Qt::LeftButton);
        EXPECT_TRUE(driver.waitDone());
    }
    static void openSlots(const QString& path) {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [&](QFileDialog* dialog) {
            EXPECT_EQ(dialog->nameFilters(), QStringList{"Lumarest Quick Text Documents (*.lqt)"});
            chooseFile(dialog, path);
        });
        QTest::mouseClick(QuickText->RxSpeedButton3, Qt::LeftButton);
        EXPECT_TRUE(driver.waitDone());
    }
};

// Would catch: ticks that do not follow the bars, the codebase item available without a codebase
// engine, or a bar placed from an old position of the main window (or one that follows it).
TEST_F(BarsTest, BarsMenuShowsHidesAndPlacesTheBars) {
    testsupport::MediaPlayerRecorder player;
    openMenu(MainForm->Bars1);
    for (QAction* item : {MainForm->mnQuickText, MainForm->mnWinampBar, MainForm->mnProjectManager})
        EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();
    EXPECT_TRUE(isAvailable(MainForm->mnSelectLib));

    MainForm->move(100, 80);
    choose({MainForm->Bars1, MainForm->mnQuickText});
    choose({MainForm->Bars1, MainForm->mnWinampBar});
    ASSERT_TRUE(QuickText->isVisible());
    ASSERT_TRUE(WinampBar->isVisible());
    const QRect main = MainForm->frameGeometry();
    EXPECT_EQ(QuickText->geometry(), QRect(main.right() - 5 - 279 + 1, main.top() + 30, 279, 117));
    EXPECT_EQ(WinampBar->geometry(), QRect(main.right() - 5 - 204 + 1, main.bottom() - 57 + 1, 204, 57));
    EXPECT_EQ(player.lookUps(), 1);
    openMenu(MainForm->Bars1);
    EXPECT_TRUE(MainForm->mnQuickText->isChecked());
    EXPECT_TRUE(MainForm->mnWinampBar->isChecked());
    EXPECT_FALSE(MainForm->mnProjectManager->isChecked());

    // Moving the main window leaves the bars; showing them again places them anew.
    MainForm->move(20, 10);
    EXPECT_EQ(QuickText->pos(), QPoint(main.right() - 5 - 279 + 1, main.top() + 30));
    choose({MainForm->Bars1, MainForm->mnQuickText});
    EXPECT_FALSE(QuickText->isVisible());
    QTest::mouseClick(WinampBar->TheCloseButton, Qt::LeftButton);
    EXPECT_FALSE(WinampBar->isVisible());
    openMenu(MainForm->Bars1);
    EXPECT_FALSE(MainForm->mnQuickText->isChecked());
    EXPECT_FALSE(MainForm->mnWinampBar->isChecked());
    choose({MainForm->Bars1, MainForm->mnQuickText});
    const QRect moved = MainForm->frameGeometry();
    EXPECT_EQ(QuickText->pos(), QPoint(moved.right() - 5 - 279 + 1, moved.top() + 30));
}

// Would catch: "Select Codebar Library" offered while no codebase engine runs.
TEST_F(BarsTest, CodebaseItemFollowsTheEngine) {
    closeWindow();
    ASSERT_TRUE(QFile::remove(programPath("CodeBase/Installed.u")));
    for (const bool hide : {false, true}) {
        WriteBoolSetting("Hide disabled menu items", hide);
        ModalDriver driver;
        driver.pressOnBox(IDOK); // the engine's own report
        openWindow();
        EXPECT_TRUE(driver.waitDone());
        openMenu(MainForm->Bars1);
        EXPECT_EQ(MainForm->mnSelectLib->isVisible(), !hide);
        EXPECT_FALSE(MainForm->mnSelectLib->isEnabled());
        closeWindow();
    }
}

// Would catch: a roll-up that changes the width or loses the full height, a double-click on the
// title that does nothing, or a shown bar unrolled behind the user's back.
TEST_F(BarsTest, RollUpAndBack) {
    choose({MainForm->Bars1, MainForm->mnQuickText});
    EXPECT_EQ(QuickText->FullHeight, 117);
    QTest::mouseClick(QuickText->SmallinizeButton, Qt::LeftButton);
    EXPECT_EQ(QuickText->size(), QSize(279, 13));
    QTest::mouseClick(QuickText->SmallinizeButton, Qt::LeftButton);
    EXPECT_EQ(QuickText->size(), QSize(279, 117));
    QTest::mouseDClick(QuickText->Title, Qt::LeftButton);
    EXPECT_EQ(QuickText->height(), 13);
    choose({MainForm->Bars1, MainForm->mnQuickText});
    choose({MainForm->Bars1, MainForm->mnQuickText});
    EXPECT_TRUE(QuickText->isVisible());
    EXPECT_EQ(QuickText->height(), 13);
    QTest::mouseDClick(QuickText->TitleBar, Qt::LeftButton);
    EXPECT_EQ(QuickText->height(), 117);
}

// Would catch: a bar that cannot be dragged by its title, or one dragged by the right button.
TEST_F(BarsTest, DraggedByTheTitleWithTheLeftButton) {
    choose({MainForm->Bars1, MainForm->mnQuickText});
    const QPoint start = QuickText->pos();
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        QTest::mousePress(QuickText->Title, button, {}, QPoint(5, 5));
        QTest::mouseMove(QuickText->Title, QPoint(45, 25));
        QTest::mouseRelease(QuickText->Title, button, {}, QPoint(45, 25));
    }
    EXPECT_EQ(QuickText->pos(), start + QPoint(40, 20));
}

// Would catch: a slot inserted beside the selection, the wrong slot for a button, the light left
// on, or a right-button release that inserts nothing.
TEST_F(BarsTest, InsertButtonsPutTheirSlotAtTheCaret) {
    choose({MainForm->Bars1, MainForm->mnQuickText});
    setSlots({"one", "two", "three", "four", ""});
    editor()->setText("0123456789");
    select(2, 3);
    QTest::mousePress(QuickText->Shape4, Qt::LeftButton);
    EXPECT_EQ(fillOf(QuickText->Shape4), QColor(Qt::green));
    QTest::mouseRelease(QuickText->Shape4, Qt::LeftButton);
    EXPECT_EQ(fillOf(QuickText->Shape4), QColor(Qt::white));
    EXPECT_EQ(editor()->text(), "01four56789");
    EXPECT_EQ(editor()->selStart(), 6);

    QTest::mousePress(QuickText->Shape8, Qt::RightButton);
    EXPECT_EQ(fillOf(QuickText->Shape8), QColor(Qt::white));
    QTest::mouseRelease(QuickText->Shape8, Qt::RightButton);
    EXPECT_EQ(editor()->text(), "01fourone56789");

    select(0, 2);
    QTest::mouseClick(QuickText->Shape5, Qt::LeftButton); // an empty slot: the selection goes
    EXPECT_EQ(editor()->text(), "fourone56789");
    EXPECT_EQ(editor()->selLength(), 0);
}

// Would catch: keys missing from a saved file, other sections of an existing file lost, values cut
// short, slots kept from before when a file lacks their keys, or the dialogs left with the bar's
// filter.
TEST_F(BarsTest, QuickTextFilesRoundTrip) {
    choose({MainForm->Bars1, MainForm->mnQuickText});
    const QString path = writeFile(workFolder() + "slots.lqt", "[Other]\r\nkept=yes\r\n");
    const QString longText(5000, 'w');
    setSlots({"alpha", "", "gamma"});
    saveSlots("slots", true);
    const lumarest::IniFile saved(path);
    QStringList keys;
    for (int n = 1; n <= 7; ++n)
        keys << "Quick Text Item Index " + QString::number(n);
    EXPECT_EQ(saved.readSection("Quick Text Header"), keys);
    EXPECT_EQ(saved.readString("Quick Text Header", keys[0], "-"), "alpha");
    EXPECT_EQ(saved.readString("Quick Text Header", keys[1], "-"), "");
    EXPECT_EQ(saved.readString("Quick Text Header", keys[2], "-"), "gamma");
    EXPECT_EQ(saved.readString("Other", "kept", "-"), "yes");
    expectDefaultDialogs();

    setSlots({"x", "x", "x", "x", "x", "x", "x"});
    openSlots(path);
    EXPECT_EQ(slotTexts(), QStringList({"alpha", "", "gamma", "", "", "", ""}));
    expectDefaultDialogs();

    const QString partial =
        writeFile(workFolder() + "partial.lqt",
                  "[quick text header]\r\nQuick Text Item Index 2=" + longText.toUtf8() + "\r\n");
    openSlots(partial);
    EXPECT_EQ(slotTexts(), QStringList({"", longText, "", "", "", "", ""}));
}

// Would catch: the bar's filter or default extension left on the main window's dialogs after a
// cancel or a failed write, or a failed write that passes silently.
TEST_F(BarsTest, DialogsGetTheirFiltersBack) {
    choose({MainForm->Bars1, MainForm->mnQuickText});
    {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [](QFileDialog* dialog) { dialog->reject(); });
        driver.on<QFileDialog>("save dialog", [](QFileDialog* dialog) { dialog->reject(); });
        QTest::mouseClick(QuickText->RxSpeedButton3, Qt::LeftButton);
        QTest::mouseClick(QuickText->RxSpeedButton2, Qt::LeftButton);
        EXPECT_TRUE(driver.waitDone());
    }
    expectDefaultDialogs();

    setSlots({QString(500, 's')});
    ModalDriver driver;
    driver.on<QFileDialog>("save dialog",
                           [&](QFileDialog* dialog) { typeFileName(dialog, workFolder(), "full"); });
    driver.answerBox("Unable to write to " + workFolder() + "full.lqt", lumarest::applicationTitle(),
                     MB_OK | MB_ICONERROR, IDOK);
    {
        testsupport::FileSizeLimit limit(64);
        QTest::mouseClick(QuickText->RxSpeedButton2, Qt::LeftButton);
        EXPECT_TRUE(driver.waitDone());
    }
    expectDefaultDialogs();
    EXPECT_FALSE(QFile::exists(workFolder() + "full.lqt"));
}

// Would catch: a label sending another command than its own, a command sent to no player, or the
// notice shown once only (the player is looked up at every click).
TEST_F(BarsTest, PlayerAreasSendTheirCommands) {
    testsupport::MediaPlayerRecorder player;
    const QString name = "org.mpris.MediaPlayer2.test";
    player.setRunningPlayer(name);
    choose({MainForm->Bars1, MainForm->mnWinampBar});
    for (QLabel* area :
         {WinampBar->Label1, WinampBar->Label2, WinampBar->Label3, WinampBar->Label4, WinampBar->Label5})
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(10, 10));
    using Command = testsupport::MediaPlayerRecorder::Command;
    EXPECT_EQ(player.commands(),
              (QList<Command>{{name, 40045}, {name, 40047}, {name, 40046}, {name, 40048}, {name, 40044}}));
    EXPECT_EQ(WinampBar->WinampWindow, name);

    player.setRunningPlayer("");
    ModalDriver driver;
    for (int click = 0; click < 2; ++click)
        driver.answerBox(kNoPlayerNotice, "Cannot find Nullsoft Winamp!", MB_OK | MB_ICONINFORMATION, IDOK);
    QTest::mouseClick(WinampBar->Label1, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(WinampBar->Label4, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(player.commands().size(), 5);
    EXPECT_EQ(WinampBar->WinampWindow, "");

    // Without a player the bar still shows, after the notice.
    choose({MainForm->Bars1, MainForm->mnWinampBar});
    driver.answerBox(kNoPlayerNotice, "Cannot find Nullsoft Winamp!", MB_OK | MB_ICONINFORMATION, IDOK);
    choose({MainForm->Bars1, MainForm->mnWinampBar});
    EXPECT_TRUE(driver.waitDone());
    EXPECT_TRUE(WinampBar->isVisible());
}

} // namespace

// Not run by default: under a real display (xvfb-run -a with QT_QPA_PLATFORM=xcb and
// LUMAREST_SCREENSHOT=<png path>) it saves a picture of the tool windows beside the main window.
TEST_F(BarsTest, DISABLED_Screenshot) {
    const QString target = qEnvironmentVariable("LUMAREST_SCREENSHOT");
    ASSERT_FALSE(target.isEmpty());
    testsupport::MediaPlayerRecorder player;
    closeWindow();
    WriteBoolSetting("Use the default Windows Colour Scheme", true);
    WriteStringSetting("Font Name", "DejaVu Sans Mono");
    WriteIntSetting("Font Size", 10);
    openWindow();
    MainForm->setGeometry(20, 20, 640, 460);
    editor()->setText("<p>Quick text and passages go in at the caret.</p>\n");
    const QString project = writeFile(workFolder() + "site.lpj", "/home/me/site/index.html\r\n/home/me/site/"
                                                                 "style.css\r\n/home/me/site/notes.txt\r\n");
    ASSERT_TRUE(OpenDocumentFile(project));
    ProjectManager->move(MainForm->frameGeometry().right() + 12, 300);
    setSlots({"<br>", "&nbsp;", "Kind regards,", "<!-- TODO -->", "", "", ""});
    choose({MainForm->Bars1, MainForm->mnQuickText});
    choose({MainForm->Bars1, MainForm->mnWinampBar});
    QTest::qWait(500);
    const QRect area(0, 0, ProjectManager->frameGeometry().right() + 20,
                     MainForm->frameGeometry().bottom() + 20);
    const QPixmap shot = MainForm->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_TRUE(shot.save(target));
}
