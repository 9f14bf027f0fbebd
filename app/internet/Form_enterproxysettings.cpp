/*
 * Builds the proxy dialog and loads the stored server and port into its edits. On OK it checks the
 * port against the server with ProxyPortToStore before writing anything. The dialog closes with
 * mrOk only after a valid port and two successful writes. Cancel closes through its modal result
 * and writes nothing.
 */
#include "internet/Form_enterproxysettings.h"

#include <QLabel>
#include <QLineEdit>

#include "controls/NumberEdit.h"
#include "internet/Unit_proxy.h"
#include "platform/AccessibleNames.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"

TEnterProxySettings* EnterProxySettings = nullptr;

TEnterProxySettings::TEnterProxySettings(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Proxy Settings"), QString(), 266, 188) {
    Label1 = new QLabel(QStringLiteral("Proxy Server: "), this);
    Label1->setGeometry(16, 76, 90, 21);
    ProxyServer = new QLineEdit(this);
    ProxyServer->setObjectName(QStringLiteral("ProxyServer"));
    ProxyServer->setGeometry(105, 76, 145, 21);
    lumarest::nameAfterLabel(ProxyServer, Label1);

    Label2 = new QLabel(QStringLiteral("Proxy Port: "), this);
    Label2->setGeometry(16, 108, 90, 21);
    ProxyPort = new TumNumberEdit(this);
    ProxyPort->setObjectName(QStringLiteral("ProxyPort"));
    ProxyPort->setGeometry(105, 108, 65, 21);
    lumarest::nameAfterLabel(ProxyPort, Label2);

    LumarestButton1 = new TLumarestButton(this);
    LumarestButton1->setText(QStringLiteral("&OK"));
    LumarestButton1->setGeometry(82, 152, 80, 23);
    LumarestButton1->setDefault(true);

    LumarestButton2 = new TLumarestButton(this);
    LumarestButton2->setText(QStringLiteral("&Cancel"));
    LumarestButton2->setGeometry(170, 152, 80, 23);
    // Cancel closes through its modal result alone. OK has none and closes only through done(mrOk)
    // in its handler, so a refused port or a failed write leaves the dialog open.
    LumarestButton2->setModalResult(mrCancel);
    LumarestButton2->setCancel(true);

    setTabOrder(ProxyServer, ProxyPort);
    setTabOrder(ProxyPort, LumarestButton1);
    setTabOrder(LumarestButton1, LumarestButton2);
    ProxyServer->setFocus();

    connect(LumarestButton1, &QPushButton::clicked, this, [this] { LumarestButton1Click(LumarestButton1); });

    // Loads the current values last, once both edits exist.
    FormCreate(this);
}

void TEnterProxySettings::FormCreate(QObject*) {
    ProxyServer->setText(GetProxyServer());
    ProxyPort->SetValue(GetProxyPort());
}

void TEnterProxySettings::LumarestButton1Click(QObject*) {
    // The dialog closes only once both values are stored; a port that cannot serve the server is
    // refused before anything is written, and a failed write keeps the user's input to try again.
    const std::optional<int> port = ProxyPortToStore(ProxyServer->text(), ProxyPort->text());
    if (!port) {
        ShowMessageBox(QString::fromLatin1(InvalidProxyPortMessage), QStringLiteral("Invalid proxy port!"),
                       MB_OK | MB_ICONERROR);
        // Focus and selection go to the port so the user can retype it at once.
        ProxyPort->setFocus();
        ProxyPort->selectAll();
        return;
    }
    // The port is written before the server. When either write throws, the error is shown, the
    // dialog stays open and the edits keep what the user typed.
    try {
        SetProxyPort(*port);
        SetProxyServer(ProxyServer->text());
    } catch (const lumarest::Exception& error) {
        lumarest::showException(error);
        return;
    }
    done(mrOk);
}
