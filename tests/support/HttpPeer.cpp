/*
 * Starts the peer script as a child process, takes the port from the first line it prints, and
 * turns every later line of its standard output into a JSON event. m_pending holds bytes read but
 * not yet ended by a newline; start() and readOutput() share it, so a line cut in half by one read
 * is finished on a later one. events() drains the pipe on each call, and waitForEvent() repeats
 * that with the event loop running between tries.
 */
#include "support/HttpPeer.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

// The script gets its own path, the kind word ("server", "proxy" or "silent") and "--root", and
// then only the options that are set.
bool HttpPeer::start(Kind kind, const Options& options) {
    QStringList arguments{QStringLiteral(LUMAREST_SOURCE_DIR "/tests/support/http_peer.py"),
                          kind == Kind::Server  ? QStringLiteral("server")
                          : kind == Kind::Proxy ? QStringLiteral("proxy")
                                                : QStringLiteral("silent"),
                          QStringLiteral("--root"), options.root};
    if (!options.tls.certificate.isEmpty())
        arguments << "--cert" << options.tls.certificate << "--key" << options.tls.key;
    if (!options.user.isEmpty()) arguments << "--user" << options.user << "--password" << options.password;
    if (!options.ownHost.isEmpty()) arguments << "--own-host" << options.ownHost;
    // Only a server with a certificate gives "https" URLs; a proxy that has a certificate still
    // gives "http".
    m_tls = kind == Kind::Server && !options.tls.certificate.isEmpty();
    // The script's error output goes straight to the test's own, so only its standard output is
    // parsed.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);

    // Waits up to 20 s for a whole first line, in 100 ms slices, and stops early when the process
    // has exited.
    const QDeadlineTimer deadline(20000);
    while (!m_pending.contains('\n') && !deadline.hasExpired() &&
           m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(100);
        m_pending += m_process.readAllStandardOutput();
    }
    // With no newline, end is -1: left(-1) keeps the whole buffer and remove(0, 0) removes
    // nothing, so the failure shows whatever did arrive.
    const qsizetype end = m_pending.indexOf('\n');
    const QByteArray first = m_pending.left(end);
    m_pending.remove(0, end + 1);
    bool isNumber = false;
    // For example, "port 8080" gives mid(5) = "8080" and sets isNumber; "port x" or an empty first
    // line leaves it false.
    if (end > 0 && first.startsWith("port ")) m_port = first.mid(5).toInt(&isNumber);
    if (!isNumber) {
        ADD_FAILURE() << "the web peer did not start: " << first.toStdString();
        // A peer that never reported its port is stopped, so it does not outlive the failed start.
        stop();
        return false;
    }
    return true;
}

void HttpPeer::stop() {
    // Does nothing once the process has ended, so calling stop() and then the destructor is
    // harmless.
    if (m_process.state() == QProcess::NotRunning) return;
    // Asks the process to end first, and kills it only if it is still running after 10 s.
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

QString HttpPeer::url(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(m_port).arg(path);
}

void HttpPeer::readOutput() {
    // What the peer wrote may still wait in the pipe.
    while (m_process.waitForReadyRead(0)) {
    }
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    // Each complete line is parsed on its own; a line that is not a JSON object is dropped, and an
    // unfinished tail stays in m_pending.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QJsonDocument event = QJsonDocument::fromJson(m_pending.left(end));
        m_pending.remove(0, end + 1);
        if (event.isObject()) m_events << event.object();
    }
}

QList<QJsonObject> HttpPeer::events() {
    readOutput();
    return m_events;
}

// Filters on the "event" field, and re-reads the pipe each time through events().
QList<QJsonObject> HttpPeer::events(const QString& kind) {
    QList<QJsonObject> found;
    for (const QJsonObject& event : events())
        if (event.value("event").toString() == kind) found << event;
    return found;
}

bool HttpPeer::waitForEvent(const QString& kind, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Checks before each wait, so an event that has already come returns at once; the 20 ms waits
    // run the event loop, which lets the program under test send its request.
    while (events(kind).isEmpty()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace testsupport
