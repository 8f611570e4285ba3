#pragma once
// A spinning heart that streams outwards from a ring of radius 200 around its container's origin and
// removes and destroys itself after 5 seconds of flight.
#include "SpinningHeart.h"

class SelfDestroyingHeartParticle2 : public SpinningHeart {
public:
    static constexpr double LIFETIME = 5;
    /// `a_height` is accepted and not used.
    explicit SelfDestroyingHeartParticle2(double a_height = 0);
    /// One frame of flight (what the per-frame event does).
    void fly(double a_seconds);
    double direction() const { return _a; }
    double speed() const { return _speed; }
    double timeFlown() const { return _time; }

private:
    double _a = 0;
    double _speed = 0;
    double _time = 0;
    double _dx = 0, _dy = 0;
};
