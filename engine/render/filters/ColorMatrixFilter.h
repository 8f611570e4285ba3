#pragma once
// Recolours an object through a 4 x 5 colour matrix (greys, flashes of colour, dimming).
#include "engine/render/filters/ColorMatrix.h"
#include "engine/render/filters/FragmentFilter.h"

namespace engine {

class ColorMatrixFilter : public FragmentFilter {
public:
    explicit ColorMatrixFilter(const ColorMatrix& matrix = {}, float resolution = 1);

    const ColorMatrix& matrix() const { return _matrix; }
    // Every change marks the display changed: a recoloured object needs a new frame even when it is
    // drawn straight through the matrix rather than by filter passes.
    void setMatrix(const ColorMatrix& matrix);
    void setMatrix(const ColorMatrix::Values& values);

    /// Shorthands for the matrix's own adjustments (on the −1…1 scale, applied after the rest).
    void reset();
    void adjustSaturation(float v);
    void adjustBrightness(float v);
    void adjustContrast(float v);
    void adjustHue(float v);
    void tint(float r, float g, float b, float a = 1);

    FilterImage process(FilterRenderer& renderer, const FilterImage& input) override;

private:
    ColorMatrix _matrix;
};

} // namespace engine
