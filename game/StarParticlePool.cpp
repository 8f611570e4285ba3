/*
 * Keeps a fixed ring of reusable stars, so a burst restarts existing ones instead of creating
 * more. init must come before getParticle, and again after reset.
 */
#include "StarParticlePool.h"

#include <stdexcept>

void StarParticlePool::init() {
    std::vector<std::shared_ptr<StarParticle>> stars;
    stars.reserve(_totalParticles);
    // The new stars are built aside first: if a constructor throws for want of textures, the old
    // pool is still whole.
    for (int i = 0; i < _totalParticles; ++i) stars.push_back(std::make_shared<StarParticle>());
    for (auto& old : _particles) old->removeFromParent();
    _particles = std::move(stars);
    _pos = 0;
}

std::shared_ptr<StarParticle> StarParticlePool::getParticle(double a_x, double a_y, double a_ttlMultiplier,
                                                            double a_distanceMultiplier, double a_a) {
    if (_particles.empty()) throw std::logic_error("StarParticlePool: getParticle before init");
    // The index moves before use, so the first star handed out after init is number 1, and number
    // 0 comes on the 40th call.
    _pos = (_pos + 1) % _totalParticles;
    const auto& star = _particles[_pos];
    star->start(a_x, a_y, a_ttlMultiplier, a_distanceMultiplier, a_a);
    return star;
}

void StarParticlePool::reset() {
    for (auto& s : _particles) s->removeFromParent();
    _particles.clear();
    _pos = 0;
}
