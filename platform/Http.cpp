#include "platform/Http.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace lumarest {
namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallTimeoutSeconds = 60;
// Progress reaches the client's thread at most this often, so a fast transfer never floods its
// event loop.
constexpr auto kProgressInterval = std::chrono::milliseconds(50);
constexpr int kPollMilliseconds = 1000;
// Large reads keep a fast transfer from spending its time in calls per piece.
constexpr long kReceiveBufferBytes = 512 * 1024;

const char* const kAcceptHeader = "Accept: text/html, */*";
const char* const kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";
const char* const kCaBundleVariable = "LUMAREST_CA_BUNDLE";

constexpr QFileDevice::Permissions kExecutePermissions =
    QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;

void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isSuccessStatus(long status) {
    return status >= 200 && status < 300;
}

// A text of the network (an address, a server's words) cut short enough for a line or two.
QString shortened(const QString& text) {
    constexpr qsizetype kLongest = 100;
    return text.size() > kLongest ? text.left(kLongest - 3) + QStringLiteral("...") : text;
}

// The address as a browser sends it: blanks around it dropped, blanks and characters beyond ASCII
// in it percent-encoded (UTF-8), a host outside ASCII in its ASCII form; none when it is no http or
// https address with a host.
std::optional<QByteArray> webAddress(const QString& typed, QString* cause) {
    const QUrl url(typed.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) {
        *cause = QStringLiteral("\"%1\" is not a valid web address.").arg(shortened(typed));
        return std::nullopt;
    }
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        *cause = QStringLiteral("Only http:// and https:// addresses can be downloaded.");
        return std::nullopt;
    }
    return url.toEncoded(QUrl::RemoveFragment);
}

QByteArray curlInfoText(CURL* easy, CURLINFO info) {
    const char* text = nullptr;
    curl_easy_getinfo(easy, info, &text);
    return QByteArray(text);
}

// "404 Not Found": the status and the reason the server gave, printable ASCII only.
QString statusText(long status, const QByteArray& reason) {
    QString text = QString::number(status);
    QByteArray printable;
    for (const char c : reason.left(80))
        if (c >= 32 && c < 127) printable += c;
    if (!printable.trimmed().isEmpty()) text += ' ' + QString::fromLatin1(printable.trimmed());
    return text;
}

// What a status other than 2xx tells the user.
QString statusCause(long status, const QByteArray& reason, const QString& movedTo) {
    const QString answered = QStringLiteral("The server answered \"%1\"").arg(statusText(status, reason));
    if (status >= 300 && status < 400)
        return movedTo.isEmpty()
                   ? answered + QStringLiteral(": the file has moved, and moved files are not followed.")
                   : answered + QStringLiteral(": the file has moved to %1. Enter that address instead.")
                                    .arg(shortened(movedTo));
    switch (status) {
    case 401:
        return answered + QStringLiteral(": it needs a login name and password, or refused the ones given.");
    case 403:
        return answered + QStringLiteral(": it does not give out this file.");
    case 404:
    case 410:
        return answered + QStringLiteral(": there is no file at this address.");
    case 407:
        return QStringLiteral("The proxy server answered \"%1\": it asks for a login, which Lumarest "
                              "Notepad cannot give it.")
            .arg(statusText(status, reason));
    default:
        if (status >= 500)
            return answered + QStringLiteral(": it could not deliver the file. Try again later.");
        return answered + '.';
    }
}

// "http://host:port" for libcurl, or nothing when the host or port cannot name a proxy (a host
// with a user name or path in it, a port out of range).
std::optional<QByteArray> proxyAddress(const HttpProxy& proxy) {
    if (proxy.port < 1 || proxy.port > 65535) return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(proxy.host, QUrl::StrictMode);
    url.setPort(proxy.port);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return url.toEncoded();
}

// The file a download replaces. The body goes to a new file beside the target, which takes the
// target's place only on commit(); destroyed before that, it is removed and the target stays as it
// was. Unlike QSaveFile it does not wait for the disk before the rename: that wait would cost a big
// download as long as its transfer, and a download lost to a power failure is fetched again.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString& target) {
        // Like any editor's save, a link is followed: its target is replaced, the link stays.
        const QFileInfo info(target);
        m_target = info.isSymLink() ? info.symLinkTarget() : target;
    }
    ~ReplacingFile() {
        if (m_committed || m_file.fileName().isEmpty()) return;
        m_file.close();
        QFile::remove(m_file.fileName());
    }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the new file. An existing target that may not be written is refused, as a save
    // would refuse it; the new file has the target's permissions or, for a new target, the
    // default ones, either without execute permission: a download is data, never a program.
    bool open() {
        const QFileInfo target(m_target);
        if (target.isDir() || (target.exists() && !target.isWritable())) {
            m_error = QStringLiteral("The file %1 cannot be written.").arg(m_target);
            return false;
        }
        constexpr QFileDevice::Permissions kReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                        QFileDevice::ReadOther | QFileDevice::WriteOther;
        const QString stem =
            target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.');
        for (int attempt = 0; attempt < 100 && !m_file.isOpen(); ++attempt) {
            m_file.setFileName(stem + QString::number(QRandomGenerator::global()->generate(), 36));
            // The process's umask applies, as to any new file.
            if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kReadWrite) && !m_file.exists())
                break;
        }
        if (!m_file.isOpen()) {
            m_error =
                QStringLiteral("The file %1 cannot be written: %2").arg(m_target, m_file.errorString());
            m_file.setFileName(QString());
            return false;
        }
        if (target.exists()) m_file.setPermissions(target.permissions() & ~kExecutePermissions);
        return true;
    }
    bool write(const char* data, qint64 length) { return m_file.write(data, length) == length; }
    // Puts the new file in the target's place.
    bool commit() {
        m_file.close();
        if (m_file.error() != QFileDevice::NoError) {
            m_error =
                QStringLiteral("The file %1 cannot be written: %2").arg(m_target, m_file.errorString());
            return false;
        }
        // rename() replaces an existing target in one step: a reader sees the old file or the new.
        if (std::rename(QFile::encodeName(m_file.fileName()).constData(),
                        QFile::encodeName(m_target).constData()) != 0) {
            m_error = QStringLiteral("The file %1 cannot be replaced.").arg(m_target);
            return false;
        }
        m_committed = true;
        return true;
    }
    QString errorString() const { return m_error; }

private:
    QString m_target;
    QFile m_file;
    bool m_committed = false;
    QString m_error;
};

} // namespace

// One GET: the libcurl handles, what the worker thread learns, and the thread itself. The client's
// thread creates and destroys it; in between only the worker touches the handles and the file.
class HttpTransfer {
public:
    HttpTransfer(HttpClient* client, const HttpRequest& request, const QString& fileName, quint64 id);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    void start() {
        m_thread = std::thread([this] { run(); });
    }
    // Ends the transfer as soon as the worker notices (at once when it waits on the network) and
    // waits for the worker to end. False when the transfer had already come to its end (its
    // report is on the way) and is left as it ended.
    bool abort();
    void join() {
        if (m_thread.joinable()) m_thread.join();
    }
    quint64 id() const { return m_id; }
    HttpResult& result() { return m_result; }

private:
    void configure(const HttpRequest& request);
    void run();
    CURLcode perform();
    void decideResult(CURLcode code);
    // Why the network library gave up, in plain words.
    QString failureCause(CURLcode code) const;
    // The end of the transfer, unless it was aborted first: a complete body replaces the file.
    bool complete();
    void reportProgress(bool force);
    bool takeBody(const char* data, size_t length);
    bool startBody();
    // Runs a member of the client on its own thread, unless this transfer has ended meanwhile.
    template <typename Call> void post(Call call);

    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);

    HttpClient* m_client;
    const quint64 m_id;
    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    curl_slist* m_headers = nullptr;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    std::unique_ptr<ReplacingFile> m_file;
    qint64 m_maxBodyBytes = -1;
    QString m_connectHost;
    // The proxy, when the request goes through one ("host port N").
    QString m_proxyName;
    // Set when the request cannot be made at all (a proxy that names no server).
    QString m_setupError;

    // Abort and the end of the transfer exclude each other: whichever comes first stands.
    std::mutex m_endLock;
    std::atomic<bool> m_aborted{false};
    bool m_ended = false;
    std::thread m_thread;

    // The worker's own state.
    bool m_bodyStarted = false;
    qint64 m_received = 0;
    // The reason phrase of the last status line (a proxy's answer to CONNECT, then the server's).
    QByteArray m_reason;
    enum class Phase { Resolving, Connecting, Connected } m_phase = Phase::Resolving;
    std::chrono::steady_clock::time_point m_lastProgress;
    HttpResult m_result;
};

HttpTransfer::HttpTransfer(HttpClient* client, const HttpRequest& request, const QString& fileName,
                           quint64 id)
    : m_client(client), m_id(id), m_maxBodyBytes(request.maxBodyBytes) {
    initialiseCurl();
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
    if (!fileName.isEmpty()) m_file = std::make_unique<ReplacingFile>(fileName);
    configure(request);
}

HttpTransfer::~HttpTransfer() {
    join();
    // The connection closes here; a file not committed is removed with its temporary name.
    if (m_multi) curl_multi_cleanup(m_multi);
    if (m_easy) curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_headers);
}

void HttpTransfer::configure(const HttpRequest& request) {
    CURL* easy = m_easy;
    const std::optional<QByteArray> address = webAddress(request.url, &m_setupError);
    curl_easy_setopt(easy, CURLOPT_URL, address.value_or(QByteArray()).constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    m_headers = curl_slist_append(m_headers, kAcceptHeader);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headers);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);

    curl_easy_setopt(easy, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caBundle = qgetenv(kCaBundleVariable);
    if (!caBundle.isEmpty()) {
        // In place of the system's roots, not beside them.
        curl_easy_setopt(easy, CURLOPT_CAINFO, caBundle.constData());
        curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }

    // The environment's proxies (http_proxy, https_proxy, all_proxy, no_proxy) never apply: the
    // request goes where the caller says.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    m_connectHost = QUrl(QString::fromLatin1(address.value_or(QByteArray()))).host();
    if (request.proxy) {
        const std::optional<QByteArray> proxy = proxyAddress(*request.proxy);
        if (!proxy && m_setupError.isEmpty())
            m_setupError = QStringLiteral("The proxy settings name no valid server and port.");
        curl_easy_setopt(easy, CURLOPT_PROXY, proxy.value_or(QByteArray()).constData());
        curl_easy_setopt(easy, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        m_connectHost = request.proxy->host;
        m_proxyName = QStringLiteral("%1 port %2").arg(request.proxy->host).arg(request.proxy->port);
    } else {
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }

    // The server's credentials only: curl sends them as Authorization, never to the proxy.
    if (!request.userName.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(easy, CURLOPT_USERNAME, request.userName.toUtf8().constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, request.password.toUtf8().constData());
    }
}

template <typename Call> void HttpTransfer::post(Call call) {
    HttpClient* client = m_client;
    const quint64 id = m_id;
    QMetaObject::invokeMethod(
        client,
        [client, id, call] {
            if (client->m_transfer && client->m_transfer->id() == id) call(client);
        },
        Qt::QueuedConnection);
}

void HttpTransfer::run() {
    if (!m_setupError.isEmpty()) {
        m_result.cause = m_setupError;
    } else {
        post([host = m_connectHost](HttpClient* client) {
            emit client->status(QStringLiteral("Resolving host name %1.").arg(host));
        });
        decideResult(perform());
    }
    if (!complete()) return;
    reportProgress(true);
    post([](HttpClient* client) {
        emit client->status(QStringLiteral("Disconnected."));
        client->transferEnded();
    });
}

void HttpTransfer::decideResult(CURLcode code) {
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_result.statusCode);
    if (m_result.statusCode != 0 && !isSuccessStatus(m_result.statusCode)) {
        m_result.cause = statusCause(m_result.statusCode, m_reason,
                                     QString::fromUtf8(curlInfoText(m_easy, CURLINFO_REDIRECT_URL)));
    } else if (m_result.tooLarge) {
        m_result.cause = QStringLiteral("The file is larger than %1 bytes, the most this download takes.")
                             .arg(m_maxBodyBytes);
    } else if (code == CURLE_WRITE_ERROR && m_file && !m_file->errorString().isEmpty()) {
        m_result.cause = m_file->errorString();
    } else if (code != CURLE_OK) {
        m_result.cause = failureCause(code);
    } else if (!startBody()) {
        // An empty body still makes its file; a file that cannot be made fails.
        m_result.cause = m_file->errorString();
    } else {
        m_result.succeeded = true;
    }
}

QString HttpTransfer::failureCause(CURLcode code) const {
    const QString server = m_proxyName.isEmpty() ? QStringLiteral("The server %1").arg(m_connectHost)
                                                 : QStringLiteral("The proxy server %1").arg(m_proxyName);
    long connectStatus = 0;
    curl_easy_getinfo(m_easy, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
    if (connectStatus != 0 && !isSuccessStatus(connectStatus))
        return QStringLiteral("The proxy server %1 would not connect to the web server: it answered \"%2\".")
            .arg(m_proxyName, statusText(connectStatus, m_reason));
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("Only http:// and https:// addresses can be downloaded.");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("The address is not a valid web address.");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("The proxy server %1 cannot be found. Check the proxy settings.")
            .arg(m_proxyName);
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("The server %1 cannot be found. Check the address and the connection to the "
                              "internet.")
            .arg(m_connectHost);
    case CURLE_COULDNT_CONNECT:
        return m_proxyName.isEmpty()
                   ? server + QStringLiteral(" cannot be reached: it refused the connection, or the network "
                                             "is down.")
                   : server +
                         QStringLiteral(" cannot be reached: it may be down. Check the proxy settings.");
    case CURLE_OPERATION_TIMEDOUT:
        return m_phase == Phase::Connected
                   ? server + QStringLiteral(" stopped answering: nothing came for %1 seconds.")
                                  .arg(kStallTimeoutSeconds)
                   : server +
                         QStringLiteral(" did not answer within %1 seconds.").arg(kConnectTimeoutSeconds);
    case CURLE_PEER_FAILED_VERIFICATION: {
        long verification = 0;
        curl_easy_getinfo(m_easy, CURLINFO_SSL_VERIFYRESULT, &verification);
        // 0: the chain is trusted, so the name did not match; 10: X509_V_ERR_CERT_HAS_EXPIRED.
        if (verification == 0)
            return QStringLiteral("The server's certificate was issued for another name than %1: the "
                                  "connection would not be safe.")
                .arg(QUrl(QString::fromUtf8(curlInfoText(m_easy, CURLINFO_EFFECTIVE_URL))).host());
        if (verification == 10)
            return QStringLiteral("The server's certificate has expired: the connection would not be safe.");
        return QStringLiteral("The server's certificate is not trusted (no authority this computer trusts "
                              "signed it): the connection would not be safe.");
    }
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("A secure connection to the server cannot be made.");
    case CURLE_GOT_NOTHING:
        return server + QStringLiteral(" closed the connection without answering.");
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("The connection ended before the whole file had arrived.");
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QStringLiteral("The connection to %1 broke off.").arg(m_connectHost);
    default:
        return QStringLiteral("The download failed: %1")
            .arg(QString::fromUtf8(m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(code)));
    }
}

bool HttpTransfer::complete() {
    const std::lock_guard<std::mutex> lock(m_endLock);
    if (m_aborted) return false;
    m_ended = true;
    if (!m_file) return true;
    // Put in place here, away from the client's thread; a file not committed is removed.
    if (m_result.succeeded && !m_file->commit()) {
        m_result.succeeded = false;
        m_result.cause = m_file->errorString();
    }
    m_file.reset();
    return true;
}

CURLcode HttpTransfer::perform() {
    CURLcode code = CURLE_OK;
    curl_multi_add_handle(m_multi, m_easy);
    int running = 1;
    while (running && !m_aborted) {
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        reportProgress(false);
        if (!running || m_aborted) break;
        if (curl_multi_poll(m_multi, nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    curl_multi_remove_handle(m_multi, m_easy);
    return code;
}

void HttpTransfer::reportProgress(bool force) {
    curl_off_t resolved = 0, connected = 0;
    curl_easy_getinfo(m_easy, CURLINFO_NAMELOOKUP_TIME_T, &resolved);
    curl_easy_getinfo(m_easy, CURLINFO_CONNECT_TIME_T, &connected);
    if (m_phase == Phase::Resolving && (resolved > 0 || connected > 0)) {
        m_phase = Phase::Connecting;
        post([host = m_connectHost](HttpClient* client) {
            emit client->status(QStringLiteral("Connecting to %1.").arg(host));
        });
    }
    if (m_phase == Phase::Connecting && connected > 0) {
        m_phase = Phase::Connected;
        post([](HttpClient* client) { emit client->status(QStringLiteral("Connected.")); });
    }
    if (!m_bodyStarted) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastProgress < kProgressInterval) return;
    m_lastProgress = now;
    post([received = m_received](HttpClient* client) { emit client->work(received); });
}

size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    const size_t length = size * count;
    const QByteArray line(data, qsizetype(length));
    // "HTTP/1.1 404 Not Found": the reason is what follows the status.
    if (line.startsWith("HTTP/")) {
        const QByteArrayList parts = line.trimmed().split(' ');
        static_cast<HttpTransfer*>(self)->m_reason = parts.mid(2).join(' ');
    }
    return length;
}

size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    const size_t length = size * count;
    // Anything short of the whole piece makes libcurl end the transfer with a write error.
    return static_cast<HttpTransfer*>(self)->takeBody(data, length) ? length : 0;
}

bool HttpTransfer::takeBody(const char* data, size_t length) {
    if (m_aborted) return false;
    if (!m_bodyStarted) {
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_result.statusCode);
        // An error page or a redirect is never written anywhere.
        if (!isSuccessStatus(m_result.statusCode) || !startBody()) return false;
    }
    if (m_maxBodyBytes >= 0 && m_received + qint64(length) > m_maxBodyBytes) {
        m_result.tooLarge = true;
        return false;
    }
    if (m_file) {
        if (!m_file->write(data, qint64(length))) return false;
    } else {
        m_result.body.append(data, qsizetype(length));
    }
    m_received += qint64(length);
    return true;
}

bool HttpTransfer::startBody() {
    if (m_bodyStarted) return true;
    curl_off_t expected = -1;
    curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    // A body announced longer than the limit is not waited for (and makes no file).
    if (m_maxBodyBytes >= 0 && expected > m_maxBodyBytes) {
        m_result.tooLarge = true;
        return false;
    }
    if (m_file && !m_file->open()) return false;
    m_bodyStarted = true;
    post([expected = qint64(expected)](HttpClient* client) { emit client->workBegin(expected); });
    return true;
}

bool HttpTransfer::abort() {
    {
        const std::lock_guard<std::mutex> lock(m_endLock);
        if (m_ended) return false;
        m_aborted = true;
    }
    curl_multi_wakeup(m_multi);
    join();
    return true;
}

// ---- the client ---------------------------------------------------------------------------------

HttpClient::HttpClient(QObject* parent) : QObject(parent) {}

HttpClient::~HttpClient() {
    // Whatever state it is in, the transfer ends with its client.
    if (m_transfer) m_transfer->abort();
}

void HttpClient::get(const HttpRequest& request) {
    start(request, QString());
}

void HttpClient::getToFile(const HttpRequest& request, const QString& fileName) {
    start(request, fileName);
}

void HttpClient::start(const HttpRequest& request, const QString& fileName) {
    if (m_transfer) return;
    static quint64 lastId = 0;
    m_transfer = std::make_unique<HttpTransfer>(this, request, fileName, ++lastId);
    m_transfer->start();
}

bool HttpClient::abort() {
    if (!m_transfer || !m_transfer->abort()) return false;
    m_transfer.reset();
    return true;
}

void HttpClient::transferEnded() {
    std::unique_ptr<HttpTransfer> transfer = std::move(m_transfer);
    transfer->join();
    const HttpResult result = std::move(transfer->result());
    transfer.reset();
    emit finished(result);
}

} // namespace lumarest
