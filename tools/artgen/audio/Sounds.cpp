#include "audio/Sounds.h"

#include <cmath>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace artgen {

namespace audio {
Buffer makeMenuMusic(Random& rnd);
Buffer makePachinkoMusic(Random& rnd);
Buffer makeBonusMusic(Random& rnd);
} // namespace audio

using namespace audio;

namespace {

Buffer mono(const std::vector<float>& s, double pan = 0) {
    Buffer b;
    b.mix(s, 0, 1.0, pan);
    return b;
}

Buffer ping(Random&) {
    Buffer b;
    std::vector<float> a = bell(1318.5, 0.6, 0.6);
    b.mix(a, 0, 1.0);
    std::vector<float> o = sine(2637, 0.12);
    expDecay(o, 0.02);
    fadeOut(o, 0.03);
    b.mix(o, 0, 0.12);
    reverb(b, 0.4, 0.5, 0.12);
    return b;
}

Buffer woosh(Random& rnd) {
    std::vector<float> n = noise(rnd, 0.55);
    sweepBandpass(n, 250, 2600, 1.4);
    for (size_t i = 0; i < n.size(); ++i) {
        const double t = static_cast<double>(i) / n.size();
        n[i] *= static_cast<float>(std::sin(M_PI * std::pow(t, 0.7)) * 2.5);
    }
    Buffer b;
    // Pan across as it passes.
    std::vector<float> first(n.begin(), n.begin() + n.size() / 2), second(n.begin() + n.size() / 2, n.end());
    b.mix(first, 0, 1.0, -0.4);
    b.mix(second, 0.275, 1.0, 0.4);
    return b;
}

Buffer sparkles(Random& rnd, double seconds, double base, int count, bool rising) {
    Buffer b;
    for (int i = 0; i < count; ++i) {
        const double t = rising ? seconds * 0.8 * i / count + rnd.range(0, 0.05) : rnd.range(0, seconds * 0.8);
        const double f = base * std::pow(2.0, (rising ? 2.0 * i / count : 0) + rnd.range(0, 1.2));
        std::vector<float> s = bell(f, 0.35, 0.3);
        b.mix(s, t, rnd.range(0.15, 0.35), rnd.range(-0.8, 0.8));
    }
    return b;
}

Buffer magic(Random& rnd) {
    Buffer b = sparkles(rnd, 1.2, 1800, 26, true);
    std::vector<float> shimmer = pad(noteFrequency(84), 1.2, 0.3, 0.8);
    b.mix(shimmer, 0, 0.08);
    reverb(b, 0.7, 0.3, 0.35);
    return b;
}

Buffer magic2(Random& rnd) {
    // A rising harp-like arpeggio into sparkles: the cauldron's light.
    Buffer b;
    const int notes[] = {62, 66, 69, 74, 78, 81, 86};
    for (int i = 0; i < 7; ++i) b.mix(celesta(noteFrequency(notes[i]), 0.9), i * 0.07, 0.5, -0.6 + i * 0.2);
    Buffer s = sparkles(rnd, 1.0, 2400, 18, false);
    b.mix(s, 0.45, 0.8);
    reverb(b, 0.75, 0.3, 0.35);
    return b;
}

Buffer wrong(Random&) {
    // A low two-tone buzz that drops: clearly "no", never harsh.
    Buffer b;
    for (int k = 0; k < 2; ++k) {
        const double f0 = k ? 196 : 185;
        std::vector<float> s(static_cast<size_t>(0.38 * RATE));
        double ph = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / RATE;
            ph += f0 * (1 - 0.18 * t) / RATE;
            ph -= std::floor(ph);
            s[i] = static_cast<float>((ph < 0.5 ? 1 : -1) * 0.3);
        }
        lowpass(s, 900, 0.9);
        fadeIn(s, 0.01);
        fadeOut(s, 0.12);
        b.mix(s, 0, 0.7, k ? 0.2 : -0.2);
    }
    return b;
}

Buffer victory(Random& rnd) {
    // A bright jingle: a quick arpeggio, then the chord rings with sparkles.
    Buffer b;
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) b.mix(celesta(noteFrequency(notes[i]), 1.4), i * 0.11, 0.6, -0.4 + i * 0.2);
    for (int n : {72, 76, 79, 84}) b.mix(bell(noteFrequency(n), 1.8, 0.5), 0.6, 0.3);
    b.mix(pluck(noteFrequency(48), 1.5, rnd, 0.998), 0.6, 0.5);
    Buffer s = sparkles(rnd, 1.2, 2600, 14, false);
    b.mix(s, 0.6, 0.6);
    reverb(b, 0.7, 0.35, 0.3);
    return b;
}

Buffer fanfare(Random&) {
    // A short horn fanfare in C: G-C-E-G with a held last note over a chord.
    Buffer b;
    struct N {
        int note;
        double t, len;
    };
    const N line[] = {{67, 0.0, 0.14}, {72, 0.15, 0.14}, {76, 0.3, 0.14}, {79, 0.45, 0.7}};
    for (const N& n : line) {
        b.mix(brass(noteFrequency(n.note), n.len), n.t, 0.6, 0.15);
        b.mix(brass(noteFrequency(n.note - 12) * 1.002, n.len), n.t, 0.3, -0.15);
    }
    for (int n : {60, 64, 67}) b.mix(brass(noteFrequency(n), 0.7), 0.45, 0.25, (n - 64) * 0.1);
    reverb(b, 0.65, 0.4, 0.28);
    return b;
}

Buffer gameover(Random& rnd) {
    // A falling minor motif on the music box with a low pluck: sad but kind.
    Buffer b;
    const int notes[] = {76, 72, 69, 68};
    const double times[] = {0, 0.28, 0.56, 0.9};
    for (int i = 0; i < 4; ++i) b.mix(celesta(noteFrequency(notes[i]), i == 3 ? 1.6 : 0.6), times[i], 0.6);
    b.mix(pluck(noteFrequency(45), 1.8, rnd, 0.997), 0.9, 0.6);
    b.mix(pad(noteFrequency(57), 1.6, 0.3, 0.9), 0.9, 0.12);
    reverb(b, 0.75, 0.4, 0.32);
    return b;
}

Buffer great(Random& rnd) {
    Buffer b;
    b.mix(bell(noteFrequency(84), 0.9, 0.6), 0, 0.6, -0.2);
    b.mix(bell(noteFrequency(91), 0.9, 0.6), 0.09, 0.6, 0.2);
    Buffer s = sparkles(rnd, 0.6, 3000, 8, true);
    b.mix(s, 0.1, 0.5);
    reverb(b, 0.55, 0.35, 0.25);
    return b;
}

Buffer chimes(Random& rnd) {
    // Wind chimes: a pentatonic handful of tubes struck at random.
    Buffer b;
    const int scale[] = {81, 83, 86, 88, 90, 93, 95, 98};
    for (int i = 0; i < 14; ++i) {
        const double t = i * 0.09 + rnd.range(0, 0.05);
        b.mix(bell(noteFrequency(scale[rnd.between(0, 7)]), 1.4, 0.4), t, rnd.range(0.25, 0.4), rnd.range(-0.8, 0.8));
    }
    reverb(b, 0.8, 0.3, 0.35);
    return b;
}

Buffer coin(Random&) {
    // Two quick metallic clinks, the second higher.
    Buffer b;
    for (int k = 0; k < 2; ++k) {
        const double f = k ? 2637 : 1976;
        std::vector<float> s(static_cast<size_t>(0.35 * RATE));
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / RATE;
            s[i] = static_cast<float>(std::exp(-t / 0.07) *
                                      (std::sin(2 * M_PI * f * t) + 0.5 * std::sin(2 * M_PI * f * 2.41 * t) +
                                       0.25 * std::sin(2 * M_PI * f * 3.77 * t)) *
                                      std::min(1.0, t / 0.001));
        }
        b.mix(s, k * 0.07, 0.5, k ? 0.15 : -0.15);
    }
    reverb(b, 0.3, 0.5, 0.1);
    return b;
}

Buffer bubbles(Random& rnd) {
    // Bubbles rising in the brew: short sine blips whose pitch jumps up as each pops.
    Buffer b;
    for (int i = 0; i < 12; ++i) {
        const double t = rnd.range(0, 0.7), f = rnd.range(300, 900), len = rnd.range(0.04, 0.09);
        std::vector<float> s = chirp(f, f * rnd.range(1.8, 2.6), len);
        for (size_t j = 0; j < s.size(); ++j) s[j] *= static_cast<float>(std::sin(M_PI * j / s.size()));
        b.mix(s, t, rnd.range(0.3, 0.6), rnd.range(-0.6, 0.6));
    }
    // Enough room that each pop rings on for a moment instead of stopping dead.
    reverb(b, 0.5, 0.5, 0.22);
    return b;
}

Buffer hit(Random& rnd) {
    // A ball ticking off a brass pin.
    std::vector<float> s = bell(2900, 0.25, 0.8);
    std::vector<float> click = noise(rnd, 0.01);
    highpass(click, 3000);
    Buffer b;
    b.mix(s, 0, 0.8);
    b.mix(click, 0, 0.4);
    return b;
}

Buffer launch(Random& rnd) {
    // The plunger lets go: a springy upward twang and a short rush of air.
    Buffer b;
    std::vector<float> tw = chirp(180, 620, 0.28);
    for (size_t i = 0; i < tw.size(); ++i) tw[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / RATE / 0.12));
    lowpass(tw, 2000);
    fadeOut(tw, 0.08);
    b.mix(tw, 0, 0.7);
    std::vector<float> n = noise(rnd, 0.3);
    sweepBandpass(n, 600, 3000, 1.2);
    fadeOut(n, 0.25);
    b.mix(n, 0.02, 0.5);
    return b;
}

Buffer slot(Random&) {
    // The slot machine's bell: two rings of a bright bell with a little tremolo.
    Buffer b;
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < 6; ++i)
            b.mix(bell(i % 2 ? 1568 : 1760, 0.4, 0.7), r * 0.55 + i * 0.06, 0.35, i % 2 ? 0.3 : -0.3);
    }
    reverb(b, 0.5, 0.4, 0.2);
    return b;
}

// A cackle: a run of "heh" syllables on a falling, wobbling pitch.
Buffer cackle(Random& rnd, double basePitch, int syllables, double syllableLen, const double formants[3], double rise) {
    std::vector<double> pitch;
    std::vector<double> env;
    for (int s = 0; s < syllables; ++s) {
        const int ms = static_cast<int>(syllableLen * 1000 * (s == syllables - 1 ? 2.2 : 1.0));
        const double p0 = basePitch * (1 + rise * (1 - static_cast<double>(s) / syllables)) * rnd.range(0.97, 1.03);
        for (int m = 0; m < ms; ++m) {
            const double t = static_cast<double>(m) / ms;
            pitch.push_back(p0 * (1.08 - 0.2 * t) * (1 + 0.03 * std::sin(m * 0.09)));
            const double on = t < 0.08 ? t / 0.08 : (t < 0.55 ? 1.0 : std::max(0.0, 1 - (t - 0.55) / 0.45));
            env.push_back(on);
        }
        for (int m = 0; m < 25; ++m) {
            pitch.push_back(p0);
            env.push_back(0);
        }
    }
    std::vector<float> v = voice(pitch, formants, rnd, 0.25);
    for (size_t i = 0; i < v.size(); ++i) {
        // Interpolate the 1 ms envelope so that syllables start without a zipper click.
        const double pos = static_cast<double>(i) * 1000 / RATE;
        const size_t j = std::min(env.size() - 1, static_cast<size_t>(pos));
        const size_t j1 = std::min(env.size() - 1, j + 1);
        v[i] *= static_cast<float>(env[j] + (env[j1] - env[j]) * (pos - j));
    }
    // The breathy "h" at the start of every syllable.
    std::vector<float> breath = noise(rnd, static_cast<double>(v.size()) / RATE);
    bandpass(breath, formants[1], 1.5);
    for (size_t i = 0; i < breath.size(); ++i) {
        const double pos = static_cast<double>(i) * 1000 / RATE;
        const size_t j = std::min(env.size() - 1, static_cast<size_t>(pos));
        // Strong while a syllable opens (its envelope rising), faint otherwise.
        const bool opening = j + 12 < env.size() && env[j] < 0.9 && env[j + 12] > env[j];
        breath[i] *= static_cast<float>(opening ? 0.55 : 0.04 * env[j]);
    }
    lowpass(breath, 6000);
    for (size_t i = 0; i < v.size(); ++i) v[i] += breath[i];
    Buffer b = mono(v);
    reverb(b, 0.6, 0.4, 0.25);
    return b;
}

Buffer witch1(Random& rnd) {
    const double f[3] = {550, 1850, 2600}; // "eh"
    return cackle(rnd, 420, 6, 0.13, f, 0.35);
}
Buffer witch2(Random& rnd) {
    const double f[3] = {750, 1200, 2500}; // "ah"
    return cackle(rnd, 330, 5, 0.16, f, 0.25);
}
Buffer witch3(Random& rnd) {
    const double f[3] = {320, 2300, 3000}; // "ee"
    return cackle(rnd, 520, 8, 0.1, f, 0.45);
}

Buffer roll(Random& rnd, double seconds, bool crescendo, bool loopable) {
    // A snare roll: strokes at 24 per second, alternating hands with small variations.
    Buffer b(seconds);
    const int strokes = static_cast<int>(seconds * 24);
    for (int i = 0; i < strokes; ++i) {
        const double t = i / 24.0;
        const double level = crescendo ? 0.35 + 0.65 * std::pow(t / seconds, 1.5) : 0.8;
        std::vector<float> s = snare(rnd, loopable ? std::min(0.2, seconds - t) : 0.2, 0.6);
        if (loopable) fadeOut(s, 0.01);
        b.mix(s, t, level * (i % 2 ? 0.85 : 1.0) * rnd.range(0.9, 1.0), i % 2 ? 0.15 : -0.15);
    }
    if (loopable) b.data.resize(static_cast<size_t>(seconds * RATE) * 2);
    return b;
}

Buffer drumroll1(Random& rnd) {
    // An even roll that loops seamlessly (the prize screen loops it under a fade-in).
    return roll(rnd, 2.0, false, true);
}

Buffer drumroll2(Random& rnd) {
    // A roll that swells into a hit and a cymbal.
    Buffer b = roll(rnd, 1.4, true, false);
    b.mix(kick(0.5), 1.42, 0.55);
    b.mix(snare(rnd, 0.3, 1.0), 1.42, 0.5);
    std::vector<float> cym = noise(rnd, 1.6);
    highpass(cym, 5000);
    bandpass(cym, 8000, 0.5);
    expDecay(cym, 0.35);
    fadeOut(cym, 0.4);
    b.mix(cym, 1.42, 0.8, 0.2);
    reverb(b, 0.6, 0.4, 0.2);
    return b;
}

// Fades the last stretch of a sound (an eighth of a second at most) along a cubic curve, which
// is 60 dB below the level it starts from over its last tenth.
void endInSilence(Buffer& b) {
    const size_t frames = b.frames();
    const size_t n = std::min(frames / 4, static_cast<size_t>(0.125 * RATE));
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n; // 0 at the very end
        const float g = static_cast<float>(x * x * x);
        b.data[(frames - 1 - i) * 2] *= g;
        b.data[(frames - 1 - i) * 2 + 1] *= g;
    }
}

} // namespace

double decodedPeak(const std::vector<unsigned char>& a_ogg) {
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(a_ogg.data(), static_cast<int>(a_ogg.size()), &channels, &rate, &pcm);
    if (frames <= 0 || !pcm) return -1;
    int p = 0;
    for (long i = 0; i < static_cast<long>(frames) * channels; ++i) p = std::max(p, std::abs(static_cast<int>(pcm[i])));
    std::free(pcm);
    return p / 32768.0;
}

const std::vector<SoundSpec>& soundSpecs() {
    static const std::vector<SoundSpec> specs = {
        {"snd_great", "sounds/snd_great.ogg", 1, false, great},
        {"snd_ping", "sounds/snd_ping.ogg", 1, false, ping},
        {"snd_woosh", "sounds/snd_woosh.ogg", 1, false, woosh},
        {"snd_magic", "sounds/snd_magic.ogg", 2, false, magic},
        {"snd_magic2", "sounds/snd_magic2.ogg", 2, false, magic2},
        {"snd_wrong", "sounds/snd_wrong.ogg", 1, false, wrong},
        {"snd_victory", "sounds/snd_victory.ogg", 4, false, victory},
        {"snd_short_fanfare", "sounds/snd_short_fanfare.ogg", 4, false, fanfare},
        {"snd_gameover", "sounds/snd_gameover.ogg", 1, false, gameover},
        {"snd_chimes", "sounds/snd_chimes.ogg", 1, false, chimes},
        {"snd_coin", "sounds/snd_coin.ogg", 1, false, coin},
        {"snd_pachinko_bubbles", "sounds/snd_pachinko_bubbles.ogg", 1, false, bubbles},
        {"snd_pachinko_hit", "sounds/snd_pachinko_hit.ogg", 1, false, hit},
        {"snd_pachinko_music_1", "sounds/snd_pachinko_music_1.ogg", 1, true, makePachinkoMusic},
        {"snd_pachinko_music_2", "sounds/snd_pachinko_music_2.ogg", 1, true, makeBonusMusic},
        {"snd_pachinko_slot", "sounds/snd_pachinko_slot.ogg", 2, false, slot},
        {"snd_pachinko_witch1", "sounds/snd_pachinko_witch1.ogg", 1, false, witch1},
        {"snd_pachinko_witch2", "sounds/snd_pachinko_witch2.ogg", 1, false, witch2},
        {"snd_pachinko_witch3", "sounds/snd_pachinko_witch3.ogg", 1, false, witch3},
        {"snd_pachinko_launch", "sounds/snd_pachinko_launch.ogg", 1, false, launch},
        {"snd_drumroll1", "sounds/snd_drumroll1.ogg", 1, false, drumroll1, true},
        {"snd_drumroll2", "sounds/snd_drumroll2.ogg", 1, false, drumroll2},
        {"music", "art/music.ogg", 1, true, makeMenuMusic},
    };
    return specs;
}

void cookSounds(const CookContext& ctx) {
    std::vector<Job> jobs;
    for (const SoundSpec& spec : soundSpecs()) {
        jobs.push_back({"sound " + spec.id, [&ctx, &spec] {
                            Random rnd = ctx.random("sound " + spec.id);
                            Buffer b = spec.make(rnd);
                            const double gainDb = 20 * std::log10(static_cast<double>(spec.playVolume));
                            const double target = (spec.music ? MUSIC_LOUDNESS_DB : SFX_LOUDNESS_DB) - gainDb;
                            master(b, target, PEAK_CEILING / spec.playVolume);
                            // A sound played once dies away to silence: whatever still rings at its
                            // very end is faded out, so no press ends in a click.
                            if (!spec.music && !spec.loops) endInSilence(b);
                            // The codec can overshoot on sharp transients: decode what was written and
                            // turn the sound down until it is clean at the volume the game plays it at.
                            const double allowed = DECODED_PEAK_LIMIT / spec.playVolume;
                            std::vector<unsigned char> ogg;
                            for (int attempt = 0;; ++attempt) {
                                ogg = encodeOgg(b, spec.music ? 0.35f : 0.5f, static_cast<uint32_t>(hashName(spec.id)));
                                const double p = decodedPeak(ogg);
                                if (p < 0) ctx.fail("the encoded " + spec.path + " does not decode");
                                if (p <= allowed) break;
                                if (attempt == 5) ctx.fail(spec.path + " still peaks at " + std::to_string(p));
                                const float g = static_cast<float>(allowed / p * 0.97);
                                for (float& x : b.data) x *= g;
                            }
                            ctx.writeBytes(spec.path, ogg.data(), ogg.size());
                        }});
    }
    ctx.parallel(std::move(jobs));
}

} // namespace artgen
