/*
 * Holds a colour transform as four rows of five numbers, one row for each output channel: weights
 * for red, green, blue and alpha, then an offset. Each adjustment builds a small matrix and passes
 * it to concat, which places it after what is already there, so call order matters. Values are
 * clamped only in apply, once the whole chain is merged. The range checks tell from the numbers
 * alone whether alpha and colours come through within bounds.
 */
#include "engine/render/filters/ColorMatrix.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rec. 601 luminance weights: what a grey picture keeps of each channel.
constexpr float LUM_R = 0.299f, LUM_G = 0.587f, LUM_B = 0.114f;
// Hue rotation turns about the grey axis with these (Rec. 709) weights so that pure hues keep
// their brightness while turning.
constexpr float HUE_R = 0.213f, HUE_G = 0.715f, HUE_B = 0.072f;
constexpr float PI_F = 3.14159265358979323846f;

constexpr ColorMatrix::Values IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

} // namespace

void ColorMatrix::reset() { _m = IDENTITY; }

// An exact comparison: adjustments that cancel out may still miss it through float rounding.
bool ColorMatrix::isIdentity() const { return _m == IDENTITY; }

bool ColorMatrix::keepsAlpha() const { return _m[15] == 0 && _m[16] == 0 && _m[17] == 0 && _m[18] == 1 && _m[19] == 0; }

bool ColorMatrix::keepsColoursInRange() const {
    if (!keepsAlpha()) return false;
    // The weights of a full desaturation add up to 1 only within float rounding.
    constexpr float SLACK = 1e-5f;
    for (int row = 0; row < 3; ++row) {
        const float* r = &_m[row * 5];
        if (r[3] != 0) return false;
        // The channel's least and greatest values over the colour cube.
        float least = r[4], most = r[4];
        // A negative weight pulls the minimum down when its channel is 1, and a positive one
        // pushes the maximum up; a channel at 0 adds nothing.
        for (int k = 0; k < 3; ++k) (r[k] < 0 ? least : most) += r[k];
        if (least < -SLACK || most > 1 + SLACK) return false;
    }
    return true;
}

void ColorMatrix::concat(const ColorMatrix& other) {
    // result = other × this, in homogeneous 5 x 5 form (the fifth row being 0 0 0 0 1).
    const Values& o = other._m;
    // Collected apart from _m, which is still being read, so a matrix can also be concatenated
    // with itself.
    Values r{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += o[row * 5 + k] * _m[k * 5 + col];
            // The earlier offset has been scaled by the loop; this adds the new one. Brightness
            // 0.1 followed by contrast 1 gives 2 × 0.1 - 0.5 = -0.3, while the reverse order gives
            // -0.4.
            if (col == 4) s += o[row * 5 + 4];
            r[row * 5 + col] = s;
        }
    }
    _m = r;
}

// 0 changes nothing and -1 gives every row the luminance weights, hence grey. Each row adds up to
// 1, so greys stay as they are.
void ColorMatrix::adjustSaturation(float saturation) {
    float s = saturation + 1.0f;
    float inv = 1.0f - s;
    float r = inv * LUM_R, g = inv * LUM_G, b = inv * LUM_B;
    concat(ColorMatrix(Values{r + s, g,     b,     0, 0, //
                              r,     g + s, b,     0, 0, //
                              r,     g,     b + s, 0, 0, //
                              0,     0,     0,     1, 0}));
}

void ColorMatrix::adjustBrightness(float brightness) {
    concat(ColorMatrix(Values{1, 0, 0, 0, brightness, //
                              0, 1, 0, 0, brightness, //
                              0, 0, 1, 0, brightness, //
                              0, 0, 0, 1, 0}));
}

void ColorMatrix::adjustContrast(float contrast) {
    float s = contrast + 1.0f;
    float o = 0.5f * (1.0f - s);
    concat(ColorMatrix(Values{s, 0, 0, 0, o, //
                              0, s, 0, 0, o, //
                              0, 0, s, 0, o, //
                              0, 0, 0, 1, 0}));
}

// The hue is in half turns: 1 is 180° and 0 leaves colours as they are, within rounding. In each
// colour row the cosine and sine factors sum to zero, which keeps greys grey; changing one
// constant alone would break that.
void ColorMatrix::adjustHue(float hue) {
    float angle = hue * PI_F;
    float c = std::cos(angle), s = std::sin(angle);
    concat(ColorMatrix(Values{HUE_R + c * (1 - HUE_R) + s * -HUE_R,
                              HUE_G + c * -HUE_G + s * -HUE_G,
                              HUE_B + c * -HUE_B + s * (1 - HUE_B),
                              0,
                              0,
                              HUE_R + c * -HUE_R + s * 0.143f,
                              HUE_G + c * (1 - HUE_G) + s * 0.140f,
                              HUE_B + c * -HUE_B + s * -0.283f,
                              0,
                              0,
                              HUE_R + c * -HUE_R + s * -(1 - HUE_R),
                              HUE_G + c * -HUE_G + s * HUE_G,
                              HUE_B + c * (1 - HUE_B) + s * HUE_B,
                              0,
                              0,
                              0,
                              0,
                              0,
                              1,
                              0}));
}

// Plain multiplication of each channel. An alpha factor other than 1 makes keepsAlpha false, and
// with it keepsColoursInRange.
void ColorMatrix::tint(float r, float g, float b, float a) {
    concat(ColorMatrix(Values{r, 0, 0, 0, 0, 0, g, 0, 0, 0, 0, 0, b, 0, 0, 0, 0, 0, a, 0}));
}

std::array<float, 4> ColorMatrix::apply(const std::array<float, 4>& in) const {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row) {
        float s = _m[row * 5 + 4];
        for (int k = 0; k < 4; ++k) s += _m[row * 5 + k] * in[k];
        out[row] = std::clamp(s, 0.0f, 1.0f);
    }
    return out;
}

} // namespace engine
