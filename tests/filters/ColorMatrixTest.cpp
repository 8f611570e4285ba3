// Colour-matrix arithmetic against matrices worked out by hand.
#include "engine/render/filters/ColorMatrix.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Entries run row by row, four rows of five: the weights of red, green, blue and alpha, then a
// constant offset on the 0 to 1 scale.
void expectMatrix(const ColorMatrix& m, const ColorMatrix::Values& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(m[i], expected[i], tolerance) << "entry " << i;
}

void expectColor(const std::array<float, 4>& c, std::array<float, 4> expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], expected[i], tolerance) << "channel " << i;
}

} // namespace

TEST(ColorMatrix, FullDesaturationIsTheLuminanceMatrix) {
    ColorMatrix m;
    m.adjustSaturation(-1);
    // All three colour rows are equal, so the outputs match whatever the input: (1, 0.5, 0) gives
    // 0.299 + 0.587·0.5 = 0.5925 in each.
    expectMatrix(m, {0.299f, 0.587f, 0.114f, 0, 0, //
                     0.299f, 0.587f, 0.114f, 0, 0, //
                     0.299f, 0.587f, 0.114f, 0, 0, //
                     0,      0,      0,      1, 0});
    // Every colour turns into a grey of its own luminance; alpha is untouched.
    expectColor(m.apply({1, 0.5f, 0, 0.6f}), {0.5925f, 0.5925f, 0.5925f, 0.6f});
}

TEST(ColorMatrix, SaturationAboveNaturalPushesAwayFromGrey) {
    ColorMatrix m;
    // Each colour row still sums to 1, as in 1.3505 − 0.2935 − 0.057, so greys stay put while
    // other colours move away from them.
    m.adjustSaturation(0.5f);
    // s = 1.5: diagonal 1 − 0.5·lum + 0.5, off-diagonal −0.5·lum
    expectMatrix(m, {1.3505f,  -0.2935f, -0.057f, 0, 0, //
                     -0.1495f, 1.2065f,  -0.057f, 0, 0, //
                     -0.1495f, -0.2935f, 1.443f,  0, 0, //
                     0,        0,        0,       1, 0});
}

TEST(ColorMatrix, BrightnessAndContrastOffsets) {
    // Brightness touches only the offsets. Contrast scales by 1 + value and offsets by −value/2,
    // which keeps mid-grey fixed: doubled, 2·0.5 − 0.5 = 0.5.
    struct Case {
        const char* name;
        void (ColorMatrix::*adjust)(float);
        float value;
        ColorMatrix::Values expected;
    } cases[] = {
        {"brightness raised fully", &ColorMatrix::adjustBrightness, 1, {1, 0, 0, 0, 1, 0, 1, 0, 0, 1,
                                                                        0, 0, 1, 0, 1, 0, 0, 0, 1, 0}},
        {"dimmed", &ColorMatrix::adjustBrightness, -0.1f, {1, 0, 0, 0, -0.1f, 0, 1, 0, 0, -0.1f,
                                                           0, 0, 1, 0, -0.1f, 0, 0, 0, 1, 0}},
        {"contrast doubled", &ColorMatrix::adjustContrast, 1, {2, 0, 0, 0, -0.5f, 0, 2, 0, 0, -0.5f,
                                                               0, 0, 2, 0, -0.5f, 0, 0, 0, 1, 0}},
        {"contrast flat", &ColorMatrix::adjustContrast, -1, {0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f,
                                                             0, 0, 0, 0, 0.5f, 0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Adjustments accumulate, so each case needs a fresh identity matrix.
        ColorMatrix m;
        (m.*c.adjust)(c.value);
        expectMatrix(m, c.expected);
    }
    ColorMatrix white;
    white.adjustBrightness(1);
    // The offset alone would take 0.2 to 1.2; the expected 1 shows that apply() clamps its result.
    expectColor(white.apply({0.2f, 0.1f, 0.7f, 1}), {1, 1, 1, 1});
}

TEST(ColorMatrix, HueKeepsGreysAndHalfTurnsAgree) {
    ColorMatrix zero;
    zero.adjustHue(0);
    expectMatrix(zero, ColorMatrix().values());
    ColorMatrix forward, back;
    // Hue is given in half turns, so 1 and −1 are 180° either way and must give the same matrix.
    forward.adjustHue(1);
    back.adjustHue(-1);
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(forward[i], back[i], 1e-5f);
    ColorMatrix m;
    m.adjustHue(0.37f);
    expectColor(m.apply({0.4f, 0.4f, 0.4f, 1}), {0.4f, 0.4f, 0.4f, 1}, 1e-3f);
    // A half turn sends red towards cyan: red drops, green and blue rise.
    auto c = forward.apply({1, 0, 0, 1});
    EXPECT_LT(c[0], 0.01f);
    EXPECT_GT(c[1], 0.4f);
    EXPECT_GT(c[2], 0.4f);
}

TEST(ColorMatrix, AdjustmentsApplyInTheOrderMade) {
    ColorMatrix tintThenGrey;
    tintThenGrey.tint(1, 0, 0);
    tintThenGrey.adjustSaturation(-1);
    // White is tinted to pure red first, and its grey is red's luminance, 0.299. In the reverse
    // order below, white is already grey, so the tint has the last word and leaves full red.
    expectColor(tintThenGrey.apply({1, 1, 1, 1}), {0.299f, 0.299f, 0.299f, 1});

    ColorMatrix greyThenTint;
    greyThenTint.adjustSaturation(-1);
    greyThenTint.tint(1, 0, 0);
    expectColor(greyThenTint.apply({1, 1, 1, 1}), {1, 0, 0, 1});

    // The dimmed backdrop: brightness −0.1 then saturation −0.5.
    ColorMatrix backdrop;
    backdrop.adjustBrightness(-0.1f);
    // The negative channels must survive between the two steps: clamping −0.1 to 0 here would make
    // the grey 0.2691 and the final red 0.5845 instead of 0.5495.
    backdrop.adjustSaturation(-0.5f);
    // (1, 0, 0) → (0.9, −0.1, −0.1) → half way to its grey 0.299·0.9 − 0.701·0.1 = 0.1990
    expectColor(backdrop.apply({1, 0, 0, 1}), {0.5495f, 0.0495f, 0.0495f, 1});

    ColorMatrix reset = backdrop;
    reset.reset();
    EXPECT_TRUE(reset.isIdentity());
}
