// The media-player bar against fake players on a private session bus, as the desktop's player
// would be met: commands arrive, the right player is chosen, a missing player or bus is reported,
// and a player that stops answering never holds the editor.
#include <QLabel>

#include "PlayerNotice.h"
#include "bars/Form_winampbar.h"
#include "support/MainWindowFixture.h"
#include "support/SessionBus.h"

using testsupport::ModalDriver;

namespace {

class MediaPlayerTest : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        bus = std::make_unique<testsupport::SessionBus>(homeFolder());
        ASSERT_TRUE(bus->isRunning());
        openWindow();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        bus.reset();
    }

    static void click(QLabel* area) { QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(10, 10)); }
    static void expectNoticeAtEveryClick() {
        ModalDriver driver;
        for (int click = 0; click < 2; ++click)
            driver.answerBox(kNoPlayerNotice, "Cannot find Nullsoft Winamp!", MB_OK | MB_ICONINFORMATION,
                             IDOK);
        click(WinampBar->Label1);
        click(WinampBar->Label4);
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(WinampBar->WinampWindow, "");
    }

    std::unique_ptr<testsupport::SessionBus> bus;
};

// Would catch: commands sent to the wrong object, interface or method, or not sent at all.
TEST_F(MediaPlayerTest, PlayAndNextArrive) {
    testsupport::SessionBus::Player* player = bus->startPlayer("fake");
    ASSERT_TRUE(player);
    choose({MainForm->Bars1, MainForm->mnWinampBar}); // a player runs: no notice
    ASSERT_TRUE(WinampBar->isVisible());
    click(WinampBar->Label1);
    click(WinampBar->Label4);
    ASSERT_TRUE(player->waitForCalls(2));
    EXPECT_EQ(player->calls(), QStringList({"Play", "Next"}));
    EXPECT_EQ(WinampBar->WinampWindow, "org.mpris.MediaPlayer2.fake");
}

// Would catch: a player chosen by the bus's own order, which changes from run to run.
TEST_F(MediaPlayerTest, TheFirstPlayerInSortedOrderIsCommanded) {
    testsupport::SessionBus::Player* zeta = bus->startPlayer("zeta");
    testsupport::SessionBus::Player* alpha = bus->startPlayer("alpha");
    ASSERT_TRUE(zeta && alpha);
    click(WinampBar->Label3);
    click(WinampBar->Label5);
    ASSERT_TRUE(alpha->waitForCalls(2));
    EXPECT_EQ(alpha->calls(), QStringList({"Pause", "Previous"}));
    EXPECT_TRUE(zeta->calls().isEmpty());
}

// Would catch: a player taken to be there when the bus has none, or no bus at all.
TEST_F(MediaPlayerTest, NoPlayerAndNoBusGiveTheNoticeAtEveryClick) {
    expectNoticeAtEveryClick();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + homeFolder().toUtf8() + "/no-such-bus");
    expectNoticeAtEveryClick();
}

// Would catch: a command that waits for the player's answer, freezing the editor for as long as the
// player does not answer.
TEST_F(MediaPlayerTest, APlayerThatStopsAnsweringNeverHoldsTheEditor) {
    testsupport::SessionBus::Player* player = bus->startPlayer("stuck");
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->hang());
    click(WinampBar->Label4);
    type("still typing");
    click(WinampBar->Label2);
    type(", and more");
    ASSERT_TRUE(player->waitForCalls(2));
    EXPECT_EQ(player->calls(), QStringList({"Next", "Stop"}));
    EXPECT_EQ(editor()->text(), "still typing, and more");
}

} // namespace
