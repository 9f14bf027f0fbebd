#pragma once
#include "dialogs/Form_baseform.h"

class QLabel;
class QLineEdit;
class TumNumberEdit;

// "Proxy Settings": edits the proxy server and port of the web transfers. "&OK" stores both when
// the port suits the server (see ProxyPortToStore) and closes with mrOk; otherwise it says so and
// the dialog stays open. "&Cancel", Escape and " X " store nothing.
class TEnterProxySettings : public TBaseForm {
    Q_OBJECT
public:
    explicit TEnterProxySettings(QWidget* Owner);

    QLabel* Label1;
    QLineEdit* ProxyServer;
    QLabel* Label2;
    TumNumberEdit* ProxyPort;
    TLumarestButton* LumarestButton1; // "&OK"
    TLumarestButton* LumarestButton2; // "&Cancel"

    void FormCreate(QObject* Sender);
    void LumarestButton1Click(QObject* Sender);
};

extern TEnterProxySettings* EnterProxySettings;
