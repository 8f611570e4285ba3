// Drawing helpers of the interface style: white glyphs with a dark teal outline and a soft drop shadow,
// on round teal backings where a button needs one.
#pragma once

#include <functional>

#include "common/Colour.h"
#include "common/Image.h"

namespace artgen::ui {

using PathFn = std::function<void(cairo_t*)>;

void roundedRect(cairo_t* a_cr, double a_x, double a_y, double a_w, double a_h, double a_r);
// A five-pointed star path centred at (a_cx, a_cy).
void starPath(cairo_t* a_cr, double a_cx, double a_cy, double a_outer, double a_inner, int a_points = 5,
              double a_rotation = 0);
// A heart path centred at (a_cx, a_cy), a_size wide.
void heartPath(cairo_t* a_cr, double a_cx, double a_cy, double a_size);

// Soft shadow of whatever a_path draws (filled and stroked), offset and blurred, painted onto a_canvas.
void dropShadow(Canvas& a_canvas, const PathFn& a_path, double a_lineWidth, double a_dx, double a_dy, double a_blur,
                double a_alpha);
// The house glyph look: shadow, dark teal outline of a_outline pixels, white face with a faint shade.
void glyph(Canvas& a_canvas, const PathFn& a_path, double a_outline, Colour a_face = palette::WHITE);
// A round button backing (teal disc, white rim, dark outline, drop shadow) filling a_size × a_size
// with a margin for its shadow; returns the disc's radius. The centre is (a_size / 2, a_size / 2).
double roundBacking(Canvas& a_canvas, Colour a_base = palette::TEAL);

} // namespace artgen::ui
