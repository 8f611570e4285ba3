// Recurring scenery shared by several places: leafy vines and curtains in the foreground, cobwebs,
// the ghostly pieces that fade in and out, and the night sky seen through windows.
#pragma once

#include <cstdint>

#include "common/Colour.h"
#include "common/Image.h"

namespace artgen::scenes::decor {

// Leafy vines hanging from the top edge (and down the left or right side), full-size and transparent.
Image vines(uint64_t a_seed, const Colour& a_leaf, bool a_left, bool a_right, double a_reach = 260);
// A heavy curtain edge at one side with a tassel tie-back, full-size and transparent.
Image curtain(const Colour& a_cloth, bool a_left, double a_width = 110);
// A bunting of little flags across the top.
Image bunting(uint64_t a_seed, double a_y, double a_sag);
// An icicle fringe along the top edge.
Image icicles(uint64_t a_seed);
// A cobweb in a corner (painted straight onto the background).
void cobweb(cairo_t* a_cr, double a_x, double a_y, double a_size, bool a_flipX, double a_alpha = 0.5);

// A brass wall sconce with a lit candle and the pool of light it throws on the wall (painted straight
// onto the background).
void sconce(cairo_t* a_cr, double a_x, double a_y, double a_scale = 1.0);
// A candle flame with its halo, its wick at (a_x, a_y).
void flame(cairo_t* a_cr, double a_x, double a_y, double a_size);

// A faint friendly spirit with a trailing tail.
Image spirit(double a_cx, double a_cy, double a_size, const Colour& a_tint, bool a_faceLeft);
// A wandering wisp of light with a soft trail.
Image wisp(uint64_t a_seed, double a_cx, double a_cy, double a_size, const Colour& a_colour);
// Drifting mist in a band.
Image mist(uint64_t a_seed, double a_y, double a_h, const Colour& a_colour, double a_alpha);

// A snowy winter night seen through a window: moon, snow-laden pines, drifts and falling flakes,
// filling a_w × a_h at the origin.
void snowyNight(cairo_t* a_cr, double a_w, double a_h, uint64_t a_seed);

// A night sky (gradient, stars, moon, far hills) filling a_w × a_h at the origin.
void nightSky(cairo_t* a_cr, double a_w, double a_h, const Colour& a_top, const Colour& a_bottom, uint64_t a_seed,
              bool a_moon = true);

} // namespace artgen::scenes::decor
