/*
 * Holds the GLSL sources of the filter passes and works out the sample positions and weights of a
 * Gaussian blur. The shaders take premultiplied colours and write premultiplied ones; those that
 * need true channel values divide by alpha first. For a blur, blurPasses decides how many passes
 * to run and kernelFor builds their kernel, whose taps() is the count to give blurFragment so that
 * the array sizes match.
 */
#include "engine/render/filters/FilterShaders.h"

#include <cmath>

namespace engine::filtershaders {

// Texture coordinates need more than mediump's ten bits across a wide picture; use highp for them
// where the fragment stage has it.
#define BW_COORD_PRECISION                                                                                             \
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"                                                                              \
    "#define COORD highp\n"                                                                                            \
    "#else\n"                                                                                                          \
    "#define COORD mediump\n"                                                                                          \
    "#endif\n"

// The varying is highp here but may be mediump in the fragment stage; GLSL ES allows the two
// precisions to differ.
const char* const PASS_VERTEX = "#version 100\n"
                                "attribute vec2 a_position;\n"
                                "attribute vec2 a_texCoord;\n"
                                "varying highp vec2 v_texCoord;\n"
                                "void main() {\n"
                                "    v_texCoord = a_texCoord;\n"
                                "    gl_Position = vec4(a_position, 0.0, 1.0);\n"
                                "}\n";

const char* const COPY_FRAGMENT = "#version 100\n"
                                  "precision mediump float;\n" BW_COORD_PRECISION "uniform sampler2D u_texture;\n"
                                  "varying COORD vec2 v_texCoord;\n"
                                  "void main() {\n"
                                  "    gl_FragColor = texture2D(u_texture, v_texCoord);\n"
                                  "}\n";

// A fully clear pixel counts as black, which avoids dividing by zero. Half-transparent red, stored
// as (0.5, 0, 0, 0.5), enters the matrix as (1, 0, 0, 0.5). The clamp comes before the
// multiplication by alpha, so no colour channel ends up above alpha.
const char* const COLOR_MATRIX_FRAGMENT =
    "#version 100\n"
    "precision mediump float;\n" BW_COORD_PRECISION "uniform sampler2D u_texture;\n"
    "uniform mat4 u_matrix;\n"
    "uniform vec4 u_offset;\n"
    "varying COORD vec2 v_texCoord;\n"
    "void main() {\n"
    "    vec4 c = texture2D(u_texture, v_texCoord);\n"
    "    vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);\n"
    "    vec4 s = clamp(u_matrix * vec4(rgb, c.a) + u_offset, 0.0, 1.0);\n"
    "    gl_FragColor = vec4(s.rgb * s.a, s.a);\n"
    "}\n";

// GLSL ES 1.00 wants constant array sizes, so the tap count is written into the source and each
// count is a separate program. Entry 0 is the centre and the loop reads both sides of it: 8 taps
// make arrays of 9 and 17 fetches. Offsets are in pixels, so u_step has to be one pixel along the
// blur direction in texture coordinates.
std::string blurFragment(int taps) {
    std::string n = std::to_string(taps + 1);
    return std::string("#version 100\n"
                       "precision mediump float;\n" BW_COORD_PRECISION "uniform sampler2D u_texture;\n"
                       "uniform COORD vec2 u_step;\n"
                       "uniform float u_offsets[") +
           n + "];\nuniform float u_weights[" + n +
           "];\n"
           "varying COORD vec2 v_texCoord;\n"
           "void main() {\n"
           "    vec4 sum = texture2D(u_texture, v_texCoord) * u_weights[0];\n"
           "    for (int i = 1; i < " +
           n +
           "; ++i) {\n"
           "        COORD vec2 d = u_step * u_offsets[i];\n"
           "        sum += (texture2D(u_texture, v_texCoord + d) + texture2D(u_texture, v_texCoord - d)) * "
           "u_weights[i];\n"
           "    }\n"
           "    gl_FragColor = sum;\n"
           "}\n";
}

// The glow goes behind the source, filling only what its alpha leaves open, so opaque pixels stay
// unchanged. Strength acts before the clamp and u_color.a after it, which makes u_color.a the
// ceiling: 0.6 × 2 clamps to 1, and a colour alpha of 0.5 then gives 0.5.
const char* const GLOW_FRAGMENT =
    "#version 100\n"
    "precision mediump float;\n" BW_COORD_PRECISION "uniform sampler2D u_texture;\n"
    "uniform sampler2D u_glow;\n"
    "uniform vec4 u_color;\n"
    "uniform float u_strength;\n"
    "varying COORD vec2 v_texCoord;\n"
    "void main() {\n"
    "    vec4 src = texture2D(u_texture, v_texCoord);\n"
    "    float a = clamp(texture2D(u_glow, v_texCoord).a * u_strength, 0.0, 1.0) * u_color.a;\n"
    "    gl_FragColor = src + vec4(u_color.rgb * a, a) * (1.0 - src.a);\n"
    "}\n";

// Outside the map the channels stay at 0.5, which is no shift. A fully clear map pixel reads as 0
// in all channels and so shifts by −0.5 × scale.
const char* const DISPLACEMENT_FRAGMENT =
    "#version 100\n"
    "precision mediump float;\n" BW_COORD_PRECISION "uniform sampler2D u_texture;\n"
    "uniform sampler2D u_map;\n"
    // result texture coordinates → 0…1 across the map picture
    "uniform COORD mat3 u_toMap;\n"
    // 0…1 across the map picture → the map's root texture (atlas region)
    "uniform COORD mat3 u_mapToRoot;\n"
    "uniform vec4 u_channelX;\n"
    "uniform vec4 u_channelY;\n"
    // displacement scale in result texture coordinates
    "uniform COORD vec2 u_scale;\n"
    "varying COORD vec2 v_texCoord;\n"
    "void main() {\n"
    "    COORD vec2 m = (u_toMap * vec3(v_texCoord, 1.0)).xy;\n"
    "    vec2 channels = vec2(0.5);\n"
    "    if (m.x >= 0.0 && m.y >= 0.0 && m.x <= 1.0 && m.y <= 1.0) {\n"
    "        vec4 c = texture2D(u_map, (u_mapToRoot * vec3(m, 1.0)).xy);\n"
    "        vec4 straight = vec4(c.a > 0.0 ? c.rgb / c.a : vec3(0.0), c.a);\n"
    "        channels = vec2(dot(straight, u_channelX), dot(straight, u_channelY));\n"
    "    }\n"
    "    gl_FragColor = texture2D(u_texture, v_texCoord + (channels - 0.5) * u_scale);\n"
    "}\n";

namespace {

// Samples the Gaussian out to three sigma, at least one pixel, then merges neighbours into shared
// fetches. sigma must be above zero, because the exponent divides by its square.
BlurKernel kernelFor(float sigma) {
    int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    std::vector<double> w(radius + 1);
    double total = 0;
    for (int i = 0; i <= radius; ++i) {
        w[i] = std::exp(-0.5 * (i * i) / (double(sigma) * sigma));
        // Entry i stands for the pixels at +i and −i, so all but the centre count twice in the
        // total.
        total += i == 0 ? w[i] : 2 * w[i];
    }
    for (double& v : w) v /= total;
    // Neighbouring samples share one bilinear fetch placed between them by their weights.
    BlurKernel k;
    k.offsets.push_back(0);
    k.weights.push_back(static_cast<float>(w[0]));
    for (int i = 1; i <= radius; i += 2) {
        // For sigma 1 the weights at 1 and 2 are about 0.242 and 0.054: one fetch at offset 1.18
        // with weight 0.296 replaces both, provided the texture is filtered linearly. When the
        // radius is odd, the last entry pairs with 0 and keeps its own offset.
        double a = w[i], b = i + 1 <= radius ? w[i + 1] : 0.0;
        double sum = a + b;
        k.offsets.push_back(static_cast<float>((i * a + (i + 1) * b) / sum));
        k.weights.push_back(static_cast<float>(sum));
    }
    return k;
}

} // namespace

std::vector<BlurKernel> blurPasses(float sigma) {
    std::vector<BlurKernel> passes;
    // Written as a negation so that NaN also gives no passes.
    if (!(sigma > 0)) return passes;
    // One pass reaches 2·MAX_BLUR_TAPS pixels, three standard deviations; Gaussians in a row add
    // their variances, so n passes of sigma / √n give the whole blur.
    constexpr float MAX_PASS_SIGMA = 2.0f * MAX_BLUR_TAPS / 3.0f;
    // MAX_PASS_SIGMA is 16/3, about 5.33. A sigma of 10 gives 1.875² ≈ 3.52, so 4 passes of sigma
    // 5, each with radius 15 and 8 taps. The count grows with the square of sigma: twice the blur
    // takes about four times the passes.
    int n = static_cast<int>(std::ceil((sigma / MAX_PASS_SIGMA) * (sigma / MAX_PASS_SIGMA)));
    n = std::max(1, n);
    float passSigma = sigma / std::sqrt(static_cast<float>(n));
    BlurKernel k = kernelFor(passSigma);
    passes.assign(n, k);
    return passes;
}

} // namespace engine::filtershaders
