/*
 * Converts colours between RGB, hue/saturation/value and packed 0xRRGGBB, and hands them to cairo.
 * Hue is a fraction of a full turn, not degrees, in both hsv() and toHsv().
 */
#include "common/Colour.h"

#include <cairo.h>

namespace artgen {

Colour Colour::hsv(double a_hue, double a_sat, double a_val, double a_alpha) {
    double h = std::fmod(a_hue, 1.0);
    if (h < 0) h += 1.0;
    h *= 6.0;
    // The remainder matters for a tiny negative hue: adding 1.0 can round to exactly 1.0, making h
    // 6, which must wrap to sector 0.
    const int i = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = a_val * (1 - a_sat), q = a_val * (1 - a_sat * f), t = a_val * (1 - a_sat * (1 - f));
    switch (i) {
    case 0: return {a_val, t, p, a_alpha};
    case 1: return {q, a_val, p, a_alpha};
    case 2: return {p, a_val, t, a_alpha};
    case 3: return {p, q, a_val, a_alpha};
    case 4: return {t, p, a_val, a_alpha};
    default: return {a_val, p, q, a_alpha};
    }
}

Colour Colour::lighter(double a_amount) const {
    if (a_amount >= 0) return mix(Colour(1, 1, 1, a), a_amount);
    return mix(Colour(0, 0, 0, a), -a_amount);
}

uint32_t Colour::toHex() const {
    // Clamps before scaling, so out-of-range channels cannot spill into their neighbours; 0.5
    // becomes 128. Alpha is dropped.
    auto c = [](double v) { return static_cast<uint32_t>(std::lround(clamp01(v) * 255.0)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

void Colour::toHsv(double& a_hue, double& a_sat, double& a_val) const {
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    a_val = mx;
    a_sat = mx > 0 ? d / mx : 0;
    // Greys have no hue; 0 is reported and the divisions by d are avoided.
    if (d <= 0) {
        a_hue = 0;
        return;
    }
    double h;
    if (mx == r)
        h = std::fmod((g - b) / d, 6.0);
    else if (mx == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    a_hue = h / 6.0;
    if (a_hue < 0) a_hue += 1.0;
}

void Colour::use(cairo_t* a_cr) const { cairo_set_source_rgba(a_cr, r, g, b, a); }

} // namespace artgen
