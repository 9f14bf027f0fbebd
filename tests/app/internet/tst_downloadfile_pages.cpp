// The download wizard's pages before any transfer: the address checks, the walks with Next, Back,
// Restart and Cancel, and the same by keyboard alone, from the real File menu.
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QToolButton>

#include "WebFixture.h"
#include "platform/MessageBox.h"

using namespace internettest;

namespace {

const QString kNoUrl = QStringLiteral("You must specify a URL!\n\nPress OK, enter a URL and press Next!");
const QString kNotSecure = QStringLiteral("You have told Lumarest Notepad you need to connect to a secure "
                                          "server, only this address does not point to a "
                                          "secure server because it does not start with "
                                          "\"htts://\".\n\nEither deselect the Requires SSL check box or "
                                          "correct the mistake in the url!");
const QString kNotValid =
    QStringLiteral("This is not a valid URL!\n\nPlease enter a valid URL (for example: "
                   "http://www.example.com/downloads/file.zip) and press next!");
const QString kFolderOnly =
    QStringLiteral("Lumarest Notepad cannot download a file from this URL.  Please enter a full path name "
                   "of the server and file "
                   "on the server (e.g. http://www.example.com/downloads/ would become "
                   "http://www.example.com/downloads/index.html) and press next!");
const QString kNoTarget =
    QStringLiteral("You must specify a file name to download the file to.  If you want to download the file "
                   "and have it open in "
                   "Lumarest Notepad go back and change the option to Open the file with Lumarest Notepad!");

using Action = std::function<void(TDownloadFiles*)>;

class DownloadPagesTest : public WebFixture {
protected:
    static void openWizard(ModalDriver& driver) {
        choose({MainForm->File1, MainForm->OpenfromTheInternet1});
        EXPECT_TRUE(driver.waitDone());
    }
    static void typeUrl(TDownloadFiles* wizard, const QString& url) { typeOver(wizard->URL, url); }
};

} // namespace

// Would catch: any of the address checks out of order, a check that is not case-sensitive, an
// address ending in "/" let through, or another scheme slipping past with "http://" inside it.
TEST_F(DownloadPagesTest, AddressesAreCheckedForTheSecureOption) {
    const struct {
        bool secure;
        const char* url;
        QString message; // empty: accepted, page "3" follows
    } rows[] = {
        {false, "", kNoUrl},
        {false, "https://www.example.com/file.zip", kNotValid},
        {false, "HTTP://www.example.com/file.zip", kNotValid},
        {false, "file:///etc/passwd#http://", kNotValid},
        {false, "ftp://www.example.com/http://file.zip", kNotValid},
        {false, "http://www.example.com/downloads/", kFolderOnly},
        {false, "http://www.example.com/file.zip", QString()},
        {true, "", kNoUrl},
        {true, "http://www.example.com/file.zip", kNotSecure},
        {true, "HTTPS://www.example.com/file.zip", kNotSecure},
        {true, "https://www.example.com/downloads/", kFolderOnly},
        {true, "https://www.example.com/file.zip", QString()},
    };
    ModalDriver driver;
    driver.on<TDownloadFiles>("wizard", [&](TDownloadFiles* wizard) {
        wizard->btnNext->click();
        wizard->DO_File->click();
        bool secure = false;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.url);
            if (secure != row.secure) {
                wizard->btnBack->click();
                ASSERT_EQ(wizard->currentPageName(), "1");
                wizard->NeedSSL->click();
                secure = row.secure;
            }
            if (wizard->currentPageName() == "1") wizard->btnNext->click();
            typeUrl(wizard, row.url);
            wizard->btnNext->click();
            EXPECT_EQ(wizard->currentPageName(), row.message.isEmpty() ? "3" : "2");
            if (row.message.isEmpty()) wizard->btnBack->click();
        }
        wizard->LumarestButton3->click();
        wizard->btnNext->click();
    });
    for (const auto& row : rows)
        if (!row.message.isEmpty())
            driver.answerBox(row.message, row.message == kNoUrl ? "Specify URL!" : "Invalid URL!",
                             MB_OK | MB_ICONERROR, IDOK);
    driver.pressOnBox(IDYES);
    openWizard(driver);
}

// Would catch: Next, Back or Restart reaching the wrong page, Back counting the steps that stayed
// on a page, an empty target accepted, the close question closing the wizard, or the last pages
// not closing on Next.
TEST_F(DownloadPagesTest, PagesAreWalkedWithNextBackRestartAndCancel) {
    const Action next = [](TDownloadFiles* w) { w->btnNext->click(); };
    const Action back = [](TDownloadFiles* w) { w->btnBack->click(); };
    const Action restart = [](TDownloadFiles* w) { w->btnRestart->click(); };
    const Action cancel = [](TDownloadFiles* w) { w->LumarestButton3->click(); };
    const struct {
        const char* name;
        QList<std::pair<Action, const char*>> moves; // an action and the page it leads to
        QList<std::pair<QString, int>> boxes;        // captions of the boxes on the way and the answer
    } walks[] = {
        {"login and back to the start",
         {{next, "1"},
          {[](TDownloadFiles* w) { w->NeedLogin->click(); }, "1"},
          {next, "login"},
          {back, "1"},
          {back, "0"},
          {back, "0"},
          {next, "1"}},
         {}},
        {"refused addresses do not count going back",
         {{next, "1"},
          {[](TDownloadFiles* w) { w->DO_File->click(); }, "1"},
          {next, "2"},
          {[](TDownloadFiles* w) { typeOver(w->URL, "www.example.com/file.zip"); }, "2"},
          {next, "2"},
          {next, "2"},
          {[](TDownloadFiles* w) { typeOver(w->URL, "http://www.example.com/file.zip"); }, "2"},
          {next, "3"},
          {next, "3"},
          {back, "2"},
          {back, "1"}},
         {{"Invalid URL!", IDOK}, {"Invalid URL!", IDOK}, {"Specify download location!", IDOK}}},
        {"restart, and the close question answered No, then Yes",
         {{next, "1"},
          {next, "2"},
          {restart, "0"},
          {back, "0"},
          {next, "1"},
          {cancel, "1"},
          {cancel, "cancel"},
          {back, "cancel"},
          {restart, "0"},
          {next, "1"},
          {back, "0"},
          {cancel, "cancel"}},
         {{"Close wizard?", IDNO}, {"Close wizard?", IDYES}, {"Close wizard?", IDYES}}},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.name);
        ModalDriver driver;
        driver.on<TDownloadFiles>("wizard", [&](TDownloadFiles* wizard) {
            for (int i = 0; i < walk.moves.size(); ++i) {
                SCOPED_TRACE(i);
                walk.moves[i].first(wizard);
                ASSERT_EQ(wizard->currentPageName(), walk.moves[i].second);
            }
            EXPECT_EQ(wizard->btnBack->isEnabled(), wizard->currentPageName() != "cancel");
            // From "cancel" a close request closes at once.
            if (wizard->currentPageName() == "cancel")
                cancel(wizard);
            else
                wizard->done(mrCancel);
        });
        for (const auto& [caption, answer] : walk.boxes)
            driver.on<QMessageBox>(caption, [caption = caption, answer = answer](QMessageBox* box) {
                EXPECT_EQ(box->windowTitle(), caption);
                lumarest::pressMessageBoxButton(*box, answer);
            });
        openWizard(driver);
        EXPECT_EQ(DownloadFiles, nullptr);
    }
}

// Would catch: the wizard out of reach of Alt+F, I; a page opening with the focus elsewhere than
// its first field; Tab off the order of the page; Down not moving between the two methods; the
// button keys Alt+N, Alt+B, Alt+R and Alt+C not pressing their buttons.
TEST_F(DownloadPagesTest, TheWizardByKeyboardAlone) {
    ModalDriver driver;
    driver.on<TDownloadFiles>("wizard", [](TDownloadFiles* w) {
        auto pressButtonKey = [w](Qt::Key key, const char* page) {
            pressIn(w, key, Qt::AltModifier);
            // A button pressed by its key clicks a moment later.
            EXPECT_TRUE(QTest::qWaitFor([w, page] { return w->currentPageName() == page; }, 10000)) << page;
        };
        QApplication::setActiveWindow(w);
        EXPECT_EQ(QApplication::focusWidget(), w->btnNext);
        EXPECT_EQ(tabWalk(w), (QStringList{"LumarestButton5", "btnRestart", "LumarestButton3", "btnBack"}));

        pressButtonKey(Qt::Key_N, "1");
        EXPECT_EQ(QApplication::focusWidget(), w->NeedLogin);
        EXPECT_EQ(tabWalk(w), (QStringList{"NeedSSL", "DO_Open", "btnRestart", "LumarestButton3", "btnBack",
                                           "btnNext"}));
        w->DO_Open->setFocus();
        pressIn(w, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), w->DO_File);
        EXPECT_TRUE(w->DO_File->isChecked());
        w->NeedLogin->setFocus();
        pressIn(w, Qt::Key_Space);
        EXPECT_TRUE(w->NeedLogin->isChecked());

        pressButtonKey(Qt::Key_N, "login");
        EXPECT_EQ(QApplication::focusWidget(), w->LoginID);
        EXPECT_EQ(tabWalk(w).value(0), "LoginPWD");

        pressButtonKey(Qt::Key_N, "2");
        EXPECT_EQ(QApplication::focusWidget(), w->URL);
        QTest::keyClicks(w->URL, "http://www.example.com/file.zip");
        pressIn(w, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->currentPageName() == "3"; }, 10000));
        EXPECT_EQ(QApplication::focusWidget(), w->DownloadTo);
        EXPECT_EQ(tabWalk(w).value(0), "RxSpeedButton2");

        pressButtonKey(Qt::Key_B, "2");
        pressButtonKey(Qt::Key_R, "0");
        pressButtonKey(Qt::Key_C, "cancel");
        // The close question had the keyboard: the wizard, active again, gives it to Next.
        QApplication::setActiveWindow(w);
        EXPECT_EQ(QApplication::focusWidget(), w->btnNext);
        pressIn(w, Qt::Key_Return);
    });
    driver.answerBox("Are you sure you want to close the Download File wizard?", "Close wizard?",
                     MB_YESNO | MB_ICONQUESTION, IDYES);
    typeMenuKeys(MainForm->mn1, Qt::Key_F, {Qt::Key_I});
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(DownloadFiles, nullptr);
}
