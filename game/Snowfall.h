#pragma once
// The level's snowfall, as a particle-designer file built into the game.
#include <string>

/// A gentle snowfall: flakes born along the emitter line (put it just above the top edge and give
/// it a horizontal spread of half the width on each side), drifting down and a little sideways for
/// about twelve seconds, which carries them through a 999-unit-high picture. Additive white flakes
/// meant for a soft round "particle" texture.
const std::string& snowfallPex();
