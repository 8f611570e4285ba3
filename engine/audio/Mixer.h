#pragma once
// The audio mixer: any number of channels summed into float stereo at the output's rate. Levels above 1
// are legal: a peak limiter on the output keeps the sum below full scale (a mix that stays below its
// threshold passes unchanged). One mixer per process, reached through Mixer::current(). Everything
// here is called on the frame thread except render(), which the backend calls from wherever it pulls
// frames.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace audio_detail {
struct Voice;
}

struct MixerOptions {
    /// Channels that may play at once; 0 for no limit.
    int maxChannels = 0;
    /// Blocks of a generated sound kept ready ahead of the device.
    int generatedBlocksAhead = 4;
    /// The output's peak limiter (off only to compare against it).
    bool limiter = true;
};

/// How a channel repeats: passes to play after the first (−1 for ever) and where each of them starts.
struct Repeat {
    int passes = 0;
    double startMs = 0.0;
};

class Mixer {
public:
    explicit Mixer(std::unique_ptr<AudioBackend> backend, MixerOptions options = {});
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// The mixer of the process, or nullptr when none exists.
    static Mixer* current();

    /// False when there is no output at all (no device, not even the dummy one).
    bool hasOutput() const { return _rate > 0; }
    /// Output frames per second (0 without output).
    int sampleRate() const { return _rate; }
    AudioBackend& backend() { return *_backend; }

    /// Starts one pass of `sound` from `startMs` at `volume`, followed without a gap by the passes of
    /// `repeat`. nullptr when there is no output or every channel is busy.
    std::shared_ptr<SoundChannel> play(const std::shared_ptr<Sound>& sound, double startMs = 0.0, double volume = 1.0,
                                       double pan = 0.0, Repeat repeat = {});

    /// Once per frame: lets the null backend advance by `seconds`, tops up generated sounds and
    /// reports the passes that ended since the last update (their callbacks run here, in order: each
    /// repeated pass's end, then the channel's own end).
    void update(double seconds);

    /// Stops every channel without callbacks.
    void stopAll();
    /// Channels playing now.
    std::size_t channelCount() const;
    /// Output frames in which a channel had no data ready (a generated sound not fed in time, or
    /// a tune played ahead of its decoder). Stays 0 when everything keeps up.
    std::int64_t starvedFrames() const { return _starved.load(std::memory_order_relaxed); }
    double masterVolume() const { return _master; }
    void setMasterVolume(double volume);

    /// The peak limiter's threshold: −1 dBFS.
    static constexpr float LIMIT = 0.89125094f;
    /// Its release time constant in seconds (after the last peak has passed).
    static constexpr double LIMITER_RELEASE_SECONDS = 0.15;
    /// The limiter's gain now (1 when it is not acting).
    float limiterGain() const { return _limitGainShared.load(std::memory_order_relaxed); }

    /// Mixes `frames` frames into `out` (interleaved stereo floats). With `waitForDecoder` a channel
    /// that runs ahead of background decoding waits for it (deterministic output); without, it holds
    /// its place and stays silent until the data arrives.
    void render(float* out, int frames, bool waitForDecoder);

private:
    friend class SoundChannel;

    void feed(audio_detail::Voice& voice);
    void feedGenerated();
    void mixDecoded(audio_detail::Voice& voice, float* out, int frames, bool wait);
    int mixDecodedRun(audio_detail::Voice& voice, float* out, int frames, bool wait, float gl, float gr, float dl,
                      float dr);
    void mixGenerated(audio_detail::Voice& voice, float* out, int frames);
    void limit(float* out, int frames);

    std::unique_ptr<AudioBackend> _backend;
    MixerOptions _options;
    int _rate = 0;
    std::atomic<float> _masterAtomic{1.0f};
    std::atomic<std::int64_t> _starved{0};
    double _master = 1.0;
    std::uint64_t _serial = 0;

    mutable std::mutex _mutex; // guards _voices against the renderer
    std::vector<std::shared_ptr<audio_detail::Voice>> _voices;
    std::vector<std::shared_ptr<audio_detail::Voice>> _finished; // reused every update
    std::vector<std::shared_ptr<audio_detail::Voice>> _feedList;
    std::vector<float> _feedScratch;

    // The limiter (renderer only, but for the copy of its gain).
    float _limitCut = 0.0f; // 1 − the gain
    int _limitHold = 0;
    int _limitHoldFrames = 0;
    float _limitRelease = 0.0f;
    std::atomic<float> _limitGainShared{1.0f};
};

} // namespace engine
