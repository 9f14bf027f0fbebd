/*
 * Reads and writes the proxy settings, opening the key anew for each read and each write.
 * ProxyForTransfer pairs the stored server with the stored port for web requests. ProxyPortToStore
 * checks the port the proxy dialog typed before the dialog stores it.
 */
#include "internet/Unit_proxy.h"

#include "platform/Application.h"
#include "platform/Registry.h"

const char* const InvalidProxyPortMessage = "The proxy port must be a number from 1 to 65535.";

namespace {

const char* const kProxyKey = "Software\\Lumarest\\User Proxy Settings";
const char* const kServerValue = "Proxy Server";
const char* const kPortValue = "Proxy Port";

constexpr int kHighestPort = 65535;

// Marked noreturn, so each setter's single if needs no other path. The message names the settings
// file from registryFilePath, not the key.
[[noreturn]] void reportFailedWrite() {
    throw lumarest::Exception(QStringLiteral("Unable to write to %1").arg(lumarest::registryFilePath()));
}

} // namespace

std::unique_ptr<lumarest::Registry> OpenProxyKey() {
    auto registry = std::make_unique<lumarest::Registry>(lumarest::RootKey::LocalMachine);
    registry->openKey(kProxyKey, true);
    return registry;
}

QString GetProxyServer() {
    return OpenProxyKey()->readString(kServerValue).value_or(QString());
}

int GetProxyPort() {
    return OpenProxyKey()->readInteger(kPortValue).value_or(0);
}

void SetProxyServer(const QString& server) {
    if (!OpenProxyKey()->writeString(kServerValue, server)) reportFailedWrite();
}

void SetProxyPort(int port) {
    if (!OpenProxyKey()->writeInteger(kPortValue, port)) reportFailedWrite();
}

std::optional<ProxyAddress> ProxyForTransfer() {
    const QString server = GetProxyServer();
    if (IsDirectConnection(server)) return std::nullopt;
    // The port is not checked here, so a server stored without a port goes out with port 0.
    return ProxyAddress{server.trimmed(), GetProxyPort()};
}

bool IsDirectConnection(const QString& server) {
    return server.trimmed().isEmpty();
}

std::optional<int> ProxyPortToStore(const QString& server, const QString& portText) {
    bool isNumber = false;
    // toInt reports failure for empty or non-numeric text, and then nothing may be stored,
    // whatever the server.
    const int port = portText.toInt(&isNumber);
    if (!isNumber) return std::nullopt;
    // With server "proxy", "0" and "70000" are refused. With server "  ", both are stored as
    // typed.
    if (!IsDirectConnection(server) && (port < 1 || port > kHighestPort)) return std::nullopt;
    return port;
}
