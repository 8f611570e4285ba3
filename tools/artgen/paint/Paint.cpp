/*
 * Paints procedural textures, furniture, skies and windows onto a caller's cairo context. The
 * textures hand a colour function to pixels, which evaluates it at canvas coordinates and paints
 * the result through the current clip. shelf and table build on that: they clip to a face, fill it
 * with wood and shade it with verticalGradient. Noise and Random are built from a seed inside each
 * call, so nothing is carried from one call to the next. Several helpers leave their source colour
 * or line width set on the context, so callers should set their own before drawing.
 */
#include "paint/Paint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Noise.h"
#include "common/Random.h"

namespace artgen::paint {

// The rectangle joins whatever path is pending, so call this with an empty path, as cairo_fill and
// cairo_clip leave it. The context keeps its own reference to the pattern, which is why it can be
// destroyed here while still being the current source.
void verticalGradient(cairo_t* cr, double x, double y, double w, double h, const Colour& top, const Colour& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The middle colour sits at the fraction at of the height: with h = 200 and at = 0.25 it is
// reached 50 units below y.
void verticalGradient3(cairo_t* cr, double x, double y, double w, double h, const Colour& top, const Colour& mid,
                       const Colour& bottom, double at) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, at, mid.r, mid.g, mid.b, mid.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// With r = 100 the alpha falls to 55% at 35 units, 15% at 70 and zero at the rim, so the disc
// shows no edge. In additive mode the colour brightens what lies below instead of covering it, and
// the restore keeps that operator from leaking into later drawing.
void glow(cairo_t* cr, double cx, double cy, double r, const Colour& c, bool additive) {
    cairo_save(cr);
    if (additive) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, c.a * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, c.a * 0.15);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The vertical scale h / w turns the gradient's circles into ellipses with the canvas's
// proportions. For 1000 × 500, r is about 559, so the tint starts at 391 units from the centre and
// is full at 587; the corners lie at 707 in scaled units and keep the full strength. The inner
// circle stays smaller than the outer one only while w / h is below 3.
void vignette(cairo_t* cr, int w, int h, double strength, const Colour& tint) {
    const double cx = w / 2.0, cy = h / 2.0, r = std::hypot(cx, cy);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, static_cast<double>(h) / w);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, r * 0.35 * w / h, 0, 0, r * 1.05);
    cairo_pattern_add_color_stop_rgba(p, 0, tint.r, tint.g, tint.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.6, tint.r, tint.g, tint.b, strength * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, tint.r, tint.g, tint.b, strength);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Only adds the path; the caller fills, strokes or clips it. The radius is limited to half the
// shorter side, so a 156 × 32 box with r = 20 gets 16. Cairo draws the straight sides itself,
// joining the end of each arc to the start of the next.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path the first arc would be joined by a line to any current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// The function receives canvas coordinates, not offsets into the area, so two adjoining areas
// painted with the same function continue each other's pattern. An empty or negative size draws
// nothing.
void pixels(cairo_t* cr, int x, int y, int w, int h, const std::function<Colour(int, int)>& fn) {
    if (w <= 0 || h <= 0) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int j = 0; j < h; ++j) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(j) * stride);
        for (int i = 0; i < w; ++i) {
            const Colour c = fn(x + i, y + j);
            const double a = clamp01(c.a);
            // ARGB32 holds premultiplied channels, so each is scaled by alpha before packing: full
            // red at alpha 0.5 stores 128 in both bytes. Clamping v to 1 keeps a channel from
            // exceeding its alpha.
            auto ch = [&](double v) { return static_cast<uint32_t>(std::lround(clamp01(v) * a * 255.0)); };
            row[i] = (static_cast<uint32_t>(std::lround(a * 255.0)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    // The pixels were written directly into memory, so cairo must be told before it uses the
    // surface as a source.
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    cairo_set_source_surface(cr, s, x, y);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

// Boards are counted across the grain from the canvas origin, not from x or y, so moving the area
// also moves where the seams fall in it. A plank of zero or less selects the default width, 58 for
// vertical boards and 34 for horizontal ones.
void wood(cairo_t* cr, int x, int y, int w, int h, const Colour& base, uint64_t seed, bool vertical, double plank) {
    const Noise n(seed), grain(seed ^ 0x5151);
    if (plank <= 0) plank = vertical ? 58 : 34;
    pixels(cr, x, y, w, h, [&](int px, int py) {
        const double along = vertical ? py : px, across = vertical ? px : py;
        const int board = static_cast<int>(std::floor(across / plank));
        const double inBoard = across - board * plank;
        // Each board samples the noise 137 units further along, so the grain does not run on
        // across a seam.
        const double offset = board * 137.0;
        // Dividing by 220 along the board but by 9 across it stretches the noise into long, thin
        // streaks; the sine adds wavy bands bent by the second noise.
        double g = grain.fbm((along + offset) / 220.0, across / 9.0, 3) * 0.5 +
                   std::sin((along + offset) / 37.0 + n.at(along / 90.0, across / 15.0) * 4.0) * 0.12;
        double v = 0.1 * n.fbm((along + offset) / 120.0, board * 3.1, 2) + g * 0.09;
        // Darker seams between boards, a soft highlight on each board's upper edge.
        const double seam = smoothstep(2.5, 0.0, inBoard) * 0.28 + smoothstep(plank - 2.0, plank, inBoard) * 0.18;
        const double light = smoothstep(6.0, 2.0, std::abs(inBoard - 4.0)) * 0.05;
        // Gives each board its own steady tone out of five, from -0.036 to 0.036 for boards
        // numbered from 0 up. Board 1 gives 7919 % 5 - 2 = 2, so it is 0.036 lighter.
        v += light - seam + ((board * 7919) % 5 - 2) * 0.018;
        return base.lighter(v);
    });
}

// Finds the brick under each pixel, then shades by the distance to that brick's nearest edge. Like
// wood, the courses are laid out from the canvas origin.
void stone(cairo_t* cr, int x, int y, int w, int h, const Colour& base, uint64_t seed, double bw, double bh) {
    const Noise n(seed), m(seed ^ 0x777);
    pixels(cr, x, y, w, h, [&](int px, int py) {
        const int row = static_cast<int>(std::floor(py / bh));
        // Odd rows move by half a brick, and a further 0 to 18 units keeps the joints from lining
        // up every second row. With bw = 60, row 1 shifts by 30 + 6 * 3 = 48.
        const double shift = (row % 2) * bw * 0.5 + (row * 13 % 7) * 3.0;
        const int col = static_cast<int>(std::floor((px + shift) / bw));
        const double lx = px + shift - col * bw, ly = py - row * bh;
        const double edge = std::min({lx, bw - lx, ly, bh - ly});
        const double mortar = smoothstep(3.5, 1.0, edge);
        // Hashing the row and column gives every pixel of a brick the same tone, from -0.08 to
        // just under 0.08; a remainder of 75 gives 0.04.
        const uint64_t hsh = hashName(std::to_string(row * 1000 + col));
        const double tone = ((hsh % 100) / 100.0 - 0.5) * 0.16;
        double v = tone + 0.09 * n.fbm(px / 30.0, py / 30.0, 4) + 0.05 * m.turbulence(px / 12.0, py / 12.0, 3);
        v -= 0.05 * smoothstep(8.0, 1.5, edge); // worn, rounded brick edges
        Colour c = base.lighter(v);
        return c.mix(base.lighter(-0.35), mortar * 0.8);
    });
}

// A larger scale spreads the patches wider, and amount sets how far they depart from the base
// colour; scale must not be zero.
void mottled(cairo_t* cr, int x, int y, int w, int h, const Colour& base, uint64_t seed, double scale, double amount) {
    const Noise n(seed);
    pixels(cr, x, y, w, h, [&](int px, int py) {
        const double v = n.fbm(px / scale, py / scale, 5) * amount;
        return base.lighter(v);
    });
}

void wallpaper(cairo_t* cr, int x, int y, int w, int h, const Colour& a, const Colour& b, double stripe,
               uint64_t seed) {
    const Noise n(seed);
    pixels(cr, x, y, w, h, [&](int px, int py) {
        // Adding 1000 stripes is 500 whole periods, so the pattern does not shift, yet fmod stays
        // non-negative for moderately negative px.
        const double s = std::fmod(px + 1000 * stripe, 2 * stripe) / stripe; // 0…2
        // Colour a fills s from 0.53 to 1.47 and b the rest, with a short blend between. For a
        // stripe of 40, a covers about 21 to 59 of every 80 units.
        const double t = smoothstep(0.0, 0.06, std::abs(s - 1.0) - 0.47);
        Colour c = a.mix(b, t);
        // A small diamond motif in the middle of the wide stripes.
        const double mx = std::fmod(px + 1000 * stripe, 2 * stripe) - stripe * 0.5;
        const double my = std::fmod(py + 1000.0, stripe * 1.6) - stripe * 0.8;
        if (s < 1.0 && std::abs(mx) + std::abs(my) * 0.7 < stripe * 0.18) c = c.mix(b.lighter(0.1), 0.55);
        return c.lighter(n.fbm(px / 80.0, py / 80.0, 3) * 0.05);
    });
}

// y is the line that objects stand on: the top face is the 7 units above it and the front edge the
// thick units below. The shadow and brackets are drawn first, so the board is painted after them.
void shelf(cairo_t* cr, double x0, double x1, double y, const Colour& woodc, uint64_t seed, double thick) {
    // Shadow on the wall under the board.
    cairo_save(cr);
    cairo_pattern_t* sh = cairo_pattern_create_linear(0, y + thick, 0, y + thick + 26);
    cairo_pattern_add_color_stop_rgba(sh, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(sh, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, x0 + 4, y + thick, x1 - x0 - 8, 26);
    cairo_set_source(cr, sh);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    cairo_restore(cr);
    // Brackets.
    for (double bx : {x0 + 40.0, x1 - 52.0}) {
        woodc.lighter(-0.35).use(cr);
        cairo_move_to(cr, bx, y + thick);
        cairo_line_to(cr, bx + 12, y + thick);
        cairo_line_to(cr, bx + 12, y + thick + 34);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // Top face (seen from slightly above), then the front edge.
    const int ix0 = static_cast<int>(x0), iw = static_cast<int>(x1 - x0);
    // A clip can only shrink, so each face needs its own save and restore; otherwise the front
    // edge would be cut by the clip of the top.
    cairo_save(cr);
    cairo_rectangle(cr, x0, y - 7, x1 - x0, 7);
    cairo_clip(cr);
    // The start is truncated to a whole pixel, so one extra row is painted and the clip trims it.
    // With y = 99.4 the wood covers 92 to 100 for a face from 92.4 to 99.4.
    wood(cr, ix0, static_cast<int>(y - 7), iw, 8, woodc.lighter(0.12), seed, false, 100);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, x0, y, x1 - x0, thick);
    cairo_clip(cr);
    // The changed seed gives the front edge a different grain from the top face.
    wood(cr, ix0, static_cast<int>(y), iw, static_cast<int>(thick) + 1, woodc, seed ^ 1, false, 100);
    verticalGradient(cr, x0, y, x1 - x0, thick, Colour(1, 1, 1, 0.18), Colour(0, 0, 0, 0.3));
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.2);
    woodc.lighter(-0.5).withAlpha(0.8).use(cr);
    cairo_rectangle(cr, x0 + 0.5, y - 6.5, x1 - x0 - 1, thick + 6);
    cairo_stroke(cr);
}

// y lies inside the top face, which reaches 46 units behind it and 14 in front, so objects placed
// at y stand on the table. Legs come first because the apron or cloth must cover their upper ends,
// which start at y + 30. A null cloth gives bare wood with an apron; otherwise the cloth replaces
// the apron.
void table(cairo_t* cr, double x0, double x1, double y, double floorY, const Colour& woodc, uint64_t seed,
           const Colour* cloth) {
    const double depthTop = 46; // the visible top face above the resting line's front
    // Legs.
    for (double lx : {x0 + 26.0, x1 - 50.0}) {
        cairo_save(cr);
        cairo_rectangle(cr, lx, y + 30, 24, floorY - y - 30);
        cairo_clip(cr);
        wood(cr, static_cast<int>(lx), static_cast<int>(y + 30), 24, static_cast<int>(floorY - y - 30),
             woodc.lighter(-0.15), seed ^ 9, true, 24);
        verticalGradient(cr, lx, y + 30, 24, floorY - y - 30, Colour(0, 0, 0, 0.35), Colour(0, 0, 0, 0.1));
        cairo_restore(cr);
    }
    // Top face, from the back edge (y − depthTop) to the front (y + 14).
    cairo_save(cr);
    // The back edge is 18 units shorter at each end, which makes the top recede.
    cairo_move_to(cr, x0 + 18, y - depthTop);
    cairo_line_to(cr, x1 - 18, y - depthTop);
    cairo_line_to(cr, x1, y + 14);
    cairo_line_to(cr, x0, y + 14);
    cairo_close_path(cr);
    cairo_clip(cr);
    wood(cr, static_cast<int>(x0), static_cast<int>(y - depthTop), static_cast<int>(x1 - x0),
         static_cast<int>(depthTop + 15), woodc.lighter(0.08), seed, false, 30);
    verticalGradient(cr, x0, y - depthTop, x1 - x0, depthTop + 14, Colour(0, 0, 0, 0.25), Colour(1, 1, 1, 0.06));
    cairo_restore(cr);
    if (cloth) {
        // A cloth over the top, hanging in soft folds over the front.
        cairo_save(cr);
        cairo_move_to(cr, x0 + 16, y - depthTop - 1);
        cairo_line_to(cr, x1 - 16, y - depthTop - 1);
        cairo_line_to(cr, x1 + 4, y + 14);
        // A span of 460 gives 10 folds. A cloth needs a span of at least 46, since folds is the
        // divisor below.
        const int folds = static_cast<int>((x1 - x0) / 46);
        // Runs from right to left to carry on the outline from the right-hand corner. Even points
        // hang to y + 78 and odd ones to y + 88, which makes the uneven hem.
        for (int i = folds; i >= 0; --i) {
            const double fx = x0 - 4 + (x1 - x0 + 8) * i / folds;
            cairo_line_to(cr, fx, y + 78 + (i % 2) * 10);
        }
        cairo_line_to(cr, x0 - 4, y + 14);
        cairo_close_path(cr);
        cloth->use(cr);
        // The path is preserved so that the same outline becomes the clip for the fold shading.
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        for (int i = 0; i <= folds; ++i) {
            const double fx = x0 + (x1 - x0) * i / folds;
            cairo_pattern_t* p = cairo_pattern_create_linear(fx - 23, 0, fx + 23, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.0);
            cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0.16);
            cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.0);
            // The bands reach y + 94, past the lowest hem point at y + 88, and the clip cuts them
            // to the cloth.
            cairo_rectangle(cr, fx - 23, y + 14, 46, 80);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        verticalGradient(cr, x0 - 10, y - depthTop, x1 - x0 + 20, depthTop + 14, Colour(0, 0, 0, 0.18),
                         Colour(1, 1, 1, 0.08));
        cairo_restore(cr);
    } else {
        // Apron under the top.
        cairo_save(cr);
        cairo_rectangle(cr, x0 + 4, y + 14, x1 - x0 - 8, 22);
        cairo_clip(cr);
        wood(cr, static_cast<int>(x0), static_cast<int>(y + 14), static_cast<int>(x1 - x0), 23, woodc.lighter(-0.1),
             seed ^ 3, false, 30);
        verticalGradient(cr, x0, y + 14, x1 - x0, 22, Colour(0, 0, 0, 0.1), Colour(0, 0, 0, 0.45));
        cairo_restore(cr);
    }
}

// Every star takes the same number of random draws, so raising count keeps the earlier stars in
// place, while adding a draw would move those after it. Stars fade towards the horizon, down to
// 40% of their alpha at the bottom edge.
void stars(cairo_t* cr, double x, double y, double w, double h, int count, uint64_t seed, double alpha) {
    Random r(seed);
    for (int i = 0; i < count; ++i) {
        const double sx = x + r.uniform() * w, sy = y + r.uniform() * h;
        // Multiplying two draws favours small stars in the range 0.5 to 2.7. The cross and glow
        // need a size above 1.9, hence a product above about 0.64.
        const double size = 0.5 + r.uniform() * r.uniform() * 2.2;
        const double a = alpha * (0.35 + 0.65 * r.uniform()) * (1.0 - 0.6 * (sy - y) / h);
        if (size > 1.9) {
            glow(cr, sx, sy, size * 5, Colour(1, 1, 0.9, a * 0.35), true);
            cairo_set_source_rgba(cr, 1, 1, 0.95, a);
            cairo_set_line_width(cr, 0.8);
            cairo_move_to(cr, sx - size * 3, sy);
            cairo_line_to(cr, sx + size * 3, sy);
            cairo_move_to(cr, sx, sy - size * 3);
            cairo_line_to(cr, sx, sy + size * 3);
            cairo_stroke(cr);
        }
        cairo_set_source_rgba(cr, 1, 1, 0.95, a);
        cairo_arc(cr, sx, sy, size * 0.7, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Both halos go down before the disc so that it covers their bright centres. The gradient's inner
// circle is set up and to the left, which places the light there. The craters are seeded from the
// position, so moving the moon can rearrange them.
void moon(cairo_t* cr, double cx, double cy, double r, const Colour& c, const Colour& halo) {
    glow(cr, cx, cy, r * 4.5, halo.withAlpha(halo.a * 0.5), true);
    glow(cr, cx, cy, r * 2.0, halo, true);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, c.r + 0.1), std::min(1.0, c.g + 0.1),
                                     std::min(1.0, c.b + 0.1));
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.85, c.g * 0.85, c.b * 0.85);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A few soft craters.
    Random rnd(static_cast<uint64_t>(cx * 31 + cy));
    for (int i = 0; i < 7; ++i) {
        // A centre at most 0.7 r out and a radius of at most 0.19 r keep each crater within the
        // disc.
        const double a = rnd.uniform() * 2 * M_PI, d = rnd.uniform() * r * 0.7;
        cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * (0.07 + rnd.uniform() * 0.12), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, c.r * 0.7, c.g * 0.7, c.b * 0.75, 0.22);
        cairo_fill(cr);
    }
}

// The ridge follows a one-dimensional slice of the noise and lies between base - amp and base
// while the noise stays within -1 to 1. Everything from there down to h is filled, so paint
// distant ranges first.
void hills(cairo_t* cr, double base, double amp, double freq, const Colour& c, uint64_t seed, int w, int h) {
    const Noise n(seed);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= w; x += 4) cairo_line_to(cr, x, base - amp * (0.5 + 0.5 * n.fbm(x * freq, 0.37, 3)));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    c.use(cr);
    cairo_fill(cr);
}

void pines(cairo_t* cr, double y, double minH, double maxH, const Colour& c, uint64_t seed, int count, int w) {
    Random r(seed);
    c.use(cr);
    for (int i = 0; i < count; ++i) {
        // Each tree gets its own slot with a random place in it, which avoids large gaps: with w =
        // 800 and 10 trees, tree 3 stands between 240 and 320.
        const double x = (i + r.uniform()) * w / count;
        const double th = minH + r.uniform() * (maxH - minH), tw = th * (0.32 + r.uniform() * 0.1);
        const int tiers = 4;
        for (int k = 0; k < tiers; ++k) {
            // For a tree of 100 the tiers start at 0, 21.25, 42.5 and 63.75 above y, each narrower
            // by a fifth of the bottom width. The top tier's tip ends at 63.75 + 42 = 105.75,
            // slightly above th.
            const double ty = y - th * k / tiers * 0.85, tw2 = tw * (1.0 - k * 0.2);
            cairo_move_to(cr, x - tw2 / 2, ty);
            cairo_line_to(cr, x, ty - th * 0.42);
            cairo_line_to(cr, x + tw2 / 2, ty);
            cairo_close_path(cr);
        }
        cairo_rectangle(cr, x - th * 0.03, y - 2, th * 0.06, 8);
        // Tiers and trunk are filled as one path, so a translucent colour does not darken where
        // they overlap.
        cairo_fill(cr);
    }
}

void clouds(cairo_t* cr, int y, int h, const Colour& c, double cover, uint64_t seed, int w) {
    const Noise n(seed);
    pixels(cr, 0, y, w, h, [&](int px, int py) {
        const double t = static_cast<double>(py - y) / h;
        // The sine is zero at the top and bottom of the strip, so clouds fade out before its
        // edges.
        const double band = std::sin(t * M_PI);
        const double v = n.fbm(px / 170.0, py / 55.0, 5) * 0.5 + 0.5;
        // With cover = 0.4, noise below 0.6 stays clear and from 0.85 up is at full alpha; a
        // higher cover lowers both limits.
        const double a = smoothstep(1.0 - cover, 1.0 - cover + 0.25, v) * band;
        return c.withAlpha(c.a * a);
    });
}

// Draws nested shapes from the outside in, each covering the middle of the last, and finishes with
// the view, the bars and the sill. The view callback draws with its origin at the opening's top
// left corner and is given the opening's size.
void window(cairo_t* cr, double x, double y, double w, double h, const Colour& frame,
            const std::function<void(cairo_t*, double, double)>& view, bool arched) {
    // A negative inset grows the shape, which gives the reveal and frame around the opening.
    auto path = [&](double inset) {
        const double ix = x + inset, iy = y + inset, iw = w - 2 * inset, ih = h - 2 * inset;
        if (arched) {
            // The arch is a half circle as wide as the opening, so its sides start iw / 2 below
            // the top; the height should be at least half the width.
            cairo_move_to(cr, ix, iy + iw / 2);
            cairo_arc(cr, ix + iw / 2, iy + iw / 2, iw / 2, M_PI, 2 * M_PI);
            cairo_line_to(cr, ix + iw, iy + ih);
            cairo_line_to(cr, ix, iy + ih);
            cairo_close_path(cr);
        } else {
            cairo_rectangle(cr, ix, iy, iw, ih);
        }
    };
    // Deep reveal around the opening.
    path(-14);
    frame.lighter(-0.45).use(cr);
    cairo_fill(cr);
    path(-8);
    frame.use(cr);
    cairo_fill(cr);
    // The clip holds the view inside the opening, and the restore drops both that clip and any
    // state the callback changed.
    cairo_save(cr);
    path(0);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    view(cr, w, h);
    cairo_restore(cr);
    // Glazing bars and a gleam on the glass.
    cairo_save(cr);
    // The earlier restore removed the clip, so it is set again; the bars run to the bounding box
    // and an arch trims them.
    path(0);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
    cairo_move_to(cr, x + w * 0.15, y + h);
    cairo_line_to(cr, x + w * 0.55, y);
    cairo_line_to(cr, x + w * 0.7, y);
    cairo_line_to(cr, x + w * 0.3, y + h);
    cairo_fill(cr);
    frame.use(cr);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_move_to(cr, x, y + h * 0.55);
    cairo_line_to(cr, x + w, y + h * 0.55);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Stroked outside the clip, so the 3-unit line straddles the edge and covers the join between
    // glass and frame.
    path(0);
    cairo_set_line_width(cr, 3);
    frame.lighter(0.2).use(cr);
    cairo_stroke(cr);
    // Sill.
    cairo_rectangle(cr, x - 20, y + h + 4, w + 40, 14);
    frame.lighter(0.1).use(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, x - 20, y + h + 14, w + 40, 6);
    frame.lighter(-0.4).use(cr);
    cairo_fill(cr);
}

} // namespace artgen::paint
