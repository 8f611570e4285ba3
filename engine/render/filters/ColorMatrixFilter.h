#pragma once
// Recolours an object through a 4 x 5 colour matrix (greys, flashes of colour, dimming).
#include "engine/render/filters/ColorMatrix.h"
#include "engine/render/filters/FragmentFilter.h"

namespace engine {

class ColorMatrixFilter : public FragmentFilter {
public:
    explicit ColorMatrixFilter(const ColorMatrix& matrix = {}, float resolution = 1);

    ColorMatrix& matrix() { return _matrix; }
    const ColorMatrix& matrix() const { return _matrix; }
    void setMatrix(const ColorMatrix& matrix) { _matrix = matrix; }
    void setMatrix(const ColorMatrix::Values& values) { _matrix.setValues(values); }

    /// Shorthands for the matrix's own adjustments (on the −1…1 scale, applied after the rest).
    void reset() { _matrix.reset(); }
    void adjustSaturation(float v) { _matrix.adjustSaturation(v); }
    void adjustBrightness(float v) { _matrix.adjustBrightness(v); }
    void adjustContrast(float v) { _matrix.adjustContrast(v); }
    void adjustHue(float v) { _matrix.adjustHue(v); }
    void tint(float r, float g, float b, float a = 1) { _matrix.tint(r, g, b, a); }

    FilterImage process(FilterRenderer& renderer, const FilterImage& input) override;

private:
    ColorMatrix _matrix;
};

} // namespace engine
