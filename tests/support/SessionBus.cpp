/*
 * Runs a private dbus-daemon for one test, with fake media players on it. The constructor saves
 * DBUS_SESSION_BUS_ADDRESS, starts the daemon and publishes the address it prints. The destructor
 * stops each player, then the daemon, and then restores the variable. Each player reports
 * readiness on its output and records its calls in a file, one call per line.
 */
#include "support/SessionBus.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

namespace testsupport {
namespace {

constexpr int kStartTimeoutMs = 20000;

// Waits for a line starting with the text on the process's output.
bool waitForLine(QProcess& process, const QByteArray& text) {
    // Lines that do not match are dropped. An exit also ends the wait, but the final state check
    // turns it into false, so only a match seen while the process still runs gives true.
    return QTest::qWaitFor(
               [&] {
                   while (process.canReadLine())
                       if (process.readLine().startsWith(text)) return true;
                   return process.state() == QProcess::NotRunning;
               },
               kStartTimeoutMs) &&
           process.state() == QProcess::Running;
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    // If the process ignores terminate, kill follows after 5 s, so one stop takes about 10 s at
    // most.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

SessionBus::SessionBus(const QString& folder) : m_folder(folder) {
    // The flag is kept apart from the value so the destructor can tell an unset variable from an
    // empty one.
    m_hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    m_savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({"--session", "--nofork", "--nopidfile", "--print-address=1",
                           "--address=unix:path=" + folder + "/bus"});
    m_daemon.start();
    // On failure m_address stays empty, and isRunning() then reports false.
    if (!m_daemon.waitForStarted(kStartTimeoutMs) ||
        !QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, kStartTimeoutMs)) {
        ADD_FAILURE() << "dbus-daemon did not start: " << m_daemon.readAllStandardError().toStdString();
        stop(m_daemon);
        return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

SessionBus::~SessionBus() {
    for (auto& player : m_players)
        stop(*player->m_process);
    stop(m_daemon);
    if (m_hadAddress)
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_savedAddress);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

SessionBus::Player* SessionBus::startPlayer(const QString& name) {
    auto player = std::make_unique<Player>();
    player->m_recordFile = m_folder + "/calls-" + name;
    player->m_process = std::make_unique<QProcess>();
    // The helper inherits the bus address that the constructor put in the environment.
    player->m_process->start(QStringLiteral(LUMAREST_BIN_DIR) + "/fake_mpris_player",
                             {name, player->m_recordFile});
    if (!waitForLine(*player->m_process, "ready")) {
        ADD_FAILURE() << "fake player " << name.toStdString()
                      << " did not start: " << player->m_process->readAllStandardError().toStdString();
        stop(*player->m_process);
        // The unique_ptr destroys the failed player, so it is never listed in m_players.
        return nullptr;
    }
    m_players.push_back(std::move(player));
    return m_players.back().get();
}

QStringList SessionBus::Player::calls() const {
    QFile record(m_recordFile);
    if (!record.open(QIODevice::ReadOnly)) return {};
    // Empty parts are skipped, so a trailing newline adds no call, and a missing file means no
    // calls yet.
    return QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool SessionBus::Player::waitForCalls(int count) const {
    return QTest::qWaitFor([&] { return calls().size() >= count; }, kStartTimeoutMs);
}

bool SessionBus::Player::hang() {
    // False if the helper exits or goes silent before it confirms.
    m_process->write("hang\n");
    return waitForLine(*m_process, "hanging");
}

} // namespace testsupport
