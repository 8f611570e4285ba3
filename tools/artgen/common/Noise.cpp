/*
 * Makes smooth random patterns from a table of 0 to 255 shuffled once by the seed. octave finds
 * the lattice cell around a point, asks grad for the pull of its four corners and blends them. at
 * returns one such layer, while fbm and turbulence add layers of doubling frequency and divide by
 * the summed weights.
 */
#include "common/Noise.h"

#include <cmath>

#include "common/Random.h"

namespace artgen {

Noise::Noise(uint64_t a_seed, int a_period) : _period(a_period) {
    Random rnd(a_seed);
    for (int i = 0; i < 256; ++i) _perm[i] = static_cast<uint16_t>(i);
    // Shuffles from the top down, swapping each entry with one at or below it.
    for (int i = 255; i > 0; --i) std::swap(_perm[i], _perm[static_cast<size_t>(rnd.next() % (i + 1))]);
    // The second copy lets grad add two values of up to 255 and look up the sum, at most 510,
    // directly.
    for (int i = 0; i < 256; ++i) _perm[256 + i] = _perm[i];
}

double Noise::grad(int a_ix, int a_iy, double a_dx, double a_dy, int a_period) const {
    if (a_period > 0) {
        // The remainder of a negative number is negative in C++, so the period is added back: with
        // period 8, cell -1 becomes 7.
        a_ix = ((a_ix % a_period) + a_period) % a_period;
        a_iy = ((a_iy % a_period) + a_period) % a_period;
    }
    // Three bits pick one of eight directions, all of length √2, so none is stronger than another.
    const int h = _perm[(_perm[a_ix & 255] + (a_iy & 255)) & 511] & 7;
    static const double gx[8] = {1, -1, 1, -1, 1.41421356, -1.41421356, 0, 0};
    static const double gy[8] = {1, 1, -1, -1, 0, 0, 1.41421356, -1.41421356};
    return gx[h] * a_dx + gy[h] * a_dy;
}

double Noise::octave(double a_x, double a_y, int a_period) const {
    const double fx = std::floor(a_x), fy = std::floor(a_y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double dx = a_x - fx, dy = a_y - fy;
    // This curve is flat at 0 and 1, so no creases show where cells meet.
    auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const double u = fade(dx), v = fade(dy);
    const double n00 = grad(ix, iy, dx, dy, a_period), n10 = grad(ix + 1, iy, dx - 1, dy, a_period);
    const double n01 = grad(ix, iy + 1, dx, dy - 1, a_period), n11 = grad(ix + 1, iy + 1, dx - 1, dy - 1, a_period);
    const double a = n00 + u * (n10 - n00), b = n01 + u * (n11 - n01);
    return (a + v * (b - a)) * 0.9;
}

double Noise::at(double a_x, double a_y) const { return octave(a_x, a_y, _period); }

// Each octave has twice the frequency and, for a periodic noise, twice the period in lattice cells,
// so the sum keeps the period of the first octave. The offsets decorrelate the octaves.
double Noise::fbm(double a_x, double a_y, int a_octaves, double a_gain) const {
    double sum = 0, amp = 1, norm = 0;
    int f = 1;
    for (int o = 0; o < a_octaves; ++o) {
        sum += amp * octave(a_x * f + o * 17.0, a_y * f + o * 9.0, _period > 0 ? _period * f : 0);
        norm += amp;
        amp *= a_gain;
        f *= 2;
    }
    return sum / norm * 1.6;
}

double Noise::turbulence(double a_x, double a_y, int a_octaves) const {
    double sum = 0, amp = 1, norm = 0;
    int f = 1;
    for (int o = 0; o < a_octaves; ++o) {
        // Taking the absolute value folds the noise at zero, and those folds form the veins.
        sum += amp * std::fabs(octave(a_x * f + o * 5.0, a_y * f + o * 3.0, _period > 0 ? _period * f : 0));
        norm += amp;
        amp *= 0.5;
        f *= 2;
    }
    return std::min(1.0, sum / norm * 1.8);
}

} // namespace artgen
