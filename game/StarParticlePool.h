#pragma once
// The 40 burst stars, made once after the shared assets are loaded and handed out in turn. A star
// whose flight has not ended when its turn comes again simply starts over from the new place.
#include <memory>
#include <vector>

#include "StarParticle.h"

class StarParticlePool {
public:
    static constexpr int _totalParticles = 40;
    /// Makes the stars (again, if called twice).
    static void init();
    /// Restarts the next star at (a_x, a_y) and returns it; the caller adds it to a container.
    /// Throws std::logic_error before init().
    static std::shared_ptr<StarParticle> getParticle(double a_x, double a_y, double a_ttlMultiplier = 1,
                                                     double a_distanceMultiplier = 1, double a_a = 0);
    static const std::vector<std::shared_ptr<StarParticle>>& particles() { return _particles; }
    static int position() { return _pos; }
    /// Drops the stars (part of resetProcessState()).
    static void reset();

private:
    static inline std::vector<std::shared_ptr<StarParticle>> _particles;
    static inline int _pos = 0;
};
