// Seeded gradient noise for textures (wood, stone, paper, clouds). Optionally periodic, so that a
// texture made from it tiles without seams.
#pragma once

#include <array>
#include <cstdint>

namespace artgen {

class Noise {
public:
    // a_period > 0 makes the noise repeat every a_period units on both axes.
    explicit Noise(uint64_t a_seed, int a_period = 0);

    // Gradient noise in about [-1, 1].
    double at(double a_x, double a_y) const;
    // Fractal sum of a_octaves layers (each twice the frequency and a_gain the amplitude), about [-1, 1].
    double fbm(double a_x, double a_y, int a_octaves = 5, double a_gain = 0.5) const;
    // Like fbm with absolute values: ridged, vein-like patterns in [0, 1].
    double turbulence(double a_x, double a_y, int a_octaves = 5) const;

private:
    double octave(double a_x, double a_y, int a_period) const;
    double grad(int a_ix, int a_iy, double a_dx, double a_dy, int a_period) const;
    std::array<uint16_t, 512> _perm;
    int _period;
};

} // namespace artgen
