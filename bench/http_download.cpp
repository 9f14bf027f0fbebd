// A 200 MB body from a web server on 127.0.0.1 into a file through the program's HTTP client while
// the event loop runs, against `curl -o` fetching the same body from the same server in the same
// run. Goals: at least 0.8 times curl's speed (speed_vs_curl), and the longest gap between ticks of
// a 10 ms timer during the transfer within 5 times the longest gap of the same timer left alone for
// as long (gap_ratio). The server is tests/support/http_peer.py under /usr/bin/python3.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "bench_support.h"
#include "platform/Application.h"
#include "platform/Http.h"

namespace {

constexpr qint64 kBodyBytes = 200 * benchsupport::kMegabyte;

class Server {
public:
    static Server& instance() {
        if (!s_server) s_server = new Server;
        return *s_server;
    }
    // Stops the server while the application object still lives.
    static void shutDown() {
        delete s_server;
        s_server = nullptr;
    }
    QString bodyUrl() const {
        return QStringLiteral("http://127.0.0.1:%1/big/%2").arg(m_port).arg(kBodyBytes);
    }
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private:
    Server() {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(LUMAREST_SOURCE_DIR "/tests/support/http_peer.py"),
                         QStringLiteral("server"), QStringLiteral("--root"), m_dir.path()});
        if (!m_process.waitForReadyRead(30000)) qFatal("the web peer did not start");
        const QByteArray first = m_process.readLine();
        m_port = first.mid(5).trimmed().toInt();
        if (!first.startsWith("port ") || m_port <= 0) qFatal("the web peer did not say its port");
    }
    ~Server() {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
    static inline Server* s_server = nullptr;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// The longest gap between ticks of a 10 ms timer while the event loop runs until `done`.
class TickWatch {
public:
    TickWatch() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longestMs = qMax(m_longestMs, m_sinceLast.restart()); });
    }
    void start() {
        m_longestMs = 0;
        m_sinceLast.start();
        m_timer.start();
    }
    qint64 stop() {
        m_timer.stop();
        return m_longestMs;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_longestMs = 0;
};

double curlSeconds(const QString& url, const QString& target) {
    QElapsedTimer elapsed;
    elapsed.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0) qFatal("curl failed");
    return double(elapsed.nsecsElapsed()) / 1e9;
}

void BM_HttpDownload(benchmark::State& state) {
    Server& server = Server::instance();
    lumarest::HttpClient client;
    TickWatch ticks;
    double httpSeconds = 0, baselineSeconds = 0, worstGapRatio = 0;
    for (auto _ : state) {
        baselineSeconds += curlSeconds(server.bodyUrl(), server.path("curl.bin"));

        QEventLoop loop;
        bool succeeded = false;
        const auto connection = QObject::connect(&client, &lumarest::HttpClient::finished, &loop,
                                                 [&](const lumarest::HttpResult& result) {
                                                     succeeded = result.succeeded;
                                                     loop.quit();
                                                 });
        lumarest::HttpRequest request;
        request.url = server.bodyUrl();
        QElapsedTimer elapsed;
        elapsed.start();
        ticks.start();
        client.getToFile(request, server.path("http.bin"));
        loop.exec();
        const qint64 busyGapMs = ticks.stop();
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        QObject::disconnect(connection);
        if (!succeeded || QFile(server.path("http.bin")).size() != kBodyBytes) {
            state.SkipWithError("the download failed");
            break;
        }
        httpSeconds += seconds;
        state.SetIterationTime(seconds);

        // The same timer with nothing else to do, for as long as the transfer took.
        QEventLoop idle;
        QTimer::singleShot(int(seconds * 1000), &idle, &QEventLoop::quit);
        ticks.start();
        idle.exec();
        const qint64 idleGapMs = ticks.stop();
        worstGapRatio = qMax(worstGapRatio, double(busyGapMs) / double(qMax<qint64>(idleGapMs, 1)));
    }
    const double n = double(state.iterations());
    state.counters["http_s"] = httpSeconds / n;
    state.counters["curl_s"] = baselineSeconds / n;
    state.counters["speed_vs_curl"] = baselineSeconds / httpSeconds;
    state.counters["gap_ratio"] = worstGapRatio;
}

BENCHMARK(BM_HttpDownload)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lumarest::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Server::shutDown();
    return 0;
}
