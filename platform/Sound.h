#pragma once
#include <QString>

namespace lumarest {

// Plays the program's WAVE resources (":/sounds/<NAME>.wav") through the desktop's event-sound
// service. Playing is asynchronous: nothing waits for the sound, and a new sound cuts off the one
// still playing. Where the machine has no audio the sound is silently not heard.
void PlaySoundResource(const QString& name);

// What plays the sounds. The system's player is installed by default; a test installs one that
// records the plays.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& resourceName) = 0;
};

// Installs a player (not owned); nullptr puts the system's player back.
void setSoundPlayer(SoundPlayer* player);

} // namespace lumarest
