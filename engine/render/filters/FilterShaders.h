#pragma once
// GLSL ES 1.00 sources of the filter passes and the Gaussian kernel the blur passes use.
#include <string>
#include <vector>

namespace engine::filtershaders {

/// The vertex stage of every pass: a quad in clip space with texture coordinates.
extern const char* const PASS_VERTEX;
/// Copies its texture (premultiplied) unchanged.
extern const char* const COPY_FRAGMENT;
/// Straight colour through a 4 x 5 matrix (u_matrix, u_offset), premultiplied again after.
extern const char* const COLOR_MATRIX_FRAGMENT;
/// One direction of a separable blur with `taps` bilinear samples on each side of the centre.
std::string blurFragment(int taps);
/// Source over its blurred alpha tinted by u_color (u_strength multiplies the glow's alpha).
extern const char* const GLOW_FRAGMENT;
/// Each result pixel shows the source pixel displaced by (channel − 0.5) × scale, the channel read
/// from the map at the same place.
extern const char* const DISPLACEMENT_FRAGMENT;

/// One direction of a blur pass: weights[0] for the centre, then (offset, weight) of each bilinear
/// tap pair on both sides, offsets in pixels. The weights add up to 1 over both sides.
struct BlurKernel {
    std::vector<float> offsets;
    std::vector<float> weights;
    int taps() const { return static_cast<int>(offsets.size()) - 1; }
};

/// Largest number of bilinear taps on each side in one pass; wider blurs take several passes.
constexpr int MAX_BLUR_TAPS = 8;

/// The passes of a Gaussian blur of standard deviation `sigma` pixels (none for sigma <= 0): each
/// pass its own kernel, applied one after another in one direction.
std::vector<BlurKernel> blurPasses(float sigma);

} // namespace engine::filtershaders
