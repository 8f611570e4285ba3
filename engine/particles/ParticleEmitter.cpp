/*
 * Simulates the particles of one emitter. advanceTime cuts the elapsed time into short steps; each
 * step first ages and moves the living particles, then creates those that fell due within it.
 * initParticle draws a particle's random start values and turns its end values into rates per
 * second, which advanceParticle then applies. Nothing is emitted until start has been called, and
 * the particles are kept in no fixed order.
 */
#include "engine/particles/ParticleEmitter.h"

#include "engine/runtime/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::particles {

float ParticleEmitter::defaultRandom() {
    // Particles take their chance from the game's ordinary random source, so a seeded run (the bot's
    // --random-seed) repeats its effects exactly.
    const float r = static_cast<float>(engine::randomUnit());
    // A double just below 1 can round up to 1.0f, which would break the promised range; the
    // constant is the largest float below 1.
    return r < 1.0f ? r : 0.99999994f;
}

// The capacity is a copy, so later changes to maxParticles in the config alter the emission rate
// but not this limit.
ParticleEmitter::ParticleEmitter(const ParticleConfig& config)
    : _config(config), _random(&ParticleEmitter::defaultRandom), _capacity(std::max(0, config.maxParticles)) {}

void ParticleEmitter::start(double duration) {
    // A configured duration of 0 counts as endless, just like a negative one. An explicit
    // start(0), however, emits nothing.
    if (duration < 0) duration = _config.duration > 0 ? _config.duration : std::numeric_limits<double>::infinity();
    _emissionTime = duration;
}

void ParticleEmitter::stop(bool clearParticles) {
    _emissionTime = 0;
    // Time saved towards the next birth is dropped, so a restart begins afresh.
    _frameTime = 0;
    if (clearParticles) _particles.clear();
}

void ParticleEmitter::advanceTime(double seconds) {
    // The negated test also turns NaN away, and an infinite time would never be used up by the
    // loop below.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    while (seconds > 0) {
        // An advance of 0.05 s runs as one step of 1/30 s and one of about 0.0167 s.
        const double dt = std::min(seconds, MAX_STEP);
        step(static_cast<float>(dt));
        seconds -= dt;
    }
}

void ParticleEmitter::step(float dt) {
    // Existing particles first, so that those dying in this step free their places for new ones.
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        const float rest = p.totalTime - p.currentTime;
        // A particle with less life left than the step is moved only to its end, so its values do
        // not run past their targets.
        const float t = std::min(dt, rest);
        advanceParticle(p, t);
        p.currentTime += t;
        if (p.currentTime >= p.totalTime) {
            // The last particle fills the gap, which avoids shifting the rest. The index stays put
            // because that particle has not been advanced in this step yet.
            p = _particles.back();
            _particles.pop_back();
        } else {
            ++i;
        }
    }

    if (_emissionTime > 0) {
        const float rate = _config.emissionRate();
        if (rate > 0) {
            // With 100 particles and a lifespan of 2 s the rate is 50, so one is due every 0.02 s.
            const double between = 1.0 / rate;
            // The balance carries over between steps. At that rate a step of 0.033 s has births at
            // balances of 0.033 and 0.013 and leaves -0.007, which delays the next one.
            _frameTime += dt;
            while (_frameTime > 0) {
                if (static_cast<int>(_particles.size()) < _capacity) {
                    Particle p;
                    initParticle(p);
                    // Born _frameTime ago within this step: bring it up to now.
                    const float age = static_cast<float>(std::min<double>(_frameTime, dt));
                    // A particle whose whole life would fit between its birth and now is never
                    // added; this also drops those given no life at all.
                    if (p.totalTime > age) {
                        advanceParticle(p, age);
                        p.currentTime = age;
                        _particles.push_back(p);
                    }
                }
                // Taken off even when the emitter is full, so births missed for lack of room are
                // not made up later in a burst.
                _frameTime -= between;
            }
        }
        _emissionTime = std::max(0.0, _emissionTime - dt);
        // Prevents a leftover from giving the next start an early particle.
        if (_emissionTime <= 0) _frameTime = 0;
    }
}

void ParticleEmitter::initParticle(Particle& p) {
    const ParticleConfig& c = _config;
    // The order of the random draws from here on matters: a seeded run repeats only while they
    // keep their sequence.
    const float life = c.lifespan + c.lifespanVariance * variance();
    p.currentTime = 0;
    p.totalTime = life > 0 ? life : 0;
    // The rates below divide by totalTime. The caller discards a particle left at 0.
    if (p.totalTime <= 0) return;

    p.x = c.emitterX + c.emitterXVariance * variance();
    p.y = c.emitterY + c.emitterYVariance * variance();
    // The emitter's centre without the spread, kept per particle so that radial and tangential
    // pull still refer to the birthplace when the emitter moves on.
    p.startX = c.emitterX;
    p.startY = c.emitterY;

    const float angle = c.angle + c.angleVariance * variance();
    const float speed = c.speed + c.speedVariance * variance();
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);

    p.emitRadius = c.maxRadius + c.maxRadiusVariance * variance();
    const float endRadius = c.minRadius + c.minRadiusVariance * variance();
    // Shrinking from radius 100 to 20 over 2 s gives -40 per second.
    p.emitRadiusDelta = (endRadius - p.emitRadius) / p.totalTime;
    p.emitRotation = angle;
    p.emitRotationDelta = c.rotatePerSecond + c.rotatePerSecondVariance * variance();

    p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * variance();
    p.tangentialAcceleration = c.tangentialAcceleration + c.tangentialAccelerationVariance * variance();

    const float startSize = std::max(0.1f, c.startSize + c.startSizeVariance * variance());
    const float endSize = std::max(0.1f, c.endSize + c.endSizeVariance * variance());
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / p.totalTime;

    // The sums may leave 0 to 1; they are kept unclamped here so that the colour changes evenly.
    auto pick = [&](const ParticleColor& base, const ParticleColor& var) {
        ParticleColor out;
        out.r = base.r + var.r * variance();
        out.g = base.g + var.g * variance();
        out.b = base.b + var.b * variance();
        out.a = base.a + var.a * variance();
        return out;
    };
    const ParticleColor start = pick(c.startColor, c.startColorVariance);
    const ParticleColor end = pick(c.endColor, c.endColorVariance);
    p.color = start;
    p.colorDelta = {(end.r - start.r) / p.totalTime, (end.g - start.g) / p.totalTime, (end.b - start.b) / p.totalTime,
                    (end.a - start.a) / p.totalTime};

    const float startRotation = c.startRotation + c.startRotationVariance * variance();
    const float endRotation = c.endRotation + c.endRotationVariance * variance();
    p.rotation = startRotation;
    p.rotationDelta = (endRotation - startRotation) / p.totalTime;
}

void ParticleEmitter::advanceParticle(Particle& p, float dt) const {
    if (dt <= 0) return;
    if (_config.emitterType == EmitterType::Radial) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        // Uses the emitter's present position, so radial particles travel along with a moving
        // emitter. The minus sign puts a particle at angle 0 on the left of it.
        p.x = _config.emitterX - std::cos(p.emitRotation) * p.emitRadius;
        p.y = _config.emitterY - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        const float dx = p.x - p.startX;
        const float dy = p.y - p.startY;
        // The lower limit avoids a division by zero for a particle exactly on its centre, which
        // then feels only gravity.
        const float dist = std::max(0.01f, std::sqrt(dx * dx + dy * dy));
        const float radialX = dx / dist, radialY = dy / dist;
        // The tangent is the radial direction turned by a quarter turn.
        const float ax = _config.gravityX + radialX * p.radialAcceleration - radialY * p.tangentialAcceleration;
        // For a particle straight to the right of its centre the radial direction is (1, 0), so
        // the tangential part acts wholly on y.
        const float ay = _config.gravityY + radialY * p.radialAcceleration + radialX * p.tangentialAcceleration;
        p.velocityX += ax * dt;
        p.velocityY += ay * dt;
        // The velocity just updated is used, so the path depends slightly on the step length; this
        // is one reason for keeping steps short.
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }
    p.size += p.sizeDelta * dt;
    p.rotation += p.rotationDelta * dt;
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
}

} // namespace engine::particles
