// "Check for update" from the real Help menu: the maker's site is answered by a proxy on this
// machine (over TLS with a certificate of the test's authority), which the proxy setting names.
#include <QToolButton>
#include <QUrl>

#include "WebFixture.h"
#include "internet/Form_autoupdate.h"
#include "internet/Unit_webtransfer.h"
#include "platform/MessageBox.h"
#include "support/ShellRecorder.h"

using namespace internettest;

namespace {

const QString kChecking =
    QStringLiteral("Lumarest Notepad is now checking for an update.\r\nPlease Wait...");
const QString kUpdateFile = QStringLiteral("lumarest/engine/1055.txt");

struct Box {
    QString text;
    QString caption;
    int style;
};
const Box kNewVersion{"There is a new version available!  Would you like to get the update now?",
                      "There is a new version available!", MB_YESNO | MB_ICONINFORMATION};
const Box kNoUpdates{"There are no updates available!", "No updates available!", MB_OK | MB_ICONINFORMATION};
const Box kFailed{
    "The AutoUpdate wizard failed to check for an update.  See \"Auto Update Tool\" in the Help File "
    "for more information!",
    "Cannot check for updates at this time!", MB_OK | MB_ICONERROR};

class AutoUpdateTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        ASSERT_TRUE(startProxy(siteHost(), trustedCa().issue("site", {siteHost()})));
        useProxy();
    }
    static QString siteHost() { return QUrl(QString::fromLatin1(UpdateFileAddress)).host(); }
    // The update file's body on the site; none: the site answers 404.
    void publish(const std::optional<QByteArray>& body) {
        QFile::remove(servedFolder() + kUpdateFile);
        if (body) serve(kUpdateFile, *body);
    }
    static void openCheck(ModalDriver& driver) {
        choose({MainForm->Help1, MainForm->Checkforupdate1});
        EXPECT_TRUE(driver.waitDone());
    }
};

} // namespace

// Would catch: a build number misread (a line break, a blank, a byte-order mark or a number out of
// range taken for one), the wrong box or text for the result, an error page or a dead proxy taken
// for an answer, the address leaving the proxy setting, or a second request when the dialog is
// activated again after a box.
TEST_F(AutoUpdateTest, RepliesGiveTheRightAnswer) {
    const struct {
        const char* name;
        std::optional<QByteArray> body;
        Box box;
        QString operation;
    } rows[] = {
        {"newer", "1191", kNewVersion, "There are updates available!"},
        {"same", "1190", kNoUpdates, "Sorry but there are not new versions!"},
        {"zero", "0", kNoUpdates, "Sorry but there are not new versions!"},
        {"negative", "-2147483648", kNoUpdates, "Sorry but there are not new versions!"},
        {"line break", "1191\n", kFailed, kChecking},
        {"blank", " 1191", kFailed, kChecking},
        {"byte-order mark",
         "\xef\xbb\xbf"
         "1191",
         kFailed, kChecking},
        {"empty", "", kFailed, kChecking},
        {"letters", "abc", kFailed, kChecking},
        {"beyond 32 bits", "99999999999", kFailed, kChecking},
        {"just beyond", "2147483648", kFailed, kChecking},
        {"not found", std::nullopt, kFailed, kChecking},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        publish(row.body);
        const qsizetype tunnelsBefore = proxy().events("proxy").size();
        ModalDriver driver(kNetworkStepMs);
        driver.answerBox(row.box.text, row.box.caption, row.box.style,
                         row.box.style == kNewVersion.style ? IDNO : IDOK);
        driver.on<TAutoUpdate>("after the check", [&](TAutoUpdate* dialog) {
            EXPECT_EQ(dialog->operation->text(), row.operation);
            EXPECT_EQ(dialog->btnGetUpdate->isVisible(), row.box.text == kNewVersion.text);
            EXPECT_EQ(dialog->btnCancel->text(), "Close");
            dialog->Activate();
            EXPECT_FALSE(dialog->Http->isRunning());
            dialog->btnCancel->click();
        });
        openCheck(driver);
        EXPECT_EQ(AutoUpdate, nullptr);
        const QList<QJsonObject> tunnels = proxy().events("proxy").mid(tunnelsBefore);
        ASSERT_EQ(tunnels.size(), 1);
        EXPECT_EQ(tunnels[0].value("method").toString(), "CONNECT");
        EXPECT_EQ(tunnels[0].value("target").toString(), siteHost() + ":443");
        const QJsonObject request = proxy().events("request").last();
        EXPECT_EQ(request.value("path").toString(), "/" + kUpdateFile);
        EXPECT_EQ(header(request, "accept"), "text/html, */*");
        EXPECT_EQ(header(request, "user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
    }
}

// Would catch: a check that reaches the site without the proxy (the machine has no way out) or a
// dead proxy taken for a reply.
TEST_F(AutoUpdateTest, WithoutAWayToTheSiteTheCheckFails) {
    publish("1191");
    const struct {
        const char* name;
        QString server;
    } rows[] = {{"direct", ""}, {"proxy down", "127.0.0.1"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Port 9: nothing listens in the test's own network.
        storeProxy(row.server, 9);
        ModalDriver driver(kNetworkStepMs);
        driver.answerBox(kFailed.text, kFailed.caption, kFailed.style, IDOK);
        driver.on<TAutoUpdate>("after the check", [](TAutoUpdate* dialog) {
            EXPECT_EQ(dialog->operation->text(), kChecking);
            dialog->btnCancel->click();
        });
        openCheck(driver);
    }
    EXPECT_TRUE(proxy().events("proxy").isEmpty());
}

// Would catch: the check out of reach of Alt+H, C; Yes on the question or "&Get Update" not
// opening the product page in the browser; the dialog closing on its own; Escape not closing it
// once the check is done.
TEST_F(AutoUpdateTest, ANewerBuildOffersTheProductPage) {
    publish("1191");
    testsupport::ShellRecorder shell;
    ModalDriver driver(kNetworkStepMs);
    driver.answerBox(kNewVersion.text, kNewVersion.caption, kNewVersion.style, IDYES);
    driver.on<TAutoUpdate>("after the check", [&](TAutoUpdate* dialog) {
        ASSERT_EQ(shell.calls().size(), 1);
        EXPECT_TRUE(dialog->btnGetUpdate->isVisible());
        dialog->btnGetUpdate->click();
        pressIn(dialog, Qt::Key_Escape);
    });
    typeMenuKeys(MainForm->mn8, Qt::Key_H, {Qt::Key_C});
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(AutoUpdate, nullptr);
    ASSERT_EQ(shell.calls().size(), 2);
    for (const auto& call : shell.calls()) {
        EXPECT_EQ(call.verb, "open");
        EXPECT_EQ(call.file, QString::fromLatin1(ProductPageAddress));
    }
}

// Would catch: Cancel closing a running check without asking, No stopping it, Yes leaving the
// connection open, or a failure reported for a check the user cancelled.
TEST_F(AutoUpdateTest, CancelAsksBeforeItAbortsARunningCheck) {
    // A proxy that takes the connection and never answers: the check runs until it is cancelled.
    HttpPeer silentProxy;
    ASSERT_TRUE(silentProxy.start(HttpPeer::Kind::Silent, {.root = servedFolder()}));
    storeProxy("127.0.0.1", silentProxy.port());
    const Box question{"Lumarest Notepad seems to be working.  Are you sure you want to cancel?", "Cancel?",
                       MB_YESNO | MB_ICONQUESTION};
    ModalDriver driver(kNetworkStepMs);
    driver.on<TAutoUpdate>("checking", [&](TAutoUpdate* dialog) {
        ASSERT_TRUE(silentProxy.waitForEvent("accepted"));
        EXPECT_TRUE(dialog->Http->isRunning());
        EXPECT_EQ(dialog->btnCancel->text(), "&Cancel");
        dialog->btnCancel->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->Http->isRunning());
        dialog->btnCancel->click();
    });
    driver.answerBox(question.text, question.caption, question.style, IDNO);
    driver.answerBox(question.text, question.caption, question.style, IDYES);
    openCheck(driver);
    EXPECT_EQ(AutoUpdate, nullptr);
    EXPECT_TRUE(silentProxy.waitForEvent("closed"));
    EXPECT_EQ(driver.boxTexts(), (QStringList{question.text, question.text}));
}
