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
    /// For a channel that repeats: called on the frame thread each time a pass ends and the next one
    /// has already begun on this channel.
    virtual void setPassEndListener(std::function<void()> a_listener) { (void)a_listener; }
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    /// Plays `a_sound` once from `a_startMs` at `a_level`; nothing when no channel is free or there is
    /// no sound device.
    virtual std::shared_ptr<PlaybackChannel> play(const std::shared_ptr<engine::Sound>& a_sound, double a_startMs,
                                                  double a_level) = 0;
    /// As play, then `a_passes` more passes from `a_loopStartMs` (−1 for ever) joined without a gap.
    /// An output that cannot join passes plays one; the controller then starts each next pass itself.
    virtual std::shared_ptr<PlaybackChannel> playRepeated(const std::shared_ptr<engine::Sound>& a_sound,
                                                          double a_startMs, double a_level, int a_passes,
                                                          double a_loopStartMs) {
        (void)a_passes;
        (void)a_loopStartMs;
        return play(a_sound, a_startMs, a_level);
    }
};

/// No sound device: every request is refused.
class NoSoundOutput : public SoundOutput {
public:
    std::shared_ptr<PlaybackChannel> play(const std::shared_ptr<engine::Sound>&, double, double) override {
        return nullptr;
    }
};
