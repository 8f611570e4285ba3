// The larger interface pictures: the menu illustration, the paper tile, the loading picture.
#include <cairo.h>

#include <cmath>

#include "common/Noise.h"
#include "ui/Draw.h"
#include "ui/Icons.h"

namespace artgen::ui {

namespace {
constexpr double PI = M_PI;

// Fills a ridge from its crest down to the bottom edge. The two sine weights add up to 1, so the
// crest stays between base - amp and base + amp, and the gradient, which begins at base - amp, has
// its lightest end at or above the highest point.
void hill(cairo_t* cr, double w, double h, double base, double amp, double phase, double freq, Colour top,
          Colour bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    // A step of 8 divides the 1280 used here, so the last sample lands exactly on the right edge.
    // With a width such as 1283 it would stop at 1280, and the line to the bottom corner would
    // leave a thin slanting gap at the side.
    for (int x = 0; x <= static_cast<int>(w); x += 8) {
        // The second wave is 2.3 times as fast, which keeps the ridge from looking like one plain
        // sine. With freq 0.006 the main wave is about 1047 units long and the second about 455,
        // so a width of 1280 shows little more than one main wave.
        const double y = base - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.3 + phase * 1.7));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, base - amp, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Sets no colour of its own: the caller must choose the source first. The wing tips lie 26 units
// to either side, so a scale of 1.5 gives a bat 78 wide. y grows downwards, so flap 0.8 lifts the
// tips to -15.6 and flap -0.6 lets them hang at 1.2.
void bat(cairo_t* cr, double x, double y, double s, double flap) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    const double up = flap;
    cairo_move_to(cr, 0, 0);
    // One set of curves serves both wings: side mirrors the x values, and the closed outlines meet
    // at the middle line.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 0, -2);
        cairo_curve_to(cr, side * 6, -8 - up * 6, side * 16, -12 - up * 10, side * 26, -6 - up * 12);
        cairo_curve_to(cr, side * 22, -2, side * 20, 2, side * 18, 4);
        cairo_curve_to(cr, side * 15, 1, side * 12, 1, side * 10, 5);
        cairo_curve_to(cr, side * 8, 2, side * 5, 2, 0, 6);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, 4, 0, 2 * PI);
    cairo_fill(cr);
    // The two ears are left open, since cairo_fill closes a subpath by itself.
    cairo_move_to(cr, -3, -3);
    cairo_line_to(cr, -3.5, -8);
    cairo_line_to(cr, -1, -4);
    cairo_move_to(cr, 3, -3);
    cairo_line_to(cr, 3.5, -8);
    cairo_line_to(cr, 1, -4);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

// Paints strictly from back to front, so the order of the blocks is the order of depth. Stars,
// clouds, fireflies and grass all draw from the same rnd in turn: one more or one fewer draw in an
// early block changes the random layout of the blocks after it.
Image drawMenuPicture(const CookContext& ctx, Random& rnd) {
    // 1280 × 720: shown 800 high, so a 16:9 screen sees it whole. The left 45 % stays calm for the
    // menu entries; the witch's house stands on its hill to the right under a big moon.
    const int W = 1280, H = 720;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // Night sky: deep violet at the top to teal at the horizon.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.09, 0.05, 0.2);
    cairo_pattern_add_color_stop_rgb(sky, 0.5, 0.16, 0.15, 0.36);
    cairo_pattern_add_color_stop_rgb(sky, 0.85, 0.15, 0.42, 0.48);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.2, 0.55, 0.55);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Stars.
    for (int i = 0; i < 160; ++i) {
        const double x = rnd.range(0, W), y = rnd.range(0, H * 0.6), r = rnd.range(0.6, 2.0);
        cairo_arc(cr, x, y, r, 0, 2 * PI);
        // Stars fade towards the horizon. They reach down to 0.6 of the height while the fade
        // would end at 0.7, so the factor runs from 1 to about 0.14 (1 - 432 / 504) and never
        // turns negative.
        cairo_set_source_rgba(cr, 1, 0.97, 0.85, rnd.range(0.35, 0.95) * (1 - y / (H * 0.7)));
        cairo_fill(cr);
    }
    for (int i = 0; i < 7; ++i) {
        const double x = rnd.range(W * 0.05, W * 0.95), y = rnd.range(20, H * 0.4);
        starPath(cr, x, y, rnd.range(5, 9), 1.3, 4, 0);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.8);
        cairo_fill(cr);
    }
    // The moon with a wide glow.
    const double mx = W * 0.76, my = H * 0.3, mr = 118;
    // The halo runs out to 3.6 radii, about 425 pixels. Beyond its circles a radial pattern
    // continues its end colours: outside, the last stop is fully transparent, so cairo_paint can
    // cover the whole canvas without tinting the far sky.
    cairo_pattern_t* glow = cairo_pattern_create_radial(mx, my, mr * 0.8, mx, my, mr * 3.6);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.75, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 0.4, 0.9, 0.85, 0.75, 0.12);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.8, 0.8, 0.9, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, mx, my, mr, 0, 2 * PI);
    // The bright centre sits 30 up and 30 left of the disc's middle, which makes the moon look
    // round. The small circle has to stay inside the large one: 42 + 10 is well under 118.
    cairo_pattern_t* moon = cairo_pattern_create_radial(mx - 30, my - 30, 10, mx, my, mr);
    cairo_pattern_add_color_stop_rgb(moon, 0, 1, 0.99, 0.9);
    cairo_pattern_add_color_stop_rgb(moon, 1, 0.96, 0.88, 0.66);
    cairo_set_source(cr, moon);
    cairo_fill(cr);
    cairo_pattern_destroy(moon);
    const double craters[][3] = {{-35, -20, 18}, {30, 25, 24}, {40, -40, 12}, {-20, 45, 10}, {-55, 20, 9}};
    for (const auto& k : craters) {
        // Offsets from the moon's middle, then a radius. The farthest crater edge lies about 69
        // from the middle, so no crater crosses the rim at 118; none is clipped, so new ones must
        // keep inside it too.
        cairo_arc(cr, mx + k[0], my + k[1], k[2], 0, 2 * PI);
        cairo_set_source_rgba(cr, 0.8, 0.7, 0.5, 0.25);
        cairo_fill(cr);
    }
    // Wisps of cloud across the moon.
    Noise cloud(rnd.next());
    for (int band = 0; band < 3; ++band) {
        const double y0 = H * (0.24 + band * 0.09);
        for (int x = 0; x < W; x += 6) {
            // Each band reads its own row of the noise, 3.1 apart, so the three do not share a
            // shape. Values under 0.05 are left out and make the gaps between wisps.
            const double n = cloud.fbm(x * 0.004, band * 3.1, 4);
            if (n < 0.05) continue;
            // A wisp is built from many faint, overlapping discs. For n = 0.5 a disc has radius 27
            // and alpha 0.045; with a step of 6 about nine of them cover a point, which adds up to
            // roughly 0.34. That is why the alpha is capped as low as 0.06.
            cairo_arc(cr, x, y0 + n * 30, 14 + n * 26, 0, 2 * PI);
            cairo_set_source_rgba(cr, 0.6, 0.6, 0.8, std::min(0.06, n * 0.09));
            cairo_fill(cr);
        }
    }
    // Far hills, then the house's hill.
    hill(cr, W, H, H * 0.78, 30, 0.5, 0.006, Colour::hex(0x2B4A5E), Colour::hex(0x1C3344));
    // The nearer range must come second to cover the foot of the first. Its crest is never higher
    // than y = 595 (619 - 24), and the far crest never lower than 592 (562 + 30), so the far ridge
    // stays visible across the full width.
    hill(cr, W, H, H * 0.86, 24, 2.0, 0.009, Colour::hex(0x1E3A3F), Colour::hex(0x12252A));
    // The house's hill on the right.
    cairo_new_path(cr);
    cairo_move_to(cr, W * 0.42, H);
    // The hill tops out at 0.78 of the width and 0.6 of the height, the level on which the house
    // is set below.
    cairo_curve_to(cr, W * 0.55, H * 0.8, W * 0.62, H * 0.62, W * 0.78, H * 0.6);
    cairo_curve_to(cr, W * 0.9, H * 0.6, W * 0.98, H * 0.68, W, H * 0.7);
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    cairo_pattern_t* hp = cairo_pattern_create_linear(0, H * 0.6, 0, H);
    cairo_pattern_add_color_stop_rgb(hp, 0, 0.13, 0.24, 0.22);
    cairo_pattern_add_color_stop_rgb(hp, 1, 0.05, 0.1, 0.1);
    cairo_set_source(cr, hp);
    cairo_fill(cr);
    cairo_pattern_destroy(hp);
    // Moonlit rim on the hill.
    cairo_move_to(cr, W * 0.6, H * 0.68);
    // A separate curve laid along the hill's edge, because cairo_fill has already dropped the
    // hill's path. It ends at the same summit point; if the hill is reshaped, this curve has to
    // follow by hand.
    cairo_curve_to(cr, W * 0.66, H * 0.61, W * 0.72, H * 0.6, W * 0.78, H * 0.6);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.7, 0.85, 0.8, 0.35);
    cairo_stroke(cr);

    // The witch's house: a crooked tower with a pointed hat roof, lit windows and a round door.
    const double hx = W * 0.79, hy = H * 0.6;
    const Colour wall = Colour::hex(0x2A2238), wallLit = Colour::hex(0x4A3A56), roof = Colour::hex(0x1A1426);
    cairo_save(cr);
    // From here to the matching restore, the origin is the middle of the house's foot and heights
    // are negative. The rotation leans the house about 1.7 degrees to the left, which puts the
    // roof tip, (62, -392) here, near (1061, 38) in the picture, still below its top edge.
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, -0.03);
    // body
    cairo_move_to(cr, -70, 4);
    cairo_line_to(cr, -62, -150);
    cairo_line_to(cr, 58, -158);
    cairo_line_to(cr, 72, 4);
    cairo_close_path(cr);
    cairo_pattern_t* wp = cairo_pattern_create_linear(-70, 0, 72, 0);
    cairo_pattern_add_color_stop_rgb(wp, 0, wall.r, wall.g, wall.b);
    // The wall is fully lit from 0.8 of its width on; the pattern keeps its last colour for the
    // rest.
    cairo_pattern_add_color_stop_rgb(wp, 0.8, wallLit.r, wallLit.g, wallLit.b);
    cairo_set_source(cr, wp);
    cairo_fill(cr);
    cairo_pattern_destroy(wp);
    // upper storey leaning
    cairo_move_to(cr, -54, -150);
    cairo_line_to(cr, -40, -250);
    cairo_line_to(cr, 48, -256);
    cairo_line_to(cr, 56, -156);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, wallLit.r * 0.9, wallLit.g * 0.9, wallLit.b * 0.9);
    cairo_fill(cr);
    // hat roof with a bent tip
    cairo_move_to(cr, -78, -240);
    cairo_curve_to(cr, -30, -270, -10, -330, 10, -390);
    cairo_curve_to(cr, 20, -400, 50, -405, 62, -392);
    cairo_curve_to(cr, 40, -390, 30, -380, 28, -360);
    cairo_curve_to(cr, 35, -320, 55, -275, 84, -248);
    cairo_close_path(cr);
    roof.use(cr);
    cairo_fill(cr);
    // roof brim
    cairo_save(cr);
    cairo_translate(cr, 3, -246);
    // An ellipse made from a unit circle. The restore that follows returns to the house's tilted
    // space, not the picture's, and leaves the path as it is. The brim spans -87 to 93 and hides
    // the roof's lower corners at -78 and 84.
    cairo_scale(cr, 90, 14);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.12, 0.09, 0.18);
    cairo_fill(cr);
    // hat band in magenta
    cairo_move_to(cr, -48, -262);
    cairo_curve_to(cr, -10, -276, 30, -276, 58, -262);
    cairo_line_to(cr, 52, -250);
    cairo_curve_to(cr, 25, -262, -10, -262, -44, -250);
    cairo_close_path(cr);
    palette::MAGENTA.lighter(-0.2).use(cr);
    cairo_fill(cr);
    // chimney
    cairo_rectangle(cr, 30, -215, 18, 50);
    cairo_set_source_rgb(cr, 0.2, 0.15, 0.24);
    cairo_fill(cr);
    // windows with warm light
    auto window = [&](double x, double y, double w, double h) {
        // (x, y) is the window's middle. The halo comes first so that the pane covers its centre;
        // at 2.6 widths (73 for a 28-wide window) it spills over the wall and onto the sky.
        cairo_pattern_t* wg = cairo_pattern_create_radial(x, y, 2, x, y, w * 2.6);
        cairo_pattern_add_color_stop_rgba(wg, 0, 1, 0.8, 0.35, 0.5);
        cairo_pattern_add_color_stop_rgba(wg, 1, 1, 0.7, 0.3, 0);
        cairo_set_source(cr, wg);
        cairo_arc(cr, x, y, w * 2.6, 0, 2 * PI);
        cairo_fill(cr);
        cairo_pattern_destroy(wg);
        // A corner radius of 0.45 widths is just under half, so the top and bottom look arched; at
        // more than half, the corners would overlap.
        roundedRect(cr, x - w / 2, y - h / 2, w, h, w * 0.45);
        cairo_set_source_rgb(cr, 1, 0.82, 0.42);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.15, 0.1, 0.15);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, x, y - h / 2);
        cairo_line_to(cr, x, y + h / 2);
        cairo_move_to(cr, x - w / 2, y);
        cairo_line_to(cr, x + w / 2, y);
        cairo_stroke(cr);
    };
    window(-28, -110, 28, 36);
    window(30, -100, 26, 32);
    window(4, -205, 30, 34);
    // door
    cairo_move_to(cr, -14, 4);
    cairo_line_to(cr, -14, -36);
    // The half circle begins at (-14, -36), exactly where the left side of the door ends, goes
    // over the top and comes down at (18, -36), so the sides and the arch join without a step.
    cairo_arc(cr, 2, -36, 16, PI, 2 * PI);
    cairo_line_to(cr, 18, 4);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.55, 0.3, 0.15);
    cairo_fill(cr);
    cairo_restore(cr);
    // Chimney smoke curling up.
    for (int i = 0; i < 9; ++i) {
        const double t = i / 8.0;
        // In picture coordinates again, so the house's tilt no longer applies. The puffs climb
        // from (1056, 202) with radius 10 to y = 42 with radius 30, swaying with the sine. Alpha
        // falls from 0.16 to 0, so the ninth puff leaves no mark.
        cairo_arc(cr, hx + 45 + 30 * std::sin(t * 4) + t * 40, hy - 230 - t * 160, 10 + t * 20, 0, 2 * PI);
        cairo_set_source_rgba(cr, 0.75, 0.8, 0.9, 0.16 * (1 - t));
        cairo_fill(cr);
    }
    // A bare crooked tree on the left of the house.
    cairo_set_source_rgb(cr, 0.06, 0.09, 0.11);
    // Round caps soften the ends of trunk and branches. Nothing later in this function resets
    // them, so the grass blades are drawn with them too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double tx = W * 0.62, ty = H * 0.74;
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, tx, ty + 10);
    cairo_curve_to(cr, tx + 5, ty - 50, tx - 20, ty - 90, tx - 10, ty - 150);
    cairo_stroke(cr);
    // Start and end of a branch, measured from the foot of the tree. The last two rows are twigs
    // that start near the tips of the first two branches, so moving those means moving the twigs
    // as well.
    const double branches[][4] = {{-10, -150, -70, -190}, {-14, -110, 40, -160},  {-5, -70, -50, -95},
                                  {-10, -150, 10, -215},  {-60, -180, -95, -185}, {30, -150, 60, -170}};
    // The 6 is the number of rows above and must grow with the table. The row also sets the
    // thickness, from 7 for the first to 3.5 for the last, so twigs belong at the end.
    for (int i = 0; i < 6; ++i) {
        cairo_set_line_width(cr, 7 - i * 0.7);
        cairo_move_to(cr, tx + branches[i][0], ty + branches[i][1]);
        // The second control point lies 15 straight below the tip, so a branch ends pointing
        // upwards whatever way it set out.
        cairo_curve_to(cr, tx + (branches[i][0] + branches[i][2]) / 2, ty + branches[i][1] - 10, tx + branches[i][2],
                       ty + branches[i][3] + 15, tx + branches[i][2], ty + branches[i][3]);
        cairo_stroke(cr);
    }
    // Pumpkins on the hill, glowing.
    struct P {
        // The point the glow is centred on, and a scale on a pumpkin of 320 × 280.
        double x, y, s;
    };
    const P pumpkins[] = {{W * 0.66, H * 0.8, 0.42},
                          {W * 0.71, H * 0.84, 0.3},
                          {W * 0.9, H * 0.76, 0.36},
                          {W * 0.55, H * 0.9, 0.5},
                          {W * 0.96, H * 0.86, 0.28}};
    for (const P& p : pumpkins) {
        // Drawn at its final size rather than scaled afterwards. The casts cut off fractions:
        // scale 0.42 gives 134 × 117.
        const Image img = drawPumpkin(static_cast<int>(320 * p.s), static_cast<int>(280 * p.s), true);
        cairo_pattern_t* g = cairo_pattern_create_radial(p.x, p.y, 0, p.x, p.y, 150 * p.s);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.6, 0.1, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.5, 0.1, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, p.x, p.y, 150 * p.s, 0, 2 * PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // The glow is already down, so it stays behind the pumpkin. The anchor lies 60 % down the
        // image: the one at y = 648, 140 high, covers 564 to 704 and stays inside the picture.
        c.drawImage(img, p.x - img.width() / 2.0, p.y - img.height() * 0.6);
    }
    // Bats over the moon.
    cairo_set_source_rgb(cr, 0.05, 0.04, 0.09);
    // Place as fractions of width and height, then scale and flap.
    const double bats[][4] = {{0.68, 0.18, 1.5, 0.2},
                              {0.74, 0.12, 1.1, -0.6},
                              {0.86, 0.22, 1.3, 0.8},
                              {0.58, 0.3, 0.9, -0.2},
                              {0.93, 0.1, 0.8, 0.4}};
    for (const auto& b : bats) bat(cr, W * b[0], H * b[1], b[2], b[3]);
    // A winding path climbs to the door, and fireflies drift over the meadow on the left.
    cairo_move_to(cr, W * 0.5, H);
    // Up the left edge, across the top, and down the right edge. The path narrows from 179 pixels
    // at the bottom to 38 at the house, which gives it depth.
    cairo_curve_to(cr, W * 0.62, H * 0.9, W * 0.66, H * 0.8, W * 0.77, H * 0.62);
    cairo_line_to(cr, W * 0.8, H * 0.62);
    cairo_curve_to(cr, W * 0.72, H * 0.8, W * 0.7, H * 0.92, W * 0.64, H);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.55, 0.5, 0.4, 0.35);
    cairo_fill(cr);
    for (int i = 0; i < 34; ++i) {
        const double x = rnd.range(W * 0.03, W * 0.62), y = rnd.range(H * 0.55, H * 0.97), r = rnd.range(1.5, 3.2);
        // A firefly is only a glow: for r = 2 the halo is 10 wide in radius and has lost most of
        // its light by 2.5.
        cairo_pattern_t* f = cairo_pattern_create_radial(x, y, 0, x, y, r * 5);
        cairo_pattern_add_color_stop_rgba(f, 0, 0.95, 1, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgba(f, 0.25, 0.8, 1, 0.4, 0.35);
        cairo_pattern_add_color_stop_rgba(f, 1, 0.6, 1, 0.3, 0);
        cairo_set_source(cr, f);
        cairo_arc(cr, x, y, r * 5, 0, 2 * PI);
        cairo_fill(cr);
        cairo_pattern_destroy(f);
    }
    // Grass tufts along the bottom and a soft vignette.
    for (int i = 0; i < 220; ++i) {
        // The blade stands on the bottom edge; the two random heights together make it between 6
        // and 60 tall.
        const double x = rnd.range(0, W), y = H - rnd.range(0, 40);
        cairo_move_to(cr, x, H);
        cairo_line_to(cr, x + rnd.range(-6, 6), y - rnd.range(6, 20));
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0.03, 0.08, 0.08, 0.9);
        cairo_stroke(cr);
    }
    // Clear inside the inner circle of 216 and darker outwards. The outer radius of 1024 reaches
    // past the corners, so even the left ones, the farthest away, get an alpha of about 0.32 and
    // not the full 0.45.
    cairo_pattern_t* v = cairo_pattern_create_radial(W * 0.55, H * 0.45, H * 0.3, W * 0.55, H * 0.5, W * 0.8);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.05, 0.45);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    // The logo over the calm sky left of the moon. The menu shows this picture right-aligned: a 4:3
    // screen sees it from 320 px on, and the widest screens show its first 448 px again in mirror
    // image at their left. Between 450 px and the moon's halo the logo is whole, and never mirrored,
    // on every screen shape.
    const Image logo = drawLogo(ctx, 300);
    // Placed after the vignette so that it is not dimmed. Centred on 600, a logo 300 wide spans
    // 450 to 750; a wider one needs a new centre, or its left end slips into the mirrored strip.
    c.drawImage(logo, 600 - logo.width() / 2.0, 16);
    return c.image();
}

// Everything random here derives from a_seed. The tile has to match itself at opposite edges, and
// both layers see to that separately: the noise by its period, the fibres by being drawn again
// across the borders.
Image drawPaper(int a_size, uint64_t a_seed) {
    // Light, nearly neutral paper (the game tints it): soft mottling and a fine grain from periodic
    // noise, and a felt of short curved fibres drawn wrapped around the edges, so the tile repeats
    // without a seam.
    Noise mottle(a_seed, 4), grain(a_seed ^ 0x9e3779b9u, 128);
    Image base(a_size, a_size);
    for (int y = 0; y < a_size; ++y) {
        for (int x = 0; x < a_size; ++x) {
            // u and v run from 0 to just short of 1, so the pixel after the last one would be the
            // first of the next tile. The factors 4 and 128 below equal the second arguments of
            // the two Noise objects and have to change together with them, or a seam appears.
            const double u = static_cast<double>(x) / a_size, v = static_cast<double>(y) / a_size;
            const double l =
                std::clamp(0.9 + 0.045 * mottle.fbm(u * 4, v * 4, 4) + 0.014 * grain.at(u * 128, v * 128), 0.0, 1.0);
            uint8_t* p = base.pixel(x, y);
            // The clamp keeps l within 0 to 1, so these casts cannot wrap. The falling factors
            // warm the grey slightly: l = 0.9 gives 230, 227, 221.
            p[0] = static_cast<uint8_t>(std::lround(l * 255));
            p[1] = static_cast<uint8_t>(std::lround(l * 252));
            p[2] = static_cast<uint8_t>(std::lround(l * 246));
            p[3] = 255;
        }
    }
    Canvas c(a_size, a_size);
    c.drawImage(base, 0, 0);
    cairo_t* cr = c.cr();
    Random rnd(a_seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // One fibre for every 180 pixels keeps the density equal at any size; a tile of 512 gets 1456.
    const int fibres = a_size * a_size / 180;
    for (int i = 0; i < fibres; ++i) {
        const double x = rnd.range(0, a_size), y = rnd.range(0, a_size);
        // All random values of a fibre are drawn before the copies below. Drawn inside the loops,
        // they would make the copies differ, and a fibre cut by one edge would not continue at the
        // other.
        const double angle = rnd.range(0, 2 * PI), len = rnd.range(6, 34), bend = rnd.range(-0.5, 0.5) * len;
        const double dx = std::cos(angle) * len, dy = std::sin(angle) * len;
        const bool dark = rnd.chance(0.7);
        const double alpha = rnd.range(0.03, 0.09);
        const double width = rnd.range(0.5, 1.3);
        // The fibre is repeated at the eight neighbouring tile positions. One that starts 5 pixels
        // before the right edge and runs out over it is completed by the copy starting at -5.
        for (int oy = -1; oy <= 1; ++oy) {
            for (int ox = -1; ox <= 1; ++ox) {
                const double sx = x + ox * a_size, sy = y + oy * a_size;
                // Skips copies that cannot touch the tile. The curve and its control points stay
                // within len of the start, so a fibre reaches at most 34 plus half its width; 40
                // covers that and must grow if the fibres do.
                if (sx + 40 < 0 || sy + 40 < 0 || sx - 40 > a_size || sy - 40 > a_size) continue;
                cairo_move_to(cr, sx, sy);
                // (-dy / len, dx / len) is the unit vector across the fibre, so both control
                // points are pushed sideways by bend and the middle bows out by three quarters of
                // it. len is at least 6, so the division is sound.
                cairo_curve_to(cr, sx + dx * 0.3 - dy / len * bend, sy + dy * 0.3 + dx / len * bend,
                               sx + dx * 0.7 - dy / len * bend, sy + dy * 0.7 + dx / len * bend, sx + dx, sy + dy);
                if (dark)
                    cairo_set_source_rgba(cr, 0.45, 0.42, 0.38, alpha);
                else
                    cairo_set_source_rgba(cr, 1, 1, 1, alpha * 2);
                cairo_set_line_width(cr, width);
                cairo_stroke(cr);
            }
        }
    }
    return c.image();
}

Image drawLoading(const CookContext& ctx) {
    // The logo with a bubbling cauldron beside it and three glowing dots below: the name needs no
    // translation. Drawn at the size it is shown (device pixels); the game puts its top at 70 % of
    // the screen's height, so it stays low.
    const int W = 640, H = 200;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // Pictures are picked by position, not by name, so this depends on the order in which
    // drawCauldron() lists them.
    const std::vector<NamedImage> cauldron = drawCauldron();
    const double cw = 150, ch = cw * cauldron[0].second.height() / cauldron[0].second.width();
    // Comes to 200 - 134 - 14 = 52.
    const double cx = 8, cy = H - cw * 268.0 / 300 - 14;
    c.drawImage(cauldron[0].second, cx, cy, cw, ch);
    c.drawImage(cauldron[1].second, cx, cy, cw, ch);
    // Bubbles rising from the brew.
    const double mouth = cy + cw * 92.0 / 300, mid = cx + cw / 2;
    const double bubbles[][3] = {{-22, -8, 6}, {4, -26, 8}, {24, -12, 5}, {-6, -48, 5}, {16, -60, 4}};
    for (const auto& b : bubbles) {
        cairo_arc(cr, mid + b[0], mouth + b[1], b[2], 0, 2 * PI);
        cairo_set_source_rgba(cr, 0.75, 1, 0.6, 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    const Image logo = drawLogo(ctx, 470);
    // The logo starts at 162 and, 470 wide, ends at 632 of 640, so there is little room to widen
    // it or the cauldron.
    const double lx = cx + cw + 4, ly = 4;
    c.drawImage(logo, lx, ly);
    // Three dots under the name, growing to the right.
    for (int i = 0; i < 3; ++i) {
        // Dots stand at x = 363, 397 and 431 under the logo's middle. The limit of 184 keeps them
        // in the picture when the logo is tall; min needs its type spelled out because H - 16 is
        // an int and the other side a double.
        const double x = lx + logo.width() / 2.0 + (i - 1) * 34, y = std::min<double>(H - 16, ly + logo.height() + 8),
                     r = 4 + i * 1.5;
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 2.5);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.8, 1, 0.7, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.4, 0.5, 0.95, 0.5, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.9, 0.4, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, r * 2.5, 0, 2 * PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    return c.image();
}

} // namespace artgen::ui
