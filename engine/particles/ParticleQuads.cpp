/*
 * Writes four consecutive corners for each particle, in the particles' order, so that a caller can
 * tell a corner by its index modulo 4.
 */
#include "engine/particles/ParticleQuads.h"

#include <algorithm>
#include <cmath>

namespace engine::particles {

namespace {
// Colours can stray outside 0 to 1 through their variance, and later packing into bytes needs them
// inside.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
} // namespace

void buildParticleQuads(const std::vector<Particle>& particles, float textureWidth, float textureHeight,
                        std::vector<ParticleVertex>& out) {
    out.clear();
    out.resize(particles.size() * 4);
    // A 64 by 32 texture gives 0.5, so a particle of size 20 is drawn 20 wide and 10 high. Without
    // a width it is square.
    const float aspect = textureWidth > 0 ? textureHeight / textureWidth : 1.0f;
    ParticleVertex* v = out.data();
    for (const Particle& p : particles) {
        const float hw = std::max(0.0f, p.size) * 0.5f;
        const float hh = hw * aspect;
        const float r = clamp01(p.color.r), g = clamp01(p.color.g), b = clamp01(p.color.b), a = clamp01(p.color.a);
        // Unrotated particles skip the sine and cosine.
        if (p.rotation == 0.0f) {
            v[0] = {p.x - hw, p.y - hh, 0, 0, r, g, b, a};
            v[1] = {p.x + hw, p.y - hh, 1, 0, r, g, b, a};
            v[2] = {p.x - hw, p.y + hh, 0, 1, r, g, b, a};
            v[3] = {p.x + hw, p.y + hh, 1, 1, r, g, b, a};
        } else {
            const float c = std::cos(p.rotation), s = std::sin(p.rotation);
            // Corners (±hw, ±hh) turned about the particle's centre.
            const float cx = c * hw, sx = s * hw, cy = c * hh, sy = s * hh;
            // At a quarter turn the cosine is 0 and the sine 1, so this corner moves from (-hw,
            // -hh) to (hh, -hw) relative to the centre.
            v[0] = {p.x - cx + sy, p.y - sx - cy, 0, 0, r, g, b, a};
            v[1] = {p.x + cx + sy, p.y + sx - cy, 1, 0, r, g, b, a};
            v[2] = {p.x - cx - sy, p.y - sx + cy, 0, 1, r, g, b, a};
            v[3] = {p.x + cx - sy, p.y + sx + cy, 1, 1, r, g, b, a};
        }
        v += 4;
    }
}

} // namespace engine::particles
