#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QProcessEnvironment>

#include "OutsideFixture.h"
#include "Unit_weblinks.h"
#include "platform/OwnerDrawMenu.h"
#include "settings/Unit_options.h"
#include "support/ShellRecorder.h"

namespace {

using testsupport::ModalDriver;

// Opens the word label's popup with a right click, as the user does, and leaves it open.
QMenu* openSearchPopup() {
    const QPoint at(10, 8);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, MainForm->CurrentWord->mapToGlobal(at));
    QApplication::sendEvent(MainForm->CurrentWord, &click);
    QMenu* popup = MainForm->SearchForWord;
    EXPECT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 20000));
    return popup;
}

// Clicks one of the popup's search items.
void searchWith(QAction* item) {
    QMenu* popup = openSearchPopup();
    ASSERT_TRUE(item->isEnabled() && item->isVisible()) << item->objectName().toStdString();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
    QApplication::processEvents();
}

// Puts the caret inside the word.
void caretIn(const QString& text, const QString& word) {
    MainForm->MainCtrl->setText(text);
    MainForm->MainCtrl->setSelStart(text.indexOf(word) + 1);
}

class WebSearchTest : public outsidetest::OutsideFixture {
protected:
    void SetUp() override {
        OutsideFixture::SetUp();
        openWindow();
    }
};

struct SearchRow {
    QAction* TMainForm::*item;
    const char* address;
};

// Would catch: an item opening another service's address, a path, query start or tail changed, or
// anything but the shell's open on the address.
TEST_F(WebSearchTest, EachItemSearchesItsServiceForTheWordAtTheCaret) {
    const SearchRow rows[] = {
        {&TMainForm::srch1,
         "http://search.msn.com/results.asp?q=Lumarest&FORM=SMCRT&cfg=SMCINITIAL&v=1&un=doc"},
        {&TMainForm::srch2, "http://search.yahoo.com/bin/query?p=Lumarest&hc=0&hs=0"},
        {&TMainForm::srch3, "http://www.google.com/search?q=Lumarest&hl=en&lr="},
        {&TMainForm::srch4, "http://www.altavista.com/q?pg=q&q=Lumarest&kl=&what=web"},
    };
    caretIn("Search for Lumarest, please", "Lumarest");
    for (const SearchRow& row : rows) {
        SCOPED_TRACE(row.address);
        testsupport::ShellRecorder shell;
        searchWith(MainForm->*row.item);
        ASSERT_EQ(shell.calls().size(), 1);
        EXPECT_EQ(shell.calls()[0].verb, "open");
        EXPECT_EQ(shell.calls()[0].file, row.address);
        EXPECT_TRUE(shell.calls()[0].arguments.isEmpty());
    }
}

// Would catch: the items usable without a word, or hidden by the "Hide disabled menu items"
// setting although they are only ever greyed.
TEST_F(WebSearchTest, ItemsAreGreyedWithoutAWordAndNeverHidden) {
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hide setting on" : "hide setting off");
        WriteBoolSetting("Hide disabled menu items", hide);
        for (const QString& text : {QString(), QString("  ...  ")}) {
            editor()->setText(text);
            openSearchPopup();
            for (QAction* item : {MainForm->srch1, MainForm->srch2, MainForm->srch3, MainForm->srch4}) {
                EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
                EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
            }
            closeMenus();
        }
        caretIn("word", "word");
        openSearchPopup();
        EXPECT_TRUE(MainForm->srch3->isEnabled());
        closeMenus();
    }
}

// Would catch: a word outside ASCII put into the address raw or in another encoding than UTF-8.
TEST_F(WebSearchTest, NonAsciiWordIsSentAsUtf8) {
    caretIn(QString::fromUtf8("Die Gr\xc3\xb6\xc3\x9f"
                              "e z\xc3\xa4hlt"),
            QString::fromUtf8("Gr\xc3\xb6"));
    testsupport::ShellRecorder shell;
    searchWith(MainForm->srch3);
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_EQ(shell.calls()[0].file, "http://www.google.com/search?q=Gr%C3%B6%C3%9Fe&hl=en&lr=");
}

// The editor's words hold no "&", "#" or blank today; the address must not rest on that.
// Would catch: a character of the word adding a query key, cutting the address or passing unencoded.
TEST(SearchAddress, EveryByteButTheUnreservedOnesIsEncoded) {
    const std::pair<QString, QString> words[] = {
        {"plain-word_1.2~", "plain-word_1.2~"},
        {"a&b=c", "a%26b%3Dc"},
        {"x#frag", "x%23frag"},
        {"two words+", "two%20words%2B"},
        {"100%/?", "100%25%2F%3F"},
        {QString::fromUtf8("\xf0\x9d\x90\x80"), "%F0%9D%90%80"},
    };
    for (const auto& [word, encoded] : words)
        EXPECT_EQ(SearchAddress(SearchYahoo, word),
                  "http://search.yahoo.com/bin/query?p=" + encoded + "&hc=0&hs=0");
}

// The desktop's own opener: on an X display without a desktop session, Qt hands web addresses to
// xdg-open. Run by XdgOpenGetsTheAddress below in a second process on an X server of its own, with
// a recording xdg-open first on the PATH.
class WebSearchUnderX : public outsidetest::OutsideFixture {
protected:
    void TearDown() override {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(20000);
        }
        OutsideFixture::TearDown();
    }

    // Starts a virtual X server on a display number it picks itself (so servers started at the
    // same moment never collide); returns the display, empty when it did not start.
    QString startXServer() {
        m_server.start("/usr/bin/Xvfb",
                       {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && !number.endsWith('\n') &&
               m_server.state() != QProcess::NotRunning) {
            m_server.waitForReadyRead(100);
            number += m_server.readAllStandardOutput();
        }
        return number.endsWith('\n') ? ":" + QString::fromLatin1(number.trimmed()) : QString();
    }

private:
    QProcess m_server;
};

TEST_F(WebSearchUnderX, DISABLED_SearchThroughTheDesktop) {
    qputenv("PATH", qgetenv("LUMAREST_TEST_PATH"));
    // No window manager runs on the bare display to make the window active: shown is enough.
    auto* window = new TMainForm;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    caretIn(QString::fromUtf8("find gr\xc3\xbc\xc3\x9f"
                              "e"),
            QString::fromUtf8("gr\xc3\xbc"));
    searchWith(MainForm->srch3);
}

// Would catch: addresses that reach the desktop's opener re-encoded, split or not at all.
TEST_F(WebSearchUnderX, XdgOpenGetsTheAddress) {
    const QString display = startXServer();
    ASSERT_FALSE(display.isEmpty()) << "no X server";
    writeRecorder("xdg-open");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", display);
    environment.insert("LUMAREST_TEST_PATH", programsFolder() + ":" + originalPath());
    // No desktop session: the generic opener, as on a bare X display.
    for (const char* session : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                "GNOME_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "XAUTHORITY"})
        environment.remove(session);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=WebSearchUnderX.DISABLED_SearchThroughTheDesktop"});
    ASSERT_TRUE(child.waitForFinished(180000));
    const QString output = QString::fromUtf8(child.readAll());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_EQ(recordedArguments("xdg-open"),
              QStringList{"http://www.google.com/search?q=gr%C3%BC%C3%9Fe&hl=en&lr="})
        << output.toStdString();
}

} // namespace
