#pragma once
// An output that works like a sound card's thread: it pulls device-sized blocks from the mixer, while
// the game's frames (Mixer::update, the controller's timers) run in between, but with no real-time
// pacing, so minutes of sound take a moment and every run is the same.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Timers.h"

#include <cmath>
#include <vector>

namespace audiotest {

class PullBackend : public engine::AudioBackend {
public:
    PullBackend(int rate, int blockFrames) : _rate(rate), _block(blockFrames), _scratch(blockFrames * 2) {}

    int open(engine::Mixer& mixer) override {
        _mixer = &mixer;
        return _rate;
    }
    void close() override { _mixer = nullptr; }
    const char* name() const override { return "pull"; }

    /// Plays `seconds` of game time: 60 frames a second, and between them the blocks the device
    /// would have asked for by then.
    void run(double seconds, bool timers = true) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int f = 0; f < frames; ++f) {
            if (timers) engine::advanceTimers(1000 / 60 + (f % 3 == 0 ? 1 : 0));
            _mixer->update(1.0 / 60);
            _due += static_cast<double>(_rate) / 60;
            while (_due >= _block) {
                pullBlock();
                _due -= _block;
            }
        }
    }
    /// One block, as the device's callback would ask for it.
    void pullBlock() {
        _mixer->render(_scratch.data(), _block, false);
        captured.insert(captured.end(), _scratch.begin(), _scratch.end());
    }

    int rate() const { return _rate; }
    int block() const { return _block; }
    std::vector<float> captured; // interleaved stereo, every block pulled so far

private:
    int _rate;
    int _block;
    std::vector<float> _scratch;
    engine::Mixer* _mixer = nullptr;
    double _due = 0;
};

} // namespace audiotest
