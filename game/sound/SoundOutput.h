#pragma once
// What the sound controller needs from the audio engine: start a sound from an offset at a level and
// get a channel back (or none), and per channel its position, level, stop and end notification.
#include <functional>
#include <memory>

namespace engine {
class Sound;
}

/// One pass of a sound on the audio output.
class PlaybackChannel {
public:
    virtual ~PlaybackChannel() = default;
    /// Playback position in milliseconds from the start of the sound.
    virtual double positionMs() const = 0;
    virtual void setLevel(double a_level) = 0;
    /// Stops at once; no end notification follows.
    virtual void stop() = 0;
    /// Called on the frame thread when the pass reaches its end by itself; nullptr stops listening.
    virtual void setEndListener(std::function<void()> a_listener) = 0;
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    /// Plays `a_sound` once from `a_startMs` at `a_level`; nothing when no channel is free or there is
    /// no sound device.
    virtual std::shared_ptr<PlaybackChannel> play(const std::shared_ptr<engine::Sound>& a_sound, double a_startMs,
                                                  double a_level) = 0;
};

/// No sound device: every request is refused.
class NoSoundOutput : public SoundOutput {
public:
    std::shared_ptr<PlaybackChannel> play(const std::shared_ptr<engine::Sound>&, double, double) override {
        return nullptr;
    }
};
