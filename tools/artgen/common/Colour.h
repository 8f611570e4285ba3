// Colour helpers shared by every painter of the cooker: 0xRRGGBB literals, mixing, HSV.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

typedef struct _cairo cairo_t;

namespace artgen {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    constexpr Colour() = default;
    constexpr Colour(double a_r, double a_g, double a_b, double a_a = 1.0) : r(a_r), g(a_g), b(a_b), a(a_a) {}
    // From 0xRRGGBB.
    static constexpr Colour hex(uint32_t a_rgb, double a_alpha = 1.0) {
        return {((a_rgb >> 16) & 255) / 255.0, ((a_rgb >> 8) & 255) / 255.0, (a_rgb & 255) / 255.0, a_alpha};
    }
    static Colour hsv(double a_hue, double a_sat, double a_val, double a_alpha = 1.0);

    Colour withAlpha(double a_alpha) const { return {r, g, b, a_alpha}; }
    // Towards white (a_amount > 0) or black (a_amount < 0).
    Colour lighter(double a_amount) const;
    Colour mix(const Colour& a_other, double a_t) const {
        return {r + (a_other.r - r) * a_t, g + (a_other.g - g) * a_t, b + (a_other.b - b) * a_t,
                a + (a_other.a - a) * a_t};
    }
    double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
    uint32_t toHex() const;
    void toHsv(double& a_hue, double& a_sat, double& a_val) const;
    // Makes this the source colour of a cairo context.
    void use(cairo_t* a_cr) const;
};

// The game's interface palette.
namespace palette {
constexpr Colour TEAL = Colour::hex(0x40BFBF);
constexpr Colour TEAL_DARK = Colour::hex(0x226666);
constexpr Colour MAGENTA = Colour::hex(0xBF40BF);
constexpr Colour WHITE = Colour::hex(0xFFFFFF);
constexpr Colour INK = Colour::hex(0x173F3F);
} // namespace palette

inline double clamp01(double a_v) { return std::clamp(a_v, 0.0, 1.0); }
inline double smoothstep(double a_e0, double a_e1, double a_x) {
    double t = clamp01((a_x - a_e0) / (a_e1 - a_e0));
    return t * t * (3 - 2 * t);
}
inline double lerp(double a_a, double a_b, double a_t) { return a_a + (a_b - a_a) * a_t; }

} // namespace artgen
