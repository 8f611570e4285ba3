/*
 * Puts an emitter on the display tree: advanceTime runs the simulation and marks the display as
 * changed, and render turns the particles into quads, maps them into the texture and draws them in
 * one call. The two vertex buffers are members, so their memory is used again from frame to frame.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/particles/ParticleQuads.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr unsigned GL_ONE_FACTOR = 1;
constexpr unsigned GL_ZERO_FACTOR = 0;

std::uint32_t argb(float r, float g, float b, float a) {
    // Expects 0 to 1, which buildParticleQuads has ensured; a larger value would spill into the
    // neighbouring channel. Rounding takes 0.5 to 128.
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}
} // namespace

ParticleSystem::ParticleSystem(const particles::ParticleConfig& config, std::shared_ptr<Texture> texture)
    : _emitter(config), _texture(std::move(texture)) {
    setTouchable(false);
    // Designer files give GL blend factors; the painter knows normal, additive and opaque.
    if (config.blendDestination == GL_ONE_FACTOR)
        setBlendMode(BlendMode::Add);
    else if (config.blendSource == GL_ONE_FACTOR && config.blendDestination == GL_ZERO_FACTOR)
        setBlendMode(BlendMode::None);
}

std::shared_ptr<ParticleSystem> ParticleSystem::fromPex(const std::string& xml, std::shared_ptr<Texture> texture) {
    particles::ParticleConfig config;
    // The result can be ignored because a failed parse leaves a capacity of 0, so the caller
    // always gets a usable object that shows nothing.
    particles::ParticleConfig::parse(xml, config); // on failure: logged, and config is an empty emitter
    return std::make_shared<ParticleSystem>(config, std::move(texture));
}

void ParticleSystem::stop(bool clearParticles) {
    // Asked before stopping, since afterwards a cleared emitter no longer shows whether there was
    // anything to remove.
    const bool had = _emitter.numParticles() > 0;
    _emitter.stop(clearParticles);
    if (had && clearParticles) markDisplayChanged();
}

void ParticleSystem::advanceTime(double seconds) {
    const bool had = _emitter.numParticles() > 0;
    _emitter.advanceTime(seconds);
    // The earlier count matters when the last particle has just died: the picture must be redrawn
    // once more without it.
    if (had || _emitter.numParticles() > 0) markDisplayChanged();
}

Rectangle ParticleSystem::getBounds(const DisplayObject* targetSpace) const {
    const auto& ps = _emitter.particles();
    // Without particles the bounds are an empty box at the emitter's position, so the object still
    // has a place.
    Rectangle local(emitterX(), emitterY(), 0, 0);
    if (!ps.empty()) {
        float x0 = ps[0].x, y0 = ps[0].y, x1 = x0, y1 = y0;
        for (const particles::Particle& p : ps) {
            // The same limit as for the quads: a size that has fallen below 0 counts as 0 and
            // cannot turn the box inside out.
            const float h = std::max(0.0f, p.size) * 0.5f;
            x0 = std::min(x0, p.x - h);
            y0 = std::min(y0, p.y - h);
            x1 = std::max(x1, p.x + h);
            y1 = std::max(y1, p.y + h);
        }
        local = Rectangle(x0, y0, x1 - x0, y1 - y0);
    }
    if (targetSpace == this) return local;
    return getTransformationMatrix(targetSpace).transformRect(local);
}

void ParticleSystem::render(Painter& painter) {
    const auto& ps = _emitter.particles();
    if (ps.empty() || !_texture) return;
    particles::buildParticleQuads(ps, _texture->width(), _texture->height(), _quads);
    // The particle picture may be a region of an atlas: map its 0…1 corners once.
    const Point uv00 = _texture->mapUV({0, 0});
    const Point uv10 = _texture->mapUV({1, 0});
    const Point uv01 = _texture->mapUV({0, 1});
    const Point uv11 = _texture->mapUV({1, 1});
    // Must follow the corner order of buildParticleQuads: top-left, top-right, bottom-left,
    // bottom-right.
    const Point corner[4] = {uv00, uv10, uv01, uv11};
    _vertices.resize(_quads.size());
    for (std::size_t i = 0; i < _quads.size(); ++i) {
        const particles::ParticleVertex& q = _quads[i];
        // Quad corner 6, for example, is the third corner of the second particle and takes uv01.
        const Point& uv = corner[i % VERTICES_PER_QUAD];
        _vertices[i] = {q.x, q.y, uv.x, uv.y, argb(q.r, q.g, q.b, q.a)};
    }
    // The painter is given the number of quads, not of vertices.
    painter.drawQuads(_vertices.data(), _vertices.size() / VERTICES_PER_QUAD, _texture.get());
}

} // namespace engine
