#pragma once
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

namespace testsupport {

// A mail server for one test (tests/support/smtp_peer.py on aiosmtpd, or a raw socket for the
// stalling modes), started on an address and port and stopped with the object. It reports what it
// sees: connections, logins, MAIL FROM commands and the messages it received, parsed with Python's
// email package.
class SmtpPeer {
public:
    struct Options {
        QString mode = QStringLiteral("plain"); // see smtp_peer.py
        QString host = QStringLiteral("127.0.0.1");
        int port = 0;   // 0: a free one
        QString refuse; // a recipient refused with 550
        QString login;  // the account the server accepts
        QString password;
        QString certificate; // the server's certificate and key (STARTTLS)
        QString key;
    };

    SmtpPeer() = default;
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    // Starts the server and waits until it listens; false (with a test failure) otherwise.
    bool start(const Options& options);
    int port() const { return m_port; }

    // The events of this name reported so far ("connection", "auth", "mail", "message", ...).
    QList<QJsonObject> events(const QString& name);
    // Waits until count events of this name have come; false (with a test failure) on time-out.
    bool waitFor(const QString& name, int count = 1, int timeoutMs = 20000);
    // A line to the server's input ("drain" for the data-stall mode).
    void tell(const QByteArray& line);

    // A message's decoded part, from its parsed form.
    static QByteArray payload(const QJsonObject& part);
    // A parsed message's header values of this name (case-insensitive), decoded.
    static QStringList headerValues(const QJsonObject& message, const QString& name);

private:
    void readEvents();

    QProcess m_process;
    QList<QJsonObject> m_events;
    int m_port = 0;
};

} // namespace testsupport
