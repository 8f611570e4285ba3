// The game's desktop icon: a glowing jack-o'-lantern under a big moon on a night-sky tile. Drawn as
// vectors so that every size is painted sharp rather than scaled, and so that a scalable copy exists.
#pragma once

#include <vector>

typedef struct _cairo cairo_t;

namespace artgen {

class CookContext;

// Pixel sizes of the desktop icon theme's fixed-size folders.
const std::vector<int>& appIconSizes();

// Paints the icon into the square (0, 0)–(a_size, a_size) of a_cr. Small sizes drop the fine details
// (stars, the stem's curl) that would only blur at 16 or 32 pixels.
void drawAppIcon(cairo_t* a_cr, double a_size);

// Writes icons/brindlewicks-<N>.png for every size and the scalable icons/brindlewicks.svg.
void cookAppIcons(const CookContext& ctx);

} // namespace artgen
