#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace lumarest {

// An HTTP proxy: plain addresses go to it as requests, https ones through a tunnel it opens.
struct HttpProxy {
    QString host;
    int port = 0;
};

// One GET. Only http and https addresses are fetched; https with TLS 1.2 or later, the server's
// certificate chain and host name verified against the system's trusted roots (or, in their place,
// the PEM file named by the environment variable LUMAREST_CA_BUNDLE). Redirects are not followed.
struct HttpRequest {
    // As the user typed it: blanks and characters beyond ASCII are percent-encoded (UTF-8) as a
    // browser does, and blanks around the address are dropped.
    QString url;
    // None: a direct connection, whatever proxies the environment names.
    std::optional<HttpProxy> proxy;
    // Basic credentials for the address's server (never for the proxy); none when the name is empty.
    QString userName;
    QString password;
    // A body longer than this fails the transfer as soon as it passes it (at once when the server
    // announces a longer one); negative for no limit.
    qint64 maxBodyBytes = -1;
};

struct HttpResult {
    // The whole body arrived with a 2xx status (and, for a file, replaced the file).
    bool succeeded = false;
    // The server's status; 0 when none came.
    long statusCode = 0;
    // Why it failed, in plain words the user can act on ("The server answered \"404 Not Found\":
    // there is no file at this address.").
    QString cause;
    // It failed because the body was longer than the request's maxBodyBytes.
    bool tooLarge = false;
    // The body of a GET into memory.
    QByteArray body;
};

class HttpTransfer;

// The program's HTTP client: one GET at a time, run on a worker thread, so the event loop goes on
// meanwhile (windows repaint, timers fire, a close request is answered). Progress and the end of
// a transfer arrive as signals on the client's own thread.
//
// Every request says Accept "text/html, */*" and User-Agent "Mozilla/3.0 (compatible; Indy
// Library)" over HTTP/1.1. A transfer fails after 30 seconds without a connection or 60 seconds
// without a byte.
class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject* parent = nullptr);
    // Ends a running transfer as abort() does.
    ~HttpClient() override;

    // Starts a GET whose body is kept in memory (HttpResult::body). Ignored while one runs.
    void get(const HttpRequest& request);
    // Starts a GET whose body replaces the file: nothing is written before a 2xx status, the body
    // goes to a temporary file beside the target, and the target is replaced only by a complete
    // body. A failed or aborted transfer leaves no trace and an existing file as it was. The file
    // gets no execute permission. Ignored while a transfer runs.
    void getToFile(const HttpRequest& request, const QString& fileName);

    // A transfer has started and neither finished nor been aborted.
    bool isRunning() const { return m_transfer != nullptr; }
    // Ends the running transfer at once: its connection is closed, what it wrote is removed, and no
    // finished() follows. False when there was none, or when it had already come to its end and
    // finished() is on its way (a file it fetched stays).
    bool abort();

signals:
    // The body starts: its length as the server announced it, -1 when it did not.
    void workBegin(qint64 expectedBytes);
    // Bytes of the body received so far (a few times a second at most).
    void work(qint64 bytesSoFar);
    // What the connection is doing ("Connecting to ...", "Connected.", ...).
    void status(const QString& text);
    // The transfer ended, successfully or not (never after abort()).
    void finished(const lumarest::HttpResult& result);

private:
    friend class HttpTransfer;
    void start(const HttpRequest& request, const QString& fileName);
    void transferEnded();

    std::unique_ptr<HttpTransfer> m_transfer;
};

} // namespace lumarest
