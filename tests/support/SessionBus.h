#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace testsupport {

// A private session bus (dbus-daemon) for one test, named in DBUS_SESSION_BUS_ADDRESS while it
// lives, with fake media players on it (the helper program fake_mpris_player). Everything it
// started is stopped when it goes.
class SessionBus {
public:
    // Starts the bus in the folder given (its socket lives there). Check isRunning().
    explicit SessionBus(const QString& folder);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

    // A fake player owning "org.mpris.MediaPlayer2.<name>" on this bus.
    class Player {
    public:
        // The Player methods it took so far, in order.
        QStringList calls() const;
        // Waits (up to a generous time-out) until it has taken this many calls.
        bool waitForCalls(int count) const;
        // From now on it takes calls but never answers them.
        bool hang();

    private:
        friend class SessionBus;
        std::unique_ptr<QProcess> m_process;
        QString m_recordFile;
    };
    // Starts one and waits until its name is owned; nullptr (and a test failure) when it cannot.
    Player* startPlayer(const QString& name);

private:
    QProcess m_daemon;
    QString m_folder;
    QString m_address;
    QByteArray m_savedAddress;
    bool m_hadAddress = false;
    std::vector<std::unique_ptr<Player>> m_players;
};

} // namespace testsupport
