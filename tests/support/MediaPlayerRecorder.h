#pragma once
#include <QList>
#include <QString>

#include "platform/MediaPlayer.h"

namespace testsupport {

// Takes the place of the desktop's media player while it lives: a player that is running or not,
// as the test says, and a record of every command sent, in order.
class MediaPlayerRecorder : public lumarest::MediaPlayer {
public:
    struct Command {
        QString player;
        int command;
        bool operator==(const Command&) const = default;
    };

    MediaPlayerRecorder();
    ~MediaPlayerRecorder() override;
    MediaPlayerRecorder(const MediaPlayerRecorder&) = delete;
    MediaPlayerRecorder& operator=(const MediaPlayerRecorder&) = delete;

    QString findPlayer() override;
    void sendCommand(const QString& player, int command) override;

    // The player the look-ups find; empty: none is running.
    void setRunningPlayer(const QString& player) { m_player = player; }
    int lookUps() const { return m_lookUps; }
    const QList<Command>& commands() const { return m_commands; }

private:
    QString m_player = QStringLiteral("org.mpris.MediaPlayer2.recorder");
    int m_lookUps = 0;
    QList<Command> m_commands;
};

} // namespace testsupport
