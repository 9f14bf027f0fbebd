// "Proxy Settings" from the real Options menu and the proxy reader of the web transfers: what is
// stored in the registry file, which ports are refused, and what a failed write shows.
#include <QApplication>
#include <QLabel>

#include "InternetDialogFixture.h"
#include "controls/NumberEdit.h"
#include "internet/Form_enterproxysettings.h"
#include "internet/Unit_proxy.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

using namespace internettest;

namespace {

const QString kProxyKey = QStringLiteral("Software\\Lumarest\\User Proxy Settings");

class ProxyTest : public InternetDialogFixture {
protected:
    static lumarest::Registry proxyKey() {
        lumarest::Registry registry(lumarest::RootKey::LocalMachine);
        EXPECT_TRUE(registry.openKey(kProxyKey, true));
        return registry;
    }
    static void storeProxy(const QString& server, int port) {
        lumarest::Registry registry = proxyKey();
        registry.writeString("Proxy Server", server);
        registry.writeInteger("Proxy Port", port);
    }
    // Fills both fields and presses OK.
    static void enter(TEnterProxySettings* dialog, const QString& server, const QString& port) {
        typeOver(dialog->ProxyServer, server);
        typeOver(dialog->ProxyPort, port);
        dialog->LumarestButton1->click();
    }
};

} // namespace

// Would catch: values stored under other names or kinds, or a first run that shows anything but
// an empty server and port 0.
TEST_F(ProxyTest, GatewayAnd8080AreStoredAsStringAndInteger) {
    ModalDriver driver;
    driver.on<TEnterProxySettings>("proxy", [](TEnterProxySettings* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Proxy Settings");
        EXPECT_FALSE(dialog->HintCaption->isVisible());
        EXPECT_EQ(dialog->ProxyServer->text(), "");
        EXPECT_EQ(dialog->ProxyPort->text(), "0");
        EXPECT_TRUE(lumarest::Registry(lumarest::RootKey::LocalMachine).keyExists(kProxyKey));
        enter(dialog, "gateway", "8080");
    });
    chooseMore(MainForm->Proxysettings1, driver);
    lumarest::Registry registry = proxyKey();
    EXPECT_EQ(registry.valueType("Proxy Server"), lumarest::Registry::ValueType::String);
    EXPECT_EQ(registry.readString("Proxy Server"), "gateway");
    EXPECT_EQ(registry.valueType("Proxy Port"), lumarest::Registry::ValueType::Integer);
    EXPECT_EQ(registry.readInteger("Proxy Port"), 8080);
    const auto proxy = ProxyForTransfer();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->host, "gateway");
    EXPECT_EQ(proxy->port, 8080);
}

// Would catch: Cancel, Escape or " X " storing what was typed.
TEST_F(ProxyTest, CancelEscapeAndCloseStoreNothing) {
    storeProxy("old.proxy", 3128);
    const std::pair<const char*, std::function<void(TEnterProxySettings*)>> ways[] = {
        {"Cancel", [](TEnterProxySettings* dialog) { dialog->LumarestButton2->click(); }},
        {"Escape", [](TEnterProxySettings* dialog) { QTest::keyClick(dialog->ProxyPort, Qt::Key_Escape); }},
        {"X", [](TEnterProxySettings* dialog) { dialog->btnCloseClick(dialog->btnClose); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        ModalDriver driver;
        driver.on<TEnterProxySettings>("proxy", [close = close](TEnterProxySettings* dialog) {
            EXPECT_EQ(dialog->ProxyServer->text(), "old.proxy");
            EXPECT_EQ(dialog->ProxyPort->text(), "3128");
            typeOver(dialog->ProxyServer, "new.proxy");
            typeOver(dialog->ProxyPort, "8080");
            close(dialog);
        });
        chooseMore(MainForm->Proxysettings1, driver);
        EXPECT_EQ(GetProxyServer(), "old.proxy");
        EXPECT_EQ(GetProxyPort(), 3128);
    }
}

// Would catch: a port no proxy can have being stored with a server, an empty port closing the
// dialog with the input lost, or a half-stored pair.
TEST_F(ProxyTest, PortsOutOfRangeAreRefusedWithTheDialogKept) {
    storeProxy("old.proxy", 3128);
    const struct {
        const char* server;
        const char* port;
    } refused[] = {
        {"gateway", ""}, {"gateway", "0"}, {"gateway", "65536"}, {"", ""}, {"gateway", "2147483647"}};
    for (const auto& row : refused) {
        SCOPED_TRACE(std::string(row.server) + ":" + row.port);
        ModalDriver driver;
        driver.on<TEnterProxySettings>("proxy", [&](TEnterProxySettings* dialog) {
            enter(dialog, row.server, row.port);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->ProxyServer->text(), row.server);
            EXPECT_EQ(dialog->ProxyPort->text(), row.port);
            EXPECT_EQ(dialog->focusWidget(), dialog->ProxyPort);
            dialog->LumarestButton2->click();
        });
        driver.answerBox("The proxy port must be a number from 1 to 65535.", "Invalid proxy port!",
                         MB_OK | MB_ICONERROR, IDOK);
        chooseMore(MainForm->Proxysettings1, driver);
        EXPECT_EQ(GetProxyServer(), "old.proxy");
        EXPECT_EQ(GetProxyPort(), 3128);
    }
}

// Would catch: a direct connection refused for its port, or a server of blanks not stored as
// typed.
TEST_F(ProxyTest, NoServerTakesAnyPortSilently) {
    storeProxy("old.proxy", 3128);
    for (const char* server : {"", "   "}) {
        SCOPED_TRACE(server);
        ModalDriver driver;
        driver.on<TEnterProxySettings>(
            "proxy", [server](TEnterProxySettings* dialog) { enter(dialog, server, "0"); });
        chooseMore(MainForm->Proxysettings1, driver);
        EXPECT_EQ(GetProxyServer(), server);
        EXPECT_EQ(GetProxyPort(), 0);
    }
}

// Would catch: the reader handing an empty or blank server to the transfer as a proxy, letting the
// environment's proxy decide, or passing the blanks around a host on.
TEST_F(ProxyTest, ReaderGivesNoneForAnEmptyOrBlankServer) {
    const QByteArray savedProxy = qgetenv("http_proxy");
    qputenv("http_proxy", "http://127.0.0.1:9/");
    for (const char* server : {"", "  \t "}) {
        storeProxy(server, 8080);
        EXPECT_FALSE(ProxyForTransfer()) << '"' << server << '"';
    }
    storeProxy("  gateway ", 8080);
    const auto proxy = ProxyForTransfer();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->host, "gateway");
    EXPECT_EQ(proxy->port, 8080);
    qputenv("http_proxy", savedProxy);
}

// Would catch: a write the settings file refused being taken for success, the dialog closing on
// it, or the user's input lost.
TEST_F(ProxyTest, AFailedWriteIsShownAndTheInputKept) {
    writeFile(workFolder() + "blocker", "a file where a folder should be");
    const QString unwritable = workFolder() + "blocker/registry.reg";
    qputenv("LUMAREST_REGISTRY", unwritable.toUtf8());
    ModalDriver driver;
    driver.on<TEnterProxySettings>("proxy", [](TEnterProxySettings* dialog) {
        enter(dialog, "gateway", "8080");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->ProxyServer->text(), "gateway");
        EXPECT_EQ(dialog->ProxyPort->text(), "8080");
        dialog->LumarestButton2->click();
    });
    driver.answerBox("Unable to write to " + unwritable, lumarest::applicationTitle(), MB_OK | MB_ICONERROR,
                     IDOK);
    chooseMore(MainForm->Proxysettings1, driver);
    qputenv("LUMAREST_REGISTRY", registryFile().toUtf8());
}
