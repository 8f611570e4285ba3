// Painted scenery of the outdoor places: skies with lit clouds, hazy ridges and tree lines that fade
// with distance, trees, rocks and bushes, grass, earth and snow, lamps and strings of bulbs with the
// light they throw. Everything is backdrop (never findable); the painters that take a SceneBuilder
// paint the depth map alongside.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "common/Colour.h"
#include "scenes/SceneBuilder.h"

namespace artgen::scenes::outdoor {

// A top-to-bottom gradient through several colours at positions 0…1 over a rectangle.
void gradient(cairo_t* a_cr, double a_x, double a_y, double a_w, double a_h,
              const std::vector<std::pair<double, Colour>>& a_stops);

// Heaped clouds in a band: lit on the side towards the light (a_lightX, a_lightY), shaded below.
// a_cover 0…1 is how much of the band they fill.
void clouds(cairo_t* a_cr, uint64_t a_seed, double a_y, double a_h, const Colour& a_lit, const Colour& a_shade,
            double a_cover, double a_lightX, double a_lightY, double a_alpha = 1.0);

// A rolling ridge from noise, filled below its skyline, fading into a_haze towards its foot (mist
// lying in the valley); depth a_depth.
void ridge(SceneBuilder& b, uint64_t a_seed, double a_base, double a_amp, double a_freq, const Colour& a_colour,
           const Colour& a_haze, double a_hazeAmount, double a_depth);

// A line of round-crowned trees (or pointed firs) seen from afar, as one silhouette, with a soft
// rim of light along the crowns from the side of a_lightX.
void treeLine(SceneBuilder& b, uint64_t a_seed, double a_y, double a_minH, double a_maxH, const Colour& a_colour,
              const Colour& a_rim, double a_lightX, bool a_firs, double a_depth, double a_x0 = 0,
              double a_x1 = SCENE_W);

// A broad-leaved tree standing at (a_x, a_groundY), crown a_h high; foliage clumps lit from the side of
// a_lightX. a_leaf alpha 0 draws a bare tree.
void tree(SceneBuilder& b, uint64_t a_seed, double a_x, double a_groundY, double a_h, const Colour& a_bark,
          const Colour& a_leaf, const Colour& a_lit, double a_lightX, double a_depth);

// A bare old tree: limbs forking into ever thinner twigs, dark, with a rim of light on the side of
// a_lightX.
void bareTree(SceneBuilder& b, uint64_t a_seed, double a_x, double a_groundY, double a_h, const Colour& a_bark,
              const Colour& a_rim, double a_lightX, double a_depth);

// A fir with tiers of boughs; a_snow alpha > 0 lays snow on them.
void fir(SceneBuilder& b, uint64_t a_seed, double a_x, double a_groundY, double a_h, const Colour& a_colour,
         const Colour& a_lit, const Colour& a_snow, double a_depth);

// A boulder resting on the ground at (a_x, a_groundY), lit from the side of a_lightX.
void rock(SceneBuilder& b, uint64_t a_seed, double a_x, double a_groundY, double a_w, double a_h,
          const Colour& a_colour, double a_lightX, double a_depth);

// A fallen trunk lying from a_x0 to a_x1 on the ground at a_groundY, a_radius thick: furrowed bark,
// moss along its top, its sawn end with rings towards the light.
void fallenLog(SceneBuilder& b, uint64_t a_seed, double a_x0, double a_x1, double a_groundY, double a_radius,
               const Colour& a_bark, const Colour& a_moss, double a_lightX, double a_depth);

// A foreground of snow-laden fir boughs reaching in from the top corners (a full-size picture).
Image snowyBoughs(uint64_t a_seed, const Colour& a_needles, const Colour& a_snow);

// A leafy bush (or shrub with blossoms when a_blossom alpha > 0).
void bush(SceneBuilder& b, uint64_t a_seed, double a_x, double a_groundY, double a_w, double a_h,
          const Colour& a_colour, const Colour& a_blossom, double a_lightX, double a_depth);

// Grass blades over a band, denser and taller towards the front; blades lean a little and catch the
// light in their tips.
void grass(cairo_t* a_cr, uint64_t a_seed, double a_y0, double a_y1, const Colour& a_dark, const Colour& a_light,
           int a_count, double a_minH = 5, double a_maxH = 22, double a_x0 = 0, double a_x1 = SCENE_W);

// Textured ground from noise over a band (earth, sand, snow, moss), coarser towards the front.
void groundTexture(cairo_t* a_cr, uint64_t a_seed, double a_y0, double a_y1, const Colour& a_far, const Colour& a_near,
                   double a_grain, double a_stretch = 2.5);

// A pool of light lying on the ground: a flat additive ellipse.
void lightPool(cairo_t* a_cr, double a_x, double a_y, double a_rx, double a_ry, const Colour& a_colour);

// A lit lamp on a post standing at (a_x, a_groundY), a_h high, with its glow and the pool it throws.
void lampPost(SceneBuilder& b, double a_x, double a_groundY, double a_h, const Colour& a_iron, const Colour& a_light,
              double a_depth);

// A string of glowing bulbs sagging from (a_x0, a_y0) to (a_x1, a_y1).
void bulbs(cairo_t* a_cr, double a_x0, double a_y0, double a_x1, double a_y1, double a_sag, double a_step,
           const std::vector<Colour>& a_colours, double a_size = 5);

// Slanted shafts of light from above (sun through leaves, moon through clouds).
void rays(cairo_t* a_cr, uint64_t a_seed, double a_x, double a_y, double a_spread, double a_length, int a_count,
          const Colour& a_colour);

// Fireflies or floating sparks: tiny glows.
void sparks(cairo_t* a_cr, uint64_t a_seed, double a_x0, double a_y0, double a_x1, double a_y1, int a_count,
            const Colour& a_colour, double a_size = 6);

// A colour grade over the whole picture through a blend mode (soft light), and a tinted vignette.
void grade(cairo_t* a_cr, const Colour& a_colour, double a_amount);
void vignette(cairo_t* a_cr, const Colour& a_tint, double a_strength);

// A distant building's silhouette (a house with a pitched roof) with lit windows.
void house(SceneBuilder& b, uint64_t a_seed, double a_x, double a_groundY, double a_w, double a_h, const Colour& a_wall,
           const Colour& a_roof, const Colour& a_window, double a_depth, bool a_chimney = true);

} // namespace artgen::scenes::outdoor
