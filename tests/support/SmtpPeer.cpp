/*
 * Runs a Python SMTP peer script as a child process and collects what it reports. Each output line
 * must be a JSON object that names an "event", and these objects pile up in m_events in order.
 * start waits for "ready" and takes the port from it, waitFor polls until enough events of one
 * name have come, and tell writes a line to the script's input.
 */
#include "support/SmtpPeer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>

namespace testsupport {

SmtpPeer::~SmtpPeer() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

bool SmtpPeer::start(const Options& options) {
    QStringList arguments = {QStringLiteral(LUMAREST_SOURCE_DIR "/tests/support/smtp_peer.py"),
                             "--mode",
                             options.mode,
                             "--host",
                             options.host,
                             "--port",
                             QString::number(options.port)};
    // Each optional flag is passed only when its value is non-empty.
    const std::pair<const char*, QString> optional[] = {{"--refuse", options.refuse},
                                                        {"--login", options.login},
                                                        {"--password", options.password},
                                                        {"--cert", options.certificate},
                                                        {"--key", options.key}};
    for (const auto& [flag, value] : optional)
        if (!value.isEmpty()) arguments << QLatin1String(flag) << value;
    // Standard error goes straight to the test's own output, so standard output carries only
    // events.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's aiosmtpd belongs to the system's Python.
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!waitFor(QStringLiteral("ready"))) return false;
    // m_port comes from the first ready event, not from options.port.
    m_port = events(QStringLiteral("ready")).first().value("port").toInt();
    return true;
}

void SmtpPeer::readEvents() {
    // Only complete lines are taken, and a partial line waits for the next read.
    while (m_process.canReadLine()) {
        const QByteArray line = m_process.readLine();
        const QJsonDocument event = QJsonDocument::fromJson(line);
        // A line that is not a JSON object fails the test and is dropped.
        if (event.isObject())
            m_events.append(event.object());
        else
            ADD_FAILURE() << "smtp peer said: " << line.toStdString();
    }
}

// The counts are cumulative: every matching event since start is returned, including ones an
// earlier call already saw. So waitFor("message", 2) after one message needs just one more.
QList<QJsonObject> SmtpPeer::events(const QString& name) {
    readEvents();
    QList<QJsonObject> found;
    for (const QJsonObject& event : m_events)
        if (event.value("event").toString() == name) found.append(event);
    return found;
}

bool SmtpPeer::waitFor(const QString& name, int count, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (events(name).size() < count) {
        // A peer that has exited ends the wait at once instead of running down the clock.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            ADD_FAILURE() << "the smtp peer reported " << events(name).size() << " of " << count << " \""
                          << name.toStdString() << "\" events";
            return false;
        }
        // Processing events keeps the test's own sockets and timers running, and the read then
        // blocks up to 20 ms for new output, so each round takes roughly 40 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_process.waitForReadyRead(20);
    }
    return true;
}

void SmtpPeer::tell(const QByteArray& line) {
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(5000);
}

QByteArray SmtpPeer::payload(const QJsonObject& part) {
    // The part's "payload" string is decoded as base64, and a missing key gives empty bytes.
    return QByteArray::fromBase64(part.value("payload").toString().toLatin1());
}

QStringList SmtpPeer::headerValues(const QJsonObject& message, const QString& name) {
    QStringList values;
    const QJsonArray headers = message.value("parsed").toObject().value("headers").toArray();
    // Each header is a [name, value] pair. Names compare without case, and a repeated header
    // yields each of its values in order.
    for (const QJsonValue& header : headers)
        if (header.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            values << header.toArray().at(1).toString();
    return values;
}

} // namespace testsupport
