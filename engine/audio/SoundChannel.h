#pragma once
// One pass of a sound through the mixer. Made by Mixer::play; game code holds it to read the position,
// change the level or stop it. Its end is reported on the frame thread, from Mixer::update.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Mixer;
class Sound;

namespace audio_detail {
struct Voice;
}

class SoundChannel {
public:
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    /// Playback position in milliseconds from the start of the sound.
    double position() const;
    /// Ends the pass at once; the end callback is not called.
    void stop();
    /// Level of the pass: 1 is the recording's own level; above 1 is allowed (the output is limited).
    double volume() const { return _volume; }
    void setVolume(double volume);
    /// −1 left only … 0 both … 1 right only.
    double pan() const { return _pan; }
    void setPan(double pan);
    /// True from play until the pass ends or is stopped.
    bool isPlaying() const;
    /// Called once on the frame thread when the pass reaches its end by itself (not after stop()).
    /// The pass plays on even if nobody holds the channel any more.
    void setOnEnd(std::function<void()> callback);
    /// Called on the frame thread each time a pass ends and the next repeated pass has begun.
    void setOnPassEnd(std::function<void()> callback);
    const std::shared_ptr<Sound>& sound() const;

private:
    friend class Mixer;
    explicit SoundChannel(std::shared_ptr<audio_detail::Voice> voice, double volume, double pan);
    void applyGains();

    std::shared_ptr<audio_detail::Voice> _voice;
    double _volume;
    double _pan;
    bool _stopped = false;
};

} // namespace engine
