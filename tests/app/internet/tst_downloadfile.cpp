// "Open Internet File": the download wizard from the real File menu, against HTTP, HTTPS and proxy
// peers on 127.0.0.1: what lands on disk or in the editor, what the peers were sent, and what is
// left after a failure or an abort.
#include <QCheckBox>
#include <QFile>
#include <QMovie>
#include <QProgressBar>
#include <QRadioButton>

#include "WebFixture.h"
#include "controls/Animate.h"
#include "controls/NumberEdit.h"
#include "internet/Form_enterproxysettings.h"
#include "platform/MessageBox.h"
#include "platform/RichEdit.h"
#include "support/ShellRecorder.h"

using namespace internettest;

namespace {

// Every byte value, with line breaks of each kind and a NUL, a few hundred kilobytes long.
QByteArray binaryBody() {
    QByteArray block;
    for (int i = 0; i < 256; ++i)
        block.append(char(i));
    block.append("\r\nline\rline\n");
    return block.repeated(1200);
}

constexpr QFileDevice::Permissions kAnyExecute =
    QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;

class DownloadWizardTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(downloadFolder()));
    }
    // Where the downloads go: a folder of their own, so that any leftover shows.
    QString downloadFolder() const { return workFolder() + "downloads/"; }

    // Opens the wizard from File, "Open &Internet File" with the driver's steps given, and waits
    // until they have run.
    static void openWizard(ModalDriver& driver) {
        choose({MainForm->File1, MainForm->OpenfromTheInternet1});
        EXPECT_TRUE(driver.waitDone());
    }
    // One download through the wizard, with no message on the way: the page it ends on. The
    // check runs on the wizard before Next closes it.
    // prepare runs on the wizard as it opens.
    static QString download(const DownloadChoice& choice,
                            const std::function<void(TDownloadFiles*)>& check = nullptr,
                            const std::function<void(TDownloadFiles*)>& prepare = nullptr) {
        QString endPage;
        ModalDriver driver(kNetworkStepMs);
        driver.on<TDownloadFiles>("wizard", [&](TDownloadFiles* wizard) {
            if (prepare) prepare(wizard);
            walkToDownload(wizard, choice);
            endPage = waitForDownloadEnd(wizard);
            if (check) check(wizard);
            wizard->btnNext->click();
        });
        openWizard(driver);
        return endPage;
    }
};

} // namespace

// Would catch: bytes changed on the way (line breaks, NUL, high bytes, chunks, a body ended by
// the connection closing), a busy bar missing for a length not announced, a file left executable
// or made private, a temporary file left behind, credentials sent unasked or cut at the colon, the
// headers the servers are told about, or "Click Here" not opening the file.
TEST_F(DownloadWizardTest, FilesArriveWholeWithCredentialsOnlyWhenAsked) {
    const QByteArray body = binaryBody();
    serve("data.bin", body);
    ASSERT_TRUE(startServer({}, "user", "pa:ss word"));
    const struct {
        const char* name;
        const char* path;
        const char* login;
        const char* password;
        bool lengthAnnounced;
    } rows[] = {{"plain", "/data.bin", "", "", true},
                {"chunked", "/chunked/data.bin", "", "", false},
                {"no length", "/nolength/data.bin", "", "", false},
                {"login", "/auth/data.bin", "user", "pa:ss word", true}};
    // What any new file of this user gets.
    const QFileDevice::Permissions newFilePermissions =
        QFile::permissions(writeFile(workFolder() + "new.bin", ""));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString target = downloadFolder() + row.name + ".bin";
        testsupport::ShellRecorder shell;
        const QString page = download(
            {.url = server().url(row.path), .target = target, .login = row.login, .password = row.password},
            [&row](TDownloadFiles* wizard) {
                EXPECT_EQ(wizard->pb->maximum() > 0, row.lengthAnnounced);
                EXPECT_TRUE(wizard->lb_RD->isVisible());
                EXPECT_FALSE(wizard->btnBack->isEnabled());
                QTest::mouseClick(wizard->lb_RD, Qt::LeftButton);
            });
        EXPECT_EQ(page, "complete");
        EXPECT_EQ(readFile(target), body);
        EXPECT_EQ(QFile::permissions(target), newFilePermissions & ~kAnyExecute);
        ASSERT_EQ(shell.calls().size(), 1);
        EXPECT_EQ(shell.calls()[0].verb, "open");
        EXPECT_EQ(shell.calls()[0].file, target);

        const QJsonObject request = server().events("request").last();
        EXPECT_EQ(request.value("path").toString(), row.path);
        EXPECT_EQ(request.value("version").toString(), "HTTP/1.1");
        EXPECT_EQ(header(request, "accept"), "text/html, */*");
        EXPECT_EQ(header(request, "user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
        EXPECT_EQ(header(request, "authorization"),
                  *row.login ? QString("Basic " + QByteArray("user:pa:ss word").toBase64()) : QString());
    }
    EXPECT_EQ(folderEntries(downloadFolder()),
              (QStringList{"chunked.bin", "login.bin", "no length.bin", "plain.bin"}));
}

// Would catch: an existing file emptied or cut by a failed transfer, an error page or a redirect
// written as the file, a redirect followed, a replaced file keeping its execute permission, or a
// temporary file left beside it.
TEST_F(DownloadWizardTest, AnExistingFileIsReplacedOnlyByACompleteBody) {
    const QByteArray body = binaryBody();
    serve("data.bin", body);
    serve("moved.txt", "where the redirect points");
    ASSERT_TRUE(startServer());
    const struct {
        const char* path;
        const char* endPage;
        bool replaced;
    } rows[] = {
        {"/status/404", "fail", false}, {"/status/302", "fail", false}, {"/data.bin", "complete", true}};
    const QString target = downloadFolder() + "existing.bin";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        writeFile(target, "what was there before");
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
        const QFileDevice::Permissions before = QFile::permissions(target);
        EXPECT_EQ(download({.url = server().url(row.path), .target = target}), row.endPage);
        EXPECT_EQ(readFile(target), row.replaced ? body : QByteArray("what was there before"));
        EXPECT_EQ(QFile::permissions(target), row.replaced ? before & ~kAnyExecute : before);
        EXPECT_EQ(folderEntries(downloadFolder()), QStringList{"existing.bin"});
    }
    for (const QJsonObject& request : server().events("request"))
        EXPECT_NE(request.value("path").toString(), "/moved.txt");
}

// Would catch: a crash, a message box or a leftover file for an address the network library cannot
// use or a target that cannot be written.
TEST_F(DownloadWizardTest, BadAddressesAndTargetsFailWithoutATrace) {
    serve("data.bin", "body");
    ASSERT_TRUE(startServer());
    const QString good = server().url("/data.bin");
    const struct {
        const char* name;
        QString url;
        QString target;
    } rows[] = {
        {"missing folder", good, downloadFolder() + "no/such/folder/data.bin"},
        {"target is a folder", good, downloadFolder()},
        {"unwritable place", good, "/proc/lumarest-download.bin"},
        {"unparsable address", "http://[127.0.0.1/data.bin", downloadFolder() + "a.bin"},
        {"address with blanks", "http://127.0.0.1 :" + QString::number(server().port()) + "/data.bin",
         downloadFolder() + "b.bin"},
        {"address of 10,000 characters", "http://" + QString(9993, 'a'), downloadFolder() + "c.bin"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(download({.url = row.url, .target = row.target}), "fail");
        EXPECT_EQ(folderEntries(downloadFolder()), QStringList());
    }
}

// Would catch: a body that does not come out as the same bytes opened from a file would, a
// document that stays named or counts as saved, "Click Here" shown for a document, an error page
// becoming the document, or Cancel on "complete" closing without the question.
TEST_F(DownloadWizardTest, OpenedBodiesBecomeAnUntitledChangedDocument) {
    const QByteArray body = QByteArray("first line\r\nNUL \0 here\xff\xfe\xc3(\n", 27) + binaryBody();
    serve("page.html", body);
    ASSERT_TRUE(startServer());

    EXPECT_EQ(download({.url = server().url("/status/404")}), "fail");
    EXPECT_EQ(editor()->textLength(), 0);

    ModalDriver driver(kNetworkStepMs);
    driver.on<TDownloadFiles>("wizard", [&](TDownloadFiles* wizard) {
        walkToDownload(wizard, {.url = server().url("/page.html")});
        EXPECT_EQ(waitForDownloadEnd(wizard), "complete");
        EXPECT_FALSE(wizard->lb_RD->isVisible());
        wizard->LumarestButton3->click();
        EXPECT_EQ(wizard->currentPageName(), "cancel");
        EXPECT_FALSE(wizard->btnBack->isEnabled());
        wizard->LumarestButton3->click();
    });
    driver.answerBox("Are you sure you want to close the Download File wizard?", "Close wizard?",
                     MB_YESNO | MB_ICONQUESTION, IDYES);
    openWizard(driver);

    lumarest::RichEdit fromFile;
    ASSERT_TRUE(fromFile.loadFromFile(writeFile(workFolder() + "page.html", body),
                                      lumarest::StreamFormat::PlainText));
    EXPECT_EQ(editor()->text(), fromFile.text());
    EXPECT_EQ(editor()->textLength(), fromFile.textLength());
    EXPECT_EQ(GetDocumentState(), DocumentUnsaved);
    EXPECT_EQ(caption(), "Lumarest Notepad");
    EXPECT_EQ(statusColour(), kRed);
}

// Would catch: a changed document replaced without the question, or the wizard not reaching
// "complete" when the user keeps the document (Cancel) or drops it (No).
TEST_F(DownloadWizardTest, OpeningIntoAChangedDocumentAsksFirst) {
    serve("page.txt", "downloaded text");
    ASSERT_TRUE(startServer());
    for (const int answer : {IDCANCEL, IDNO}) {
        SCOPED_TRACE(answer);
        editor()->setText(QString());
        type("my own words");
        ModalDriver driver(kNetworkStepMs);
        driver.on<TDownloadFiles>("wizard", [&](TDownloadFiles* wizard) {
            walkToDownload(wizard, {.url = server().url("/page.txt")});
        });
        driver.answerBox(
            "No part of your document has been saved and if you continue without saving, you may "
            "loose the entire document.\n\nWould you like to save the changes now?",
            "Save before you continue?", MB_YESNOCANCEL | MB_ICONQUESTION, answer);
        driver.again<TDownloadFiles>("wizard after the question", [](TDownloadFiles* wizard) {
            EXPECT_EQ(waitForDownloadEnd(wizard), "complete");
            wizard->btnNext->click();
        });
        openWizard(driver);
        EXPECT_EQ(editor()->text(), answer == IDCANCEL ? "my own words" : "downloaded text");
    }
}

// Would catch: an untrusted or misnamed certificate accepted, or a trusted one refused; anything
// written on a failed handshake.
TEST_F(DownloadWizardTest, SecureServersAreVerified) {
    serve("data.bin", binaryBody());
    const struct {
        const char* name;
        std::function<TestCa::Identity(TestCa&)> identity;
        const char* endPage;
    } rows[] = {
        {"trusted", [](TestCa& ca) { return ca.issue("trusted", {"IP:127.0.0.1"}); }, "complete"},
        {"self-signed", [](TestCa& ca) { return ca.issue("self", {"IP:127.0.0.1"}, true); }, "fail"},
        {"another name", [](TestCa& ca) { return ca.issue("other", {"wrong.example"}); }, "fail"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(startServer(row.identity(trustedCa())));
        const QString target = downloadFolder() + row.name + ".bin";
        EXPECT_EQ(download({.url = server().url("/data.bin"), .target = target, .secure = true}),
                  row.endPage);
        EXPECT_EQ(QFile::exists(target), QLatin1String(row.endPage) == "complete");
        server().stop();
    }
}

// Would catch: the proxy setting ignored, https not tunnelled, or the site's credentials handed to
// the proxy.
TEST_F(DownloadWizardTest, AProxySettingCarriesPlainAndSecureRequests) {
    const QByteArray body = binaryBody();
    serve("data.bin", body);
    ASSERT_TRUE(startProxy());
    useProxy();
    const struct {
        bool secure;
        const char* method;
    } rows[] = {{false, "GET"}, {true, "CONNECT"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        ASSERT_TRUE(startServer(row.secure ? localIdentity() : TestCa::Identity{}, "user", "secret"));
        const QString target = downloadFolder() + row.method + ".bin";
        EXPECT_EQ(download({.url = server().url("/auth/data.bin"),
                            .target = target,
                            .secure = row.secure,
                            .login = "user",
                            .password = "secret"}),
                  "complete");
        EXPECT_EQ(readFile(target), body);
        const QJsonObject seen = proxy().events("proxy").last();
        EXPECT_EQ(seen.value("method").toString(), row.method);
        EXPECT_EQ(seen.value("target").toString(), row.secure
                                                       ? "127.0.0.1:" + QString::number(server().port())
                                                       : server().url("/auth/data.bin"));
        EXPECT_EQ(header(seen, "proxy-authorization"), "");
        EXPECT_EQ(header(server().events("request").last(), "authorization"),
                  "Basic " + QByteArray("user:secret").toBase64());
        server().stop();
    }
}

// Would catch: "Proxy Settings" on the welcome page not opening the proxy dialog, or the setting
// made there not used by the download that follows.
TEST_F(DownloadWizardTest, TheWizardsProxyButtonSetsTheProxyOfItsDownload) {
    serve("data.bin", "through the proxy");
    ASSERT_TRUE(startServer());
    ASSERT_TRUE(startProxy());
    const QString target = downloadFolder() + "proxied.txt";
    ModalDriver driver(kNetworkStepMs);
    driver.on<TDownloadFiles>("wizard", [](TDownloadFiles* wizard) { wizard->LumarestButton5->click(); });
    driver.on<TEnterProxySettings>("proxy settings", [&](TEnterProxySettings* dialog) {
        typeOver(dialog->ProxyServer, "127.0.0.1");
        typeOver(dialog->ProxyPort, QString::number(proxy().port()));
        dialog->LumarestButton1->click();
    });
    driver.again<TDownloadFiles>("wizard after the proxy settings", [&](TDownloadFiles* wizard) {
        walkToDownload(wizard, {.url = server().url("/data.bin"), .target = target});
        EXPECT_EQ(waitForDownloadEnd(wizard), "complete");
        wizard->btnNext->click();
    });
    openWizard(driver);
    EXPECT_EQ(readFile(target), "through the proxy");
    const QList<QJsonObject> seen = proxy().events("proxy");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].value("target").toString(), server().url("/data.bin"));
}

// Would catch: the environment's proxies taking over when the setting says to connect directly.
TEST_F(DownloadWizardTest, AnEmptyProxySettingConnectsDirectlyWhateverTheEnvironmentSays) {
    serve("data.bin", "direct");
    ASSERT_TRUE(startServer());
    ASSERT_TRUE(startProxy());
    storeProxy("", proxy().port());
    const QByteArray viaProxy = "http://127.0.0.1:" + QByteArray::number(proxy().port());
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qputenv(name, viaProxy);
    const QString target = downloadFolder() + "direct.txt";
    EXPECT_EQ(download({.url = server().url("/data.bin"), .target = target}), "complete");
    EXPECT_EQ(readFile(target), "direct");
    EXPECT_TRUE(proxy().events("proxy").isEmpty());
    EXPECT_EQ(server().events("request").size(), 1);
}

// Would catch: the window frozen while a body trickles in, a close request not answered during the
// transfer, the connection kept open after Yes, a partial body written over the file, or the
// buttons left disabled after the abort.
TEST_F(DownloadWizardTest, ClosingDuringATransferAbortsIt) {
    ASSERT_TRUE(startServer());
    const QString target = downloadFolder() + "kept.bin";
    writeFile(target, "what was there before");
    ModalDriver driver(kNetworkStepMs);
    driver.on<TDownloadFiles>("wizard", [&](TDownloadFiles* wizard) {
        walkToDownload(wizard, {.url = server().url("/slow"), .target = target});
        EXPECT_TRUE(QTest::qWaitFor([wizard] { return wizard->pb->value() > 0; }, kNetworkStepMs));
        EXPECT_EQ(wizard->pb->maximum(), 10000000);
        EXPECT_EQ(wizard->lbStatus->text(), "Connected.");
        EXPECT_TRUE(wizard->Anim->Active() && wizard->Anim->isVisible());
        ASSERT_TRUE(wizard->Anim->movie());
        EXPECT_GT(wizard->Anim->movie()->frameCount(), 1);
        const int frame = wizard->Anim->movie()->currentFrameNumber();
        EXPECT_TRUE(QTest::qWaitFor([&] { return wizard->Anim->movie()->currentFrameNumber() != frame; },
                                    kNetworkStepMs));
        EXPECT_FALSE(wizard->btnNext->isEnabled() || wizard->btnBack->isEnabled() ||
                     wizard->btnRestart->isEnabled());
        wizard->LumarestButton3->click();
        EXPECT_EQ(wizard->currentPageName(), "cancel");
        EXPECT_TRUE(wizard->btnNext->isEnabled() && wizard->btnRestart->isEnabled());
        EXPECT_FALSE(wizard->btnBack->isEnabled());
        EXPECT_FALSE(wizard->Anim->Active());
        EXPECT_TRUE(server().waitForEvent("closed"));
        wizard->btnNext->click();
    });
    driver.answerBox("Lumarest Notepad is busy working.  Are you sure you want to cancel the download?",
                     "Cancel download?", MB_YESNO | MB_ICONQUESTION, IDYES);
    openWizard(driver);
    EXPECT_EQ(readFile(target), "what was there before");
    EXPECT_EQ(folderEntries(downloadFolder()), QStringList{"kept.bin"});
}

// Would catch: a length the server does not announce shown as a fixed bar, or one over 2 GB
// overflowing the bar's range.
TEST_F(DownloadWizardTest, ProgressBarCopesWithUnknownAndHugeLengths) {
    ModalDriver driver;
    driver.on<TDownloadFiles>("wizard", [](TDownloadFiles* wizard) {
        wizard->HttpWorkBegin(wizard->Http, -1);
        EXPECT_EQ(wizard->pb->minimum(), 0);
        EXPECT_EQ(wizard->pb->maximum(), 0);
        const qint64 huge = qint64(5) << 30;
        wizard->HttpWorkBegin(wizard->Http, huge);
        wizard->HttpWork(wizard->Http, huge / 4 * 3);
        ASSERT_GT(wizard->pb->maximum(), 0);
        EXPECT_NEAR(double(wizard->pb->value()) / wizard->pb->maximum(), 0.75, 0.001);
        wizard->HttpWork(wizard->Http, huge);
        EXPECT_EQ(wizard->pb->value(), wizard->pb->maximum());
        wizard->LumarestButton3->click();
        wizard->btnNext->click();
    });
    driver.pressOnBox(IDYES);
    openWizard(driver);
}

// Would catch: a body kept in memory without a bound (a server that never ends would never end the
// transfer), a body announced longer than the editor takes fetched anyway, or a body the editor
// cannot take ending on "complete" with the document emptied or replaced.
TEST_F(DownloadWizardTest, AnOverLargeBodyEndsOnTheFailurePage) {
    ASSERT_TRUE(startServer());
    const struct {
        const char* name;
        const char* path;
        qint64 largestDocument; // 0: the editor's own
    } rows[] = {{"a body without end", "/endless", 1 << 20},
                {"3 GB announced", "/endless?length=3000000000", 0}};
    type("my own words");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const qsizetype closedBefore = server().events("closed").size();
        const QString page = download(
            {.url = server().url(row.path)},
            [&row](TDownloadFiles* wizard) {
                EXPECT_TRUE(wizard->lbFailCause->isVisible());
                EXPECT_TRUE(wizard->lbFailCause->text().startsWith("The file is larger than "))
                    << wizard->lbFailCause->text().toStdString();
                EXPECT_TRUE(wizard->lbFailCause->text().endsWith("Download it to your computer instead."));
            },
            [&row](TDownloadFiles* wizard) {
                if (row.largestDocument > 0) wizard->setLargestDocument(row.largestDocument);
            });
        EXPECT_EQ(page, "fail");
        EXPECT_EQ(editor()->text(), "my own words");
        // The transfer ended by closing its connection, not by reading on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server().events("closed").size() > closedBefore; },
                                    kNetworkStepMs));
    }
}

// Would catch: a failure page that does not say why (or says it in a message box, or in the network
// library's words), or an address with a blank in its path refused instead of encoded and fetched.
TEST_F(DownloadWizardTest, TheFailurePageSaysWhy) {
    serve("my file.txt", "found with a blank");
    ASSERT_TRUE(startServer());
    HttpPeer untrusted;
    ASSERT_TRUE(
        untrusted.start(HttpPeer::Kind::Server,
                        {.root = servedFolder(), .tls = trustedCa().issue("self", {"IP:127.0.0.1"}, true)}));
    // A proxy that is down: the port it had, with nothing listening there any more.
    ASSERT_TRUE(startProxy());
    const int downProxyPort = proxy().port();
    proxy().stop();
    const QString port = QString::number(server().port());
    const struct {
        const char* name;
        QString url;
        bool secure;
        bool throughProxy;
        QString cause; // empty: fetched
    } rows[] = {
        {"no such file", server().url("/missing.txt"), false, false,
         "The server answered \"404 Not Found\": there is no file at this address."},
        {"untrusted certificate", untrusted.url("/my%20file.txt"), true, false,
         "The server's certificate is not trusted"},
        {"proxy down", server().url("/my file.txt"), false, true,
         "The proxy server 127.0.0.1 port " + QString::number(downProxyPort) + " cannot be reached"},
        {"blank in the host", "http://127.0.0.1 :" + port + "/my file.txt", false, false,
         "is not a valid web address."},
        {"blank in the path", server().url("/my file.txt"), false, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        storeProxy(row.throughProxy ? "127.0.0.1" : "", downProxyPort);
        editor()->setText(QString());
        const QString page =
            download({.url = row.url, .secure = row.secure}, [&row](TDownloadFiles* wizard) {
                if (row.cause.isEmpty()) return;
                EXPECT_TRUE(wizard->lbFailCause->isVisible());
                EXPECT_TRUE(wizard->lbFailCause->text().contains(row.cause))
                    << wizard->lbFailCause->text().toStdString();
            });
        EXPECT_EQ(page, row.cause.isEmpty() ? "complete" : "fail");
        EXPECT_EQ(editor()->text(), row.cause.isEmpty() ? "found with a blank" : "");
    }
    EXPECT_EQ(server().events("request").last().value("path").toString(), "/my%20file.txt");
}
