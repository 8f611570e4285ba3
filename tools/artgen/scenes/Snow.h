// The snowfall shown on the winter levels: a particle emitter file in the particle-designer form.
#pragma once

#include <string>

namespace artgen::scenes {

// Where the game finds it in the package.
constexpr const char* SNOW_PATH = "art/scenes/snow.pex";

// Gentle flakes drifting down from just above the top edge; the game spreads the emitter over the
// panel's whole width.
std::string snowConfig();

} // namespace artgen::scenes
