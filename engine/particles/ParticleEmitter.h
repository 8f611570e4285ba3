#pragma once
// The particle simulation behind a particle system: emission by time, gravity and radial motion,
// size, spin and colour over each particle's life.
#include "engine/particles/ParticleConfig.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::particles {

struct Particle {
    float x = 0, y = 0;
    float startX = 0, startY = 0;
    float velocityX = 0, velocityY = 0;
    float radialAcceleration = 0, tangentialAcceleration = 0;
    float emitRadius = 0, emitRadiusDelta = 0;
    float emitRotation = 0, emitRotationDelta = 0;
    float rotation = 0, rotationDelta = 0;
    float size = 0, sizeDelta = 0;
    ParticleColor color, colorDelta;
    float currentTime = 0, totalTime = 0;
};

/// Uniform numbers in [0, 1).
using RandomSource = std::function<float()>;

/// Runs the particles of one emitter. Large time steps (running a snowfall ahead by seconds) are cut
/// into short ones, so a system advanced by 7 s at once looks like one that ran for 7 s.
class ParticleEmitter {
public:
    /// Longest single integration step; longer advances are split into steps of this length.
    static constexpr double MAX_STEP = 1.0 / 30.0;

    explicit ParticleEmitter(const ParticleConfig& config = {});

    /// Starts emitting for `duration` seconds; negative means the file's duration, or for ever when
    /// the file gives none.
    void start(double duration = -1);
    /// Stops emitting; the particles in flight live out their lives unless `clearParticles`.
    void stop(bool clearParticles = false);
    void clear() { _particles.clear(); }
    bool isEmitting() const { return _emissionTime > 0; }

    void advanceTime(double seconds);

    const std::vector<Particle>& particles() const { return _particles; }
    std::size_t numParticles() const { return _particles.size(); }

    ParticleConfig& config() { return _config; }
    const ParticleConfig& config() const { return _config; }

    /// Where new particles are born (the emitter can move while it runs).
    void setEmitterPosition(float x, float y) {
        _config.emitterX = x;
        _config.emitterY = y;
    }
    /// How far from the emitter position new particles may be born on each side.
    void setSpread(float xVariance, float yVariance) {
        _config.emitterXVariance = xVariance;
        _config.emitterYVariance = yVariance;
    }
    /// At most this many particles live at once (the file's maxParticles to begin with).
    void setCapacity(int capacity) { _capacity = capacity < 0 ? 0 : capacity; }
    int capacity() const { return _capacity; }

    /// Random numbers for this emitter (tests give a fixed sequence).
    void setRandomSource(RandomSource random) { _random = std::move(random); }

    /// The random source every new emitter starts with: the game's ordinary one (engine::randomUnit).
    static float defaultRandom();

private:
    void step(float dt);
    void initParticle(Particle& p);
    void advanceParticle(Particle& p, float dt) const;
    float variance() { return _random() * 2.0f - 1.0f; }

    ParticleConfig _config;
    std::vector<Particle> _particles;
    RandomSource _random;
    int _capacity = 0;
    double _emissionTime = 0;
    double _frameTime = 0;
};

} // namespace engine::particles
