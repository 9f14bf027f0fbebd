#include "platform/MediaPlayer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>

namespace lumarest {
namespace {

constexpr int kCallTimeoutMs = 2000;
const char* const kPlayerNamePrefix = "org.mpris.MediaPlayer2.";
const char* const kPlayerPath = "/org/mpris/MediaPlayer2";
const char* const kPlayerInterface = "org.mpris.MediaPlayer2.Player";

MediaPlayer* installedPlayer = nullptr;

MprisMediaPlayer& desktopPlayer() {
    static MprisMediaPlayer player;
    return player;
}

// The session bus the environment names now. Qt's own session connection reads the address once
// per process, so a bus named later (a new login session, a test's private bus) gets a
// connection of its own; one that failed is dropped, so the next look-up tries again.
QDBusConnection sessionBus() {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) return QDBusConnection::sessionBus();
    const QString name = QStringLiteral("lumarest media player on ") + address;
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected()) QDBusConnection::disconnectFromBus(name);
    return bus;
}

} // namespace

MediaPlayer::~MediaPlayer() = default;

QString mprisMethodOf(int command) {
    switch (command) {
    case PlayerPrevious:
        return QStringLiteral("Previous");
    case PlayerPlay:
        return QStringLiteral("Play");
    case PlayerPause:
        return QStringLiteral("Pause");
    case PlayerStop:
        return QStringLiteral("Stop");
    case PlayerNext:
        return QStringLiteral("Next");
    default:
        return QString();
    }
}

QString MprisMediaPlayer::findPlayer() {
    QDBusConnection bus = sessionBus();
    if (!bus.isConnected()) return QString();
    const QDBusMessage listNames = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    const QDBusMessage reply = bus.call(listNames, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return QString();
    QStringList players;
    for (const QString& name : reply.arguments().constFirst().toStringList())
        if (name.startsWith(QLatin1String(kPlayerNamePrefix))) players << name;
    players.sort();
    return players.value(0);
}

void MprisMediaPlayer::sendCommand(const QString& player, int command) {
    const QString method = mprisMethodOf(command);
    if (player.isEmpty() || method.isEmpty()) return;
    QDBusConnection bus = sessionBus();
    if (!bus.isConnected()) return;
    const QDBusMessage call = QDBusMessage::createMethodCall(player, QLatin1String(kPlayerPath),
                                                             QLatin1String(kPlayerInterface), method);
    // The answer is not waited for: whatever comes back, or nothing at all, is dropped.
    bus.asyncCall(call, kCallTimeoutMs);
}

MediaPlayer& currentMediaPlayer() {
    return installedPlayer ? *installedPlayer : desktopPlayer();
}

void installMediaPlayer(MediaPlayer* player) {
    installedPlayer = player;
}

} // namespace lumarest
