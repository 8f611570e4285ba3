// A small synthesizer for the game's sounds and music: stereo float buffers, a few instruments
// (bell/celesta, plucked string, pad, brass, drums, a formant voice), filters, reverb and mastering.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Random.h"

namespace artgen::audio {

inline constexpr int RATE = 44100;

// Stereo audio, interleaved left/right.
struct Buffer {
    std::vector<float> data;
    explicit Buffer(double a_seconds = 0) : data(static_cast<size_t>(std::max(0.0, a_seconds) * RATE) * 2, 0.0f) {}
    size_t frames() const { return data.size() / 2; }
    double seconds() const { return static_cast<double>(frames()) / RATE; }
    void ensure(size_t a_frames) {
        if (frames() < a_frames) data.resize(a_frames * 2, 0.0f);
    }
    // Adds a mono signal at a_start seconds with a gain and a pan (−1 left … 1 right).
    void mix(const std::vector<float>& a_mono, double a_start, double a_gain = 1.0, double a_pan = 0.0);
    void mix(const Buffer& a_other, double a_start, double a_gain = 1.0);
};

double noteFrequency(double a_midi);

// Instruments: each returns a mono signal.
std::vector<float> bell(double a_freq, double a_seconds, double a_brightness = 1.0);
std::vector<float> celesta(double a_freq, double a_seconds);
std::vector<float> pluck(double a_freq, double a_seconds, Random& a_random, double a_damping = 0.996);
std::vector<float> pad(double a_freq, double a_seconds, double a_attack, double a_release);
std::vector<float> brass(double a_freq, double a_seconds);
std::vector<float> kick(double a_seconds = 0.35);
std::vector<float> snare(Random& a_random, double a_seconds = 0.2, double a_tone = 1.0);
std::vector<float> hat(Random& a_random, double a_seconds = 0.06);
std::vector<float> noise(Random& a_random, double a_seconds);
std::vector<float> sine(double a_freq, double a_seconds, double a_phase = 0);
// A sweep from a_f0 to a_f1 (exponential), sine.
std::vector<float> chirp(double a_f0, double a_f1, double a_seconds);
// A vowel sung on a pitch contour (Hz per 1 ms step): glottal pulses through three formants.
std::vector<float> voice(const std::vector<double>& a_pitch, const double a_formants[3], Random& a_random,
                         double a_breath = 0.15);

// Envelopes and filters (in place).
void fadeIn(std::vector<float>& a_s, double a_seconds);
void fadeOut(std::vector<float>& a_s, double a_seconds);
void expDecay(std::vector<float>& a_s, double a_halfLife);
void lowpass(std::vector<float>& a_s, double a_cutoff, double a_q = 0.707);
void highpass(std::vector<float>& a_s, double a_cutoff, double a_q = 0.707);
void bandpass(std::vector<float>& a_s, double a_centre, double a_q);
// A band-pass whose centre moves exponentially from a_f0 to a_f1.
void sweepBandpass(std::vector<float>& a_s, double a_f0, double a_f1, double a_q);

// Stereo reverb (a small Schroeder/Freeverb-style network), mixed with the dry signal.
void reverb(Buffer& a_b, double a_room = 0.8, double a_damp = 0.4, double a_wet = 0.25);

// Loudness: RMS over the part of the sound that is not near-silence, in dBFS.
double activeRmsDb(const Buffer& a_b);
double peak(const Buffer& a_b);
// Scales the sound to a loudness target, then makes sure its peak stays below a_peakLimit (a soft
// limiter catches the rare transient above it). Returns the gain applied.
double master(Buffer& a_b, double a_targetDb, double a_peakLimit);

// Ogg Vorbis encoding with a fixed stream serial: the same samples give the same bytes.
std::vector<unsigned char> encodeOgg(const Buffer& a_b, float a_quality, uint32_t a_serial);

} // namespace artgen::audio
