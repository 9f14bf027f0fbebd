#pragma once
// The download wizard and the update check opened from the real main window, against web peers
// on 127.0.0.1 that each test starts in the test program's own network namespace (nothing leaves
// the machine; a name on the internet resolves nowhere).
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "InternetDialogFixture.h"
#include "internet/Form_downloadfile.h"
#include "platform/Registry.h"
#include "support/HttpPeer.h"
#include "support/NetworkNamespace.h"
#include "support/TestCa.h"

namespace internettest {

using testsupport::HttpPeer;
using testsupport::TestCa;

// Peers answer within a moment, but a loaded machine may take long to start them.
constexpr int kNetworkStepMs = 20000;

// What the user chooses on the wizard's pages.
struct DownloadChoice {
    QString url{};
    // "Download file to my computer" with this target; otherwise "Open the document".
    QString target{};
    // "This is a secure server".
    bool secure = false;
    // "This site requires me to login" with these when the name is not empty.
    QString login{};
    QString password{};
};

class WebFixture : public InternetDialogFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::inPrivateNetwork()) << testsupport::privateNetworkError().toStdString();
        for (const char* name : kEnvironment) {
            m_savedEnvironment << qgetenv(name);
            qunsetenv(name);
        }
        InternetDialogFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(servedFolder()));
    }
    void TearDown() override {
        m_server.stop();
        m_proxy.stop();
        InternetDialogFixture::TearDown();
        for (qsizetype i = 0; i < m_savedEnvironment.size(); ++i) {
            if (m_savedEnvironment[i].isNull())
                qunsetenv(kEnvironment[i]);
            else
                qputenv(kEnvironment[i], m_savedEnvironment[i]);
        }
    }

    // The folder the peers serve files from.
    QString servedFolder() const { return workFolder() + "served/"; }
    // A file the peers serve at "/" + name.
    void serve(const QString& name, const QByteArray& bytes) { writeFile(servedFolder() + name, bytes); }

    // The test's own certificate authority, trusted by the program from now on.
    TestCa& trustedCa() {
        if (!m_ca) {
            m_ca = std::make_unique<TestCa>();
            EXPECT_TRUE(m_ca->create());
            qputenv("LUMAREST_CA_BUNDLE", m_ca->caFile().toLocal8Bit());
        }
        return *m_ca;
    }
    // The trusted authority's certificate for localhost and 127.0.0.1.
    TestCa::Identity localIdentity() {
        TestCa& ca = trustedCa();
        return {ca.serverCertificate(), ca.serverKey()};
    }

    bool startServer(const TestCa::Identity& tls = {}, const QString& user = {},
                     const QString& password = {}) {
        return m_server.start(HttpPeer::Kind::Server,
                              {.root = servedFolder(), .tls = tls, .user = user, .password = password});
    }
    // A proxy that answers requests for ownHost itself (over TLS with the identity after a CONNECT).
    bool startProxy(const QString& ownHost = {}, const TestCa::Identity& tls = {}) {
        return m_proxy.start(HttpPeer::Kind::Proxy,
                             {.root = servedFolder(), .tls = tls, .ownHost = ownHost});
    }
    HttpPeer& server() { return m_server; }
    HttpPeer& proxy() { return m_proxy; }

    // The proxy setting, as the proxy dialog stores it.
    static void storeProxy(const QString& server, int port) {
        lumarest::Registry registry(lumarest::RootKey::LocalMachine);
        ASSERT_TRUE(registry.openKey(QStringLiteral("Software\\Lumarest\\User Proxy Settings"), true));
        ASSERT_TRUE(registry.writeString("Proxy Server", server));
        ASSERT_TRUE(registry.writeInteger("Proxy Port", port));
    }
    // The proxy setting naming the test's proxy.
    void useProxy() { storeProxy("127.0.0.1", m_proxy.port()); }

    // A header of a request a peer logged ("" when it did not come).
    static QString header(const QJsonObject& request, const char* name) {
        return request.value("headers").toObject().value(QLatin1String(name)).toString();
    }

    // Walks the wizard from page "0" with its buttons as the user fills each page, and presses Next on
    // the last page before the transfer (which then starts).
    static void walkToDownload(TDownloadFiles* wizard, const DownloadChoice& choice) {
        wizard->btnNext->click();
        if (!choice.login.isEmpty()) wizard->NeedLogin->click();
        if (choice.secure) wizard->NeedSSL->click();
        if (!choice.target.isEmpty()) wizard->DO_File->click();
        wizard->btnNext->click();
        if (!choice.login.isEmpty()) {
            typeOver(wizard->LoginID, choice.login);
            typeOver(wizard->LoginPWD, choice.password);
            wizard->btnNext->click();
        }
        typeOver(wizard->URL, choice.url);
        wizard->btnNext->click();
        if (!choice.target.isEmpty()) {
            typeOver(wizard->DownloadTo, choice.target);
            wizard->btnNext->click();
        }
    }

    // Waits, with the window alive, until the transfer has ended; the page it ended on.
    static QString waitForDownloadEnd(TDownloadFiles* wizard) {
        EXPECT_TRUE(QTest::qWaitFor([wizard] { return wizard->currentPageName() != "downloading"; },
                                    kNetworkStepMs));
        return wizard->currentPageName();
    }

private:
    // What a test may change in the environment, kept out of every test's way.
    static constexpr const char* kEnvironment[] = {"LUMAREST_CA_BUNDLE", "http_proxy",  "HTTP_PROXY",
                                                   "https_proxy",        "HTTPS_PROXY", "all_proxy",
                                                   "ALL_PROXY",          "no_proxy",    "NO_PROXY"};
    QList<QByteArray> m_savedEnvironment;
    std::unique_ptr<TestCa> m_ca;
    HttpPeer m_server;
    HttpPeer m_proxy;
};

} // namespace internettest
