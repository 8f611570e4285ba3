#pragma once
// A glow around an object: its blurred shape in one colour behind it. The alpha factor multiplies
// the glow's opacity before it is capped at full, so a large factor turns a thin blur into a solid
// outline.
#include "engine/render/filters/FragmentFilter.h"

#include <cstdint>

namespace engine {

class GlowFilter : public FragmentFilter {
public:
    /// `color` 0xRRGGBB; `alpha` the factor on the glow's opacity; `blur` a blur strength as
    /// BlurFilter's.
    explicit GlowFilter(uint32_t color = 0xFFFF00, float alpha = 1, float blur = 1, float resolution = 1);

    uint32_t color() const { return _color; }
    void setColor(uint32_t c) { _color = c & 0xFFFFFF; }
    float alpha() const { return _alpha; }
    void setAlpha(float a) { _alpha = a > 0 ? a : 0; }
    float blur() const { return _blur; }
    void setBlur(float b) { _blur = b > 0 ? b : 0; }

    FilterPadding padding() const override;
    FilterImage process(FilterRenderer& renderer, const FilterImage& input) override;

private:
    uint32_t _color;
    float _alpha, _blur;
};

} // namespace engine
