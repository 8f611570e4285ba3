// The pumpkin pachinko table's atlas, drawn from the same shape data that the game's physics uses, and
// the strip of fruit for the slot machine.
#include <cairo.h>

#include <cmath>
#include <string>

#include "common/Atlas.h"
#include "common/Noise.h"
#include "pachinko/Art.h"
#include "pachinko/Shapes.h"
#include "paint/Paint.h"
#include "scenes/Scenes.h"

namespace artgen {

namespace {

using namespace pachinko;

// Size of the table pictures in pixels. Shape coordinates are used without scaling, so one unit in
// the shape file is one pixel here.
constexpr int TABLE_W = 1066;
constexpr int TABLE_H = 800;

Colour hx(uint32_t v, double a = 1.0) { return Colour::hex(v, a); }

// Pads the index to four digits, so frameName("bat/bat", 3) gives "bat/bat0003".
std::string frameName(const std::string& prefix, int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return prefix + buf;
}

// Adds a closed outline to the current path without clearing it, so callers can collect several
// polygons before one clip or fill. The polygon must have at least one point.
void polygonPath(cairo_t* cr, const Polygon& p) {
    cairo_move_to(cr, p.points[0].x, p.points[0].y);
    for (size_t i = 1; i < p.points.size(); ++i) cairo_line_to(cr, p.points[i].x, p.points[i].y);
    cairo_close_path(cr);
}

// Every polygon of the given parts, filled by a_paint through their union, then bevelled; returns the
// layer so it can be laid over the table.
Image solidLayer(const ShapeSet& set, const std::vector<std::string>& parts, uint64_t seed, const Colour& base,
                 bool stone) {
    Canvas c(TABLE_W, TABLE_H);
    cairo_t* cr = c.cr();
    for (const auto& p : set.polygons)
        if (std::find(parts.begin(), parts.end(), p.part) != parts.end()) polygonPath(cr, p);
    // All matching polygons become one clip. Under cairo's default winding rule, overlapping
    // polygons that run the same way round merge instead of cutting holes in each other.
    cairo_clip(cr);
    if (stone)
        paint::stone(cr, 0, 0, TABLE_W, TABLE_H, base, seed, 46, 26);
    else
        paint::wood(cr, 0, 0, TABLE_W, TABLE_H, base, seed, true, 40);
    Image img = c.image();
    // Bevelling the merged layer puts the light and dark rims on its outer edge, not along the
    // seams where parts meet.
    bevel(img, 3.0, 0.9);
    return img;
}

// The highlight circle is set 3 pixels up and left with radius 1, so it lies inside the pin for
// radii above about 5.3 (4.24 + 1).
void pin(cairo_t* cr, const Circle& p) {
    cairo_pattern_t* g = cairo_pattern_create_radial(p.x - 3, p.y - 3, 1, p.x, p.y, p.radius);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.85, 0.62, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.42, 0.26, 0.06);
    cairo_arc(cr, p.x, p.y, p.radius, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Half the 1.2 line width is taken off the radius, so the rim's outer edge falls exactly on
    // the pin's collision circle.
    cairo_arc(cr, p.x, p.y, p.radius - 0.6, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0.25, 0.12, 0.02, 0.9);
    cairo_stroke(cr);
}

// A plate behind a counter or label on the side panels.
void plate(cairo_t* cr, double x, double y, double w, double h, const Colour& face) {
    // The golden frame reaches 4 pixels beyond the given rectangle: a plate at (45, 48) of 98 by
    // 80 covers 41 to 147 across and 44 to 132 down.
    paint::roundedRect(cr, x - 4, y - 4, w + 8, h + 8, 9);
    hx(0xC8962E).use(cr);
    cairo_fill(cr);
    paint::roundedRect(cr, x, y, w, h, 6);
    face.use(cr);
    cairo_fill(cr);
    paint::verticalGradient(cr, x, y, w, h * 0.4, Colour(1, 1, 1, 0.12), Colour(1, 1, 1, 0));
}

// Draws the knob in a 110 by 110 box whose top-left corner is (x, y). Both states share the two
// rings, so the pressed picture can be laid exactly over the released one that tableLower paints.
void launcher(cairo_t* cr, double x, double y, bool down) {
    const double cx = x + 55, cy = y + 55;
    cairo_arc(cr, cx, cy, 52, 0, 2 * M_PI);
    hx(0x3A2A1A).use(cr);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 46, 0, 2 * M_PI);
    hx(0xC8962E).use(cr);
    cairo_fill(cr);
    // Pressed, the knob is smaller, darker and 3 pixels further right and down; at 3 + 36 = 39 it
    // still stays within the golden ring's radius of 46.
    const double r = down ? 36 : 40, off = down ? 3 : 0;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 12 + off, cy - 14 + off, 4, cx + off, cy + off, r);
    cairo_pattern_add_color_stop_rgb(g, 0, down ? 0.8 : 1.0, down ? 0.45 : 0.6, down ? 0.2 : 0.3);
    cairo_pattern_add_color_stop_rgb(g, 1, down ? 0.45 : 0.7, down ? 0.12 : 0.2, 0.05);
    cairo_arc(cr, cx + off, cy + off, r, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Paints from back to front: cabinet, playing field, side panels, solid parts, pins, then the
// shade at the top. shapes must hold "table" and "clips", since at() throws for a missing name.
Image tableLower(const CookContext& ctx, const std::map<std::string, ShapeSet>& shapes) {
    const ShapeSet& table = shapes.at("table");
    Canvas c(TABLE_W, TABLE_H);
    cairo_t* cr = c.cr();
    // The cabinet.
    paint::wood(cr, 0, 0, TABLE_W, TABLE_H, hx(0x4A2A1A), hashName("pachinko cabinet"), true, 54);
    // The playing field: a violet night with stars, a big moon and a hill of pumpkins far away.
    cairo_save(cr);
    // The field spans x 162 to 902. The clip keeps sky, hills and glow off the side panels and is
    // lifted before those are painted.
    cairo_rectangle(cr, 162, 0, 740, TABLE_H);
    cairo_clip(cr);
    paint::verticalGradient3(cr, 162, 0, 740, TABLE_H, hx(0x160A36), hx(0x3A1E6A), hx(0x5A2A5A), 0.6);
    paint::stars(cr, 162, 0, 740, 560, 260, hashName("pachinko stars"), 0.8);
    paint::moon(cr, 760, 120, 46, hx(0xFFF4D0), Colour(1, 0.9, 0.7, 0.25));
    paint::hills(cr, 770, 90, 0.008, hx(0x2A1438), hashName("pachinko hills"), TABLE_W, TABLE_H);
    paint::glow(cr, 533, 520, 300, hx(0xFF9A40, 0.12), true);
    cairo_restore(cr);
    // Side panels: plates for the counters and their captions, and the launcher.
    plate(cr, 45, 48, 98, 80, hx(0x140A0A));
    plate(cr, 927, 48, 98, 80, hx(0x140A0A));
    plate(cr, 927, 264, 98, 80, hx(0x140A0A));
    plate(cr, 46, 136, 94, 42, hx(0xF2E2BC));
    plate(cr, 930, 136, 94, 42, hx(0xF2E2BC));
    plate(cr, 930, 352, 94, 42, hx(0xF2E2BC));
    launcher(cr, 922, 666, false);
    emoji(ctx, cr, 0x1F383, 81, 330, 90, -0.15);
    emoji(ctx, cr, 0x1F987, 81, 470, 70, 0.2);
    emoji(ctx, cr, 0x1F56F, 981, 540, 80);
    // Walls, arch, lanes and floors in polished wood; the house walls in stone; the cauldrons' shells
    // in black iron; the pins in brass. Each edge is the collision shape's edge.
    c.drawImage(solidLayer(table, {"leftWall", "rightWall", "arch", "laneDivider", "floor"}, hashName("pachinko wood"),
                           hx(0xB8743A), false),
                0, 0);
    c.drawImage(solidLayer(table, {"house"}, hashName("pachinko stone"), hx(0x6A6070), true), 0, 0);
    c.drawImage(solidLayer(shapes.at("clips"), {"bonusLaneClip", "launchLaneClip"}, hashName("pachinko clips"),
                           hx(0xD89A4A), false),
                0, 0);
    {
        // The cauldrons get a canvas of their own because bevel works from alpha. On the table,
        // which is opaque behind them, it would find no cauldron edges.
        Canvas iron(TABLE_W, TABLE_H);
        for (const auto& p : table.polygons)
            if (p.part == "cauldron") polygonPath(iron.cr(), p);
        hx(0x2A2A30).use(iron.cr());
        cairo_fill(iron.cr());
        Image img = iron.image();
        bevel(img, 2.0, 0.7);
        c.drawImage(img, 0, 0);
    }
    // Pins come after the walls and stone, so they are not hidden by them.
    for (const auto& pin_ : table.circles) pin(cr, pin_);
    // Soft shadow of the glass over the field's top.
    paint::verticalGradient(cr, 162, 0, 740, 40, Colour(0, 0, 0, 0.3), Colour(0, 0, 0, 0));
    return c.image();
}

// The front of the table, drawn over the balls: the cauldrons' pot bodies and the witch's house front.
Image tableUpper(const CookContext& ctx, const std::map<std::string, ShapeSet>& shapes) {
    Canvas c(TABLE_W, TABLE_H);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
        // The pots are 108 wide and 179 apart, with centres at x 350, 529 and 708. These numbers
        // are written out here rather than read from the shapes, so moving the cauldrons in the
        // shape file means changing them too.
        const double x0 = i == 0 ? 296 : i == 1 ? 475 : 654, x1 = x0 + 108, cx = (x0 + x1) / 2;
        // Legs.
        hx(0x1A1A20).use(cr);
        for (double lx : {cx - 38, cx + 32}) {
            cairo_move_to(cr, lx, 680);
            cairo_line_to(cr, lx + 6, 680);
            // The foot's tip is pushed outwards: for the pot at 350 the left leg starts at 312 and
            // ends at 309, the right one starts at 382 and ends at 391.
            cairo_line_to(cr, lx + 3 + (lx < cx ? -6 : 6), 712);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        // The pot: the shell's outer curve closed along the rim.
        cairo_save(cr);
        cairo_translate(cr, cx, 619);
        cairo_scale(cr, 54, 76);
        // With y pointing down, 0 to pi is the lower half of the ellipse. It is 108 wide and
        // reaches from 619 to 695, and closing the path draws the straight rim.
        cairo_arc(cr, 0, 0, 1, 0, M_PI);
        // Restoring drops the stretched scale but keeps the path, so the gradient below is set in
        // table coordinates.
        cairo_restore(cr);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx - 22, 640, 4, cx, 650, 80);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.36, 0.38, 0.42);
        cairo_pattern_add_color_stop_rgb(g, 0.6, 0.14, 0.14, 0.17);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.05, 0.07);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Green potion glowing in the mouth, and the rim.
        cairo_save(cr);
        cairo_translate(cr, cx, 621);
        cairo_scale(cr, 48, 7);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        hx(0x5AFF6A).use(cr);
        cairo_fill(cr);
        paint::glow(cr, cx, 622, 70, hx(0x6AFF7A, 0.35), true);
        cairo_rectangle(cr, x0 - 2, 615, 112, 8);
        paint::roundedRect(cr, x0 - 2, 615, 112, 8, 4);
        hx(0x3A3A44).use(cr);
        cairo_fill(cr);
        paint::verticalGradient(cr, x0 - 2, 615, 112, 4, Colour(1, 1, 1, 0.35), Colour(1, 1, 1, 0));
    }
    // The house front fills the house outline exactly.
    const Polygon& house = shapes.at("closed").polygons.at(0);
    // From here to the matching restore, everything is cut to the house outline, so roof and walls
    // may overrun it.
    cairo_save(cr);
    polygonPath(cr, house);
    cairo_clip(cr);
    paint::wood(cr, 430, 240, 210, 270, hx(0x5A3A7A), hashName("pachinko house"), true, 26);
    // The roof: shingles down to the eaves.
    cairo_move_to(cr, 420, 318);
    // The roof is a band 27 pixels high that follows both slopes: the ridge runs from 248 to 275
    // and the eaves from 318 to 345.
    cairo_line_to(cr, 534, 248);
    cairo_line_to(cr, 650, 318);
    cairo_line_to(cr, 650, 345);
    cairo_line_to(cr, 534, 275);
    cairo_line_to(cr, 420, 345);
    cairo_close_path(cr);
    hx(0x2A1A3A).use(cr);
    cairo_fill(cr);
    // A round attic window with candle light.
    cairo_arc(cr, 534, 320, 20, 0, 2 * M_PI);
    hx(0x2A1A3A).use(cr);
    cairo_fill(cr);
    cairo_arc(cr, 534, 320, 15, 0, 2 * M_PI);
    hx(0xFFC860).use(cr);
    cairo_fill(cr);
    paint::glow(cr, 534, 320, 40, hx(0xFFB040, 0.5), true);
    // The slot window recess with a golden frame, and the doorway.
    paint::roundedRect(cr, 445, 396, 177, 43, 6);
    hx(0xD4A440).use(cr);
    cairo_fill(cr);
    // The recess is 165 by 31 with 6 pixels of gold on each side. Its height equals that of the
    // shutter pictures, so the two have to change together.
    cairo_rectangle(cr, 451, 402, 165, 31);
    hx(0x0A0610).use(cr);
    cairo_fill(cr);
    // Golden posts between the three reels (each 43.2 wide at x 0, 61 and 122 of the window, the
    // outer two leaning in by 3 over the window's height), so no dark gap shows beside a reel.
    {
        const double x0 = 451, y0 = 402, y1 = 433;
        // Takes the left and right edges at the top and at the bottom, as offsets from the
        // window's left side, so a post can follow a leaning reel.
        auto post = [&](double topL, double topR, double botL, double botR) {
            cairo_move_to(cr, x0 + topL, y0);
            cairo_line_to(cr, x0 + topR, y0);
            cairo_line_to(cr, x0 + botR, y1);
            cairo_line_to(cr, x0 + botL, y1);
            cairo_close_path(cr);
            cairo_pattern_t* g = cairo_pattern_create_linear(x0 + topL, 0, x0 + topR, 0);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.38, 0.12);
            cairo_pattern_add_color_stop_rgb(g, 0.35, 0.96, 0.8, 0.38);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.44, 0.15);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        };
        // The left reel ends at 43.2 at the top and 46.2 at the bottom, and the middle one starts
        // at 61. The post overlaps both by half a pixel so that rounding leaves no dark line; the
        // next post mirrors it.
        post(42.7, 61.5, 45.7, 61.5);
        post(103.7, 122.5, 103.7, 119.5);
        // A sliver for the outer side: the left reel starts at 0 at the top but at 3 at the
        // bottom, which leaves a wedge to fill. The last post does the same on the right.
        post(-0.5, 0.5, -0.5, 3.5);
        post(164.7, 165.5, 161.7, 165.5);
    }
    cairo_move_to(cr, 502, 504);
    cairo_line_to(cr, 502, 470);
    // From pi to 2 pi the arc passes over the top from left to right, joining the two jambs.
    cairo_arc(cr, 534, 470, 32, M_PI, 2 * M_PI);
    cairo_line_to(cr, 566, 504);
    cairo_close_path(cr);
    hx(0xD4A440).use(cr);
    cairo_fill(cr);
    // The opening spans 507 to 561, leaving 5 pixels of gold at the jambs. Its 54-pixel width is
    // that of the leaf drawn in door().
    cairo_move_to(cr, 507, 504);
    cairo_line_to(cr, 507, 472);
    cairo_arc(cr, 534, 472, 27, M_PI, 2 * M_PI);
    cairo_line_to(cr, 561, 504);
    cairo_close_path(cr);
    hx(0x0A0610).use(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // The outline is stroked after the clip is lifted; inside the clip, its outer half would be
    // cut away.
    polygonPath(cr, house);
    cairo_set_line_width(cr, 2);
    hx(0x1A0E24).use(cr);
    cairo_stroke(cr);
    Image img = c.image();
    (void)ctx;
    return img;
}

// The height of 31 is that of the window recess in tableUpper. The index goes into the seed name,
// so the shutters are given separate wood patterns.
Image shutter(int w, int index) {
    Canvas c(w, 31);
    cairo_t* cr = c.cr();
    paint::wood(cr, 0, 0, w, 31, hx(0x8A5A2A), hashName("shutter" + std::to_string(index)), true, 12);
    cairo_set_line_width(cr, 2);
    hx(0x3A2210).use(cr);
    // Set in by half the line width of 2, so the border runs along the picture's edge without
    // being cut.
    cairo_rectangle(cr, 1, 1, w - 2, 29);
    cairo_stroke(cr);
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, w - 4, 27);
    cairo_move_to(cr, w - 4, 4);
    cairo_line_to(cr, 4, 27);
    cairo_stroke(cr);
    cairo_arc(cr, w / 2.0, 15.5, 4, 0, 2 * M_PI);
    hx(0xD4A440).use(cr);
    cairo_fill(cr);
    return c.image();
}

Image door() {
    Canvas c(56, 56);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 1, 55);
    cairo_line_to(cr, 1, 22);
    cairo_arc(cr, 28, 22, 27, M_PI, 2 * M_PI);
    cairo_line_to(cr, 55, 55);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    paint::wood(cr, 0, 0, 56, 56, hx(0x7A3A1A), hashName("door"), true, 11);
    cairo_restore(cr);
    cairo_set_line_width(cr, 2);
    hx(0x2A1208).use(cr);
    cairo_stroke(cr);
    for (double y : {20.0, 42.0}) {
        cairo_rectangle(cr, 4, y, 48, 4);
        hx(0x2A2A2A).use(cr);
        cairo_fill(cr);
    }
    cairo_arc(cr, 44, 36, 3.5, 0, 2 * M_PI);
    hx(0xF0C040).use(cr);
    cairo_fill(cr);
    return c.image();
}

// A radius of 23 about the centre leaves one pixel of clear margin, which keeps the smoothed edge
// inside the picture.
Image ball() {
    Canvas c(48, 48);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(17, 15, 2, 24, 24, 23);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.35, 0.82, 0.85, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 0.8, 0.45, 0.48, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.25, 0.27, 0.32);
    cairo_arc(cr, 24, 24, 23, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The room reflected in the lower half.
    cairo_save(cr);
    // The band is a plain rectangle, so it is clipped to the ball to keep its ends from showing
    // outside.
    cairo_arc(cr, 24, 24, 23, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 27, 48, 3);
    cairo_set_source_rgba(cr, 0.3, 0.2, 0.4, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
    return c.image();
}

// Draws frame f of a stride; count must be at least 2, since count - 1 is a divisor.
Image pumpkinFrame(const CookContext& ctx, int f, int count) {
    const int w = 120, h = 124;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // From one stride to the other; the game plays the frames forth and back.
    const double t = static_cast<double>(f) / (count - 1) * 2 - 1;
    // t runs from -1 in the first frame to 1 in the last. The body is lowest at both ends, where
    // bob is 0, and near 3 pixels higher in the middle, as the legs pass each other.
    const double bob = 3 * (1 - t * t);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    hx(0x3A5A1A).use(cr);
    for (int leg = 0; leg < 2; ++leg) {
        // The legs take opposite signs of t. At t = 1 one leg turns by 0.55 radians, which moves
        // its foot 26 * sin(0.55), about 13.6 pixels, to the side, and the other goes as far the
        // other way.
        const double a = (leg ? t : -t) * 0.55, hx0 = 60 + (leg ? 14 : -14);
        cairo_move_to(cr, hx0, 92 - bob);
        cairo_line_to(cr, hx0 + std::sin(a) * 26, 92 - bob + std::cos(a) * 26);
        cairo_stroke(cr);
        cairo_arc(cr, hx0 + std::sin(a) * 26 + 4, 92 - bob + std::cos(a) * 26, 6, 0, 2 * M_PI);
        hx(0x2A1A0A).use(cr);
        cairo_fill(cr);
        // The shoe changed the colour, so the green is set again for the next leg and for the arms
        // after the loop.
        hx(0x3A5A1A).use(cr);
    }
    // Arms swinging against the legs.
    for (int arm = 0; arm < 2; ++arm) {
        const double a = (arm ? -t : t) * 0.5, sx = arm ? 100 : 20;
        cairo_move_to(cr, sx, 62 - bob);
        cairo_line_to(cr, sx + (arm ? 10 : -10), 62 - bob + 22 + std::sin(a) * 10);
        cairo_stroke(cr);
    }
    // The pumpkin is drawn last, over the inner ends of the limbs, and tilts slightly with the
    // stride.
    emoji(ctx, cr, 0x1F383, 60, 56 - bob, 88, t * 0.06);
    return c.image();
}

Image ledDigit(int digit) {
    const int w = 40, h = 64;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    paint::roundedRect(cr, 0, 0, w, h, 4);
    hx(0x120606).use(cr);
    cairo_fill(cr);
    // Seven segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
    static const int masks[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Bit s of the mask lights segs[s], so digit 1 with 0x06 lights entries 1 and 2, the two on
    // the right. A digit outside 0 to 9 lights none; cookPachinko uses 10 to get the blank
    // display.
    const int mask = digit >= 0 && digit <= 9 ? masks[digit] : 0;
    struct Seg {
        double x0, y0, x1, y1;
    };
    // The order must match the mask bits. The upright segments move left as they go down, which
    // gives the digit its slant.
    const Seg segs[7] = {{11, 8, 29, 8}, {31, 10, 30, 30}, {30, 34, 29, 54}, {9, 56, 27, 56},
                         {8, 54, 9, 34}, {9, 30, 10, 10},  {10, 32, 29, 32}};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Unlit segments are painted in the first pass and lit ones in the second, so a dark segment
    // never covers the glow of a lit neighbour.
    for (int pass = 0; pass < 2; ++pass)
        for (int s = 0; s < 7; ++s) {
            const bool lit = mask & (1 << s);
            if (pass == 0 && !lit) {
                cairo_set_line_width(cr, 5);
                cairo_set_source_rgba(cr, 0.35, 0.08, 0.04, 0.55);
            } else if (pass == 1 && lit) {
                // A lit segment is stroked twice: a wide faint halo here, then the bright core by
                // the shared stroke at the end of the loop.
                cairo_set_line_width(cr, 9);
                cairo_set_source_rgba(cr, 1, 0.3, 0.1, 0.25);
                cairo_move_to(cr, segs[s].x0, segs[s].y0);
                cairo_line_to(cr, segs[s].x1, segs[s].y1);
                cairo_stroke(cr);
                cairo_set_line_width(cr, 5);
                cairo_set_source_rgb(cr, 1, 0.55, 0.2);
            } else {
                continue;
            }
            cairo_move_to(cr, segs[s].x0, segs[s].y0);
            cairo_line_to(cr, segs[s].x1, segs[s].y1);
            cairo_stroke(cr);
        }
    return c.image();
}

Image batFrame(int f, int count) {
    const int w = 80, h = 56;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // A full cosine turn over count frames makes the last frame lead back into the first. With 6
    // frames, the wings are fully up at 0 and fully down at 3.
    const double flap = std::cos(2 * M_PI * f / count); // 1 wings up, −1 wings down
    hx(0x1E1028).use(cr);
    // Steps from -1 to 1, so one set of curves draws both wings as mirror images. The wing tip
    // moves between y 6 and y 50.
    for (int side = -1; side <= 1; side += 2) {
        const double tipY = 28 - flap * 22, tipX = 40 + side * 38;
        cairo_move_to(cr, 40 + side * 6, 26);
        cairo_curve_to(cr, 40 + side * 16, 24 - flap * 16, 40 + side * 28, tipY - 4, tipX, tipY);
        cairo_curve_to(cr, 40 + side * 30, tipY + 8, 40 + side * 26, tipY + 4, 40 + side * 22, 34 - flap * 6);
        cairo_curve_to(cr, 40 + side * 16, 36 - flap * 4, 40 + side * 12, 34, 40 + side * 6, 34);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, 40, 30);
    cairo_scale(cr, 8, 11);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 34, 22);
    cairo_line_to(cr, 35, 12);
    cairo_line_to(cr, 39, 20);
    cairo_line_to(cr, 41, 20);
    cairo_line_to(cr, 45, 12);
    cairo_line_to(cr, 46, 22);
    cairo_close_path(cr);
    cairo_fill(cr);
    hx(0xFFD040).use(cr);
    for (double ex : {36.5, 43.5}) {
        cairo_arc(cr, ex, 25, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    return c.image();
}

Image bubblesFrame(int f, int count) {
    const int w = 120, h = 84;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The same seed is used in each frame, so bubble k gets the same place, phase and size
    // throughout. The order and number of draws from r must not depend on f, or the bubbles would
    // jump between frames.
    Random r(hashName("bubbles"));
    // Bubbles rise from the surface and burst; each has its own phase, so the loop is seamless.
    for (int k = 0; k < 14; ++k) {
        const double x = r.range(18, 102), phase = r.uniform(), size = r.range(4, 11);
        // Wraps the age into 0 to 1: phase 0.9 in frame 4 of 16 gives 1.15, which becomes 0.15.
        const double t = std::fmod(phase + static_cast<double>(f) / count, 1.0);
        // Over its life a bubble climbs 62 pixels, from y 76 to 14, and grows from 0.5 to 1.2
        // times its size.
        const double y = h - 8 - t * 62, rr = size * (0.5 + t * 0.7);
        // In the last 15 percent of its life the bubble fades from 0.9 to 0, which hides its jump
        // back to the surface.
        const double a = t < 0.85 ? 0.9 : (1 - t) / 0.15 * 0.9;
        paint::glow(cr, x, y, rr * 2.4, hx(0x7AFF6A, 0.25 * a), true);
        cairo_arc(cr, x + std::sin(t * 9 + k) * 3, y, rr, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.55, 1.0, 0.45, 0.55 * a);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.9, 1, 0.85, 0.8 * a);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    return c.image();
}

// Draws frame f of a burst; count must be at least 2, because t divides by count - 1 to reach 1 in
// the last frame.
Image boomFrame(int f, int count) {
    const int s = 96;
    Canvas c(s, s);
    cairo_t* cr = c.cr();
    const double t = static_cast<double>(f) / (count - 1);
    // Squaring t keeps the burst bright early on: it is still at 0.75 halfway and reaches 0 in the
    // last frame, which is therefore empty.
    const double fade = 1 - t * t;
    paint::glow(cr, 48, 48, 20 + 30 * t, hx(0xFFF0A0, 0.9 * fade), false);
    // A fixed seed gives the rays the same angles and relative lengths in each frame, so they grow
    // instead of flickering.
    Random r(hashName("boom"));
    for (int k = 0; k < 12; ++k) {
        // Twelve rays 30 degrees apart with a little jitter. The square root makes them shoot out
        // fast and then slow down: a quarter of the way through, they have made half their growth.
        const double a = k * M_PI / 6 + r.range(-0.1, 0.1), len = r.range(0.7, 1.0) * (12 + 34 * std::sqrt(t));
        cairo_move_to(cr, 48 + std::cos(a) * len * 0.4, 48 + std::sin(a) * len * 0.4);
        cairo_line_to(cr, 48 + std::cos(a) * len, 48 + std::sin(a) * len);
        cairo_set_line_width(cr, 4 * fade + 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgba(cr, 1, k % 2 ? 0.8 : 0.55, 0.2, fade);
        cairo_stroke(cr);
        paint::glow(cr, 48 + std::cos(a) * len, 48 + std::sin(a) * len, 6, hx(0xFFFFFF, fade), false);
    }
    return c.image();
}

Image arrow() {
    Canvas c(64, 40);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, 32, 26);
    cairo_line_to(cr, 60, 4);
    cairo_line_to(cr, 60, 16);
    cairo_line_to(cr, 32, 38);
    cairo_line_to(cr, 4, 16);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 40);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.55, 0.1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2.5);
    hx(0x5A2A08).use(cr);
    cairo_stroke(cr);
    return c.image();
}

// Fills a rectangle with mottled paper and browns its left and right edges. The shade fades out
// over 12 percent of the width, about 65 pixels on the 540-wide scroll.
void parchment(cairo_t* cr, double x, double y, double w, double h, uint64_t seed) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    paint::mottled(cr, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h), hx(0xF2DDA8),
                   seed, 50, 0.1);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.45, 0.28, 0.08, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0.12, 0.45, 0.28, 0.08, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.88, 0.45, 0.28, 0.08, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.45, 0.28, 0.08, 0.35);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Draws a horizontal rod with a cap at each end. The caps reach 6 pixels above and below the given
// box, so callers have to leave that much room.
void roll(cairo_t* cr, double x, double y, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.75, 0.58, 0.32);
    cairo_pattern_add_color_stop_rgb(g, 0.35, 0.98, 0.9, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.38, 0.18);
    paint::roundedRect(cr, x, y, w, h, h / 2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (double ex : {x, x + w - 24}) {
        paint::roundedRect(cr, ex, y - 6, 24, h + 12, 8);
        hx(0x6A3A1A).use(cr);
        cairo_fill(cr);
    }
}

Image scrollUpper() {
    Canvas c(600, 500);
    cairo_t* cr = c.cr();
    // The paper starts at y 30 so that its top edge is hidden by the roll, which is drawn
    // afterwards and covers 6 to 54. It runs on to the bottom edge of the picture.
    parchment(cr, 30, 30, 540, 470, hashName("scroll"));
    roll(cr, 0, 6, 600, 48);
    return c.image();
}

Image scrollLower() {
    // Centred on the window at full unroll, with the roll along its bottom edge.
    Canvas c(640, 420);
    // With the caps' overhang the roll covers y 356 to 420 and so ends exactly at the picture's
    // bottom edge.
    roll(c.cr(), 0, 362, 640, 52);
    return c.image();
}

Image logo(const CookContext& ctx) {
    Canvas c(640, 180);
    cairo_t* cr = c.cr();
    paint::glow(cr, 320, 90, 300, hx(0xFF9A40, 0.35), false);
    // The text is centred to the right of the middle at 320, which leaves space for the pumpkin at
    // the left.
    titleText(ctx, cr, "Bobbin' Pumpkin", 350, 92, 62, hx(0xFFB040), hx(0x3A1A4A), 6);
    emoji(ctx, cr, 0x1F383, 52, 96, 78, -0.2);
    return c.image();
}

} // namespace

// Reads the shapes once, draws the table and its moving parts into one atlas, then writes the slot
// strip as a separate picture. The names passed to add() identify the pictures in the atlas.
void cookPachinko(const CookContext& ctx) {
    const auto shapes = readShapes(ctx);
    // The game builds the table's bodies from the same file the art is drawn from.
    ctx.copyFile(ctx.source(SHAPES_FILE), "pachinko/pachinko_shapes.xml");
    Atlas atlas;
    // Both table layers have the full table size and share its origin, so they line up when drawn
    // at the same place with the balls in between.
    atlas.add("table_lower", tableLower(ctx, shapes));
    atlas.add("table_upper", tableUpper(ctx, shapes), true);
    Canvas down(110, 110);
    launcher(down.cr(), 0, 0, true);
    atlas.add("button_down", down.image());
    atlas.add("window0", shutter(60, 0));
    atlas.add("window1", shutter(58, 1));
    atlas.add("window2", shutter(47, 2));
    atlas.add("door", door());
    atlas.add("ball", ball());
    // The frame count is given twice, as loop limit and as argument, and the two must agree here
    // and in the animations below. Otherwise a cycle would end early or run past its end.
    for (int i = 0; i < 8; ++i) atlas.add(frameName("WalkingPumpkin/pumpkin", i), pumpkinFrame(ctx, i, 8));
    for (int i = 0; i <= 10; ++i) atlas.add(frameName("lcd/number", i), ledDigit(i));
    for (int i = 0; i < 6; ++i) atlas.add(frameName("bat/bat", i), batFrame(i, 6));
    for (int i = 0; i < 16; ++i) atlas.add(frameName("bubbles/bubbles", i), bubblesFrame(i, 16));
    for (int i = 0; i < 12; ++i) atlas.add(frameName("boom/boom", i), boomFrame(i, 12));
    atlas.add("arrow", arrow());
    atlas.add("scroll_upper", scrollUpper());
    atlas.add("scroll_lower", scrollLower(), true);
    atlas.add("pachinko_logo", logo(ctx));
    atlas.pack();
    atlas.write(ctx, "pachinko/pachinko.png", "pachinko/pachinko.xml");

    // The slot strip: cherry, melon, lemon, orange from top to bottom, a quarter each, on a cream reel.
    // A reel shows the strip 43.2 wide and 153.6 high, so a strip pixel is 1.125 times as wide on the
    // screen as it is high: the fruit are drawn narrower by that much to look round, and as large as
    // the slot window (rows 0.03 to 0.23 of the strip past each icon's top) allows.
    Canvas strip(128, 512);
    cairo_t* cr = strip.cr();
    paint::verticalGradient(cr, 0, 0, 128, 512, hx(0xFFF8E8), hx(0xFFF0D8));
    const uint32_t fruit[4] = {0x1F352, 0x1F348, 0x1F34B, 0x1F34A};
    for (int i = 0; i < 4; ++i) {
        const double cy = 128 * i + 128 * 0.03 + 51.5;
        cairo_save(cr);
        cairo_translate(cr, 64, cy);
        // On the screen a strip pixel is 43.2 / 128 = 0.3375 wide and 153.6 / 512 = 0.3 high, a
        // ratio of 1.125. A 96-pixel fruit is thus drawn 85.3 wide and shows as 28.8 by 28.8.
        cairo_scale(cr, 1 / 1.125, 1);
        emoji(ctx, cr, fruit[i], 0, 0, 96);
        cairo_restore(cr);
        // A thin line at the top of each quarter separates the fruit. The first lies on row 0, so
        // the join where the strip's end meets its start is marked as well.
        cairo_rectangle(cr, 0, 128 * i, 128, 3);
        cairo_set_source_rgba(cr, 0.6, 0.45, 0.3, 0.35);
        cairo_fill(cr);
    }
    // The drum's curve: shade towards both sides (the same on every row, so it holds while it turns).
    cairo_pattern_t* drum = cairo_pattern_create_linear(0, 0, 128, 0);
    cairo_pattern_add_color_stop_rgba(drum, 0, 0.35, 0.2, 0.08, 0.5);
    cairo_pattern_add_color_stop_rgba(drum, 0.22, 0.35, 0.2, 0.08, 0.08);
    cairo_pattern_add_color_stop_rgba(drum, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(drum, 0.78, 0.35, 0.2, 0.08, 0.08);
    cairo_pattern_add_color_stop_rgba(drum, 1, 0.35, 0.2, 0.08, 0.5);
    // Painted over the finished fruit, so the shading darkens them together with the reel.
    cairo_set_source(cr, drum);
    cairo_paint(cr);
    cairo_pattern_destroy(drum);
    ctx.writePng("pachinko/pachinko_roll.png", strip.image());
}

} // namespace artgen
