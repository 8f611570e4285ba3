#include "engine/audio/Mixer.h"

#include "engine/audio/Voice.h"
#include "engine/core/Log.h"
#include "engine/runtime/UncaughtErrors.h"

#include <algorithm>
#include <cmath>

namespace engine {

using audio_detail::Voice;

namespace {

Mixer* gCurrent = nullptr;

// A stopped pass fades out over this many frames (about 6 ms) instead of cutting off with a click.
constexpr int STOP_FADE_FRAMES = 256;

// Adds `frames` frames of `in` to `out` with the gain moving linearly from (l0, r0) to (l1, r1), so
// that a change of level never clicks.
void addRamped(float* out, const float* in, std::int64_t frames, float l0, float r0, float l1, float r1) {
    if (frames <= 0) return;
    if (l0 == l1 && r0 == r1) {
        for (std::int64_t i = 0; i < frames; ++i) {
            out[2 * i] += in[2 * i] * l1;
            out[2 * i + 1] += in[2 * i + 1] * r1;
        }
        return;
    }
    const float inv = 1.0f / static_cast<float>(frames);
    const float dl = (l1 - l0) * inv;
    const float dr = (r1 - r0) * inv;
    for (std::int64_t i = 0; i < frames; ++i) {
        const float k = static_cast<float>(i + 1);
        out[2 * i] += in[2 * i] * (l0 + dl * k);
        out[2 * i + 1] += in[2 * i + 1] * (r0 + dr * k);
    }
}

// The gains one block of a voice ramps between: from where its last block ended to its current
// setting. A voice's first block starts at its setting, so a new sound does not fade in.
struct GainRamp {
    float l0, r0, l1, r1;
};

GainRamp takeGainRamp(Voice& v) {
    const float l1 = v.gainLeft.load(std::memory_order_relaxed);
    const float r1 = v.gainRight.load(std::memory_order_relaxed);
    if (!v.primed) {
        v.appliedLeft = l1;
        v.appliedRight = r1;
        v.primed = true;
    }
    const GainRamp ramp{v.appliedLeft, v.appliedRight, l1, r1};
    v.appliedLeft = l1;
    v.appliedRight = r1;
    return ramp;
}

} // namespace

Mixer::Mixer(std::unique_ptr<AudioBackend> backend, MixerOptions options)
    : _backend(std::move(backend)), _options(options) {
    gCurrent = this;
    _voices.reserve(64);
    _finished.reserve(64);
    _feedList.reserve(64);
    _feedScratch.reserve(Sound::BLOCK_FRAMES * 2);
    _rate = _backend ? _backend->open(*this) : 0;
    if (_rate <= 0) {
        _rate = 0;
        log("Audio: no sound output; sounds will not play");
    }
}

Mixer::~Mixer() {
    if (_backend) _backend->close();
    {
        std::lock_guard lock(_mutex);
        for (auto& v : _voices) v->mixer = nullptr;
        _voices.clear();
    }
    if (gCurrent == this) gCurrent = nullptr;
}

Mixer* Mixer::current() { return gCurrent; }

std::shared_ptr<SoundChannel> Mixer::play(const std::shared_ptr<Sound>& sound, double startMs, double volume,
                                          double pan) {
    if (!sound || _rate <= 0) return nullptr;
    if (_options.maxChannels > 0 && channelCount() >= static_cast<std::size_t>(_options.maxChannels)) return nullptr;

    auto voice = std::make_shared<Voice>();
    voice->sound = sound;
    voice->mixer = this;
    voice->serial = ++_serial;
    voice->outputRate = _rate;
    voice->generated = sound->kind() == Sound::Kind::Generated;
    if (voice->generated) {
        voice->ringFrames = static_cast<std::int64_t>(Sound::BLOCK_FRAMES) * (std::max(1, _options.generatedBlocksAhead) + 2);
        voice->ring.assign(static_cast<std::size_t>(voice->ringFrames * 2), 0.0f);
        voice->pending.reserve(Sound::BLOCK_FRAMES * 2);
    } else {
        voice->step = static_cast<double>(sound->sampleRate()) / _rate;
        const double start = std::max(0.0, startMs) * sound->sampleRate() / 1000.0;
        voice->frame = static_cast<std::int64_t>(std::llround(start));
        voice->position.store(voice->frame);
        if (sound->isReady() && voice->frame >= sound->lengthFrames()) {
            voice->frame = sound->lengthFrames();
            voice->position.store(voice->frame);
            voice->ended.store(true);
        }
    }
    std::shared_ptr<SoundChannel> channel(new SoundChannel(voice, volume, pan));
    voice->primed = false;
    if (voice->generated) feed(*voice); // the first blocks are ready before the device asks

    std::lock_guard lock(_mutex);
    _voices.push_back(voice);
    return channel;
}

void Mixer::feed(Voice& v) {
    if (v.finalQueued.load(std::memory_order_relaxed)) return;
    const Sound::SampleDataHandler& handler = v.sound->sampleDataHandler();
    const std::int64_t target = static_cast<std::int64_t>(Sound::BLOCK_FRAMES) * std::max(1, _options.generatedBlocksAhead);
    for (;;) {
        // Move what is waiting into the ring first.
        if (!v.pending.empty()) {
            const std::int64_t w = v.written.load(std::memory_order_relaxed);
            const std::int64_t r = v.read.load(std::memory_order_acquire);
            const std::int64_t space = v.ringFrames - (w - r);
            const std::int64_t have = static_cast<std::int64_t>(v.pending.size() / 2);
            const std::int64_t n = std::min(space, have);
            for (std::int64_t i = 0; i < n; ++i) {
                const std::int64_t slot = (w + i) % v.ringFrames;
                v.ring[slot * 2] = v.pending[i * 2];
                v.ring[slot * 2 + 1] = v.pending[i * 2 + 1];
            }
            v.written.store(w + n, std::memory_order_release);
            v.pending.erase(v.pending.begin(), v.pending.begin() + n * 2);
            if (!v.pending.empty()) return; // the ring is full
        }
        if (v.finalSeen) {
            v.finalQueued.store(true, std::memory_order_release);
            return;
        }
        const std::int64_t buffered = v.written.load(std::memory_order_relaxed) - v.read.load(std::memory_order_acquire);
        if (buffered >= target) return;

        _feedScratch.clear();
        SampleDataRequest request{v.written.load(std::memory_order_relaxed), _feedScratch};
        bool ok = true;
        if (handler) {
            ok = false;
            guarded("sound", [&] {
                handler(request);
                ok = true;
            });
        }
        _feedScratch.resize(_feedScratch.size() & ~static_cast<std::size_t>(1));
        if (!ok || request.framesWritten() < Sound::BLOCK_FRAMES) v.finalSeen = true;
        v.pending.insert(v.pending.end(), _feedScratch.begin(), _feedScratch.end());
    }
}

void Mixer::update(double seconds) {
    flushSoundDecoderLog();
    // Generated sounds are topped up before and after the null backend renders, outside the lock:
    // their handlers are game code and may play or stop sounds.
    feedGenerated();
    if (_backend && _rate > 0) _backend->advance(*this, seconds);
    feedGenerated();

    // Reap the passes that ended, then call back in the order they were started.
    {
        std::lock_guard lock(_mutex);
        for (auto& v : _voices)
            if (v->ended.load(std::memory_order_acquire)) _finished.push_back(v);
        if (!_finished.empty())
            std::erase_if(_voices, [](const std::shared_ptr<Voice>& v) { return v->ended.load(std::memory_order_acquire); });
    }
    for (auto& v : _finished) {
        if (v->stopped || v->delivered) continue;
        v->delivered = true;
        v->mixer = nullptr;
        std::function<void()> onEnd = std::move(v->onEnd);
        v->onEnd = nullptr;
        if (onEnd) guarded("sound", onEnd);
    }
    _finished.clear();
}

void Mixer::feedGenerated() {
    _feedList.clear();
    {
        std::lock_guard lock(_mutex);
        for (auto& v : _voices)
            if (v->generated) _feedList.push_back(v);
    }
    for (auto& v : _feedList)
        if (!v->stopped) feed(*v);
    _feedList.clear();
}

void Mixer::stopAll() {
    std::vector<std::shared_ptr<Voice>> all;
    {
        std::lock_guard lock(_mutex);
        all.swap(_voices);
        _voices.reserve(64);
    }
    for (auto& v : all) {
        v->stopped = true;
        v->mixer = nullptr;
        v->onEnd = nullptr;
    }
}

std::size_t Mixer::channelCount() const {
    std::lock_guard lock(_mutex);
    std::size_t n = 0;
    for (const auto& v : _voices) n += !v->stopping.load(std::memory_order_relaxed);
    return n;
}

void Mixer::setMasterVolume(double volume) {
    _master = std::max(0.0, volume);
    _masterAtomic.store(static_cast<float>(_master), std::memory_order_relaxed);
}

void Mixer::mixDecoded(Voice& v, float* out, int frames, bool wait) {
    const Sound& s = *v.sound;
    const float* samples = s.samples();
    const GainRamp g = takeGainRamp(v);
    const float l0 = g.l0, r0 = g.r0, l1 = g.l1, r1 = g.r1;

    std::int64_t total = s.lengthFrames();
    bool complete = s.isReady();
    if (v.step == 1.0) {
        std::int64_t want = std::min<std::int64_t>(frames, std::max<std::int64_t>(0, total - v.frame));
        if (wait && !complete) {
            s.waitForFrames(v.frame + want);
            total = s.lengthFrames();
            complete = s.isReady();
            want = std::min<std::int64_t>(frames, std::max<std::int64_t>(0, total - v.frame));
        }
        const std::int64_t n = std::clamp<std::int64_t>(s.readyFrames() - v.frame, 0, want);
        if (n < want) _starved.fetch_add(want - n, std::memory_order_relaxed);
        addRamped(out, samples + v.frame * 2, n, l0, r0, l1, r1);
        v.frame += n;
    } else {
        // Another rate than the output's: linear interpolation between neighbouring frames, the read
        // position kept in 32.32 fixed point so that the inner loop has no branches.
        constexpr double ONE = 4294967296.0;
        const auto stepFx = static_cast<std::uint64_t>(std::llround(v.step * ONE));
        std::uint64_t fracFx = static_cast<std::uint64_t>(v.frac * ONE);
        const float dl = (l1 - l0) / static_cast<float>(frames);
        const float dr = (r1 - r0) / static_cast<float>(frames);
        float gl = l0, gr = r0;
        int i = 0;
        while (i < frames) {
            const std::int64_t ready = s.readyFrames();
            complete = s.isReady();
            total = s.lengthFrames();
            if (v.frame >= total) break;
            // The last frame that has its right-hand neighbour ready.
            const std::int64_t lastBase = std::min(total, ready) - 2;
            if (v.frame > lastBase) {
                if (complete) {
                    // The very last frame: nothing to blend with.
                    const float* a = samples + v.frame * 2;
                    gl += dl;
                    gr += dr;
                    out[2 * i] += a[0] * gl;
                    out[2 * i + 1] += a[1] * gr;
                    ++i;
                    fracFx += stepFx;
                    v.frame += static_cast<std::int64_t>(fracFx >> 32);
                    fracFx &= 0xFFFFFFFFull;
                    continue;
                }
                if (!wait) {
                    _starved.fetch_add(frames - i, std::memory_order_relaxed);
                    break;
                }
                s.waitForFrames(v.frame + 2);
                continue;
            }
            const std::uint64_t room = (static_cast<std::uint64_t>(lastBase - v.frame + 1) << 32) - 1 - fracFx;
            const std::int64_t can = stepFx ? static_cast<std::int64_t>(room / stepFx) + 1 : frames;
            const int m = static_cast<int>(std::min<std::int64_t>(frames - i, can));
            const float* base = samples + v.frame * 2;
            float* o = out + 2 * i;
            std::uint64_t acc = fracFx;
            for (int k = 0; k < m; ++k) {
                const float* a = base + (acc >> 32) * 2;
                const float t = static_cast<float>(acc & 0xFFFFFFFFull) * (1.0f / 4294967296.0f);
                gl += dl;
                gr += dr;
                o[2 * k] += (a[0] + (a[2] - a[0]) * t) * gl;
                o[2 * k + 1] += (a[1] + (a[3] - a[1]) * t) * gr;
                acc += stepFx;
            }
            i += m;
            v.frame += static_cast<std::int64_t>(acc >> 32);
            fracFx = acc & 0xFFFFFFFFull;
        }
        v.frac = static_cast<double>(fracFx) / ONE;
    }
    if (complete && v.frame >= total) {
        v.frame = total;
        v.ended.store(true, std::memory_order_release);
    }
    v.position.store(v.frame, std::memory_order_release);
}

void Mixer::mixGenerated(Voice& v, float* out, int frames) {
    const GainRamp g = takeGainRamp(v);
    const float l0 = g.l0, r0 = g.r0, l1 = g.l1, r1 = g.r1;

    const bool final = v.finalQueued.load(std::memory_order_acquire);
    const std::int64_t w = v.written.load(std::memory_order_acquire);
    const std::int64_t r = v.read.load(std::memory_order_relaxed);
    const std::int64_t n = std::min<std::int64_t>(frames, w - r);
    // Up to two runs: the ring may wrap inside this block.
    std::int64_t done = 0;
    const float inv = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
    while (done < n) {
        const std::int64_t slot = (r + done) % v.ringFrames;
        const std::int64_t run = std::min(n - done, v.ringFrames - slot);
        const float ka = static_cast<float>(done) * inv;
        const float kb = static_cast<float>(done + run) * inv;
        addRamped(out + done * 2, v.ring.data() + slot * 2, run, l0 + (l1 - l0) * ka, r0 + (r1 - r0) * ka,
                  l0 + (l1 - l0) * kb, r0 + (r1 - r0) * kb);
        done += run;
    }
    if (n < frames && !final) _starved.fetch_add(frames - n, std::memory_order_relaxed);
    v.read.store(r + n, std::memory_order_release);
    v.frame = r + n;
    v.position.store(v.frame, std::memory_order_release);
    if (final && r + n >= w) v.ended.store(true, std::memory_order_release);
}

void Mixer::render(float* out, int frames, bool waitForDecoder) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * 2, 0.0f);
    {
        std::lock_guard lock(_mutex);
        for (auto& v : _voices) {
            if (v->ended.load(std::memory_order_relaxed)) continue;
            const bool tail = v->stopping.load(std::memory_order_acquire);
            const int n = tail ? std::min(frames, STOP_FADE_FRAMES) : frames;
            if (v->generated) mixGenerated(*v, out, n);
            else mixDecoded(*v, out, n, waitForDecoder);
            if (tail) v->ended.store(true, std::memory_order_release);
        }
    }
    const float master = _masterAtomic.load(std::memory_order_relaxed);
    for (std::size_t i = 0, n = static_cast<std::size_t>(frames) * 2; i < n; ++i)
        out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

// --- SoundChannel ----------------------------------------------------------------------------------

SoundChannel::SoundChannel(std::shared_ptr<Voice> voice, double volume, double pan)
    : _voice(std::move(voice)), _volume(std::max(0.0, volume)), _pan(std::clamp(pan, -1.0, 1.0)) {
    applyGains();
}

SoundChannel::~SoundChannel() = default;

void SoundChannel::applyGains() {
    const double left = _volume * (_pan > 0.0 ? 1.0 - _pan : 1.0);
    const double right = _volume * (_pan < 0.0 ? 1.0 + _pan : 1.0);
    _voice->gainLeft.store(static_cast<float>(left), std::memory_order_relaxed);
    _voice->gainRight.store(static_cast<float>(right), std::memory_order_relaxed);
}

double SoundChannel::position() const {
    const double frames = static_cast<double>(_voice->position.load(std::memory_order_acquire));
    const double rate = _voice->generated ? _voice->outputRate : _voice->sound->sampleRate();
    return rate > 0 ? frames * 1000.0 / rate : 0.0;
}

void SoundChannel::stop() {
    if (_stopped || _voice->stopped) {
        _stopped = true;
        return;
    }
    _stopped = true;
    _voice->stopped = true;
    _voice->onEnd = nullptr;
    if (_voice->mixer) {
        // The renderer takes the level to 0 over a few milliseconds so the cut does not click; the
        // next update then drops the pass without calling back.
        _voice->gainLeft.store(0.0f, std::memory_order_relaxed);
        _voice->gainRight.store(0.0f, std::memory_order_relaxed);
        _voice->stopping.store(true, std::memory_order_release);
        _voice->mixer = nullptr;
    }
}

void SoundChannel::setVolume(double volume) {
    _volume = std::max(0.0, volume);
    if (!_voice->stopped) applyGains();
}

void SoundChannel::setPan(double pan) {
    _pan = std::clamp(pan, -1.0, 1.0);
    if (!_voice->stopped) applyGains();
}

bool SoundChannel::isPlaying() const { return !_voice->stopped && !_voice->delivered && !_voice->ended.load(); }

void SoundChannel::setOnEnd(std::function<void()> callback) {
    if (_voice->stopped || _voice->delivered) return;
    _voice->onEnd = std::move(callback);
}

const std::shared_ptr<Sound>& SoundChannel::sound() const { return _voice->sound; }

} // namespace engine
