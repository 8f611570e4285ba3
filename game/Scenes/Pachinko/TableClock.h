#pragma once
// The clock that runs the pachinko table's animations and delayed calls (the game's shared clock).
#include "engine/animation/Juggler.h"

namespace pachinko {
engine::Juggler& tableClock();
} // namespace pachinko
