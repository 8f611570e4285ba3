/*
 * Adapts the engine mixer to the playback interface that the sound controller uses. Both play
 * calls end in one mixer request, and the channel it returns is wrapped in an object that forwards
 * position, level, stop and listener calls.
 */
#include "sound/MixerSoundOutput.h"

#include "engine/audio/Mixer.h"

namespace {

// The wrapped channel must not be null, since the methods use it directly; playRepeated checks
// before it builds one.
class MixerChannel : public PlaybackChannel {
public:
    explicit MixerChannel(std::shared_ptr<engine::SoundChannel> a_channel) : _channel(std::move(a_channel)) {}
    double positionMs() const override { return _channel->position(); }
    void setLevel(double a_level) override { _channel->setVolume(a_level); }
    void stop() override { _channel->stop(); }
    void setEndListener(std::function<void()> a_listener) override { _channel->setOnEnd(std::move(a_listener)); }
    void setPassEndListener(std::function<void()> a_listener) override {
        _channel->setOnPassEnd(std::move(a_listener));
    }

private:
    std::shared_ptr<engine::SoundChannel> _channel;
};

} // namespace

std::shared_ptr<PlaybackChannel> MixerSoundOutput::play(const std::shared_ptr<engine::Sound>& a_sound, double a_startMs,
                                                        double a_level) {
    // The pass count is what follows the first play, so 0 plays the sound once.
    return playRepeated(a_sound, a_startMs, a_level, 0, 0.0);
}

std::shared_ptr<PlaybackChannel> MixerSoundOutput::playRepeated(const std::shared_ptr<engine::Sound>& a_sound,
                                                                double a_startMs, double a_level, int a_passes,
                                                                double a_loopStartMs) {
    engine::Mixer* mixer = engine::Mixer::current();
    // Null tells the caller that nothing started; SoundController then gives back the slots it had
    // taken.
    if (!mixer || !a_sound) return nullptr;
    auto channel = mixer->play(a_sound, a_startMs, a_level, 0.0, engine::Repeat{a_passes, a_loopStartMs});
    if (!channel) return nullptr;
    return std::make_shared<MixerChannel>(std::move(channel));
}
