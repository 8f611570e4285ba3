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
    // The gain holds for 5 ms after a peak, then returns to 1 with the release time constant.
    const int rate = _rate > 0 ? _rate : 44100;
    _limitHoldFrames = rate / 200;
    _limitRelease = static_cast<float>(1.0 - std::exp(-1.0 / (LIMITER_RELEASE_SECONDS * rate)));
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
                                          double pan, Repeat repeat) {
    if (!sound || _rate <= 0) return nullptr;
    if (_options.maxChannels > 0 && channelCount() >= static_cast<std::size_t>(_options.maxChannels)) return nullptr;

    sound->prepare(); // a tune held back until its first play starts decoding now
    auto voice = std::make_shared<Voice>();
    voice->sound = sound;
    voice->mixer = this;
    voice->serial = ++_serial;
    voice->outputRate = _rate;
    voice->generated = sound->kind() == Sound::Kind::Generated;
    voice->passesLeft = repeat.passes < 0 ? -1 : repeat.passes;
    voice->step = static_cast<double>(sound->sampleRate()) / _rate;
    if (voice->generated) {
        // Enough ring for the blocks kept ahead, at the sound's own rate.
        const double ahead = std::max(1, _options.generatedBlocksAhead) + 2;
        voice->ringFrames = static_cast<std::int64_t>(Sound::BLOCK_FRAMES * ahead * std::max(1.0, voice->step)) + 8;
        voice->ring.assign(static_cast<std::size_t>(voice->ringFrames * 2), 0.0f);
        voice->pending.reserve(Sound::BLOCK_FRAMES * 2);
        voice->passBoundaries.reserve(8);
    } else {
        const auto toFrame = [&](double ms) {
            return static_cast<std::int64_t>(std::llround(std::max(0.0, ms) * sound->sampleRate() / 1000.0));
        };
        voice->frame = toFrame(startMs);
        voice->loopFrame = toFrame(repeat.startMs);
        voice->position.store(voice->frame);
        if (sound->isReady() && voice->frame >= sound->lengthFrames()) {
            if (voice->passesLeft != 0 && voice->loopFrame < sound->lengthFrames()) {
                // Started past its end: the first pass is over at once and the next begins.
                voice->frame = voice->loopFrame;
                if (voice->passesLeft > 0) --voice->passesLeft;
                voice->passEnds.store(1);
            } else {
                voice->frame = sound->lengthFrames();
                voice->ended.store(true);
            }
            voice->position.store(voice->frame);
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
    const std::int64_t target =
        static_cast<std::int64_t>(Sound::BLOCK_FRAMES) * std::max(1, _options.generatedBlocksAhead);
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
        const std::int64_t buffered =
            v.written.load(std::memory_order_relaxed) - v.read.load(std::memory_order_acquire);
        if (buffered >= static_cast<std::int64_t>(target * std::max(1.0, v.step))) return;

        _feedScratch.clear();
        SampleDataRequest request{v.passFed, _feedScratch};
        bool ok = true;
        if (handler) {
            ok = false;
            guarded("sound", [&] {
                handler(request);
                ok = true;
            });
        }
        _feedScratch.resize(_feedScratch.size() & ~static_cast<std::size_t>(1));
        const std::int64_t got = request.framesWritten();
        v.pending.insert(v.pending.end(), _feedScratch.begin(), _feedScratch.end());
        v.fed += got;
        v.passFed += got;
        if (ok && got < Sound::BLOCK_FRAMES) {
            // The pass has ended. Another one follows at once unless that one would be empty too.
            if (v.passesLeft != 0 && v.passFed > 0) {
                if (v.passesLeft > 0) --v.passesLeft;
                v.passBoundaries.push_back(v.fed);
                v.passFed = 0;
                continue;
            }
            v.finalSeen = true;
        } else if (!ok) {
            v.finalSeen = true;
        }
    }
}

void Mixer::update(double seconds) {
    flushSoundDecoderLog();
    // Generated sounds are topped up before and after the null backend renders, outside the lock:
    // their handlers are game code and may play or stop sounds.
    feedGenerated();
    if (_backend && _rate > 0) _backend->advance(*this, seconds);
    feedGenerated();

    // Reap the passes that ended, then call back in the order the channels were started: the ends of
    // passes that were followed by another one, then the channel's own end.
    {
        std::lock_guard lock(_mutex);
        bool anyEnded = false;
        for (auto& v : _voices) {
            const bool ended = v->ended.load(std::memory_order_acquire);
            if (v->generated) {
                const std::int64_t read = v->read.load(std::memory_order_acquire);
                std::size_t passed = 0;
                while (passed < v->passBoundaries.size() && (ended || read >= v->passBoundaries[passed])) ++passed;
                if (passed) {
                    v->passEnds.fetch_add(static_cast<std::int64_t>(passed), std::memory_order_relaxed);
                    v->passBoundaries.erase(v->passBoundaries.begin(),
                                            v->passBoundaries.begin() + static_cast<long>(passed));
                }
            }
            anyEnded = anyEnded || ended;
            if (ended || v->passEnds.load(std::memory_order_acquire) > v->passEndsDelivered) _finished.push_back(v);
        }
        if (anyEnded)
            std::erase_if(_voices,
                          [](const std::shared_ptr<Voice>& v) { return v->ended.load(std::memory_order_acquire); });
    }
    for (auto& v : _finished) {
        if (v->stopped || v->delivered) continue;
        const bool ended = v->ended.load(std::memory_order_acquire);
        const std::int64_t passEnds = v->passEnds.load(std::memory_order_acquire);
        while (v->passEndsDelivered < passEnds && !v->stopped) {
            ++v->passEndsDelivered;
            if (v->onPassEnd) {
                std::function<void()> onPassEnd = v->onPassEnd; // the listener may replace itself
                guarded("sound", onPassEnd);
            }
        }
        if (!ended || v->stopped) continue;
        v->delivered = true;
        v->mixer = nullptr;
        v->onPassEnd = nullptr;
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
        v->onPassEnd = nullptr;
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
    const GainRamp g = takeGainRamp(v);
    // Frame i of the block gets the gain l0 + dl × (i + 1); samples are 16-bit, so the scale to −1..1
    // rides on the gain.
    const float k = Sound::PCM16_SCALE;
    const float dl = (g.l1 - g.l0) / static_cast<float>(frames) * k;
    const float dr = (g.r1 - g.r0) / static_cast<float>(frames) * k;
    int i = 0;
    int wraps = 0;
    while (i < frames) {
        const float gl = g.l0 * k + dl * static_cast<float>(i);
        const float gr = g.r0 * k + dr * static_cast<float>(i);
        const int n = mixDecodedRun(v, out + 2 * i, frames - i, wait, gl, gr, dl, dr);
        i += n;
        const std::int64_t total = s.lengthFrames();
        if (s.isReady() && v.frame >= total) {
            // The pass is over: the next one starts in the very next frame.
            if (v.passesLeft != 0 && v.loopFrame < total && wraps <= frames) {
                const std::int64_t length = total - v.loopFrame;
                v.frame = v.loopFrame + (v.frame - total) % length;
                if (v.passesLeft > 0) --v.passesLeft;
                v.passEnds.fetch_add(1, std::memory_order_release);
                ++wraps;
                continue;
            }
            v.frame = total;
            v.ended.store(true, std::memory_order_release);
            break;
        }
        break; // the block is full, or the decoder is behind (counted as starved)
    }
    v.position.store(v.frame, std::memory_order_release);
}

int Mixer::mixDecodedRun(Voice& v, float* out, int frames, bool wait, float gl, float gr, float dl, float dr) {
    const Sound& s = *v.sound;
    const std::int16_t* samples = s.samples();
    std::int64_t total = s.lengthFrames();
    bool complete = s.isReady();
    if (v.step == 1.0) {
        std::int64_t want = std::min<std::int64_t>(frames, std::max<std::int64_t>(0, total - v.frame));
        if (wait && !complete) {
            s.waitForFrames(v.frame + want);
            total = s.lengthFrames();
            want = std::min<std::int64_t>(frames, std::max<std::int64_t>(0, total - v.frame));
        }
        const std::int64_t n = std::clamp<std::int64_t>(s.readyFrames() - v.frame, 0, want);
        if (n < want) _starved.fetch_add(want - n, std::memory_order_relaxed);
        const std::int16_t* in = samples + v.frame * 2;
        if (dl == 0.0f && dr == 0.0f) {
            for (std::int64_t j = 0; j < n; ++j) {
                out[2 * j] += static_cast<float>(in[2 * j]) * gl;
                out[2 * j + 1] += static_cast<float>(in[2 * j + 1]) * gr;
            }
        } else {
            for (std::int64_t j = 0; j < n; ++j) {
                const float kj = static_cast<float>(j + 1);
                out[2 * j] += static_cast<float>(in[2 * j]) * (gl + dl * kj);
                out[2 * j + 1] += static_cast<float>(in[2 * j + 1]) * (gr + dr * kj);
            }
        }
        v.frame += n;
        return static_cast<int>(n);
    }
    // Another rate than the output's: linear interpolation between neighbouring frames, the read
    // position kept in 32.32 fixed point so that the inner loop has no branches.
    constexpr double ONE = 4294967296.0;
    const auto stepFx = static_cast<std::uint64_t>(std::llround(v.step * ONE));
    std::uint64_t fracFx = static_cast<std::uint64_t>(v.frac * ONE);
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
                // The very last frame: it blends into the start of the next pass, or holds.
                const std::int16_t* a = samples + v.frame * 2;
                const std::int16_t* b = v.passesLeft != 0 && v.loopFrame < total ? samples + v.loopFrame * 2 : a;
                const float t = static_cast<float>(fracFx & 0xFFFFFFFFull) * (1.0f / 4294967296.0f);
                gl += dl;
                gr += dr;
                out[2 * i] += (static_cast<float>(a[0]) + static_cast<float>(b[0] - a[0]) * t) * gl;
                out[2 * i + 1] += (static_cast<float>(a[1]) + static_cast<float>(b[1] - a[1]) * t) * gr;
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
        const std::int16_t* base = samples + v.frame * 2;
        float* o = out + 2 * i;
        std::uint64_t acc = fracFx;
        for (int j = 0; j < m; ++j) {
            const std::int16_t* a = base + (acc >> 32) * 2;
            const float t = static_cast<float>(acc & 0xFFFFFFFFull) * (1.0f / 4294967296.0f);
            gl += dl;
            gr += dr;
            const float a0 = a[0], a1 = a[1], b0 = a[2], b1 = a[3];
            o[2 * j] += (a0 + (b0 - a0) * t) * gl;
            o[2 * j + 1] += (a1 + (b1 - a1) * t) * gr;
            acc += stepFx;
        }
        i += m;
        v.frame += static_cast<std::int64_t>(acc >> 32);
        fracFx = acc & 0xFFFFFFFFull;
    }
    v.frac = static_cast<double>(fracFx) / ONE;
    return i;
}

void Mixer::mixGenerated(Voice& v, float* out, int frames) {
    const GainRamp g = takeGainRamp(v);
    const float l0 = g.l0, r0 = g.r0, l1 = g.l1, r1 = g.r1;

    const bool final = v.finalQueued.load(std::memory_order_acquire);
    const std::int64_t w = v.written.load(std::memory_order_acquire);
    const std::int64_t r = v.read.load(std::memory_order_relaxed);
    if (v.step == 1.0) {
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
    } else {
        // Made at another rate than the output's: interpolated like a decoded sound, reading the ring.
        const float dl = (l1 - l0) / static_cast<float>(frames);
        const float dr = (r1 - r0) / static_cast<float>(frames);
        float gl = l0, gr = r0;
        std::int64_t pos = r;
        double frac = v.frac;
        const float* ring = v.ring.data();
        int i = 0;
        for (; i < frames; ++i) {
            if (pos >= w) break;
            const bool hasNext = pos + 1 < w;
            if (!hasNext && !final) break; // the next frame is not there yet
            const float* a = ring + (pos % v.ringFrames) * 2;
            const float* b = hasNext ? ring + ((pos + 1) % v.ringFrames) * 2 : a;
            const float t = static_cast<float>(frac);
            gl += dl;
            gr += dr;
            out[2 * i] += (a[0] + (b[0] - a[0]) * t) * gl;
            out[2 * i + 1] += (a[1] + (b[1] - a[1]) * t) * gr;
            frac += v.step;
            const double whole = std::floor(frac);
            pos += static_cast<std::int64_t>(whole);
            frac -= whole;
        }
        if (i < frames && !final) _starved.fetch_add(frames - i, std::memory_order_relaxed);
        pos = std::min(pos, w);
        v.frac = frac;
        v.read.store(pos, std::memory_order_release);
        v.frame = pos;
    }
    v.position.store(v.frame, std::memory_order_release);
    if (final && v.frame >= w) v.ended.store(true, std::memory_order_release);
}

void Mixer::limit(float* out, int frames) {
    const std::size_t n = static_cast<std::size_t>(frames) * 2;
    // The gain is 1 − cut; the cut is what the release shrinks, so it can reach 0 exactly.
    float cut = _limitCut;
    if (cut == 0.0f) {
        // Nothing to do while the mix stays below the threshold: it passes untouched.
        bool over = false;
        for (std::size_t i = 0; i < n; ++i) over |= std::abs(out[i]) > LIMIT;
        if (!over) return;
    }
    // Instant attack: a frame never leaves louder than the threshold. The gain then holds for a few
    // milliseconds and returns to 1 along the release curve.
    int hold = _limitHold;
    const float keep = 1.0f - _limitRelease;
    for (int i = 0; i < frames; ++i) {
        const float peak = std::max(std::abs(out[2 * i]), std::abs(out[2 * i + 1]));
        if (hold > 0) {
            --hold;
        } else if (cut > 0.0f) {
            cut *= keep;
            if (cut < 1e-5f) cut = 0.0f;
        }
        float g = 1.0f - cut;
        if (peak * g > LIMIT) {
            g = LIMIT / peak;
            cut = 1.0f - g;
            hold = _limitHoldFrames;
        }
        if (cut > 0.0f) {
            out[2 * i] *= g;
            out[2 * i + 1] *= g;
        }
    }
    _limitCut = cut;
    _limitHold = hold;
    _limitGainShared.store(1.0f - cut, std::memory_order_relaxed);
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
            if (v->generated)
                mixGenerated(*v, out, n);
            else
                mixDecoded(*v, out, n, waitForDecoder);
            if (tail) v->ended.store(true, std::memory_order_release);
        }
    }
    const float master = _masterAtomic.load(std::memory_order_relaxed);
    const std::size_t n = static_cast<std::size_t>(frames) * 2;
    if (master != 1.0f)
        for (std::size_t i = 0; i < n; ++i) out[i] *= master;
    if (_options.limiter) limit(out, frames);
    for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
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
    const double rate = _voice->sound->sampleRate();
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
    _voice->onPassEnd = nullptr;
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

void SoundChannel::setOnPassEnd(std::function<void()> callback) {
    if (_voice->stopped || _voice->delivered) return;
    _voice->onPassEnd = std::move(callback);
}

const std::shared_ptr<Sound>& SoundChannel::sound() const { return _voice->sound; }

} // namespace engine
