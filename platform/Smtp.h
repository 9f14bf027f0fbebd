#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <mutex>
#include <set>

namespace lumarest {

// A file sent with a message: read when the message is sent, named by `name` in the message.
struct MailAttachment {
    QString path;
    QString name;
};

// One message and the server to hand it to.
struct SmtpRequest {
    QString host;
    int port = 25;
    // MAIL FROM, and one RCPT TO per recipient in this order (bare addresses, without "<...>").
    QByteArray sender;
    QList<QByteArray> recipients;
    // The message's own header fields ("Subject: ..."), ready to send: ASCII, folded where long.
    // The MIME fields (version, content type, encoding) are added here.
    QList<QByteArray> headers;
    // The text, as UTF-8 bytes; any line ends (CR LF, CR, LF) go out as CR LF. Sent as text/plain,
    // quoted-printable; with attachments it is the first part of a multipart/mixed message.
    QByteArray text;
    QList<MailAttachment> attachments;
    // The login, sent with AUTH LOGIN only when the server offers LOGIN; none for an empty login.
    // The password never crosses the network unencrypted: to a server that offers no STARTTLS it
    // goes only when the connection is to this machine (a loopback address), otherwise the send
    // fails before the login.
    QString login;
    QString password;
    // Time-outs: for the connection to be made, and without any progress (a reply or data moving).
    // Once the idle time-out has passed, the connection is shut at once: nothing more is waited for,
    // not even the reply to QUIT.
    int connectTimeoutMs = 30000;
    int idleTimeoutMs = 60000;
};

struct SmtpResult {
    enum Outcome { Sent, Failed, Aborted };
    Outcome outcome = Failed;
    // Why it failed: the server's reply that refused it ("550 5.1.1 <x@example.org>: Recipient
    // address rejected"), the network or TLS error, or the attachment that could not be read.
    // Never holds the password.
    QString cause;
    bool sent() const { return outcome == Sent; }
};

// Ends a running send from another thread: no further byte leaves, and the send returns Aborted
// at once (the connection is shut, not waited on).
class SmtpAbort {
public:
    void abort();
    bool aborted() const { return m_aborted.load(); }

private:
    friend struct SmtpSockets;
    // The transfer's sockets, so that abort() can shut them. A socket is added only while not
    // aborted, and closed under the lock, so abort() never shuts a number the system gave again.
    bool addSocket(int socket);
    void closeSocket(int socket);
    // Shuts every socket of the transfer (abort() and the idle time-out).
    void shutSockets();

    std::atomic<bool> m_aborted{false};
    std::mutex m_mutex;
    std::set<int> m_sockets;
};

// Sends one message over SMTP (libcurl): connect; EHLO (HELO when refused); STARTTLS when the server
// offers it (TLS 1.2 or later, chain and host name verified, else the send fails); AUTH LOGIN with
// the login when the server offers LOGIN (never another mechanism), else no login; MAIL FROM, RCPT
// TO for every recipient (one refused fails the send before DATA), DATA, QUIT. Before the message,
// a first short exchange (EHLO, STARTTLS, EHLO, NOOP, QUIT) learns what the server offers.
//
// Blocks until the server took the message (Sent: its 2xx reply to the end of the data), the send
// failed or it was aborted; run it off the user-interface thread. Attachments are opened before
// connecting: one that cannot be opened fails the send with nothing sent. No proxy is used. The
// environment variable LUMAREST_CA_BUNDLE names a PEM file of certificates trusted in place of the
// system's (for tests).
SmtpResult sendMail(const SmtpRequest& request, SmtpAbort* abort = nullptr);

} // namespace lumarest
