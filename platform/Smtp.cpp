#include "platform/Smtp.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QSet>
#include <arpa/inet.h>
#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace lumarest {

// ---- aborting --------------------------------------------------------------------------------------

void SmtpAbort::abort() {
    m_aborted = true;
    shutSockets();
}

void SmtpAbort::shutSockets() {
    const std::lock_guard lock(m_mutex);
    // The transfer blocked on one of them wakes at once and fails; nothing more can be written.
    for (const int socket : m_sockets)
        ::shutdown(socket, SHUT_RDWR);
}

bool SmtpAbort::addSocket(int socket) {
    const std::lock_guard lock(m_mutex);
    if (m_aborted) return false;
    m_sockets.insert(socket);
    return true;
}

void SmtpAbort::closeSocket(int socket) {
    const std::lock_guard lock(m_mutex);
    m_sockets.erase(socket);
    ::close(socket);
}

namespace {

bool isLoopback(const in_addr& ip) {
    return (ntohl(ip.s_addr) >> 24) == 127;
}

bool isLoopback(const in6_addr& ip) {
    return IN6_IS_ADDR_LOOPBACK(&ip) || (IN6_IS_ADDR_V4MAPPED(&ip) && ip.s6_addr[12] == 127);
}

bool isLoopback(const curl_sockaddr& address) {
    if (address.family == AF_INET)
        return isLoopback(reinterpret_cast<const sockaddr_in*>(&address.addr)->sin_addr);
    if (address.family == AF_INET6)
        return isLoopback(reinterpret_cast<const sockaddr_in6*>(&address.addr)->sin6_addr);
    return false;
}

// An address as libcurl reports it ("127.0.0.1", "::1").
bool isLoopbackText(const char* text) {
    in_addr ip4{};
    in6_addr ip6{};
    if (!text) return false;
    if (inet_pton(AF_INET, text, &ip4) == 1) return isLoopback(ip4);
    return inet_pton(AF_INET6, text, &ip6) == 1 && isLoopback(ip6);
}

} // namespace

// libcurl's socket callbacks for one connection: every socket is known to the transfer's abort, and
// where a password would cross the network in the clear, only a connection to this machine is made.
struct SmtpSockets {
    explicit SmtpSockets(SmtpAbort& abort) : abort(abort) {}

    SmtpAbort& abort;
    // Refuse every address but the loopback ones; refusedRemote once one was refused.
    bool loopbackOnly = false;
    bool refusedRemote = false;

    static curl_socket_t open(void* self, curlsocktype, curl_sockaddr* address) {
        auto* sockets = static_cast<SmtpSockets*>(self);
        if (sockets->loopbackOnly && !isLoopback(*address)) {
            sockets->refusedRemote = true;
            return CURL_SOCKET_BAD;
        }
        const int socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (socket < 0) return CURL_SOCKET_BAD;
        if (!sockets->abort.addSocket(socket)) {
            ::close(socket);
            return CURL_SOCKET_BAD;
        }
        return socket;
    }
    static int close(void* self, curl_socket_t socket) {
        static_cast<SmtpSockets*>(self)->abort.closeSocket(socket);
        return 0;
    }
    // Every socket of the transfer shut: whatever waits on one wakes and fails.
    void shutAll() { abort.shutSockets(); }
};

namespace {

// ---- the message ------------------------------------------------------------------------------------

constexpr int kLineLimit = 76;         // encoded lines, as MIME asks
constexpr qsizetype kBase64Bytes = 57; // one base64 line

QByteArray withCrLf(const QByteArray& line) {
    return line + "\r\n";
}

// Quoted-printable (RFC 2045): every line end of the text becomes CR LF, lines are broken softly
// ("=" at the end) before 76 characters, and blanks at a line's end are encoded so that no
// transport can strip them.
QByteArray quotedPrintable(const QByteArray& text) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    int column = 0;
    const auto put = [&](const QByteArray& piece) {
        if (column + piece.size() > kLineLimit - 1) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
            column = 0;
            continue;
        }
        const bool atLineEnd = i + 1 == text.size() || text[i + 1] == '\r' || text[i + 1] == '\n';
        const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atLineEnd);
        if (literal) {
            put(QByteArray(1, char(c)));
        } else {
            const char encoded[] = {'=', hex[c >> 4], hex[c & 15]};
            put(QByteArray(encoded, 3));
        }
    }
    return out;
}

// A quoted-string parameter value where the name is printable ASCII; otherwise RFC 2231's
// UTF-8 form (name*=UTF-8''...), which also keeps control characters of a file name out of the
// header.
QByteArray filenameParameter(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 32 && c <= 126; });
    if (plain) {
        QByteArray quoted = utf8;
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return "filename=\"" + quoted + '"';
    }
    return "filename*=UTF-8''" + utf8.toPercentEncoding("!#$&+^`|~", "'*%()<>@,;:\\\"/[]?={} ");
}

QByteArray attachmentHeader(const MailAttachment& attachment, const QByteArray& boundary) {
    const QString type =
        QMimeDatabase().mimeTypeForFile(attachment.name, QMimeDatabase::MatchExtension).name();
    return "\r\n--" + boundary + "\r\n" + withCrLf("Content-Type: " + type.toLatin1()) +
           withCrLf("Content-Transfer-Encoding: base64") + withCrLf("Content-Disposition: attachment;") +
           withCrLf(' ' + filenameParameter(attachment.name)) + "\r\n";
}

QByteArray newBoundary() {
    // "=_" never occurs in quoted-printable or base64 text, so no part can hold the boundary.
    QByteArray random(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), 4);
    return "=_Lumarest_" + random.toHex();
}

// What the transfer reads after DATA: the header, the text, then each attachment's file in base64,
// read from its file piece by piece while the data goes out.
class MessageSource {
public:
    // Opens the attachments; false (and the cause) when one cannot be opened.
    bool open(const SmtpRequest& request, QString* cause) {
        QByteArray head;
        for (const QByteArray& header : request.headers)
            head += withCrLf(header);
        head += withCrLf("MIME-Version: 1.0");
        const QByteArray textHeader = withCrLf("Content-Type: text/plain; charset=UTF-8") +
                                      withCrLf("Content-Transfer-Encoding: quoted-printable") + "\r\n";
        const QByteArray text = quotedPrintable(request.text);
        if (request.attachments.isEmpty()) {
            m_pieces.push_back({head + textHeader + text, nullptr});
            return true;
        }
        const QByteArray boundary = newBoundary();
        head +=
            withCrLf("Content-Type: multipart/mixed;") + withCrLf(" boundary=\"" + boundary + '"') + "\r\n";
        m_pieces.push_back({head + "--" + boundary + "\r\n" + textHeader + text, nullptr});
        for (const MailAttachment& attachment : request.attachments) {
            auto file = std::make_shared<QFile>(attachment.path);
            const bool isFolder = QFileInfo(attachment.path).isDir();
            if (isFolder || !file->open(QIODevice::ReadOnly)) {
                *cause = QStringLiteral("Cannot read the attachment %1: %2")
                             .arg(attachment.path,
                                  isFolder ? QStringLiteral("it is a folder") : file->errorString());
                return false;
            }
            m_pieces.push_back({attachmentHeader(attachment, boundary), nullptr});
            m_pieces.push_back({QByteArray(), file});
        }
        m_pieces.push_back({"\r\n--" + boundary + "--\r\n", nullptr});
        return true;
    }

    // libcurl's read callback: up to size bytes, 0 at the end, CURL_READFUNC_ABORT when a file
    // could not be read.
    size_t read(char* buffer, size_t size) {
        while (m_pendingAt >= m_pending.size()) {
            if (m_next >= m_pieces.size()) return 0;
            if (!fill()) return CURL_READFUNC_ABORT;
        }
        const size_t count = std::min(size, size_t(m_pending.size() - m_pendingAt));
        memcpy(buffer, m_pending.constData() + m_pendingAt, count);
        m_pendingAt += qsizetype(count);
        return count;
    }

    QString readError() const { return m_readError; }

private:
    struct Piece {
        QByteArray bytes;
        std::shared_ptr<QFile> file; // base64 of the file's contents instead of bytes
        bool startedLines = false;
    };

    // The next bytes to send into m_pending.
    bool fill() {
        m_pending.clear();
        m_pendingAt = 0;
        Piece& piece = m_pieces[m_next];
        if (!piece.file) {
            m_pending = piece.bytes;
            ++m_next;
            return true;
        }
        const QByteArray chunk = piece.file->read(kBase64Bytes * 1024);
        if (chunk.isEmpty()) {
            if (piece.file->error() != QFileDevice::NoError || !piece.file->atEnd()) {
                m_readError = QStringLiteral("Cannot read the attachment %1: %2")
                                  .arg(piece.file->fileName(), piece.file->errorString());
                return false;
            }
            ++m_next;
            return true;
        }
        // Lines are joined by CR LF: the line end before the next boundary belongs to the boundary.
        for (qsizetype at = 0; at < chunk.size(); at += kBase64Bytes) {
            if (piece.startedLines) m_pending += "\r\n";
            piece.startedLines = true;
            m_pending += chunk.mid(at, kBase64Bytes).toBase64();
        }
        return true;
    }

    std::vector<Piece> m_pieces;
    size_t m_next = 0;
    QByteArray m_pending;
    qsizetype m_pendingAt = 0;
    QString m_readError;
};

// ---- the conversation -------------------------------------------------------------------------------

// What the server said, followed through libcurl's protocol trace: what its EHLO offers and its last
// reply. Only command names are looked at on the way out, so the login never lands here.
class Conversation {
public:
    static int trace(CURL*, curl_infotype type, char* data, size_t size, void* self) {
        auto* conversation = static_cast<Conversation*>(self);
        const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
        if (type == CURLINFO_HEADER_OUT)
            conversation->commandSent(line);
        else if (type == CURLINFO_HEADER_IN)
            conversation->replyLine(line);
        return 0;
    }

    bool offersStartTls() const { return m_startTls; }
    bool offersLogin() const { return m_mechanisms.contains("LOGIN"); }
    // The reply that refused the exchange (4xx or 5xx, its lines joined), when the last reply before
    // the end did; the server's goodbye after a failure does not count.
    QString refusal() const { return QString::fromUtf8(m_refusal.join('\n')); }

private:
    void commandSent(const QByteArray& line) {
        static const QSet<QByteArray> commands = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL",
                                                  "RCPT", "DATA", "NOOP",     "QUIT", "RSET"};
        const qsizetype space = line.indexOf(' ');
        const QByteArray name = (space < 0 ? line : line.left(space)).toUpper();
        // The lines of a login are no commands: the last command stays AUTH.
        if (!commands.contains(name)) return;
        m_command = name;
        m_reply.clear();
        if (name == "EHLO") m_mechanisms.clear();
    }

    void replyLine(const QByteArray& line) {
        if (m_replyComplete) m_reply.clear();
        m_reply.append(line);
        // "250-..." continues the reply, "250 ..." ends it.
        m_replyComplete = line.size() < 4 || line[3] != '-';
        if (m_replyComplete && m_command != "QUIT") {
            const char code = line.isEmpty() ? 0 : line[0];
            m_refusal = code == '4' || code == '5' ? m_reply : QList<QByteArray>();
        }
        if (m_command != "EHLO" || !line.startsWith("250")) return;
        const QByteArray keywords = line.mid(4).toUpper();
        if (keywords == "STARTTLS") m_startTls = true;
        if (keywords.startsWith("AUTH ") || keywords.startsWith("AUTH="))
            for (const QByteArray& mechanism : keywords.mid(5).split(' '))
                if (!mechanism.isEmpty()) m_mechanisms.insert(mechanism);
    }

    QByteArray m_command;
    QList<QByteArray> m_reply;
    bool m_replyComplete = false;
    QList<QByteArray> m_refusal;
    bool m_startTls = false;
    QSet<QByteArray> m_mechanisms;
};

// What the server says besides its replies (the answer to NOOP) is of no use here.
size_t ignoreReply(char*, size_t size, size_t count, void*) {
    return size * count;
}

size_t readMessage(char* buffer, size_t size, size_t count, void* source) {
    return static_cast<MessageSource*>(source)->read(buffer, size * count);
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
template <typename T> using CurlPointer = std::unique_ptr<T, CurlDeleter>;

// One connection to the server with everything both exchanges share: the address, TLS with
// verification, no proxy, the time-outs, the trace and the abort.
//
// The idle time-out is kept here rather than by libcurl: once it has passed, the connection is shut,
// so that libcurl does not wait again for the reply to the QUIT it sends on its way out.
class Exchange {
public:
    Exchange(const SmtpRequest& request, CURLU* url, SmtpAbort& abort)
        : m_abort(abort), m_sockets(abort), m_host(request.host.trimmed()),
          m_idleTimeout(std::max(1, request.idleTimeoutMs)), m_handle(curl_easy_init()) {
        CURL* h = m_handle.get();
        m_error[0] = 0;
        curl_easy_setopt(h, CURLOPT_CURLU, url);
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp");
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_error);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &ignoreReply);
        // Mail never goes through a proxy, also not one the environment names.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        const QByteArray bundle = qgetenv("LUMAREST_CA_BUNDLE");
        if (!bundle.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_CAINFO, bundle.constData());
            curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
        }
        // libcurl's own time-outs only stand behind this exchange's (see progress()).
        const long backstopSeconds = 2 * long((m_idleTimeout.count() + 999) / 1000) + 5;
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, backstopSeconds);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, backstopSeconds);
        curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Exchange::trace);
        curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Exchange::progress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &SmtpSockets::open);
        curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, &m_sockets);
        curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &SmtpSockets::close);
        curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, &m_sockets);
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    CURL* handle() const { return m_handle.get(); }
    const Conversation& conversation() const { return m_conversation; }
    SmtpSockets& sockets() { return m_sockets; }

    // Runs the exchange; the outcome with the cause of a failure.
    SmtpResult perform() {
        m_lastProgress = std::chrono::steady_clock::now();
        const CURLcode code = curl_easy_perform(m_handle.get());
        // The server took the message before an abort could stop it: it was sent.
        if (code == CURLE_OK) return {SmtpResult::Sent, QString()};
        if (m_abort.aborted()) return {SmtpResult::Aborted, QString()};
        if (m_sockets.refusedRemote) return {SmtpResult::Failed, clearPasswordRefused(m_host)};
        if (m_timedOut)
            return {SmtpResult::Failed,
                    QStringLiteral("The mail server %1 stopped answering: nothing came for %2 seconds.")
                        .arg(m_host)
                        .arg(m_idleTimeout.count() / 1000.0)};
        QString cause = m_conversation.refusal();
        if (cause.isEmpty()) cause = QString::fromUtf8(m_error[0] ? m_error : curl_easy_strerror(code));
        return {SmtpResult::Failed, cause};
    }

    // The cause of a send refused because the password would cross the network unencrypted.
    static QString clearPasswordRefused(const QString& host) {
        return QStringLiteral("The mail server %1 offers no encrypted connection (STARTTLS), so the "
                              "password was not sent: over the network it could be read by others.")
            .arg(host);
    }

private:
    // Every line and every piece of data in either direction is progress.
    static int trace(CURL* handle, curl_infotype type, char* data, size_t size, void* self) {
        auto* exchange = static_cast<Exchange*>(self);
        if (type != CURLINFO_TEXT) exchange->m_lastProgress = std::chrono::steady_clock::now();
        return Conversation::trace(handle, type, data, size, &exchange->m_conversation);
    }

    // Called by libcurl at least once a second while it waits, also for replies after the data.
    static int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* exchange = static_cast<Exchange*>(self);
        if (exchange->m_abort.aborted()) return 1;
        if (std::chrono::steady_clock::now() - exchange->m_lastProgress < exchange->m_idleTimeout) return 0;
        exchange->m_timedOut = true;
        exchange->m_sockets.shutAll();
        return 1;
    }

    SmtpAbort& m_abort;
    SmtpSockets m_sockets;
    Conversation m_conversation;
    const QString m_host;
    const std::chrono::milliseconds m_idleTimeout;
    std::chrono::steady_clock::time_point m_lastProgress = std::chrono::steady_clock::now();
    bool m_timedOut = false;
    char m_error[CURL_ERROR_SIZE];
    // Last, so that it goes first: closing the handle may still call back into the members above.
    CurlPointer<CURL> m_handle;
};

// The server's address as a URL; none (and the cause) for a name that cannot be one.
CurlPointer<CURLU> serverUrl(const SmtpRequest& request, QString* cause) {
    QString host = request.host.trimmed();
    if (host.isEmpty()) {
        *cause = QStringLiteral("No mail server is named.");
        return nullptr;
    }
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['))) host = '[' + host + ']';
    CurlPointer<CURLU> url(curl_url());
    const QByteArray port = QByteArray::number(request.port);
    if (curl_url_set(url.get(), CURLUPART_SCHEME, "smtp", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_HOST, host.toUtf8().constData(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PORT, port.constData(), 0) != CURLUE_OK) {
        *cause = QStringLiteral("\"%1\" is not a mail server's name.").arg(request.host);
        return nullptr;
    }
    return url;
}

} // namespace

SmtpResult sendMail(const SmtpRequest& request, SmtpAbort* abort) {
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady) return {SmtpResult::Failed, QStringLiteral("The network library could not start.")};
    SmtpAbort ownAbort;
    SmtpAbort& aborting = abort ? *abort : ownAbort;

    QString cause;
    if (request.recipients.isEmpty()) return {SmtpResult::Failed, QStringLiteral("No recipient is given.")};
    const CurlPointer<CURLU> url = serverUrl(request, &cause);
    if (!url) return {SmtpResult::Failed, cause};
    MessageSource message;
    if (!message.open(request, &cause)) return {SmtpResult::Failed, cause};

    // What the server offers decides TLS and the login; libcurl would otherwise carry on in the
    // clear when STARTTLS is refused, or give up on a server that offers other mechanisms only.
    bool startTls = false;
    bool login = false;
    {
        // Its connection is closed (QUIT) before the next one opens: a server may take one at a time.
        Exchange probe(request, url.get(), aborting);
        curl_easy_setopt(probe.handle(), CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        curl_easy_setopt(probe.handle(), CURLOPT_CUSTOMREQUEST, "NOOP");
        if (const SmtpResult probed = probe.perform(); !probed.sent()) return probed;
        startTls = probe.conversation().offersStartTls();
        login = !request.login.isEmpty() && probe.conversation().offersLogin();
        const char* connectedTo = nullptr;
        curl_easy_getinfo(probe.handle(), CURLINFO_PRIMARY_IP, &connectedTo);
        if (login && !startTls && !isLoopbackText(connectedTo))
            return {SmtpResult::Failed, Exchange::clearPasswordRefused(request.host.trimmed())};
    }

    Exchange send(request, url.get(), aborting);
    // The name may lead elsewhere this time: a password in the clear still goes only to this machine.
    send.sockets().loopbackOnly = login && !startTls;
    CURL* h = send.handle();
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(startTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    const QByteArray user = request.login.toUtf8();
    const QByteArray password = request.password.toUtf8();
    if (login) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, request.sender.constData());
    curl_slist* list = nullptr;
    for (const QByteArray& recipient : request.recipients) {
        curl_slist* longer = curl_slist_append(list, recipient.constData());
        if (!longer) {
            curl_slist_free_all(list);
            return {SmtpResult::Failed, QStringLiteral("Out of memory.")};
        }
        list = longer;
    }
    const CurlPointer<curl_slist> recipients(list);
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &readMessage);
    curl_easy_setopt(h, CURLOPT_READDATA, &message);
    SmtpResult result = send.perform();
    if (!result.sent() && !message.readError().isEmpty() && result.outcome != SmtpResult::Aborted)
        result.cause = message.readError();
    return result;
}

} // namespace lumarest
