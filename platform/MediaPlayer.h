#pragma once
#include <QString>

namespace lumarest {

// The player commands, by the command ids the program gives them.
enum MediaPlayerCommand {
    PlayerPrevious = 40044,
    PlayerPlay = 40045,
    PlayerPause = 40046,
    PlayerStop = 40047,
    PlayerNext = 40048,
};

// The MPRIS method ("Play", "Next", ...) of a command; empty for an id that is none.
QString mprisMethodOf(int command);

// The seam between the program and the desktop's media player. The real one speaks MPRIS on the
// session bus; tests install a recorder.
class MediaPlayer {
public:
    virtual ~MediaPlayer();
    // The running player to command: its bus name, empty when there is none.
    virtual QString findPlayer() = 0;
    // Sends a command to a player found before. Returns at once: a player that never answers
    // never holds the program, and its unanswered command is dropped.
    virtual void sendCommand(const QString& player, int command) = 0;
};

// The desktop's players on the session bus ($DBUS_SESSION_BUS_ADDRESS, read at every look-up): the
// first name in sorted order that begins with "org.mpris.MediaPlayer2.". No session bus counts as
// no player. Each call to the bus gives up after about two seconds.
class MprisMediaPlayer : public MediaPlayer {
public:
    QString findPlayer() override;
    void sendCommand(const QString& player, int command) override;
};

// The player in use: the desktop's own unless another is installed.
MediaPlayer& currentMediaPlayer();
// Installs a player (tests install a recorder); nullptr puts the desktop's own back. The caller
// keeps ownership and must uninstall it before it is destroyed.
void installMediaPlayer(MediaPlayer* player);

} // namespace lumarest
