#include "engine/audio/Sound.h"

#include "engine/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <new>
#include <thread>

namespace engine {

namespace {

struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
using VorbisPtr = std::unique_ptr<stb_vorbis, VorbisCloser>;

// The longest sound the game will hold in memory (a tune of the package lasts about a minute).
constexpr int MAX_SOUND_MINUTES = 20;

std::int64_t maxFrames(int rate) { return static_cast<std::int64_t>(rate) * 60 * MAX_SOUND_MINUTES; }

std::string baseName(const std::string& path) {
    std::string name = path;
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

} // namespace

// Decodes Ogg Vorbis, on the caller's thread or on one shared worker. Lines for the debug log that
// arise on the worker wait in a queue until the frame thread collects them.
class SoundDecoder {
public:
    static SoundDecoder& instance() {
        static SoundDecoder decoder;
        return decoder;
    }

    ~SoundDecoder() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _cv.notify_all();
        if (_thread.joinable()) _thread.join();
    }

    struct Job {
        std::shared_ptr<Sound> sound;
        std::vector<unsigned char> bytes;
        VorbisPtr vorbis;
        int channels = 0;
    };

    void enqueue(Job job) {
        {
            std::lock_guard lock(_mutex);
            if (!_thread.joinable()) _thread = std::thread([this] { run(); });
            _jobs.push_back(std::move(job));
        }
        _cv.notify_one();
    }

    void decode(Job& job) {
        Sound& s = *job.sound;
        const std::int64_t total = s._totalFrames.load();
        std::vector<float> grown; // only when the stream did not tell its length
        std::vector<float> buffer(4096 * static_cast<std::size_t>(job.channels));
        std::int64_t written = 0;
        for (;;) {
            if (stopping() || s._cancel.load(std::memory_order_relaxed)) break;
            const int got = stb_vorbis_get_samples_float_interleaved(job.vorbis.get(), job.channels, buffer.data(),
                                                                     static_cast<int>(buffer.size()));
            if (got <= 0) break;
            float* out;
            std::int64_t frames = got;
            if (total > 0) {
                frames = std::min<std::int64_t>(frames, total - written);
                if (frames <= 0) break;
                out = s._data + written * 2;
            } else {
                if (written + frames > maxFrames(s._rate)) {
                    note("Sound " + s._name + " is longer than " + std::to_string(MAX_SOUND_MINUTES) +
                         " minutes; the rest is cut off");
                    break;
                }
                grown.resize(static_cast<std::size_t>((written + frames) * 2));
                out = grown.data() + written * 2;
            }
            for (std::int64_t i = 0; i < frames; ++i) {
                const float* in = buffer.data() + i * job.channels;
                out[i * 2] = in[0];
                out[i * 2 + 1] = job.channels > 1 ? in[1] : in[0];
            }
            written += frames;
            if (total > 0) s.publish(written, false);
        }
        if (total <= 0) {
            s._samples = std::move(grown);
            s._data = s._samples.data();
        }
        if (total > 0 && written < total && !stopping()) {
            note("Sound " + s._name + " is damaged: " + std::to_string(total - written) + " of " +
                 std::to_string(total) + " frames could not be decoded");
        }
        s._totalFrames.store(written, std::memory_order_release);
        s.publish(written, true);
        job.vorbis.reset();
    }

    void note(std::string line) {
        if (std::this_thread::get_id() == _thread.get_id()) {
            std::lock_guard lock(_mutex);
            _notes.push_back(std::move(line));
        } else {
            log(line);
        }
    }

    std::vector<std::string> takeNotes() {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out(std::make_move_iterator(_notes.begin()), std::make_move_iterator(_notes.end()));
        _notes.clear();
        return out;
    }

private:
    bool stopping() {
        std::lock_guard lock(_mutex);
        return _stop;
    }

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(_mutex);
                _cv.wait(lock, [&] { return _stop || !_jobs.empty(); });
                if (_stop) {
                    // Leave nothing waiting for frames that will never come.
                    for (Job& j : _jobs) j.sound->publish(j.sound->readyFrames(), true);
                    return;
                }
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            decode(job);
        }
    }

    std::mutex _mutex;
    std::condition_variable _cv;
    std::deque<Job> _jobs;
    std::deque<std::string> _notes;
    std::thread _thread;
    bool _stop = false;
};

void flushSoundDecoderLog() {
    for (const std::string& line : SoundDecoder::instance().takeNotes()) log(line);
}

Sound::Sound(std::string name, Kind kind, int rate) : _name(std::move(name)), _kind(kind), _rate(rate > 0 ? rate : 44100) {}

Sound::~Sound() = default;

std::shared_ptr<Sound> Sound::fromFrames(std::string name, std::vector<float> interleavedStereo, int sampleRate) {
    std::shared_ptr<Sound> s(new Sound(std::move(name), Kind::Decoded, sampleRate));
    interleavedStereo.resize(interleavedStereo.size() & ~static_cast<std::size_t>(1));
    const auto frames = static_cast<std::int64_t>(interleavedStereo.size() / 2);
    s->_samples = std::move(interleavedStereo);
    s->_data = s->_samples.data();
    s->_totalFrames.store(frames);
    s->publish(frames, true);
    return s;
}

std::shared_ptr<Sound> Sound::silent(std::string name, int sampleRate) {
    return fromFrames(std::move(name), {}, sampleRate);
}

std::shared_ptr<Sound> Sound::fromOgg(std::string name, std::vector<unsigned char> bytes, Decode mode) {
    int error = 0;
    VorbisPtr vorbis(bytes.empty() ? nullptr
                                   : stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
    if (!vorbis) {
        log("Sound " + name + " cannot be decoded (" + (bytes.empty() ? std::string("no data") : "error " + std::to_string(error)) +
            "); it plays as silence");
        auto s = silent(std::move(name));
        s->_failed = true;
        return s;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.sample_rate == 0) {
        log("Sound " + name + " cannot be decoded (no audio channels); it plays as silence");
        auto s = silent(std::move(name));
        s->_failed = true;
        return s;
    }
    std::shared_ptr<Sound> s(new Sound(std::move(name), Kind::Decoded, static_cast<int>(info.sample_rate)));
    std::int64_t total = stb_vorbis_stream_length_in_samples(vorbis.get());
    // A damaged file may claim any length: beyond the longest sound we accept, or when the memory
    // is not there, decode it as a stream of unknown length instead (which stops at that limit).
    if (total > maxFrames(info.sample_rate)) total = 0;
    if (total > 0) {
        s->_buffer.reset(new (std::nothrow) float[static_cast<std::size_t>(total * 2)]);
        if (!s->_buffer) total = 0;
        s->_data = s->_buffer.get();
    }
    s->_totalFrames.store(std::max<std::int64_t>(0, total));
    s->_complete.store(false);

    SoundDecoder::Job job{s, std::move(bytes), std::move(vorbis), info.channels};
    const double seconds = static_cast<double>(total) / info.sample_rate;
    // A stream that does not tell its length is decoded at once: its buffer cannot be sized ahead.
    const bool background = total > 0 && (mode == Decode::Background ||
                                           (mode == Decode::Auto && seconds > BACKGROUND_DECODE_SECONDS));
    if (background) {
        SoundDecoder::instance().enqueue(std::move(job));
    } else {
        SoundDecoder::instance().decode(job);
        if (s->lengthFrames() == 0) {
            log("Sound " + s->_name + " cannot be decoded (no audio frames); it plays as silence");
            s->_failed = true;
        }
    }
    return s;
}

std::shared_ptr<Sound> Sound::loadOgg(const std::string& path, Decode mode) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && bytes.empty()) {
        log("Sound " + baseName(path) + " cannot be read from " + path + "; it plays as silence");
        auto s = silent(baseName(path));
        s->_failed = true;
        return s;
    }
    return fromOgg(baseName(path), std::move(bytes), mode);
}

std::shared_ptr<Sound> Sound::generated(std::string name, SampleDataHandler handler) {
    std::shared_ptr<Sound> s(new Sound(std::move(name), Kind::Generated, 44100));
    s->_handler = std::move(handler);
    return s;
}

double Sound::lengthMs() const { return static_cast<double>(lengthFrames()) * 1000.0 / _rate; }

void Sound::publish(std::int64_t ready, bool complete) {
    {
        std::lock_guard lock(_waitMutex);
        _readyFrames.store(ready, std::memory_order_release);
        if (complete) _complete.store(true, std::memory_order_release);
    }
    _waitCv.notify_all();
}

void Sound::waitForFrames(std::int64_t frame) const {
    if (readyFrames() >= frame || isReady()) return;
    std::unique_lock lock(_waitMutex);
    _waitCv.wait(lock, [&] { return readyFrames() >= frame || isReady(); });
}

void Sound::waitUntilReady() const {
    if (isReady()) return;
    std::unique_lock lock(_waitMutex);
    _waitCv.wait(lock, [&] { return isReady(); });
}

std::int64_t Sound::extract(float* out, std::int64_t startFrame, std::int64_t frames) const {
    if (_kind != Kind::Decoded || frames <= 0 || startFrame < 0) return 0;
    const std::int64_t total = lengthFrames();
    const std::int64_t end = std::min(total, startFrame + frames);
    if (end <= startFrame) return 0;
    waitForFrames(end);
    const std::int64_t n = std::min(end, readyFrames()) - startFrame;
    if (n <= 0) return 0;
    std::copy_n(_data + startFrame * 2, n * 2, out);
    return n;
}

} // namespace engine
