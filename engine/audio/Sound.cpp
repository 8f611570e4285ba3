/*
 * Turns encoded or raw audio into 16-bit stereo samples that can be read while the rest is still
 * being decoded. The factories decode on the spot, queue the work for shared worker threads, or
 * hold the decoder back until prepare is called. Decoding writes samples first and then raises the
 * ready count through publish; sample and extract read nothing beyond that count. Audio that
 * cannot be decoded still gives a usable sound, of zero frames, with the reason passed to note.
 */
#include "engine/audio/Sound.h"

#include "engine/core/Log.h"

#include "engine/audio/OggDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <thread>

namespace engine {

namespace {

void toPcm16(const float* in, std::int16_t* out, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) {
        const float x = in[i] * 32768.0f;
        out[i] = static_cast<std::int16_t>(x >= 32767.0f ? 32767 : x <= -32768.0f ? -32768 : std::lrint(x));
    }
}

// Threads other than the frame thread (asset workers) leave their log lines for the frame thread.
thread_local int tDeferLog = 0;

// Drops the directories and the last extension: "a/b.c.ogg" gives "b.c". A name that starts with
// its sole dot, such as ".ogg", is kept whole.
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
            // The flag changes under the lock so that a worker between testing it and going to
            // sleep cannot miss the wake-up.
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _cv.notify_all();
        for (std::thread& t : _threads)
            if (t.joinable()) t.join();
    }

    struct Job {
        std::shared_ptr<Sound> sound;
        std::unique_ptr<OggDecoder> ogg;
    };

    // Starts one worker per call until there are two, so a program that queues nothing has no
    // decoder threads. The job holds a shared pointer, which keeps the sound alive while it waits
    // and decodes.
    void enqueue(Job job) {
        {
            std::lock_guard lock(_mutex);
            // Two workers: a long tune and the short effects decode side by side.
            if (_threads.size() < WORKERS) _threads.emplace_back([this] { run(); });
            // A long tune goes before the short effects waiting: it is the one that plays at once
            // (the menu's music), and it is heard from its first decoded frames on.
            const bool tune = job.sound->lengthMs() > Sound::BACKGROUND_DECODE_SECONDS * 1000.0;
            if (tune)
                _jobs.push_front(std::move(job));
            else
                _jobs.push_back(std::move(job));
        }
        _cv.notify_one();
    }

    // Runs on a worker or directly on the caller's thread. With a known length it writes into the
    // buffer the sound already has and publishes chunk by chunk; with a total of 0 it collects
    // samples in `grown` and publishes once at the end.
    void decode(Job& job) {
        Sound& s = *job.sound;
        OggDecoder& ogg = *job.ogg;
        const std::int64_t total = s._totalFrames.load();
        constexpr std::int64_t CHUNK = 4096;
        std::vector<std::int16_t> grown; // only when the stream did not tell its length
        std::vector<float> chunk(CHUNK * 2);
        std::int64_t written = 0;
        for (;;) {
            if (stopping() || s._cancel.load(std::memory_order_relaxed)) break;
            // Caps the last request so the buffer is not overrun: a total of 10000 asks for 4096,
            // 4096 and 1808 frames, then stops at 0.
            const std::int64_t want = total > 0 ? std::min(CHUNK, total - written) : CHUNK;
            if (want <= 0) break;
            const std::int64_t got = ogg.read(chunk.data(), want);
            if (got <= 0) break;
            std::int16_t* out;
            if (total > 0) {
                out = s._data + written * 2;
            } else {
                // Doubling keeps the copying low: the vector holds 8192 samples after the first
                // full chunk, 16384 after the second and 32768 after the third.
                if (grown.size() < static_cast<std::size_t>((written + got) * 2))
                    grown.resize(std::max(grown.size() * 2, static_cast<std::size_t>((written + got) * 2)));
                out = grown.data() + written * 2;
            }
            toPcm16(chunk.data(), out, got * 2);
            written += got;
            // Safe to announce early because this buffer stays where it is; `grown` can move at
            // each resize, so its frames must wait.
            if (total > 0) s.publish(written, false);
        }
        if (total <= 0) {
            grown.resize(static_cast<std::size_t>(written * 2));
            grown.shrink_to_fit();
            s._samples = std::move(grown);
            s._data = s._samples.data();
        }
        // A decode cut short by shutdown has missing frames too, but says nothing about the file,
        // so it is not reported.
        if (!stopping() && written == 0) {
            note("Sound " + s._name + " cannot be decoded (" +
                 (ogg.damage().empty() ? std::string("no audio frames") : ogg.damage()) + "); it plays as silence");
        } else if (!stopping() && (!ogg.damage().empty() || (total > 0 && written < total))) {
            std::string line = "Sound " + s._name + " is damaged";
            if (!ogg.damage().empty()) line += " (" + ogg.damage() + ")";
            if (total > 0 && written < total) {
                line += ": " + std::to_string(total - written) + " of " + std::to_string(total) +
                        " frames could not be decoded";
            } else {
                line += "; it plays the " + std::to_string(written) + " frames before the damage";
            }
            note(line);
        }
        // The claimed length gives way to what was really decoded, before the sound is marked
        // complete: a claim of 10000 with 8192 decoded becomes 8192. A reader woken by the publish
        // below thus finds the final length.
        s._totalFrames.store(written, std::memory_order_release);
        s.publish(written, true);
        // Frees the decoder together with the encoded bytes it owns.
        job.ogg.reset();
    }

    // Takes the mutex when deferring, so it must not be called with that mutex held; the same goes
    // for stopping().
    void note(std::string line) {
        if (tDeferLog > 0) {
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
        tDeferLog = 1; // the log belongs to the frame thread
        for (;;) {
            Job job;
            {
                std::unique_lock lock(_mutex);
                _cv.wait(lock, [&] { return _stop || !_jobs.empty(); });
                // Stopping wins over queued work. Jobs still waiting are marked complete with the
                // frames they have, which releases threads blocked in waitForFrames or
                // waitUntilReady.
                if (_stop) {
                    // Leave nothing waiting for frames that will never come.
                    for (Job& j : _jobs) j.sound->publish(j.sound->readyFrames(), true);
                    return;
                }
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            // Runs outside the lock, so the other worker can take a job and callers can enqueue
            // meanwhile.
            decode(job);
        }
    }

    std::mutex _mutex;
    std::condition_variable _cv;
    std::deque<Job> _jobs;
    std::deque<std::string> _notes;
    static constexpr std::size_t WORKERS = 2;
    std::vector<std::thread> _threads;
    bool _stop = false;
};

// A counter instead of a flag lets these objects nest: lines are deferred on this thread until the
// outermost one is gone.
DeferSoundLog::DeferSoundLog() { ++tDeferLog; }
DeferSoundLog::~DeferSoundLog() { --tDeferLog; }

void flushSoundDecoderLog() {
    // The lines are moved out under the lock and logged after it is released, so slow logging does
    // not hold up the workers.
    for (const std::string& line : SoundDecoder::instance().takeNotes()) log(line);
}

// A rate of zero or below becomes 44100, which keeps the division in lengthMs defined.
Sound::Sound(std::string name, Kind kind, int rate)
    : _name(std::move(name)), _kind(kind), _rate(rate > 0 ? rate : 44100) {}

Sound::~Sound() = default;

// Starts the held-back decode of a FirstPlay sound and returns without waiting for it; other
// sounds leave at the first test. The sound must be owned by a shared_ptr, since the job takes
// shared_from_this.
void Sound::prepare() const {
    if (!_waitsForPlay.load(std::memory_order_acquire)) return;
    std::unique_ptr<OggDecoder> ogg;
    {
        std::lock_guard lock(_prepareMutex);
        // Several threads can pass the unlocked test together; the second look under the lock lets
        // just one of them take the decoder.
        if (!_deferred) return;
        ogg = std::move(_deferred);
        _waitsForPlay.store(false, std::memory_order_release);
    }
    auto* self = const_cast<Sound*>(this);
    const std::int64_t total = lengthFrames();
    self->_buffer.reset(new (std::nothrow) std::int16_t[static_cast<std::size_t>(total * 2)]);
    if (!self->_buffer) {
        SoundDecoder::instance().note("Sound " + _name + " cannot be held (" + std::to_string(total) +
                                      " frames); it plays as silence");
        self->_failed = true;
        self->_totalFrames.store(0, std::memory_order_release);
        // Marks the sound complete although it is empty; otherwise a thread waiting for its frames
        // would sleep forever.
        self->publish(0, true);
        return;
    }
    self->_data = self->_buffer.get();
    SoundDecoder::instance().enqueue(SoundDecoder::Job{self->shared_from_this(), std::move(ogg)});
}

std::shared_ptr<Sound> Sound::fromFrames(std::string name, std::vector<float> interleavedStereo, int sampleRate) {
    std::shared_ptr<Sound> s(new Sound(std::move(name), Kind::Decoded, sampleRate));
    // Clears the lowest bit of the size to drop an unpaired last sample: 5 values become 4, which
    // is 2 frames.
    interleavedStereo.resize(interleavedStereo.size() & ~static_cast<std::size_t>(1));
    const auto frames = static_cast<std::int64_t>(interleavedStereo.size() / 2);
    s->_samples.resize(interleavedStereo.size());
    toPcm16(interleavedStereo.data(), s->_samples.data(), static_cast<std::int64_t>(interleavedStereo.size()));
    s->_data = s->_samples.data();
    s->_totalFrames.store(frames);
    s->publish(frames, true);
    return s;
}

std::shared_ptr<Sound> Sound::silent(std::string name, int sampleRate) {
    return fromFrames(std::move(name), {}, sampleRate);
}

std::shared_ptr<Sound> Sound::fromOgg(std::string name, std::vector<unsigned char> bytes, Decode mode) {
    std::string why;
    std::unique_ptr<OggDecoder> ogg = OggDecoder::open(std::move(bytes), &why);
    if (!ogg) {
        SoundDecoder::instance().note("Sound " + name + " cannot be decoded (" + why + "); it plays as silence");
        auto s = silent(std::move(name));
        s->_failed = true;
        return s;
    }
    std::shared_ptr<Sound> s(new Sound(std::move(name), Kind::Decoded, ogg->sampleRate()));
    std::int64_t total = ogg->claimedFrames();
    if (mode == Decode::FirstPlay && total > 0) {
        // Its length is known now; its samples are made (and held) only once it is played.
        s->_totalFrames.store(total);
        s->_complete.store(false);
        s->_deferred = std::move(ogg);
        // Set last, with release order, so that a thread seeing the flag in prepare also sees the
        // length and the decoder stored above.
        s->_waitsForPlay.store(true, std::memory_order_release);
        return s;
    }
    // When the memory is not there for what the file claims, decode it as a stream of unknown length.
    if (total > 0) {
        s->_buffer.reset(new (std::nothrow) std::int16_t[static_cast<std::size_t>(total * 2)]);
        if (!s->_buffer) total = 0;
        s->_data = s->_buffer.get();
    }
    s->_totalFrames.store(std::max<std::int64_t>(0, total));
    s->_complete.store(false);

    // Reads the rate while `ogg` still holds the decoder; the next line moves it into the job.
    const double seconds = static_cast<double>(total) / ogg->sampleRate();
    SoundDecoder::Job job{s, std::move(ogg)};
    // A stream that does not tell its length is decoded at once: its buffer cannot be sized ahead.
    const bool background =
        total > 0 && (mode == Decode::Background || (mode == Decode::Auto && seconds > BACKGROUND_DECODE_SECONDS));
    if (background) {
        SoundDecoder::instance().enqueue(std::move(job));
    } else {
        SoundDecoder::instance().decode(job); // logs what went wrong
        // Can be judged here because the decode has finished on this thread and corrected the
        // length; a queued sound has no result yet.
        s->_failed = s->lengthFrames() == 0;
    }
    return s;
}

std::shared_ptr<Sound> Sound::loadOgg(const std::string& path, Decode mode) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes;
    if (in) {
        // One bulk read: a byte-by-byte stream copy costs more than the decode in a debug build.
        std::ostringstream whole;
        whole << in.rdbuf();
        const std::string read = whole.str();
        bytes.resize(read.size());
        if (!read.empty()) std::memcpy(bytes.data(), read.data(), read.size());
    }
    // An existing but empty file gets past this test and is reported by fromOgg as having no data.
    if (!in && bytes.empty()) {
        SoundDecoder::instance().note("Sound " + baseName(path) + " cannot be read from " + path +
                                      "; it plays as silence");
        auto s = silent(baseName(path));
        s->_failed = true;
        return s;
    }
    return fromOgg(baseName(path), std::move(bytes), mode);
}

std::shared_ptr<Sound> Sound::generated(std::string name, SampleDataHandler handler, int sampleRate) {
    std::shared_ptr<Sound> s(new Sound(std::move(name), Kind::Generated, sampleRate));
    s->_handler = std::move(handler);
    return s;
}

// Neither starts a decode nor waits for one: a frame not ready yet reads as silence, like one out
// of range.
float Sound::sample(std::int64_t frame, int channel) const {
    if (frame < 0 || frame >= readyFrames() || channel < 0 || channel > 1) return 0.0f;
    return static_cast<float>(_data[frame * 2 + channel]) * PCM16_SCALE;
}

// A sound still waiting for its first play has no samples and counts as 0; 44100 frames in a
// buffer count as 176400 bytes.
std::size_t Sound::bytesHeld() const {
    return _buffer ? static_cast<std::size_t>(lengthFrames()) * 2 * sizeof(std::int16_t)
                   : _samples.capacity() * sizeof(std::int16_t);
}

double Sound::lengthMs() const { return static_cast<double>(lengthFrames()) * 1000.0 / _rate; }

void Sound::publish(std::int64_t ready, bool complete) {
    {
        // Storing under the mutex closes the gap between a waiter's check and its sleep, in which
        // a notification would be lost.
        std::lock_guard lock(_waitMutex);
        _readyFrames.store(ready, std::memory_order_release);
        if (complete) _complete.store(true, std::memory_order_release);
    }
    _waitCv.notify_all();
}

// Also returns when decoding ended short of `frame`, so callers must read readyFrames again. It
// does not start a deferred decode; prepare has to come first, as in extract.
void Sound::waitForFrames(std::int64_t frame) const {
    if (readyFrames() >= frame || isReady()) return;
    std::unique_lock lock(_waitMutex);
    _waitCv.wait(lock, [&] { return readyFrames() >= frame || isReady(); });
}

void Sound::waitUntilReady() const {
    if (isReady()) return;
    prepare();
    std::unique_lock lock(_waitMutex);
    _waitCv.wait(lock, [&] { return isReady(); });
}

std::int64_t Sound::extract(float* out, std::int64_t startFrame, std::int64_t frames) const {
    if (_kind != Kind::Decoded || frames <= 0 || startFrame < 0) return 0;
    const std::int64_t total = lengthFrames();
    const std::int64_t end = std::min(total, startFrame + frames);
    if (end <= startFrame) return 0;
    prepare();
    waitForFrames(end);
    // The ready count is read again after the wait, as damage may have ended the decode early.
    // Asking for 500 frames from 1000 in a sound of 1200 gives an end of 1200 and 200 frames, or
    // 100 if decoding stopped at 1100.
    const std::int64_t n = std::min(end, readyFrames()) - startFrame;
    if (n <= 0) return 0;
    const std::int16_t* in = _data + startFrame * 2;
    for (std::int64_t i = 0; i < n * 2; ++i) out[i] = static_cast<float>(in[i]) * PCM16_SCALE;
    return n;
}

} // namespace engine
