// Scenery of the indoor places that is never findable: the light and dark of a room, the clutter that
// fills its shelves, its beams, cupboards, rugs, paintings, plants and the hearth. Each piece paints
// the background and its depth together.
#pragma once

#include <cstdint>

#include "common/Colour.h"
#include "scenes/SceneBuilder.h"

namespace artgen::scenes::indoor {

// The room falls into shadow away from its light: clear within a_inner of (a_x, a_y), darkening to
// a_alpha of a_tint at a_outer and beyond.
void darkness(SceneBuilder& b, double a_x, double a_y, double a_inner, double a_outer, double a_alpha,
              const Colour& a_tint = Colour(0.02, 0.01, 0.03));
// A soft shaft of light from a window: a band from the segment (a_tx0…a_tx1, a_ty) to (a_bx0…a_bx1, a_by),
// fading along its length, with motes of dust floating in it.
void shaft(SceneBuilder& b, double a_tx0, double a_tx1, double a_ty, double a_bx0, double a_bx1, double a_by,
           const Colour& a_colour, uint64_t a_seed);
// Bottles, jars and flasks standing at the back of a shelf whose board is at a_y, none taller than
// a_maxH; a_glow lets the potions in them shine.
void bottles(SceneBuilder& b, double a_x0, double a_x1, double a_y, double a_maxH, uint64_t a_seed, bool a_glow,
             double a_fill = 0.8);
// Books standing and lying at the back of a shelf (darker than the things in front of them).
void books(SceneBuilder& b, double a_x0, double a_x1, double a_y, double a_maxH, uint64_t a_seed, double a_fill = 0.9);
// Jars of sweets at the back of a shelf: glass with lids, full of coloured drops.
void sweetJars(SceneBuilder& b, double a_x0, double a_x1, double a_y, double a_maxH, uint64_t a_seed);
// A candle standing at (a_x, a_y) with its flame and the halo it throws.
void candle(SceneBuilder& b, double a_x, double a_y, double a_h, double a_depth, double a_halo = 1.0);
// Heavy beams across the top of the room, seen from below, and the rafters between them.
void ceiling(SceneBuilder& b, double a_h, const Colour& a_wood, uint64_t a_seed);
// A tall cupboard's sides and cornice framing the shelves between a_x0 and a_x1, from a_y0 to a_y1.
void cupboard(SceneBuilder& b, double a_x0, double a_x1, double a_y0, double a_y1, const Colour& a_wood,
              uint64_t a_seed, double a_side = 18);
// Raised wooden panels (cupboard doors, a wainscot) in a_n columns filling the rectangle.
void panels(SceneBuilder& b, double a_x0, double a_x1, double a_y0, double a_y1, const Colour& a_wood, int a_n,
            uint64_t a_seed, double a_depth = 0.3);
// Old furniture under dust sheets and a stack of boxes, standing at the back of the room on a_floorY.
void dustSheets(SceneBuilder& b, double a_x0, double a_x1, double a_floorY, double a_h, uint64_t a_seed);
// A trimmed hem along the bottom edge of the cloth over the table room::table draws from a_x0 to a_x1
// at a_y: gold fringe or white lace.
void hem(SceneBuilder& b, double a_x0, double a_x1, double a_y, bool a_lace);
// An oval rug with bands, a pattern of diamonds and a fringe, lying on the floor.
void rug(SceneBuilder& b, double a_cx, double a_cy, double a_rx, double a_ry, const Colour& a_a, const Colour& a_b,
         const Colour& a_c, uint64_t a_seed);
// A long runner of carpet going back into the room, from a_bottomW wide at the front to a_topW at a_topY.
void runner(SceneBuilder& b, double a_cx, double a_topY, double a_topW, double a_bottomW, const Colour& a_cloth,
            const Colour& a_border);
// A framed painting on the wall: a landscape under a sky (a_kind 0), a portrait (1) or a ship at sea (2).
void painting(SceneBuilder& b, double a_x, double a_y, double a_w, double a_h, const Colour& a_frame, int a_kind,
              uint64_t a_seed);
// Copper pans and ladles hanging from hooks along a_y.
void pans(SceneBuilder& b, double a_x0, double a_x1, double a_y, uint64_t a_seed);
// Bundles of dried herbs hanging head down from a_y.
void herbs(SceneBuilder& b, double a_x0, double a_x1, double a_y, int a_count, uint64_t a_seed);
// A leafy plant in a clay pot standing at (a_cx, a_bottom).
void plant(SceneBuilder& b, double a_cx, double a_bottom, double a_h, const Colour& a_leaf, uint64_t a_seed);
// A stone hearth: an arch in the wall with a fire on the floor of it and a black cauldron over it,
// glowing green; the arch's foot stands at a_floorY.
void hearth(SceneBuilder& b, double a_x, double a_w, double a_top, double a_floorY, const Colour& a_stone,
            uint64_t a_seed, bool a_cauldron = true);
// A wall torch in an iron bracket, its flame and its pool of light.
void torch(SceneBuilder& b, double a_x, double a_y, double a_scale = 1.0);
// A hanging lamp on a chain from the top edge, lit.
void hangingLamp(SceneBuilder& b, double a_x, double a_y, double a_scale, const Colour& a_glass);
// A stone column with a base and a capital, lit from one side.
void column(SceneBuilder& b, double a_x, double a_w, double a_y0, double a_y1, const Colour& a_stone, uint64_t a_seed);
// A garland of little paper flags or lanterns strung across (a_x0, a_y0)…(a_x1, a_y1), sagging by a_sag.
void garland(SceneBuilder& b, double a_x0, double a_y0, double a_x1, double a_y1, double a_sag, uint64_t a_seed,
             bool a_lanterns = false);
// Floor tiles in a checker going back into the room from a_y (a_a and a_b alternate).
void tiles(SceneBuilder& b, double a_y, const Colour& a_a, const Colour& a_b);

} // namespace artgen::scenes::indoor
