#pragma once
#include <QString>
#include <memory>
#include <optional>

namespace lumarest {
class Registry;
}

// The proxy the program's web transfers go through: the values "Proxy Server" (string) and
// "Proxy Port" (integer) under HKEY_LOCAL_MACHINE "Software\Lumarest\User Proxy Settings".
// Nothing is cached: every call opens the key anew and closes it again.

// The proxy key, opened for reading and writing and created where it is missing (whether that
// worked is for the reads and writes to find out). The caller owns the object.
std::unique_ptr<lumarest::Registry> OpenProxyKey();
// "Proxy Server"; the empty text when it is missing, not a string or cannot be read.
QString GetProxyServer();
// "Proxy Port"; 0 when it is missing, not an integer or cannot be read.
int GetProxyPort();
// Store one value each. A write that fails throws lumarest::Exception ("Unable to write to <the
// settings file>").
void SetProxyServer(const QString& server);
void SetProxyPort(int port);

// A proxy to connect through.
struct ProxyAddress {
    QString host;
    int port = 0;
};

// The one reader for web transfers: the proxy of the next request, read now. None (a direct
// connection) when the stored server is empty or only blanks, whatever the port; the caller must
// then also keep the environment's proxies (http_proxy, https_proxy, all_proxy) out of the
// request. Otherwise the server without its edge blanks and the port as stored.
std::optional<ProxyAddress> ProxyForTransfer();

// A server that is empty or only blanks means a direct connection.
bool IsDirectConnection(const QString& server);
// The port the proxy dialog may store for what the user typed: any number with a direct
// connection, 1 to 65535 with a server; none for an empty field or a port out of range.
std::optional<int> ProxyPortToStore(const QString& server, const QString& portText);

// Shown when ProxyPortToStore refuses the port.
extern const char* const InvalidProxyPortMessage;
