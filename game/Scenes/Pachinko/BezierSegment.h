#pragma once
// A cubic Bézier curve: it leaves `a` towards `b` and arrives at `d` from `c`.
#include "engine/core/Geometry.h"

class BezierSegment {
public:
    BezierSegment() = default;
    BezierSegment(engine::Point a_a, engine::Point a_b, engine::Point a_c, engine::Point a_d)
        : a(a_a), b(a_b), c(a_c), d(a_d) {}

    /// The point at parameter t (a at 0, d at 1).
    engine::Point getValue(double t) const {
        auto at = [t](double a0, double b0, double c0, double d0) {
            return (t * t * (d0 - a0) + 3 * (1 - t) * (t * (c0 - a0) + (1 - t) * (b0 - a0))) * t + a0;
        };
        return {static_cast<float>(at(a.x, b.x, c.x, d.x)), static_cast<float>(at(a.y, b.y, c.y, d.y))};
    }

    engine::Point a, b, c, d;
};
