#pragma once
// A display object that shows the particles of one emitter, advanced by a clock and drawn in one
// batch.
#include "engine/animation/Animatable.h"
#include "engine/display/DisplayObject.h"
#include "engine/particles/ParticleQuads.h"
#include "engine/render/Vertex.h"

namespace engine {

class Texture;

/// Particles from a particle-designer configuration with one texture. It never takes touches.
/// Add it to a clock (it is an Animatable) and start it; `advanceTime` with several seconds runs
/// the effect ahead, as if it had been running that long.
class ParticleSystem : public DisplayObject, public Animatable {
public:
    ParticleSystem(const particles::ParticleConfig& config, std::shared_ptr<Texture> texture);
    /// From .pex XML; a malformed file logs one line and gives an empty system that emits nothing.
    static std::shared_ptr<ParticleSystem> fromPex(const std::string& xml, std::shared_ptr<Texture> texture);

    void start(double duration = -1) { _emitter.start(duration); }
    void stop(bool clearParticles = false);
    bool isEmitting() const { return _emitter.isEmitting(); }
    void advanceTime(double seconds) override;

    float emitterX() const { return _emitter.config().emitterX; }
    float emitterY() const { return _emitter.config().emitterY; }
    void setEmitterX(float x) { _emitter.setEmitterPosition(x, emitterY()); }
    void setEmitterY(float y) { _emitter.setEmitterPosition(emitterX(), y); }
    /// How far from the emitter new particles may be born, on each side.
    float emitterXVariance() const { return _emitter.config().emitterXVariance; }
    float emitterYVariance() const { return _emitter.config().emitterYVariance; }
    void setEmitterXVariance(float v) { _emitter.setSpread(v, emitterYVariance()); }
    void setEmitterYVariance(float v) { _emitter.setSpread(emitterXVariance(), v); }

    std::size_t numParticles() const { return _emitter.numParticles(); }
    int capacity() const { return _emitter.capacity(); }
    void setCapacity(int capacity) { _emitter.setCapacity(capacity); }

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void setTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

    particles::ParticleEmitter& emitter() { return _emitter; }

    /// The area the live particles cover (empty at the emitter when there are none).
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point) override { return nullptr; }
    void render(Painter& painter) override;

private:
    particles::ParticleEmitter _emitter;
    std::shared_ptr<Texture> _texture;
    std::vector<particles::ParticleVertex> _quads;
    std::vector<VertexData> _vertices;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

} // namespace engine
