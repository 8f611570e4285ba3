#pragma once
// An output with no device: the frame loop advances it with the game's time (virtual in the bot and
// in tests), so playback positions and ends follow that time exactly. It can keep what it rendered.
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <vector>

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(int sampleRate = 44100, bool record = false);

    int open(Mixer& mixer) override;
    void close() override;
    void advance(Mixer& mixer, double seconds) override;
    const char* name() const override { return "null"; }

    /// Everything rendered so far (interleaved stereo) when recording.
    const std::vector<float>& recorded() const { return _recorded; }
    void clearRecorded() { _recorded.clear(); }
    /// Frames rendered since open.
    std::int64_t framesRendered() const { return _frames; }

private:
    int _rate;
    bool _record;
    bool _open = false;
    double _carry = 0.0;
    std::int64_t _frames = 0;
    std::vector<float> _scratch;
    std::vector<float> _recorded;
};

} // namespace engine
