#pragma once
// Turns live particles into textured, tinted, rotated quads for one batched draw.
#include "engine/particles/ParticleEmitter.h"

namespace engine::particles {

/// One quad corner: position in the system's units, texture position 0…1 across the particle
/// texture, colour 0…1 (straight alpha).
struct ParticleVertex {
    float x, y, u, v;
    float r, g, b, a;
};

/// Appends four corners a particle (top-left, top-right, bottom-left, bottom-right) to `out`, which
/// is cleared first. A particle is `size` wide and as high as the texture's aspect makes it.
void buildParticleQuads(const std::vector<Particle>& particles, float textureWidth, float textureHeight,
                        std::vector<ParticleVertex>& out);

} // namespace engine::particles
