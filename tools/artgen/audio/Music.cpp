// The game's three tunes, written out note by note and played on the synthesizer's instruments.
// Each is rendered with its reverb and note tails wrapped around to its start, so it loops seamlessly.
#include <cmath>
#include <vector>

#include "audio/Synth.h"

namespace artgen::audio {

namespace {

struct Note {
    double midi;
    double beats;
};

// A chord by its notes (MIDI), lowest first; the root is the first.
using Chord = std::vector<int>;

// Folds the material that rings past the end back onto the start.
void wrapLoop(Buffer& b, double seconds) {
    const size_t len = static_cast<size_t>(seconds * RATE);
    b.ensure(len);
    for (size_t i = len; i < b.frames(); ++i) {
        b.data[(i - len) * 2] += b.data[i * 2];
        b.data[(i - len) * 2 + 1] += b.data[i * 2 + 1];
    }
    b.data.resize(len * 2);
}

void playMelody(Buffer& b, const std::vector<Note>& notes, double start, double beat, double gain, double pan,
                bool celestaVoice, double transpose = 0) {
    double t = start;
    for (const Note& n : notes) {
        if (n.midi > 0) {
            const double f = noteFrequency(n.midi + transpose);
            const double len = std::max(0.5, n.beats * beat + 0.6);
            b.mix(celestaVoice ? celesta(f, len) : bell(f, len, 0.5), t, gain, pan);
        }
        t += n.beats * beat;
    }
}

} // namespace

Buffer makeMenuMusic(Random& rnd) {
    // A music-box waltz in D minor, 120 beats a minute, 3/4: intro, A, B, A again — 52 bars, 78 s.
    const double beat = 0.5, bar = 3 * beat;
    const Chord Dm = {50, 57, 62, 65}, Bb = {46, 53, 58, 62}, A = {45, 52, 57, 61}, Gm = {43, 50, 55, 58},
                A7 = {45, 52, 55, 61}, F = {41, 53, 57, 60}, C = {48, 55, 60, 64};
    const std::vector<Chord> intro = {Dm, Dm, Gm, A};
    const std::vector<Chord> partA = {Dm, Dm, Bb, A, Dm, Gm, A7, Dm, Gm, Dm, Bb, A, Gm, Dm, A, A7};
    const std::vector<Chord> partB = {F, C, Dm, A, Bb, F, Gm, A, F, C, Dm, Bb, Gm, A, A, A7};
    const std::vector<Note> melodyA = {{69, 1}, {74, 1}, {77, 1}, {76, 2}, {74, 1}, {74, 1},   {70, 1},   {74, 1},
                                       {73, 3}, {69, 1}, {74, 1}, {77, 1}, {79, 2}, {77, 1},   {76, 1},   {73, 1},
                                       {76, 1}, {74, 3}, {79, 1}, {82, 1}, {79, 1}, {77, 1.5}, {76, 0.5}, {74, 1},
                                       {74, 1}, {77, 1}, {74, 1}, {73, 1}, {69, 2}, {70, 1},   {74, 1},   {79, 1},
                                       {77, 2}, {74, 1}, {73, 1}, {76, 1}, {79, 1}, {81, 1},   {76, 1},   {73, 1}};
    const std::vector<Note> melodyB = {{72, 2}, {74, 1}, {76, 3}, {77, 2}, {76, 1}, {73, 3}, {74, 2}, {77, 1},
                                       {72, 3}, {70, 1}, {74, 1}, {79, 1}, {76, 3}, {77, 1}, {76, 1}, {77, 1},
                                       {79, 3}, {81, 2}, {77, 1}, {74, 3}, {79, 1}, {77, 1}, {74, 1}, {73, 2},
                                       {76, 1}, {73, 1}, {69, 1}, {73, 1}, {76, 3}};

    std::vector<Chord> chords = intro;
    chords.insert(chords.end(), partA.begin(), partA.end());
    chords.insert(chords.end(), partB.begin(), partB.end());
    chords.insert(chords.end(), partA.begin(), partA.end());
    const double length = chords.size() * bar;

    Buffer b(length + 4);
    // Oom-pah-pah: a plucked bass on the first beat, soft plucked chord tones on the other two.
    for (size_t i = 0; i < chords.size(); ++i) {
        const Chord& c = chords[i];
        const double t = i * bar;
        b.mix(pluck(noteFrequency(c[0] - 12 + 12), 1.4, rnd, 0.997), t, 0.55, -0.1);
        for (int k = 1; k <= 2; ++k) {
            b.mix(pluck(noteFrequency(c[2] + 0.0), 0.5, rnd, 0.99), t + k * beat, 0.16, 0.35);
            b.mix(pluck(noteFrequency(c[3] + 0.0), 0.5, rnd, 0.99), t + k * beat + 0.01, 0.13, 0.45);
        }
        // A quiet pad holds the harmony.
        for (int k = 1; k < 4; ++k) b.mix(pad(noteFrequency(c[k]), bar + 0.3, 0.25, 0.35), t, 0.035, -0.5 + k * 0.3);
    }
    // In the intro the music box ticks the chord as a slow arpeggio.
    for (size_t i = 0; i < intro.size(); ++i)
        for (int k = 0; k < 3; ++k)
            b.mix(celesta(noteFrequency(intro[i][1 + k] + 12), 1.0), i * bar + k * beat, 0.22, 0.3);
    const double a1 = intro.size() * bar, bStart = a1 + partA.size() * bar, a2 = bStart + partB.size() * bar;
    playMelody(b, melodyA, a1, beat, 0.42, 0.1, true);
    playMelody(b, melodyB, bStart, beat, 0.38, 0.1, true);
    // The B part's spooky shadow: the tune an octave down on a wavering sine.
    {
        double t = bStart;
        for (const Note& n : melodyB) {
            const double len = n.beats * beat;
            std::vector<float> s(static_cast<size_t>((len + 0.2) * RATE));
            double ph = 0;
            const double f = noteFrequency(n.midi - 12);
            for (size_t j = 0; j < s.size(); ++j) {
                const double tt = static_cast<double>(j) / RATE;
                ph += f * (1 + 0.012 * std::sin(2 * M_PI * 5.2 * tt)) / RATE;
                s[j] = static_cast<float>(std::sin(2 * M_PI * ph));
            }
            fadeIn(s, 0.08);
            fadeOut(s, 0.25);
            b.mix(s, t, 0.07, -0.3);
            t += len;
        }
    }
    // The last A: the tune doubled an octave up on bells, lighter.
    playMelody(b, melodyA, a2, beat, 0.34, 0.1, true);
    playMelody(b, melodyA, a2, beat, 0.1, -0.4, false, 12);
    reverb(b, 0.78, 0.35, 0.3);
    wrapLoop(b, length);
    return b;
}

namespace {

// A driving tune over a four-chord loop: bass in eighths, drums, an arpeggio and a bell riff.
Buffer groove(Random& rnd, double bpm, const std::vector<Chord>& chords, int repeats,
              const std::vector<std::vector<int>>& riff, double riffGain, bool bright) {
    const double beat = 60.0 / bpm, bar = 4 * beat;
    const int bars = static_cast<int>(chords.size()) * repeats;
    const double length = bars * bar;
    Buffer b(length + 3);
    const std::vector<float> k = kick(), hh = hat(rnd);
    for (int i = 0; i < bars; ++i) {
        const Chord& c = chords[i % chords.size()];
        const double t = i * bar;
        for (int e = 0; e < 8; ++e) {
            const int note = (e % 2 == 0 ? c[0] : c[0] + 12) - 12;
            b.mix(pluck(noteFrequency(note), 0.35, rnd, 0.993), t + e * beat / 2, e % 2 ? 0.3 : 0.45, -0.05);
            b.mix(hh, t + e * beat / 2 + (e % 2 ? beat * 0.04 : 0), e % 2 ? 0.12 : 0.18, 0.4);
        }
        for (int q = 0; q < 4; ++q) {
            if (q % 2 == 0)
                b.mix(k, t + q * beat, 0.8);
            else
                b.mix(snare(rnd, 0.2, 0.8), t + q * beat, bright ? 0.42 : 0.35, -0.1);
        }
        // Arpeggio in sixteenths on the upper chord tones.
        for (int s = 0; s < 16; ++s) {
            const int idx = 1 + (s % 3);
            const int note = c[idx] + 12 + (s % 6 >= 3 ? 12 : 0);
            b.mix(celesta(noteFrequency(note), 0.3), t + s * beat / 4, (s % 4 == 0 ? 0.16 : 0.1),
                  0.35 - 0.05 * (s % 4));
        }
        // The riff: one line per chord, in eighths (0 = rest).
        const std::vector<int>& line = riff[i % riff.size()];
        for (size_t e = 0; e < line.size(); ++e)
            if (line[e] > 0)
                b.mix(bell(noteFrequency(line[e]), 0.6, bright ? 0.7 : 0.5), t + e * beat / 2, riffGain, -0.2);
        for (int q = 1; q < 4; ++q) b.mix(pad(noteFrequency(c[q]), bar + 0.2, 0.05, 0.3), t, 0.03, -0.4 + q * 0.25);
    }
    reverb(b, 0.55, 0.4, 0.2);
    wrapLoop(b, length);
    return b;
}

} // namespace

Buffer makePachinkoMusic(Random& rnd) {
    // E minor at 150 a minute: lively, a little spooky. 24 bars, 38.4 s.
    const std::vector<Chord> chords = {{40, 55, 59, 64}, {36, 55, 60, 64}, {45, 57, 60, 64}, {35, 54, 59, 63}};
    const std::vector<std::vector<int>> riff = {{76, 0, 79, 0, 83, 81, 79, 0},  {76, 0, 79, 0, 84, 83, 79, 0},
                                                {81, 0, 79, 76, 72, 0, 76, 0},  {75, 0, 78, 0, 83, 0, 81, 78},
                                                {76, 79, 83, 0, 88, 0, 86, 83}, {84, 0, 83, 0, 79, 0, 76, 0},
                                                {81, 79, 76, 0, 72, 76, 81, 0}, {83, 0, 78, 0, 75, 0, 71, 0}};
    return groove(rnd, 150, chords, 6, riff, 0.3, false);
}

Buffer makeBonusMusic(Random& rnd) {
    // G major at 160 a minute: the bright bonus tune. 16 bars, 24 s.
    const std::vector<Chord> chords = {{43, 55, 59, 62}, {38, 54, 57, 62}, {40, 55, 59, 64}, {36, 55, 60, 64}};
    const std::vector<std::vector<int>> riff = {{79, 0, 83, 86, 0, 83, 86, 91}, {90, 0, 86, 0, 81, 0, 86, 0},
                                                {88, 0, 83, 79, 0, 83, 88, 0},  {84, 0, 88, 0, 91, 0, 88, 84},
                                                {79, 83, 86, 0, 91, 0, 86, 83}, {81, 0, 86, 90, 0, 86, 81, 0},
                                                {83, 0, 79, 0, 88, 0, 91, 0},   {91, 88, 84, 0, 79, 0, 0, 0}};
    return groove(rnd, 160, chords, 4, riff, 0.32, true);
}

} // namespace artgen::audio
