#pragma once
// The sound output of the real programs: WAVE files or resources played through Qt Multimedia.

#include "platform/sound.h"

#include <QString>

#include <memory>

class QThread;

namespace platform {

// Plays "<pathPrefix><name>.wav" (by default the compiled-in resource ":/sounds/<name>.wav") on
// the default audio output, to its last sample. The outputs live on a thread of their own with
// its own event loop, which keeps them fed while the thread that plays is busy or asleep (the
// game's button pause). Needs a QCoreApplication; play() is called from the thread that made
// the object.
class QtSoundOutput final : public SoundOutput
{
public:
    // Reads the named sounds and opens their outputs now, so that play() never waits for a file.
    // Without a sound server it says so once on the program's error output and plays nothing.
    explicit QtSoundOutput(const std::vector<std::string> &names,
                           QString pathPrefix = QStringLiteral(":/sounds/"));
    ~QtSoundOutput() override;
    QtSoundOutput(const QtSoundOutput &) = delete;
    QtSoundOutput &operator=(const QtSoundOutput &) = delete;

    // Returns at once; the sound starts on the sound thread, cutting off the one playing.
    void play(std::string_view name) override;

private:
    class Player;

    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<Player> m_player;
};

} // namespace platform
