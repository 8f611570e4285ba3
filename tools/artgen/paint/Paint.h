// Painting helpers for the scene pictures: gradients, light, soft shapes and procedural textures, all
// on cairo contexts. Everything takes its randomness from a seed, so a picture comes out the same in
// every cook.
#pragma once

#include <cstdint>
#include <functional>

#include "common/Colour.h"
#include "common/Image.h"

namespace artgen::paint {

// A top-to-bottom gradient over a rectangle.
void verticalGradient(cairo_t* a_cr, double a_x, double a_y, double a_w, double a_h, const Colour& a_top,
                      const Colour& a_bottom);
// The same with a middle stop at a_mid (0…1).
void verticalGradient3(cairo_t* a_cr, double a_x, double a_y, double a_w, double a_h, const Colour& a_top,
                       const Colour& a_middle, const Colour& a_bottom, double a_mid = 0.5);
// A soft round glow (alpha falls to 0 at the radius), added with the "over" or "add" operator.
void glow(cairo_t* a_cr, double a_cx, double a_cy, double a_radius, const Colour& a_colour, bool a_additive = true);
// Darkens the picture's edges.
void vignette(cairo_t* a_cr, int a_w, int a_h, double a_strength, const Colour& a_tint = Colour(0, 0, 0));
// A filled rounded rectangle path.
void roundedRect(cairo_t* a_cr, double a_x, double a_y, double a_w, double a_h, double a_r);

// A texture made pixel by pixel from a colour function, painted at (a_x, a_y) through the current clip.
void pixels(cairo_t* a_cr, int a_x, int a_y, int a_w, int a_h, const std::function<Colour(int, int)>& a_fn);

// Procedural materials, each painted into a rectangle.
void wood(cairo_t* a_cr, int a_x, int a_y, int a_w, int a_h, const Colour& a_base, uint64_t a_seed,
          bool a_vertical = false, double a_plank = 0);
void stone(cairo_t* a_cr, int a_x, int a_y, int a_w, int a_h, const Colour& a_base, uint64_t a_seed,
           double a_brickW = 70, double a_brickH = 38);
// A gently mottled surface (plaster, cloth, earth).
void mottled(cairo_t* a_cr, int a_x, int a_y, int a_w, int a_h, const Colour& a_base, uint64_t a_seed,
             double a_scale = 60, double a_amount = 0.08);
// Vertical stripes with a small motif row (wallpaper).
void wallpaper(cairo_t* a_cr, int a_x, int a_y, int a_w, int a_h, const Colour& a_a, const Colour& a_b, double a_stripe,
               uint64_t a_seed);

// A plank shelf seen slightly from above: top face at a_y, front edge below it, a soft shadow on the
// wall beneath and two brackets.
void shelf(cairo_t* a_cr, double a_x0, double a_x1, double a_y, const Colour& a_wood, uint64_t a_seed,
           double a_thick = 16);
// A table top (a_y is the resting line) with a front apron and legs down to a_floorY.
void table(cairo_t* a_cr, double a_x0, double a_x1, double a_y, double a_floorY, const Colour& a_wood, uint64_t a_seed,
           const Colour* a_cloth = nullptr);
// A star field.
void stars(cairo_t* a_cr, double a_x, double a_y, double a_w, double a_h, int a_count, uint64_t a_seed,
           double a_alpha = 1.0);
// A moon with its halo.
void moon(cairo_t* a_cr, double a_cx, double a_cy, double a_r, const Colour& a_colour, const Colour& a_halo);
// A rolling skyline from noise: filled below the line y = a_base + noise × a_amp.
void hills(cairo_t* a_cr, double a_base, double a_amp, double a_freq, const Colour& a_colour, uint64_t a_seed,
           int a_w = 728, int a_h = 999);
// A row of conifer silhouettes along a baseline.
void pines(cairo_t* a_cr, double a_y, double a_minH, double a_maxH, const Colour& a_colour, uint64_t a_seed,
           int a_count, int a_w = 728);
// Soft clouds from noise in a band.
void clouds(cairo_t* a_cr, int a_y, int a_h, const Colour& a_colour, double a_cover, uint64_t a_seed, int a_w = 728);
// A window: frame, panes and what is seen through it (painted by a_view in the window's coordinates).
void window(cairo_t* a_cr, double a_x, double a_y, double a_w, double a_h, const Colour& a_frame,
            const std::function<void(cairo_t*, double, double)>& a_view, bool a_arched = true);

} // namespace artgen::paint
