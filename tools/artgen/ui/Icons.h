// The interface pictures of the shared sheet, each drawn at the resolution it is shown at.
#pragma once

#include <string>
#include <utility>
#include <vector>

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
// The main menu's full-height illustration.
Image drawMenuPicture(Random& a_random);
// The drifting paper tile (seamless, power of two).
Image drawPaper(int a_size, uint64_t a_seed);
// The loading picture shown before the game's first frame.
Image drawLoading();
// A pumpkin, optionally with a lantern face.
Image drawPumpkin(int a_w, int a_h, bool a_face);

}  // namespace artgen::ui
