#pragma once
// The sound controller's output on the engine's mixer (a real device, the dummy driver or the null
// backend of the bot and tests).
#include "sound/SoundOutput.h"

class MixerSoundOutput : public SoundOutput {
public:
    /// Plays on the process's mixer (engine::Mixer::current()); no channel while there is none.
    std::shared_ptr<PlaybackChannel> play(const std::shared_ptr<engine::Sound>& a_sound, double a_startMs,
                                          double a_level) override;
    std::shared_ptr<PlaybackChannel> playRepeated(const std::shared_ptr<engine::Sound>& a_sound, double a_startMs,
                                                  double a_level, int a_passes, double a_loopStartMs) override;
};
