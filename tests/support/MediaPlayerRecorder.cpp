/*
 * Stands in for the media player between construction and destruction: each look-up is counted and
 * returns the set player, and commands are kept in the order sent.
 */
#include "support/MediaPlayerRecorder.h"

namespace testsupport {

MediaPlayerRecorder::MediaPlayerRecorder() {
    lumarest::installMediaPlayer(this);
}

MediaPlayerRecorder::~MediaPlayerRecorder() {
    lumarest::installMediaPlayer(nullptr);
}

QString MediaPlayerRecorder::findPlayer() {
    ++m_lookUps;
    return m_player;
}

void MediaPlayerRecorder::sendCommand(const QString& player, int command) {
    m_commands.append({player, command});
}

} // namespace testsupport
