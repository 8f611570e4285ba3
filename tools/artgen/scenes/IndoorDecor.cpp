/*
 * Paints the furnishings and lighting of indoor scenes with cairo: shelves of goods, timber and
 * stone work, floor coverings, lamps and fire, light and darkness. Each public function draws one
 * kind of piece straight away, back to front, so what it paints later covers what it painted
 * earlier, and the caller's order of calls decides what stands in front of what. Solid pieces also
 * hand their bounding box and a depth to the SceneBuilder, while light effects, the cloth edging,
 * rug, runner and tiled floor add colour only. Scattered details come from a Random seeded by the
 * caller, so adding, dropping or reordering a draw changes everything drawn after it in that
 * piece. Functions leave their last source colour and line width set on the shared context, so
 * each step has to set what it needs.
 */
#include "scenes/IndoorDecor.h"

#include <cairo.h>

#include <cmath>

#include "common/Random.h"
#include "paint/Paint.h"
#include "scenes/Decor.h"

namespace artgen::scenes::indoor {

namespace {

Colour hx(uint32_t v, double a = 1.0) { return Colour::hex(v, a); }

// Adds an ellipse to the current path without painting it. The unit circle is scaled only while
// the path is built; restoring the matrix leaves the path in place, so a later stroke keeps an
// even width. Radii are held at 0.01 or more because a zero scale gives a matrix that cannot be
// inverted and puts the whole cairo context into an error state. Like any cairo arc, it is joined
// by a line to a current point left over from an earlier path.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// A horizontal gradient across a shape, light on the left: the way round things look in a room lit
// from the front.
void roundShade(cairo_t* cr, double x0, double x1, const Colour& c, double light = 0.25, double dark = -0.4) {
    // The gradient runs between these x values in the coordinates in force when the source is set,
    // so call this after any translate or rotate that applies to the shape. It only sets the
    // source; the caller fills.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    const Colour a = c.lighter(light), m = c, d = c.lighter(dark);
    // The three stops share the base colour's alpha, so see-through glass is equally see-through
    // across its width. The highlight sits at 0.3 rather than the middle, which puts the light to
    // the left.
    cairo_pattern_add_color_stop_rgba(p, 0, m.r, m.g, m.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.3, a.r, a.g, a.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, d.r, d.g, d.b, c.a);
    cairo_set_source(cr, p);
    // The context keeps its own reference to the source pattern, so ours can be dropped before the
    // caller fills.
    cairo_pattern_destroy(p);
}

// A radius of half the width turns the rectangle into an upright pill, which reads as a reflection
// on glass.
void gleam(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.45) {
    paint::roundedRect(cr, x, y, w, h, w / 2);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

} // namespace

// Darkens the whole picture except a pool around (x, y). Nothing is added within the inner radius,
// and the full alpha is reached at the outer one. It covers whatever is already painted, so
// anything that must stay bright has to be drawn afterwards. The alpha of the tint is not used.
void darkness(SceneBuilder& b, double x, double y, double inner, double outer, double alpha, const Colour& tint) {
    cairo_t* cr = b.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, inner, x, y, outer);
    cairo_pattern_add_color_stop_rgba(p, 0, tint.r, tint.g, tint.b, 0);
    // Below half strength at the halfway mark, so the pool of light fades slowly at first and
    // faster towards its rim. With alpha 0.8 the steps are 0, 0.36 and 0.8.
    cairo_pattern_add_color_stop_rgba(p, 0.5, tint.r, tint.g, tint.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, tint.r, tint.g, tint.b, alpha);
    // Padding carries the end colours on past both circles; without it the corners beyond the
    // outer radius would stay undarkened.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Draws a beam of light as a four-sided shape from the edge tx0..tx1 at height ty to the edge
// bx0..bx1 at height by, then scatters dust in it. The colour's alpha sets the strength of the
// beam but not of the motes.
void shaft(SceneBuilder& b, double tx0, double tx1, double ty, double bx0, double bx1, double by, const Colour& c,
           uint64_t seed) {
    cairo_t* cr = b.cr();
    cairo_save(cr);
    // Adding brightens what lies beneath instead of covering it. The save and restore around the
    // function keep this operator from leaking into later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int layer = 0; layer < 3; ++layer) {
        // Each layer is drawn in by another 12 percent of the width from both sides, so a beam 100
        // wide gets layers of 100, 76 and 52. The core receives all three and the rim only the
        // first, which softens the edges without a blur.
        const double in = layer * 0.12;
        const double a0 = tx0 + (tx1 - tx0) * in, a1 = tx1 - (tx1 - tx0) * in;
        const double b0 = bx0 + (bx1 - bx0) * in, b1 = bx1 - (bx1 - bx0) * in;
        cairo_move_to(cr, a0, ty);
        cairo_line_to(cr, a1, ty);
        cairo_line_to(cr, b1, by);
        cairo_line_to(cr, b0, by);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, ty, 0, by);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a * 0.45);
        cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, c.a * 0.2);
        // Alpha reaches zero at the lower edge, so the beam dissolves before it would show a hard
        // end.
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Dust motes.
    Random r(seed);
    for (int i = 0; i < 70; ++i) {
        // t runs down the beam and u across it. The left and right edges are interpolated by t
        // first, then u picks a point between them, so the motes spread out as the beam widens.
        // Both draws lie in 0 to 1.
        const double t = r.uniform(), u = r.uniform();
        const double y = ty + (by - ty) * t * 0.85;
        const double x = lerp(lerp(tx0, bx0, t), lerp(tx1, bx1, t), u);
        cairo_arc(cr, x, y, r.range(0.6, 1.8), 0, 2 * M_PI);
        // Motes dim towards the foot along with the beam: a mote at t = 0.75 keeps a quarter of
        // its drawn alpha.
        cairo_set_source_rgba(cr, c.r, c.g, c.b, r.range(0.2, 0.6) * (1 - t));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Stands a row of vessels on the shelf line y between x0 and x1, with heights of 0.35 to 0.6 of
// maxH. fill is the chance that a place is taken, so 0.8 leaves about one in five empty. With
// glowing set, about half of them also hold a bright liquid.
void bottles(SceneBuilder& b, double x0, double x1, double y, double maxH, uint64_t seed, bool glowing, double fill) {
    cairo_t* cr = b.cr();
    Random r(seed);
    const Colour glass[] = {hx(0x3E8A5A), hx(0x6A3A9A), hx(0x2A5A9A), hx(0x9A3A5A), hx(0x8A7A3A), hx(0x3A8A8A)};
    // The loop header has no step: the body moves x on by the width of the vessel and a gap, for
    // empty places too, or else breaks out. A new branch must do the same or the loop will not
    // end.
    for (double x = x0 + r.range(0, 10); x < x1 - 20;) {
        const double w = r.range(16, 30), h = maxH * r.range(0.35, 0.6);
        // The width is random, so the bound in the loop header cannot tell whether this vessel
        // fits. The first one that would cross x1 ends the row.
        if (x + w > x1) break;
        if (r.uniform() > fill) {
            x += w + r.range(4, 14);
            continue;
        }
        // between includes both ends, so 0 to 5 covers the six glass colours exactly. Keep the
        // bound in step with the table.
        const Colour g = glass[r.between(0, 5)].lighter(-0.25);
        const int shape = r.between(0, 2);
        const double cx = x + w / 2, neck = w * 0.28;
        // An arc is joined to any current point by a line, so leftovers of an earlier path must be
        // cleared before the round flask.
        cairo_new_path(cr);
        if (shape == 0) { // a round flask with a long neck
            cairo_arc(cr, cx, y - w / 2, w / 2, 0, 2 * M_PI);
            // The neck reaches down to the centre of the ball, so the two shapes overlap and fill
            // as one outline with no gap at the joint.
            cairo_rectangle(cr, cx - neck / 2, y - h, neck, h - w / 2);
        } else if (shape == 1) { // a tall bottle
            paint::roundedRect(cr, x, y - h * 0.7, w, h * 0.7, 4);
            // The body leaves 0.3 of the height free above it and the neck is 0.32 long, so it
            // dips slightly into the body and hides the seam.
            cairo_rectangle(cr, cx - neck / 2, y - h, neck, h * 0.32);
        } else { // a squat jar
            paint::roundedRect(cr, x, y - h * 0.6, w, h * 0.6, 5);
        }
        roundShade(cr, x, x + w, g.withAlpha(0.92));
        cairo_fill(cr);
        if (glowing && r.chance(0.5)) {
            const Colour brew = Colour::hsv(r.range(0, 360) / 360, 0.7, 1.0);
            // The surface of the liquid: just above the middle of a round flask, or a quarter to
            // just under half way up the other shapes.
            const double level = y - (shape == 0 ? w * 0.55 : h * r.range(0.25, 0.45));
            cairo_save(cr);
            // Clipping to everything below the surface lets the liquid be drawn as a slightly
            // smaller copy of the vessel with a flat top. The copy is 0.7 of the height for the
            // squat jar as well, although that jar is only 0.6 high; the surface never rises above
            // 0.45, so the clip cuts off the difference.
            cairo_rectangle(cr, x - 2, level, w + 4, y - level);
            cairo_clip(cr);
            if (shape == 0)
                cairo_arc(cr, cx, y - w / 2, w / 2 - 2, 0, 2 * M_PI);
            else
                paint::roundedRect(cr, x + 2, y - h * 0.7 + 2, w - 4, h * 0.7 - 4, 3);
            brew.withAlpha(0.55).use(cr);
            cairo_fill(cr);
            cairo_restore(cr);
            // Painted after the restore, because inside the clip the glow could not spread above
            // the liquid or beyond the glass.
            paint::glow(cr, cx, level + 4, w * 1.4, brew.withAlpha(0.25), true);
        }
        gleam(cr, x + w * 0.2, y - h * 0.55, 3, h * 0.3, 0.35);
        // Cork or lid.
        const double top = shape == 2 ? y - h * 0.6 - 5 : y - h - 5;
        // The cork or lid starts 5 above the top of the vessel and is 6 high, so it overlaps by 1
        // and no gap shows. A jar gets a lid of its full width, the others a cork a little wider
        // than the neck.
        paint::roundedRect(cr, cx - (shape == 2 ? w / 2 : neck / 2 + 1), top, shape == 2 ? w : neck + 2, 6, 2);
        hx(0x8A6A44).lighter(-0.2).use(cr);
        cairo_fill(cr);
        b.depthRect(x, y - h, w, h, 0.36);
        x += w + r.range(2, 16);
    }
}

// Fills a shelf with upright books standing on y, in runs of three to nine, broken by gaps and by
// small flat stacks. fill is the chance that a run is placed; otherwise x skips on by 20 to 60 and
// the draw is made again.
void books(SceneBuilder& b, double x0, double x1, double y, double maxH, uint64_t seed, double fill) {
    cairo_t* cr = b.cr();
    Random r(seed);
    const Colour cols[] = {hx(0x7A2424), hx(0x24447A), hx(0x285E38), hx(0x6A4E1A),
                           hx(0x4E2860), hx(0x1A5252), hx(0x8A5E34), hx(0x5A1A1A)};
    for (double x = x0; x < x1 - 8;) {
        if (r.uniform() > fill) {
            x += r.range(20, 60);
            continue;
        }
        const int run = r.between(3, 9);
        for (int k = 0; k < run && x < x1 - 8; ++k) {
            const double w = r.range(9, 18), h = maxH * r.range(0.55, 0.85);
            // This leaves only the current run. The outer loop still moves x on by at least 4
            // afterwards, so it reaches its own bound and ends.
            if (x + w > x1) break;
            const Colour c = cols[r.between(0, 7)].lighter(r.range(-0.35, -0.1));
            paint::verticalGradient(cr, x, y - h, w, h, c.lighter(0.08), c.lighter(-0.2));
            cairo_rectangle(cr, x, y - h, w, h);
            roundShade(cr, x, x + w, c, 0.15, -0.35);
            cairo_fill(cr);
            // Two gilt bands across the spine, one hung from the top and one measured from the
            // shelf, so the lower ones line up along a run while the upper ones follow the height
            // of each book.
            cairo_set_source_rgba(cr, 0.95, 0.78, 0.4, 0.4);
            cairo_rectangle(cr, x + 1, y - h + 7, w - 2, 2);
            cairo_rectangle(cr, x + 1, y - 12, w - 2, 2);
            cairo_fill(cr);
            b.depthRect(x, y - h, w, h, 0.34);
            x += w + r.range(0, 1.5);
        }
        // Now and then a small stack lying flat.
        if (r.chance(0.4) && x + 50 < x1) {
            double sy = y;
            // The bound is drawn afresh on every pass. The first two books always go down, the
            // third needs a draw of 3 or 4 and the fourth a draw of 4, so a stack holds two to
            // four with the tall ones rarer.
            for (int k = 0; k < r.between(2, 4); ++k) {
                const double w = r.range(38, 50), h = r.range(7, 11);
                const Colour c = cols[r.between(0, 7)].lighter(-0.25);
                paint::verticalGradient(cr, x + r.range(0, 4), sy - h, w, h, c.lighter(0.1), c.lighter(-0.3));
                sy -= h;
            }
            // A book is at most 50 wide and shifted by at most 4, hence a box of 54 and a step of
            // 56 past it. By now sy is the top of the stack.
            b.depthRect(x, sy, 54, y - sy, 0.34);
            x += 56;
        }
        x += r.range(4, 30);
    }
}

// Stands glass jars of sweets on the shelf line y. The sweets go first, then the tinted glass over
// them, then highlight and lid, so the sweets look as if seen through the glass.
void sweetJars(SceneBuilder& b, double x0, double x1, double y, double maxH, uint64_t seed) {
    cairo_t* cr = b.cr();
    Random r(seed);
    for (double x = x0 + r.range(0, 20); x < x1 - 40;) {
        const double w = r.range(34, 50), h = maxH * r.range(0.45, 0.6);
        if (x + w > x1) break;
        // The sweets inside.
        cairo_save(cr);
        paint::roundedRect(cr, x + 2, y - h + 8, w - 4, h - 10, 8);
        // Sweets are scattered over the full width of the jar with no test against its sides; the
        // clip trims those that stick out. It must be lifted before the glass is drawn, or the
        // outline would be cut as well.
        cairo_clip(cr);
        const double hue = r.range(0, 360);
        for (int i = 0; i < 40; ++i) {
            // The sweets of one jar stay within 40 degrees of a shared hue. The sum can leave the
            // circle, as hue 10 with an offset of -40 gives -30 / 360, so Colour::hsv has to cope
            // with values outside 0 to 1.
            const Colour c = Colour::hsv((hue + r.range(-40, 40)) / 360, 0.55, 0.95);
            cairo_arc(cr, x + r.range(0, w), y - r.range(0, h * 0.8), r.range(3, 6), 0, 2 * M_PI);
            c.use(cr);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // The glass and its lid.
        paint::roundedRect(cr, x, y - h + 6, w, h - 6, 9);
        cairo_set_source_rgba(cr, 0.85, 0.95, 1.0, 0.22);
        // Keeps the path so that the same outline can be stroked for the bright edge of the glass.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        gleam(cr, x + 5, y - h + 14, 4, h * 0.45, 0.55);
        paint::roundedRect(cr, x - 2, y - h, w + 4, 9, 4);
        // Lids range from magenta through pink to red and just beyond, so this hue too may exceed
        // 1: 380 / 360 is about 1.06.
        Colour::hsv(r.range(300, 380) / 360, 0.45, 0.95).use(cr);
        cairo_fill(cr);
        b.depthRect(x, y - h, w, h, 0.36);
        x += w + r.range(20, 70);
    }
}

// Draws a lit candle standing on y and centred on x. halo scales the radius of its glow, which is
// six candle heights at 1. The glow goes down first so that the wax and the flame stay crisp on
// top of it.
void candle(SceneBuilder& b, double x, double y, double h, double depth, double halo) {
    cairo_t* cr = b.cr();
    // Short candles keep a width of at least 6: a height of 20 would give 5.6 and becomes 6, while
    // a height of 50 gives 14.
    const double w = std::max(6.0, h * 0.28);
    paint::glow(cr, x, y - h - 6, h * 6 * halo, hx(0xFFA040, 0.22), true);
    paint::roundedRect(cr, x - w / 2, y - h, w, h, 2);
    roundShade(cr, x - w / 2, x + w / 2, hx(0xF0E2C4), 0.1, -0.35);
    cairo_fill(cr);
    // Wax run down its side and a drip pool.
    ellipse(cr, x, y, w * 0.9, w * 0.25);
    hx(0xE8D8B8).use(cr);
    cairo_fill(cr);
    decor::flame(cr, x, y - h - 1, std::max(4.0, h * 0.2));
    // The box begins 10 above the wax to take in the flame.
    b.depthRect(x - w / 2, y - h - 10, w, h + 10, depth);
}

// Covers the top h units of the picture with boards and beam ends, then lays a beam 16 thick
// across its lower edge. That beam is centred on h, so it reaches 8 below it, and its shadow falls
// a further 24 onto whatever wall is already painted.
void ceiling(SceneBuilder& b, double h, const Colour& wood, uint64_t seed) {
    cairo_t* cr = b.cr();
    // The boards of the ceiling between the beams, in deep shadow.
    paint::wood(cr, 0, 0, SCENE_W, static_cast<int>(h), wood.lighter(-0.45), seed, true, 40);
    paint::verticalGradient(cr, 0, 0, SCENE_W, h, Colour(0, 0, 0, 0.55), Colour(0, 0, 0, 0.25));
    // Beam ends coming towards the viewer: dark undersides with a lit front face.
    for (int i = 0; i < 5; ++i) {
        // Centres fall at 40, 202, 364, 526 and 688. These are fixed numbers that do not follow
        // SCENE_W, so a change to the scene width needs a change here.
        const double cx = 40 + i * 162, w = 56;
        cairo_rectangle(cr, cx - w / 2, 0, w, h);
        paint::verticalGradient(cr, cx - w / 2, 0, w, h, wood.lighter(-0.5), wood.lighter(-0.2));
        cairo_rectangle(cr, cx - w / 2 - 4, h - 22, w + 8, 22);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, h - 22, 0, h);
        const Colour f = wood.lighter(0.05), d = wood.lighter(-0.3);
        cairo_pattern_add_color_stop_rgb(p, 0, f.r, f.g, f.b);
        cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // A long beam along the wall.
    cairo_rectangle(cr, 0, h - 8, SCENE_W, 16);
    paint::verticalGradient(cr, 0, h - 8, SCENE_W, 16, wood.lighter(0.05), wood.lighter(-0.45));
    paint::verticalGradient(cr, 0, h + 8, SCENE_W, 24, Colour(0, 0, 0, 0.4), Colour(0, 0, 0, 0));
    b.depthRect(0, 0, SCENE_W, h + 8, 0.3);
}

// Draws an open cupboard: a shaded back, two upright sides of width side, and a cornice. Paint it
// before the shelves and their contents. The back is only a translucent shade over the wall, and
// it is given no depth of its own here.
void cupboard(SceneBuilder& b, double x0, double x1, double y0, double y1, const Colour& wood, uint64_t seed,
              double side) {
    cairo_t* cr = b.cr();
    // The back of the cupboard in shadow.
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    // The first pass draws the left side and the second the right. Adding the pass number to the
    // seed gives the two boards different grain.
    for (int s = 0; s < 2; ++s) {
        const double x = s ? x1 - side : x0;
        cairo_save(cr);
        cairo_rectangle(cr, x, y0, side, y1 - y0);
        // The wood is asked for in whole units, rounded down and one wider, so it can stray past
        // the exact board; the clip trims it. The clip also lets the paint call below shade just
        // this board.
        cairo_clip(cr);
        paint::wood(cr, static_cast<int>(x), static_cast<int>(y0), static_cast<int>(side) + 1,
                    static_cast<int>(y1 - y0), wood, seed + s, true, 0);
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + side, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.15);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.4);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
        // The inner side's shadow on the back.
        const double sx = s ? x - 14 : x + side;
        cairo_pattern_t* sh = cairo_pattern_create_linear(s ? x : sx, 0, s ? sx : sx + 14, 0);
        cairo_pattern_add_color_stop_rgba(sh, 0, 0, 0, 0, s ? 0 : 0.35);
        cairo_pattern_add_color_stop_rgba(sh, 1, 0, 0, 0, s ? 0.35 : 0);
        cairo_rectangle(cr, s ? x - 14 : x + side, y0, 14, y1 - y0);
        cairo_set_source(cr, sh);
        cairo_fill(cr);
        cairo_pattern_destroy(sh);
        b.depthRect(x, y0, side, y1 - y0, 0.45);
    }
    // Cornice along the top: a moulded board with a lit edge.
    const double ch = 30;
    // The cornice stands wholly above y0: 30 for the board and a cap whose top is 38 up,
    // overlapping the board by 2. It also juts out 10 and 14 on either side, so leave that much
    // room around the cupboard.
    cairo_rectangle(cr, x0 - 10, y0 - ch, x1 - x0 + 20, ch);
    paint::verticalGradient(cr, x0 - 10, y0 - ch, x1 - x0 + 20, ch, wood.lighter(0.15), wood.lighter(-0.35));
    cairo_rectangle(cr, x0 - 14, y0 - ch - 8, x1 - x0 + 28, 10);
    paint::verticalGradient(cr, x0 - 14, y0 - ch - 8, x1 - x0 + 28, 10, wood.lighter(0.25), wood.lighter(-0.2));
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_rectangle(cr, x0 - 10, y0 - 4, x1 - x0 + 20, 4);
    cairo_fill(cr);
    b.depthRect(x0 - 14, y0 - ch - 8, x1 - x0 + 28, ch + 8, 0.45);
}

// Covers a stretch of wall with wood and sets n equal panels side by side into it. With n at 0 the
// loop does not run and only the plain wood remains.
void panels(SceneBuilder& b, double x0, double x1, double y0, double y1, const Colour& wood, int n, uint64_t seed,
            double depth) {
    cairo_t* cr = b.cr();
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    paint::wood(cr, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) + 1,
                static_cast<int>(y1 - y0) + 1, wood, seed, false, 0);
    cairo_restore(cr);
    // The margin is 14 percent of a panel's share, capped at 16: a share of 100 gives 14 and one
    // of 150 gives 16. The raised field loses another 12, so shares under about 17 leave it no
    // width: 16 - 4.48 - 12 is already below zero.
    const double w = (x1 - x0) / n, m = std::min(16.0, w * 0.14);
    for (int i = 0; i < n; ++i) {
        const double px = x0 + i * w + m, py = y0 + m, pw = w - 2 * m, ph = y1 - y0 - 2 * m;
        // The bevel: lit above and left, shaded below and right; the raised field inside.
        cairo_rectangle(cr, px, py, pw, ph);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_fill(cr);
        cairo_rectangle(cr, px + 2, py + 2, pw - 2, ph - 2);
        cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.1);
        cairo_fill(cr);
        cairo_rectangle(cr, px + 6, py + 6, pw - 12, ph - 12);
        paint::verticalGradient(cr, px + 6, py + 6, pw - 12, ph - 12, wood.lighter(0.08), wood.lighter(-0.12));
        cairo_rectangle(cr, px + 6, py + 6, pw - 12, ph - 12);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    b.depthRect(x0, y0, x1 - x0, y1 - y0, depth);
}

// Lines up covered furniture and piles of boxes along the floor, each at 0.6 to 1.0 of h. Kinds 0
// and 1 are shapes under a sheet and kind 2 is a pile of boxes, which is also narrower.
void dustSheets(SceneBuilder& b, double x0, double x1, double floorY, double h, uint64_t seed) {
    cairo_t* cr = b.cr();
    Random r(seed);
    const Colour sheet = hx(0xB8AC98);
    for (double x = x0; x < x1 - 60;) {
        const int kind = r.between(0, 2);
        const double w = kind == 2 ? r.range(70, 110) : r.range(110, 170), hh = h * r.range(0.6, 1.0);
        if (x + w > x1) break;
        ellipse(cr, x + w / 2, floorY, w * 0.55, 8);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        if (kind == 2) {
            // Boxes stacked up, the top one a little askew.
            double by = floorY;
            // The height is tested before a box is added, so the last one may rise above the
            // target. With a target of 60, one box of 34 to 50 is not enough, two make at least
            // 68, and the pile stops there.
            for (int k = 0; k < 3 && by > floorY - hh; ++k) {
                const double bw = w * r.range(0.75, 1.0), bh = r.range(34, 50);
                cairo_save(cr);
                // Moving the origin to the middle of the box's base makes the top box tilt about
                // the point it rests on. The tilt stays within 0.08 radians, under five degrees.
                cairo_translate(cr, x + w / 2, by);
                cairo_rotate(cr, k == 2 ? r.range(-0.08, 0.08) : 0);
                cairo_rectangle(cr, -bw / 2, -bh, bw, bh);
                roundShade(cr, -bw / 2, bw / 2, hx(0x9A7448).lighter(r.range(-0.15, 0.05)), 0.12, -0.3);
                cairo_fill(cr);
                cairo_rectangle(cr, -4, -bh, 8, bh * 0.4);
                hx(0xC8B080, 0.7).use(cr);
                cairo_fill(cr);
                cairo_restore(cr);
                by -= bh;
            }
        } else {
            // An armchair or a chest of drawers under a sheet: a soft hump with folds.
            cairo_move_to(cr, x, floorY);
            cairo_curve_to(cr, x - 4, floorY - hh * 0.5, x + w * 0.05, floorY - hh, x + w * 0.3, floorY - hh);
            // The middle control point separates the two sheeted kinds: 1.05 keeps the top nearly
            // level, while 0.8 lets it sag between the ends.
            cairo_curve_to(cr, x + w * 0.5, floorY - hh * (kind ? 1.05 : 0.8), x + w * 0.8, floorY - hh * 1.02,
                           x + w * 0.95, floorY - hh * 0.9);
            cairo_curve_to(cr, x + w * 1.02, floorY - hh * 0.5, x + w, floorY - hh * 0.2, x + w + 4, floorY);
            cairo_close_path(cr);
            roundShade(cr, x, x + w, sheet.lighter(r.range(-0.15, 0.0)), 0.15, -0.4);
            cairo_fill_preserve(cr);
            cairo_save(cr);
            // Uses up the outline kept by the fill, so the fold lines below start from an empty
            // path and cannot run out over the edge of the sheet.
            cairo_clip(cr);
            for (int k = 0; k < 5; ++k) {
                const double fx = x + w * r.range(0.1, 0.9);
                cairo_move_to(cr, fx, floorY);
                cairo_curve_to(cr, fx + r.range(-10, 10), floorY - hh * 0.4, fx + r.range(-20, 20), floorY - hh * 0.7,
                               fx + r.range(-30, 30), floorY - hh);
                cairo_set_source_rgba(cr, 0.2, 0.15, 0.1, 0.25);
                cairo_set_line_width(cr, r.range(2, 5));
                cairo_stroke(cr);
            }
            cairo_restore(cr);
        }
        b.depthRect(x, floorY - hh, w, hh, 0.3);
        // The gap may be negative, so neighbours can overlap by up to 10. Pieces are at least 70
        // wide, so x still moves on each time.
        x += w + r.range(-10, 30);
    }
}

// Trims the front edge of a tablecloth whose top is at y, with lace scallops or with a golden
// fringe, and then runs a band of braid along it. The shape of the edge is worked out again here,
// so the fold width of 46, the drop of 78 and the zigzag of 10 must agree with the cloth being
// trimmed.
void hem(SceneBuilder& b, double x0, double x1, double y, bool lace) {
    cairo_t* cr = b.cr();
    // The cloth's lower edge runs in a zigzag between its folds (as the table paints it).
    const int folds = static_cast<int>((x1 - x0) / 46);
    // Gives the height of the cloth's edge at x. It swings between y + 78 and y + 88, one fold per
    // swing; half way through the second fold t is 1.5, i is 1 and f is 0.5, which gives y + 83.
    // Clamping keeps points beyond the ends on the first or last fold. A cloth narrower than 46
    // has no folds, and the sums then come out as a level y + 78.
    auto edge = [&](double x) {
        const double t = std::clamp((x - (x0 - 4)) / (x1 - x0 + 8) * folds, 0.0, static_cast<double>(folds));
        const int i = std::min(folds - 1, static_cast<int>(t));
        const double f = t - i;
        return y + 78 + lerp((i % 2) * 10.0, ((i + 1) % 2) * 10.0, f);
    };
    // Scallops have a radius of 8, so steps of 16 set them edge to edge; the threads of the fringe
    // stand 4 apart.
    const double step = lace ? 16 : 4;
    for (double x = x0 - 4; x < x1 + 4; x += step) {
        const double ey = edge(x + step / 2);
        if (lace) {
            cairo_arc(cr, x + 8, ey - 1, 8, 0, M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
            cairo_fill(cr);
            cairo_arc(cr, x + 8, ey + 1, 2.5, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.85, 0.75, 0.8, 1);
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, 1.6);
            cairo_move_to(cr, x + 2, ey - 1);
            cairo_line_to(cr, x + 2.5, ey + 11);
            // Alternates two golds from thread to thread. The first thread, at x0 - 4, leaves a
            // remainder of 4 and is dark; the next, at x0, leaves 0 and is bright.
            hx(std::fmod(x - x0 + 8, 8) < 4 ? 0xE8C060 : 0xB08428).use(cr);
            cairo_stroke(cr);
        }
    }
    // A band of braid along the edge.
    cairo_set_line_width(cr, lace ? 4 : 5);
    for (double x = x0 - 4; x <= x1 + 4; x += 4) {
        // Exact comparison works here because the loop started from this very expression; only the
        // first point may begin the path.
        if (x == x0 - 4)
            cairo_move_to(cr, x, edge(x) - 2);
        else
            cairo_line_to(cr, x, edge(x) - 2);
    }
    if (lace)
        cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    else
        hx(0xD4A440).use(cr);
    cairo_stroke(cr);
}

// Draws an oval rug lying on the floor, seen at a slant, with radii rx and ry. The ratio ry / rx
// flattens the fringe and the diamonds to match, so rx must not be zero.
void rug(SceneBuilder& b, double cx, double cy, double rx, double ry, const Colour& a, const Colour& c2,
         const Colour& c3, uint64_t seed) {
    cairo_t* cr = b.cr();
    Random r(seed);
    // Its shadow on the floor, the fringe, then bands from the edge in.
    ellipse(cr, cx, cy + 6, rx + 6, ry + 4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 160; ++i) {
        const double t = i * 2 * M_PI / 160;
        const double ex = cx + std::cos(t) * rx, ey = cy + std::sin(t) * ry;
        cairo_move_to(cr, ex, ey);
        // Threads are 9 long at the sides and shorter in front and behind: with rx 200 and ry 50
        // the upright part is 2.25. The extra 2 lets them all droop a little. The 160 threads form
        // one path and are stroked together below.
        cairo_line_to(cr, ex + std::cos(t) * 9, ey + std::sin(t) * 9 * ry / rx + 2);
    }
    c2.lighter(0.2).use(cr);
    cairo_stroke(cr);
    const Colour bands[] = {a, c2, a.lighter(-0.15), c3, c2.lighter(-0.1), a};
    for (int i = 0; i < 6; ++i) {
        // Radii shrink from 1 to 0.86, 0.72, 0.58, 0.44 and 0.30 of the rug. Each oval is filled
        // whole, so they must go from the outside in; the visible band is what the next one leaves
        // uncovered.
        const double k = 1 - i * 0.14;
        ellipse(cr, cx, cy, rx * k, ry * k);
        bands[i].use(cr);
        cairo_fill(cr);
    }
    // Diamonds around the middle band.
    for (int i = 0; i < 18; ++i) {
        // At 0.65 of the radius the diamonds sit inside the third band, which runs from 0.72 to
        // 0.58. A change to the band widths means moving them too.
        const double t = i * 2 * M_PI / 18, k = 0.65;
        const double dx = cx + std::cos(t) * rx * k, dy = cy + std::sin(t) * ry * k, s = rx * 0.045;
        cairo_move_to(cr, dx, dy - s * ry / rx * 1.6);
        cairo_line_to(cr, dx + s, dy);
        cairo_line_to(cr, dx, dy + s * ry / rx * 1.6);
        cairo_line_to(cr, dx - s, dy);
        cairo_close_path(cr);
        c3.lighter(0.35).use(cr);
        cairo_fill(cr);
    }
    // A woven texture and the light on it.
    for (int i = 0; i < 500; ++i) {
        // The square root spreads the specks evenly over the area. A plain draw would crowd them
        // at the centre; this way only a quarter of them fall within half the radius, since the
        // root of 0.25 is 0.5.
        const double t = r.range(0, 2 * M_PI), k = std::sqrt(r.uniform());
        cairo_arc(cr, cx + std::cos(t) * rx * k, cy + std::sin(t) * ry * k, 1.2, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
        cairo_fill(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.2, cy - ry * 0.3, 0, cx, cy, rx);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.7, 0.12);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.2);
    ellipse(cr, cx, cy, rx, ry);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Draws a strip of carpet running from topY to the front of the picture, widening from topW to
// bottomW. Border, cloth and inner line are the same shape drawn in by growing amounts, so bottomW
// must not be zero.
void runner(SceneBuilder& b, double cx, double topY, double topW, double bottomW, const Colour& cloth,
            const Colour& border) {
    cairo_t* cr = b.cr();
    // The inset is measured at the near end and shrunk at the far end in the ratio of the widths,
    // so the border narrows with distance. With topW 100 and bottomW 400, an inset of 32 below
    // becomes 8 above. The lower edge lies 2 past the picture, which keeps the stroked line there
    // out of sight.
    auto quad = [&](double inset) {
        cairo_move_to(cr, cx - topW / 2 + inset * topW / bottomW, topY);
        cairo_line_to(cr, cx + topW / 2 - inset * topW / bottomW, topY);
        cairo_line_to(cr, cx + bottomW / 2 - inset, SCENE_H + 2);
        cairo_line_to(cr, cx - bottomW / 2 + inset, SCENE_H + 2);
        cairo_close_path(cr);
    };
    quad(0);
    border.use(cr);
    cairo_fill(cr);
    quad(bottomW * 0.08);
    paint::verticalGradient(cr, 0, topY, SCENE_W, SCENE_H - topY, cloth.lighter(-0.35), cloth);
    quad(bottomW * 0.08);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, topY, 0, SCENE_H);
    cairo_pattern_add_color_stop_rgb(p, 0, cloth.lighter(-0.4).r, cloth.lighter(-0.4).g, cloth.lighter(-0.4).b);
    cairo_pattern_add_color_stop_rgb(p, 1, cloth.r, cloth.g, cloth.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    quad(bottomW * 0.12);
    cairo_set_line_width(cr, 2);
    border.lighter(0.2).withAlpha(0.7).use(cr);
    cairo_stroke(cr);
}

// Hangs a framed picture: kind 1 is a portrait, 2 a ship at sea, and any other value a landscape
// of hills. The seed matters only for the hills.
void painting(SceneBuilder& b, double x, double y, double w, double h, const Colour& frame, int kind, uint64_t seed) {
    cairo_t* cr = b.cr();
    // Its shadow on the wall, the gilt frame, the canvas.
    cairo_rectangle(cr, x + 6, y + 8, w, h);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, frame.lighter(0.35).r, frame.lighter(0.35).g, frame.lighter(0.35).b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, frame.r, frame.g, frame.b);
    cairo_pattern_add_color_stop_rgb(g, 1, frame.lighter(-0.4).r, frame.lighter(-0.4).g, frame.lighter(-0.4).b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The frame is 11 percent of the shorter side, so it has the same width all round whatever the
    // proportions.
    const double m = std::min(w, h) * 0.11;
    cairo_save(cr);
    cairo_rectangle(cr, x + m, y + m, w - 2 * m, h - 2 * m);
    cairo_clip(cr);
    // From here on the canvas has its own coordinates, from 0,0 to iw, ih. The hills take a size
    // but no position, so they rely on this shift, and on the clip to keep them off the frame.
    cairo_translate(cr, x + m, y + m);
    const double iw = w - 2 * m, ih = h - 2 * m;
    if (kind == 1) {
        paint::verticalGradient(cr, 0, 0, iw, ih, hx(0x3A2A20), hx(0x1A1210));
        paint::glow(cr, iw * 0.5, ih * 0.4, iw * 0.6, hx(0x8A6A40, 0.4), false);
        // A sitter in dark clothes with a pale face and a ruff.
        ellipse(cr, iw * 0.5, ih * 1.05, iw * 0.45, ih * 0.45);
        hx(0x2A1A2A).use(cr);
        cairo_fill(cr);
        ellipse(cr, iw * 0.5, ih * 0.62, iw * 0.22, ih * 0.05);
        hx(0xE8E0D0).use(cr);
        cairo_fill(cr);
        ellipse(cr, iw * 0.5, ih * 0.42, iw * 0.15, ih * 0.16);
        hx(0xD8B090).use(cr);
        cairo_fill(cr);
        ellipse(cr, iw * 0.5, ih * 0.3, iw * 0.18, ih * 0.09);
        hx(0x3A2214).use(cr);
        cairo_fill(cr);
    } else {
        // The sky serves both the ship and the hills, which then paint over its lower part.
        paint::verticalGradient3(cr, 0, 0, iw, ih, hx(0x5A7AA0), hx(0xE8C890), hx(0x6A8A50), 0.55);
        if (kind == 2) {
            paint::verticalGradient(cr, 0, ih * 0.6, iw, ih * 0.4, hx(0x2A5A7A), hx(0x1A3A50));
            cairo_move_to(cr, iw * 0.3, ih * 0.68);
            cairo_line_to(cr, iw * 0.7, ih * 0.68);
            cairo_line_to(cr, iw * 0.62, ih * 0.76);
            cairo_line_to(cr, iw * 0.36, ih * 0.76);
            cairo_close_path(cr);
            hx(0x4A2A1A).use(cr);
            cairo_fill(cr);
            cairo_move_to(cr, iw * 0.5, ih * 0.66);
            cairo_line_to(cr, iw * 0.5, ih * 0.25);
            cairo_line_to(cr, iw * 0.7, ih * 0.6);
            cairo_close_path(cr);
            hx(0xF0E8D8).use(cr);
            cairo_fill(cr);
        } else {
            paint::hills(cr, ih * 0.55, ih * 0.08, 0.05, hx(0x5A7A4A), seed, static_cast<int>(iw),
                         static_cast<int>(ih));
            paint::hills(cr, ih * 0.72, ih * 0.06, 0.07, hx(0x3A5A30), seed + 1, static_cast<int>(iw),
                         static_cast<int>(ih));
        }
    }
    // Varnish: dark at the edges, a sheen across.
    cairo_pattern_t* v = cairo_pattern_create_radial(iw / 2, ih / 2, 0, iw / 2, ih / 2, std::hypot(iw, ih) / 2);
    cairo_pattern_add_color_stop_rgba(v, 0.5, 0.2, 0.1, 0, 0);
    // The radius is half the diagonal, so the darkening reaches full strength just at the corners,
    // while the inner half of the radius stays clear.
    cairo_pattern_add_color_stop_rgba(v, 1, 0.15, 0.08, 0, 0.55);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    cairo_restore(cr);
    // Drawn after the clip is lifted, since this line straddles the edge between frame and canvas
    // and its outer part would be lost.
    cairo_rectangle(cr, x + m - 1, y + m - 1, w - 2 * m + 2, h - 2 * m + 2);
    cairo_set_line_width(cr, 2);
    frame.lighter(-0.5).use(cr);
    cairo_stroke(cr);
    b.depthRect(x, y, w, h, 0.27);
}

// Hangs copper pans from a rail at y. Each has a random radius and handle length, and its left
// edge sits at x.
void pans(SceneBuilder& b, double x0, double x1, double y, uint64_t seed) {
    cairo_t* cr = b.cr();
    Random r(seed);
    const Colour copper = hx(0xC06A3A);
    paint::verticalGradient(cr, x0 - 6, y - 5, x1 - x0 + 12, 9, hx(0x4A3A30), hx(0x1A1410));
    for (double x = x0 + 20; x < x1 - 30;) {
        const double rad = r.range(20, 34), hang = r.range(30, 50);
        const double cx = x + rad;
        // Hook, handle, pan face seen from the front, a ring of light on its rim.
        cairo_set_line_width(cr, 2);
        hx(0x2A2018).use(cr);
        cairo_move_to(cr, cx, y);
        cairo_line_to(cr, cx, y + 8);
        cairo_stroke(cr);
        paint::roundedRect(cr, cx - 4, y + 6, 8, hang, 4);
        roundShade(cr, cx - 4, cx + 4, copper.lighter(-0.2));
        cairo_fill(cr);
        // The handle starts 6 below the rail, so the pan's top touches the handle's end at y + 6 +
        // hang. With a handle of 40 and a radius of 25 the centre is at y + 71 and the bottom at y
        // + 96.
        cairo_arc(cr, cx, y + 6 + hang + rad, rad, 0, 2 * M_PI);
        cairo_pattern_t* p =
            cairo_pattern_create_radial(cx - rad * 0.3, y + hang + rad * 0.7, rad * 0.1, cx, y + 6 + hang + rad, rad);
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.75, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 0.55, copper.r, copper.g, copper.b);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.4, 0.18, 0.08);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_arc(cr, cx, y + 6 + hang + rad, rad - 4, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.3, 0.12, 0.04, 0.4);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        b.depthRect(cx - rad, y, 2 * rad, hang + 2 * rad + 8, 0.3);
        x += 2 * rad + r.range(14, 40);
    }
}

// Hangs count bunches of herbs from a line at y.
void herbs(SceneBuilder& b, double x0, double x1, double y, int count, uint64_t seed) {
    cairo_t* cr = b.cr();
    Random r(seed);
    for (int i = 0; i < count; ++i) {
        // Each bunch keeps to the middle part of its own share of the span, so they look unevenly
        // hung but never coincide: neighbours are at least 0.4 of a share apart. With five over
        // 500 units, the first lands between 20 and 80. A count of zero skips the loop, so nothing
        // is divided by it.
        const double cx = x0 + (x1 - x0) * (i + r.range(0.2, 0.8)) / count, len = r.range(40, 70);
        cairo_set_line_width(cr, 1.2);
        hx(0x3A2A18).use(cr);
        cairo_move_to(cr, cx, y);
        cairo_line_to(cr, cx, y + 10);
        cairo_stroke(cr);
        const Colour leaf = Colour::hsv(r.range(60, 100) / 360, 0.45, r.range(0.35, 0.5));
        for (int k = 0; k < 26; ++k) {
            // The angle is measured from straight down, so sine moves the tip sideways and cosine
            // moves it down. Half a radian either way gives about half the length on each side,
            // which is what the depth box allows for.
            const double a = r.range(-0.5, 0.5), l = len * r.range(0.6, 1.0);
            cairo_move_to(cr, cx + r.range(-3, 3), y + 10);
            cairo_line_to(cr, cx + std::sin(a) * l, y + 10 + std::cos(a) * l);
            leaf.lighter(r.range(-0.3, 0.2)).use(cr);
            cairo_set_line_width(cr, r.range(1.5, 3.2));
            cairo_stroke(cr);
        }
        // The tie comes last so that it covers the ragged upper ends of the stems.
        cairo_rectangle(cr, cx - 5, y + 10, 10, 5);
        hx(0xB8905A).use(cr);
        cairo_fill(cr);
        b.depthRect(cx - len * 0.5, y, len, len + 10, 0.3);
    }
}

// Draws a potted plant of overall height h standing on bottom. The leaves go first and the pot
// after them, so the pot's rim hides where they spring from.
void plant(SceneBuilder& b, double cx, double bottom, double h, const Colour& leafc, uint64_t seed) {
    cairo_t* cr = b.cr();
    Random r(seed);
    const double pw = h * 0.38, ph = h * 0.3;
    ellipse(cr, cx, bottom, pw * 0.7, pw * 0.12);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    for (int i = 0; i < 22; ++i) {
        const double a = r.range(-1.3, 1.3), l = h * r.range(0.45, 0.75);
        const double bx = cx + r.range(-pw * 0.2, pw * 0.2), by = bottom - ph;
        // Here the angle is measured from straight up. The longest upright leaf reaches 0.75 * 0.9
        // = 0.675 of h above a pot of 0.3, so the plant stays just within its height.
        const double tx = bx + std::sin(a) * l, ty = by - std::cos(a) * l * 0.9;
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + std::sin(a) * l * 0.3 - 8, by - l * 0.5, tx - 10, ty + 8, tx, ty);
        // The second curve returns to the root with its control points shifted to the other side,
        // which closes the leaf and gives it width.
        cairo_curve_to(cr, tx + 10, ty + 10, bx + std::sin(a) * l * 0.3 + 8, by - l * 0.4, bx, by);
        leafc.lighter(r.range(-0.35, 0.2)).use(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - pw / 2, bottom - ph);
    cairo_line_to(cr, cx + pw / 2, bottom - ph);
    cairo_line_to(cr, cx + pw * 0.38, bottom);
    cairo_line_to(cr, cx - pw * 0.38, bottom);
    cairo_close_path(cr);
    roundShade(cr, cx - pw / 2, cx + pw / 2, hx(0xB0603A));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - pw / 2 - 3, bottom - ph - 2, pw + 6, 8);
    hx(0xC87048).use(cr);
    cairo_fill(cr);
    b.depthRect(cx - h * 0.5, bottom - h, h, h, 0.5);
}

// Builds a stone chimney breast of width w between top and floorY, with an arched fireplace, a
// fire, and if wanted a cauldron hung over it. The lintel reaches 22 above top and 10 beyond
// either side. Paint the wall first, since a shadow is cast on it to the right.
void hearth(SceneBuilder& b, double x, double w, double top, double floorY, const Colour& stoneC, uint64_t seed,
            bool cauldron) {
    cairo_t* cr = b.cr();
    // The opening takes 68 percent of the width, centred. For x 0 and w 300 it is 204 wide, starts
    // at 48, and its arch peaks 66 below top.
    const double ow = w * 0.68, ox = x + (w - ow) / 2, otop = top + w * 0.22;
    // The chimney breast of rough stones, the dark opening with its arch.
    paint::stone(cr, static_cast<int>(x), static_cast<int>(top), static_cast<int>(w), static_cast<int>(floorY - top),
                 stoneC, seed, 44, 28);
    paint::verticalGradient(cr, x, top, w, floorY - top, Colour(0, 0, 0, 0.3), Colour(0, 0, 0, 0));
    // It stands out of the wall: its edges turn away from the light, and it shades the wall beside it.
    cairo_pattern_t* side = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgba(side, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(side, 0.08, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(side, 0.92, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(side, 1, 0, 0, 0, 0.45);
    cairo_rectangle(cr, x, top, w, floorY - top);
    cairo_set_source(cr, side);
    cairo_fill(cr);
    cairo_pattern_destroy(side);
    // The breast's shadow on the wall, 26 wide and to the right only, in keeping with light that
    // comes from the left.
    cairo_pattern_t* cast = cairo_pattern_create_linear(x + w, 0, x + w + 26, 0);
    cairo_pattern_add_color_stop_rgba(cast, 0, 0, 0, 0, 0.4);
    cairo_pattern_add_color_stop_rgba(cast, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, x + w, top, 26, floorY - top);
    cairo_set_source(cr, cast);
    cairo_fill(cr);
    cairo_pattern_destroy(cast);
    // Traces the arched mouth. It is called twice because filling uses up the path, and the clip
    // then needs it again. The arch is a half circle of radius ow / 2, so floorY must lie lower
    // than otop + ow / 2 for the sides to have any length.
    auto opening = [&] {
        cairo_move_to(cr, ox, floorY);
        cairo_line_to(cr, ox, otop + ow / 2);
        cairo_arc(cr, ox + ow / 2, otop + ow / 2, ow / 2, M_PI, 2 * M_PI);
        cairo_line_to(cr, ox + ow, floorY);
        cairo_close_path(cr);
    };
    opening();
    hx(0x120806).use(cr);
    cairo_fill(cr);
    cairo_save(cr);
    opening();
    cairo_clip(cr);
    paint::verticalGradient(cr, ox, otop, ow, floorY - otop, Colour(0, 0, 0, 0.8), Colour(0.3, 0.1, 0.02, 0.5));
    // Logs and flames.
    const double fy = floorY - 8, fcx = ox + ow / 2;
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        // The three logs are placed left, middle and right of the centre and tilted by -0.3, 0 and
        // 0.3 radians, so they cross in a heap.
        cairo_translate(cr, fcx + (i - 1) * ow * 0.16, fy);
        cairo_rotate(cr, (i - 1) * 0.3);
        paint::roundedRect(cr, -ow * 0.22, -8, ow * 0.44, 16, 8);
        hx(0x4A2A14).use(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Random r(seed);
    for (int i = 0; i < 7; ++i) {
        // Flames are tallest in the middle: the factor is 1 for the fourth and falls to 0.55 at
        // either end. They stand 0.08 of the opening apart but are about 0.14 wide at the foot, so
        // they merge into one fire of alternating orange and yellow.
        const double fx = fcx + (i - 3) * ow * 0.08, fh = ow * r.range(0.25, 0.45) * (1 - std::abs(i - 3) * 0.15);
        cairo_move_to(cr, fx - ow * 0.07, fy);
        cairo_curve_to(cr, fx - ow * 0.08, fy - fh * 0.6, fx + ow * 0.02, fy - fh * 0.7, fx, fy - fh);
        cairo_curve_to(cr, fx + ow * 0.08, fy - fh * 0.6, fx + ow * 0.07, fy - fh * 0.3, fx + ow * 0.07, fy);
        cairo_close_path(cr);
        hx(i % 2 ? 0xFFC040 : 0xFF6A1A).use(cr);
        cairo_fill(cr);
    }
    paint::glow(cr, fcx, fy - ow * 0.1, ow * 0.5, hx(0xFFE090, 0.5), true);
    // Lifts the arch clip. Logs, flames and the glow above are held inside the mouth; the
    // cauldron's light and the room glow below are meant to spill past it.
    cairo_restore(cr);
    if (cauldron) {
        // A black cauldron hung over the fire on a chain, its brew glowing green.
        const double ccx = fcx, ccy = fy - ow * 0.34, cr_ = ow * 0.3;
        // The pot's size follows the opening: at 204 wide its radius is about 61 and its lowest
        // point hangs some 17 above the base of the flames.
        cairo_set_line_width(cr, 3);
        hx(0x2A2420).use(cr);
        cairo_move_to(cr, ccx, otop + 10);
        cairo_line_to(cr, ccx, ccy - cr_ * 0.7);
        cairo_stroke(cr);
        // The handle, an arc over the top of the pot. The chain was stroked just before, which
        // emptied the path; otherwise a line would join the two.
        cairo_arc(cr, ccx, ccy - cr_ * 0.5, cr_ * 0.95, M_PI * 1.1, M_PI * 1.9);
        cairo_stroke(cr);
        ellipse(cr, ccx, ccy, cr_, cr_ * 0.85);
        cairo_pattern_t* p = cairo_pattern_create_radial(ccx - cr_ * 0.3, ccy - cr_ * 0.2, 0, ccx, ccy, cr_);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.24, 0.23, 0.24);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.02, 0.02, 0.03);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Firelight on its belly.
        cairo_save(cr);
        ellipse(cr, ccx, ccy, cr_, cr_ * 0.85);
        cairo_clip(cr);
        paint::glow(cr, ccx, ccy + cr_ * 1.1, cr_ * 0.9, hx(0xFF7A20, 0.3), true);
        cairo_restore(cr);
        ellipse(cr, ccx, ccy - cr_ * 0.62, cr_ * 0.8, cr_ * 0.18);
        hx(0x1A1412).use(cr);
        cairo_fill(cr);
        // A little smaller than the dark oval before it, so a rim is left around the brew.
        ellipse(cr, ccx, ccy - cr_ * 0.6, cr_ * 0.68, cr_ * 0.13);
        hx(0x6AE070).use(cr);
        cairo_fill(cr);
        paint::glow(cr, ccx, ccy - cr_ * 0.8, cr_ * 1.6, hx(0x7CFF8A, 0.35), true);
        for (int i = 0; i < 5; ++i) {
            // Bubbles go on drawing from the same Random as the flames, so changing the number of
            // flame draws also moves the bubbles.
            cairo_arc(cr, ccx + r.range(-cr_ * 0.5, cr_ * 0.5), ccy - cr_ * 0.62 - r.range(0, 4), r.range(2, 5), 0,
                      2 * M_PI);
            hx(0xB8FFB0, 0.8).use(cr);
            cairo_fill(cr);
        }
    }
    // A heavy timber lintel over it all.
    cairo_rectangle(cr, x - 10, top - 22, w + 20, 26);
    paint::verticalGradient(cr, x - 10, top - 22, w + 20, 26, hx(0x6A4426), hx(0x2A1808));
    // Comes after the stonework and lintel so that the warm light falls on them too.
    paint::glow(cr, x + w / 2, floorY - ow * 0.1, w * 1.3, hx(0xFF8A30, 0.16), true);
    b.depthRect(x, top - 22, w, floorY - top + 22, 0.32);
    // The mouth gets its own, smaller value after the breast as a whole, marking it as a recess.
    b.depthRect(ox, otop, ow, floorY - otop, 0.16);
}

// Draws a wall torch. The point x, y is where the shaft meets its burning head, and k scales every
// measure, line widths included.
void torch(SceneBuilder& b, double x, double y, double k) {
    cairo_t* cr = b.cr();
    paint::glow(cr, x, y - 30 * k, 230 * k, hx(0xFF9A40, 0.3), true);
    // Iron bracket and a wooden shaft with a pitch head.
    cairo_set_line_width(cr, 4 * k);
    hx(0x1A1614).use(cr);
    cairo_move_to(cr, x - 14 * k, y + 30 * k);
    cairo_line_to(cr, x, y + 20 * k);
    cairo_line_to(cr, x + 14 * k, y + 30 * k);
    cairo_stroke(cr);
    paint::roundedRect(cr, x - 18 * k, y + 26 * k, 36 * k, 12 * k, 3 * k);
    // The bar is filled with the iron colour still set from the bracket above.
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The shaft and head lean by 0.12 radians about x, y. The flames are drawn after the restore,
    // so they rise straight up from the leaning torch.
    cairo_rotate(cr, 0.12);
    paint::roundedRect(cr, -5 * k, -6 * k, 10 * k, 56 * k, 4 * k);
    hx(0x6A4424).use(cr);
    cairo_fill(cr);
    paint::roundedRect(cr, -9 * k, -14 * k, 18 * k, 14 * k, 5 * k);
    hx(0x2A1A10).use(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    decor::flame(cr, x + 1 * k, y - 12 * k, 16 * k);
    decor::flame(cr, x - 5 * k, y - 12 * k, 10 * k);
    b.depthRect(x - 18 * k, y - 40 * k, 36 * k, 80 * k, 0.3);
}

// Hangs a lamp on a chain from the top edge of the picture. The colour of the glass also tints the
// light it throws.
void hangingLamp(SceneBuilder& b, double x, double y, double k, const Colour& glass) {
    cairo_t* cr = b.cr();
    cairo_set_line_width(cr, 2);
    hx(0x2A2420).use(cr);
    // Links are 8 apart and do not scale with k. They stop near y - 20k, where the cap, whose tip
    // is at y - 24k, covers the loose end. A lamp hung higher than 20k gets no chain.
    for (double cy = 0; cy < y - 20 * k; cy += 8) {
        ellipse(cr, x, cy + 4, 2.5, 4);
        cairo_stroke(cr);
    }
    paint::glow(cr, x, y + 20 * k, 260 * k, glass.withAlpha(0.28), true);
    // Cap, glass body, base.
    cairo_move_to(cr, x - 16 * k, y - 6 * k);
    cairo_line_to(cr, x + 16 * k, y - 6 * k);
    cairo_line_to(cr, x, y - 24 * k);
    cairo_close_path(cr);
    hx(0x3A2E22).use(cr);
    cairo_fill(cr);
    paint::roundedRect(cr, x - 18 * k, y - 6 * k, 36 * k, 44 * k, 8 * k);
    glass.lighter(0.3).use(cr);
    cairo_fill(cr);
    // A near-white core over the tinted glass, before the bars are drawn, so that the bars stand
    // out dark against the light.
    paint::glow(cr, x, y + 16 * k, 30 * k, Colour(1, 1, 0.9, 0.8), true);
    cairo_set_line_width(cr, 2.5 * k);
    hx(0x3A2E22).use(cr);
    for (double dx : {-18.0, 0.0, 18.0}) {
        cairo_move_to(cr, x + dx * k, y - 6 * k);
        cairo_line_to(cr, x + dx * k, y + 38 * k);
    }
    cairo_stroke(cr);
    paint::roundedRect(cr, x - 20 * k, y + 36 * k, 40 * k, 8 * k, 3 * k);
    // Still uses the dark metal colour set for the bars.
    cairo_fill(cr);
    b.depthRect(x - 20 * k, y - 24 * k, 40 * k, 70 * k, 0.3);
}

// Draws a stone column from y0 to y1 with a block at its head and another at its foot.
void column(SceneBuilder& b, double x, double w, double y0, double y1, const Colour& stoneC, uint64_t seed) {
    cairo_t* cr = b.cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y0, w, y1 - y0);
    cairo_clip(cr);
    paint::stone(cr, static_cast<int>(x), static_cast<int>(y0), static_cast<int>(w) + 1, static_cast<int>(y1 - y0),
                 stoneC, seed, w, 46);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.35);
    // The brightest point lies left of the middle, a third of the way across, which makes the flat
    // stonework look round.
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.12);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.55);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // Both blocks are 24 high and stand out 10 on either side, so they have to wait until the
    // shaft's clip is lifted. y0 and y1 are their outer edges, which means the column does not
    // grow taller by them.
    for (const double cy : {y0, y1 - 24}) {
        cairo_rectangle(cr, x - 10, cy, w + 20, 24);
        paint::verticalGradient(cr, x - 10, cy, w + 20, 24, stoneC.lighter(0.2), stoneC.lighter(-0.4));
    }
    b.depthRect(x - 10, y0, w + 20, y1 - y0, 0.4);
}

// Strings a cord between two points and hangs lanterns or pennants from it. sag is how far the
// middle drops below the straight line between the ends.
void garland(SceneBuilder& b, double x0, double y0, double x1, double y1, double sag, uint64_t seed, bool lanterns) {
    cairo_t* cr = b.cr();
    Random r(seed);
    // A parabola stands in for the hanging curve: 4t(1 - t) is 0 at both ends and 1 in the middle.
    // With both ends at 100 and a sag of 40, a quarter of the way along gives 130 and the middle
    // 140. Cord and ornaments share this function, so they always meet.
    auto at = [&](double t, double& x, double& y) {
        x = lerp(x0, x1, t);
        y = lerp(y0, y1, t) + sag * 4 * t * (1 - t);
    };
    cairo_set_line_width(cr, 1.5);
    hx(0x3A2A20).use(cr);
    for (int i = 0; i <= 40; ++i) {
        double x, y;
        at(i / 40.0, x, y);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
    // The number of gaps, not of ornaments. The loop starts at 1 and stops before n, leaving both
    // ends bare, so there are 6 lanterns or 13 pennants.
    const int n = lanterns ? 7 : 14;
    for (int i = 1; i < n; ++i) {
        double x, y;
        at(static_cast<double>(i) / n, x, y);
        const Colour c = Colour::hsv(r.range(0, 360) / 360, 0.55, 0.95);
        if (lanterns) {
            paint::glow(b.cr(), x, y + 18, 46, c.withAlpha(0.35), true);
            ellipse(cr, x, y + 16, 11, 14);
            c.use(cr);
            cairo_fill(cr);
            cairo_rectangle(cr, x - 6, y + 1, 12, 4);
            cairo_rectangle(cr, x - 6, y + 28, 12, 4);
            hx(0x3A2A20).use(cr);
            cairo_fill(cr);
            b.depthRect(x - 12, y, 24, 34, 0.35);
        } else {
            cairo_move_to(cr, x - 10, y);
            cairo_line_to(cr, x + 10, y);
            cairo_line_to(cr, x, y + 24);
            cairo_close_path(cr);
            c.use(cr);
            cairo_fill(cr);
            b.depthRect(x - 10, y, 20, 24, 0.35);
        }
    }
}

// Lays a chequered floor in perspective from y down to the bottom of the picture.
void tiles(SceneBuilder& b, double y, const Colour& a, const Colour& c2) {
    cairo_t* cr = b.cr();
    // Rows getting deeper towards the viewer, columns fanning out from a vanishing point above.
    const double vx = SCENE_W / 2.0, vy = y - 700;
    double rowY = y;
    for (int row = 0; rowY < SCENE_H; ++row) {
        // Rows are 18, 27, 36 and so on deep. The last one is cut off 1 past the bottom, which
        // both covers the final line of the picture and ends the loop.
        const double h = 18 + row * 9, nextY = std::min(SCENE_H + 1.0, rowY + h);
        // Columns are counted from the centre outwards, so half of them are negative. Testing the
        // lowest bit for the colour works for those as well, where a remainder of -1 would not
        // compare equal to 1.
        for (int col = -12; col < 12; ++col) {
            // Places column line k at height yy on a ray from the vanishing point, 700 above the
            // floor's far edge. Lines are 70 apart at y; 350 further down the factor is 1050 /
            // 700, so they are 105 apart. Each row's lower corners equal the next row's upper
            // ones, so the lines run straight through.
            auto xAt = [&](double yy, double k) { return vx + (k * 70) * (yy - vy) / (y - vy); };
            cairo_move_to(cr, xAt(rowY, col), rowY);
            cairo_line_to(cr, xAt(rowY, col + 1), rowY);
            cairo_line_to(cr, xAt(nextY, col + 1), nextY);
            cairo_line_to(cr, xAt(nextY, col), nextY);
            cairo_close_path(cr);
            (((row + col) & 1) == 0 ? a : c2).use(cr);
            cairo_fill(cr);
        }
        rowY = nextY;
    }
    // Shades the far end of the floor, over the finished tiles, so that it sinks back towards the
    // wall.
    paint::verticalGradient(cr, 0, y, SCENE_W, 140, Colour(0, 0, 0, 0.35), Colour(0, 0, 0, 0));
}

} // namespace artgen::scenes::indoor
