/*
 * Paints recurring scenery with cairo, in two manners. Vines, curtain, bunting, icicles, spirit,
 * wisp and mist each paint on a canvas of their own, as large as the scene, and hand it back as an
 * Image. Cobweb, flame, sconce and the two night skies draw straight onto the context they are
 * given, in the caller's coordinates; the skies fill a box from the origin, so the caller moves
 * the origin and clips first. Random shapes take their seed from the caller. Painting runs from
 * back to front, so the order of the calls decides what covers what.
 */
#include "scenes/Decor.h"

#include <cairo.h>

#include <cmath>

#include "common/Noise.h"
#include "common/Random.h"
#include "paint/Paint.h"
#include "scenes/SceneBuilder.h"

namespace artgen::scenes::decor {

namespace {

// Works in a turned frame with the stem at the origin and the tip at (len, 0), so one outline
// serves for any direction. The fill empties the path, which is why the midrib starts with its own
// move_to; it stops at 0.9 of the length, short of the tip.
void leaf(cairo_t* cr, double x, double y, double len, double angle, const Colour& c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.38, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.38, 0, 0);
    c.use(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, len * 0.9, 0);
    cairo_set_line_width(cr, 1.1);
    c.lighter(-0.35).withAlpha(0.7).use(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

// A reach of about 73 or more keeps the short top strands' range in order, since they run from 40
// to 0.55 of it: the default 260 gives 40 to 143, and 110 gives 40 to 60.5. Side strands are
// between reach and reach + 120 long.
Image vines(uint64_t seed, const Colour& leafc, bool left, bool right, double reach) {
    Canvas c(SCENE_W, SCENE_H);
    cairo_t* cr = c.cr();
    Random r(seed);
    // Walks from the start point in steps of 9, turning a little at each step, so the stem bends
    // instead of running straight. Only the first direction comes from dx and dy; their length
    // does not matter because atan2 keeps just the angle.
    auto strand = [&](double x0, double y0, double dx, double dy, double length) {
        double x = x0, y = y0, a = std::atan2(dy, dx);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (double t = 0; t < length; t += 9) {
            const double nx = x + std::cos(a) * 9, ny = y + std::sin(a) * 9;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, nx, ny);
            // The stem tapers from 4.5 at its root towards 1 at its tip; the added 1 keeps the end
            // from thinning to nothing.
            cairo_set_line_width(cr, 3.5 * (1 - t / length) + 1);
            leafc.lighter(-0.55).use(cr);
            cairo_stroke(cr);
            x = nx, y = ny;
            a += r.range(-0.22, 0.22);
            // With steps of 9 a leaf grows at every second one, at t = 0, 18, 36 and so on. The
            // quotient t / 18 then alternates the side: 0 gives -1, 1 gives 1, 2 gives -1.
            // Changing the step without the 18 would upset both.
            if (static_cast<int>(t) % 18 == 0) {
                const double side = (static_cast<int>(t / 18) % 2) ? 1 : -1;
                const double len = (14 + r.uniform() * 14) * (1 - 0.5 * t / length);
                Colour lc = leafc.lighter(r.range(-0.25, 0.2));
                leaf(cr, x, y, len, a + side * r.range(0.6, 1.3), lc);
            }
        }
    };
    // Along the top edge, with strands dropping down.
    for (int i = 0; i < 12; ++i) {
        const double x = r.range(-20, SCENE_W + 20);
        strand(x, -4, r.range(-0.4, 0.4), 1, r.range(40, reach * 0.55));
    }
    // Two long, nearly level strands enter from beyond the left and right edges. They cover 0.55
    // and 0.5 of the width, so together they span the top and overlap near the middle.
    strand(-10, 6, 1, 0.05, SCENE_W * 0.55);
    strand(SCENE_W + 10, 10, -1, 0.05, SCENE_W * 0.5);
    if (left)
        for (int i = 0; i < 3; ++i) strand(-6, r.range(0, 60), 0.25, 1, reach + r.range(0, 120));
    if (right)
        for (int i = 0; i < 3; ++i) strand(SCENE_W + 6, r.range(0, 60), -0.25, 1, reach + r.range(0, 120));
    return c.image();
}

// The shape is written for the left side only; for the right the frame is mirrored about the
// vertical axis. With a width of 110 the cloth reaches 150 at the top, about 46 at the tie-back
// and 88 at the bottom.
Image curtain(const Colour& cloth, bool left, double width) {
    Canvas c(SCENE_W, SCENE_H);
    cairo_t* cr = c.cr();
    if (!left) {
        cairo_translate(cr, SCENE_W, 0);
        cairo_scale(cr, -1, 1);
    }
    // Gathered at the tie-back at about two fifths of the height.
    const double tieY = SCENE_H * 0.42;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, width + 40, 0);
    cairo_curve_to(cr, width + 10, tieY * 0.5, width * 0.45, tieY * 0.85, width * 0.42, tieY);
    cairo_curve_to(cr, width * 0.5, tieY + 80, width * 0.9, SCENE_H * 0.8, width * 0.8, SCENE_H);
    cairo_line_to(cr, 0, SCENE_H);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, width + 40, 0);
    // Nine stops alternate light and dark, beginning and ending light, which makes four dark folds
    // across the cloth.
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        const Colour k = cloth.lighter((i % 2) ? -0.28 : 0.08);
        cairo_pattern_add_color_stop_rgb(p, t, k.r, k.g, k.b);
    }
    cairo_set_source(cr, p);
    // The outline is kept after the fill so that the dark edge can be stroked along the same path.
    // The source holds its own reference to the pattern, so the pattern can be released at once.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cloth.lighter(-0.5).use(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The tie-back cord and tassel.
    cairo_set_line_width(cr, 7);
    Colour::hex(0xD9A441).use(cr);
    cairo_move_to(cr, -4, tieY - 8);
    cairo_curve_to(cr, width * 0.2, tieY + 14, width * 0.4, tieY + 10, width * 0.5, tieY - 2);
    cairo_stroke(cr);
    cairo_move_to(cr, width * 0.5, tieY);
    cairo_line_to(cr, width * 0.42, tieY + 46);
    cairo_line_to(cr, width * 0.62, tieY + 46);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, width * 0.52, tieY, 9, 0, 2 * M_PI);
    Colour::hex(0xF0C35A).use(cr);
    cairo_fill(cr);
    // A pelmet along the top.
    cairo_rectangle(cr, 0, 0, width + 60, 26);
    cloth.lighter(-0.2).use(cr);
    cairo_fill(cr);
    return c.image();
}

Image bunting(uint64_t seed, double y, double sag) {
    Canvas c(SCENE_W, SCENE_H);
    cairo_t* cr = c.cr();
    Random r(seed);
    const Colour cols[] = {Colour::hex(0xE84A5F), Colour::hex(0xFECEA8), Colour::hex(0x2A9D8F),
                           Colour::hex(0xF4A261), Colour::hex(0x9B5DE5), Colour::hex(0x00BBF9)};
    // A parabola for the string: at both edges the square is 1 and the height is y, at the middle
    // it is 0 and the height is y + sag. The flags ask the same function for their corners, so
    // they hang on the line.
    auto at = [&](double x) { return y + sag * (1 - std::pow((x - SCENE_W / 2.0) / (SCENE_W / 2.0), 2)); };
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.25, 0.2, 0.2, 1);
    cairo_move_to(cr, -5, at(-5));
    for (int x = 0; x <= SCENE_W + 5; x += 8) cairo_line_to(cr, x, at(x));
    cairo_stroke(cr);
    int k = 0;
    // Each flag is 34 wide and the next starts 44 further on, leaving a gap of 10. The counter k
    // runs through the six colours, so the modulus has to match the length of cols.
    for (double x = 8; x < SCENE_W - 20; x += 44, ++k) {
        const double x2 = x + 34, y1 = at(x), y2 = at(x2), mx = (x + x2) / 2;
        cairo_move_to(cr, x, y1);
        cairo_line_to(cr, x2, y2);
        cairo_line_to(cr, mx + r.range(-2, 2), (y1 + y2) / 2 + 44);
        cairo_close_path(cr);
        cols[k % 6].use(cr);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    return c.image();
}

Image icicles(uint64_t seed) {
    Canvas c(SCENE_W, SCENE_H);
    cairo_t* cr = c.cr();
    Random r(seed);
    // A snow cap along the top, then icicles hanging from it.
    cairo_move_to(cr, 0, 0);
    for (int x = 0; x <= SCENE_W; x += 12) cairo_line_to(cr, x, 16 + 8 * std::sin(x * 0.05) + r.range(0, 5));
    cairo_line_to(cr, SCENE_W, 0);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.95, 0.97, 1.0);
    cairo_fill(cr);
    // Icicles are at least 14 apart and at most 10 wide, so their roots do not overlap. One in
    // five or so is lengthened by 1.6, which raises the longest from 70 to 112. Each gets its own
    // gradient because the light runs across its own width.
    for (double x = 6; x < SCENE_W; x += r.range(14, 30)) {
        const double len = r.range(18, 70) * (r.chance(0.2) ? 1.6 : 1.0), w = r.range(5, 10);
        cairo_move_to(cr, x - w / 2, 14);
        cairo_line_to(cr, x + r.range(-2, 2), 14 + len);
        cairo_line_to(cr, x + w / 2, 14);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.75, 0.88, 1.0, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.78, 0.95, 0.8);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    return c.image();
}

// Fills a quarter circle to the right of and below the corner (x, y), or to the left with flipX.
// Six divisions need seven spokes, 15 degrees apart, the first along the top and the last straight
// down.
void cobweb(cairo_t* cr, double x, double y, double size, bool flipX, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (flipX) cairo_scale(cr, -1, 1);
    cairo_set_source_rgba(cr, 0.92, 0.92, 0.95, alpha);
    cairo_set_line_width(cr, 1.0);
    const int spokes = 6;
    for (int i = 0; i <= spokes; ++i) {
        const double a = M_PI / 2 * i / spokes;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, std::cos(a) * size, std::sin(a) * size);
    }
    cairo_stroke(cr);
    for (int ring = 1; ring <= 5; ++ring) {
        // Dividing by 5.5 leaves the fifth ring at about 0.91 of the size, so the spokes stick out
        // beyond the web. Both control points sit at 0.85 of the ring's radius, which makes the
        // threads sag towards the corner.
        const double rr = size * ring / 5.5;
        for (int i = 0; i < spokes; ++i) {
            const double a0 = M_PI / 2 * i / spokes, a1 = M_PI / 2 * (i + 1) / spokes;
            const double mx = std::cos((a0 + a1) / 2) * rr * 0.85, my = std::sin((a0 + a1) / 2) * rr * 0.85;
            cairo_move_to(cr, std::cos(a0) * rr, std::sin(a0) * rr);
            cairo_curve_to(cr, mx, my, mx, my, std::cos(a1) * rr, std::sin(a1) * rr);
        }
    }
    // All rings go into one stroke, so threads that touch are not blended twice and the web keeps
    // an even alpha.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void flame(cairo_t* cr, double x, double y, double s) {
    // The halos go first and the flame over them. The flame stands on (x, y) and rises 1.5 times
    // s, and its gradient is laid over just that height, pale at the tip and red-orange at the
    // wick.
    paint::glow(cr, x, y - s * 0.6, s * 5, Colour::hex(0xFFB050, 0.35), true);
    paint::glow(cr, x, y - s * 0.6, s * 1.6, Colour::hex(0xFFE0A0, 0.6), true);
    cairo_move_to(cr, x, y - s * 1.5);
    cairo_curve_to(cr, x + s * 0.55, y - s * 0.7, x + s * 0.45, y, x, y);
    cairo_curve_to(cr, x - s * 0.45, y, x - s * 0.55, y - s * 0.7, x, y - s * 1.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - s * 1.5, 0, y);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 1, 0.75, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.9, 0.35, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void sconce(cairo_t* cr, double x, double y, double k) {
    const Colour brass = Colour::hex(0xC8963A), dark = Colour::hex(0x6A4A1A);
    // The pool of light on the wall around it.
    paint::glow(cr, x, y - 40 * k, 190 * k, Colour::hex(0xFFB060, 0.28), true);
    // Back plate, curved arm, drip pan.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    // The scale applies while the arc's points are added, and the path outlives cairo_restore. The
    // result is an ellipse 13 by 20.8 that is then stroked with a pen of even width.
    cairo_save(cr);
    cairo_scale(cr, 1, 1.6);
    cairo_arc(cr, 0, 22, 13, 0, 2 * M_PI);
    cairo_restore(cr);
    brass.use(cr);
    cairo_fill_preserve(cr);
    dark.use(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 36);
    cairo_curve_to(cr, 0, 60, 26, 62, 28, 26);
    cairo_set_line_width(cr, 5);
    brass.use(cr);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 28, 24);
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, 0, 0, 16, 0, 2 * M_PI);
    cairo_restore(cr);
    brass.lighter(0.15).use(cr);
    cairo_fill(cr);
    // The candle.
    paint::roundedRect(cr, 22, -18, 12, 42, 3);
    cairo_pattern_t* p = cairo_pattern_create_linear(22, 0, 34, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.98, 0.93, 0.82);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.82, 0.72, 0.6);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // Called after the restore, so the candle's top is converted by hand: the candle spans 22 to
    // 34 in the scaled frame, which puts the wick at 28 * k, and its top is at -18 * k.
    flame(cr, x + 28 * k, y - 18 * k, 9 * k);
}

Image spirit(double cx, double cy, double size, const Colour& tint, bool faceLeft) {
    Canvas c(SCENE_W, SCENE_H);
    cairo_t* cr = c.cr();
    cairo_translate(cr, cx, cy);
    if (faceLeft) cairo_scale(cr, -1, 1);
    const double s = size;
    paint::glow(cr, 0, 0, s * 1.2, tint.withAlpha(0.25), false);
    // Round head and a body that trails off in a wavy tail.
    cairo_move_to(cr, -s * 0.42, 0);
    // With y pointing down, the arc from pi to 2 pi is the upper half of the circle, from left to
    // right. The three curves then draw the tail's waves back to the left, and the gradient fades
    // the body to nothing at 1.1 of the size.
    cairo_arc(cr, 0, 0, s * 0.42, M_PI, 2 * M_PI);
    cairo_curve_to(cr, s * 0.45, s * 0.4, s * 0.3, s * 0.7, s * 0.55, s * 1.05);
    cairo_curve_to(cr, s * 0.2, s * 0.95, s * 0.1, s * 1.15, -s * 0.05, s * 0.95);
    cairo_curve_to(cr, -s * 0.2, s * 1.1, -s * 0.35, s * 0.9, -s * 0.42, s * 0.7);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -s * 0.4, 0, s * 1.1);
    cairo_pattern_add_color_stop_rgba(p, 0, tint.r, tint.g, tint.b, 0.62);
    cairo_pattern_add_color_stop_rgba(p, 0.6, tint.r, tint.g, tint.b, 0.42);
    cairo_pattern_add_color_stop_rgba(p, 1, tint.r, tint.g, tint.b, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Eyes and a small "oh" mouth.
    cairo_set_source_rgba(cr, 0.1, 0.12, 0.25, 0.55);
    for (double ex : {-0.14, 0.12}) {
        cairo_save(cr);
        cairo_translate(cr, ex * s, -s * 0.05);
        cairo_scale(cr, 1, 1.4);
        cairo_arc(cr, 0, 0, s * 0.055, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    cairo_arc(cr, 0, s * 0.15, s * 0.05, 0, 2 * M_PI);
    cairo_fill(cr);
    return c.image();
}

Image wisp(uint64_t seed, double cx, double cy, double size, const Colour& col) {
    Canvas c(SCENE_W, SCENE_H);
    cairo_t* cr = c.cr();
    Random r(seed);
    double x = cx, y = cy, a = r.range(0, 2 * M_PI);
    // A random walk of 26 glows, each smaller and fainter than the one before. The extra 0.05 of
    // the size in y makes the trail sink on the whole.
    for (int i = 0; i < 26; ++i) {
        const double t = i / 26.0;
        paint::glow(cr, x, y, size * (1.0 - t * 0.8), col.withAlpha(0.16 * (1 - t)), false);
        x += std::cos(a) * size * 0.18;
        y += std::sin(a) * size * 0.12 + size * 0.05;
        a += r.range(-0.5, 0.5);
    }
    // The bright head is painted last at the starting point, so the trail lies under it.
    paint::glow(cr, cx, cy, size * 0.55, col.withAlpha(0.9), false);
    paint::glow(cr, cx, cy, size * 0.2, Colour(1, 1, 1, 0.9), false);
    return c.image();
}

Image mist(uint64_t seed, double y, double h, const Colour& col, double alpha) {
    Canvas c(SCENE_W, SCENE_H);
    const Noise n(seed);
    paint::pixels(c.cr(), 0, static_cast<int>(y), SCENE_W, static_cast<int>(h), [&](int px, int py) {
        // Here t runs from 0 at the band's top to 1 at its foot, so the sine fades the mist out at
        // both edges and is strongest halfway. The height h must not be zero. The noise is
        // stretched 140 to 40, giving streaks wider than they are tall.
        const double t = (py - y) / h;
        const double band = std::sin(t * M_PI);
        const double v = 0.5 + 0.5 * n.fbm(px / 140.0, py / 40.0, 4);
        return col.withAlpha(alpha * band * smoothstep(0.35, 0.8, v));
    });
    return c.image();
}

// Nothing is clipped here: a pine near the side reaches past 0 or w, so a caller painting into a
// window has to clip. The seed is changed by 7 and 9 for the hills, giving the two ridges
// different seeds.
void snowyNight(cairo_t* cr, double w, double h, uint64_t seed) {
    Random r(seed);
    paint::verticalGradient(cr, 0, 0, w, h, Colour::hex(0x1A2A5A), Colour::hex(0x6A86C0));
    paint::stars(cr, 0, 0, w, h * 0.5, static_cast<int>(w * h / 1400), seed, 0.7);
    paint::moon(cr, w * 0.7, h * 0.22, std::min(w, h) * 0.1, Colour::hex(0xFFF6E0), Colour(0.9, 0.95, 1, 0.3));
    paint::hills(cr, h * 0.7, h * 0.08, 0.015, Colour::hex(0xC8D4F0), seed ^ 7, static_cast<int>(w),
                 static_cast<int>(h));
    // Snow-laden pines: dark triangles with white on their boughs.
    for (int i = 0; i < 7; ++i) {
        const double px = r.range(0, w), base = h * r.range(0.74, 0.86), ph = h * r.range(0.16, 0.3), pw = ph * 0.5;
        for (int tier = 0; tier < 3; ++tier) {
            // Tiers climb by 0.3 of the tree's height but are 0.45 tall, so each overlaps the one
            // below. Their widths are 1, 0.75 and 0.5 of the lowest.
            const double ty = base - tier * ph * 0.3, tw = pw * (1 - tier * 0.25);
            cairo_move_to(cr, px - tw / 2, ty);
            cairo_line_to(cr, px, ty - ph * 0.45);
            cairo_line_to(cr, px + tw / 2, ty);
            cairo_close_path(cr);
            Colour::hex(0x1E3A44).use(cr);
            cairo_fill(cr);
            cairo_move_to(cr, px - tw / 2, ty);
            cairo_line_to(cr, px - tw * 0.2, ty - ph * 0.2);
            cairo_line_to(cr, px + tw * 0.15, ty - ph * 0.12);
            cairo_line_to(cr, px + tw / 2, ty);
            cairo_close_path(cr);
            Colour::hex(0xE8F0FF, 0.9).use(cr);
            cairo_fill(cr);
        }
    }
    paint::hills(cr, h * 0.84, h * 0.05, 0.02, Colour::hex(0xEEF3FF), seed ^ 9, static_cast<int>(w),
                 static_cast<int>(h));
    // The number of flakes follows the area, so density stays alike in windows of different size:
    // 200 by 260 gives 200 flakes. They come last and fall in front of the pines and drifts.
    for (int i = 0; i < static_cast<int>(w * h / 260); ++i) {
        cairo_arc(cr, r.range(0, w), r.range(0, h), r.range(0.8, 2.4), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, r.range(0.5, 0.95));
        cairo_fill(cr);
    }
}

// Star count follows the area: the attic's window of 144 by 144 gets 23. Hills and pines take
// darkened versions of the bottom colour, so they suit whatever sky is asked for.
void nightSky(cairo_t* cr, double w, double h, const Colour& top, const Colour& bottom, uint64_t seed, bool withMoon) {
    paint::verticalGradient(cr, 0, 0, w, h, top, bottom);
    paint::stars(cr, 0, 0, w, h * 0.8, static_cast<int>(w * h / 900), seed, 0.9);
    if (withMoon)
        paint::moon(cr, w * 0.68, h * 0.3, std::min(w, h) * 0.13, Colour::hex(0xFFF4D6), Colour(1, 0.95, 0.8, 0.25));
    paint::hills(cr, h * 0.86, h * 0.14, 0.012, bottom.lighter(-0.55), seed ^ 3, static_cast<int>(w),
                 static_cast<int>(h));
    paint::pines(cr, h * 0.9, h * 0.08, h * 0.2, bottom.lighter(-0.7), seed ^ 5, 6, static_cast<int>(w));
}

} // namespace artgen::scenes::decor
