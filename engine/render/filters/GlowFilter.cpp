/*
 * Puts an object's blurred shape in one colour behind it. The input picture is blurred through
 * slots 1 and 2, then a single pass combines both pictures into slot 0, which is the result.
 */
#include "engine/render/filters/GlowFilter.h"

#include "engine/render/filters/BlurFilter.h"
#include "engine/render/filters/FilterRenderer.h"
#include "engine/render/filters/FilterShaders.h"

namespace engine {

GlowFilter::GlowFilter(uint32_t color, float alpha, float blur, float resolution) {
    setColor(color);
    setAlpha(alpha);
    setBlur(blur);
    setResolution(resolution);
}

FilterPadding GlowFilter::padding() const {
    float r = blurReach(_blur);
    return {r, r, r, r};
}

FilterImage GlowFilter::process(FilterRenderer& renderer, const FilterImage& input) {
    // A factor of 0 runs no pass at all: the input itself is the result.
    if (_alpha <= 0) return input;
    FilterImage glow = blurImage(renderer, input, _blur, _blur, 1);
    FilterImage out = imageLike(0, input);
    FilterProgram& program = renderer.program("glow", filtershaders::GLOW_FRAGMENT);
    // Splits 0xRRGGBB into parts from 0 to 1: 0xFFFF00 gives 1, 1, 0.
    float r = ((_color >> 16) & 0xFF) / 255.0f, g = ((_color >> 8) & 0xFF) / 255.0f, b = (_color & 0xFF) / 255.0f;
    renderer.runPass(program, *out.texture, {input.texture->glTexture(), glow.texture->glTexture()},
                     [&](FilterProgram& p) {
                         // The sampler numbers follow the texture list above: 0 the sharp picture,
                         // 1 the blurred one.
                         glUniform1i(p.uniform("u_texture"), 0);
                         glUniform1i(p.uniform("u_glow"), 1);
                         glUniform4f(p.uniform("u_color"), r, g, b, 1.0f);
                         glUniform1f(p.uniform("u_strength"), _alpha);
                     });
    return out;
}

} // namespace engine
