// Small drawing helpers shared by the pachinko and prize pictures.
#pragma once

#include <string>

#include "common/Colour.h"
#include "common/CookContext.h"
#include "common/Image.h"

namespace artgen::pachinko {

// Text in the chunky title face, filled and outlined, centred at (a_x, a_y).
void titleText(const CookContext& ctx, cairo_t* a_cr, const std::string& a_text, double a_x, double a_y, double a_size,
               const Colour& a_fill, const Colour& a_outline, double a_outlineWidth);
// A picture from an emoji, its longest side a_size, centred at (a_x, a_y).
void emoji(const CookContext& ctx, cairo_t* a_cr, uint32_t a_codePoint, double a_x, double a_y, double a_size,
           double a_angle = 0);
// Emboss: light upper-left and dark lower-right rims inside the opaque part of a picture.
void bevel(Image& a_image, double a_width, double a_strength);

} // namespace artgen::pachinko
