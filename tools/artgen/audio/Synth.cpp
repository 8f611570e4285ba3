/*
 * Synthesizes sounds as mono sample vectors and turns them into finished Ogg Vorbis bytes.
 * Generators return mono floats, which the fades and filters change in place; Buffer::mix then
 * adds them to an interleaved left/right buffer at a start time, gain and pan. Reverb and master
 * work on that whole buffer, and encodeOgg reads it last. The order matters: reverb lengthens the
 * buffer and raises its level, so it belongs before master, which sets loudness and limits peaks.
 * Randomness enters only through the caller's Random, so adding or reordering draws changes every
 * sound drawn after them from the same generator.
 */
#include "audio/Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace artgen::audio {

namespace {
constexpr double TAU = 6.283185307179586;

// Truncates to whole frames and counts negative time as zero, so a negative start mixes at frame 0
// and a negative length gives an empty vector.
size_t framesOf(double s) { return static_cast<size_t>(std::max(0.0, s) * RATE); }

// A second-order filter section whose whole memory is z1 and z2, so coefficients can be swapped in
// mid-signal if those two are kept. The default values pass the input through unchanged.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    static Biquad make(int a_type, double f, double q) {
        Biquad b;
        // At or above half the sample rate, alpha would reach zero or turn negative and the filter
        // would stop being stable. The clamp lets callers pass multiples of a note's pitch without
        // checking. A q of zero is not guarded against.
        f = std::clamp(f, 10.0, RATE * 0.45);
        const double w = TAU * f / RATE, c = std::cos(w), s = std::sin(w), alpha = s / (2 * q);
        double b0, b1, b2, a0, a1, a2;
        if (a_type == 0) { // low-pass
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
        } else if (a_type == 1) { // high-pass
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
        } else { // band-pass, 0 dB peak
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
        }
        a0 = 1 + alpha;
        a1 = -2 * c;
        a2 = 1 - alpha;
        // Dividing by a0 here spares run a division per sample.
        b.b0 = b0 / a0;
        b.b1 = b1 / a0;
        b.b2 = b2 / a0;
        b.a1 = a1 / a0;
        b.a2 = a2 / a0;
        return b;
    }
    float run(float x) {
        const double y = b0 * x + z1;
        // z1 needs the previous z2, so these two updates must stay in this order.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    }
};

void filter(std::vector<float>& s, int type, double f, double q) {
    // Each call starts from silent filter memory, so filtering a sound in two pieces is not the
    // same as filtering it whole.
    Biquad b = Biquad::make(type, f, q);
    for (float& x : s) x = b.run(x);
}

} // namespace

void Buffer::mix(const std::vector<float>& a_mono, double a_start, double a_gain, double a_pan) {
    const size_t start = framesOf(a_start);
    ensure(start + a_mono.size());
    // Constant-power panning: −1 to 1 maps to 0 to 90 degrees. At pan 0 both factors are 0.707,
    // which the 1.414 below brings back to 1, so a centred sound keeps its gain; at pan 1 the
    // right channel gets 1.414 and the left 0.
    const double l = a_gain * std::cos((a_pan + 1) * TAU / 8), r = a_gain * std::sin((a_pan + 1) * TAU / 8);
    for (size_t i = 0; i < a_mono.size(); ++i) {
        data[(start + i) * 2] += static_cast<float>(a_mono[i] * l * 1.41421356);
        data[(start + i) * 2 + 1] += static_cast<float>(a_mono[i] * r * 1.41421356);
    }
}

void Buffer::mix(const Buffer& a_other, double a_start, double a_gain) {
    // Doubling the frame index below gives an even offset, so left samples land on left and the
    // other buffer's stereo image is kept.
    const size_t start = framesOf(a_start);
    ensure(start + a_other.frames());
    for (size_t i = 0; i < a_other.data.size(); ++i)
        data[start * 2 + i] += static_cast<float>(a_other.data[i] * a_gain);
}

// Equal temperament: 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz. Fractions of a step
// work too.
double noteFrequency(double a_midi) { return 440.0 * std::pow(2.0, (a_midi - 69) / 12.0); }

std::vector<float> sine(double f, double seconds, double phase) {
    std::vector<float> s(framesOf(seconds));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(std::sin(TAU * f * i / RATE + phase));
    return s;
}

std::vector<float> chirp(double f0, double f1, double seconds) {
    std::vector<float> s(framesOf(seconds));
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.size();
        // The pitch moves by equal ratios, so 180 to 620 Hz passes about 334 Hz halfway. Phase is
        // summed step by step because the frequency changes with every sample. Both frequencies
        // must be above zero.
        ph += TAU * f0 * std::pow(f1 / f0, t) / RATE;
        s[i] = static_cast<float>(std::sin(ph));
    }
    return s;
}

std::vector<float> bell(double f, double seconds, double brightness) {
    // Inharmonic partials of a small bell; the high ones die first.
    const double ratios[] = {1.0, 2.76, 5.4, 8.93, 2.0, 3.0};
    const double amps[] = {1.0, 0.45, 0.25, 0.12, 0.2, 0.1};
    const double decays[] = {1.0, 0.45, 0.25, 0.15, 0.7, 0.5};
    std::vector<float> s(framesOf(seconds));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        double v = 0;
        for (int k = 0; k < 6; ++k) {
            // A partial this close to half the sample rate is left out, since above that limit it
            // would fold back as a false lower tone.
            if (f * ratios[k] > RATE * 0.45) continue;
            const double a = amps[k] * (k ? brightness : 1.0);
            // Decay scales with the note's length: the fundamental of a 1.8 s bell has a time
            // constant of 0.54 s. Brightness scales every partial except the fundamental.
            v += a * std::exp(-t / (seconds * 0.3 * decays[k])) * std::sin(TAU * f * ratios[k] * t);
        }
        const double attack = std::min(1.0, t / 0.002);
        // The bell is damped over the end of its note rather than cut off while it still rings.
        const double r = std::clamp((seconds - t) / std::min(0.25, seconds * 0.35), 0.0, 1.0);
        // Smoothstep: flat at both ends, so the damping starts and finishes without a corner. A
        // 0.6 s bell is damped over its last 0.21 s.
        const double release = r * r * (3 - 2 * r);
        s[i] = static_cast<float>(v * attack * release * 0.5);
    }
    return s;
}

std::vector<float> celesta(double f, double seconds) {
    // Nearly harmonic, soft hammer: the music box of the menus.
    const double ratios[] = {1.0, 2.0, 3.01, 4.2, 0.5};
    const double amps[] = {1.0, 0.32, 0.12, 0.06, 0.05};
    const double decays[] = {1.0, 0.5, 0.3, 0.2, 1.2};
    std::vector<float> s(framesOf(seconds));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        double v = 0;
        for (int k = 0; k < 5; ++k) {
            if (f * ratios[k] > RATE * 0.45) continue;
            // Unlike in bell, the decay times ignore the note's length; a short note is simply
            // ended by the 50 ms release.
            v += amps[k] * std::exp(-t / (0.55 * decays[k])) * std::sin(TAU * f * ratios[k] * t);
        }
        const double attack = std::min(1.0, t / 0.004);
        const double release = std::min(1.0, (seconds - t) / 0.05);
        s[i] = static_cast<float>(v * attack * std::max(0.0, release) * 0.45);
    }
    return s;
}

std::vector<float> pluck(double f, double seconds, Random& rnd, double damping) {
    // Karplus-Strong: a noise burst circulating in a delay line with a gentle low-pass.
    const size_t n = std::max<size_t>(2, static_cast<size_t>(RATE / f));
    // The line holds one period, rounded down to whole samples, so high notes are tuned more
    // coarsely. Filling it takes one draw per slot, so the pitch decides how far the shared
    // generator advances.
    std::vector<double> line(n);
    for (auto& x : line) x = rnd.range(-1, 1);
    // Soften the initial burst (a finger, not a pick).
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 1; i < n; ++i) line[i] = 0.5 * (line[i] + line[i - 1]);
    std::vector<float> s(framesOf(seconds));
    size_t p = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double cur = line[p], next = line[(p + 1) % n];
        // Averaging neighbours wears the high partials down first. Damping applies once per trip
        // round the line, so high notes die sooner: 0.998 leaves about 82 % after 100 periods.
        // Above 1 the loop could grow.
        line[p] = damping * 0.5 * (cur + next);
        s[i] = static_cast<float>(cur);
        p = (p + 1) % n;
    }
    // A finger on gut strings: no click at the start, and little above the fifth harmonic.
    lowpass(s, std::min(f * 6, 3500.0), 0.6);
    lowpass(s, std::min(f * 8, 5000.0), 0.6);
    fadeIn(s, 0.003);
    fadeOut(s, std::min(0.05, seconds * 0.2));
    return s;
}

std::vector<float> pad(double f, double seconds, double attack, double release) {
    // Three slightly detuned soft saws, darkened.
    std::vector<float> s(framesOf(seconds));
    const double det[] = {0.997, 1.0, 1.004};
    // The saws start a third of a cycle apart so that their jumps don't coincide at the outset;
    // the detuning then makes them drift and beat slowly.
    double ph[3] = {0, 0.33, 0.66};
    for (size_t i = 0; i < s.size(); ++i) {
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            ph[k] += f * det[k] / RATE;
            ph[k] -= std::floor(ph[k]);
            v += 2 * ph[k] - 1;
        }
        s[i] = static_cast<float>(v / 3);
    }
    lowpass(s, f * 3.0, 0.7);
    lowpass(s, f * 4.0, 0.7);
    fadeIn(s, attack);
    fadeOut(s, release);
    return s;
}

std::vector<float> brass(double f, double seconds) {
    // A saw whose brightness swells with the note, like a soft horn.
    std::vector<float> s(framesOf(seconds));
    double ph = 0, y = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Attack takes 40 ms and release 80 ms, so a 0.14 s note has only 20 ms at full level.
        const double env = std::min(1.0, t / 0.04) * std::min(1.0, (seconds - t) / 0.08);
        const double vib = 1 + 0.004 * std::sin(TAU * 5.5 * t) * std::min(1.0, t / 0.3);
        ph += f * vib / RATE;
        ph -= std::floor(ph);
        const double saw = 2 * ph - 1;
        // The cutoff follows the envelope from 1.5 times the pitch at silence to 6.5 times at full
        // level.
        const double cutoff = f * (1.5 + 5 * env);
        // The exponential form keeps the one-pole coefficient between 0 and 1 however high the
        // cutoff, so the smoothing can't become unstable.
        const double a = 1 - std::exp(-TAU * cutoff / RATE);
        y += a * (saw - y);
        s[i] = static_cast<float>(y * env * 0.6);
    }
    return s;
}

std::vector<float> kick(double seconds) {
    std::vector<float> s(framesOf(seconds));
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // The pitch drops from 155 Hz towards 45 Hz with a 30 ms time constant, which gives the
        // thump its punch.
        ph += TAU * (45 + 110 * std::exp(-t / 0.03)) / RATE;
        s[i] = static_cast<float>(std::sin(ph) * std::exp(-t / 0.12));
    }
    fadeOut(s, std::min(0.08, seconds * 0.3));
    return s;
}

std::vector<float> noise(Random& rnd, double seconds) {
    std::vector<float> s(framesOf(seconds));
    for (auto& x : s) x = static_cast<float>(rnd.range(-1, 1));
    return s;
}

std::vector<float> snare(Random& rnd, double seconds, double tone) {
    std::vector<float> n = noise(rnd, seconds);
    bandpass(n, 3500, 0.6);
    std::vector<float> body = sine(190, seconds);
    for (size_t i = 0; i < n.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // The tone fades twice as fast as the rattle. Both vectors come from the same length in
        // seconds, so one index serves both.
        n[i] = static_cast<float>(n[i] * 1.6 * std::exp(-t / 0.06) + tone * 0.5 * body[i] * std::exp(-t / 0.03));
    }
    fadeOut(n, std::min(0.05, seconds * 0.3));
    return n;
}

std::vector<float> hat(Random& rnd, double seconds) {
    std::vector<float> n = noise(rnd, seconds);
    highpass(n, 7000, 0.7);
    // Four half-lives fit in the sound, so it is down to a sixteenth before the final fade
    // finishes it.
    expDecay(n, seconds * 0.25);
    fadeOut(n, std::min(0.03, seconds * 0.3));
    return n;
}

std::vector<float> voice(const std::vector<double>& pitch, const double formants[3], Random& rnd, double breath) {
    // Pitch contour in 1 ms steps → glottal pulse train (a rounded saw) plus breath noise, through three
    // formant band-passes.
    const size_t n = pitch.size() * RATE / 1000;
    std::vector<float> src(n);
    double ph = 0;
    for (size_t i = 0; i < n; ++i) {
        // Each value is held for its whole millisecond; the pitch steps but the phase runs on, so
        // the wave doesn't jump. An empty contour gives n = 0 and never reaches this line.
        const double f = pitch[std::min(pitch.size() - 1, i * 1000 / RATE)];
        ph += f / RATE;
        ph -= std::floor(ph);
        // Half a sine over the first 60 % of the cycle (ph 0.3 gives the peak of 1), then silence.
        const double pulse = ph < 0.6 ? std::sin(ph / 0.6 * TAU / 2) : 0.0; // open phase of the glottis
        src[i] = static_cast<float>(pulse * 0.8 + breath * rnd.range(-1, 1));
    }
    std::vector<float> out(n, 0.0f);
    const double gains[] = {1.0, 0.7, 0.35};
    for (int k = 0; k < 3; ++k) {
        std::vector<float> band = src;
        // Run twice for steeper skirts; the peak stays at 0 dB. The three bands are filtered from
        // the same source and summed, not chained.
        bandpass(band, formants[k], 6 + k * 2);
        bandpass(band, formants[k], 6 + k * 2);
        for (size_t i = 0; i < n; ++i) out[i] += static_cast<float>(band[i] * gains[k] * 3);
    }
    lowpass(out, 4500, 0.7);
    return out;
}

void fadeIn(std::vector<float>& s, double seconds) {
    const size_t n = std::min(s.size(), framesOf(seconds));
    // With n = 0 the loop doesn't run, so nothing is divided by zero. A fade longer than the sound
    // is shortened to fit it.
    for (size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(static_cast<double>(i) / n);
}

void fadeOut(std::vector<float>& s, double seconds) {
    const size_t n = std::min(s.size(), framesOf(seconds));
    // Counts back from the end, so the very last sample is multiplied by exactly 0.
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / n);
}

void expDecay(std::vector<float>& s, double halfLife) {
    // The half-life is in seconds and must be above zero.
    const double k = std::log(2.0) / (halfLife * RATE);
    for (size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(std::exp(-k * i));
}

void lowpass(std::vector<float>& s, double f, double q) { filter(s, 0, f, q); }
void highpass(std::vector<float>& s, double f, double q) { filter(s, 1, f, q); }
void bandpass(std::vector<float>& s, double f, double q) { filter(s, 2, f, q); }

void sweepBandpass(std::vector<float>& s, double f0, double f1, double q) {
    Biquad b;
    for (size_t i = 0; i < s.size(); ++i) {
        // Coefficients are refreshed every 64 samples to save the trigonometry; i = 0 always
        // replaces the pass-through default.
        if (i % 64 == 0) {
            const double t = static_cast<double>(i) / std::max<size_t>(1, s.size());
            Biquad nb = Biquad::make(2, f0 * std::pow(f1 / f0, t), q);
            // Carrying the memory over keeps the signal continuous; clearing it would click at
            // every refresh.
            nb.z1 = b.z1;
            nb.z2 = b.z2;
            b = nb;
        }
        s[i] = b.run(s[i]);
    }
}

void reverb(Buffer& b, double room, double damp, double wet) {
    const int combLen[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int apLen[] = {556, 441, 341, 225};
    // Room 0.4 adds 0.6 s for the echoes to ring out, so each call makes the sound longer.
    const size_t tail = framesOf(1.5 * room);
    const size_t n = b.frames();
    b.ensure(n + tail);
    // The wet signal is collected apart, so the right channel's pass still reads the dry input
    // rather than the left's echoes.
    std::vector<float> out(b.data.size(), 0.0f);
    for (int ch = 0; ch < 2; ++ch) {
        // Both channels are fed the same mono sum; the 23 extra samples per delay line make their
        // tails differ, which gives width.
        const int spread = ch ? 23 : 0;
        std::vector<std::vector<double>> combs(8), aps(4);
        std::vector<size_t> cp(8, 0), ap(4, 0);
        std::vector<double> store(8, 0);
        for (int k = 0; k < 8; ++k) combs[k].assign(combLen[k] + spread, 0);
        for (int k = 0; k < 4; ++k) aps[k].assign(apLen[k] + spread, 0);
        // Room 0 to 1 maps to 0.7 to 0.98. Feedback has to stay below 1 or the combs would build
        // up instead of dying away.
        const double fb = 0.7 + 0.28 * room;
        for (size_t i = 0; i < b.frames(); ++i) {
            const double in = (b.data[i * 2] + b.data[i * 2 + 1]) * 0.015;
            double acc = 0;
            for (int k = 0; k < 8; ++k) {
                const double y = combs[k][cp[k]];
                // A low-pass inside the loop, so each echo comes back duller; a higher damp
                // darkens the tail faster.
                store[k] = y * (1 - damp) + store[k] * damp;
                combs[k][cp[k]] = in + store[k] * fb;
                cp[k] = (cp[k] + 1) % combs[k].size();
                acc += y;
            }
            // All-passes in series smear the comb echoes into a denser tail.
            for (int k = 0; k < 4; ++k) {
                const double bufout = aps[k][ap[k]];
                const double y = -acc + bufout;
                aps[k][ap[k]] = acc + bufout * 0.5;
                ap[k] = (ap[k] + 1) % aps[k].size();
                acc = y;
            }
            out[i * 2 + ch] = static_cast<float>(acc);
        }
    }
    // The dry sound stays at full level and the wet is added on top.
    for (size_t i = 0; i < b.data.size(); ++i) b.data[i] = static_cast<float>(b.data[i] + out[i] * wet);
}

double peak(const Buffer& b) {
    float p = 0;
    for (float x : b.data) p = std::max(p, std::fabs(x));
    return p;
}

// Leaving out quiet windows keeps pauses and long tails from lowering the reading, which would
// make master turn sparse sounds up too far.
double activeRmsDb(const Buffer& b) {
    // 50 ms windows; windows quieter than 40 dB below the loudest are ignored.
    const size_t win = RATE / 20;
    std::vector<double> energies;
    for (size_t start = 0; start < b.frames(); start += win) {
        double e = 0;
        size_t cnt = 0;
        for (size_t i = start; i < std::min(b.frames(), start + win); ++i, ++cnt)
            e += 0.5 * (b.data[i * 2] * b.data[i * 2] + b.data[i * 2 + 1] * b.data[i * 2 + 1]);
        // Dividing by the real count keeps a short last window comparable with the full ones.
        if (cnt) energies.push_back(e / cnt);
    }
    if (energies.empty()) return -200;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    double sum = 0;
    size_t cnt = 0;
    for (double e : energies)
        if (e > loudest * 1e-4) sum += e, ++cnt;
    if (cnt == 0 || sum <= 0) return -200;
    return 10 * std::log10(sum / cnt);
}

// Returns the linear gain applied, without the limiter's effect on single samples. Limiting
// follows the gain, so a sound with sharp peaks can end up below the target.
double master(Buffer& b, double targetDb, double peakLimit) {
    const double now = activeRmsDb(b);
    // From −26 dB to −20 dB is a gain of about 2. Silence reads −200 and yields a huge gain, but
    // zeros stay zero.
    double gain = std::pow(10.0, (targetDb - now) / 20);
    for (float& x : b.data) x = static_cast<float>(x * gain);
    // Soft-knee limiting of anything above 80 % of the limit, then a hard guarantee.
    const double knee = peakLimit * 0.8;
    for (float& x : b.data) {
        const double a = std::fabs(x);
        if (a > knee) {
            const double over = (a - knee) / (peakLimit - knee);
            // With a limit of 0.8 the knee is 0.64: a sample of 0.96 gives over = 2 and comes out
            // near 0.794. The curve leaves the knee at slope 1, so there is no audible corner.
            const double y = knee + (peakLimit - knee) * std::tanh(over);
            x = static_cast<float>(x < 0 ? -y : y);
        }
    }
    const double p = peak(b);
    if (p > peakLimit * 0.999) {
        // Scales the whole buffer rather than the offending samples, so this step adds no
        // distortion.
        const double g = peakLimit * 0.999 / p;
        for (float& x : b.data) x = static_cast<float>(x * g);
        gain *= g;
    }
    return gain;
}

std::vector<unsigned char> encodeOgg(const Buffer& b, float quality, uint32_t serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, RATE, quality) != 0)
        throw std::runtime_error("vorbis encoder refused its settings");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "artgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The mask keeps the serial non-negative as an int. It comes from the caller rather than from
    // a clock or random source.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
    std::vector<unsigned char> out;
    auto emit = [&](const ogg_page& og) {
        // The page points into libogg's own memory, which later calls reuse, so it is copied at
        // once.
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet h, hc, hcode;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    // Vorbis requires these three headers first and in this order. Flushing them below makes the
    // audio start on a fresh page.
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) emit(og);
    const size_t chunk = 4096;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // 10000 frames go in as 4096, 4096 and 1808, then a final 0. pos never passes the frame
        // count, so the subtraction can't wrap.
        const size_t n = std::min(chunk, b.frames() - pos);
        if (n == 0) {
            // Writing zero frames tells the encoder that the input has ended, so it releases its
            // last blocks and marks the final packet.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                buf[0][i] = b.data[(pos + i) * 2];
                buf[1][i] = b.data[(pos + i) * 2 + 1];
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // Blocks don't line up with chunks: one write may release none or several, so drain them
        // all before writing more.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    emit(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            // pageout holds back a page that isn't full yet, so the remainder has to be forced out
            // here or the end of the sound would be lost.
            while (ogg_stream_flush(&os, &og)) {
                emit(og);
                if (ogg_page_eos(&og)) eos = true;
            }
            // Ends the loop even if no page carried the end mark, since there is no more input to
            // write.
            eos = true;
        }
    }
    // Torn down in reverse order of setup; the info struct goes last because the encoder state
    // refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace artgen::audio
