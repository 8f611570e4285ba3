#pragma once
// A 4 x 5 colour matrix: each output channel is a weighted sum of the input red, green, blue and
// alpha plus an offset. Colours are on the 0…1 scale (offsets too) and straight, not premultiplied.
#include <array>

namespace engine {

class ColorMatrix {
public:
    /// Row-major: out.r = m[0]·r + m[1]·g + m[2]·b + m[3]·a + m[4], then the g, b and a rows.
    using Values = std::array<float, 20>;

    ColorMatrix() { reset(); }
    explicit ColorMatrix(const Values& values) : _m(values) {}

    /// Back to the identity (colours unchanged).
    void reset();
    /// Replaces the whole matrix.
    void setValues(const Values& values) { _m = values; }
    const Values& values() const { return _m; }
    float operator[](int i) const { return _m[i]; }

    /// The adjustments below work on a −1…1 scale and are applied after what the matrix already does.
    /// −1 grey (luminance kept), 0 unchanged, positive values more saturated (1 doubles it).
    void adjustSaturation(float saturation);
    /// −1 black, 0 unchanged, 1 white ("raised fully").
    void adjustBrightness(float brightness);
    /// −1 flat mid-grey, 0 unchanged, 1 twice the contrast around mid-grey.
    void adjustContrast(float contrast);
    /// Turns the hue: −1 and 1 are half a turn back or forward, 0 unchanged.
    void adjustHue(float hue);
    /// Multiplies every colour by (r, g, b, a) (a tint that keeps black black).
    void tint(float r, float g, float b, float a = 1.0f);
    /// Applies `other` after this matrix.
    void concat(const ColorMatrix& other);

    bool isIdentity() const;
    /// True when alpha comes out as it went in (the alpha row is 0 0 0 1 0): what was opaque stays
    /// opaque and what was clear stays clear.
    bool keepsAlpha() const;
    /// True when alpha is kept and every straight colour within 0…1 comes out within 0…1, so that
    /// nothing is ever clamped (desaturation, for one). Such a matrix, applied to premultiplied
    /// colours, commutes with source-over blending: recolouring every layer of a picture as it is
    /// drawn gives the same picture as recolouring the blended whole.
    bool keepsColoursInRange() const;

    /// Transforms one straight colour (results are clamped to 0…1).
    std::array<float, 4> apply(const std::array<float, 4>& rgba) const;

private:
    Values _m;
};

} // namespace engine
