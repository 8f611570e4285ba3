#pragma once
// One star of the burst pool: a small twinkling movie that flies outwards from a point, turning and
// shrinking, and leaves its container when it lands. The pool owns it and restarts it again and again.
#include "engine/display/MovieClip.h"

class StarParticle : public engine::MovieClip {
public:
    /// Frames: every "star…" texture of the shared store, in name order. Throws std::invalid_argument
    /// when there are none.
    StarParticle();
    /// A new flight from near (a_x, a_y); `a_a` (radians, 0 = random) fixes the direction.
    void start(double a_x, double a_y, double a_ttlMultiplier = 1, double a_distanceMultiplier = 1, double a_a = 0);
    /// Seconds of the current flight.
    double lifetime() const { return _ttl; }

private:
    double _ttl = 0;
};
