// The outdoor places.
#include <cairo.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/Noise.h"
#include "common/Random.h"
#include "paint/Paint.h"
#include "scenes/Decor.h"
#include "scenes/OutdoorDecor.h"
#include "scenes/Places.h"
#include "scenes/Room.h"

namespace artgen::scenes {

namespace {

// Short form of Colour::hex, so the palettes below can be written in place as 0xRRGGBB literals.
// The alpha defaults to opaque; washes, glows and fades pass a smaller one, and a gradient stop
// that should vanish passes 0 with the same colour, so that the hue does not shift while it fades.
Colour hx(uint32_t v, double a = 1.0) { return Colour::hex(v, a); }

// A picket fence along a line; its top rail is a place to perch on (returned). Each picket is
// shaded across its width, weathered with a few grain lines and casts a soft shadow on the ground.
int fence(SceneBuilder& b, double y, const Colour& c, double x0 = 0, double x1 = SCENE_W, double scale = 1.0) {
    cairo_t* cr = b.cr();
    Random r(b.seed("fence"));
    // The ground shadow goes down first, from y + 66 to y + 84, fading downwards. The pickets end
    // at y + 70 and so cover its first four units, which leaves no lit gap under their feet.
    paint::verticalGradient(cr, x0, y + 66, x1 - x0, 18, Colour(0, 0, 0, 0.35), Colour(0, 0, 0, 0));
    // Pickets are 20 wide on a pitch of 34, leaving gaps of 14 through which the background shows;
    // from x0 = 0 they stand at 6, 40, 74 and so on. The test looks at the left edge, so the last
    // one may run up to 20 past x1.
    for (double x = x0 + 6; x < x1; x += 34) {
        const Colour pc = c.lighter(r.range(-0.12, 0.06));
        cairo_move_to(cr, x, y + 70);
        cairo_line_to(cr, x, y - 8);
        cairo_line_to(cr, x + 10, y - 18);
        cairo_line_to(cr, x + 20, y - 8);
        cairo_line_to(cr, x + 20, y + 70);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 20, 0);
        const Colour a = pc.lighter(0.15), z = pc.lighter(-0.3);
        cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(p, 0.5, pc.r, pc.g, pc.b);
        cairo_pattern_add_color_stop_rgb(p, 1, z.r, z.g, z.b);
        cairo_set_source(cr, p);
        // The fill keeps the path so that the same outline can be stroked straight after it.
        // Cairo's context holds its own reference to the pattern, so ours can be released as soon
        // as the fill is done.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        c.lighter(-0.5).use(cr);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.8);
        c.lighter(-0.35).withAlpha(0.5).use(cr);
        // Two grain lines per picket. The start lies 4 to 16 units in from the left edge of a
        // 20-unit board, with at most one unit of lean, and the heights run between y - 4 and y +
        // 66, so the strokes stay inside the wood and do not break the outline.
        for (int k = 0; k < 2; ++k) {
            const double gx = x + r.range(4, 16);
            cairo_move_to(cr, gx, y + r.range(-4, 20));
            cairo_line_to(cr, gx + r.range(-1, 1), y + r.range(30, 66));
            cairo_stroke(cr);
        }
        // A plain rectangle stands for the picket in depth: 88 high is the 18 of the point plus
        // the 70 below y. The gaps between pickets are left out, so they keep the depth of what
        // was painted behind.
        b.depthRect(x, y - 18, 20, 88, 0.45);
    }
    // The rails come after the pickets because they run across their faces, and they take depth
    // 0.46 against 0.45 for the same reason. Throughout these scenes a larger depth means nearer:
    // the sky is 0.02 and the front of the ground 0.95.
    for (double ry : {y + 6.0, y + 44.0}) {
        cairo_save(cr);
        cairo_rectangle(cr, x0, ry, x1 - x0, 12);
        cairo_clip(cr);
        // The wood is placed with whole numbers, so a fractional ry is cut down and the board
        // starts a little high. Painting 13 rows under a clip of 12 keeps the bottom edge filled
        // whatever the fraction. The seed name carries ry, so the two rails get separate grain.
        paint::wood(cr, static_cast<int>(x0), static_cast<int>(ry), static_cast<int>(x1 - x0), 13, c.lighter(-0.1),
                    b.seed("rail" + std::to_string(static_cast<int>(ry))), false, 200);
        paint::verticalGradient(cr, x0, ry, x1 - x0, 12, Colour(1, 1, 1, 0.15), Colour(0, 0, 0, 0.25));
        cairo_restore(cr);
        paint::verticalGradient(cr, x0, ry + 12, x1 - x0, 6, Colour(0, 0, 0, 0.3), Colour(0, 0, 0, 0));
        b.depthRect(x0, ry, x1 - x0, 12, 0.46);
    }
    // The standing line is at y + 8, just inside the upper rail, and ends ten units short of the
    // fence on both sides so that things do not hang over its ends. Its depth of 0.44 is slightly
    // less than that of the pickets and rails.
    return b.addShelf(x0 + 10, x1 - 10, y + 8, 140, 0.44, scale);
}

// A pumpkin growing in the patch (scenery, not the carved one that can be found): ribbed, lit from
// the low sun on the left, with its stem, lying on the earth with a soft shadow.
void growingPumpkin(cairo_t* cr, double x, double foot, double w, double tint) {
    // The body is 0.72 w high and rests on foot: for w = 64 it is about 46 high with its centre 23
    // above the ground. It is wider than w, because the outer ribs sit 0.3 w from the middle with
    // a radius of 0.34 w, so the same pumpkin spans about 82 units.
    const double h = w * 0.72, cy = foot - h / 2;
    paint::glow(cr, x + w * 0.1, foot, w * 0.7, Colour(0.1, 0.03, 0.02, 0.45), false);
    const Colour base = hx(0xE8781E).mix(hx(0xD8A030), tint * 0.4);
    for (int k = 0; k < 5; ++k) {
        // Five ribs at o = -1, -0.5, 0, 0.5 and 1, painted from left to right so that a later rib
        // overlaps the one before it. The middle rib is a little narrower, and the outer two are
        // 8% lower, which rounds off the shoulders.
        const double o = (k - 2) / 2.0, rw = w * (k == 2 ? 0.3 : 0.34);
        // The scale turns a unit circle into an ellipse. It is undone before painting: cairo keeps
        // path points already transformed, so the ellipse stays, while the outline is stroked with
        // an even pen instead of one stretched by the scale. The same idiom makes the leaves,
        // pebbles and footprints below.
        cairo_save(cr);
        cairo_translate(cr, x + o * w * 0.3, cy);
        cairo_scale(cr, rw, h / 2 * (1 - std::abs(o) * 0.08));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_pattern_t* p =
            cairo_pattern_create_radial(x + o * w * 0.3 - rw * 0.4, cy - h * 0.2, 0, x + o * w * 0.3, cy, w * 0.45);
        // The gradient starts from a point up and to the left of the rib's middle and ends on a
        // circle around the middle, so the bright spot sits off centre and the right and lower
        // edges turn dark, as under a light from the left.
        const Colour hi = base.lighter(0.3), lo = base.lighter(-0.45);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 0.6, base.r, base.g, base.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        // Line widths follow the size of the pumpkin but have a floor, so that the small ones far
        // back keep a visible outline: at w = 20 the rule gives 0.3 and 0.6 is used, while from w
        // = 40 upwards the proportional value takes over.
        cairo_set_line_width(cr, std::max(0.6, w * 0.015));
        base.lighter(-0.55).withAlpha(0.6).use(cr);
        cairo_stroke(cr);
    }
    // The stem starts slightly below the top of the body, at 0.45 h above the centre where the
    // body reaches 0.5 h, so it looks rooted in it, and then bends over to the right.
    cairo_move_to(cr, x - w * 0.04, cy - h * 0.45);
    cairo_curve_to(cr, x - w * 0.05, cy - h * 0.7, x + w * 0.06, cy - h * 0.75, x + w * 0.12, cy - h * 0.72);
    cairo_set_line_width(cr, std::max(1.5, w * 0.07));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    hx(0x5A6A2A).use(cr);
    cairo_stroke(cr);
}

// A scarecrow on its post (scenery behind the fence): a sack head under a pointed hat, a patched
// coat on the cross-bar and straw at the cuffs, lit from the left.
void scarecrow(SceneBuilder& b, double x, double foot, double h) {
    cairo_t* cr = b.cr();
    // Everything is laid out for a figure 200 high and multiplied by k. With the height of 215
    // used below, k is 1.075, and the cross-bar sits at 0.68 of the height, 146 above the foot.
    // Layers go on from the inside out: post, straw, coat, patches, head and hat.
    const double k = h / 200.0, arms = foot - h * 0.68;
    const Colour wood = hx(0x5A3A26), coat = hx(0x6A4A7A), straw = hx(0xE8B85A);
    // Post and bar are two overlapping rectangles in one path. Both are wound the same way, so
    // under cairo's default winding rule the crossing is filled once and leaves no hole.
    cairo_rectangle(cr, x - 5 * k, foot - h * 0.9, 10 * k, h * 0.9);
    cairo_rectangle(cr, x - 70 * k, arms - 4 * k, 140 * k, 8 * k);
    wood.use(cr);
    cairo_fill(cr);
    // Straw sticking out of the cuffs and the hem.
    cairo_set_line_width(cr, 1.6 * k);
    Random r(b.seed("scarecrow"));
    // The remainder of i by 3 deals the thirty straws out evenly, ten to the left cuff, ten to the
    // right and ten along the hem. They point left, right and down in turn, each with a random
    // spread; y grows downwards, so half of pi is straight down.
    for (int i = 0; i < 30; ++i) {
        const int side = i % 3;
        const double sx = side == 0 ? x - 62 * k : side == 1 ? x + 62 * k : x + r.range(-26, 26) * k;
        const double sy = side == 2 ? arms + 70 * k : arms + 4 * k;
        const double a = side == 0   ? M_PI + r.range(-0.6, 0.6)
                         : side == 1 ? r.range(-0.6, 0.6)
                                     : M_PI / 2 + r.range(-0.5, 0.5);
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + std::cos(a) * 16 * k, sy + std::sin(a) * 16 * k);
        straw.lighter(r.range(-0.2, 0.1)).use(cr);
        cairo_stroke(cr);
    }
    // The coat: sleeves along the bar, a body flaring to its hem.
    cairo_move_to(cr, x - 60 * k, arms - 12 * k);
    // The coat goes over the straw, which hides the inner ends of the stalks at the hem. The
    // sleeves cover the bar from 12 k above to 10 k below its middle, and the body widens from 24
    // k under the arms to 30 k at the hem.
    cairo_line_to(cr, x + 60 * k, arms - 12 * k);
    cairo_line_to(cr, x + 60 * k, arms + 10 * k);
    cairo_line_to(cr, x + 24 * k, arms + 14 * k);
    cairo_line_to(cr, x + 30 * k, arms + 72 * k);
    cairo_line_to(cr, x - 30 * k, arms + 72 * k);
    cairo_line_to(cr, x - 24 * k, arms + 14 * k);
    cairo_line_to(cr, x - 60 * k, arms + 10 * k);
    cairo_close_path(cr);
    // The gradient spans the full width of the sleeves, not just the body, so the light left cuff
    // and the dark right cuff read as one cloth lit from one side.
    cairo_pattern_t* p = cairo_pattern_create_linear(x - 60 * k, 0, x + 60 * k, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, coat.lighter(0.25).r, coat.lighter(0.25).g, coat.lighter(0.25).b);
    cairo_pattern_add_color_stop_rgb(p, 1, coat.lighter(-0.4).r, coat.lighter(-0.4).g, coat.lighter(-0.4).b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, x - 16 * k, arms + 30 * k, 14 * k, 14 * k);
    hx(0xC06A3A).use(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 8 * k, arms - 6 * k, 16 * k, 12 * k);
    hx(0x4A7A5A).use(cr);
    cairo_fill(cr);
    // A sack head with stitched eyes and a hat.
    const double hy = arms - 30 * k;
    // The head's centre is 30 k above the bar and its radius 19 k, so its bottom dips one k below
    // the coat's upper edge and no gap shows at the neck.
    cairo_arc(cr, x, hy, 19 * k, 0, 2 * M_PI);
    hx(0xC8A070).use(cr);
    cairo_fill(cr);
    cairo_arc(cr, x + 5 * k, hy + 4 * k, 17 * k, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.1, 0.25);
    cairo_fill(cr);
    hx(0x2A1A1A).use(cr);
    cairo_set_line_width(cr, 2 * k);
    // A cross for each eye: two diagonals inside a box 6 k on a side. They are left unstroked and
    // share one path with the mouth, so a single stroke draws the whole face with the same thread
    // width.
    for (double ex : {-7.0, 7.0}) {
        cairo_move_to(cr, x + ex * k - 3 * k, hy - 5 * k);
        cairo_line_to(cr, x + ex * k + 3 * k, hy + 1 * k);
        cairo_move_to(cr, x + ex * k + 3 * k, hy - 5 * k);
        cairo_line_to(cr, x + ex * k - 3 * k, hy + 1 * k);
    }
    cairo_move_to(cr, x - 8 * k, hy + 8 * k);
    cairo_curve_to(cr, x - 3 * k, hy + 12 * k, x + 3 * k, hy + 12 * k, x + 8 * k, hy + 8 * k);
    cairo_stroke(cr);
    // Brim and crown are one closed outline: along the upper curve of the brim, back in to the
    // base of the crown, up to a tip that leans 8 k to the right, and down again. The band is
    // added last, across the base of the crown.
    cairo_move_to(cr, x - 34 * k, hy - 12 * k);
    cairo_curve_to(cr, x - 10 * k, hy - 20 * k, x + 10 * k, hy - 20 * k, x + 34 * k, hy - 12 * k);
    cairo_line_to(cr, x + 14 * k, hy - 20 * k);
    cairo_line_to(cr, x + 8 * k, hy - 62 * k);
    cairo_line_to(cr, x - 14 * k, hy - 20 * k);
    cairo_close_path(cr);
    hx(0x3A2A3A).use(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, x - 14 * k, hy - 28 * k, 28 * k, 6 * k);
    hx(0xC04A2A).use(cr);
    cairo_fill(cr);
    // The depth box runs from the tip of the hat down to the foot and is as wide as the bar. It is
    // flat at 0.38, which puts the figure in front of the far field and behind the fence at 0.45.
    b.depthRect(x - 70 * k, hy - 62 * k, 140 * k, foot - hy + 62 * k, 0.38);
}

} // namespace

// A pumpkin patch at dusk: the sun going down behind the hills under rose and violet clouds, a barn
// and haystacks far off, a rail fence, and furrowed earth with the pumpkin vines running along it.
void pumpkinPatch(SceneBuilder& b) {
    cairo_t* cr = b.cr();
    const double horizon = 480, sunX = 230, sunY = 468;
    // The sky runs 40 units below the horizon, so no strip is left bare where the hills dip. Its
    // brightest stop therefore lies partly behind the ridges.
    outdoor::gradient(
        cr, 0, 0, SCENE_W, horizon + 40,
        {{0, hx(0x241442)}, {0.3, hx(0x52275E)}, {0.58, hx(0xB24A6A)}, {0.8, hx(0xF08A48)}, {1, hx(0xFFD27A)}});
    paint::stars(cr, 0, 0, SCENE_W, 200, 70, b.seed("stars"), 0.6);
    paint::glow(cr, sunX, sunY, 520, hx(0xFF9A40, 0.5), true);
    paint::glow(cr, sunX, sunY, 150, hx(0xFFE0A0, 0.7), true);
    outdoor::clouds(cr, b.seed("clouds"), 90, 300, hx(0xFFB27A), hx(0x5A2A5E), 0.5, sunX, sunY + 120, 0.9);
    outdoor::clouds(cr, b.seed("wisps"), 330, 110, hx(0xFFD0A0), hx(0xB0507A), 0.35, sunX, sunY, 0.7);
    // Gives the whole picture the depth of the sky before anything solid is painted. Anything that
    // records no depth of its own, such as glows and clouds, is left with whatever depth lies
    // beneath it.
    b.depthFill(0.02);
    // Half the sun still shows above the far hills.
    paint::glow(cr, sunX, sunY, 46, hx(0xFFF2C0, 1.0), false);
    // The two ridges are painted over the sun's disc and hide its lower part. From here the depth
    // climbs in steps with the order of painting: 0.10 and 0.16 for the ridges, 0.18 for the barn,
    // 0.2 for the trees.
    outdoor::ridge(b, b.seed("far"), horizon - 6, 70, 0.006, hx(0x6A3A6E), hx(0xF0A070), 0.55, 0.1);
    outdoor::ridge(b, b.seed("mid"), horizon + 22, 50, 0.01, hx(0x4E2A52), hx(0xD08060), 0.45, 0.16);
    outdoor::house(b, b.seed("barn"), 470, 520, 70, 46, hx(0x3A2034), hx(0x2A1628), hx(0xFFC060), 0.18, false);
    // The trees come in two runs, up to x = 440 and again from 560, which leaves an opening around
    // the barn at 470. A single run across the picture, painted after the barn, would cover it.
    outdoor::treeLine(b, b.seed("trees"), 528, 40, 80, hx(0x34203A), hx(0xE07A50), sunX, false, 0.2, 0, 440);
    outdoor::treeLine(b, b.seed("trees2"), 530, 30, 60, hx(0x34203A), hx(0xE07A50), sunX, false, 0.2, 560, SCENE_W);
    // The field beyond the fence, in the last light.
    paint::verticalGradient(cr, 0, 520, SCENE_W, 60, hx(0x5A3434), hx(0x6A4030));
    // The far field ends at depth 0.35, the same value with which the earth of the patch starts at
    // nearly the same height, so the ground carries on from one to the other without a step in
    // depth.
    b.depthGradient(520, 0.22, 580, 0.35);
    Random r(b.seed("haystacks"));
    for (int i = 0; i < 4; ++i) {
        const double x = 80 + i * 170 + r.range(-30, 30), y = 556 + r.range(-6, 6), w = r.range(46, 62);
        // The two control points lie 0.9 w up, and such a curve rises to three quarters of that,
        // 0.675 w. A stack 60 wide is thus about 40 high, which is why its straw is scattered up
        // to 0.68 w and its depth box is 0.7 w tall.
        cairo_move_to(cr, x - w / 2, y);
        cairo_curve_to(cr, x - w / 2, y - w * 0.9, x + w / 2, y - w * 0.9, x + w / 2, y);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.7, 0.35);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.28, 0.22);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 1);
        for (int k = 0; k < 40; ++k) {
            // Straws are placed by angle and distance from the middle of the base, and both stop
            // short of their limits. Their upper ends therefore fall inside the mound, apart from
            // the sideways jitter.
            const double a = r.range(0.15, M_PI - 0.15), rr = r.range(0.2, 0.95);
            const double sx = x + std::cos(a) * w / 2 * rr, sy = y - std::sin(a) * w * 0.68 * rr;
            cairo_move_to(cr, sx, sy);
            cairo_line_to(cr, sx + r.range(-5, 5), sy + r.range(3, 8));
            (r.chance(0.5) ? hx(0xFFE0A0, 0.5) : hx(0x6A4020, 0.5)).use(cr);
            cairo_stroke(cr);
        }
        b.depthRect(x - w / 2, y - w * 0.7, w, w * 0.7, 0.3);
    }
    paint::glow(cr, sunX, 560, 300, hx(0xFF9A50, 0.25), true);
    // An old oak at the field's edge, its bare limbs dark against the sunset.
    outdoor::bareTree(b, b.seed("oak"), 50, 600, 520, hx(0x2A1822), hx(0xFF9A50), sunX, 0.3);
    // The earth of the patch: furrows running across, closer together towards the back.
    const double top = 575;
    // The earth starts at 575, over the last rows of the field, so the two overlap and no seam of
    // sky shows between them.
    outdoor::groundTexture(cr, b.seed("earth"), top, SCENE_H, hx(0x5A3A36), hx(0x8E5E3A), 0.16);
    b.depthGradient(top, 0.35, SCENE_H, 0.95);
    const int rows = 9;
    for (int i = 0; i < rows; ++i) {
        // Raising the row's fraction to the power 1.5 packs the furrows together at the back. Row
        // 0 gives t = 0.013, row 4 gives 0.35 and row 8 gives 0.92; the furrow widths that follow
        // from it are about 4, 10 and 21. The same t sizes the vines, leaves and pumpkins of the
        // row.
        const double t = std::pow((i + 0.5) / rows, 1.5), y = top + 20 + t * (SCENE_H - top - 10), w = 4 + 18 * t;
        cairo_move_to(cr, 0, y);
        // The row number shifts the phase of the wave, so neighbouring furrows do not bend in
        // step. The lit ridge drawn afterwards repeats the same formula 0.7 w higher and so stays
        // parallel to its furrow.
        for (int x = 0; x <= SCENE_W; x += 12) cairo_line_to(cr, x, y + std::sin(x * 0.01 + i) * 3 * (0.5 + t));
        cairo_set_line_width(cr, w);
        cairo_set_source_rgba(cr, 0.12, 0.06, 0.05, 0.35);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, y - w * 0.7);
        for (int x = 0; x <= SCENE_W; x += 12)
            cairo_line_to(cr, x, y - w * 0.7 + std::sin(x * 0.01 + i) * 3 * (0.5 + t));
        cairo_set_line_width(cr, w * 0.4);
        cairo_set_source_rgba(cr, 1, 0.75, 0.5, 0.12);
        cairo_stroke(cr);
        // Pumpkin vines curling along the row, with broad leaves.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Vines start at or just beyond the left edge and are laid end to end with gaps until they
        // have passed the right one. The length and the gap are both positive, so vx grows on
        // every pass and the loop is sure to end.
        double vx = r.range(-40, 20);
        while (vx < SCENE_W + 20) {
            const double len = r.range(60, 140) * (0.5 + t), vy = y - w * 0.5;
            cairo_move_to(cr, vx, vy);
            cairo_curve_to(cr, vx + len * 0.3, vy - 8 * (0.5 + t), vx + len * 0.6, vy + 6 * (0.5 + t), vx + len, vy);
            cairo_set_line_width(cr, 1 + 2 * t);
            hx(0x4A6A2A).use(cr);
            cairo_stroke(cr);
            for (int k = 0; k < 3; ++k) {
                // Three leaves sit at 20%, 50% and 80% of the vine's length, growing from about 7
                // units at the back to 24 in front before the random factor.
                const double lx = vx + len * (0.2 + 0.3 * k), ls = (7 + 17 * t) * r.range(0.7, 1.2);
                cairo_save(cr);
                cairo_translate(cr, lx, vy - ls * 0.4);
                cairo_rotate(cr, r.range(-0.6, 0.6));
                cairo_scale(cr, 1, 0.7);
                for (int j = 0; j < 3; ++j) {
                    // Starting a new sub-path keeps cairo from joining the circle to the previous
                    // one with a straight line. The three lobes overlap at a spacing of just over
                    // half a leaf, and the two minus signs in the height cancel, so the outer
                    // lobes lie a little lower than the middle one.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, (j - 1) * ls * 0.55, -std::abs(j - 1) * -ls * 0.1, ls * 0.55, 0, 2 * M_PI);
                }
                cairo_restore(cr);
                hx(0x4E7E34).lighter(r.range(-0.25, 0.2)).use(cr);
                cairo_fill(cr);
            }
            // Now and then a ripe pumpkin lies at the vine's end.
            if (r.chance(0.6))
                growingPumpkin(cr, vx + len, vy + 2 + 3 * t, (20 + 60 * t) * r.range(0.8, 1.2), r.uniform());
            vx += len + r.range(20, 90);
        }
    }
    // Straw and fallen leaves on the earth.
    for (int i = 0; i < 160; ++i) {
        // The position down the ground gives t, 0 near the back edge and 1 at the bottom of the
        // picture. Lengths and pen widths grow with it, which is how scattered things are made to
        // look nearer in all the outdoor grounds here.
        const double y = r.range(top + 20, SCENE_H), t = (y - top) / (SCENE_H - top), x = r.range(0, SCENE_W);
        const double l = (4 + 10 * t) * r.range(0.6, 1.3), a = r.range(-0.6, 0.6);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(a) * l, y + std::sin(a) * l);
        cairo_set_line_width(cr, 0.8 + t);
        (r.chance(0.6) ? hx(0xE8C070, 0.7) : hx(0xC05A2A, 0.8)).use(cr);
        cairo_stroke(cr);
    }
    // The crop ripening along the fence.
    for (const auto& [px, py, pw] : {std::tuple{150.0, 648.0, 64.0},
                                     {330.0, 640.0, 52.0},
                                     {520.0, 652.0, 70.0},
                                     {660.0, 642.0, 48.0},
                                     {60.0, 700.0, 58.0}})
        growingPumpkin(cr, px, py, pw, px / SCENE_W);
    // The grass is laid after the crop along the fence, so that blades can cross the feet of the
    // pumpkins and seat them in the ground.
    outdoor::grass(cr, b.seed("grass"), 585, SCENE_H, hx(0x3A4A22), hx(0x9A9A40), 500, 4, 20);
    // Shocks of dried corn stalks standing in the field at either side.
    for (const auto& [sx, sh] : {std::pair{40.0, 190.0}, {470.0, 120.0}}) {
        // The taller shock stands nearer: a height of 190 puts its foot at 660, a height of 120
        // leaves it at 640.
        const double foot = 640 + (sh > 150 ? 20 : 0);
        for (int k = 0; k < 38; ++k) {
            // Runs from -1 at the leftmost stalk to 1 at the rightmost. The stalks spread to 0.3
            // of the height at the foot but to 0.08 near the top: the shock 190 high is 114 wide
            // on the ground and about 30 where the stalks gather.
            const double u = (k / 37.0) * 2 - 1;
            const double bx = sx + u * sh * 0.3, tx = sx + u * sh * 0.08 + r.range(-4, 4);
            cairo_move_to(cr, bx, foot);
            cairo_curve_to(cr, bx, foot - sh * 0.3, tx, foot - sh * 0.7, tx + u * 6, foot - sh);
            cairo_set_line_width(cr, 3.2);
            // The brown share grows towards both sides and has an extra 0.3 on the right half,
            // giving 0.4 at the left edge and 0.7 at the right. The shock looks round and lit from
            // the setting sun on the left.
            hx(0xC8A060).mix(hx(0x6A4A2A), std::abs(u) * 0.4 + (u > 0 ? 0.3 : 0)).lighter(r.range(-0.1, 0.1)).use(cr);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, sx - sh * 0.1, foot - sh * 0.6);
        cairo_line_to(cr, sx + sh * 0.1, foot - sh * 0.6);
        cairo_set_line_width(cr, 3);
        hx(0x7A3A2A).use(cr);
        cairo_stroke(cr);
        b.depthRect(sx - sh * 0.3, foot - sh, sh * 0.6, sh, 0.4);
    }
    // The scarecrow goes on before the fence. Its foot is at 600, while the pickets cover 542 to
    // 630, so the fence hides the lower end of its post and it stands in the field beyond.
    scarecrow(b, 610, 600, 215);
    const int rail = fence(b, 560, hx(0xA88468), 0, SCENE_W, 0.8);
    // The low sun from the left warms the field; a lantern on a pole at the right.
    outdoor::lightPool(cr, 140, 720, 420, 200, hx(0xFFA050, 0.3));
    // The standing area couples its back edge at 650 with depth 0.5 and scale 0.78, and its front
    // edge at 990 with 0.95 and 1.15. An item farther down the picture is therefore both nearer
    // and larger.
    const int field = b.addGround(16, 712, 650, 990, 0.5, 0.95, 0.78, 1.15);
    const int sky = b.addAir(40, 40, 700, 330, 0.05);
    // The grade and the vignette tint the picture as it has been painted up to this point.
    // Anything painted through cr after them would miss both and stand out from the rest.
    outdoor::grade(cr, hx(0xFF9A60), 0.2);
    outdoor::vignette(cr, hx(0x1A0A20), 0.6);
    // Low warm sun: the items take its orange and lose some colour, the far ones into the violet dusk.
    b.keyLight(sunX, sunY, hx(0xFFB070), 0.32);
    b.saturation = 0.78;
    b.modelling = 0.42;
    b.itemHaze = hx(0x8A5A7A, 0.35);
    b.unit = 17.5;
    b.sizeExponent = 0.45;
    // An entry holds a name, a Unicode code point and the handle of the area it belongs to; some
    // carry a further number. Repeating an entry asks for another of the same kind, as with the
    // two pumpkins. Name and picture are independent: the scarecrow here has the same code point,
    // 0x1F452, as the hat in the tea party.
    b.place({
        {"owl", 0x1F989, rail},        {"bird", 0x1F426, rail},     {"cat", 0x1F408, rail},
        {"squirrel", 0x1F43F, rail},   {"pumpkin", 0x1F383, field}, {"pumpkin", 0x1F383, field},
        {"lamb", 0x1F411, field},      {"apple", 0x1F34E, field},   {"corn", 0x1F33D, field},
        {"leaf", 0x1F342, field},      {"maple", 0x1F341, field},   {"duck", 0x1F986, field},
        {"goat", 0x1F410, field},      {"wheat", 0x1F33E, field},   {"pear", 0x1F350, field},
        {"carrot", 0x1F955, field},    {"pig", 0x1F416, field},     {"turkey", 0x1F983, field},
        {"hedgehog", 0x1F994, field},  {"bucket", 0x1FAA3, field},  {"log", 0x1FAB5, field},
        {"scarecrow", 0x1F452, field}, {"rabbit", 0x1F407, field},  {"goose", 0x1FABF, field},
        {"mushroom", 0x1F344, field},  {"rooster", 0x1F413, field}, {"sunflower", 0x1F33B, field},
        {"cabbage", 0x1F96C, field},   {"onion", 0x1F9C5, field},   {"bat", 0x1F987, sky},
    });
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 600, 420, 50, hx(0xFFE08A)));
    b.addGhost("mist", decor::mist(b.seed("mist"), 600, 160, hx(0xE8D8FF), 0.3));
}

// A moonlit graveyard: a big moon behind silver clouds, a chapel with lit windows on the hill, rows of
// old stones behind an iron railing, a gravel path through the grass and a green glow in the mist.
void graveyard(SceneBuilder& b) {
    cairo_t* cr = b.cr();
    // The chapel, the stones and the bare tree are placed against a moon at (520, 140). The sky
    // gradient is carried 60 below the horizon so that the hill line may dip without uncovering
    // anything.
    const double horizon = 480, moonX = 520, moonY = 140;
    outdoor::gradient(cr, 0, 0, SCENE_W, horizon + 60,
                      {{0, hx(0x060A1E)}, {0.45, hx(0x14264A)}, {0.85, hx(0x2E5078)}, {1, hx(0x46708E)}});
    paint::stars(cr, 0, 0, SCENE_W, 380, 220, b.seed("stars"), 0.9);
    paint::glow(cr, moonX, moonY, 420, hx(0x5A7AB0, 0.35), true);
    paint::moon(cr, moonX, moonY, 66, hx(0xFFF6DC), Colour(0.85, 0.92, 1.0, 0.35));
    // The clouds go over the moon as well as over the stars, so they can veil part of the disc.
    outdoor::clouds(cr, b.seed("clouds"), 150, 210, hx(0xC8D8F0), hx(0x1A2A48), 0.42, moonX, moonY, 0.85);
    outdoor::clouds(cr, b.seed("low"), 340, 120, hx(0x8AA0C0), hx(0x1A2A44), 0.4, moonX, moonY, 0.6);
    b.depthFill(0.02);
    outdoor::ridge(b, b.seed("far"), horizon - 10, 90, 0.005, hx(0x1C3050), hx(0x6A8AB0), 0.5, 0.08);
    outdoor::treeLine(b, b.seed("firs"), horizon + 6, 30, 70, hx(0x0E1A2E), hx(0x34507A), moonX, true, 0.12);
    outdoor::ridge(b, b.seed("hill"), horizon + 40, 40, 0.008, hx(0x152640), hx(0x50709A), 0.4, 0.18);
    // The chapel on the hill at the right: nave, a tower with a spire, warm windows.
    const double cx = 560, cy = 500;
    hx(0x0C1628).use(cr);
    // Nave, roof, tower and spire are gathered into one path and filled once in a single dark
    // colour. The roof and the spire start a few units below the tops of the walls under them, so
    // no line of sky shows at the joints.
    cairo_rectangle(cr, cx, cy - 90, 96, 90);
    cairo_move_to(cr, cx - 8, cy - 86);
    cairo_line_to(cr, cx + 48, cy - 136);
    cairo_line_to(cr, cx + 104, cy - 86);
    cairo_rectangle(cr, cx + 96, cy - 150, 34, 150);
    cairo_move_to(cr, cx + 92, cy - 148);
    cairo_line_to(cr, cx + 113, cy - 214);
    cairo_line_to(cr, cx + 134, cy - 148);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx + 113, cy - 214);
    cairo_line_to(cr, cx + 113, cy - 234);
    cairo_move_to(cr, cx + 106, cy - 226);
    cairo_line_to(cr, cx + 120, cy - 226);
    cairo_stroke(cr);
    // Moonlight on the roof's right-hand slopes.
    cairo_move_to(cr, cx + 48, cy - 136);
    cairo_line_to(cr, cx + 104, cy - 86);
    cairo_move_to(cr, cx + 113, cy - 214);
    cairo_line_to(cr, cx + 134, cy - 148);
    hx(0x5A7AA8, 0.8).use(cr);
    cairo_stroke(cr);
    // Three pointed lights 26 apart, at 16, 42 and 68 in a nave 96 wide. The arc from pi to two pi
    // passes over the top because y grows downwards, and cairo joins it to the sides by itself.
    // The glow is painted first so the pane stays crisp on top of it.
    for (int i = 0; i < 3; ++i) {
        const double wx = cx + 16 + i * 26, wy = cy - 60;
        paint::glow(cr, wx + 5, wy + 10, 36, hx(0xFFB050, 0.35), true);
        cairo_move_to(cr, wx, wy + 22);
        cairo_line_to(cr, wx, wy + 6);
        cairo_arc(cr, wx + 5, wy + 6, 5, M_PI, 2 * M_PI);
        cairo_line_to(cr, wx + 10, wy + 22);
        cairo_close_path(cr);
        hx(0xFFC870).use(cr);
        cairo_fill(cr);
    }
    paint::glow(cr, cx + 113, cy - 110, 30, hx(0xFFB050, 0.4), true);
    cairo_arc(cr, cx + 113, cy - 110, 7, 0, 2 * M_PI);
    hx(0xFFD080).use(cr);
    cairo_fill(cr);
    // The box takes in the whole outline: 8 to the left of the nave for the eaves, 134 to the
    // right for the spire's foot, and 234 up to the top of the cross.
    b.depthRect(cx - 8, cy - 234, 142, 234, 0.16);
    outdoor::tree(b, b.seed("far tree"), 470, 520, 130, hx(0x101A2A), Colour(0, 0, 0, 0), hx(0), moonX, 0.18);
    // The graveyard's ground, mist along the railing and the path winding up to the gate.
    const double top = 540;
    // The ground starts at 540, above the horizon line plus 60 where the sky ends, so it covers
    // the lower edge of the sky, the hill and anything that stood below that line.
    outdoor::groundTexture(cr, b.seed("ground"), top, SCENE_H, hx(0x1A3034), hx(0x2A4636), 0.16);
    b.depthGradient(top, 0.25, SCENE_H, 0.95);
    // The path is 40 wide where it meets the gate at y = 580 and 220 wide at the bottom of the
    // picture. Its two sides bend the same way at different strengths, which makes the ribbon wind
    // towards the viewer.
    cairo_move_to(cr, 330, top + 40);
    cairo_curve_to(cr, 300, 680, 470, 780, 380, SCENE_H);
    cairo_line_to(cr, 600, SCENE_H);
    cairo_curve_to(cr, 640, 780, 380, 680, 370, top + 40);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // The gravel texture fills a full-width band, and the clip lets it through inside the path
    // alone.
    outdoor::groundTexture(cr, b.seed("gravel"), top + 40, SCENE_H, hx(0x4A5866), hx(0x76808A), 0.22, 1.0);
    cairo_restore(cr);
    // Saving and restoring does not cover the current path in cairo, so it is emptied here by hand
    // before the stones begin their own outlines.
    cairo_new_path(cr);
    // Old stones in rows, each with its moonlit edge.
    Random r(b.seed("stones"));
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 8; ++i) {
            // Row 0 stands around y = 560 and row 1 around 594, shifted 40 to the right so that
            // the front stones fall between those behind. Eight stones at a pitch of 92, with up
            // to 20 of jitter, cross the width of the picture.
            const double y = 560 + row * 34 + r.range(-4, 6), x = 30 + i * 92 + row * 40 + r.range(-20, 20);
            // Stones of the front row that would land on the path are dropped. The back row stands
            // above the start of the path at 580 for the most part and needs no such gap.
            if (x > 290 && x < 420 && row == 1) continue;
            const double w = r.range(20, 30) * (1 + row * 0.25), h = w * r.range(1.1, 1.5);
            const int shape = r.between(0, 2);
            // Builds the outline and leaves the painting to the caller, because the same shape is
            // needed twice. Shape 0 has a round top, 1 a pointed one and 2 is a cross.
            auto stone = [&](double ox) {
                if (shape == 2) {
                    cairo_rectangle(cr, x + ox + w * 0.38, y - h * 1.2, w * 0.24, h * 1.2);
                    cairo_rectangle(cr, x + ox + w * 0.1, y - h * 0.95, w * 0.8, w * 0.22);
                } else {
                    cairo_move_to(cr, x + ox, y);
                    // The straight side ends half a width below the top, which leaves room for a
                    // semicircle or a point that peaks at y - h. As h is at least 1.1 w, the
                    // straight part is never shorter than 0.6 w.
                    cairo_line_to(cr, x + ox, y - h + w / 2);
                    if (shape == 0)
                        cairo_arc(cr, x + ox + w / 2, y - h + w / 2, w / 2, M_PI, 2 * M_PI);
                    else
                        cairo_line_to(cr, x + ox + w / 2, y - h), cairo_line_to(cr, x + ox + w, y - h + w / 2);
                    cairo_line_to(cr, x + ox + w, y);
                    cairo_close_path(cr);
                }
            };
            // A pale stone first, then a dark one 2.5 to the left. What remains visible of the
            // pale one is a thin strip along the right-hand edge, which reads as moonlight without
            // any separate outline.
            stone(0);
            hx(0x8A9AB0).use(cr);
            cairo_fill(cr);
            stone(-2.5);
            hx(0x3A4A5E).mix(hx(0x1A2A3A), row * 0.0).use(cr);
            cairo_fill(cr);
            paint::verticalGradient(cr, x - 4, y - 6, w + 8, 8, Colour(0, 0, 0, 0), Colour(0, 0, 0, 0.4));
            // The box is 1.2 h tall for each shape, since the upright of a cross rises that far
            // above y; for the other two it reaches a little above the stone. The front row lies
            // at 0.37, just ahead of the 0.34 behind.
            b.depthRect(x, y - h * 1.2, w, h * 1.2, 0.34 + row * 0.03);
        }
    // An iron railing with stone piers, and its gate open onto the path.
    for (double x = 4; x < SCENE_W; x += 14) {
        // Bars are left out between 318 and 392, where the gate stands open onto the path.
        if (x > 318 && x < 392) continue;
        cairo_rectangle(cr, x, 600, 3, 50);
        cairo_move_to(cr, x - 2, 601);
        cairo_line_to(cr, x + 1.5, 591);
        cairo_line_to(cr, x + 5, 601);
        hx(0x0A1018).use(cr);
        cairo_fill(cr);
    }
    // No colour is set for the two long rails: they use the one that the last bar left in the
    // context. Changing the source between the loop and this fill would recolour them.
    cairo_rectangle(cr, 0, 610, 318, 4);
    cairo_rectangle(cr, 392, 610, SCENE_W - 392, 4);
    cairo_rectangle(cr, 0, 638, 318, 4);
    cairo_rectangle(cr, 392, 638, SCENE_W - 392, 4);
    cairo_fill(cr);
    // The piers cover 300 to 326 and 392 to 418. The left-hand rails stop at 318 and the
    // right-hand ones start at 392, so their cut ends are hidden behind the stone. The darker
    // strip on the right of the pier gives it a second face.
    for (double px : {300.0, 392.0}) {
        cairo_rectangle(cr, px, 580, 26, 72);
        hx(0x4A5666).use(cr);
        cairo_fill(cr);
        cairo_rectangle(cr, px + 15, 580, 11, 72);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        cairo_rectangle(cr, px - 3, 574, 32, 8);
        hx(0x6A7888).use(cr);
        cairo_fill(cr);
        b.depthRect(px - 3, 574, 32, 78, 0.4);
    }
    b.depthRect(0, 591, SCENE_W, 60, 0.4);
    outdoor::grass(cr, b.seed("grass"), 560, SCENE_H, hx(0x142A26), hx(0x5A8A6A), 900, 4, 20);
    // Near the front: an old cross leaning at the right, a broken wall at the left, leaves and moss.
    auto oldStone = [&](double x, double foot, double h, double lean, bool cross) {
        cairo_save(cr);
        // The foot becomes the origin and the stone is turned about it, so a leaning stone still
        // stands on its spot. Inside this block heights are negative and the ground is at 0.
        cairo_translate(cr, x, foot);
        cairo_rotate(cr, lean);
        // The width follows the height: the cross 150 high has an upright 33 wide, the slab 90
        // high is 49.5 wide.
        const double w = h * (cross ? 0.22 : 0.55);
        auto shape = [&](double ox) {
            if (cross) {
                cairo_rectangle(cr, -w / 2 + ox, -h, w, h);
                cairo_rectangle(cr, -w * 1.6 + ox, -h * 0.78, w * 3.2, w * 0.9);
            } else {
                cairo_move_to(cr, -w / 2 + ox, 0);
                cairo_line_to(cr, -w / 2 + ox, -h + w / 2);
                cairo_arc(cr, ox, -h + w / 2, w / 2, M_PI, 2 * M_PI);
                cairo_line_to(cr, w / 2 + ox, 0);
                cairo_close_path(cr);
            }
        };
        // The shape is built three times because a fill consumes it: once for the pale edge, once
        // for the body shifted 4 to the left, and once more as the clip that keeps the moss on the
        // body.
        shape(0);
        hx(0x9AAAC0).use(cr);
        cairo_fill(cr);
        shape(-4);
        hx(0x4A5A6E).use(cr);
        cairo_fill(cr);
        shape(-4);
        cairo_save(cr);
        cairo_clip(cr);
        // The x position is part of the seed name, so the two stones grow different patches of
        // moss.
        const Noise mn(b.seed("moss " + std::to_string(static_cast<int>(x))));
        paint::pixels(cr, static_cast<int>(-w * 2), static_cast<int>(-h), static_cast<int>(w * 4), static_cast<int>(h),
                      [&](int px, int py) {
                          // The noise gets a bias that rises from -0.6 at the top of the stone to
                          // 0.2 at its foot, and values below zero give no moss. It therefore
                          // gathers low down and thins out upwards, with at most 80% cover.
                          const double v = mn.fbm(px / 10.0, py / 14.0, 3) + (py + h) / h * 0.8 - 0.6;
                          return hx(0x3A6A4A).withAlpha(smoothstep(0.0, 0.35, v) * 0.8);
                      });
        // The first restore lifts the clip and the second undoes the lean, so the shadow and the
        // depth box that follow are laid upright in the coordinates of the picture. The box is as
        // wide as the arms of the cross, 1.6 w to either side.
        cairo_restore(cr);
        cairo_restore(cr);
        paint::verticalGradient(cr, x - w * 2, foot - 6, w * 4, 10, Colour(0, 0, 0, 0), Colour(0, 0, 0, 0.45));
        b.depthRect(x - w * 1.6, foot - h, w * 3.2, h, 0.6);
    };
    oldStone(676, 780, 150, 0.12, true);
    oldStone(700, 900, 90, -0.08, false);
    // What stands on the grass stands clear of the old stones and of the broken wall.
    b.block({628, 618, 100, 168});
    // The second stone rises from 900 to 810, so this rectangle, from 808 to 904, takes it in with
    // a few units to spare.
    b.block({664, 808, 64, 96});
    b.block({0, 948, 322, 51});
    for (int i = 0; i < 9; ++i) {
        // Blocks 32 wide on a pitch of 34 leave narrow joints. Their feet step through 985, 981
        // and 977, and the last two are lifted by another 20, to 961 and 957, so the wall has a
        // ragged outline instead of a straight course.
        const double bx = -10 + i * 34, by = 985 - (i % 3) * 4 - (i > 6 ? 20 : 0);
        paint::roundedRect(cr, bx, by - 30, 32, 30, 5);
        hx(0x5A6676).lighter(r.range(-0.15, 0.1)).use(cr);
        cairo_fill(cr);
        paint::roundedRect(cr, bx + 2, by - 30, 28, 8, 4);
        hx(0x8A9AAE, 0.6).use(cr);
        cairo_fill(cr);
    }
    b.depthRect(0, 935, 320, 64, 0.95);
    for (int i = 0; i < 90; ++i) {
        const double y = r.range(640, SCENE_H), t = (y - 560) / (SCENE_H - 560);
        cairo_save(cr);
        cairo_translate(cr, r.range(0, SCENE_W), y);
        cairo_rotate(cr, r.range(0, M_PI));
        cairo_scale(cr, 3 + 4 * t, 1.6 + 2 * t);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        (r.chance(0.5) ? hx(0x8A5A3A, 0.7) : hx(0x6A6A3A, 0.7)).use(cr);
        cairo_fill(cr);
    }
    // Moonlight falling on the path, the green glow of the place, mist along the railing.
    outdoor::lightPool(cr, 460, 820, 240, 110, hx(0x8AB0E0, 0.18));
    paint::glow(cr, 364, 960, 420, hx(0x50FF90, 0.12), true);
    outdoor::sparks(cr, b.seed("wisps"), 20, 640, 708, 960, 14, hx(0x9AFFB0, 0.7), 4);
    // A bare old tree on the left: its long branch carries a lantern, a bell and a spider's thread.
    const Colour bark = hx(0x1A2430);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The trunk is painted this late so that it covers the railing, the stones and the grass
    // behind it. Both flanks are curves that widen towards the ground, from 40 across at the
    // branch to 98 at the foot.
    cairo_move_to(cr, 20, 712);
    cairo_curve_to(cr, 60, 560, 40, 420, 70, 300);
    cairo_line_to(cr, 110, 300);
    cairo_curve_to(cr, 90, 420, 110, 560, 118, 712);
    cairo_close_path(cr);
    // Dark bark over most of the width and a cold blue at the right-hand edge, the side turned to
    // the moon.
    cairo_pattern_t* p = cairo_pattern_create_linear(30, 0, 118, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, bark.r, bark.g, bark.b);
    cairo_pattern_add_color_stop_rgb(p, 0.7, bark.lighter(0.12).r, bark.lighter(0.12).g, bark.lighter(0.12).b);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.45, 0.6);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    bark.use(cr);
    // The main bough is a single stroke 16 thick, starting inside the trunk so that the joint is
    // covered. The twigs after it share one path and one thinner stroke; two of them start where
    // another twig ends or passes.
    cairo_set_line_width(cr, 16);
    cairo_move_to(cr, 80, 300);
    cairo_curve_to(cr, 160, 280, 260, 292, 360, 286);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, 200, 288);
    cairo_curve_to(cr, 230, 250, 260, 230, 300, 220);
    cairo_move_to(cr, 90, 300);
    cairo_curve_to(cr, 70, 240, 90, 200, 60, 150);
    cairo_move_to(cr, 300, 220);
    cairo_line_to(cr, 330, 196);
    cairo_move_to(cr, 62, 160);
    cairo_line_to(cr, 30, 120);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    hx(0x6A86AA, 0.7).use(cr);
    // The light line follows the bough's own curve about seven units higher. With the bough eight
    // thick on either side of its middle, that puts the line on its upper edge.
    cairo_move_to(cr, 84, 292);
    cairo_curve_to(cr, 160, 273, 260, 285, 360, 279);
    cairo_stroke(cr);
    // Roots gripping the ground.
    bark.use(cr);
    for (double rx : {-30.0, 150.0}) {
        cairo_move_to(cr, 70, 690);
        cairo_curve_to(cr, 80, 700, rx, 700, rx, 716);
        cairo_line_to(cr, rx + 20, 716);
        cairo_curve_to(cr, 100, 700, 90, 700, 80, 680);
        cairo_fill(cr);
    }
    b.depthRect(20, 150, 340, 566, 0.3);
    // The same bough is offered twice. As a rail at 290 it takes the spider, the bell and the web;
    // as a shelf ten units higher it takes the owl.
    const int branch = b.addRail(116, 362, 290, 0.32, 1.1);
    const int perch = b.addShelf(150, 350, 280, 130, 0.32, 0.9);
    const int ground = b.addGround(16, 712, 640, 990, 0.5, 0.95, 0.62, 1.15);
    const int sky = b.addAir(30, 30, 420, 330, 0.05);
    outdoor::grade(cr, hx(0x4A70B0), 0.15);
    outdoor::vignette(cr, hx(0x020610), 0.7);
    // Cold moonlight: the items lose some of their colour, as things do at night.
    b.keyLight(moonX, moonY, hx(0x7088C0), 0.5);
    b.saturation = 0.6;
    b.modelling = 0.42;
    b.itemHaze = hx(0x2E4A6A, 0.4);
    b.unit = 22;
    b.sizeExponent = 0.42;
    b.place({
        {"headstone", 0x1FAA6, ground}, {"coffin", 0x26B0, ground, 130}, {"skull", 0x1F480, ground},
        {"bone", 0x1F9B4, ground},      {"candle", 0x1F56F, ground},     {"candle", 0x1F56F, ground},
        {"owl", 0x1F989, perch},        {"pick", 0x26CF, ground},        {"lamp", 0x1FA94, ground},
        {"spider", 0x1F577, branch},    {"urn", 0x26B1, ground},         {"key", 0x1F5DD, ground},
        {"bell", 0x1F514, branch},      {"web", 0x1F578, branch, 25},    {"cat", 0x1F408, ground},
        {"wilted", 0x1F940, ground},    {"pumpkin", 0x1F383, ground},    {"rat", 0x1F400, ground},
        {"beetle", 0x1FAB2, ground, 9}, {"lizard", 0x1F98E, ground},     {"worm", 0x1FAB1, ground},
        {"broom", 0x1F9F9, ground},     {"scroll", 0x1F4DC, ground},     {"mushroom", 0x1F344, ground},
        {"hourglass", 0x231B, ground},  {"bouquet", 0x1F490, ground},    {"leaf", 0x1F342, ground},
        {"feather", 0x1FAB6, ground},   {"bat", 0x1F987, sky},           {"bat", 0x1F987, sky},
    });
    b.addGhost("spirit", decor::spirit(600, 420, 130, hx(0xC8FFE0), true));
    b.addGhost("mist", decor::mist(b.seed("mist"), 560, 220, hx(0xBFE8FF), 0.35));
    b.setForeground(decor::vines(b.seed("vines"), hx(0x2A4A3A), false, true, 180));
}

// A seaside cove at midday: heaped white clouds, a lighthouse on the far headland, turquoise water
// shading to deep blue, a foaming edge on wet sand, a sandstone cliff with a palm on the left and a
// boardwalk deck on the right.
void seasideCove(SceneBuilder& b) {
    cairo_t* cr = b.cr();
    // The water fills the band from the horizon at 330 to the shore at 600, and most measures of
    // the sea and the beach are taken from these two.
    const double horizon = 330, shore = 600, sunX = 600, sunY = 70;
    outdoor::gradient(cr, 0, 0, SCENE_W, horizon + 10,
                      {{0, hx(0x2A7CC8)}, {0.5, hx(0x62B2E6)}, {0.9, hx(0xBFE6FA)}, {1, hx(0xE6F6FF)}});
    paint::glow(cr, sunX, sunY, 380, hx(0xFFFBE0, 0.45), true);
    paint::glow(cr, sunX, sunY, 40, hx(0xFFFFF0, 0.9), true);
    outdoor::clouds(cr, b.seed("clouds"), 60, 220, hx(0xFFFFFF), hx(0x8AA6C8), 0.5, sunX, sunY - 100, 1.0);
    outdoor::clouds(cr, b.seed("far clouds"), 250, 80, hx(0xF4FAFF), hx(0xA8C4DC), 0.45, sunX, sunY, 0.8);
    b.depthFill(0.02);
    // A far shore along the horizon and, on the right, a green headland with its lighthouse.
    outdoor::ridge(b, b.seed("far shore"), horizon + 2, 16, 0.02, hx(0x8AB4C4), hx(0xBFE6FA), 0.5, 0.05);
    // The headland's foot lies two units below the horizon, and the sea painted later starts at
    // the horizon, so the water cuts it off with a clean straight line.
    cairo_move_to(cr, 430, horizon + 2);
    cairo_curve_to(cr, 500, horizon - 10, 560, horizon - 44, 640, horizon - 52);
    cairo_curve_to(cr, 690, horizon - 56, 710, horizon - 60, SCENE_W, horizon - 62);
    cairo_line_to(cr, SCENE_W, horizon + 2);
    cairo_close_path(cr);
    hx(0x5E8A7A).use(cr);
    // The path serves twice: it is filled with a flat green and then, still in place, becomes the
    // clip for the gradient, so the shading ends exactly at the edge of the land.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    outdoor::gradient(cr, 430, horizon - 64, 300, 70,
                      {{0, hx(0x8AB070)}, {0.3, hx(0x6E9A6A, 0.6)}, {1, hx(0x9AB8B8, 0.5)}});
    cairo_restore(cr);
    b.depthRect(430, horizon - 64, 300, 66, 0.07);
    // The lighthouse stands at ly = 280. It narrows from 18 at the foot to 12 at a height of 52,
    // and the red bands are cut to fit that taper, 16 wide at the lower one and 14 at the upper.
    // The lamp's glow is centred in the dark lantern room above.
    const double lx = 650, ly = horizon - 50;
    cairo_move_to(cr, lx - 9, ly);
    cairo_line_to(cr, lx - 6, ly - 52);
    cairo_line_to(cr, lx + 6, ly - 52);
    cairo_line_to(cr, lx + 9, ly);
    cairo_close_path(cr);
    hx(0xF4F4F0).use(cr);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.85, 0.25, 0.2, 1);
    cairo_rectangle(cr, lx - 8, ly - 20, 16, 8);
    cairo_rectangle(cr, lx - 7, ly - 40, 14, 8);
    cairo_fill(cr);
    cairo_rectangle(cr, lx - 7, ly - 62, 14, 10);
    hx(0x3A4A5A).use(cr);
    cairo_fill(cr);
    paint::glow(cr, lx, ly - 57, 14, hx(0xFFF0A0, 0.8), true);
    // The sea: deep blue far out, turquoise over the sand, the sun's glitter and lines of swell.
    outdoor::gradient(cr, 0, horizon, SCENE_W, shore - horizon,
                      {{0, hx(0x1A6C9E)}, {0.35, hx(0x2296B8)}, {0.75, hx(0x3EC6C8)}, {1, hx(0x7EE2D2)}});
    Random r(b.seed("gleams"));
    for (int i = 0; i < 220; ++i) {
        // Here t is 0 at the horizon and 1 at the shore. Gleams grow longer and thicker as they
        // come nearer but also fainter.
        const double y = r.range(horizon + 4, shore - 10), t = (y - horizon) / (shore - horizon);
        // About half the gleams gather round the sun's position, more loosely as they near the
        // shore, which makes a glittering road on the water; the rest are spread across the full
        // width.
        const double x = r.uniform() < 0.5 ? sunX + r.gauss(60 + 120 * t) : r.range(0, SCENE_W);
        const double w = r.range(6, 30) * (0.3 + t);
        cairo_set_source_rgba(cr, 1, 1, 1, r.range(0.15, 0.55) * (1 - 0.4 * t));
        cairo_rectangle(cr, x, y, w, 1 + t * 1.5);
        cairo_fill(cr);
    }
    for (int i = 0; i < 7; ++i) {
        // Squaring i opens up the spacing towards the shore: the lines of swell lie 30, 35, 51,
        // 77, 113, 160 and 217 below the horizon. The last is at 547, well short of the beach, and
        // they thicken on the way.
        const double y = horizon + 30 + i * i * 5.2;
        cairo_move_to(cr, 0, y);
        for (int x = 0; x <= SCENE_W; x += 8) cairo_line_to(cr, x, y + 2 * std::sin(x * 0.02 + i * 1.7));
        cairo_set_line_width(cr, 1 + i * 0.4);
        cairo_set_source_rgba(cr, 0.05, 0.3, 0.45, 0.18);
        cairo_stroke(cr);
    }
    // The sea ends at depth 0.4 and the sand begins at 0.42, so depth keeps rising across the
    // waterline.
    b.depthGradient(horizon, 0.1, shore, 0.4);
    // Wet sand, the foam line and the beach.
    outdoor::groundTexture(cr, b.seed("sand"), shore - 6, SCENE_H, hx(0xD8B884), hx(0xF2DCA8), 0.07, 4.0);
    paint::verticalGradient(cr, 0, shore - 6, SCENE_W, 50, hx(0xA88A60, 0.7), hx(0xA88A60, 0));
    // Two bands of foam, a dense one at the water's edge and a faint one 16 lower. The lower edge
    // swings by at most 5 + 3 = 8 units, while the straight upper edge lies 12 above its middle,
    // so the two cannot cross and the band is from 4 to 20 thick.
    for (int k = 0; k < 2; ++k) {
        const double y0 = shore - 4 + k * 16;
        cairo_move_to(cr, 0, y0);
        for (int x = 0; x <= SCENE_W; x += 6)
            cairo_line_to(cr, x, y0 + 5 * std::sin(x * 0.025 + k) + 3 * std::sin(x * 0.09));
        cairo_line_to(cr, SCENE_W, y0 - 12);
        cairo_line_to(cr, 0, y0 - 12);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, k ? 0.35 : 0.85);
        cairo_fill(cr);
    }
    b.depthGradient(shore, 0.42, SCENE_H, 0.95);
    // Ripples blown into the sand, pebbles, dune grass at the sides.
    for (int i = 0; i < 90; ++i) {
        const double y = r.range(shore + 50, SCENE_H), t = (y - shore) / (SCENE_H - shore), x = r.range(-40, SCENE_W);
        // A ripple is a pair of lines: a brown one for the shaded side and a pale one 2 to 4 units
        // above it for the crest. Both get longer and heavier towards the front.
        const double len = r.range(40, 120) * (0.5 + t);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - 3 - 3 * t, x + len * 0.7, y + 3 + 3 * t, x + len, y);
        cairo_set_line_width(cr, 1 + 1.5 * t);
        cairo_set_source_rgba(cr, 0.55, 0.4, 0.22, 0.18);
        cairo_stroke(cr);
        cairo_move_to(cr, x, y - 2 - t * 2);
        cairo_curve_to(cr, x + len * 0.3, y - 5 - 5 * t, x + len * 0.7, y + 1 + t, x + len, y - 2 - t * 2);
        cairo_set_source_rgba(cr, 1, 0.97, 0.85, 0.25);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 60; ++i) {
        const double y = r.range(shore + 20, SCENE_H), t = (y - shore) / (SCENE_H - shore);
        cairo_save(cr);
        cairo_translate(cr, r.range(0, SCENE_W), y);
        cairo_scale(cr, 1, 0.6);
        cairo_arc(cr, 0, 0, (1.5 + 3 * t) * r.range(0.6, 1.4), 0, 2 * M_PI);
        cairo_restore(cr);
        hx(0x9A8470).lighter(r.range(-0.3, 0.3)).use(cr);
        cairo_fill(cr);
    }
    // Things on the sand that belong to the beach: a striped towel, driftwood, seaweed, footprints.
    cairo_save(cr);
    // The towel is drawn around its own centre and then set down slightly turned, so the stripes
    // can be given as plain offsets.
    cairo_translate(cr, 530, 905);
    cairo_rotate(cr, -0.12);
    for (int k = 0; k < 7; ++k) {
        // The stripes are 27 wide and 27 apart, so they touch. Their upper ends are shifted 8 to
        // the right, which gives the slant of a cloth seen from above. Odd stripes are cream; the
        // even ones take turns, teal for 0 and 4 and coral for 2 and 6.
        const double x0 = -95 + k * 27;
        cairo_move_to(cr, x0 + 8, -34);
        cairo_line_to(cr, x0 + 35, -34);
        cairo_line_to(cr, x0 + 27, 34);
        cairo_line_to(cr, x0, 34);
        cairo_close_path(cr);
        (k % 2 ? hx(0xF8F4EC) : k % 4 == 0 ? hx(0x2AA8B8) : hx(0xF0705A)).use(cr);
        cairo_fill(cr);
    }
    paint::verticalGradient(cr, -100, -34, 200, 68, Colour(1, 1, 1, 0.12), Colour(0, 0, 0, 0.12));
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 150, 968);
    cairo_rotate(cr, 0.06);
    // The shadow is laid first, around a point ten units below the log's middle, so that the wood
    // covers most of it and a soft dark rim is left on the sand.
    paint::glow(cr, 0, 10, 130, Colour(0.3, 0.2, 0.1, 0.25), false);
    cairo_move_to(cr, -120, 0);
    cairo_curve_to(cr, -120, -22, 100, -26, 124, -8);
    cairo_curve_to(cr, 130, 4, 110, 16, 90, 14);
    cairo_curve_to(cr, 20, 20, -100, 24, -120, 0);
    cairo_close_path(cr);
    cairo_pattern_t* dw = cairo_pattern_create_linear(0, -26, 0, 20);
    cairo_pattern_add_color_stop_rgb(dw, 0, 0.86, 0.8, 0.7);
    cairo_pattern_add_color_stop_rgb(dw, 1, 0.5, 0.42, 0.34);
    cairo_set_source(cr, dw);
    cairo_fill(cr);
    cairo_pattern_destroy(dw);
    cairo_set_line_width(cr, 1.2);
    for (int k = 0; k < 5; ++k) {
        cairo_move_to(cr, -100 + k * 10, -10 + k * 4);
        cairo_curve_to(cr, -30, -14 + k * 5, 40, -16 + k * 5, 110, -6 + k * 3);
        cairo_set_source_rgba(cr, 0.35, 0.28, 0.2, 0.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    for (int i = 0; i < 12; ++i) {
        // Tufts are kept to the strip from 14 to 120 beyond the shore, where the sea would leave
        // them. The fixed divisor of 300 holds t between about 0.05 and 0.4, so the blades stay
        // short, 14 to 18 units.
        const double y = r.range(shore + 14, shore + 120), x = r.range(0, SCENE_W), t = (y - shore) / 300.0;
        for (int k = 0; k < 5; ++k) {
            cairo_move_to(cr, x + k * 3, y);
            cairo_curve_to(cr, x + k * 3 + 6, y - 6, x + k * 3 - 6, y - 10, x + k * 3 + r.range(-4, 4),
                           y - 14 - 10 * t);
            cairo_set_line_width(cr, 1.5 + t * 2);
            hx(0x3A5A2A).lighter(r.range(-0.2, 0.2)).use(cr);
            cairo_stroke(cr);
        }
    }
    for (int i = 0; i < 16; ++i) {
        const double t = i / 16.0, y = shore + 30 + t * (SCENE_H - shore - 30);
        // The trail drifts right and weaves, and odd and even prints fall on opposite sides of it,
        // farther apart as they get nearer. The first print is at x = 295 and the second at about
        // 319.
        const double x = 300 + t * 60 + std::sin(t * 5) * 30 + (i % 2 ? 10 : -10) * (0.5 + t);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 3 + 5 * t, 1.5 + 2.5 * t);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.55, 0.42, 0.25, 0.3);
        cairo_fill(cr);
    }
    // The cliff on the left: banded sandstone with grass on its top and a palm leaning out over the cove.
    cairo_move_to(cr, 0, 110);
    // The outline of the cliff becomes a clip, and the rock, the cracks and the light over it are
    // then painted as simple bands wider than the cliff.
    cairo_curve_to(cr, 70, 120, 110, 220, 150, 380);
    cairo_curve_to(cr, 170, 470, 150, 560, 110, 640);
    cairo_line_to(cr, 0, 660);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    {
        // Sandstone: bands of harder and softer rock, weathered by noise, lit from the sunny side.
        const Noise rn(b.seed("cliff"));
        paint::pixels(cr, 0, 100, 180, 570, [&](int px, int py) {
            // Bands come from a sine of the height with a period of about 69 units. Adding up to a
            // few radians of noise to its argument bends them, so they look like bedded rock and
            // not like ruled stripes.
            const double band = std::sin(py / 11.0 + rn.fbm(px / 60.0, py / 40.0, 3) * 3.0);
            const double v =
                0.1 * band + 0.12 * rn.fbm(px / 20.0, py / 12.0, 4) - 0.18 * rn.turbulence(px / 30.0, py / 50.0, 3);
            // The rock darkens from a warm tan at the top to brown at the foot; the bands, the
            // fine grain and the dark creases then shift that base by a tenth or two.
            const Colour base = hx(0xC0926A).mix(hx(0x7A543A), (py - 100) / 570.0);
            return base.lighter(v + 0.25 * smoothstep(90, 170, px) - 0.2 * smoothstep(60, 0, px));
        });
    }
    // Fourteen cracks about 36 apart, from y = 140 to 608, running on past the cliff's face
    // because the clip trims them.
    for (int i = 0; i < 14; ++i) {
        const double y = 140 + i * 36 + r.range(-6, 6);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, 60, y + 10, 110, y - 6, 180, y + 14);
        cairo_set_line_width(cr, r.range(2, 6));
        cairo_set_source_rgba(cr, 0.3, 0.18, 0.1, r.range(0.15, 0.35));
        cairo_stroke(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 170, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.88, 1, 0.95, 0.8, 0.2);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.8, 0.4);
    cairo_set_source(cr, p);
    // Paints the gradient over everything inside the clip, so no path is needed. It is dark at the
    // left edge of the picture, clear at 0.7 of the way and pale at the seaward edge, where the
    // sun strikes.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    cairo_new_path(cr);
    b.depthRect(0, 110, 150, 560, 0.3);
    outdoor::grass(cr, b.seed("cliff grass"), 104, 140, hx(0x4A7A2A), hx(0xA8C860), 120, 6, 16, 0, 110);
    // The palm: a curved trunk in rings, a crown of fronds.
    const double px0 = 60, py0 = 150, px1 = 230, py1 = 40;
    // The trunk is a chain of 25 overlapping discs that shrink from a radius of 10 to 6. They
    // follow the straight line from foot to crown pushed sideways by half a sine wave: halfway up
    // it passes (185, 95) where the straight line would have x = 145. Alternating tones make the
    // rings.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i <= 24; ++i) {
        const double t = i / 24.0;
        const double x = px0 + (px1 - px0) * t + 40 * std::sin(t * M_PI), y = py0 + (py1 - py0) * t;
        cairo_arc(cr, x, y, 10 - 4 * t, 0, 2 * M_PI);
        hx(0x8A6A48).lighter(i % 2 ? -0.12 : 0.05).use(cr);
        cairo_fill(cr);
    }
    const double fx = px1 + 0, fy = py1;
    for (int i = 0; i < 9; ++i) {
        // Nine fronds fan out from just above level on the left, over the top, to a little below
        // level on the right. Their reach upwards is reduced to 0.6 and a sag of 0.35 of the
        // length is added, so a level frond 100 long ends 35 below the crown while one pointing
        // straight up rises 25.
        const double a = -M_PI * 0.95 + i * M_PI * 1.1 / 8 + r.range(-0.1, 0.1), len = r.range(90, 130);
        const double ex = fx + std::cos(a) * len, ey = fy + std::sin(a) * len * 0.6 + len * 0.35;
        const double mx = fx + std::cos(a) * len * 0.5, my = fy + std::sin(a) * len * 0.5 - 10;
        cairo_move_to(cr, fx, fy);
        // A frond is a closed blade: out along the upper curve to the tip and back along a lower
        // one to a point just under the crown, which makes it thickest in the middle.
        cairo_curve_to(cr, mx, my - 14, mx + (ex - mx) * 0.5, my, ex, ey);
        cairo_curve_to(cr, mx + (ex - mx) * 0.3, my + 16, mx, my + 12, fx, fy + 4);
        cairo_close_path(cr);
        hx(0x2E8A3A).lighter(r.range(-0.2, 0.15)).use(cr);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.05, 0.25, 0.05, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    b.depthRect(40, 0, 330, 170, 0.3);
    // A flat rock at the water's edge.
    outdoor::rock(b, b.seed("rock"), 150, 604, 250, 42, hx(0x9A8474), sunX, 0.45);
    const int rock = b.addShelf(40, 262, 578, 180, 0.45, 0.8);
    // The boardwalk deck on the right, on posts in the sand.
    const double dx0 = 440, dy = 640;
    for (double x = dx0 + 14; x < SCENE_W; x += 70) {
        // The posts go down before the boards, whose front then covers their heads. They end 56
        // below the edge, and the depth box further on, 76 high from the top strip, reaches
        // exactly that far.
        cairo_rectangle(cr, x, dy, 14, 56);
        hx(0x6A4A32).use(cr);
        cairo_fill(cr);
    }
    paint::verticalGradient(cr, dx0, dy + 50, SCENE_W - dx0, 14, Colour(0.3, 0.2, 0.1, 0.35), Colour(0.3, 0.2, 0.1, 0));
    cairo_save(cr);
    cairo_rectangle(cr, dx0, dy - 20, SCENE_W - dx0, 20);
    cairo_clip(cr);
    paint::wood(cr, static_cast<int>(dx0), static_cast<int>(dy - 20), static_cast<int>(SCENE_W - dx0), 21, hx(0xC8A278),
                b.seed("deck"), true, 36);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, dx0, dy, SCENE_W - dx0, 16);
    cairo_clip(cr);
    paint::wood(cr, static_cast<int>(dx0), static_cast<int>(dy), static_cast<int>(SCENE_W - dx0), 17, hx(0x9A7450),
                b.seed("deck front"), false, 200);
    paint::verticalGradient(cr, dx0, dy, SCENE_W - dx0, 16, Colour(0, 0, 0, 0), Colour(0, 0, 0, 0.3));
    cairo_restore(cr);
    b.depthRect(dx0, dy - 20, SCENE_W - dx0, 76, 0.6);
    // The standing line lies 8 above the front edge, within the strip of visible planks, so things
    // rest on the deck and not on its rim.
    const int deck = b.addShelf(dx0 + 10, SCENE_W - 6, dy - 8, 200, 0.6, 0.92);
    // A sandcastle someone built on the sand: a mound, three towers with battlements, a moat's
    // darker ring and a paper flag, lit from the sun on the right.
    {
        const double cx = 250, foot = 800;
        const Colour sand = hx(0xE2C08A);
        paint::glow(cr, cx + 20, foot + 2, 120, Colour(0.35, 0.22, 0.1, 0.3), false);
        cairo_save(cr);
        // The mound is a wide flat ellipse drawn before the towers, so their straight feet end
        // inside it and not on bare sand.
        cairo_translate(cr, cx, foot + 4);
        cairo_scale(cr, 104, 18);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        hx(0xB8955E).use(cr);
        cairo_fill(cr);
        // Traces one tower from its foot at the left round to its foot at the right. The walls
        // lean in by 3 on either side; the two side towers and the taller middle one differ just
        // in position, width and top.
        auto tower = [&](double x, double w, double top) {
            cairo_move_to(cr, x - w / 2, foot);
            cairo_line_to(cr, x - w / 2 + 3, top);
            const int teeth = 3;
            for (int k = 0; k < teeth; ++k) {
                // The top is split into three equal parts with a tooth on the first half of each.
                // The line runs across the tooth, drops straight down at t1 and then climbs at a
                // slant to the next t0. For a tower 44 wide the parts are 12.7 and the teeth 6.3;
                // half a step more ends the row with a last point at the right-hand corner.
                const double t0 = x - w / 2 + 3 + (w - 6) * k / teeth, t1 = x - w / 2 + 3 + (w - 6) * (k + 0.5) / teeth;
                cairo_line_to(cr, t0, top - 9);
                cairo_line_to(cr, t1, top - 9);
                cairo_line_to(cr, t1, top);
            }
            cairo_line_to(cr, x + w / 2 - 3, top - 9);
            cairo_line_to(cr, x + w / 2 - 3, top);
            cairo_line_to(cr, x + w / 2, foot);
            cairo_close_path(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
            // Dark on the left and light on the right, since the sun in this scene stands to the
            // right of the castle.
            const Colour a = sand.lighter(-0.22), z = sand.lighter(0.12);
            cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
            cairo_pattern_add_color_stop_rgb(p, 1, z.r, z.g, z.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // Ridges the bucket left, and a dark arched window.
            cairo_set_line_width(cr, 1.2);
            // Rings every 12 units from 14 below the top, stopping short of the mound. The middle
            // tower, 96 high, gets seven of them.
            for (double ry = top + 14; ry < foot - 6; ry += 12) {
                cairo_move_to(cr, x - w / 2 + 3, ry);
                cairo_line_to(cr, x + w / 2 - 3, ry + 1);
                cairo_set_source_rgba(cr, 0.45, 0.3, 0.15, 0.3);
                cairo_stroke(cr);
            }
            cairo_arc(cr, x, top + 24, w * 0.12, M_PI, 2 * M_PI);
            cairo_line_to(cr, x + w * 0.12, top + 36);
            cairo_line_to(cr, x - w * 0.12, top + 36);
            cairo_close_path(cr);
            hx(0x6A4A2A, 0.8).use(cr);
            cairo_fill(cr);
        };
        tower(cx - 58, 44, foot - 62);
        tower(cx + 58, 44, foot - 58);
        tower(cx, 60, foot - 96);
        // The pole starts at the tips of the middle tower's teeth, 96 + 9 = 105 above the foot.
        cairo_move_to(cr, cx, foot - 105);
        cairo_line_to(cr, cx, foot - 140);
        cairo_set_line_width(cr, 1.5);
        hx(0x6A5040).use(cr);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, foot - 140);
        cairo_line_to(cr, cx + 22, foot - 133);
        cairo_line_to(cr, cx, foot - 126);
        cairo_close_path(cr);
        hx(0xE8504A).use(cr);
        cairo_fill(cr);
        b.depthRect(cx - 84, foot - 140, 168, 146, 0.7);
        // The blocked rectangle is a few units larger than the depth box just before it, so things
        // put on the beach keep a small distance from the castle.
        b.block({static_cast<int>(cx) - 90, static_cast<int>(foot) - 142, 180, 150});
    }
    outdoor::grass(cr, b.seed("dune grass"), 900, SCENE_H, hx(0x7A8A3A), hx(0xD8D080), 90, 14, 40, 0, 90);
    outdoor::grass(cr, b.seed("dune grass r"), 930, SCENE_H, hx(0x7A8A3A), hx(0xD8D080), 70, 14, 36, 650, SCENE_W);
    // The sea is registered as ground so that the boat and the dolphin can be set on it. Its
    // scales of 0.28 to 0.38 are far below the beach's 0.82 and up, which makes them look distant,
    // and its depths of 0.12 to 0.26 agree closely with those of the painted water in that band.
    const int sea = b.addGround(200, 600, 362, 470, 0.12, 0.26, 0.28, 0.38);
    const int beach = b.addGround(16, 712, 690, 990, 0.55, 0.95, 0.82, 1.06);
    const int sky = b.addAir(200, 40, 560, 300, 0.05);
    outdoor::grade(cr, hx(0xFFE8B0), 0.12);
    outdoor::vignette(cr, hx(0x20304A), 0.3);
    b.keyLight(sunX, sunY, hx(0xFFF0D0), 0.14);
    b.itemHaze = hx(0xBFE0F0, 0.3);
    // Shadows are given a warm brown here to suit the sand.
    b.shadow = Colour(0.35, 0.22, 0.1, 0.45);
    b.unit = 18.5;
    b.sizeExponent = 0.45;
    b.place({
        {"boat", 0x26F5, sea},        {"dolphin", 0x1F42C, sea, 150}, {"crab", 0x1F980, rock},
        {"seal", 0x1F9AD, rock, 70},  {"sunglasses", 0x1F576, deck},  {"radio", 0x1F4FB, deck},
        {"camera", 0x1F4F7, deck},    {"soda", 0x1F964, deck},        {"hat", 0x1F452, beach},
        {"lifebuoy", 0x1F6DF, beach}, {"bucket", 0x1FAA3, beach},     {"ball", 0x1F3D0, beach},
        {"lotion", 0x1F9F4, beach},   {"turtle", 0x1F422, beach},     {"icecream", 0x1F366, beach},
        {"coconut", 0x1F965, beach},  {"crab", 0x1F980, beach},       {"oyster", 0x1F9AA, beach},
        {"shell", 0x1F41A, beach},    {"mask", 0x1F93F, beach},       {"juice", 0x1F9C3, beach},
        {"frisbee", 0x1F94F, beach},  {"anchor", 0x2693, beach},      {"basket", 0x1F9FA, beach},
        {"sandwich", 0x1F96A, beach}, {"dog", 0x1F415, beach},        {"gull", 0x1F54A, sky},
        {"kite", 0x1FA81, sky},       {"parrot", 0x1F99C, sky},       {"bird", 0x1F426, sky},
    });
    b.addGhost("mist", decor::mist(b.seed("spray"), 540, 100, hx(0xFFFFFF), 0.4));
}

// A garden tea party on a spring afternoon: soft clouds, a manor and blossom trees beyond a clipped
// hedge with a rose arch, a flower border at its foot, a striped lawn in dappled sun and a long table
// laid with a pink cloth.
void teaParty(SceneBuilder& b) {
    cairo_t* cr = b.cr();
    const double horizon = 360, sunX = 120, sunY = 60;
    outdoor::gradient(cr, 0, 0, SCENE_W, horizon + 20, {{0, hx(0x6AB4E8)}, {0.55, hx(0xA8D8F4)}, {1, hx(0xF0F8FF)}});
    paint::glow(cr, sunX, sunY, 360, hx(0xFFF8D8, 0.5), true);
    outdoor::clouds(cr, b.seed("clouds"), 70, 200, hx(0xFFFFFF), hx(0xA8BCD8), 0.5, sunX, sunY - 80, 0.95);
    b.depthFill(0.02);
    outdoor::ridge(b, b.seed("far hills"), horizon - 20, 60, 0.006, hx(0x8CC09A), hx(0xE0F0F8), 0.6, 0.08);
    outdoor::house(b, b.seed("manor"), 430, 318, 140, 56, hx(0xE8DCC8), hx(0x8A6A7A), hx(0xF8F0D0), 0.12);
    // The near hills are painted after the manor and at a greater depth, 0.14 against 0.12, so
    // they can rise in front of its foot and settle it into the landscape.
    outdoor::ridge(b, b.seed("near hills"), horizon + 10, 40, 0.01, hx(0x6AAE6A), hx(0xD8ECE0), 0.5, 0.14);
    outdoor::treeLine(b, b.seed("far trees"), horizon + 4, 40, 70, hx(0x4E9A5A), hx(0xB8E0A0), sunX, false, 0.16);
    // Trees in blossom and in leaf beyond the hedge.
    outdoor::tree(b, b.seed("blossom 1"), 110, 380, 230, hx(0x6A4A3A), hx(0xF4B0C8), hx(0xFFF0F4), sunX, 0.22);
    outdoor::tree(b, b.seed("green 1"), 640, 384, 250, hx(0x5A4232), hx(0x5AAA4A), hx(0xD8F0A0), sunX, 0.22);
    outdoor::tree(b, b.seed("blossom 2"), 420, 380, 180, hx(0x6A4A3A), hx(0xF8C4D8), hx(0xFFFFFF), sunX, 0.21);
    // The clipped hedge: lit along its top, in shade below, with blossoms.
    Random r(b.seed("hedge"));
    // The hedge begins 20 before the left edge and ends 20 beyond the right one, so that it seems
    // to continue outside the picture. It fills the heights from 340 to 510, and its flat green is
    // only the base for the leaves dabbed over it.
    paint::roundedRect(cr, -20, 340, SCENE_W + 40, 170, 40);
    hx(0x2E7A3A).use(cr);
    cairo_fill(cr);
    for (int i = 0; i < 420; ++i) {
        // Here t is 0 at the top of the hedge and 1 at its foot, and the dabs go from 0.25 lighter
        // to 0.25 darker along it. That slope is what makes the flat shape look rounded and lit
        // from above.
        const double y = r.range(345, 500), t = (y - 345) / 155;
        cairo_arc(cr, r.range(0, SCENE_W), y, r.range(6, 14), 0, 2 * M_PI);
        hx(0x3E8A44).lighter(0.25 - 0.5 * t + r.range(-0.1, 0.1)).use(cr);
        cairo_fill(cr);
    }
    for (int i = 0; i < 90; ++i) {
        cairo_arc(cr, r.range(0, SCENE_W), r.range(350, 490), r.range(2.5, 5), 0, 2 * M_PI);
        (r.chance(0.5) ? hx(0xFFB0D0) : hx(0xFFFFFF)).use(cr);
        cairo_fill(cr);
    }
    paint::verticalGradient(cr, 0, 440, SCENE_W, 70, Colour(0, 0.1, 0, 0), Colour(0, 0.1, 0, 0.35));
    b.depthRect(0, 340, SCENE_W, 170, 0.3);
    // A white rose arch standing in the hedge, its opening showing the lawn beyond.
    const double ax = 364, aw = 150, atop = 250, afoot = 505;
    cairo_save(cr);
    cairo_move_to(cr, ax - aw / 2 + 10, afoot);
    cairo_line_to(cr, ax - aw / 2 + 10, atop + aw / 2);
    cairo_arc(cr, ax, atop + aw / 2, aw / 2 - 10, M_PI, 2 * M_PI);
    cairo_line_to(cr, ax + aw / 2 - 10, afoot);
    cairo_close_path(cr);
    cairo_clip(cr);
    // The green is laid from 380 downwards. In the upper part of the opening what was painted
    // earlier shows through, so the lawn beyond appears to end at that height.
    outdoor::gradient(cr, ax - aw / 2, 380, aw, afoot - 380, {{0, hx(0x9AD07A)}, {1, hx(0x6AB85A)}});
    cairo_restore(cr);
    cairo_set_line_width(cr, 7);
    for (double off : {-aw / 2 + 6, aw / 2 - 6}) {
        cairo_move_to(cr, ax + off, afoot);
        cairo_line_to(cr, ax + off, atop + aw / 2);
    }
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The curve has a radius of 69, the same distance from the middle as the posts, so the three
    // strokes join into one frame. The path is emptied first so that no stray line leads into the
    // arc.
    cairo_arc(cr, ax, atop + aw / 2, aw / 2 - 6, M_PI, 2 * M_PI);
    hx(0xF8F6F0).use(cr);
    cairo_stroke(cr);
    // The posts are stroked once more now that the off-white is the current colour, over the
    // strokes laid before it was set.
    for (double off : {-aw / 2 + 6, aw / 2 - 6}) {
        cairo_move_to(cr, ax + off, afoot);
        cairo_line_to(cr, ax + off, atop + aw / 2);
    }
    cairo_stroke(cr);
    for (int i = 0; i < 70; ++i) {
        // The angle and the side are drawn for each sprig, though one of the two goes unused: the
        // first forty sit along the curve, slightly past level at both ends, and the other thirty
        // on the posts. Leaves and roses are then jittered separately so that they do not sit on
        // top of each other.
        const double a = r.range(M_PI * 0.95, M_PI * 2.05), side = r.chance(0.5) ? -1 : 1;
        double x, y;
        if (i < 40)
            x = ax + std::cos(a) * (aw / 2 - 6), y = atop + aw / 2 + std::sin(a) * (aw / 2 - 6);
        else
            x = ax + side * (aw / 2 - 6), y = r.range(atop + aw / 2, afoot - 20);
        cairo_arc(cr, x + r.range(-8, 8), y + r.range(-6, 6), r.range(4, 8), 0, 2 * M_PI);
        hx(0x3E8A3A).lighter(r.range(-0.2, 0.2)).use(cr);
        cairo_fill(cr);
        if (r.chance(0.55)) {
            cairo_arc(cr, x + r.range(-8, 8), y + r.range(-6, 6), r.range(3, 5), 0, 2 * M_PI);
            (r.chance(0.6) ? hx(0xF06A8A) : hx(0xFFD0DC)).use(cr);
            cairo_fill(cr);
        }
    }
    b.depthRect(ax - aw / 2, atop, aw, afoot - atop, 0.3);
    // The flower border at the hedge's foot.
    outdoor::groundTexture(cr, b.seed("bed"), 500, 530, hx(0x4A3426), hx(0x5A3E2A), 0.2);
    // The lawn: mown stripes, grass, dappled sun.
    const double top = 528;
    outdoor::groundTexture(cr, b.seed("lawn"), top, SCENE_H, hx(0x6AB850), hx(0x8ACC5E), 0.1);
    for (int i = 0; i < 8; ++i) {
        // The stripes are 75 wide with equal gaps, and they are squeezed to 0.35 about the arch's
        // middle at the back and stretched to 1.3 in front. A stripe is therefore 26 wide at the
        // far edge and 98 at the bottom, and they all run towards one point.
        const double x0 = -300 + i * 150, x1 = x0 + 75;
        cairo_move_to(cr, ax + (x0 - ax) * 0.35, top);
        cairo_line_to(cr, ax + (x1 - ax) * 0.35, top);
        cairo_line_to(cr, x1 + (x1 - ax) * 0.3, SCENE_H);
        cairo_line_to(cr, x0 + (x0 - ax) * 0.3, SCENE_H);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 0.85, 0.08);
        cairo_fill(cr);
    }
    b.depthGradient(top, 0.35, SCENE_H, 0.95);
    outdoor::grass(cr, b.seed("grass"), top, SCENE_H, hx(0x3A8A34), hx(0xB8E070), 1400, 4, 16);
    // Small white and yellow flowers in the grass, growing from a radius of 1 at the back to 2.5
    // at the front.
    for (int i = 0; i < 120; ++i) {
        const double y = r.range(top + 10, SCENE_H), t = (y - top) / (SCENE_H - top);
        cairo_arc(cr, r.range(0, SCENE_W), y, 1 + 1.5 * t, 0, 2 * M_PI);
        (r.chance(0.7) ? hx(0xFFFFFF) : hx(0xFFE060)).use(cr);
        cairo_fill(cr);
    }
    for (int i = 0; i < 9; ++i)
        outdoor::lightPool(cr, r.range(0, SCENE_W), r.range(560, 980), r.range(60, 140), r.range(18, 40),
                           hx(0xFFF4C0, 0.18));
    outdoor::bush(b, b.seed("bush l"), 30, 530, 120, 80, hx(0x3E8A3A), hx(0xF8A0C0), sunX, 0.36);
    outdoor::bush(b, b.seed("bush r"), 700, 532, 130, 90, hx(0x3E8A3A), hx(0xFFFFFF), sunX, 0.36);
    // Stepping stones from the arch across the lawn to behind the table.
    for (int i = 0; i < 5; ++i) {
        // Squaring t widens the steps towards the viewer: the five stones lie at about 542, 547,
        // 564, 590 and 628. The sideways swing also grows from nothing, so the first stone is
        // exactly under the arch.
        const double t = i / 4.0, y = top + 14 + t * t * (628 - top - 14), x = ax + std::sin(t * 2.6) * 30 * t;
        const double rx = 12 + 14 * t, ry = 4 + 5 * t;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        hx(0xB8B0A0).lighter(r.range(-0.1, 0.05)).use(cr);
        cairo_fill(cr);
        // A dark half ellipse over the lower part of the stone gives it thickness. An arc from 0
        // to pi is the lower half, because y grows downwards.
        cairo_save(cr);
        cairo_translate(cr, x, y + ry * 0.35);
        cairo_scale(cr, rx, ry * 0.7);
        cairo_arc(cr, 0, 0, 1, 0, M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.1, 0.2, 0.05, 0.3);
        cairo_fill(cr);
    }
    // Flower beds at the front corners of the lawn.
    outdoor::bush(b, b.seed("bed l"), 10, 1004, 150, 70, hx(0x3E8A3A), hx(0xFFD040), sunX, 0.97);
    outdoor::bush(b, b.seed("bed r"), 718, 1004, 150, 70, hx(0x3E8A3A), hx(0xC070F0), sunX, 0.97);
    // White garden chairs waiting behind the table.
    for (const double chx : {190.0, 540.0}) {
        // The chairs' feet are at 700, the height at which the table is drawn afterwards, so its
        // top and cloth cover the lower ends of the legs.
        const double cy = 700;
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The chair is drawn twice: first as a translucent shadow three units to the right, then
        // in white on top.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass)
                hx(0xF8F6F0).use(cr);
            else
                cairo_set_source_rgba(cr, 0.2, 0.25, 0.2, 0.4);
            const double o = pass ? 0 : 3;
            cairo_move_to(cr, chx - 34 + o, cy);
            cairo_line_to(cr, chx - 30 + o, cy - 96);
            cairo_curve_to(cr, chx - 24 + o, cy - 122, chx + 24 + o, cy - 122, chx + 30 + o, cy - 96);
            cairo_line_to(cr, chx + 34 + o, cy);
            cairo_move_to(cr, chx - 30 + o, cy - 60);
            cairo_line_to(cr, chx + 30 + o, cy - 60);
            cairo_stroke(cr);
            // The bars in the back are thinner than the frame. The width has to go back to 5
            // afterwards, or the frame of the second pass would be drawn with the thin pen and no
            // longer match its shadow.
            cairo_set_line_width(cr, 2.5);
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, chx + k * 15 + o, cy - 60);
                cairo_curve_to(cr, chx + k * 15 - 8 + o, cy - 80, chx + k * 15 + 8 + o, cy - 96, chx + k * 12 + o,
                               cy - 108);
            }
            cairo_stroke(cr);
            cairo_set_line_width(cr, 5);
        }
        b.depthRect(chx - 36, cy - 122, 72, 122, 0.4);
    }
    room::Style s;
    s.wood = hx(0xE8E0D0);
    s.floorY = 900;
    const Colour cloth = hx(0xF4A6C0);
    // The table paints itself and returns the handle of its top. The cloth is passed by address,
    // so the colour is kept in a named variable; the style supplies the colour of the wood and the
    // height of the floor.
    const int tbl = room::table(b, s, 60, 668, 700, &cloth);
    // Sun on the cloth.
    outdoor::lightPool(cr, 250, 680, 260, 50, hx(0xFFF0E0, 0.25));
    // A gingham picnic blanket spread on the lawn at the front left, creased, in the dappled sun.
    {
        const double bx0 = 24, bx1 = 372, by0 = 858, by1 = 992;
        // Only builds the outline, since it is needed for the shadow and for the blanket. The
        // shadow is moved by shifting the origin; the points keep that shift after the restore, so
        // the fill can come later.
        auto shape = [&] {
            cairo_move_to(cr, bx0 + 22, by0);
            cairo_curve_to(cr, bx0 + 140, by0 - 6, bx1 - 120, by0 + 4, bx1 - 12, by0 - 2);
            cairo_line_to(cr, bx1 + 10, by1);
            cairo_curve_to(cr, bx1 - 120, by1 + 6, bx0 + 100, by1 - 4, bx0 - 14, by1);
            cairo_close_path(cr);
        };
        cairo_save(cr);
        cairo_translate(cr, 6, 6);
        shape();
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.05, 0.2, 0.05, 0.3);
        cairo_fill(cr);
        shape();
        cairo_save(cr);
        cairo_clip(cr);
        hx(0xF8F2EA).use(cr);
        cairo_paint(cr);
        // Checks in perspective: bands across narrowing towards the back, stripes converging.
        for (int k = 0; k < 9; ++k) {
            const double t0 = k / 9.0, t1 = (k + 0.5) / 9.0;
            // Mixing the square of t with t itself makes the bands deepen towards the front: the
            // first is about 4.6 high and the ninth about 9.9. They are drawn across the whole
            // picture and trimmed by the clip.
            const double y0 = by0 + (by1 - by0) * t0 * t0 * 0.4 + (by1 - by0) * t0 * 0.6;
            const double y1 = by0 + (by1 - by0) * t1 * t1 * 0.4 + (by1 - by0) * t1 * 0.6;
            cairo_rectangle(cr, 0, y0, SCENE_W, y1 - y0);
        }
        hx(0xD8485A, 0.55).use(cr);
        cairo_fill(cr);
        for (int k = 0; k < 16; ++k) {
            const double u0 = k / 16.0, u1 = (k + 0.5) / 16.0;
            // The stripes converge along the blanket's own sides: they share 314 units between 46
            // and 360 at the back and 372 between 10 and 382 in front. Being translucent like the
            // bands, they give a deeper red where the two cross, which is what makes the weave
            // look checked.
            cairo_move_to(cr, bx0 + 22 + (bx1 - bx0 - 34) * u0, by0 - 4);
            cairo_line_to(cr, bx0 + 22 + (bx1 - bx0 - 34) * u1, by0 - 4);
            cairo_line_to(cr, bx0 - 14 + (bx1 - bx0 + 24) * u1, by1 + 6);
            cairo_line_to(cr, bx0 - 14 + (bx1 - bx0 + 24) * u0, by1 + 6);
            cairo_close_path(cr);
        }
        hx(0xD8485A, 0.55).use(cr);
        cairo_fill(cr);
        // Folds and the light across it.
        for (const double fx : {130.0, 250.0}) {
            // Two wide, faint strokes that waver from the back edge to the front one, enough to
            // suggest creases without hiding the checks.
            cairo_move_to(cr, fx, by0);
            cairo_curve_to(cr, fx + 6, by0 + 50, fx - 8, by1 - 50, fx + 10, by1);
            cairo_set_line_width(cr, 7);
            cairo_set_source_rgba(cr, 0.3, 0.1, 0.1, 0.12);
            cairo_stroke(cr);
        }
        paint::verticalGradient(cr, bx0 - 20, by0 - 6, bx1 - bx0 + 40, by1 - by0 + 12, Colour(0.1, 0.2, 0.1, 0.18),
                                Colour(1, 1, 0.9, 0.08));
        outdoor::lightPool(cr, 200, 930, 160, 40, hx(0xFFF4C0, 0.25));
        cairo_restore(cr);
        // The depth is set for the blanket's width alone and runs from 0.86 to 0.95, the same
        // range its standing area gets.
        b.depthGradient(by0, 0.86, by1, 0.95, bx0, bx1 - bx0);
    }
    const int blanket = b.addGround(40, 360, 880, 985, 0.86, 0.95, 1.0, 1.1);
    // The lawn's area starts at 392, just beyond the blanket's right-hand corner at 382, so the
    // two groups of things are kept apart.
    const int lawn = b.addGround(392, 712, 820, 990, 0.78, 0.95, 0.9, 1.12);
    const int air = b.addAir(30, 120, 700, 320, 0.1);
    // The line at 520 lies at the foot of the hedge, and its depth of 0.32 is just ahead of the
    // hedge's 0.3, so the animals stand before the leaves.
    const int hedge = b.addShelf(20, 708, 520, 140, 0.32);
    outdoor::grade(cr, hx(0xFFE8D0), 0.15);
    outdoor::vignette(cr, hx(0x203A20), 0.3);
    b.keyLight(sunX, sunY, hx(0xFFF0DA), 0.12);
    b.itemHaze = hx(0xC8E4D0, 0.28);
    b.shadow = Colour(0.1, 0.25, 0.08, 0.5);
    b.unit = 21;
    b.sizeExponent = 0.42;
    b.place({
        {"teapot", 0x1FAD6, tbl},     {"chick", 0x1F424, lawn},     {"cake", 0x1F370, tbl},
        {"cupcake", 0x1F9C1, tbl},    {"sandwich", 0x1F96A, tbl},   {"pie", 0x1F967, tbl},
        {"birthday", 0x1F382, tbl},   {"croissant", 0x1F950, tbl},  {"lemon", 0x1F34B, tbl},
        {"teacup", 0x1F375, tbl},     {"cookie", 0x1F36A, tbl},     {"watermelon", 0x1F349, blanket},
        {"honey", 0x1F36F, tbl},      {"plant", 0x1FAB4, lawn, 55}, {"bird", 0x1F426, hedge},
        {"hedgehog", 0x1F994, hedge}, {"squirrel", 0x1F43F, hedge}, {"rabbit", 0x1F407, hedge},
        {"hat", 0x1F452, blanket},    {"ribbon", 0x1F380, blanket}, {"basket", 0x1F9FA, blanket},
        {"dog", 0x1F415, lawn},       {"gift", 0x1F381, blanket},   {"teddy", 0x1F9F8, blanket},
        {"bicycle", 0x1F6B2, lawn},   {"cat", 0x1F408, lawn},       {"duck", 0x1F986, lawn},
        {"butterfly", 0x1F98B, air},  {"balloon", 0x1F388, air},    {"butterfly", 0x1F98B, air},
    });
    // The bunting hangs in the foreground, in front of the items. The strip of 110 blocked next to
    // it keeps them from being put where the flags would hide them.
    b.setForeground(decor::bunting(b.seed("bunting"), 40, 40));
    b.block({0, 0, SCENE_W, 110});
}

// A winter village at rose dusk: snowy peaks, a church and cottages with lit windows and smoking
// chimneys among snow-laden firs, street lamps throwing warm light on the snow, a fence half buried
// in drifts and a snowfield with blue shadows and tracks.
void winterVillage(SceneBuilder& b) {
    cairo_t* cr = b.cr();
    // There is no sun in this picture: the afterglow at (560, 440), just above the horizon, takes
    // its place as the point that lights the clouds, the trees and the snow.
    const double horizon = 470, glowX = 560, glowY = 440;
    outdoor::gradient(
        cr, 0, 0, SCENE_W, horizon + 30,
        {{0, hx(0x24285E)}, {0.35, hx(0x5A4E8E)}, {0.7, hx(0xD890B0)}, {0.9, hx(0xF8C0B8)}, {1, hx(0xFFDCC8)}});
    paint::stars(cr, 0, 0, SCENE_W, 220, 120, b.seed("stars"), 0.8);
    paint::glow(cr, glowX, glowY, 420, hx(0xFFB0A0, 0.35), true);
    outdoor::clouds(cr, b.seed("clouds"), 150, 200, hx(0xFFC8C8), hx(0x4A4A86), 0.45, glowX, glowY, 0.85);
    b.depthFill(0.02);
    // Snowy peaks: slopes facing the glow lit pink, the others in blue shade, whiter near the tops.
    const Noise n(b.seed("peaks"));
    // Gives the height of the skyline at x. It uses just x, so the same function serves for the
    // outline and for the slopes below it. A slow wave makes the mountains and a faster, smaller
    // one roughens them; the absolute value folds the slow one into sharp valleys.
    auto peak = [&](double x) {
        return horizon - 60 - 90 * std::abs(n.fbm(x * 0.004, 0.3, 3) + 0.3) - 20 * n.fbm(x * 0.03, 1.1, 2);
    };
    paint::pixels(cr, 0, static_cast<int>(horizon - 200), SCENE_W, 222, [&](int px, int py) {
        const double top = peak(px);
        // Pixels above the skyline are left transparent, so the sky and the clouds already painted
        // there remain.
        if (py < top) return Colour(0, 0, 0, 0);
        // The slope of the skyline, carried down the face along gullies that wander with the noise.
        const double gx = px + 25 * n.fbm(px / 40.0, py / 30.0, 3) * std::min(1.0, (py - top) / 30.0);
        // A rise in y from left to right means that the ridge falls away to the right, towards the
        // glow, and that slope is lit: at -8 or less it is in shade, at 10 or more fully pink. The
        // sideways wander of the sample grows from zero at the skyline over the first 30 units, so
        // light and outline agree along the top.
        const double slope = peak(gx + 12) - peak(gx - 12), below = (py - top) / 120.0;
        const double lit = smoothstep(-8.0, 10.0, slope);
        const Colour c =
            hx(0x9A98C8).mix(hx(0xFFD8E0), lit * (1 - 0.6 * below)).lighter(0.25 * (1 - std::min(1.0, below * 2)));
        // Fading in over the first unit and a half below the skyline softens its edge, which would
        // be jagged if pixels were simply on or off.
        return c.withAlpha(smoothstep(0.0, 1.5, py - top));
    });
    outdoor::gradient(cr, 0, horizon - 60, SCENE_W, 100, {{0, hx(0xF8D8E0, 0)}, {1, hx(0xF8E0E8, 0.7)}});
    b.depthRect(0, horizon - 170, SCENE_W, 200, 0.06);
    outdoor::ridge(b, b.seed("hills"), horizon + 30, 40, 0.008, hx(0xDCDCF0), hx(0xF4E8F0), 0.4, 0.16);
    outdoor::treeLine(b, b.seed("far firs"), horizon + 28, 30, 60, hx(0x4A5A7A), hx(0xE8E0F0), glowX, true, 0.18);
    // The village: a church in the middle, cottages either side, smoke going straight up.
    Random r(b.seed("houses"));
    const double street = 548;
    // Seven puffs 16 apart, rising and drifting a little to the right. They swell from a radius of
    // 5 to about 18 while their opacity falls from 0.28 to 0.07, so the column dissolves before it
    // stops.
    auto smoke = [&](double x, double y) {
        for (int k = 0; k < 7; ++k) {
            const double sy = y - k * 16, sx = x + std::sin(k * 0.7) * 4 + k * 2;
            cairo_arc(cr, sx, sy, 5 + k * 2.2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.85, 0.82, 0.92, 0.28 - k * 0.035);
            cairo_fill(cr);
        }
    };
    auto cottage = [&](double x, double w, double h, const Colour& wall) {
        // The cottage stands on the street line and its parts are fractions of its own width and
        // height, with a roof half as high as the house is wide. The chimney and its smoke are
        // painted first, so that the roof can cover the chimney's lower end.
        const double top = street - h, roofH = w * 0.5;
        const double chx = x + w * r.range(0.6, 0.75);
        cairo_rectangle(cr, chx, top - roofH * 0.75, w * 0.11, roofH * 0.75);
        hx(0x6A4A4A).use(cr);
        cairo_fill(cr);
        cairo_rectangle(cr, chx - 2, top - roofH * 0.75 - 5, w * 0.11 + 4, 6);
        hx(0xF8F8FF).use(cr);
        cairo_fill(cr);
        smoke(chx + w * 0.055, top - roofH * 0.75 - 12);
        cairo_rectangle(cr, x, top, w, h);
        wall.use(cr);
        cairo_fill(cr);
        paint::verticalGradient(cr, x, top, w, h, Colour(0, 0, 0, 0.2), Colour(0.2, 0.2, 0.5, 0.2));
        // The right-hand 40% of the wall is darkened to suggest a second, shaded face.
        cairo_rectangle(cr, x + w * 0.6, top, w * 0.4, h);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.3, 0.25);
        cairo_fill(cr);
        // A heavy snow roof with a soft overhang.
        cairo_move_to(cr, x - 12, top + 4);
        // The snow overhangs the walls by 12 on both sides, and its lower edge is drawn as two
        // shallow curves, so it looks heavy and soft and not like a cut triangle.
        cairo_line_to(cr, x + w / 2, top - roofH);
        cairo_line_to(cr, x + w + 12, top + 4);
        cairo_curve_to(cr, x + w + 6, top + 12, x + w * 0.7, top + 8, x + w / 2, top + 10);
        cairo_curve_to(cr, x + w * 0.3, top + 8, x - 6, top + 12, x - 12, top + 4);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.93, 0.95);
        // The two stops at 0.5 and 0.51 make an almost sudden change under the ridge: pinkish
        // white on the left slope, blue shade on the right. With evenly spread stops the roof
        // would look like one curved surface.
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.97, 0.96, 1);
        cairo_pattern_add_color_stop_rgb(p, 0.51, 0.78, 0.8, 0.95);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.72, 0.74, 0.9);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Lit windows and a door.
        for (int k = 0; k < 2; ++k) {
            // The windows take 16% to 34% and 66% to 84% of the front, and the door 42% to 58%, so
            // they keep clear of each other at any width. The glow goes under the pane, and a line
            // of snow lies on the sill.
            const double wx = x + w * (k ? 0.66 : 0.16), wy = top + h * 0.3, ww = w * 0.18, wh = h * 0.32;
            paint::glow(cr, wx + ww / 2, wy + wh / 2, 46, hx(0xFFB050, 0.45), true);
            cairo_rectangle(cr, wx, wy, ww, wh);
            hx(0xFFD47A).use(cr);
            cairo_fill(cr);
            cairo_set_source_rgba(cr, 0.3, 0.15, 0.1, 0.8);
            cairo_rectangle(cr, wx + ww / 2 - 1, wy, 2, wh);
            cairo_rectangle(cr, wx, wy + wh / 2 - 1, ww, 2);
            cairo_fill(cr);
            cairo_rectangle(cr, wx - 2, wy + wh, ww + 4, 4);
            hx(0xF8F8FF).use(cr);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, x + w * 0.42, top + h * 0.45, w * 0.16, h * 0.55);
        hx(0x4A2A2A).use(cr);
        cairo_fill(cr);
        b.depthRect(x - 12, top - roofH, w + 24, h + roofH, 0.3);
    };
    cottage(20, 96, 66, hx(0x8A5A5A));
    cottage(150, 84, 58, hx(0x6A6A8A));
    // The church: nave, tower, a lit rose window and a spire.
    const double cx = 300, cw = 120, ch = 80;
    cairo_rectangle(cr, cx, street - ch, cw, ch);
    hx(0xB8A8B8).use(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, cx + cw * 0.55, street - ch, cw * 0.45, ch);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.3, 0.25);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 10, street - ch + 4);
    cairo_line_to(cr, cx + cw / 2, street - ch - 50);
    cairo_line_to(cr, cx + cw + 10, street - ch + 4);
    cairo_close_path(cr);
    hx(0xF0ECFA).use(cr);
    cairo_fill(cr);
    // The tower is 36 wide, so starting 18 left of the middle centres it. It rises 80 above the
    // walls and the spire another 80, which is the 160 added to the depth box.
    const double tx = cx + cw / 2 - 18;
    cairo_rectangle(cr, tx, street - ch - 80, 36, 80);
    hx(0xA898A8).use(cr);
    cairo_fill(cr);
    cairo_move_to(cr, tx - 4, street - ch - 78);
    cairo_line_to(cr, tx + 18, street - ch - 160);
    cairo_line_to(cr, tx + 40, street - ch - 78);
    cairo_close_path(cr);
    hx(0x5A4A6A).use(cr);
    cairo_fill(cr);
    // A narrow white sliver from the tip down the spire's left side: snow held on one slope, with
    // the dark roof left showing on the rest.
    cairo_move_to(cr, tx + 18, street - ch - 160);
    cairo_line_to(cr, tx - 1, street - ch - 90);
    cairo_line_to(cr, tx + 6, street - ch - 86);
    cairo_close_path(cr);
    hx(0xF8F0FF).use(cr);
    cairo_fill(cr);
    paint::glow(cr, tx + 18, street - ch - 40, 50, hx(0xFFB050, 0.45), true);
    cairo_arc(cr, tx + 18, street - ch - 40, 9, 0, 2 * M_PI);
    hx(0xFFD47A).use(cr);
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
        const double wx = cx + 14 + k * 40, wy = street - ch + 26;
        // The middle window is left out because the door stands there: it would start at 354,
        // within the door's 350 to 370.
        if (k == 1) continue;
        paint::glow(cr, wx + 6, wy + 14, 40, hx(0xFFB050, 0.4), true);
        cairo_move_to(cr, wx, wy + 30);
        cairo_line_to(cr, wx, wy + 8);
        cairo_arc(cr, wx + 6, wy + 8, 6, M_PI, 2 * M_PI);
        cairo_line_to(cr, wx + 12, wy + 30);
        cairo_close_path(cr);
        hx(0xFFD47A).use(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx + cw / 2 - 10, street);
    cairo_line_to(cr, cx + cw / 2 - 10, street - 30);
    cairo_arc(cr, cx + cw / 2, street - 30, 10, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + cw / 2 + 10, street);
    cairo_close_path(cr);
    hx(0x4A2A2A).use(cr);
    cairo_fill(cr);
    b.depthRect(cx - 10, street - ch - 160, cw + 20, ch + 160, 0.3);
    cottage(462, 100, 70, hx(0x7A5A4A));
    cottage(600, 90, 62, hx(0x8A6A7A));
    // Snow-laden firs among the houses.
    for (const auto& [fx, fh] : {std::pair{130.0, 110.0}, {262.0, 90.0}, {440.0, 100.0}, {584.0, 80.0}, {715.0, 120.0}})
        outdoor::fir(b, b.seed("fir " + std::to_string(static_cast<int>(fx))), fx, street + 6, fh, hx(0x2E4A5A),
                     hx(0xFFC8D0), hx(0xF4F6FF), 0.3);
    // The snowfield: blue in the hollows, pink where the glow reaches, with sparkles and tracks.
    const double top = street;
    // The snow starts at the street line and the firs' feet are six units below it, so this layer
    // covers them and the trees seem to stand in the snow.
    outdoor::groundTexture(cr, b.seed("snow"), top, SCENE_H, hx(0xD8DAF0), hx(0xF4F6FF), 0.06, 5.0);
    b.depthGradient(top, 0.32, SCENE_H, 0.95);
    for (int i = 0; i < 7; ++i) {
        // The hollows lie 30, 39, 66, 111, 174, 255 and 354 below the street, spreading out with
        // nearness. A round dark glow squashed to 0.12 of its height becomes a long shallow
        // shadow.
        const double y = top + 30 + i * i * 9, x = r.range(-200, SCENE_W);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.12);
        paint::glow(cr, 0, 0, r.range(200, 380), hx(0x7A86C8, 0.25), false);
        cairo_restore(cr);
    }
    outdoor::lightPool(cr, glowX, top + 80, 380, 80, hx(0xFFC0B0, 0.2));
    // A path of footprints and sled tracks through the snow.
    for (int i = 0; i < 22; ++i) {
        const double t = i / 22.0, y = top + 40 + t * (SCENE_H - top - 40);
        // The trail's swing is multiplied by t, so it starts straight at x = 380 and winds more
        // widely as it approaches. Prints fall alternately to the left and right, 8 units apart at
        // the back and nearly 24 in front.
        const double x = 380 + std::sin(t * 3.2) * 90 * t + (i % 2 ? 8 : -8) * (0.5 + t);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 3 + 6 * t, 1.6 + 3 * t);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.45, 0.5, 0.75, 0.35);
        cairo_fill(cr);
    }
    for (double off : {-12.0, 12.0}) {
        // The two runners share one curve, and the offset is multiplied by more and more along it.
        // They are about 7 apart where the track begins and 48 apart at the bottom of the picture.
        cairo_move_to(cr, 160 + off * 0.3, top + 40);
        cairo_curve_to(cr, 150 + off * 0.6, 700, 60 + off, 820, 20 + off * 2, SCENE_H);
        cairo_set_line_width(cr, 2.5);
        cairo_set_source_rgba(cr, 0.45, 0.5, 0.75, 0.3);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 260; ++i) {
        const double y = r.range(top, SCENE_H), t = (y - top) / (SCENE_H - top);
        cairo_arc(cr, r.range(0, SCENE_W), y, 0.6 + 1.2 * t, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, r.range(0.5, 1));
        cairo_fill(cr);
    }
    // The lamps stand at 640, between the fence's tips and its feet, and are painted before it, so
    // the pickets cross their posts.
    outdoor::lampPost(b, 40, 640, 190, hx(0x2A2A3A), hx(0xFFC070), 0.45);
    outdoor::lampPost(b, 690, 640, 190, hx(0x2A2A3A), hx(0xFFC070), 0.45);
    const int rail = fence(b, 600, hx(0x8A6A5A), 0, SCENE_W, 0.85);
    // Snow lying on the fence's top rail and drifted against it.
    for (double x = 0; x < SCENE_W; x += 14) {
        // Half discs 18 wide set every 14 overlap into an uneven ridge of snow. Their flat side is
        // at 606, the upper edge of the fence's top rail.
        cairo_arc(cr, x, 606, 9, M_PI, 2 * M_PI);
        hx(0xF4F6FF).use(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 0, 680);
    // The upper edge of the drift waves between 642 and 674, around the pickets' feet at 670, so
    // they are buried here and free there. Its depth of 0.5 puts it in front of the fence.
    for (int x = 0; x <= SCENE_W; x += 8) cairo_line_to(cr, x, 658 + 10 * std::sin(x * 0.02) + 6 * std::sin(x * 0.07));
    cairo_line_to(cr, SCENE_W, 690);
    cairo_line_to(cr, 0, 690);
    cairo_close_path(cr);
    cairo_pattern_t* drift = cairo_pattern_create_linear(0, 650, 0, 690);
    cairo_pattern_add_color_stop_rgb(drift, 0, 0.98, 0.98, 1);
    cairo_pattern_add_color_stop_rgb(drift, 1, 0.86, 0.88, 0.98);
    cairo_set_source(cr, drift);
    cairo_fill(cr);
    cairo_pattern_destroy(drift);
    b.depthRect(0, 652, SCENE_W, 40, 0.5);
    // A snowy park bench on the right.
    const double bx0 = 452, bx1 = 704, seat = 800;
    for (double lx : {bx0 + 14, bx1 - 24}) {
        cairo_rectangle(cr, lx, seat, 10, 46);
        hx(0x2A2A34).use(cr);
        cairo_fill(cr);
    }
    for (double ry : {seat - 84.0, seat - 56.0}) {
        cairo_save(cr);
        cairo_rectangle(cr, bx0, ry, bx1 - bx0, 16);
        cairo_clip(cr);
        paint::wood(cr, static_cast<int>(bx0), static_cast<int>(ry), static_cast<int>(bx1 - bx0), 17, hx(0x7A4E34),
                    b.seed("bench" + std::to_string(static_cast<int>(ry))), false, 200);
        cairo_restore(cr);
        cairo_rectangle(cr, bx0 - 2, ry - 5, bx1 - bx0 + 4, 6);
        hx(0xF4F6FF).use(cr);
        cairo_fill(cr);
    }
    for (double px : {bx0 + 10, bx1 - 20}) {
        cairo_rectangle(cr, px, seat - 90, 10, 90);
        hx(0x2A2A34).use(cr);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_rectangle(cr, bx0 - 8, seat - 4, bx1 - bx0 + 16, 14);
    cairo_clip(cr);
    paint::wood(cr, static_cast<int>(bx0 - 8), static_cast<int>(seat - 4), static_cast<int>(bx1 - bx0 + 16), 15,
                hx(0x8A5A3C), b.seed("bench seat"), false, 200);
    paint::verticalGradient(cr, bx0 - 8, seat - 4, bx1 - bx0 + 16, 14, Colour(1, 1, 1, 0.1), Colour(0, 0, 0, 0.35));
    cairo_restore(cr);
    paint::verticalGradient(cr, bx0 - 10, seat + 40, bx1 - bx0 + 20, 14, Colour(0.2, 0.25, 0.5, 0.35),
                            Colour(0.2, 0.25, 0.5, 0));
    b.depthRect(bx0 - 8, seat - 90, bx1 - bx0 + 16, 136, 0.72);
    const int bench = b.addShelf(bx0 + 14, bx1 - 14, seat - 2, 130, 0.7, 0.95);
    // The bench is kept clear of things that belong to the field, with two units to spare above it
    // and a few below its legs. What is meant for the bench goes to the shelf registered just
    // before.
    b.block({static_cast<int>(bx0) - 8, static_cast<int>(seat) - 92, static_cast<int>(bx1 - bx0) + 16, 140});
    const int field = b.addGround(16, 712, 690, 990, 0.5, 0.95, 0.72, 1.12);
    outdoor::grade(cr, hx(0xFFD0E0), 0.12);
    outdoor::vignette(cr, hx(0x1A1A4A), 0.45);
    // The items' light is set 140 above the glow itself, so that it comes down onto them from the
    // sky and not level from the horizon.
    b.keyLight(glowX, glowY - 140, hx(0xFFD8E4), 0.2);
    b.saturation = 0.82;
    b.itemHaze = hx(0xC8C4E4, 0.32);
    b.shadow = Colour(0.3, 0.35, 0.6, 0.45);
    b.unit = 16.5;
    b.sizeExponent = 0.45;
    b.place({
        {"bird", 0x1F426, rail},    {"cat", 0x1F408, rail},       {"candle", 0x1F56F, rail},
        {"mitten", 0x1F9E4, rail},  {"duck", 0x1F986, rail},      {"owl", 0x1F989, rail},
        {"snowman", 0x26C4, field}, {"snowman", 0x2603, field},   {"sled", 0x1F6F7, field},
        {"gift", 0x1F381, field},   {"dove", 0x1F54A, rail},      {"accordion", 0x1FA97, field},
        {"tree", 0x1F384, field},   {"deer", 0x1F98C, field},     {"boot", 0x1F97E, field},
        {"bucket", 0x1FAA3, field}, {"skates", 0x26F8, bench},    {"basket", 0x1F9FA, field},
        {"rabbit", 0x1F407, field}, {"bird", 0x1F426, field},     {"lamb", 0x1F411, field},
        {"log", 0x1FAB5, field},    {"broom", 0x1F9F9, field},    {"chick", 0x1F424, field},
        {"hat", 0x1F3A9, field},    {"dog", 0x1F415, field},      {"squirrel", 0x1F43F, field},
        {"sock", 0x1F9E6, bench},   {"hedgehog", 0x1F994, field}, {"mouse", 0x1F401, field},
    });
    // The snowy boughs hang in the foreground across the top, and the upper 150 units are blocked
    // so that nothing is put behind them.
    b.setForeground(outdoor::snowyBoughs(b.seed("boughs"), hx(0x2A4A4E), hx(0xF8F8FF)));
    b.block({0, 0, SCENE_W, 150});
}

} // namespace artgen::scenes

namespace artgen::scenes {

// An enchanted forest: light pouring into a clearing from above, ranks of trunks fading into green
// mist, mossy giants in front with their roots, ferns and bluebells on the forest floor, fireflies.
void enchantedForest(SceneBuilder& b) {
    cairo_t* cr = b.cr();
    // The light comes from a point 40 above the top edge. The trunks, the rays, the bushes and the
    // items all refer to it, which is what holds the lighting of the clearing together.
    const double lightX = 380, lightY = -40;
    outdoor::gradient(cr, 0, 0, SCENE_W, SCENE_H,
                      {{0, hx(0x4A8A5A)}, {0.35, hx(0x2E6A4A)}, {0.6, hx(0x1A4A34)}, {1, hx(0x10301E)}});
    paint::glow(cr, lightX, 120, 520, hx(0xE8FFB0, 0.45), true);
    paint::glow(cr, lightX, 60, 200, hx(0xFFFFE0, 0.6), true);
    b.depthFill(0.02);
    // Ranks of trunks, paler and bluer the farther they stand.
    Random r(b.seed("trunks"));
    const Colour mist = hx(0x9AD0A0);
    // Three ranks, with the farthest first. They have 9, 7 and 5 trunks, of base widths 10, 26 and
    // 42, with feet at 560, 584 and 608, and their colour holds 75%, 50% and 25% mist.
    for (int rank = 0; rank < 3; ++rank) {
        const double far = 1.0 - rank / 3.0, foot = 560 + rank * 24;
        const int count = 9 - rank * 2;
        for (int i = 0; i < count; ++i) {
            // The width is divided into as many slots as there are trunks, and one is put
            // somewhere within each slot. That gives an irregular row without clusters or wide
            // holes.
            const double x = (i + r.range(0.1, 0.9)) * SCENE_W / count, w = (10 + 16 * rank) * r.range(0.7, 1.3);
            // In the nearest rank a trunk within 50 of the light's middle is left out, so that the
            // shafts fall into an open clearing.
            if (std::abs(x - lightX) < 50 && rank == 2) continue;
            const Colour c = hx(0x2A2A1E).mix(mist, 0.75 * far);
            cairo_move_to(cr, x - w / 2, -10);
            cairo_line_to(cr, x + w / 2, -10);
            cairo_line_to(cr, x + w / 2 + w * 0.2, foot);
            cairo_line_to(cr, x - w / 2 - w * 0.2, foot);
            cairo_close_path(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(x - w, 0, x + w, 0);
            const Colour lit = c.mix(hx(0xE8FFC0), 0.35), dark = c.lighter(-0.25);
            // The bright side of a trunk is the one turned to the light: trunks to the right of it
            // are lit on their left, and those to the left on their right.
            const bool fromLeft = x > lightX;
            cairo_pattern_add_color_stop_rgb(p, 0, (fromLeft ? lit : dark).r, (fromLeft ? lit : dark).g,
                                             (fromLeft ? lit : dark).b);
            cairo_pattern_add_color_stop_rgb(p, 1, (fromLeft ? dark : lit).r, (fromLeft ? dark : lit).g,
                                             (fromLeft ? dark : lit).b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            b.depthRect(x - w, 0, w * 2, foot, 0.08 + 0.08 * rank);
        }
        // A veil of mist follows each rank before the next is painted. The farthest trunks are
        // thus seen through three veils and the nearest through one, which adds to the fading of
        // their own colour.
        outdoor::gradient(cr, 0, 300, SCENE_W, foot - 250,
                          {{0, mist.withAlpha(0)}, {0.8, mist.withAlpha(0.28)}, {1, mist.withAlpha(0.15)}});
    }
    // Shafts of light through the canopy.
    outdoor::rays(cr, b.seed("rays"), lightX, lightY, 0.55, 900, 9, hx(0xF0FFC0, 0.16));
    // The forest floor: moss, a path of light, leaf litter.
    const double top = 590;
    // The moss begins at 590 and so covers the feet of the nearest rank, which reach 608.
    outdoor::groundTexture(cr, b.seed("moss"), top, SCENE_H, hx(0x2E5A2E), hx(0x4A7A34), 0.18);
    b.depthGradient(top, 0.3, SCENE_H, 0.95);
    paint::verticalGradient(cr, 0, top, SCENE_W, 40, mist.withAlpha(0.35), mist.withAlpha(0));
    outdoor::lightPool(cr, lightX, 760, 260, 120, hx(0xE8FF90, 0.22));
    for (int i = 0; i < 200; ++i) {
        const double y = r.range(top + 10, SCENE_H), t = (y - top) / (SCENE_H - top);
        cairo_save(cr);
        cairo_translate(cr, r.range(0, SCENE_W), y);
        cairo_rotate(cr, r.range(0, M_PI));
        cairo_scale(cr, 3 + 4 * t, 1.5 + 2 * t);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        (r.chance(0.5) ? hx(0x8A6A2A, 0.6) : hx(0x6A8A2A, 0.6)).use(cr);
        cairo_fill(cr);
    }
    outdoor::grass(cr, b.seed("grass"), top, SCENE_H, hx(0x2A5A22), hx(0x9ACC5A), 900, 4, 18);
    // Ferns unrolling their fronds, bluebells between them.
    auto fern = [&](double x, double y, double size, double angle) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        const Colour c = hx(0x4A8A3A).lighter(r.range(-0.2, 0.15));
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, size * 0.1, -size * 0.4, size * 0.35, -size * 0.8, size * 0.6, -size);
        cairo_set_line_width(cr, 1.5);
        c.lighter(-0.3).use(cr);
        cairo_stroke(cr);
        for (int k = 1; k < 12; ++k) {
            // The leaflets are placed by a simple formula close to the stem's curve and ending at
            // the same tip, 0.6 of the size across and one size up. They shorten from about a
            // quarter of the frond to 7% of it, and lean forward more towards the tip.
            const double t = k / 12.0, px = size * (0.1 * t + 0.5 * t * t), py = -size * t,
                         len = size * 0.26 * (1 - t * 0.8);
            for (double side : {-1.0, 1.0}) {
                cairo_save(cr);
                cairo_translate(cr, px, py);
                cairo_rotate(cr, side * 1.1 - 0.4 * t);
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, len * 0.3, -len * 0.22, len * 0.8, -len * 0.12, len, 0);
                cairo_curve_to(cr, len * 0.8, len * 0.12, len * 0.3, len * 0.22, 0, 0);
                cairo_restore(cr);
            }
        }
        // The eleven pairs of leaflets have been collected in one path, so a single fill paints
        // them in one tone.
        c.use(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    };
    for (int i = 0; i < 16; ++i) {
        // Clumps lie in the back part of the floor, between 600 and 700, and grow with nearness
        // from 34 to 74. Four fronds per clump are fanned out at -0.9, -0.3, 0.3 and 0.9 radians,
        // each loosened by up to 0.2.
        const double y = r.range(top + 10, 700), x = r.range(0, SCENE_W), s = 30 + (y - top) * 0.4;
        for (int k = 0; k < 4; ++k) fern(x, y, s * r.range(0.7, 1.1), -0.9 + k * 0.6 + r.range(-0.2, 0.2));
    }
    for (int i = 0; i < 60; ++i) {
        const double y = r.range(top + 10, SCENE_H), t = (y - top) / (SCENE_H - top), x = r.range(0, SCENE_W);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 2, y - 10 - 14 * t);
        cairo_set_line_width(cr, 1);
        hx(0x3A6A2A).use(cr);
        cairo_stroke(cr);
        // Three bells hang from the top of the stalk, each a little farther right and four units
        // lower than the last, so the stem seems to nod under them.
        for (int k = 0; k < 3; ++k) {
            cairo_arc(cr, x + 3 + k * 1.5, y - 8 - 14 * t + k * 4, 1.6 + 1.4 * t, 0, 2 * M_PI);
            hx(0x7A8AF0).lighter(r.range(-0.1, 0.2)).use(cr);
            cairo_fill(cr);
        }
    }
    // Two mossy giants at the sides, their roots spreading over the ground.
    for (int side = 0; side < 2; ++side) {
        // The two trunks mirror each other at the edges of the picture. They are 120 wide for most
        // of their height and spread to 264 at the ground, which makes the roots.
        const double x = side ? 690 : 40, w = 120;
        cairo_save(cr);
        cairo_move_to(cr, x - w / 2, -10);
        cairo_line_to(cr, x + w / 2, -10);
        cairo_curve_to(cr, x + w / 2, 400, x + w * 0.45, 560, x + w * 1.1, 660);
        cairo_line_to(cr, x - w * 1.1, 660);
        cairo_curve_to(cr, x - w * 0.45, 560, x - w / 2, 400, x - w / 2, -10);
        cairo_close_path(cr);
        cairo_clip(cr);
        paint::wood(cr, static_cast<int>(x - w * 1.2), 0, static_cast<int>(w * 2.4), 670, hx(0x3A2E22),
                    b.seed("bark" + std::to_string(side)), true, 22);
        // The pale rim lies on the side that faces the clearing: the left edge of the right-hand
        // tree and the right edge of the left-hand one. A cairo gradient keeps its end colours
        // beyond its ends, so the roots that reach outside the 120 units are tinted as well.
        cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 1, 0.6, side ? 0.3 : 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0.1);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 1, 0.6, side ? 0.0 : 0.3);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        // Moss on the lower trunk.
        const Noise mn(b.seed("moss" + std::to_string(side)));
        paint::pixels(cr, static_cast<int>(x - w * 1.2), 380, static_cast<int>(w * 2.4), 290, [&](int px, int py) {
            // The bias added to the noise rises from -0.5 at y = 380 to 0.4 at the roots, so the
            // bark is bare at first, then patchy, and mostly green near the ground.
            const double v = mn.fbm(px / 18.0, py / 30.0, 3) + (py - 380) / 290.0 * 0.9 - 0.5;
            return hx(0x5A8A2A).lighter(mn.at(px / 4.0, py / 4.0) * 0.15).withAlpha(smoothstep(0.0, 0.3, v) * 0.85);
        });
        cairo_restore(cr);
        cairo_new_path(cr);
        b.depthRect(x - w * 1.1, 0, w * 2.2, 660, 0.5);
    }
    // Undergrowth where the floor meets the far trunks, and a fallen trunk across the clearing.
    for (const auto& [bx, bw] : {std::pair{250.0, 130.0}, {540.0, 150.0}, {420.0, 90.0}})
        outdoor::bush(b, b.seed("undergrowth " + std::to_string(static_cast<int>(bx))), bx, 606, bw, bw * 0.5,
                      hx(0x2E6A3A).mix(mist, 0.25), Colour(0, 0, 0, 0), lightX, 0.3);
    outdoor::fallenLog(b, b.seed("fallen"), 150, 470, 652, 28, hx(0x4A3A2A), hx(0x5A8A2E), lightX, 0.42);
    // The line on top of the fallen trunk stops 30 short of it at both ends and lies two units
    // below its upper edge, so what sits there touches the bark.
    const int log = b.addShelf(180, 440, 598, 140, 0.42, 0.82);
    // Covers the whole log, 320 by 56, so that things meant for the forest floor are not put in
    // front of it.
    b.block({150, 596, 320, 56});
    // A mossy bough reaching out from the right-hand giant, where the owl sits.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The bough starts at x = 660, inside the right-hand giant, whose upper trunk begins at 630,
    // so its root is lost in the bark. The moss is a thinner stroke six units higher, along the
    // upper side.
    cairo_move_to(cr, 660, 330);
    cairo_curve_to(cr, 620, 322, 560, 318, 500, 326);
    cairo_set_line_width(cr, 20);
    hx(0x3A2E22).use(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, 660, 324);
    cairo_curve_to(cr, 620, 316, 560, 312, 500, 320);
    cairo_set_line_width(cr, 6);
    hx(0x6A9A3A, 0.9).use(cr);
    cairo_stroke(cr);
    for (int k = 0; k < 9; ++k) {
        // Nine leaves under the bough at steps of 16. Remainders by 2 and 3 vary their height,
        // turn and tone, which looks irregular enough without using random numbers.
        const double lx = 505 + k * 16, ly = 330 + (k % 2) * 6;
        cairo_save(cr);
        cairo_translate(cr, lx, ly);
        cairo_rotate(cr, 1.2 + (k % 3) * 0.3);
        cairo_scale(cr, 9, 4);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        hx(0x4A8A3A).lighter((k % 3) * 0.08).use(cr);
        cairo_fill(cr);
    }
    b.depthRect(495, 305, 170, 40, 0.45);
    const int perch = b.addShelf(510, 640, 318, 130, 0.46, 1.0);
    outdoor::sparks(cr, b.seed("fireflies"), 20, 120, 708, 960, 70, hx(0xE8FF60, 0.8), 5);
    const int ground = b.addGround(16, 712, 640, 990, 0.5, 0.95, 0.66, 1.15);
    const int air = b.addAir(120, 60, 610, 520, 0.2, 1.1);
    outdoor::grade(cr, hx(0x80FFA0), 0.1);
    outdoor::vignette(cr, hx(0x021008), 0.65);
    // The light for the items is the same point above the picture that the trunks and rays use, so
    // they are lit from the same side as the scenery.
    b.keyLight(lightX, lightY, hx(0xD8FFC0), 0.22, 1000);
    b.saturation = 0.78;
    b.itemHaze = hx(0x8AC89A, 0.4);
    b.shadow = Colour(0.02, 0.1, 0.02, 0.55);
    b.unit = 19;
    b.sizeExponent = 0.45;
    b.place({
        {"mushroom", 0x1F344, ground},   {"mushroom", 0x1F344, ground}, {"deer", 0x1F98C, ground},
        {"squirrel", 0x1F43F, log},      {"leaf", 0x1F343, ground},     {"daisy", 0x1F33C, ground},
        {"wand", 0x1FA84, ground},       {"hedgehog", 0x1F994, ground}, {"badger", 0x1F9A1, ground},
        {"herb", 0x1F33F, log},          {"crystal", 0x1F52E, ground},  {"rabbit", 0x1F407, ground},
        {"log", 0x1FAB5, ground},        {"rock", 0x1FAA8, ground},     {"snake", 0x1F40D, ground},
        {"turtle", 0x1F422, ground, 25}, {"tulip", 0x1F337, ground},    {"feather", 0x1FAB6, ground},
        {"seedling", 0x1F331, ground},   {"skunk", 0x1F9A8, ground},    {"mouse", 0x1F401, ground},
        {"butterfly", 0x1F98B, air},     {"dragon", 0x1F409, ground},   {"nest", 0x1FABA, log},
        {"maple", 0x1F341, ground},      {"apple", 0x1F34E, ground},    {"owl", 0x1F989, perch},
        {"butterfly", 0x1F98B, air},     {"bird", 0x1F426, air},        {"dove", 0x1F54A, air},
    });
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 560, 520, 60, hx(0xC8FF90)));
    b.addGhost("mist", decor::mist(b.seed("mist"), 520, 200, hx(0xD8FFE8), 0.3));
    b.setForeground(decor::vines(b.seed("vines"), hx(0x3A7A34), true, true, 200));
}

// An autumn market in the late-afternoon sun: a street of half-timbered houses with red-leaved trees,
// a stall under a striped awning with a shelf and a long cloth-covered counter, sacks and barrels
// beside it, fallen leaves on the cobbles.
void autumnMarket(SceneBuilder& b) {
    cairo_t* cr = b.cr();
    const double sunX = 60, sunY = 220;
    outdoor::gradient(cr, 0, 0, SCENE_W, 460, {{0, hx(0x6A9ACC)}, {0.6, hx(0xC8C8C0)}, {1, hx(0xF8D0A0)}});
    paint::glow(cr, sunX, sunY, 460, hx(0xFFD090, 0.45), true);
    outdoor::clouds(cr, b.seed("clouds"), 20, 150, hx(0xFFF0D8), hx(0xA0A0B8), 0.45, sunX, sunY, 0.9);
    b.depthFill(0.02);
    // The street behind the stall: a church tower far off, then gabled houses with timber frames.
    cairo_rectangle(cr, 520, 190, 40, 240);
    hx(0xB89A8A).use(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 514, 192);
    cairo_line_to(cr, 540, 120);
    cairo_line_to(cr, 566, 192);
    cairo_close_path(cr);
    hx(0x6A4A4A).use(cr);
    cairo_fill(cr);
    b.depthRect(514, 120, 52, 320, 0.08);
    Random r(b.seed("houses"));
    const double houseFoot = 470;
    // Despite its spelling this is a position, the left wall of the house being built, and has
    // nothing to do with hx. It starts beyond the edge so that the first house is cut off by the
    // picture.
    double hx0 = -30;
    int k = 0;
    while (hx0 < SCENE_W) {
        // Each house gets its own width and height, and its top is counted up from the common foot
        // at 470. The roof is 0.55 of the width, so a wider house also has a higher gable.
        const double w = r.range(110, 150), h = r.range(150, 210), top = houseFoot - h, roofH = w * 0.55;
        const Colour plaster = (k % 3 == 0   ? hx(0xF0E0C0)
                                : k % 3 == 1 ? hx(0xE8C8A0)
                                             : hx(0xF4E8D8))
                                   .mix(hx(0xC8B8B8), 0.25);
        cairo_rectangle(cr, hx0, top, w, h);
        plaster.use(cr);
        cairo_fill(cr);
        // Timber frame: posts, a rail, braces.
        hx(0x5A3A2A).use(cr);
        cairo_set_line_width(cr, 5);
        // The outer posts are set in by 3, so their stroke of 5 stays within the wall. Posts, rail
        // and braces form one path; the braces run from the ends of the rail up to the middle post
        // like a pitched roof.
        for (double fx : {hx0 + 3, hx0 + w / 2, hx0 + w - 3}) {
            cairo_move_to(cr, fx, top);
            cairo_line_to(cr, fx, houseFoot);
        }
        cairo_move_to(cr, hx0, top + h * 0.45);
        cairo_line_to(cr, hx0 + w, top + h * 0.45);
        cairo_move_to(cr, hx0 + 3, top + h * 0.45);
        cairo_line_to(cr, hx0 + w / 2, top + 3);
        cairo_move_to(cr, hx0 + w - 3, top + h * 0.45);
        cairo_line_to(cr, hx0 + w / 2, top + 3);
        cairo_stroke(cr);
        for (int wi = 0; wi < 2; ++wi) {
            // The windows begin at 55% of the height, under the rail at 45%, and fill 14% to 38%
            // and 62% to 86% of the width, on either side of the middle post. The pale strip over
            // the upper 40% of the pane is the sky in the glass.
            const double wx = hx0 + w * (wi ? 0.62 : 0.14), wy = top + h * 0.55, ww = w * 0.24, wh = h * 0.22;
            cairo_rectangle(cr, wx, wy, ww, wh);
            hx(0x3A4A5A).use(cr);
            cairo_fill(cr);
            cairo_rectangle(cr, wx, wy, ww, wh * 0.4);
            cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.35);
            cairo_fill(cr);
            cairo_rectangle(cr, wx - 3, wy + wh, ww + 6, 5);
            hx(0x5A3A2A).use(cr);
            cairo_fill(cr);
        }
        cairo_move_to(cr, hx0 - 10, top + 2);
        cairo_line_to(cr, hx0 + w / 2, top - roofH);
        cairo_line_to(cr, hx0 + w + 10, top + 2);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(hx0, 0, hx0 + w, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.78, 0.36, 0.24);
        // The jump between 0.5 and 0.51 is the ridge of the roof: a lit slope to the left of it
        // and a shaded one to the right.
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.7, 0.3, 0.2);
        cairo_pattern_add_color_stop_rgb(p, 0.51, 0.5, 0.2, 0.15);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.18, 0.14);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The sun comes from the left: the right side of each house lies in shade.
        cairo_rectangle(cr, hx0 + w * 0.7, top, w * 0.3, h);
        cairo_set_source_rgba(cr, 0.2, 0.1, 0.2, 0.18);
        cairo_fill(cr);
        b.depthRect(hx0 - 10, top - roofH, w + 20, h + roofH, 0.12);
        // The next house starts up to 4 units inside this one or up to 10 beyond it, so the row is
        // uneven but close. A house is at least 110 wide, so the loop always moves on.
        hx0 += w + r.range(-4, 10);
        ++k;
    }
    outdoor::gradient(cr, 0, 300, SCENE_W, 180, {{0, hx(0xF8D8A8, 0)}, {1, hx(0xF8D8A8, 0.35)}});
    // The square: cobbles growing larger towards the front, in perspective.
    const double top = houseFoot;
    outdoor::groundTexture(cr, b.seed("ground"), top, SCENE_H, hx(0x9A8470), hx(0xA88C70), 0.1);
    for (int row = 0; row < 26; ++row) {
        // Rows follow the power 1.5 of their number, so they are thin at the back and deep in
        // front: the first takes under 1% of the ground and the last nearly 6%. The stones' width
        // grows along with them, from 14 to 44.
        const double t0 = std::pow(row / 26.0, 1.5), t1 = std::pow((row + 1) / 26.0, 1.5);
        const double y0 = top + t0 * (SCENE_H - top), y1 = top + t1 * (SCENE_H - top), hgt = y1 - y0;
        const double w = 14 + 30 * t1;
        // The row starts at a random point up to one stone to the left of the picture, so that
        // joints do not line up from row to row. The loop has no step of its own; x moves on by
        // the width of each stone at the end of the body.
        for (double x = -r.range(0, w); x < SCENE_W + w;) {
            const double cw = w * r.range(0.75, 1.25);
            const double cx = x + cw / 2, cy = (y0 + y1) / 2 + r.range(-0.15, 0.15) * hgt;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // The stone fills 92% of its place across and 88% in height, and the ground left
            // between the stones shows as mortar.
            cairo_scale(cr, cw * 0.46, hgt * 0.44);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            hx(0x8A7868).lighter(r.range(-0.15, 0.12)).use(cr);
            cairo_fill(cr);
            cairo_save(cr);
            // A smaller pale ellipse, shifted up and to the left, gives the cobble a worn, rounded
            // top that catches the sun from that side.
            cairo_translate(cr, cx - cw * 0.08, cy - hgt * 0.12);
            cairo_scale(cr, cw * 0.3, hgt * 0.22);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.12);
            cairo_fill(cr);
            x += cw;
        }
    }
    b.depthGradient(top, 0.3, SCENE_H, 0.95);
    outdoor::lightPool(cr, 200, 920, 360, 90, hx(0xFFC070, 0.25));
    for (int i = 0; i < 120; ++i) {
        const double y = r.range(top + 10, SCENE_H), t = (y - top) / (SCENE_H - top);
        cairo_save(cr);
        cairo_translate(cr, r.range(0, SCENE_W), y);
        cairo_rotate(cr, r.range(0, M_PI));
        cairo_scale(cr, 3 + 5 * t, 1.8 + 3 * t);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        (r.chance(0.5) ? hx(0xD8602A) : hx(0xE8A030)).lighter(r.range(-0.2, 0.1)).use(cr);
        cairo_fill(cr);
    }
    // The stall: a back shelf on posts, a striped awning with a scalloped edge, the counter.
    room::Style s;
    s.wood = hx(0x8A5A30);
    // The style is shared by the stall's two shelves and its counter, so they come from one wood
    // and the counter's cloth reaches down towards the same floor.
    s.floorY = 860;
    for (double px : {20.0, 690.0}) {
        cairo_save(cr);
        // The posts are painted first, so that the awning covers their heads and the counter,
        // painted last, their lower part.
        cairo_rectangle(cr, px, 230, 18, 640);
        cairo_clip(cr);
        paint::wood(cr, static_cast<int>(px), 230, 18, 640, s.wood.lighter(-0.1),
                    b.seed("post" + std::to_string(static_cast<int>(px))), true, 18);
        paint::verticalGradient(cr, px, 230, 18, 640, Colour(0, 0, 0, 0.3), Colour(0, 0, 0, 0.05));
        cairo_restore(cr);
        b.depthRect(px, 230, 18, 640, 0.5);
    }
    for (int i = 0; i < 13; ++i) {
        // Stripes 60 wide from -10 on, enough to pass the right-hand edge. The free end is a curve
        // with its control points at 262, so the scallops hang down to about 254 and leave small
        // notches between them.
        const double x = i * 60.0 - 10;
        cairo_move_to(cr, x, 150);
        cairo_line_to(cr, x + 60, 150);
        cairo_line_to(cr, x + 60, 230);
        cairo_curve_to(cr, x + 52, 262, x + 8, 262, x, 230);
        cairo_close_path(cr);
        (i % 2 ? hx(0xF4EAD8) : hx(0xC0462A)).use(cr);
        cairo_fill(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 60, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.18);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.1);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.22);
        // The outline is laid again because the first fill used it up. The second fill shades the
        // stripe dark at its sides and light left of the middle, so the cloth seems to billow
        // between seams.
        cairo_move_to(cr, x, 150);
        cairo_line_to(cr, x + 60, 150);
        cairo_line_to(cr, x + 60, 230);
        cairo_curve_to(cr, x + 52, 262, x + 8, 262, x, 230);
        cairo_close_path(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    paint::verticalGradient(cr, 0, 140, SCENE_W, 14, hx(0x5A2A1A), hx(0x8A4A2A));
    paint::verticalGradient(cr, 0, 150, SCENE_W, 40, Colour(0, 0, 0, 0.2), Colour(0, 0, 0, 0));
    // The shadow that the awning throws on what hangs or stands behind it: it is strongest right
    // under the scallops and gone by 320.
    paint::verticalGradient(cr, 0, 250, SCENE_W, 70, Colour(0.2, 0.05, 0, 0.35), Colour(0, 0, 0, 0));
    b.depthRect(0, 140, SCENE_W, 120, 0.5);
    // The stall's back boards between the shelf and the counter.
    cairo_save(cr);
    // The boards fill the space between the inner sides of the posts, from 20 + 18 = 38 to 690,
    // and begin just below the upper shelf at 480.
    cairo_rectangle(cr, 38, 488, 652, 220);
    cairo_clip(cr);
    paint::wood(cr, 38, 488, 652, 220, hx(0x7A5230), b.seed("stall back"), true, 46);
    paint::verticalGradient(cr, 38, 488, 652, 220, Colour(0, 0, 0, 0.45), Colour(0, 0, 0, 0.15));
    cairo_restore(cr);
    b.depthRect(38, 488, 652, 220, 0.45);
    const int back = room::shelf(b, s, 30, 698, 480, 150);
    // The lower shelf has 84 units above it, which ends at 488, right under the upper shelf, while
    // the upper one has 150 and stops well below the awning. Change one height and the other
    // number must follow.
    const int middle = room::shelf(b, s, 38, 690, 572, 84);
    // Sacks and a barrel beside the counter.
    auto sack = [&](double x, double y, double w) {
        // The sack bulges beyond its foot and is drawn in to a narrow neck at the top, where a
        // short cord is tied. Its height follows from the width, so one number sets its size.
        cairo_move_to(cr, x - w / 2, y);
        cairo_curve_to(cr, x - w * 0.6, y - w * 0.7, x - w * 0.3, y - w * 1.0, x - w * 0.12, y - w * 1.05);
        cairo_line_to(cr, x + w * 0.12, y - w * 1.05);
        cairo_curve_to(cr, x + w * 0.3, y - w * 1.0, x + w * 0.6, y - w * 0.7, x + w / 2, y);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.72, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.38, 0.25);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x - w * 0.15, y - w * 0.95);
        cairo_line_to(cr, x + w * 0.15, y - w * 0.95);
        hx(0x6A4A2A).use(cr);
        cairo_stroke(cr);
        b.depthRect(x - w / 2, y - w, w, w, 0.55);
    };
    // Both sacks stand at 720 and are painted before the counter at 700, so its cloth passes in
    // front of their lower ends.
    sack(30, 720, 70);
    sack(700, 720, 64);
    const Colour cloth = hx(0x6A8A3A);
    const int front = room::table(b, s, 6, 722, 700, &cloth);
    outdoor::lightPool(cr, 220, 690, 300, 40, hx(0xFFD090, 0.2));
    // What stands in the street has just the strip in front of the counter, from 880 to 990, so
    // its depth and scale vary little.
    const int street = b.addGround(16, 712, 880, 990, 0.85, 0.95, 0.95, 1.05);
    // The rail is at 262, a little below the lowest point of the scallops, so what hangs from it
    // is seen under the awning and not against it.
    const int rail = b.addRail(50, 680, 262, 0.5, 0.95);
    outdoor::grade(cr, hx(0xFFB060), 0.16);
    outdoor::vignette(cr, hx(0x2A1008), 0.45);
    b.keyLight(sunX, sunY, hx(0xFFD8A0), 0.18);
    b.saturation = 0.85;
    b.itemHaze = hx(0xE8C8A0, 0.22);
    b.unit = 21.5;
    b.sizeExponent = 0.42;
    b.place({
        {"wheat", 0x1F33E, rail},      {"corn", 0x1F33D, rail},       {"pepper", 0x1F336, rail},
        {"herb", 0x1F33F, rail},       {"apple", 0x1F34E, back},      {"pear", 0x1F350, back},
        {"grapes", 0x1F347, back},     {"jar", 0x1FAD9, middle},      {"honey", 0x1F36F, middle},
        {"melon", 0x1F348, middle},    {"orange", 0x1F34A, back},     {"lemon", 0x1F34B, back},
        {"bread", 0x1F35E, front},     {"cheese", 0x1F9C0, front},    {"baguette", 0x1F956, front},
        {"pie", 0x1F967, front},       {"croissant", 0x1F950, front}, {"tomato", 0x1F345, front},
        {"aubergine", 0x1F346, front}, {"scale", 0x2696, front},      {"basket", 0x1F9FA, street},
        {"rooster", 0x1F413, street},  {"squirrel", 0x1F43F, street}, {"goose", 0x1FABF, street},
        {"scarf", 0x1F9E3, rail},      {"bucket", 0x1FAA3, street},   {"dog", 0x1F415, street},
        {"pumpkin", 0x1F383, street},  {"plant", 0x1FAB4, street},    {"maple", 0x1F341, street},
    });
    b.setForeground(decor::bunting(b.seed("bunting"), 30, 30));
    b.block({0, 0, SCENE_W, 100});
}

// A moonlit lake: a full moon over blue mountains, pines along the far shore mirrored in still water
// with the moon's path across it, mist on the water, cattails and lily pads at the edges, a plank
// jetty and a grassy shore.
void moonlitLake(SceneBuilder& b) {
    cairo_t* cr = b.cr();
    // The water lies between the horizon at 430 and the shore at 720. The moon stands at 364, and
    // the path of light on the water is centred on that same x.
    const double horizon = 430, shore = 720, moonX = 364, moonY = 150;
    outdoor::gradient(cr, 0, 0, SCENE_W, horizon + 10, {{0, hx(0x08102A)}, {0.5, hx(0x1A2E5A)}, {1, hx(0x4A6A9A)}});
    paint::stars(cr, 0, 0, SCENE_W, 340, 260, b.seed("stars"), 1.0);
    paint::glow(cr, moonX, moonY, 460, hx(0x6A8AC8, 0.35), true);
    paint::moon(cr, moonX, moonY, 58, hx(0xFFF6E0), Colour(0.85, 0.92, 1.0, 0.35));
    outdoor::clouds(cr, b.seed("clouds"), 200, 140, hx(0xC8D8F8), hx(0x22325A), 0.38, moonX, moonY, 0.75);
    b.depthFill(0.02);
    outdoor::ridge(b, b.seed("mountains"), horizon - 30, 120, 0.005, hx(0x2A3E66), hx(0x6A86B8), 0.55, 0.06);
    outdoor::ridge(b, b.seed("hills"), horizon - 4, 50, 0.01, hx(0x1C2C4C), hx(0x4A6494), 0.4, 0.1);
    outdoor::treeLine(b, b.seed("pines"), horizon + 2, 30, 70, hx(0x0C1628), hx(0x3A5278), moonX, true, 0.14);
    // A cabin on the far shore with its windows lit: the one warm light across the water.
    outdoor::house(b, b.seed("cabin"), 70, horizon + 2, 56, 30, hx(0x16202E), hx(0x0E141E), hx(0xFFC070), 0.15);
    paint::glow(cr, 98, horizon - 12, 70, hx(0xFFA040, 0.25), true);
    // The water: the sky mirrored, darkening towards the near shore, with the far pines reflected.
    outdoor::gradient(cr, 0, horizon, SCENE_W, shore - horizon,
                      {{0, hx(0x3A5A8A)}, {0.4, hx(0x22406A)}, {1, hx(0x101E3A)}});
    {
        // The far shore upside down in the water, broken by ripples and fading with distance from it.
        const int reach = 110;
        const Image above = b.colour.image().crop({0, static_cast<int>(horizon) - reach, SCENE_W, reach});
        for (int y = 0; y < reach; ++y) {
            // Rows are taken from the bottom upwards: row 0 of the water shows the last row above
            // the horizon, and row 109 the highest one. Copying from the strip taken beforehand
            // keeps the source apart from what is being drawn.
            const Image row = above.crop({0, reach - 1 - y, SCENE_W, 1});
            b.colour.drawImage(row, std::sin(y * 0.8) * 1.5 * (1 + y / 30.0), horizon + y, -1, -1,
                               0.6 * (1 - y / double(reach)));
        }
    }
    Random r(b.seed("ripples"));
    paint::glow(cr, moonX, horizon + 60, 200, hx(0xA8C0F0, 0.25), true);
    for (int i = 0; i < 260; ++i) {
        const double y = r.range(horizon + 4, shore - 6), t = (y - horizon) / (shore - horizon);
        // The spread of the gleams round the moon's x grows from 9 just under the horizon to about
        // 76 at the near shore, so the path of light opens towards the viewer, as it does on real
        // water.
        const double spread = 20 + 150 * t, x = moonX + r.gauss(spread * 0.45);
        cairo_set_source_rgba(cr, 0.92, 0.96, 1.0, r.range(0.25, 0.75) * (1 - 0.5 * t));
        cairo_rectangle(cr, x, y, r.range(6, 34) * (0.4 + t), 1 + 1.5 * t);
        cairo_fill(cr);
    }
    for (int i = 0; i < 40; ++i) {
        const double y = r.range(horizon + 20, shore - 10), t = (y - horizon) / (shore - horizon),
                     x = r.range(0, SCENE_W);
        // Long faint horizontal lines across the whole lake, so that the water outside the moon's
        // path is not a flat gradient.
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + r.range(30, 90) * (0.5 + t), y);
        cairo_set_source_rgba(cr, 0.6, 0.75, 1.0, 0.12);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    b.depthGradient(horizon, 0.2, shore, 0.5);
    // Lily pads floating near the right bank.
    for (int i = 0; i < 14; ++i) {
        const double y = r.range(560, shore - 10), t = (y - horizon) / (shore - horizon), x = r.range(430, SCENE_W);
        const double rx = (8 + 22 * t) * r.range(0.7, 1.2), a0 = r.range(0, 2 * M_PI);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.32);
        cairo_move_to(cr, 0, 0);
        // The arc leaves out 0.35 radians, about 20 degrees, and closing the path through the
        // centre turns that gap into the notch of a lily leaf. The start angle is random, so the
        // notches face different ways, and the squash to 0.32 lays the leaf flat on the water.
        cairo_arc(cr, 0, 0, rx, a0 + 0.35, a0 + 2 * M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
        hx(0x2A5A3A).lighter(r.range(-0.1, 0.15)).use(cr);
        cairo_fill(cr);
    }
    // Mist lying on the water.
    outdoor::gradient(cr, 0, horizon - 20, SCENE_W, 120,
                      {{0, hx(0xA8C0E8, 0)}, {0.4, hx(0xA8C0E8, 0.3)}, {1, hx(0xA8C0E8, 0)}});
    // The grassy shore.
    cairo_move_to(cr, 0, shore);
    // The water's edge swings between 710 and 722. The texture inside the clip starts at 710 for
    // that reason: any lower and the tops of the waves would stay bare.
    for (int x = 0; x <= SCENE_W; x += 10) cairo_line_to(cr, x, shore + 6 * std::sin(x * 0.04) - 4);
    cairo_line_to(cr, SCENE_W, SCENE_H);
    cairo_line_to(cr, 0, SCENE_H);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    outdoor::groundTexture(cr, b.seed("shore"), shore - 10, SCENE_H, hx(0x22342E), hx(0x34483A), 0.16);
    cairo_restore(cr);
    b.depthGradient(shore, 0.55, SCENE_H, 0.95);
    outdoor::lightPool(cr, moonX + 40, 850, 300, 90, hx(0x8AA8E0, 0.14));
    outdoor::grass(cr, b.seed("grass"), shore, SCENE_H, hx(0x1A2E26), hx(0x6A8AA0), 900, 5, 22);
    for (int i = 0; i < 10; ++i) {
        const double y = r.range(shore + 20, SCENE_H), t = (y - shore) / (SCENE_H - shore);
        // The number in the seed name gives the stones different shapes. Their size and depth grow
        // together with nearness, from 10 wide at 0.6 to 30 wide at 0.9.
        outdoor::rock(b, b.seed("pebble " + std::to_string(i)), r.range(0, SCENE_W), y, 10 + 20 * t, 5 + 9 * t,
                      hx(0x5A6A7A), moonX, 0.6 + 0.3 * t);
    }
    // Cattails at both edges of the water.
    auto cattails = [&](double x0, double x1, double foot) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 16; ++i) {
            // Stems share one foot line and vary in place, height and lean. The lean enters the
            // curve late, so they rise straight out of the water and bend near the top.
            const double x = r.range(x0, x1), h = r.range(70, 150), lean = r.range(-14, 14);
            cairo_move_to(cr, x, foot);
            cairo_curve_to(cr, x, foot - h * 0.5, x + lean * 0.5, foot - h * 0.8, x + lean, foot - h);
            cairo_set_line_width(cr, 2);
            hx(0x1A2A24).use(cr);
            cairo_stroke(cr);
            // About half the stems carry a seed head, a short thick stroke between 78% and 95% of
            // the height, so the tip of the stem still shows above it.
            if (r.chance(0.5)) {
                cairo_move_to(cr, x + lean * 0.95, foot - h * 0.95);
                cairo_line_to(cr, x + lean * 0.98, foot - h * 0.78);
                cairo_set_line_width(cr, 6);
                hx(0x3A2A1E).use(cr);
                cairo_stroke(cr);
            }
            cairo_move_to(cr, x, foot);
            // The leaf beside the stem bends the same way but three times as far and reaches just
            // 55% of the height, which fills out the lower part of the clump.
            cairo_curve_to(cr, x + lean, foot - h * 0.3, x + lean * 2, foot - h * 0.5, x + lean * 3, foot - h * 0.55);
            cairo_set_line_width(cr, 3);
            hx(0x22382C).use(cr);
            cairo_stroke(cr);
        }
        b.depthRect(x0 - 20, foot - 150, x1 - x0 + 40, 150, 0.5);
    };
    cattails(640, 720, shore + 6);
    // A plank jetty running out over the water from the left shore, mirrored in it.
    for (int k = 0; k < 7; ++k) {
        // Seven piles from x = 40 to 412, under a deck that spans 10 to 450. The deck is painted
        // afterwards and covers their heads; below 726 a fading strip stands for their reflection.
        const double px = 40 + k * 62;
        cairo_rectangle(cr, px, 690, 12, 36);
        hx(0x1E160E).use(cr);
        cairo_fill(cr);
        paint::verticalGradient(cr, px, 726, 12, 24, hx(0x1E160E, 0.5), hx(0x1E160E, 0));
    }
    paint::wood(cr, 10, 672, 440, 22, hx(0x6A5040), b.seed("jetty"), false, 0);
    cairo_rectangle(cr, 10, 672, 440, 2);
    cairo_set_source_rgba(cr, 0.7, 0.8, 1.0, 0.4);
    cairo_fill(cr);
    paint::verticalGradient(cr, 10, 690, 440, 8, Colour(0, 0, 0, 0.45), Colour(0, 0, 0, 0));
    // Goes from the top of the deck down past the reflections, 80 units in one flat depth, to
    // match the shelf on the jetty at 0.55.
    b.depthRect(10, 672, 440, 80, 0.55);
    outdoor::sparks(cr, b.seed("fireflies"), 440, 560, 720, 900, 16, hx(0xD8FF90, 0.8), 4);
    // A campfire on the shore: the one warm light against the moon's blue, glowing on the grass
    // around its ring of stones.
    {
        const double fx = 560, fy = 904;
        // The ground light and the wide glow are painted before the wood and the flames, so the
        // fire itself stays sharp while the grass around it is warmed.
        outdoor::lightPool(cr, fx, fy, 230, 70, hx(0xFF9A40, 0.3));
        paint::glow(cr, fx, fy - 40, 190, hx(0xFF8A30, 0.28), true);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (const auto& [a, l] : {std::pair{-0.35, 1.0}, {0.4, 0.95}, {3.0, 0.8}}) {
            // A log is a thick dark stroke with a thin glowing one four units above it. The list
            // gives the tilt in radians and the relative length: at -0.35 and full length it
            // reaches 41 to either side of the middle.
            cairo_move_to(cr, fx - std::cos(a) * 44 * l, fy - 4 + std::sin(a) * 8);
            cairo_line_to(cr, fx + std::cos(a) * 44 * l, fy - 10 - std::sin(a) * 8);
            cairo_set_line_width(cr, 11);
            hx(0x3A2418).use(cr);
            cairo_stroke(cr);
            cairo_move_to(cr, fx - std::cos(a) * 40 * l, fy - 8 + std::sin(a) * 8);
            cairo_line_to(cr, fx + std::cos(a) * 40 * l, fy - 14 - std::sin(a) * 8);
            cairo_set_line_width(cr, 3);
            hx(0xC86A30, 0.8).use(cr);
            cairo_stroke(cr);
        }
        Random fr(b.seed("campfire"));
        for (int k = 0; k < 3; ++k) {
            // Three nested layers, red, orange and yellow, with base sizes of 30 by 70, 22 by 52
            // and 14 by 34. Smaller and brighter layers go on later, so the fire is hottest in its
            // core.
            const double fw = 30 - k * 8, fh = 70 - k * 18;
            for (int f = -1; f <= 1; ++f) {
                // A layer has three tongues, the outer ones at 0.7 of the height and set closer
                // together in the inner layers. They form one path, so where they overlap the
                // translucent red is not doubled.
                const double x = fx + f * (12 - k * 3) + fr.range(-3, 3),
                             h = fh * (f == 0 ? 1.0 : 0.7) * fr.range(0.85, 1.1);
                cairo_move_to(cr, x - fw / 2, fy - 10);
                cairo_curve_to(cr, x - fw / 2, fy - 10 - h * 0.5, x - fw * 0.1, fy - 10 - h * 0.6, x + fr.range(-4, 4),
                               fy - 10 - h);
                cairo_curve_to(cr, x + fw * 0.2, fy - 10 - h * 0.55, x + fw / 2, fy - 10 - h * 0.45, x + fw / 2,
                               fy - 10);
                cairo_close_path(cr);
            }
            (k == 0 ? hx(0xE8481E, 0.9) : k == 1 ? hx(0xFF9A2A) : hx(0xFFE48A)).use(cr);
            cairo_fill(cr);
        }
        paint::glow(cr, fx, fy - 30, 60, hx(0xFFD070, 0.5), true);
        outdoor::sparks(cr, b.seed("embers"), fx - 40, fy - 150, fx + 40, fy - 70, 12, hx(0xFFB050, 0.9), 3);
        for (int k = 0; k < 11; ++k) {
            // Eleven stones spaced evenly round an ellipse of 50 by 12, a circle seen at a low
            // angle. The x given as their light is the fire's own, so they are lit from inside the
            // ring and not by the moon.
            const double a = M_PI * 2 * k / 11;
            outdoor::rock(b, b.seed("fire stone " + std::to_string(k)), fx + std::cos(a) * 50,
                          fy + std::sin(a) * 12 + 2, 22, 13, hx(0x6A6A74), fx, 0.9);
        }
        b.depthRect(fx - 60, fy - 80, 120, 96, 0.9);
        // Keeps other things off the fire, with a margin of about 6 at the sides and 10 above the
        // depth box.
        b.block({static_cast<int>(fx) - 66, static_cast<int>(fy) - 90, 132, 106});
    }
    const int jetty = b.addShelf(20, 440, 676, 220, 0.55, 0.92);
    // The part of the lake where things float begins at 460, beyond the end of the jetty at 450,
    // so the canoe and the swan are not put behind its planks.
    const int lake = b.addGround(460, 712, 470, 640, 0.3, 0.47, 0.55, 0.74);
    const int shoreBand = b.addGround(16, 712, 770, 990, 0.65, 0.95, 0.85, 1.1);
    const int sky = b.addAir(40, 230, 700, 380, 0.08);
    outdoor::grade(cr, hx(0x6A8AD0), 0.15);
    outdoor::vignette(cr, hx(0x02040E), 0.6);
    b.keyLight(moonX, moonY, hx(0x7890C8), 0.5);
    b.saturation = 0.6;
    b.modelling = 0.42;
    b.itemHaze = hx(0x2E4A78, 0.4);
    b.unit = 20;
    b.sizeExponent = 0.42;
    b.place({
        {"canoe", 0x1F6F6, lake},         {"swan", 0x1F9A2, lake},          {"cap", 0x1F9E2, shoreBand},
        {"lily", 0x1FAB7, lake},          {"turtle", 0x1F422, shoreBand},   {"otter", 0x1F9A6, shoreBand},
        {"rope", 0x1FAA2, jetty, 40},     {"bucket", 0x1FAA3, jetty},       {"camera", 0x1F4F7, jetty},
        {"lily", 0x1FAB7, lake},          {"hedgehog", 0x1F994, shoreBand}, {"tent", 0x26FA, shoreBand},
        {"rock", 0x1FAA8, shoreBand},     {"log", 0x1FAB5, shoreBand, 35},  {"boot", 0x1F97E, shoreBand},
        {"worm", 0x1FAB1, shoreBand},     {"rabbit", 0x1F407, shoreBand},   {"stew", 0x1F372, shoreBand},
        {"banjo", 0x1FA95, shoreBand},    {"axe", 0x1FA93, shoreBand},      {"torch", 0x1F526, shoreBand},
        {"backpack", 0x1F392, shoreBand}, {"goose", 0x1FABF, shoreBand},    {"map", 0x1F5FA, shoreBand},
        {"compass", 0x1F9ED, shoreBand},  {"mushroom", 0x1F344, shoreBand}, {"mug", 0x2615, shoreBand},
        {"fish", 0x1F41F, jetty},         {"duck", 0x1F986, lake},          {"bat", 0x1F987, sky},
    });
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 160, 600, 50, hx(0xD0FFB0)));
    b.addGhost("mist", decor::mist(b.seed("mist"), 560, 180, hx(0xD8E8FF), 0.35));
}

// A carnival at nightfall: the last orange glow under a violet sky, a ferris wheel hung with cabins and
// bulbs, a striped big top and a carousel, strings of lights over a trodden sawdust ground with pools
// of coloured light, and a prize booth with its counter.
void carnivalNight(SceneBuilder& b) {
    cairo_t* cr = b.cr();
    const double horizon = 560;
    outdoor::gradient(
        cr, 0, 0, SCENE_W, horizon + 20,
        {{0, hx(0x120A34)}, {0.4, hx(0x3A1A5E)}, {0.72, hx(0x8A2A7A)}, {0.9, hx(0xE0587A)}, {1, hx(0xFFA070)}});
    paint::stars(cr, 0, 0, SCENE_W, 300, 160, b.seed("stars"), 0.9);
    outdoor::clouds(cr, b.seed("clouds"), 300, 160, hx(0xFF90A0), hx(0x3A1A5A), 0.4, 364, horizon + 40, 0.7);
    b.depthFill(0.02);
    outdoor::ridge(b, b.seed("hills"), horizon - 4, 40, 0.007, hx(0x2A1440), hx(0xC05A8A), 0.4, 0.08);
    Random r(b.seed("lights"));
    // Forty specks of light within 20 units above the horizon suggest the town beyond the fair.
    // The same random sequence goes on to colour the boards and scatter the confetti.
    for (int i = 0; i < 40; ++i)
        paint::glow(cr, r.range(0, SCENE_W), horizon - r.range(0, 20), r.range(2, 4), hx(0xFFD080, 0.8), true);
    // The ferris wheel: legs, two rims, spokes, cabins hanging level, bulbs.
    const double wx = 220, wy = 300, wr = 170;
    paint::glow(cr, wx, wy, wr * 1.4, hx(0xFF60C0, 0.16), true);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    hx(0x1E1030).use(cr);
    cairo_set_line_width(cr, 9);
    // The two legs run from the ground at 610 and meet in the hub. They are one path, and the
    // cross-bar further down gets a thinner pen.
    for (double lx : {-110.0, 110.0}) {
        cairo_move_to(cr, wx + lx, 610);
        cairo_line_to(cr, wx, wy);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, wx - 80, 530);
    cairo_line_to(cr, wx + 80, 530);
    cairo_stroke(cr);
    for (double rr : {wr, wr - 14}) {
        cairo_arc(cr, wx, wy, rr, 0, 2 * M_PI);
        cairo_set_line_width(cr, 4);
        hx(0x2A1A44).use(cr);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        cairo_move_to(cr, wx, wy);
        cairo_line_to(cr, wx + std::cos(a) * wr, wy + std::sin(a) * wr);
        cairo_set_line_width(cr, 1.6);
        hx(0x2A1A44).use(cr);
        cairo_stroke(cr);
    }
    const Colour bulbCols[] = {hx(0xFFE060), hx(0x60FFF0), hx(0xFF60C0)};
    for (int i = 0; i < 48; ++i) {
        // The bulbs are 7.5 degrees apart. As 48 is a multiple of 3, the run of three colours
        // closes round the rim without two equal bulbs side by side.
        const double a = i * M_PI / 24;
        paint::glow(cr, wx + std::cos(a) * wr, wy + std::sin(a) * wr, 10, bulbCols[i % 3].withAlpha(0.9), true);
    }
    const Colour cabins[] = {hx(0xE04A5A), hx(0x3AA0D0), hx(0xF0C040), hx(0x5AC07A)};
    for (int i = 0; i < 8; ++i) {
        // The eight cabins are 45 degrees apart, and the extra 0.2 radians puts them about midway
        // between two spokes, which are 22.5 degrees apart. Only their position follows the wheel;
        // the cabin is drawn upright, so it hangs level wherever it is.
        const double a = i * M_PI / 4 + 0.2, cx = wx + std::cos(a) * wr, cy = wy + std::sin(a) * wr;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx, cy + 10);
        cairo_set_line_width(cr, 2);
        hx(0x1E1030).use(cr);
        cairo_stroke(cr);
        paint::roundedRect(cr, cx - 15, cy + 8, 30, 24, 6);
        cabins[i % 4].use(cr);
        cairo_fill(cr);
        cairo_rectangle(cr, cx - 10, cy + 12, 20, 9);
        hx(0xFFE8B0, 0.85).use(cr);
        cairo_fill(cr);
        paint::roundedRect(cr, cx - 17, cy + 6, 34, 5, 2);
        hx(0x2A1A44).use(cr);
        cairo_fill(cr);
    }
    paint::glow(cr, wx, wy, 22, hx(0xFFE0A0, 0.9), true);
    // A single box for the whole wheel, its cabins and its legs down to 610. The sky seen between
    // the spokes gets the same depth.
    b.depthRect(wx - wr - 20, wy - wr - 20, wr * 2 + 40, 610 - wy + wr + 20, 0.14);
    // The big top: striped canvas, a scalloped valance, pennants and a lit entrance.
    const double tx = 560, tw = 250, tfoot = 610, ttop = 380;
    paint::glow(cr, tx, tfoot - 60, 200, hx(0xFFB060, 0.2), true);
    for (int k = 0; k < 10; ++k) {
        // Ten stripes 25 wide. A stripe starts as a wedge at the peak, reaches its full width at
        // the eaves 90 above the ground and falls straight from there, so the roof and the wall
        // match at the seam.
        const double x0 = tx - tw / 2 + tw * k / 10, x1 = tx - tw / 2 + tw * (k + 1) / 10;
        cairo_move_to(cr, tx, ttop);
        cairo_line_to(cr, x0 + (tx - x0) * 0.0, tfoot - 90);
        cairo_line_to(cr, x0, tfoot);
        cairo_line_to(cr, x1, tfoot);
        cairo_line_to(cr, x1, tfoot - 90);
        cairo_close_path(cr);
        (k % 2 ? hx(0xF4ECE0) : hx(0xD0283E)).use(cr);
        cairo_fill(cr);
    }
    // The outline of the whole tent, laid over the finished stripes for one wash of light: warm on
    // the left, towards the wheel, and deep violet shade on the right.
    cairo_move_to(cr, tx, ttop);
    cairo_line_to(cr, tx - tw / 2, tfoot - 90);
    cairo_line_to(cr, tx - tw / 2, tfoot);
    cairo_line_to(cr, tx + tw / 2, tfoot);
    cairo_line_to(cr, tx + tw / 2, tfoot - 90);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(tx - tw / 2, 0, tx + tw / 2, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.7, 0.5, 0.2);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0, 0.2, 0.45);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int k = 0; k < 12; ++k) {
        // Twelve scallops along the eaves, about 21 wide, where the canvas has ten stripes. They
        // hide the bend between roof and wall.
        const double x = tx - tw / 2 + tw * k / 12;
        cairo_move_to(cr, x, tfoot - 92);
        cairo_curve_to(cr, x + 2, tfoot - 72, x + tw / 12 - 2, tfoot - 72, x + tw / 12, tfoot - 92);
        cairo_close_path(cr);
        (k % 2 ? hx(0xF0C040) : hx(0x3A70C0)).use(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, tx - 30, tfoot);
    cairo_line_to(cr, tx - 24, tfoot - 70);
    cairo_curve_to(cr, tx - 10, tfoot - 80, tx + 10, tfoot - 80, tx + 24, tfoot - 70);
    cairo_line_to(cr, tx + 30, tfoot);
    cairo_close_path(cr);
    hx(0xFFD890).use(cr);
    cairo_fill(cr);
    paint::glow(cr, tx, tfoot - 30, 60, hx(0xFFC060, 0.5), true);
    cairo_move_to(cr, tx, ttop);
    cairo_line_to(cr, tx, ttop - 40);
    cairo_set_line_width(cr, 2);
    hx(0x2A1A30).use(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, tx, ttop - 40);
    cairo_line_to(cr, tx + 26, ttop - 33);
    cairo_line_to(cr, tx, ttop - 26);
    cairo_close_path(cr);
    hx(0xF0C040).use(cr);
    cairo_fill(cr);
    b.depthRect(tx - tw / 2, ttop - 40, tw, tfoot - ttop + 40, 0.22);
    // A little carousel at the left, lit inside.
    const double kx = 70, ky = 640;
    paint::glow(cr, kx, ky - 50, 110, hx(0xFFD070, 0.3), true);
    // A dark body with a slightly smaller lit panel inside it, so that a frame of 4 is left at the
    // sides and the top and a deeper one at the bottom.
    cairo_rectangle(cr, kx - 60, ky - 80, 120, 80);
    hx(0x5A2A5A).use(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, kx - 56, ky - 76, 112, 62);
    hx(0xFFD890, 0.8).use(cr);
    cairo_fill(cr);
    for (int k = 0; k < 5; ++k) {
        // Five poles 22 apart with a simple oval for each horse. Every other one hangs 8 lower and
        // has another colour, as if caught while rising and falling.
        const double px = kx - 45 + k * 22;
        cairo_rectangle(cr, px, ky - 76, 3, 62);
        hx(0xC8A040).use(cr);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, px + 1.5, ky - 40 + (k % 2) * 8);
        cairo_scale(cr, 9, 6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        (k % 2 ? hx(0xF4F0F0) : hx(0x6A4A3A)).use(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, kx - 72, ky - 78);
    cairo_line_to(cr, kx, ky - 130);
    cairo_line_to(cr, kx + 72, ky - 78);
    cairo_close_path(cr);
    hx(0xC02A5A).use(cr);
    cairo_fill(cr);
    for (int k = 0; k < 8; ++k) paint::glow(cr, kx - 70 + k * 20, ky - 78, 7, bulbCols[k % 3].withAlpha(0.9), true);
    b.depthRect(kx - 72, ky - 130, 144, 130, 0.34);
    // The ground: trodden earth and sawdust, a boardwalk down the middle.
    const double top = 600;
    // The ground starts at 600 and is painted after the wheel and the tent, whose feet are at 610,
    // so it covers their lower ends and they stand in it.
    outdoor::groundTexture(cr, b.seed("ground"), top, SCENE_H, hx(0x4A3040), hx(0x8A6452), 0.14);
    b.depthGradient(top, 0.3, SCENE_H, 0.95);
    cairo_move_to(cr, 300, top + 40);
    // The boardwalk is 130 wide at the back and 400 at the bottom of the picture. The shape
    // becomes a clip, so the boards inside can be plain full-width bands.
    cairo_line_to(cr, 430, top + 40);
    cairo_line_to(cr, 560, SCENE_H);
    cairo_line_to(cr, 160, SCENE_H);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    for (int k = 0; k < 20; ++k) {
        // The power 1.4 makes the boards deeper towards the front: the first takes 1.5% of the
        // length and the last about 7%. The 1.5 taken off the height leaves a gap in which the
        // earth below shows.
        const double t0 = std::pow(k / 20.0, 1.4), t1 = std::pow((k + 1) / 20.0, 1.4);
        const double y0 = top + 40 + t0 * (SCENE_H - top - 40), y1 = top + 40 + t1 * (SCENE_H - top - 40);
        cairo_rectangle(cr, 0, y0, SCENE_W, y1 - y0 - 1.5);
        hx(0x8A5A40).lighter(r.range(-0.15, 0.1)).use(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    for (int i = 0; i < 200; ++i) {
        const double y = r.range(top, SCENE_H), t = (y - top) / (SCENE_H - top);
        cairo_arc(cr, r.range(0, SCENE_W), y, 0.8 + 1.8 * t, 0, 2 * M_PI);
        (i % 4 == 0 ? hx(0xFF70C0) : i % 4 == 1 ? hx(0x60E0F0) : i % 4 == 2 ? hx(0xFFE070) : hx(0xE8C890, 0.6)).use(cr);
        cairo_fill(cr);
    }
    outdoor::lightPool(cr, wx, 650, 220, 50, hx(0xFF60C0, 0.25));
    outdoor::lightPool(cr, tx, 630, 200, 40, hx(0xFFC060, 0.3));
    outdoor::lightPool(cr, 200, 880, 260, 80, hx(0x60D0FF, 0.16));
    // Strings of bulbs across the top of the picture.
    const std::vector<Colour> bulbRow = {hx(0xFFE080), hx(0xFF80D0), hx(0x80F0FF)};
    outdoor::bulbs(cr, -10, 20, 380, 60, 50, 26, bulbRow, 4.5);
    outdoor::bulbs(cr, 360, 60, 740, 10, 60, 26, bulbRow, 4.5);
    outdoor::lampPost(b, 16, 760, 220, hx(0x1A1020), hx(0xFFC080), 0.6);
    // The prize booth: a striped awning on posts, a lit back wall, the counter lined with prizes.
    const double bx0 = 380, bx1 = 702, btop = 560;
    // The back wall is set in by 10 on both sides and reaches to 730, ten below the counter's
    // height, so no gap opens between it and the counter painted in front.
    cairo_rectangle(cr, bx0 + 10, btop, bx1 - bx0 - 20, 170);
    hx(0x4A1A4A).use(cr);
    cairo_fill(cr);
    paint::glow(cr, (bx0 + bx1) / 2, btop + 100, 180, hx(0xFFD090, 0.35), true);
    // Eight equal stripes fit the awning exactly: 322 units give 40.25 each, so it starts with
    // blue and ends with white at the two posts.
    const double stripeW = (bx1 - bx0) / 8;
    for (int k = 0; k < 8; ++k) {
        const double x = bx0 + k * stripeW;
        cairo_move_to(cr, x, btop - 50);
        cairo_line_to(cr, x + stripeW, btop - 50);
        cairo_line_to(cr, x + stripeW, btop);
        cairo_curve_to(cr, x + stripeW - 6, btop + 20, x + 6, btop + 20, x, btop);
        cairo_close_path(cr);
        (k % 2 ? hx(0xF4F0E8) : hx(0x2A8AD0)).use(cr);
        cairo_fill(cr);
    }
    // A light-to-dark wash over the finished stripes, from the ridge to the eaves, which gives the
    // slope of the awning. The scallops below are left as they are.
    paint::verticalGradient(cr, bx0, btop - 50, bx1 - bx0, 50, Colour(1, 1, 1, 0.1), Colour(0, 0, 0, 0.2));
    outdoor::bulbs(cr, bx0, btop - 52, bx1, btop - 52, 0, 21, bulbRow, 3.5);
    for (double px : {bx0 + 4.0, bx1 - 14.0}) {
        cairo_rectangle(cr, px, btop, 10, 170);
        hx(0xC8A040).use(cr);
        cairo_fill(cr);
    }
    // From just above the awning, where the bulbs run, down to the foot of the back wall, all at
    // the depth of 0.5; the counter is added afterwards by its own call.
    b.depthRect(bx0, btop - 52, bx1 - bx0, 222, 0.5);
    // The booth's counter has its own style, in a painted red wood. The handle it returns takes
    // the prizes: the teddy, the trophy, the medal and the gift.
    room::Style booth;
    booth.wood = hx(0x8A3A5A);
    booth.floorY = 860;
    const Colour stripe = hx(0xF4D040);
    const int counter = room::table(b, booth, 372, 710, 720, &stripe);
    // The booth's light spilling on the ground in front of it.
    outdoor::lightPool(cr, (bx0 + bx1) / 2, 880, 240, 70, hx(0xFFC870, 0.22));
    const int ground = b.addGround(16, 712, 660, 990, 0.5, 0.95, 0.8, 1.1);
    // The balloons and the kite have the sky from x = 440 on. The wheel with its cabins ends
    // before 410, so they do not float among its spokes.
    const int sky = b.addAir(440, 190, 710, 420, 0.08);
    // Nothing stands in front of the counter's cloth: what is on the ground stands clear of the booth.
    b.block({372, 731, 338, 105});
    outdoor::grade(cr, hx(0xFF70C0), 0.12);
    outdoor::vignette(cr, hx(0x08020E), 0.55);
    // With many lamps and no moon, the items get one soft pinkish light from the middle of the
    // picture.
    b.keyLight(364, 420, hx(0xFFC8E8), 0.2, 900);
    b.saturation = 0.82;
    b.itemHaze = hx(0x6A3A7A, 0.32);
    b.unit = 23;
    b.sizeExponent = 0.4;
    b.place({
        {"balloon", 0x1F388, sky},      {"balloon", 0x1F388, sky},     {"ticket", 0x1F39F, ground},
        {"kite", 0x1FA81, sky},         {"teddy", 0x1F9F8, counter},   {"trophy", 0x1F3C6, counter},
        {"medal", 0x1F3C5, counter},    {"yoyo", 0x1FA80, ground},     {"gift", 0x1F381, counter},
        {"cookie", 0x1F36A, ground},    {"ticket", 0x1F39F, ground},   {"popcorn", 0x1F37F, ground},
        {"rosette", 0x1F3F5, ground},   {"mask", 0x1F3AD, ground},     {"drum", 0x1F941, ground},
        {"saxophone", 0x1F3B7, ground}, {"pinata", 0x1FA85, ground},   {"trumpet", 0x1F3BA, ground},
        {"hotdog", 0x1F32D, ground},    {"icecream", 0x1F366, ground}, {"soda", 0x1F964, ground},
        {"wand", 0x1FA84, ground},      {"hat", 0x1F3A9, ground},      {"bowling", 0x1F3B3, ground},
        {"pretzel", 0x1F968, ground},   {"popper", 0x1F389, ground},   {"firecracker", 0x1F9E8, ground},
        {"donut", 0x1F369, ground},     {"cupcake", 0x1F9C1, ground},  {"crystal", 0x1F52E, ground},
    });
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 600, 300, 50, hx(0xFF90E0)));
    b.setForeground(decor::bunting(b.seed("bunting"), 110, 30));
    // The bunting hangs from about 110 downwards in the foreground, under the strings of bulbs, so
    // the blocked strip starts at 100 here and not at the top edge.
    b.block({0, 100, SCENE_W, 80});
}

} // namespace artgen::scenes
