#pragma once
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

#include "support/TestCa.h"

namespace testsupport {

// A web peer on 127.0.0.1 at a free port, run by tests/support/http_peer.py under
// /usr/bin/python3 from start() until stop() or destruction: a server with fixed paths (see the
// script), a forward proxy, or a silent peer that takes connections and never answers. What reached it is
// read back as the script's JSON events.
class HttpPeer {
public:
    enum class Kind { Server, Proxy, Silent };
    struct Options {
        // The folder whose files the server (or the proxy, for ownHost) serves.
        QString root{};
        // Serve over TLS with this identity (a server; the proxy's tunnels to ownHost).
        TestCa::Identity tls{};
        // Basic credentials the server's /auth/ paths ask for.
        QString user{};
        QString password{};
        // The host the proxy answers itself.
        QString ownHost{};
    };

    HttpPeer() = default;
    ~HttpPeer() { stop(); }
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    // Starts the peer and waits for its port; false (and a test failure) when it does not come.
    bool start(Kind kind, const Options& options);
    void stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:port/path" ("https" for a server with TLS); path starts with "/".
    QString url(const QString& path) const;

    // Every event so far, oldest first.
    QList<QJsonObject> events();
    // The events of one kind ("request", "proxy", "closed").
    QList<QJsonObject> events(const QString& kind);
    // Waits, with the event loop running, until an event of the kind has come; false on time-out.
    bool waitForEvent(const QString& kind, int timeoutMs = 20000);

private:
    void readOutput();

    QProcess m_process;
    int m_port = 0;
    bool m_tls = false;
    QByteArray m_pending;
    QList<QJsonObject> m_events;
};

} // namespace testsupport
