#pragma once
// A sound the mixer can play: decoded sample frames (two 16-bit samples, left and right, per frame at
// the sound's own rate), or a generated sound that asks the game for blocks of frames while it plays.
//
// Long tunes are decoded on a worker thread: the sound is usable at once, its length is known at once,
// and a channel that catches up with the decoder waits for it. A file that cannot be decoded logs one
// line naming it and becomes a silent sound of no length.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class OggDecoder;

/// What a generated sound's handler fills: append frames (left, right) to `data`.
struct SampleDataRequest {
    /// Frames this playback has received so far.
    std::int64_t position = 0;
    /// Interleaved left/right samples; starts empty for every request.
    std::vector<float>& data;

    void write(float left, float right) {
        data.push_back(left);
        data.push_back(right);
    }
    std::int64_t framesWritten() const { return static_cast<std::int64_t>(data.size() / 2); }
};

class Sound : public std::enable_shared_from_this<Sound> {
public:
    enum class Kind { Decoded, Generated };
    enum class Decode {
        Auto,       ///< on a worker when longer than a few seconds, at once otherwise
        Now,        ///< on the calling thread
        Background, ///< always on a worker
        FirstPlay,  ///< on a worker from the first time it is played: until then it holds no samples
    };

    /// Frames a generated sound's handler is asked for at a time; fewer ends the playback.
    static constexpr int BLOCK_FRAMES = 3072;
    /// Auto decoding moves sounds longer than this to a worker.
    static constexpr double BACKGROUND_DECODE_SECONDS = 4.0;

    using SampleDataHandler = std::function<void(SampleDataRequest&)>;

    /// Decoded frames, interleaved left/right in −1..1 (held as 16-bit samples).
    static std::shared_ptr<Sound> fromFrames(std::string name, std::vector<float> interleavedStereo, int sampleRate);
    /// A sound of no length (what an undecodable file becomes).
    static std::shared_ptr<Sound> silent(std::string name, int sampleRate = 44100);
    /// Ogg Vorbis from memory. `name` is used in the log line when the data cannot be decoded.
    static std::shared_ptr<Sound> fromOgg(std::string name, std::vector<unsigned char> bytes,
                                          Decode mode = Decode::Auto);
    /// Ogg Vorbis from a file; the sound is named after the file without folder and extension.
    static std::shared_ptr<Sound> loadOgg(const std::string& path, Decode mode = Decode::Auto);
    /// A sound whose frames the handler produces on the frame thread while it plays.
    /// `sampleRate` is the rate of the frames the handler writes; the mixer plays them at the pitch
    /// that rate means on whatever rate the device runs at.
    static std::shared_ptr<Sound> generated(std::string name, SampleDataHandler handler = {}, int sampleRate = 44100);

    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::string& name() const { return _name; }
    Kind kind() const { return _kind; }
    int sampleRate() const { return _rate; }
    /// Frames in the whole sound (known before decoding has finished; 0 for a generated sound).
    std::int64_t lengthFrames() const { return _totalFrames.load(std::memory_order_acquire); }
    double lengthMs() const;
    /// True when every frame is decoded (always for generated and in-memory sounds).
    bool isReady() const { return _complete.load(std::memory_order_acquire); }
    /// True when the sound is silent because its data could not be decoded.
    bool isSilent() const { return _failed; }
    /// Blocks until decoding has finished (starting it when it waits for the first play).
    void waitUntilReady() const;
    /// Starts decoding a sound that waits for its first play (the mixer calls this as a voice starts;
    /// the decoded frames then arrive as for any sound decoded on a worker). Otherwise nothing.
    void prepare() const;

    /// Copies up to `frames` frames from `startFrame` into `out` (two floats a frame); returns how many
    /// were copied (fewer at the end of the sound). Waits for the decoder when needed.
    std::int64_t extract(float* out, std::int64_t startFrame, std::int64_t frames) const;

    void setSampleDataHandler(SampleDataHandler handler) { _handler = std::move(handler); }
    const SampleDataHandler& sampleDataHandler() const { return _handler; }

    /// One decoded sample in −1..1 (0 outside the decoded frames).
    float sample(std::int64_t frame, int channel) const;
    /// Bytes of sample data this sound keeps in memory.
    std::size_t bytesHeld() const;

    /// A stored sample times this is its value in −1..1.
    static constexpr float PCM16_SCALE = 1.0f / 32768.0f;
    // For the mixer: frames ready to read without waiting, and the samples themselves.
    std::int64_t readyFrames() const { return _readyFrames.load(std::memory_order_acquire); }
    const std::int16_t* samples() const { return _data; }
    /// Waits until `frame` frames are decoded or decoding has ended.
    void waitForFrames(std::int64_t frame) const;

private:
    friend class SoundDecoder;
    Sound(std::string name, Kind kind, int rate);

    void publish(std::int64_t ready, bool complete);

    std::string _name;
    Kind _kind;
    int _rate;
    bool _failed = false;
    std::vector<std::int16_t> _samples;      // in-memory sounds
    std::unique_ptr<std::int16_t[]> _buffer; // decoded sounds, filled as decoding goes (never zeroed first)
    std::int16_t* _data = nullptr;
    std::atomic<std::int64_t> _totalFrames{0};
    std::atomic<std::int64_t> _readyFrames{0};
    std::atomic<bool> _complete{true};
    std::atomic<bool> _cancel{false};
    // A sound waiting for its first play keeps its opened decoder here until prepare() hands it on.
    mutable std::mutex _prepareMutex;
    mutable std::unique_ptr<OggDecoder> _deferred;
    mutable std::atomic<bool> _waitsForPlay{false};
    mutable std::mutex _waitMutex;
    mutable std::condition_variable _waitCv;
    SampleDataHandler _handler;
};

/// While one lives, the sound lines of the debug log that this thread would write wait for
/// flushSoundDecoderLog() instead (the log belongs to the frame thread; workers that decode hold one).
struct DeferSoundLog {
    DeferSoundLog();
    ~DeferSoundLog();
    DeferSoundLog(const DeferSoundLog&) = delete;
    DeferSoundLog& operator=(const DeferSoundLog&) = delete;
};

/// Writes the debug-log lines that background decoding has left (the mixer's update calls this on
/// the frame thread).
void flushSoundDecoderLog();

} // namespace engine
