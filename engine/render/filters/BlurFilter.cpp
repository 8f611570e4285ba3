/*
 * Blurs an image in one direction and then the other, each as a chain of passes that read the
 * previous result. The filter supplies strengths, padding and a resolution, and blurImage does the
 * drawing with a caller-chosen pair of image slots.
 */
#include "engine/render/filters/BlurFilter.h"

#include "engine/render/filters/FilterRenderer.h"
#include "engine/render/filters/FilterShaders.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Three standard deviations rounded up, plus one unit: strength 1 gives 6 + 1 = 7. The negated
// test also sends NaN to 0.
float blurReach(float strength) {
    if (!(strength > 0)) return 0;
    return std::ceil(3 * BLUR_SIGMA_PER_STRENGTH * strength) + 1;
}

BlurFilter::BlurFilter(float blurX, float blurY, float resolution) {
    setBlurX(blurX);
    setBlurY(blurY);
    setResolution(resolution);
}

FilterPadding BlurFilter::padding() const {
    float x = blurReach(_blurX), y = blurReach(_blurY);
    return {x, x, y, y};
}

// The stronger direction decides for both, so strengths 2 and 0 halve the resolution and 1.9 and
// 1.9 do not.
float BlurFilter::effectiveResolution() const {
    constexpr float STRONG = 2.0f;
    return std::max(_blurX, _blurY) >= STRONG ? resolution() * 0.5f : resolution();
}

FilterImage BlurFilter::process(FilterRenderer& renderer, const FilterImage& input) {
    return blurImage(renderer, input, _blurX, _blurY, 0);
}

// Passes alternate between firstSlot and firstSlot + 1, so none reads the image it writes; the
// input must not occupy firstSlot. If neither direction yields a pass, the input itself comes
// back.
FilterImage FragmentFilter::blurImage(FilterRenderer& renderer, const FilterImage& input, float blurX, float blurY,
                                      int firstSlot) {
    FilterImage current = input;
    // Shared by both directions, so the vertical passes carry on the alternation where the
    // horizontal ones stopped.
    int next = 0;
    auto direction = [&](float strength, float pixelsPerUnit, bool horizontal) {
        auto passes = filtershaders::blurPasses(strength * BLUR_SIGMA_PER_STRENGTH * pixelsPerUnit);
        for (const auto& kernel : passes) {
            FilterImage out = imageLike(firstSlot + next, current);
            next ^= 1;
            int taps = kernel.taps();
            FilterProgram& program = renderer.program("blur" + std::to_string(taps), filtershaders::blurFragment(taps));
            float sx = horizontal ? 1.0f / current.texture->width() : 0.0f;
            float sy = horizontal ? 0.0f : 1.0f / current.texture->height();
            renderer.runPass(program, *out.texture, {current.texture->glTexture()}, [&](FilterProgram& p) {
                glUniform1i(p.uniform("u_texture"), 0);
                glUniform2f(p.uniform("u_step"), sx, sy);
                // The count is taps + 1 because index 0 is an entry too, so both arrays need that
                // many values.
                glUniform1fv(p.uniform("u_offsets[0]"), taps + 1, kernel.offsets.data());
                glUniform1fv(p.uniform("u_weights[0]"), taps + 1, kernel.weights.data());
            });
            current = out;
        }
    };
    direction(blurX, input.scaleX, true);
    direction(blurY, input.scaleY, false);
    return current;
}

} // namespace engine
