#pragma once
// Emitter settings as written by particle-designer tools (the .pex XML form).
#include <string>

namespace engine::particles {

enum class EmitterType { Gravity = 0, Radial = 1 };

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

/// Everything an emitter needs; angles in radians, times in seconds, sizes in units. Defaults make a
/// harmless emitter that emits nothing.
struct ParticleConfig {
    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 0;
    float lifespan = 0, lifespanVariance = 0;
    /// Seconds the emitter runs after start; negative means for ever.
    float duration = -1;

    float emitterX = 0, emitterY = 0;
    float emitterXVariance = 0, emitterYVariance = 0;
    float angle = 0, angleVariance = 0;

    // Gravity emitters.
    float speed = 0, speedVariance = 0;
    float gravityX = 0, gravityY = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

    // Radial emitters.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    float startSize = 0, startSizeVariance = 0;
    float endSize = 0, endSizeVariance = 0;
    float startRotation = 0, startRotationVariance = 0;
    float endRotation = 0, endRotationVariance = 0;

    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor endColor, endColorVariance{0, 0, 0, 0};

    /// GL blend factors (GL_ONE = 1, GL_ONE_MINUS_SRC_ALPHA = 0x303, …).
    unsigned blendSource = 1, blendDestination = 0x303;
    /// The texture file the designer tool named (informational; the game passes its own texture).
    std::string textureName;

    /// Particles per second that keep `maxParticles` alive: maxParticles ÷ lifespan.
    float emissionRate() const { return lifespan > 0 ? static_cast<float>(maxParticles) / lifespan : 0.0f; }

    /// Parses .pex XML. On malformed input logs one line and returns false, leaving `out` as an
    /// empty emitter.
    static bool parse(const std::string& xml, ParticleConfig& out);
    static bool fromFile(const std::string& path, ParticleConfig& out);
};

} // namespace engine::particles
