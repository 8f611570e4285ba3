#pragma once
// The table is laid out in stage units; the physics world works in metres. One stage unit is
// 2 cm, so a 15-unit ball is 0.3 m across its radius and the table about 21 m wide: well inside the
// range the solver handles best. Every physical number crosses this boundary exactly once.
#include <box2d/box2d.h>

#include "engine/core/Geometry.h"

namespace pachinko {

constexpr float METRES_PER_UNIT = 0.02f;

constexpr float toMetres(float units) { return units * METRES_PER_UNIT; }
constexpr float toUnits(float metres) { return metres / METRES_PER_UNIT; }
inline b2Vec2 toMetres(engine::Point p) { return {toMetres(p.x), toMetres(p.y)}; }
inline engine::Point toUnits(b2Vec2 v) { return {toUnits(v.x), toUnits(v.y)}; }
/// An impulse (mass × units/s) in the world's N·s; masses are the same on both sides.
constexpr float impulseToMetres(float units) { return units * METRES_PER_UNIT; }
constexpr float impulseToUnits(float metres) { return metres / METRES_PER_UNIT; }

} // namespace pachinko
