#pragma once
// A Gaussian blur with its own strength in each direction. A strength of 1 is a standard deviation
// of two units of the object's own coordinates; 0 leaves that direction sharp. Strong blurs
// (strength 2 and more) run at half the resolution: a result that soft looks the same, for a
// quarter of the pixels and half the samples each.
#include "engine/render/filters/FragmentFilter.h"

namespace engine {

class FilterRenderer;

/// Standard deviation, in object units, of a blur of strength 1.
inline constexpr float BLUR_SIGMA_PER_STRENGTH = 2.0f;

class BlurFilter : public FragmentFilter {
public:
    explicit BlurFilter(float blurX = 1, float blurY = 1, float resolution = 1);

    float blurX() const { return _blurX; }
    float blurY() const { return _blurY; }
    void setBlurX(float v) { _blurX = v > 0 ? v : 0; }
    void setBlurY(float v) { _blurY = v > 0 ? v : 0; }

    FilterPadding padding() const override;
    float effectiveResolution() const override;
    FilterImage process(FilterRenderer& renderer, const FilterImage& input) override;

private:
    float _blurX, _blurY;
};

/// Units of room a blur of this strength spreads beyond the object.
float blurReach(float strength);

} // namespace engine
