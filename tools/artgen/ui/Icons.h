// The interface pictures of the shared sheet, each drawn at the resolution it is shown at.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/CookContext.h"
#include "common/Image.h"
#include "common/Random.h"

namespace artgen::ui {

using NamedImage = std::pair<std::string, Image>;

// Buttons and icons: home, pause, play, mute states, close, lock, zoom, share, rate, mail, the social
// page icon, the mode marks, the pumpkin button, the bones, the finger.
std::vector<NamedImage> drawIcons();
// Glows and marks: blast, blastring, circle, particle, fire.
std::vector<NamedImage> drawEffects();
// The hint's hero art: cauldron, cauldron_back, cauldron_icon.
std::vector<NamedImage> drawCauldron();
// Frame sets: star0000…, heart/heart0000…, coin/coin0000….
std::vector<NamedImage> drawFrames();
// The main menu's full-height illustration, with the logo at its top left.
Image drawMenuPicture(const CookContext& a_ctx, Random& a_random);
// The game's name as a painted title, a_width wide (height to suit).
Image drawLogo(const CookContext& a_ctx, int a_width);
// The ornament of the level bar's empty tiles, for the tile's 300-unit frame.
Image drawBarFiller();
// The drifting paper tile (seamless, power of two).
Image drawPaper(int a_size, uint64_t a_seed);
// The loading picture shown before the game's first frame: the logo over a bubbling cauldron.
Image drawLoading(const CookContext& a_ctx);
// A pumpkin, optionally with a lantern face.
Image drawPumpkin(int a_w, int a_h, bool a_face);

} // namespace artgen::ui
