#pragma once
// Ogg Vorbis read from memory. Every sound of the game is decoded here, so this is the one place that
// has to survive a damaged file: an open that fails frees everything it took, a stream that goes bad
// part-way ends there, and the work a file can cause is bounded by its size (a few kilobytes of
// damaged data cannot make the game decode an hour of audio).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class OggDecoder {
public:
    /// Opens Ogg Vorbis held in `bytes`; nullptr with `why` set when it is not a readable stream.
    static std::unique_ptr<OggDecoder> open(std::vector<unsigned char> bytes, std::string* why = nullptr);
    /// True when the headers read as Ogg Vorbis (cheap: no audio is decoded and the file is not scanned).
    static bool probe(const unsigned char* data, std::size_t size);

    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    /// Channels and rate of the stream's first part (later parts must match or decoding ends there).
    int channels() const { return _channels; }
    int sampleRate() const { return _rate; }
    /// Frames the stream says it holds; 0 when it does not say or claims more than may be decoded.
    std::int64_t claimedFrames() const { return _claimed; }
    /// The most frames this stream will ever produce: the length limit of a sound and a limit that
    /// grows with the size of the file.
    std::int64_t frameBudget() const { return _budget; }

    /// Decodes up to `frames` frames into `out` as interleaved stereo (a mono stream fills both
    /// sides); returns how many, 0 at the end of the stream or once it has gone bad.
    std::int64_t read(float* out, std::int64_t frames);
    /// Why decoding ended early (a damaged stream, the budget spent); empty while all is well.
    const std::string& damage() const { return _damage; }
    /// Frames produced so far.
    std::int64_t framesRead() const { return _produced; }

private:
    struct Source;
    OggDecoder();

    std::unique_ptr<Source> _source;
    void* _file = nullptr; // OggVorbis_File, kept out of this header
    int _channels = 0;
    int _rate = 0;
    std::int64_t _claimed = 0;
    std::int64_t _budget = 0;
    std::int64_t _produced = 0;
    bool _ended = false;
    std::string _damage;
};

/// Decodes a whole Ogg Vorbis file from memory into interleaved stereo frames at `*rate` frames a
/// second. Returns false with `why` set when nothing can be decoded; a file damaged part-way returns
/// what decoded before the damage, with `why` describing it.
bool decodeOggBytes(const unsigned char* data, std::size_t size, std::vector<float>& stereo, int* rate,
                    std::string* why = nullptr);

} // namespace engine
