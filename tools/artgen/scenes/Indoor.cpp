// The indoor places.
#include <cairo.h>

#include <cmath>
#include <vector>

#include "paint/Paint.h"
#include "scenes/Decor.h"
#include "scenes/IndoorDecor.h"
#include "scenes/Places.h"
#include "scenes/Room.h"

namespace artgen::scenes {

namespace {
// The alpha defaults to 1, so six digits alone give an opaque colour.
Colour hex(uint32_t v, double a = 1.0) { return Colour::hex(v, a); }
} // namespace

// A witch's kitchen: stone walls lit by the hearth, where the cauldron bubbles green over the fire,
// a moonlit window above it, shelves of jars and hanging herbs, a scrubbed work table.
void witchKitchen(SceneBuilder& b) {
    // The style is filled in before room::paint and then handed on to the window, the shelves and
    // the table, so a change to a field here reaches all of those calls.
    room::Style s;
    s.wall = room::Wall::Stone;
    s.wallA = hex(0x6B5646);
    s.floorY = 820;
    s.floor = hex(0x5A3A26);
    s.floorPlanks = true;
    s.wood = hex(0x7A4A2A);
    room::paint(b, s);
    cairo_t* cr = b.cr();
    // Flagstones before the hearth, herbs drying from the beam.
    indoor::ceiling(b, 34, hex(0x5A3A22), b.seed("beams"));
    // The herbs span 380 to 712, to the right of the window, whose right side is at 70 + 220 =
    // 290.
    indoor::herbs(b, 380, 712, 40, 6, b.seed("herbs"));
    // The number returned names this place in the list at the end, where the cup, the candle and
    // the plant use it.
    const int sill = room::window(b, s, 70, 44, 220, 226, hex(0x14204A), hex(0x3C4F7A));
    // The beam starts where the window ends: its top runs from 80 to 280 at y 270, ten in from
    // either side of the window, and 270 is the window's top plus its height, 44 + 226. Move the
    // two together.
    indoor::shaft(b, 80, 280, 270, 120, 520, 900, hex(0xA8C0FF, 0.1), b.seed("moonbeam"));
    indoor::rug(b, 220, 935, 190, 44, hex(0x7A3A2A), hex(0xC8A060), hex(0x3A5A4A), b.seed("rug"));
    // The hearth spans 10 to 326 and ends at 820, the style's floorY, so it stands on the floor
    // line. The mantel painted next is wider, 0 to 350, and overhangs it on both sides.
    indoor::hearth(b, 10, 326, 462, 820, hex(0x9A8A7A), b.seed("hearth"));
    paint::shelf(cr, 0, 350, 440, hex(0x5A3A22), b.seed("mantel"), 22);
    // The mantel's depth covers 432 to 462, from just above its top at 440 down to the upper edge
    // of the hearth.
    b.depthRect(0, 432, 350, 30, 0.44);
    // The mantel was painted by hand, not by room::shelf, so the place for things has to be
    // registered separately. It keeps 8 clear of each end of the painted board.
    const int mantel = b.addShelf(8, 342, 440, 140, 0.4);
    indoor::candle(b, 26, 438, 34, 0.4, 0.8);
    // Shelves of the right-hand wall, full of jars behind the things in front.
    const int top = room::shelf(b, s, 360, 712, 226, 150);
    // The old bottles run from 372 to 708, inside the shelf's 360 to 712, and their height limit
    // of 140 stays under the shelf's 150. The seed name differs from that of the row below, so
    // that the two rows do not ask for the same seed.
    indoor::bottles(b, 372, 708, 226, 140, b.seed("jars top"), true, 0.7);
    const int mid = room::shelf(b, s, 360, 712, 452, 180);
    indoor::bottles(b, 372, 708, 452, 160, b.seed("jars mid"), false, 0.6);
    // A rail 18 below the middle shelf's line at 452. The garlic, the onion, the herb and the
    // pepper are listed on it, so the strip between that shelf and the table is used as well.
    const int rail = b.addRail(370, 700, 470, 0.3);
    decor::cobweb(b.cr(), 712, 30, 90, true, 0.35);
    const int tbl = room::table(b, s, 306, 722, 770);
    indoor::candle(b, 690, 736, 40, 0.55);
    const int floor = b.addGround(20, 708, 905, 985, 0.82, 0.94, 1.0, 1.3);
    // Firelight from the hearth, moonlight at the window; the far corners in shadow.
    room::light(b, 173, 740, 420, hex(0xFF9A40, 0.3));
    // The fire's light and the moon's share the room: the orange one is stronger, 0.3 against
    // 0.12, and larger, so the hearth leads.
    room::light(b, 180, 160, 200, hex(0x9AB0FF, 0.12));
    room::light(b, 640, 700, 260, hex(0xFFB060, 0.16));
    // Darkness follows the lights and comes just before room::finish, and keyLight is set after
    // that. The other scenes below keep the same order.
    indoor::darkness(b, 240, 700, 240, 760, 0.62);
    room::finish(b, 0.6);
    b.keyLight(173, 720, hex(0xFFD0A0), 0.2, 900);
    // Both values are set before place, as in each scene here. The unit differs a good deal from
    // room to room, from 19 in the attic to 38 in the potion shop, so it has to be chosen along
    // with the list of things.
    b.unit = 28;
    b.sizeExponent = 0.38;
    // A rail in front of the window, 110 to 250 at y 40, used by the spider alone. Like several
    // places further down, it is registered after room::finish.
    const int thread = b.addRail(110, 250, 40, 0.1);
    // Each entry gives a name, a Unicode code point and the number of a place returned above; some
    // add a further number. The places are plain ints, so the compiler does not notice when an
    // entry names the wrong one or passes some other number.
    b.place({
        {"jar", 0x1FAD9, top},          {"potion", 0x1F9EA, top},       {"salt", 0x1F9C2, top},
        {"honey", 0x1F36F, top},        {"mushroom", 0x1F344, mid},     {"tomato", 0x1F345, floor},
        {"aubergine", 0x1F346, mid},    {"apple", 0x1F34E, mantel},     {"pretzel", 0x1F968, mantel},
        {"milk", 0x1F95B, mid},         {"cabbage", 0x1F96C, mid},      {"garlic", 0x1F9C4, rail},
        {"onion", 0x1F9C5, rail},       {"herb", 0x1F33F, rail},        {"pepper", 0x1F336, rail},
        {"teapot", 0x1FAD6, mantel},    {"cup", 0x1F375, sill},         {"mug", 0x2615, tbl},
        {"carrot", 0x1F955, floor},     {"bread", 0x1F35E, tbl},        {"cheese", 0x1F9C0, tbl},
        {"spoon", 0x1F944, tbl},        {"knife", 0x1F52A, tbl},        {"candle", 0x1F56F, sill},
        {"egg", 0x1F95A, tbl},          {"lemon", 0x1F34B, mantel},     {"bowl", 0x1F963, tbl},
        {"stew", 0x1F372, floor},       {"broom", 0x1F9F9, floor, 100}, {"lizard", 0x1F98E, floor},
        {"basket", 0x1F9FA, floor, 55}, {"spider", 0x1F577, thread},    {"plant", 0x1FAB4, sill, 40},
    });
    // The wisp stands at x 173, the same as the firelight and the key light, so all three have to
    // move if the hearth does.
    b.addGhost("steam", decor::wisp(b.seed("steam"), 173, 620, 70, hex(0x8CFFB0)));
    // Vines hang down the left side but not the right, which leaves the jar shelves uncovered.
    // With a reach of 150 the side strands are 150 to 270 long and the short top ones 40 to 82.5.
    b.setForeground(decor::vines(b.seed("vines"), hex(0x4F7D3A), true, false, 150));
}

} // namespace artgen::scenes

namespace artgen::scenes {

namespace {

Colour hx(uint32_t v, double a = 1.0) { return Colour::hex(v, a); }

// Rows of book spines filling part of a shelf (scenery, never findable).
void bookRow(SceneBuilder& b, double x0, double x1, double y, double maxH, uint64_t seed) {
    // One generator feeds widths, heights, colours and tilts in turn, so an added draw changes the
    // books that follow it.
    Random r(seed);
    const Colour cols[] = {hx(0x8E2C2C), hx(0x2C4F8E), hx(0x2E6B3F), hx(0x7A5A1E),
                           hx(0x5A2C6E), hx(0x1F5F5F), hx(0x9A6A3A)};
    cairo_t* cr = b.cr();
    for (double x = x0; x < x1 - 8;) {
        const double w = r.range(12, 26), h = maxH * r.range(0.7, 1.0);
        // The index must stay within the seven colours above: a colour added or removed changes
        // the upper bound of 6 as well.
        const Colour c = cols[r.between(0, 6)].lighter(r.range(-0.2, 0.1));
        // A book that would pass the end stops the row; no narrower one is tried. With x1 = 250
        // and x = 235, a book 20 wide would end at 255, so the last 15 stay empty.
        if (x + w > x1) break;
        // A book tilts only when 30 more than its width is free, so it does not lean out over the
        // end of the row. The chance is drawn first, whether or not there is room, which keeps the
        // number of draws per book independent of the space left.
        const bool lean = r.chance(0.08) && x + w + 30 < x1;
        cairo_save(cr);
        if (lean) {
            // Turns about the foot of the book, not the scene's origin: move there, rotate, move
            // back. The code below can then use the same x and y for upright and tilted books.
            cairo_translate(cr, x, y);
            cairo_rotate(cr, 0.25);
            cairo_translate(cr, -x, -y);
        }
        paint::verticalGradient(cr, x, y - h, w, h, c.lighter(0.1), c.lighter(-0.25));
        // Two gilt bands, 10 below the top and 16 above the foot, go into one path and are filled
        // together.
        cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.55);
        cairo_rectangle(cr, x, y - h + 10, w, 3);
        cairo_rectangle(cr, x, y - 16, w, 3);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_rectangle(cr, x + w - 2, y - h, 2, h);
        cairo_fill(cr);
        cairo_restore(cr);
        b.depthRect(x, y - h, w, h, 0.32);
        // A tilted book needs more room: at a height of 160 its top moves about 40 to the right
        // (160 times the sine of 0.25). The gap of 26 takes most of that, and the next book is
        // painted over the rest.
        x += w + (lean ? 26 : r.range(0, 2));
    }
}

} // namespace

// Potion shop shelves: violet paper, gold trim, glowing bottles.
void potionShop(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Paper;
    s.wallA = hx(0x4A2A66);
    s.wallB = hx(0x5C3A80);
    s.floorY = 880;
    s.floor = hx(0x3E2A20);
    s.wood = hx(0x8A5A2C);
    room::paint(b, s);
    // A tall apothecary cabinet against the wall, its shelves crowded with old bottles, some of them
    // glowing; two candles on the counter and the brews light the shop.
    indoor::cupboard(b, 112, 720, 150, 820, s.wood.lighter(-0.15), b.seed("cabinet right"), 20);
    // The left cabinet starts at y 330, lower than the right one at 150. The wall above it is
    // where the portrait hangs, from 208 to 308.
    indoor::cupboard(b, 8, 112, 330, 820, s.wood.lighter(-0.15), b.seed("cabinet left"), 16);
    indoor::painting(b, 22, 208, 80, 100, hx(0xC8A040), 1, b.seed("portrait"));
    // The top shelf begins at 120, to the right of the portrait, while the two below begin at 16
    // and run across both cabinets.
    const int s1 = room::shelf(b, s, 120, 712, 210, 150);
    indoor::bottles(b, 140, 700, 210, 140, b.seed("bottles 1"), true, 0.75);
    const int s2 = room::shelf(b, s, 16, 712, 420, 175);
    indoor::bottles(b, 30, 700, 420, 160, b.seed("bottles 2"), true, 0.7);
    const int s3 = room::shelf(b, s, 16, 712, 630, 175);
    indoor::bottles(b, 30, 700, 630, 160, b.seed("bottles 3"), true, 0.7);
    // The table takes the cloth by address, so it has to be a named variable and not a temporary.
    // The tables without a cloth leave that argument out.
    const Colour cloth = hx(0x6A1F4F);
    const int counter = room::table(b, s, 6, 722, 830, &cloth);
    // The hem repeats the table's left, right and height, 6, 722 and 830; these must be changed in
    // both calls.
    indoor::hem(b, 6, 722, 830, false);
    indoor::candle(b, 30, 800, 44, 0.6);
    indoor::candle(b, 700, 800, 38, 0.6);
    // The bat's space fills the upper left corner, 20 to 110 across and 20 to 190 down, and so
    // ends above the portrait at 208.
    const int air = b.addAir(20, 20, 110, 190, 0.25);
    const int floor = b.addGround(16, 712, 915, 990, 0.86, 0.95, 1.0, 1.08);
    room::light(b, 560, 300, 300, hx(0xFFD36B, 0.16));
    room::light(b, 180, 560, 260, hx(0xD98BFF, 0.18));
    room::light(b, 364, 780, 420, hx(0xFFB060, 0.2));
    decor::cobweb(b.cr(), 0, 0, 80, false, 0.3);
    // The last argument gives the shadows a violet tint to go with the paper; the kitchen leaves
    // it out.
    indoor::darkness(b, 364, 560, 260, 760, 0.55, Colour(0.06, 0.0, 0.1));
    room::finish(b, 0.6);
    b.keyLight(364, 820, hx(0xF2D9FF), 0.14, 900);
    b.unit = 38;
    b.sizeExponent = 0.33;
    b.place({
        {"vase", 0x1F3FA, s1},         {"flask", 0x2697, s1},      {"crystal", 0x1F52E, s1},
        {"gem", 0x1F48E, s1},          {"hourglass", 0x231B, s1},  {"amulet", 0x1F9FF, s2},
        {"tube", 0x1F9EA, s2},         {"skull", 0x1F480, s2},     {"candle", 0x1F56F, s2},
        {"jar", 0x1FAD9, s2},          {"snake", 0x1F40D, s2, 50}, {"bone", 0x1F9B4, s2},
        {"urn", 0x26B1, floor},        {"dagger", 0x1F5E1, s3},    {"mushroom", 0x1F344, s3},
        {"rose", 0x1F339, s3, 25},     {"herb", 0x1F33F, s3},      {"beads", 0x1F4FF, s3},
        {"scroll", 0x1F4DC, counter},  {"key", 0x1F5DD, s1},       {"coin", 0x1FA99, counter},
        {"feather", 0x1FAB6, counter}, {"ring", 0x1F48D, counter}, {"wand", 0x1FA84, counter},
        {"mirror", 0x1FA9E, counter},  {"bell", 0x1F514, counter}, {"magnet", 0x1F9F2, s3},
        {"lizard", 0x1F98E, counter},  {"bat", 0x1F987, air},      {"broom", 0x1F9F9, floor},
    });
    b.addGhost("spirit", decor::spirit(640, 560, 110, hx(0xE8E0FF), true));
    // Both side flags are false, so vines hang from the top only. A reach of 110 keeps the short
    // strands between 40 and 60.5 long.
    b.setForeground(decor::vines(b.seed("vines"), hx(0x5A7A3A), false, false, 110));
    // Keeps the top 56 rows free across the whole width, about as far as the short strands of the
    // foreground vines hang down.
    b.block({0, 0, SCENE_W, 56});
}

// A haunted library: tall blue bookcases, a reading lamp, a drifting spirit.
void hauntedLibrary(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Planks;
    s.wallA = hx(0x23304F);
    s.floorY = 850;
    s.floor = hx(0x3A2A22);
    s.wood = hx(0x5A3A26);
    room::paint(b, s);
    // One great bookcase from wall to wall, every shelf packed with old volumes behind what stands on
    // it; a rug before the reading desk, where two candles make the only warm light.
    indoor::cupboard(b, 6, 722, 48, 850, s.wood.lighter(-0.1), b.seed("bookcase"), 16);
    const int s1 = room::shelf(b, s, 16, 712, 200, 160);
    // Books fill each shelf from 24 to 704, inside the boards' 16 to 712, with a height limit 10
    // below that of the shelf. Every row has its own seed name, which keeps the three from being
    // asked for with the same seed.
    indoor::books(b, 24, 704, 200, 150, b.seed("back books 1"), 0.8);
    const int s2 = room::shelf(b, s, 16, 712, 410, 175);
    indoor::books(b, 24, 704, 410, 165, b.seed("back books 2"), 0.8);
    const int s3 = room::shelf(b, s, 16, 712, 620, 175);
    indoor::books(b, 24, 704, 620, 165, b.seed("back books 3"), 0.8);
    // Three partial rows are painted over the books already there, left, right and left again, so
    // the shelves do not look alike. Their heights 200, 410 and 620 must equal those of the
    // shelves, because bookRow stands its books on the y it is given.
    bookRow(b, 24, 250, 200, 150, b.seed("books1"));
    bookRow(b, 480, 704, 410, 160, b.seed("books2"));
    bookRow(b, 24, 200, 620, 165, b.seed("books3"));
    // Doors close the foot of the bookcase: they begin at 652, 32 below the lowest shelf, and end
    // at 850, the style's floorY.
    indoor::panels(b, 22, 706, 652, 850, s.wood.lighter(-0.2), 4, b.seed("doors"));
    indoor::rug(b, 364, 950, 330, 56, hx(0x2A3A6A), hx(0x8A6A3A), hx(0x6A2A3A), b.seed("rug"));
    // The desk comes after the bookcase and its doors, so it covers their lower part. Its candles
    // at 90 and 640 stand within its ends at 60 and 668.
    const int desk = room::table(b, s, 60, 668, 840);
    indoor::candle(b, 90, 810, 46, 0.6, 1.2);
    indoor::candle(b, 640, 812, 36, 0.6, 1.0);
    const int floor = b.addGround(16, 712, 900, 990, 0.85, 0.95, 0.95, 1.08);
    const int air = b.addAir(300, 20, 700, 130, 0.2);
    // Two lights set the mood: a warm one low down by the desk, and a weaker blue one across the
    // upper shelves.
    room::light(b, 420, 760, 420, hx(0xFFCF80, 0.28));
    room::light(b, 364, 300, 500, hx(0x6F8FFF, 0.12));
    decor::cobweb(b.cr(), 728, 0, 110, true, 0.35);
    decor::cobweb(b.cr(), 0, 0, 90, false, 0.3);
    indoor::darkness(b, 380, 760, 240, 820, 0.6, Colour(0.0, 0.02, 0.08));
    room::finish(b, 0.65);
    b.keyLight(380, 790, hx(0xD8E0FF), 0.14, 900);
    b.unit = 27;
    b.sizeExponent = 0.38;
    b.place({
        {"books", 0x1F4DA, s1},     {"pawn", 0x265F, s1, 12}, {"hourglass", 0x23F3, s1},
        {"skull", 0x1F480, s1},     {"owl", 0x1F989, s2, 40}, {"clock", 0x1F570, s2},
        {"lamp", 0x1FA94, s2},      {"crystal", 0x1F52E, s2}, {"notebook", 0x1F4D3, s3},
        {"compass", 0x1F9ED, s3},   {"candle", 0x1F56F, s3},  {"mouse", 0x1F401, s3},
        {"hat", 0x1F3A9, s2, 30},   {"teacup", 0x1F375, s3},  {"lock", 0x1F512, desk},
        {"glasses", 0x1F453, desk}, {"pen", 0x1F58B, s2},     {"magnifier", 0x1F50D, desk},
        {"scroll", 0x1F4DC, desk},  {"key", 0x1F511, desk},   {"telescope", 0x1F52D, floor},
        {"book", 0x1F4D6, desk},    {"pencil", 0x270F, s1},   {"bell", 0x1F514, desk},
        {"cat", 0x1F408, floor},    {"feather", 0x1FAB6, s3}, {"urn", 0x26B1, floor},
        {"rat", 0x1F400, floor},    {"vase", 0x1F3FA, floor}, {"bat", 0x1F987, air},
    });
    // Two ghosts with names of their own; the spirit takes no seed because its shape depends only
    // on position, size and tint.
    b.addGhost("spirit", decor::spirit(560, 520, 120, hx(0xBFE3FF), true));
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 150, 480, 60, hx(0x9FC8FF)));
}

// An attic of curiosities: warm dusty beams, a round window, a shaft of moonlight.
void attic(SceneBuilder& b) {
    // The floor line at 760 is the highest of the rooms with plank walls, which leaves a deep
    // floor for the furniture, the trunk and the two stretches of ground.
    room::Style s;
    s.wall = room::Wall::Planks;
    s.wallA = hx(0x8A6238);
    s.floorY = 760;
    s.floor = hx(0x6E4A2A);
    s.wood = hx(0x6A4424);
    room::paint(b, s);
    cairo_t* cr = b.cr();
    // Roof beams slanting in from both sides.
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        // The second pass mirrors the frame, so the same coordinates give the right-hand beam.
        // Save and restore keep the mirroring from reaching the next pass.
        if (side) {
            cairo_translate(cr, SCENE_W, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, 0, 300);
        cairo_line_to(cr, 300, 0);
        cairo_line_to(cr, 360, 0);
        cairo_line_to(cr, 0, 370);
        cairo_close_path(cr);
        hx(0x3E2614).use(cr);
        cairo_fill(cr);
        // A dark strip along the beam's lower edge, sharing the line from (0, 370) to (360, 0),
        // makes its shadow on the wall.
        cairo_move_to(cr, 0, 370);
        cairo_line_to(cr, 360, 0);
        cairo_line_to(cr, 370, 0);
        cairo_line_to(cr, 0, 384);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The underside of the roof in the corners: boards in deep shadow.
    cairo_save(cr);
    // Two corner triangles form one clip, and their slanting sides are the upper edges of the
    // beams. The boards and the tint can then be painted across the full width and still show in
    // the corners alone. The restore lifts the clip before the window is painted.
    cairo_move_to(cr, 0, 300);
    cairo_line_to(cr, 300, 0);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    cairo_move_to(cr, SCENE_W, 300);
    cairo_line_to(cr, SCENE_W - 300, 0);
    cairo_line_to(cr, SCENE_W, 0);
    cairo_close_path(cr);
    cairo_clip(cr);
    paint::wood(cr, 0, 0, SCENE_W, 300, hx(0x4A3020), b.seed("roof"), false, 30);
    cairo_set_source_rgba(cr, 0.08, 0.04, 0.02, 0.55);
    cairo_paint(cr);
    cairo_restore(cr);
    // Round window.
    cairo_arc(cr, 364, 150, 84, 0, 2 * M_PI);
    hx(0x3E2614).use(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_arc(cr, 364, 150, 72, 0, 2 * M_PI);
    cairo_clip(cr);
    // nightSky fills a box from the origin, so the origin moves to the corner of the glass: 364 -
    // 72 = 292 and 150 - 72 = 78, with a side of twice the radius, 144. The round clip set just
    // before trims the square sky to the pane.
    cairo_translate(cr, 292, 78);
    decor::nightSky(cr, 144, 144, hx(0x1A2650), hx(0x5A6A9A), b.seed("sky"));
    cairo_restore(cr);
    // The glazing bars come after the restore, in scene coordinates and without the clip. They run
    // from 292 to 436 and from 78 to 222, exactly the diameter of the glass.
    cairo_set_line_width(cr, 6);
    hx(0x3E2614).use(cr);
    cairo_move_to(cr, 292, 150);
    cairo_line_to(cr, 436, 150);
    cairo_move_to(cr, 364, 78);
    cairo_line_to(cr, 364, 222);
    cairo_stroke(cr);
    // The view gets 0.04 and the tie beam below 0.3: throughout these scenes small depths go with
    // distant things and large ones with things close by. The rectangle is the square around the
    // round pane.
    b.depthRect(292, 78, 144, 144, 0.04);
    // A tie beam across the roof to hang things from, and a little shelf under the round window.
    paint::verticalGradient(cr, 0, 284, SCENE_W, 18, hx(0x5A3A20), hx(0x2E1C0E));
    b.depthRect(0, 284, SCENE_W, 18, 0.3);
    // The small shelf at 252 clears the window frame, which ends at 150 + 84 = 234.
    const int s1 = room::shelf(b, s, 270, 458, 252, 120);
    // Old furniture under dust sheets and stacked boxes at the back, a worn rug, an oil lamp on the
    // old trunk; moonlight falls from the round window across the dust.
    indoor::dustSheets(b, 20, 708, 762, 150, b.seed("sheets"));
    const int s2 = room::shelf(b, s, 16, 712, 560, 130, 1.03);
    // The sparser books, 0.45 here against 0.8 in the library, leave this shelf looking half empty
    // behind the toys and instruments.
    indoor::books(b, 30, 700, 560, 110, b.seed("old books"), 0.45);
    indoor::rug(b, 200, 910, 180, 52, hx(0x7A3A30), hx(0xB89A60), hx(0x3A4A5A), b.seed("rug"));
    const Colour cloth = hx(0x8C7A5A);
    // The trunk is a table with a cloth, standing at the right from 380 to 712. Things listed
    // under box stand on it.
    const int box = room::table(b, s, 380, 712, 800, &cloth);
    // The floor is split because of the trunk: on the left it begins at 830, but on the right,
    // where the trunk stands, only at 925. One single stretch would put things across the trunk's
    // front.
    const int floor = b.addGround(16, 370, 830, 990, 0.8, 0.95, 0.85, 1.1);
    const int front = b.addGround(380, 712, 925, 990, 0.9, 0.95, 1.0, 1.1);
    // The rail lies at 300, near the lower edge of the tie beam, which spans 284 to 302, so coat,
    // kite and umbrella hang from the beam.
    const int beam = b.addRail(30, 698, 300, 0.3);
    const int air = b.addAir(30, 20, 250, 200, 0.2);
    // The shaft starts inside the round window, 300 to 430 at y 160, and spreads to 120 to 560 at
    // the foot, slanting to the left.
    indoor::shaft(b, 300, 430, 160, 120, 560, 990, hx(0xC8D8FF, 0.14), b.seed("motes"));
    room::light(b, 364, 150, 360, hx(0xBFD0FF, 0.16));
    room::light(b, 364, 700, 420, hx(0xFFC070, 0.2));
    // One web sits at each wall where the slanting beams meet it, at y 300, and one at the top
    // where the left beam begins, at x 300.
    decor::cobweb(b.cr(), 0, 300, 90, false, 0.4);
    decor::cobweb(b.cr(), 728, 300, 80, true, 0.35);
    decor::cobweb(b.cr(), 300, 0, 70, false, 0.3);
    indoor::darkness(b, 364, 650, 260, 760, 0.55, Colour(0.05, 0.03, 0.01));
    room::finish(b, 0.6);
    b.keyLight(364, 160, hx(0xFFE0B0), 0.16, 1000);
    b.unit = 19;
    b.sizeExponent = 0.42;
    b.place({
        {"camera", 0x1F4F7, s1},      {"globe", 0x1F30D, s1},        {"umbrella", 0x1F302, beam},
        {"coat", 0x1F9E5, beam},      {"clock", 0x1F570, box},       {"glove", 0x1F9E4, beam},
        {"mask", 0x1F3AD, beam},      {"teddy", 0x1F9F8, s2},        {"trumpet", 0x1F3BA, s2},
        {"doll", 0x1FA86, s2},        {"yarn", 0x1F9F6, s2},         {"phone", 0x260E, s2},
        {"palette", 0x1F3A8, s2},     {"radio", 0x1F4FB, s2},        {"hat", 0x1F3A9, front},
        {"mirror", 0x1FA9E, box},     {"boot", 0x1F462, box},        {"candle", 0x1F56F, box},
        {"books", 0x1F4DA, box},      {"basket", 0x1F9FA, floor},    {"violin", 0x1F3BB, floor},
        {"drum", 0x1F941, floor},     {"sled", 0x1F6F7, floor},      {"broom", 0x1F9F9, floor},
        {"suitcase", 0x1F9F3, front}, {"mouse", 0x1F401, front},     {"mousetrap", 0x1FAA4, front},
        {"kite", 0x1FA81, beam},      {"accordion", 0x1FA97, front}, {"bat", 0x1F987, air},
    });
    // The mist covers 200 to 700 and is densest halfway, at 450, because its strength follows a
    // sine over the height.
    b.addGhost("moonbeam", decor::mist(b.seed("dust"), 200, 500, hx(0xFFF1C8), 0.22));
}

} // namespace artgen::scenes

namespace artgen::scenes {

// A jewellery table: a lady's dressing table in candle light, a gilt mirror between two sconces,
// velvet, a silver tray and an open jewel box.
void jewelleryTable(SceneBuilder& b) {
    // This scene does not call room::paint: wall, table and drawers are painted by hand. A Style
    // is made further down just for the two wall shelves, with only its wood colour set.
    cairo_t* cr = b.cr();
    // Damask wall above a panelled wainscot.
    paint::wallpaper(cr, 0, 0, SCENE_W, 560, hx(0x5A1624), hx(0x6C2030), 40, b.seed("wall"));
    paint::verticalGradient(cr, 0, 0, SCENE_W, 560, Colour(0, 0, 0, 0.4), Colour(0, 0, 0, 0.05));
    // Gives the whole picture the wall's depth first; the rectangles and the gradient further down
    // then set the nearer parts.
    b.depthFill(0.18);
    // The mirror: a gilt oval frame, the glass showing the warm room behind the viewer.
    const double mx = 364, my = 250, rx = 112, ry = 150;
    // An ellipse in cairo is a unit circle under a scale. The restore comes before the fill, so
    // the gilt gradient is read in scene coordinates and not in the stretched ones; the path
    // itself is kept.
    cairo_save(cr);
    cairo_translate(cr, mx, my);
    cairo_scale(cr, rx + 20, ry + 20);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // The gradient runs from the mirror's upper left to its lower right, light, dark and light
    // again, which reads as polished metal.
    cairo_pattern_t* gilt = cairo_pattern_create_linear(mx - rx, my - ry, mx + rx, my + ry);
    cairo_pattern_add_color_stop_rgb(gilt, 0, 0.95, 0.78, 0.38);
    cairo_pattern_add_color_stop_rgb(gilt, 0.5, 0.62, 0.42, 0.12);
    cairo_pattern_add_color_stop_rgb(gilt, 1, 0.9, 0.7, 0.3);
    cairo_set_source(cr, gilt);
    cairo_fill(cr);
    cairo_pattern_destroy(gilt);
    // Forty beads, one every 9 degrees, sit 11 outside the glass, about the middle of the frame's
    // width of 20.
    for (int i = 0; i < 40; ++i) {
        const double a = i * 2 * M_PI / 40;
        cairo_arc(cr, mx + std::cos(a) * (rx + 11), my + std::sin(a) * (ry + 11), 4, 0, 2 * M_PI);
        hx(0xFFE08A, 0.9).use(cr);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, mx, my);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // The oval built just above is still the current path, since save and restore leave it alone.
    // The clip uses it up and confines the room's reflection and the white streak, whose corners
    // lie outside the oval, to the glass.
    cairo_save(cr);
    cairo_clip(cr);
    paint::verticalGradient3(cr, mx - rx, my - ry, 2 * rx, 2 * ry, hx(0x3A1A2A), hx(0x7A4A50), hx(0x4A2028), 0.55);
    paint::glow(cr, mx - 40, my + 20, 120, hx(0xFFC080, 0.3), true);
    cairo_move_to(cr, mx - rx, my - 30);
    cairo_line_to(cr, mx - 30, my - ry);
    cairo_line_to(cr, mx + 10, my - ry);
    cairo_line_to(cr, mx - rx, my + 20);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_fill(cr);
    cairo_restore(cr);
    b.depthRect(mx - rx - 20, my - ry - 20, 2 * rx + 40, 2 * ry + 40, 0.24);
    // Sconces either side of the mirror.
    decor::sconce(cr, 196, 200);
    // Each sconce's arm reaches 28 to the right of its plate, so equal distances for the plates
    // would look lopsided. Plates at 196 and 504 have candles at 224 and 532, and the midpoints
    // 210 and 518 both lie 154 from the mirror's centre at 364.
    decor::sconce(cr, 504, 200);
    // A small wall shelf on the right; on the left a gilt jewellery stand rises from the table, its
    // bar set with hooks for the chains.
    room::Style s;
    s.wood = hx(0x7A4420);
    // Both shelves are drawn with this scene's own style. The numbers they return are kept as
    // right and left for the list at the end.
    const int right = room::shelf(b, s, 482, 712, 420, 150, 0.85);
    const int left = room::shelf(b, s, 16, 172, 262, 150, 0.85);
    {
        const double sx = 130, bar = 330, foot = 596;
        cairo_pattern_t* g = cairo_pattern_create_linear(sx - 8, 0, sx + 8, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.62, 0.42, 0.12);
        cairo_pattern_add_color_stop_rgb(g, 0.4, 1.0, 0.86, 0.48);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.5, 0.32, 0.08);
        // The stand's shadow on the wall behind it, away from the sconces' light.
        cairo_rectangle(cr, sx + 8, bar + 8, 6, 532 - bar - 8);
        cairo_rectangle(cr, 30, bar + 8, 210, 5);
        cairo_set_source_rgba(cr, 0.1, 0.0, 0.03, 0.35);
        cairo_fill(cr);
        cairo_rectangle(cr, sx - 5, bar, 10, foot - bar - 10);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (int k = 0; k < 4; ++k) {
            const double ky = bar + 60 + k * 58;
            paint::roundedRect(cr, sx - 8, ky, 16, 7, 3);
            hx(0xE8C060).use(cr);
            cairo_fill(cr);
        }
        paint::roundedRect(cr, 22, bar - 5, 216, 10, 5);
        paint::verticalGradient(cr, 22, bar - 5, 216, 10, hx(0xFFE08A), hx(0x8A5A18));
        // A round knob closes either end of the bar, which starts at 22 and is 216 long, hence
        // 238. The small light spot is moved up and to the left to match the other highlights.
        for (const double fx : {22.0, 238.0}) {
            cairo_arc(cr, fx, bar, 8, 0, 2 * M_PI);
            hx(0xE8B850).use(cr);
            cairo_fill(cr);
            cairo_arc(cr, fx - 2, bar - 2, 3, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 0.9, 0.8);
            cairo_fill(cr);
        }
        cairo_arc(cr, sx, bar - 12, 9, 0, 2 * M_PI);
        hx(0xE8B850).use(cr);
        cairo_fill(cr);
        // Its round foot on the velvet.
        cairo_save(cr);
        cairo_translate(cr, sx, foot);
        cairo_scale(cr, 56, 14);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        paint::verticalGradient(cr, sx - 56, foot - 14, 112, 28, hx(0xFFE08A), hx(0x7A4A10));
        b.depthRect(sx - 6, bar, 12, foot - bar, 0.4);
        b.depthRect(14, bar - 8, 232, 16, 0.38);
    }
    // The table's back edge with a gilt rail, and the velvet top coming towards the viewer.
    paint::mottled(cr, 0, 540, SCENE_W, 320, hx(0x9A1E34), b.seed("velvet"), 36, 0.1);
    // Darkens the back of the velvet and fades out by 700, so the table top seems to come forward
    // into the light.
    paint::verticalGradient(cr, 0, 540, SCENE_W, 160, Colour(0, 0, 0, 0.45), Colour(0, 0, 0, 0));
    // The gilt rail spans 532 to 544 and so covers the velvet's upper edge at 540.
    cairo_rectangle(cr, 0, 532, SCENE_W, 12);
    hx(0xD4A440).use(cr);
    cairo_fill(cr);
    paint::verticalGradient(cr, 0, 532, SCENE_W, 5, Colour(1, 1, 1, 0.35), Colour(1, 1, 1, 0));
    // The table top is the one surface here that recedes evenly, so it takes a gradient, from 0.4
    // at the back to 0.86 at the front, where other parts take a single value.
    b.depthGradient(540, 0.4, 860, 0.86);
    // Folds of the velvet: soft diagonal sheens.
    for (int i = 0; i < 5; ++i) {
        // The folds lie 190 apart at the front and 150 apart at the back, so they draw together
        // with distance. An alpha of 0.05 keeps them to a faint sheen.
        cairo_move_to(cr, -80 + i * 190, 856);
        cairo_curve_to(cr, -20 + i * 190, 760, 30 + i * 170, 650, 60 + i * 150, 545);
        cairo_line_to(cr, 90 + i * 150, 545);
        cairo_curve_to(cr, 70 + i * 170, 650, 40 + i * 190, 760, 10 + i * 190, 856);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 0.7, 0.75, 0.05);
        cairo_fill(cr);
    }
    // A silver tray and a lace doily lie on the velvet under the things.
    cairo_save(cr);
    cairo_translate(cr, 270, 742);
    cairo_scale(cr, 196, 60);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // The gradient's ends are the corners of the tray's box: 270 - 196 = 74 and 270 + 196 = 466
    // across, 742 - 60 = 682 and 742 + 60 = 802 down. A tray moved or resized needs new ones, and
    // so does the well inside it.
    cairo_pattern_t* silver = cairo_pattern_create_linear(74, 682, 466, 802);
    cairo_pattern_add_color_stop_rgb(silver, 0, 0.86, 0.86, 0.9);
    cairo_pattern_add_color_stop_rgb(silver, 0.5, 0.6, 0.6, 0.66);
    cairo_pattern_add_color_stop_rgb(silver, 1, 0.9, 0.9, 0.94);
    cairo_set_source(cr, silver);
    cairo_fill(cr);
    cairo_pattern_destroy(silver);
    cairo_save(cr);
    cairo_translate(cr, 270, 742);
    cairo_scale(cr, 180, 51);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* well = cairo_pattern_create_linear(90, 690, 450, 794);
    cairo_pattern_add_color_stop_rgba(well, 0, 0.5, 0.5, 0.56, 0.8);
    cairo_pattern_add_color_stop_rgba(well, 0.45, 0.78, 0.78, 0.84, 0.8);
    cairo_pattern_add_color_stop_rgba(well, 1, 0.42, 0.4, 0.48, 0.8);
    cairo_set_source(cr, well);
    cairo_fill(cr);
    cairo_pattern_destroy(well);
    // The warm room mirrored in the polished silver, and the tray's beaded rim.
    paint::glow(cr, 220, 728, 90, hx(0xFFC090, 0.22), true);
    // The beads follow an ellipse of 188 by 56, midway between the tray's edge at 196 by 60 and
    // the well's at 180 by 51.
    for (int i = 0; i < 48; ++i) {
        const double a = i * 2 * M_PI / 48;
        cairo_arc(cr, 270 + std::cos(a) * 188, 742 + std::sin(a) * 56, 3, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.95, 0.95, 1.0, 0.85);
        cairo_fill(cr);
    }
    Random r(b.seed("lace"));
    // Three rings of 28 dots with radii 150, 110 and 70, and dots of 10, 8 and 6. The factors 0.85
    // and 0.3 flatten the rings so that the lace seems to lie on the table.
    for (int ring = 0; ring < 3; ++ring)
        for (int i = 0; i < 28; ++i) {
            const double a = i * 2 * M_PI / 28, rr = 150 - ring * 40;
            cairo_arc(cr, 572 + std::cos(a) * rr * 0.85, 676 + std::sin(a) * rr * 0.3, 10 - ring * 2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 0.96, 0.92, 0.5);
            cairo_fill(cr);
        }
    // An open jewel casket at the back: its lid stands up with a little mirror inside, a string of
    // pearls spills over its front; scenery.
    paint::roundedRect(cr, 566, 430, 128, 92, 10);
    paint::verticalGradient(cr, 566, 430, 128, 92, hx(0x8A4A20), hx(0x4A2210));
    // The lid is painted as a wooden panel with a smaller glass on it, 12 in from each side; the
    // gilt outline is stroked afterwards so it stays on top.
    paint::roundedRect(cr, 578, 442, 104, 70, 6);
    paint::verticalGradient(cr, 578, 442, 104, 70, hx(0x4A3A48), hx(0xC8A8B8));
    paint::glow(cr, 604, 462, 30, Colour(1, 1, 1, 0.35), true);
    cairo_set_line_width(cr, 3);
    hx(0xE0B450).use(cr);
    paint::roundedRect(cr, 566, 430, 128, 92, 10);
    cairo_stroke(cr);
    paint::roundedRect(cr, 556, 520, 148, 62, 8);
    paint::verticalGradient(cr, 556, 520, 148, 62, hx(0x8A4A20), hx(0x3A1A08));
    paint::roundedRect(cr, 562, 516, 136, 10, 3);
    hx(0xB0203A).use(cr);
    cairo_fill(cr);
    for (const double gy : {528.0, 572.0}) {
        cairo_rectangle(cr, 556, gy, 148, 4);
        hx(0xE0B450).use(cr);
        cairo_fill(cr);
    }
    paint::roundedRect(cr, 622, 540, 16, 20, 3);
    hx(0xE0B450).use(cr);
    cairo_fill(cr);
    // Sixteen pearls hang in an arc: the sine puts both ends at y 522 and lets the middle drop by
    // nearly 38, over the casket's front. Each has a small highlight, one up and one to the left.
    for (int i = 0; i < 16; ++i) {
        const double t = i / 15.0;
        cairo_arc(cr, 566 + t * 90, 522 + std::sin(t * M_PI) * 38, 4.2, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.98, 0.95, 0.9, 1);
        cairo_fill(cr);
        cairo_arc(cr, 565 + t * 90, 521 + std::sin(t * M_PI) * 38, 1.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
    b.depthRect(556, 452, 148, 130, 0.45);
    // Cut-glass scent bottles with silk atomiser bulbs at the back of the table, between the mirror
    // and the casket: scenery.
    {
        // Here x is the left edge, w and h the size of the glass body without neck and bulb, and
        // glass carries an alpha of 0.75, so the table shows through.
        struct Bottle {
            double x, w, h;
            Colour glass;
        };
        const Bottle bottles[] = {
            {404, 34, 58, hx(0xE8A0C8, 0.75)}, {448, 26, 42, hx(0xA8D8F0, 0.75)}, {490, 38, 50, hx(0xF0D080, 0.75)}};
        for (const Bottle& bt : bottles) {
            // The bottles share one base line, and the top follows from the height, so bottles of
            // any size stand level. The flat ellipse beneath, wider than the bottle, is its
            // contact shadow.
            const double base = 592, top = base - bt.h;
            cairo_save(cr);
            cairo_translate(cr, bt.x + bt.w / 2, base + 2);
            cairo_scale(cr, bt.w * 0.7, 5);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.1, 0, 0.03, 0.45);
            cairo_fill(cr);
            paint::roundedRect(cr, bt.x, top, bt.w, bt.h, bt.w * 0.3);
            bt.glass.use(cr);
            cairo_fill(cr);
            // Three facet lines divide the width into quarters. They are gathered in one path and
            // stroked once, after the loop.
            for (int f = 1; f < 4; ++f) {
                cairo_move_to(cr, bt.x + bt.w * f / 4.0, top + 4);
                cairo_line_to(cr, bt.x + bt.w * f / 4.0, base - 4);
            }
            cairo_set_line_width(cr, 1.2);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_stroke(cr);
            paint::verticalGradient(cr, bt.x + 3, top + 4, 5, bt.h - 10, Colour(1, 1, 1, 0.6), Colour(1, 1, 1, 0.1));
            cairo_rectangle(cr, bt.x + bt.w / 2 - 4, top - 10, 8, 10);
            hx(0xD4A440).use(cr);
            cairo_fill(cr);
            // The tube curves from the neck to 20 right of the centre, and the bulb of radius 6 is
            // centred at 22, so it covers the tube's end.
            cairo_move_to(cr, bt.x + bt.w / 2, top - 8);
            cairo_curve_to(cr, bt.x + bt.w / 2 + 10, top - 18, bt.x + bt.w / 2 + 16, top - 4, bt.x + bt.w / 2 + 20,
                           top - 10);
            cairo_set_line_width(cr, 2);
            hx(0x6A1020).use(cr);
            cairo_stroke(cr);
            cairo_arc(cr, bt.x + bt.w / 2 + 22, top - 10, 6, 0, 2 * M_PI);
            hx(0xC8304A).use(cr);
            cairo_fill(cr);
        }
        // One rectangle covers all three bottles, 400 to 532 across and 520 to 596 down; the
        // tallest body starts at 592 - 58 = 534 and its neck at 524.
        b.depthRect(400, 520, 132, 76, 0.46);
    }
    // The front of the dressing table: the velvet's edge turning down over a walnut front with two
    // drawers, their brass pulls and keyholes.
    paint::verticalGradient(cr, 0, 846, SCENE_W, 14, hx(0xB0203A), hx(0x5A0A18));
    // The grain is clipped to the front below 858. The gilt strip that follows covers the seam
    // between wood and velvet.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 858, SCENE_W, SCENE_H - 858);
    cairo_clip(cr);
    paint::wood(cr, 0, 858, SCENE_W, SCENE_H - 858, hx(0x5A2E16), b.seed("apron"), false, 0);
    cairo_restore(cr);
    cairo_rectangle(cr, 0, 858, SCENE_W, 5);
    hx(0xD4A440).use(cr);
    cairo_fill(cr);
    paint::verticalGradient(cr, 0, 863, SCENE_W, 20, Colour(0, 0, 0, 0.45), Colour(0, 0, 0, 0));
    // Two equal drawers: 22 + 332 = 354, then a gap of 20, then 374 to 706.
    for (const double dx0 : {22.0, 374.0}) {
        const double dw = 332, dy0 = 878, dh = 104;
        paint::roundedRect(cr, dx0 - 3, dy0 - 3, dw + 6, dh + 6, 6);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_fill(cr);
        cairo_save(cr);
        paint::roundedRect(cr, dx0, dy0, dw, dh, 5);
        cairo_clip(cr);
        // Adding the drawer's left edge to the seed gives the two drawers different seeds for
        // their grain. The rounded clip trims the rectangular wood to the drawer's corners.
        paint::wood(cr, static_cast<int>(dx0), static_cast<int>(dy0), static_cast<int>(dw), static_cast<int>(dh),
                    hx(0x6E3A1C), b.seed("drawer") + static_cast<uint64_t>(dx0), false, 0);
        paint::verticalGradient(cr, dx0, dy0, dw, dh, Colour(1, 0.85, 0.6, 0.12), Colour(0, 0, 0, 0.3));
        cairo_restore(cr);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 1, 0.85, 0.5, 0.5);
        paint::roundedRect(cr, dx0 + 12, dy0 + 12, dw - 24, dh - 24, 4);
        cairo_stroke(cr);
        // The bail pull: two round back plates and the swinging handle.
        const double cx = dx0 + dw / 2, cy = dy0 + 40;
        for (const double px : {cx - 34, cx + 34}) {
            cairo_arc(cr, px, cy, 9, 0, 2 * M_PI);
            hx(0xC89A3A).use(cr);
            cairo_fill(cr);
        }
        // The same curve is stroked twice: first dark and 5 wide, then gold and 3.5 wide, which
        // leaves a dark edge of 0.75 on both sides. The first stroke has to preserve the path.
        cairo_move_to(cr, cx - 34, cy);
        cairo_curve_to(cr, cx - 30, cy + 26, cx + 30, cy + 26, cx + 34, cy);
        cairo_set_line_width(cr, 5);
        cairo_set_source_rgba(cr, 0.15, 0.06, 0.02, 0.5);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 3.5);
        hx(0xF0C860).use(cr);
        cairo_stroke(cr);
        // The keyhole in its escutcheon.
        paint::roundedRect(cr, cx - 8, dy0 + 66, 16, 24, 6);
        hx(0xC89A3A).use(cr);
        cairo_fill(cr);
        // Circle and slot go into one path and are filled together, which makes the keyhole.
        cairo_arc(cr, cx, dy0 + 75, 3, 0, 2 * M_PI);
        cairo_rectangle(cr, cx - 1.5, dy0 + 75, 3, 9);
        hx(0x1A0804).use(cr);
        cairo_fill(cr);
    }
    // The front of the table is nearest to the viewer, hence 0.97, more than the 0.86 at the front
    // of the velvet.
    b.depthRect(0, 846, SCENE_W, SCENE_H - 846, 0.97);
    room::light(b, 364, 700, 420, hx(0xFFC090, 0.14));
    indoor::darkness(b, 364, 520, 300, 760, 0.45, Colour(0.08, 0.0, 0.03));
    room::finish(b, 0.55);
    b.keyLight(364, 200, hx(0xFFE0D0), 0.12, 0);
    b.shadow = Colour(0.2, 0.0, 0.05, 0.6);
    b.unit = 34;
    b.sizeExponent = 0.33;
    // Places are registered after the painting is done. The velvet's range, 612 to 836, starts in
    // front of the scent bottles' base at 592 and ends above the turned edge at 846.
    const int velvet = b.addGround(16, 712, 612, 836, 0.45, 0.84, 0.85, 1.25);
    // The rail at 336 lies just under the bar, which is 10 thick around y 330, and stays within
    // its ends at 22 and 238. Necklace and amulet hang here.
    const int stand = b.addRail(30, 236, 336, 0.38, 0.92);
    // The casket's cushion spans 562 to 698 at 516 to 526; the place for the ring and the gem lies
    // on it with 6 to spare at either end.
    const int casket = b.addShelf(568, 692, 520, 80, 0.46, 1.06);
    // Keeps things off the scent bottles, which are scenery; it follows their position and has to
    // move with them.
    b.block({400, 530, 132, 56});
    b.place({
        {"lipstick", 0x1F484, left},     {"plume", 0x1FAB6, right, 30}, {"bouquet", 0x1F490, right},
        {"clock", 0x1F570, left},        {"ring", 0x1F48D, casket, 3},  {"gem", 0x1F48E, casket},
        {"crown", 0x1F451, velvet},      {"necklace", 0x1F4FF, stand},  {"comb", 0x1FAAE, velvet},
        {"mirror", 0x1FA9E, velvet},     {"watch", 0x231A, velvet},     {"purse", 0x1F45B, velvet},
        {"fan", 0x1FAAD, velvet},        {"handbag", 0x1F45C, velvet},  {"heel", 0x1F460, velvet},
        {"hat", 0x1F452, velvet, 45},    {"ribbon", 0x1F380, velvet},   {"rose", 0x1F339, velvet, 25},
        {"shell", 0x1F41A, velvet},      {"key", 0x1F5DD, velvet},      {"coin", 0x1FA99, velvet},
        {"sunglasses", 0x1F576, velvet}, {"medal", 0x1F3C5, velvet},    {"candle", 0x1F56F, velvet},
        {"glove", 0x1F9E4, velvet},      {"amulet", 0x1F9FF, stand},    {"glasses", 0x1F453, velvet},
        {"pouch", 0x1F45D, velvet},      {"oyster", 0x1F9AA, velvet},   {"rosette", 0x1F3F5, velvet},
    });
    b.addGhost("sparkle", decor::wisp(b.seed("sparkle"), 330, 160, 40, hx(0xFFFFFF)));
}

// A toy room in primary colours: striped paper, toy shelves and a rug full of toys.
void toyRoom(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Paper;
    s.wallA = hx(0x4A8AD8);
    s.wallB = hx(0x6AA8EE);
    s.floorY = 700;
    s.floor = hx(0xC08850);
    s.wood = hx(0xF2C14E);
    room::paint(b, s);
    cairo_t* cr = b.cr();
    // A white dado along the lower wall, a window on a sunny afternoon with its curtains drawn back,
    // little flags strung under the ceiling, a patterned rug on the warm boards.
    indoor::panels(b, 0, SCENE_W, 560, 700, hx(0xE8E0D0), 6, b.seed("dado"), 0.24);
    // The view is painted by a callback that draws through its own context c, from the origin to
    // vw by vh. Using cr and scene coordinates inside it would not follow the opening. Sky,
    // clouds, hills and trees go from far to near.
    paint::window(
        cr, 478, 470, 210, 200, hx(0xF4F0E8),
        [&](cairo_t* c, double vw, double vh) {
            paint::verticalGradient(c, 0, 0, vw, vh, hx(0x6AB0F0), hx(0xCDE8FF));
            paint::clouds(c, 10, static_cast<int>(vh * 0.6), Colour(1, 1, 1, 0.8), 0.5, b.seed("clouds"),
                          static_cast<int>(vw));
            paint::hills(c, vh * 0.78, 14, 0.03, hx(0x7AC060), b.seed("hills"), static_cast<int>(vw),
                         static_cast<int>(vh));
            paint::pines(c, vh * 0.82, 20, 36, hx(0x3A8A4A), b.seed("trees"), 5, static_cast<int>(vw));
        },
        false);
    b.depthRect(478, 470, 210, 200, 0.05);
    for (int side = 0; side < 2; ++side) {
        // The curtains are centred 20 outside the window's sides, 478 - 20 = 458 and 688 + 20 =
        // 708. At 26 to either side of the centre each covers the window's edge by 6.
        const double cx = side ? 708 : 458;
        cairo_move_to(cr, cx - 26, 450);
        cairo_line_to(cr, cx + 26, 450);
        cairo_curve_to(cr, cx + 18, 560, cx + 30, 640, cx + 24, 700);
        cairo_line_to(cr, cx - 24, 700);
        cairo_curve_to(cr, cx - 30, 640, cx - 18, 560, cx - 26, 450);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - 26, 0, cx + 26, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.25, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.98, 0.45, 0.45);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.18, 0.25);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        b.depthRect(cx - 26, 450, 52, 250, 0.3);
    }
    // Both ends lie at the same height, 14, so the flags hang evenly across the full width.
    indoor::garland(b, 0, 14, SCENE_W, 14, 40, b.seed("flags"));
    indoor::rug(b, 364, 870, 350, 110, hx(0x3A7AD8), hx(0xF2C14E), hx(0xE84A5F), b.seed("rug"));
    indoor::shaft(b, 480, 690, 670, 280, 700, 990, hx(0xFFF4C0, 0.16), b.seed("sun"));
    const int s1 = room::shelf(b, s, 16, 712, 210, 160);
    indoor::books(b, 30, 700, 210, 120, b.seed("picture books"), 0.35);
    // This shelf ends at 428 and the next at 420, so that both stop short of the left curtain,
    // whose top begins at 458 - 26 = 432. The shelf above runs across the whole wall because the
    // window starts further down.
    const int s2 = room::shelf(b, s, 16, 428, 440, 190);
    // A picture of a ship at sea over the window, where the shelf stops short of the curtains.
    indoor::painting(b, 500, 258, 170, 132, hx(0xE84A5F), 2, b.seed("ship picture"));
    const int s3 = room::shelf(b, s, 16, 420, 640, 160);
    const int floor = b.addGround(16, 712, 740, 990, 0.6, 0.95, 0.85, 1.25);
    // The balloon's space lies in front of the window and between the curtains, and ends at 640,
    // well above the start of the floor at 740.
    const int air = b.addAir(460, 480, 710, 640, 0.25);
    // Toy planes on threads from the curtain pole, the way a child's mobile hangs.
    paint::verticalGradient(cr, 440, 446, 288, 8, hx(0xF4F0E8), hx(0xA89A88));
    // The pole is 8 thick from 446, and the rail at 452 lies on it. Plane and flying saucer hang
    // here, in front of the window.
    const int pole = b.addRail(490, 700, 452, 0.3);
    room::light(b, 580, 600, 420, hx(0xFFF6C0, 0.2));
    room::light(b, 364, 300, 480, hx(0xFFF6C0, 0.12));
    indoor::darkness(b, 500, 650, 320, 900, 0.35, Colour(0.05, 0.05, 0.2));
    room::finish(b, 0.35);
    b.keyLight(583, 570, hx(0xFFF8E0), 0.08, 1100);
    // This is the only scene in which the falloff is set; the others leave it as it is.
    b.lightFalloff = 0.2;
    b.unit = 21;
    b.sizeExponent = 0.42;
    // The ball is listed twice under one name and code point, on the second shelf and on the
    // floor, so a name alone does not tell the two entries apart.
    b.place({
        {"scooter", 0x1F6F4, floor, 80},
        {"doll", 0x1FA86, s1},
        {"rocket", 0x1F680, s1},
        {"puzzle", 0x1F9E9, s1},
        {"crayon", 0x1F58D, s1},
        {"abacus", 0x1F9EE, s1},
        {"train", 0x1F682, s2},
        {"dinosaur", 0x1F995, s2},
        {"ball", 0x26BD, s2},
        {"gamepad", 0x1F3AE, s2},
        {"joystick", 0x1F579, s1},
        {"brush", 0x1F58C, s3},
        {"bus", 0x1F68C, s3},
        {"pinata", 0x1FA85, s3},
        {"wand", 0x1FA84, s3},
        {"teddy", 0x1F9F8, floor},
        {"car", 0x1F697, floor},
        {"skates", 0x1F6FC, floor},
        {"skittles", 0x1F3B3, floor, 25},
        {"ball", 0x26BD, floor},
        {"tractor", 0x1F69C, floor, 25},
        {"helicopter", 0x1F681, floor},
        {"skateboard", 0x1F6F9, floor},
        {"firetruck", 0x1F692, floor, 25},
        {"drum", 0x1F941, floor},
        {"trumpet", 0x1F3BA, floor, 30},
        {"basketball", 0x1F3C0, floor},
        {"boat", 0x26F5, floor, 30},
        {"balloon", 0x1F388, air},
        {"plane", 0x2708, pole},
        {"ufo", 0x1F6F8, pole},
    });
}

} // namespace artgen::scenes

namespace artgen::scenes {

// A candy shop in pastels: mint and pink stripes, glass shelves, a counter.
void candyShop(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Paper;
    s.wallA = hx(0xF6C6D8);
    s.wallB = hx(0xC8F0E0);
    s.floorY = 880;
    s.floor = hx(0xB88A6A);
    s.wood = hx(0xF4E2C8);
    room::paint(b, s);
    // A scalloped awning along the top.
    cairo_t* cr = b.cr();
    for (int i = 0; i < 14; ++i) {
        // Each strip is 56 wide, and fourteen of them reach x 784. The half circles below need a
        // radius of half the strip, 28, to meet at its edges.
        const double x = i * 56.0;
        cairo_rectangle(cr, x, 0, 56, 60);
        (i % 2 ? hx(0xFFFFFF) : hx(0xF27AA0)).use(cr);
        cairo_fill(cr);
        // With y pointing down, the arc from 0 to pi is the lower half, so the scallop hangs below
        // the strip. The colour set for the strip is still the source, and its lowest point, 60 +
        // 28 = 88, gives the height of the depth rectangle after the loop.
        cairo_arc(cr, x + 28, 60, 28, 0, M_PI);
        cairo_fill(cr);
    }
    b.depthRect(0, 0, SCENE_W, 88, 0.5);
    // A painted dresser of glass jars full of sweets behind everything on sale, candy-striped posts,
    // a chequered floor, a panelled counter; soft daylight from the shop window behind the viewer.
    indoor::tiles(b, 880, hx(0xFFF4F8), hx(0xF2A0BE));
    // Over the chequered floor the dresser is painted first, then its posts and shelves; 880 is
    // both its foot and the style's floorY.
    indoor::cupboard(b, 8, 720, 150, 880, hx(0xF6EEE4), b.seed("dresser"), 18);
    for (double px : {8.0, 702.0}) {
        cairo_save(cr);
        // The clip is the post itself, 18 wide. The slanted stripes start above it, at 130, and
        // run past its foot, so the clip cuts them cleanly at the edges; a stripe of 12 every 28
        // leaves 16 of wood between.
        cairo_rectangle(cr, px, 150, 18, 730);
        cairo_clip(cr);
        for (double y = 130; y < 900; y += 28) {
            cairo_move_to(cr, px - 4, y);
            cairo_line_to(cr, px + 22, y - 16);
            cairo_line_to(cr, px + 22, y - 4);
            cairo_line_to(cr, px - 4, y + 12);
            cairo_close_path(cr);
            hx(0xF27AA0, 0.85).use(cr);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    const int s1 = room::shelf(b, s, 16, 712, 270, 170, 0.9);
    // The jars span 40 to 690, inside the posts, which end at 26 and begin again at 702. Their
    // height limit of 150 is 20 less than the shelf's.
    indoor::sweetJars(b, 40, 690, 270, 150, b.seed("jars 1"));
    const int s2 = room::shelf(b, s, 16, 712, 480, 180);
    indoor::sweetJars(b, 40, 690, 480, 160, b.seed("jars 2"));
    const int s3 = room::shelf(b, s, 16, 712, 680, 170);
    indoor::sweetJars(b, 40, 690, 680, 150, b.seed("jars 3"));
    const Colour cloth = hx(0x9AD8E8);
    const int counter = room::table(b, s, 6, 722, 860, &cloth);
    // The hem follows the counter's ends and height, and has to change with them.
    indoor::hem(b, 6, 722, 860, true);
    // Only a narrow strip of floor, 958 to 992, is used, since the counter and its cloth stand in
    // front of the rest.
    const int floor = b.addGround(16, 712, 958, 992, 0.86, 0.95, 1.0, 1.08);
    room::light(b, 364, 500, 520, hx(0xFFF0F8, 0.2));
    room::light(b, 364, 880, 400, hx(0xFFE0F0, 0.12));
    indoor::darkness(b, 364, 520, 340, 860, 0.3, Colour(0.3, 0.05, 0.2));
    room::finish(b, 0.3);
    b.keyLight(364, 1200, hx(0xFFF4FA), 0.05, 0);
    // A rose-tinted shadow in place of the default, so that the pastel colours are not dirtied by
    // a dark one.
    b.shadow = Colour(0.45, 0.2, 0.35, 0.4);
    b.unit = 32;
    b.sizeExponent = 0.38;
    // Candy is listed twice, on the first and the third shelf, with the same code point; change
    // both entries together if the picture is to stay the same.
    b.place({
        {"lollipop", 0x1F36D, s1},     {"candy", 0x1F36C, s1},          {"chocolate", 0x1F36B, s1},
        {"donut", 0x1F369, s1},        {"icecream", 0x1F366, s1},       {"sundae", 0x1F368, s1},
        {"cupcake", 0x1F9C1, s2},      {"cookie", 0x1F36A, s2},         {"honey", 0x1F36F, s2},
        {"cherries", 0x1F352, s2},     {"cake", 0x1F370, s2},           {"birthday", 0x1F382, s2},
        {"custard", 0x1F36E, s3},      {"shaved", 0x1F367, s3},         {"dango", 0x1F361, s3},
        {"pie", 0x1F967, s3},          {"swirl", 0x1F365, s3, 8},       {"bubbletea", 0x1F9CB, s3},
        {"juice", 0x1F9C3, counter},   {"soda", 0x1F964, counter},      {"fortune", 0x1F960, counter},
        {"popcorn", 0x1F37F, counter}, {"ribbon", 0x1F380, counter},    {"jar", 0x1FAD9, counter},
        {"cocoa", 0x2615, counter},    {"scale", 0x2696, counter},      {"basket", 0x1F9FA, floor},
        {"waffle", 0x1F9C7, s1},       {"croissant", 0x1F950, counter}, {"candy", 0x1F36C, s3},
    });
    b.addGhost("sparkle", decor::wisp(b.seed("sparkle"), 600, 380, 44, hx(0xFFE0F0)));
}

// A wizard's study: indigo stone, a starry window, a desk of instruments.
void wizardStudy(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Stone;
    s.wallA = hx(0x3A3A72);
    s.floorY = 840;
    s.floor = hx(0x2E2440);
    s.wood = hx(0x5A3A5A);
    room::paint(b, s);
    cairo_t* cr = b.cr();
    // A tall window on the starry night, a bookcase, a star-chart on the wall, a rug with the zodiac's
    // ring; the moon through the glass and the candles on the desk light the room.
    const int sill = room::window(b, s, 440, 60, 230, 270, hx(0x0A0A30), hx(0x3A2A7A));
    indoor::shaft(b, 450, 660, 330, 250, 700, 860, hx(0xA890FF, 0.12), b.seed("moonlight"));
    // The case frames a single shelf: it runs from 150 to 238, with the board at 220 inside it and
    // the books standing on that.
    indoor::cupboard(b, 90, 432, 150, 238, s.wood.lighter(-0.1), b.seed("case"), 14);
    const int s1 = room::shelf(b, s, 96, 424, 220, 160);
    indoor::books(b, 110, 416, 220, 150, b.seed("spellbooks"), 0.7);
    // A star chart pinned to the wall: a parchment with a ring of constellations.
    {
        // In this block r is the chart's radius, a plain number, not the random generator of that
        // name made further down; hence r2 for the generator here. The parchment is 2 * 80 + 20 =
        // 180 square.
        const double cx = 260, cy = 350, r = 80;
        paint::roundedRect(cr, cx - r - 10, cy - r - 14, 2 * r + 20, 2 * r + 20, 4);
        paint::verticalGradient(cr, cx - r - 10, cy - r - 14, 2 * r + 20, 2 * r + 20, hx(0xD8C49A), hx(0xA88A5A));
        cairo_set_line_width(cr, 1.5);
        hx(0x4A3A6A, 0.8).use(cr);
        cairo_arc(cr, cx, cy, r - 6, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        Random r2(b.seed("chart"));
        double px = cx, py = cy;
        for (int i = 0; i < 24; ++i) {
            const double a = r2.range(0, 2 * M_PI), d = r2.range(0.1, 0.85) * r;
            const double sx = cx + std::cos(a) * d, sy = cy + std::sin(a) * d;
            // Every fourth star starts a new figure without a line, so 24 stars make six figures
            // of four stars and three lines each. The first star has no line either, so the centre
            // stored in px and py is not drawn from.
            if (i % 4) {
                cairo_move_to(cr, px, py);
                cairo_line_to(cr, sx, sy);
                cairo_stroke(cr);
            }
            // The line was stroked and its path emptied before the arc, so the star is a separate
            // dot. Distances of 8 to 68 keep the stars inside the outer ring at 74.
            cairo_arc(cr, sx, sy, 2.4, 0, 2 * M_PI);
            cairo_fill(cr);
            px = sx, py = sy;
        }
        b.depthRect(cx - r - 10, cy - r - 14, 2 * r + 20, 2 * r + 20, 0.25);
    }
    const int s2 = room::shelf(b, s, 100, 712, 470, 180);
    indoor::bottles(b, 440, 700, 470, 150, b.seed("phials"), true, 0.6);
    // Three pictures hang between the shelf at 470 and the desk at 760, each with its own size and
    // seed name.
    indoor::painting(b, 150, 520, 104, 136, hx(0xB8902A), 1, b.seed("old master"));
    indoor::painting(b, 300, 536, 170, 112, hx(0xB8902A), 2, b.seed("voyage"));
    indoor::painting(b, 520, 520, 120, 130, hx(0xB8902A), 0, b.seed("far hills"));
    indoor::rug(b, 420, 930, 300, 60, hx(0x2A2060), hx(0xC8A040), hx(0x5A2A7A), b.seed("rug"));
    // The number that table returns is dropped. Things on the desk use the narrower ground
    // registered next, which starts at 140 and not at 30.
    room::table(b, s, 30, 698, 760);
    // The desk's top clear of the curtain's folds.
    const int desk = b.addGround(140, 684, 724, 768, 0.5, 0.66, 0.95, 1.05);
    indoor::candle(b, 60, 728, 48, 0.6, 1.3);
    indoor::candle(b, 80, 732, 32, 0.6, 0.8);
    indoor::candle(b, 672, 730, 40, 0.6, 1.1);
    // The floor starts at 130, where the blocked strip for the curtain ends.
    const int floor = b.addGround(130, 712, 870, 990, 0.82, 0.95, 0.95, 1.08);
    // A beam under the vault with charms hanging from it.
    paint::verticalGradient(b.cr(), 0, 14, SCENE_W, 16, hx(0x4A3A5A), hx(0x231A30));
    b.depthRect(0, 14, SCENE_W, 16, 0.3);
    // The beam is 16 thick from y 14, so the rail at 30 is its lower edge. It begins at 140, clear
    // of the curtain.
    const int beam = b.addRail(140, 700, 30, 0.3);
    Random r(b.seed("sparks"));
    // Forty small glows are scattered over the upper 700 rows, before the lights and the darkness
    // are applied.
    for (int i = 0; i < 40; ++i)
        paint::glow(b.cr(), r.range(0, SCENE_W), r.range(0, 700), r.range(4, 12), hx(0xC8B0FF, 0.5), true);
    room::light(b, 364, 700, 440, hx(0xFFC890, 0.25));
    room::light(b, 555, 200, 260, hx(0x9A80FF, 0.2));
    indoor::darkness(b, 400, 620, 260, 820, 0.55, Colour(0.02, 0.0, 0.08));
    room::finish(b, 0.6);
    b.keyLight(380, 700, hx(0xE0D8FF), 0.15, 950);
    b.unit = 24;
    b.sizeExponent = 0.4;
    b.place({
        {"amulet", 0x1F9FF, sill, 10}, {"candle", 0x1F56F, sill}, {"magnifier", 0x1F50D, sill},
        {"crystal", 0x1F52E, s1},      {"hourglass", 0x23F3, s1}, {"skull", 0x1F480, s1},
        {"book", 0x1F4D6, s2},         {"potion", 0x1F9EA, s2},   {"alembic", 0x2697, s2},
        {"microscope", 0x1F52C, s2},   {"owl", 0x1F989, s2},      {"scales", 0x2696, s2},
        {"wand", 0x1FA84, desk},       {"scroll", 0x1F4DC, desk}, {"compass", 0x1F9ED, desk},
        {"feather", 0x1FAB6, desk},    {"key", 0x1F511, desk},    {"lamp", 0x1FA94, desk},
        {"clock", 0x1F570, desk},      {"cat", 0x1F408, floor},   {"books", 0x1F4DA, floor},
        {"broom", 0x1F9F9, floor},     {"planet", 0x1FA90, s1},   {"telescope", 0x1F52D, floor},
        {"stew", 0x1F372, floor},      {"mouse", 0x1F401, floor}, {"vase", 0x1F3FA, floor},
        {"bell", 0x1F514, beam},       {"star", 0x2B50, beam},    {"moon", 0x1F319, beam, 30},
    });
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 200, 380, 56, hx(0xB8A0FF)));
    // At a width of 90 the cloth reaches 130 at the top, about 38 at the tie-back and 72 at the
    // bottom.
    b.setForeground(decor::curtain(hx(0x2E2470), true, 90));
    // The blocked strip takes the curtain's widest point, 130, for the whole height, so that
    // nothing to be found lies behind the foreground. A wider curtain needs a wider strip, and
    // desk, floor and beam have to start further right.
    b.block({0, 0, 130, 999});
}

// A castle hall: grey stone, hanging banners, a long feasting table.
void castleHall(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Stone;
    s.wallA = hx(0x7A7A80);
    s.floorY = 820;
    s.floor = hx(0x5A5058);
    // The planks are switched off because indoor::tiles paints the flagstones over the floor
    // later, from the same line at 820.
    s.floorPlanks = false;
    s.wood = hx(0x5A3A22);
    room::paint(b, s);
    cairo_t* cr = b.cr();
    // Lancet windows on the dusk between the banners, stone columns at either hand with torches in
    // their brackets, a red runner down the flagstones; the torches are the hall's light.
    for (const double wx : {212.0, 442.0}) {
        // The windows span 212 to 286 and 442 to 516. They fall into the gaps between the banners,
        // 190 to 300 and 420 to 530.
        paint::window(
            cr, wx, 40, 74, 210, hx(0x6A6A70),
            [&](cairo_t* c, double vw, double vh) {
                paint::verticalGradient3(c, 0, 0, vw, vh, hx(0x1A2050), hx(0x5A4A80), hx(0xD88A6A), 0.7);
                // The window's x is added to the seed, so the two windows get different stars. The
                // hills keep one seed for both.
                paint::stars(c, 0, 0, vw, vh * 0.5, 8, b.seed("stars") + static_cast<uint64_t>(wx), 0.8);
                paint::hills(c, vh * 0.85, 10, 0.08, hx(0x2A2040), b.seed("far hills"), static_cast<int>(vw),
                             static_cast<int>(vh));
            },
            true);
        b.depthRect(wx, 40, 74, 210, 0.05);
        // The light leaves the window at its lower edge, 40 + 210 = 250, as wide as the opening,
        // and widens from 74 to 190 by y 700.
        indoor::shaft(b, wx, wx + 74, 250, wx - 30, wx + 160, 700, hx(0xC0B0FF, 0.07),
                      b.seed("shaft") + static_cast<uint64_t>(wx));
    }
    const Colour banners[] = {hx(0xB8282E), hx(0x2A4A9A), hx(0xB8282E)};
    for (int i = 0; i < 3; ++i) {
        // The banners start at 70, 300 and 530. The fixed 30 in the lanes below is a quarter of
        // the width 120, so a new width needs new lanes.
        const double x = 70 + i * 230, w = 120;
        cairo_move_to(cr, x, 20);
        cairo_line_to(cr, x + w, 20);
        cairo_line_to(cr, x + w, 250);
        // The lower edge rises to 210 in the middle between corners at 250, which gives the cloth
        // its swallow tail.
        cairo_line_to(cr, x + w / 2, 210);
        cairo_line_to(cr, x, 250);
        cairo_close_path(cr);
        banners[i].use(cr);
        // The outline is kept after the fill because the clip below needs it. The clip then trims
        // the lanes, which run to 260, to the notched edge.
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        // Folds: darker and lighter lanes down the cloth.
        for (int k = 0; k < 4; ++k) {
            cairo_pattern_t* p = cairo_pattern_create_linear(x + k * 30, 0, x + k * 30 + 30, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.08);
            cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, 0.22);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
            cairo_rectangle(cr, x + k * 30, 20, 30, 240);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 0.8, 0.3, 1);
        cairo_rectangle(cr, x - 8, 14, w + 16, 8);
        cairo_fill(cr);
        // Both knobs share a path, and cairo joins the two arcs with a line along y 18. That line
        // encloses no area, so the fill shows only the circles.
        cairo_arc(cr, x - 10, 18, 6, 0, 2 * M_PI);
        cairo_arc(cr, x + w + 10, 18, 6, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, x + w / 2, 110, 30, 0, 2 * M_PI);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // A crowned lion's shape is too fine at this size: a golden star in the ring.
        for (int k = 0; k < 10; ++k) {
            // Ten points, 36 degrees apart, alternate between radius 20 and 8, starting straight
            // up; that makes a star of five points. The first must be a move_to, or there would be
            // no fresh outline to close.
            const double a = -M_PI / 2 + k * M_PI / 5, rr = k % 2 ? 8 : 20;
            if (k == 0)
                cairo_move_to(cr, x + w / 2 + std::cos(a) * rr, 110 + std::sin(a) * rr);
            else
                cairo_line_to(cr, x + w / 2 + std::cos(a) * rr, 110 + std::sin(a) * rr);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        b.depthRect(x, 20, w, 230, 0.3);
    }
    // The columns are 40 wide, from 0 and from 688. The torches at 64 and 664 both stand 24 inside
    // them, so the hall stays symmetrical.
    indoor::column(b, 0, 40, 0, 820, hx(0x8A8A90), b.seed("column left"));
    indoor::column(b, 688, 40, 0, 820, hx(0x8A8A90), b.seed("column right"));
    indoor::torch(b, 64, 300, 1.0);
    indoor::torch(b, 664, 300, 1.0);
    // Painted after the columns and before the runner, so the carpet lies on the stones. All three
    // meet at 820, the style's floorY.
    indoor::tiles(b, 820, hx(0x6E6872), hx(0x5A5460));
    indoor::runner(b, 364, 820, 220, 420, hx(0x9A1E24), hx(0xD4A440));
    const int s1 = room::shelf(b, s, 16, 712, 440, 160);
    const int s2 = room::shelf(b, s, 16, 712, 620, 160);
    const int tbl = room::table(b, s, 6, 722, 830);
    const int floor = b.addGround(20, 708, 905, 990, 0.86, 0.95, 0.95, 1.08);
    // The bat flies below the banners, which end at 250, and above the shelf at 440.
    const int air = b.addAir(240, 270, 500, 420, 0.3);
    room::light(b, 120, 500, 260, hx(0xFF9A40, 0.2));
    room::light(b, 600, 500, 260, hx(0xFF9A40, 0.2));
    room::light(b, 364, 820, 380, hx(0xFFB060, 0.14));
    indoor::darkness(b, 364, 480, 300, 780, 0.5, Colour(0.02, 0.02, 0.05));
    room::finish(b, 0.6);
    b.keyLight(364, 300, hx(0xFFE0C0), 0.14, 0);
    b.unit = 21;
    b.sizeExponent = 0.4;
    b.place({
        {"shield", 0x1F6E1, s1},  {"crown", 0x1F451, s1},       {"trophy", 0x1F3C6, s1},  {"vase", 0x1F3FA, s1},
        {"pawn", 0x265F, s1, 12}, {"dragon", 0x1F409, s1},      {"swords", 0x2694, s2},   {"dagger", 0x1F5E1, s2},
        {"candle", 0x1F56F, s2},  {"scroll", 0x1F4DC, s2},      {"axe", 0x1FA93, s2},     {"key", 0x1F5DD, s2, 12},
        {"bell", 0x1F514, s2},    {"horn", 0x1F4EF, tbl},       {"goblet", 0x1F377, tbl}, {"drumstick", 0x1F357, tbl},
        {"bread", 0x1F35E, tbl},  {"cheese", 0x1F9C0, tbl},     {"honey", 0x1F36F, tbl},  {"grapes", 0x1F347, tbl},
        {"pie", 0x1F967, tbl},    {"meat", 0x1F356, tbl, 25},   {"dog", 0x1F415, floor},  {"rat", 0x1F400, floor},
        {"bone", 0x1F9B4, floor}, {"moneybag", 0x1F4B0, floor}, {"bow", 0x1F3F9, floor},  {"hourglass", 0x23F3, s2},
        {"urn", 0x26B1, floor},   {"bat", 0x1F987, air},
    });
    // The spirit floats in front of the right-hand window, which spans 442 to 516.
    b.addGhost("spirit", decor::spirit(470, 190, 90, hx(0xE0F0FF), false));
}

namespace {

// A rectangular hay bale with straw texture and two twine bands; its top is a place to put things.
void hayBale(SceneBuilder& b, Random& r, double x, double y, double w, double h) {
    // The generator comes by reference, so a bale goes on from where the barn's own straw left
    // off, and two bales of the same size still differ.
    cairo_t* cr = b.cr();
    paint::roundedRect(cr, x, y, w, h, 14);
    paint::verticalGradient(cr, x, y, w, h, hx(0xE8C060), hx(0xB08030));
    // The top in the light, the front packed with straw, its far side and its foot in shadow.
    paint::verticalGradient(cr, x + 4, y + 2, w - 8, 18, hx(0xFFE8A0, 0.7), hx(0xF0C868, 0.0));
    cairo_set_line_width(cr, 1.3);
    // The number of straws follows the area: a bale of 176 by 126 gets 616.
    for (int i = 0; i < static_cast<int>(w * h / 36); ++i) {
        const double sx = x + r.range(4, w - 4), sy = y + r.range(4, h - 4);
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + r.range(-10, 10), sy + r.range(-4, 4));
        hx(0xC89838).lighter(r.range(-0.45, 0.4)).use(cr);
        cairo_stroke(cr);
    }
    // The first 70 percent of the width stays clear and the shade deepens to the right edge, in
    // keeping with light from the left.
    cairo_pattern_t* side = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgba(side, 0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(side, 0.7, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(side, 1, 0.2, 0.08, 0, 0.3);
    paint::roundedRect(cr, x, y, w, h, 14);
    cairo_set_source(cr, side);
    cairo_fill(cr);
    cairo_pattern_destroy(side);
    // Loose straws sticking out along the edges.
    cairo_set_line_width(cr, 1.1);
    // Two thirds of the loose straws stick out of the top and the rest from the sides. A bale of
    // 176 by 126 gets 302, of which 201 are on top.
    for (int i = 0; i < static_cast<int>(w + h); ++i) {
        const bool top = i % 3 != 0;
        const double sx = top ? x + r.range(6, w - 6) : (r.chance(0.5) ? x + 2 : x + w - 2);
        const double sy = top ? y + r.range(0, 4) : y + r.range(8, h - 8);
        // Angles are measured with y pointing down: -2.4 to -0.7 points upwards, values around pi
        // point left and values around 0 point right. Straws thus stick outwards from the edge
        // they grow on.
        const double a = top ? r.range(-2.4, -0.7) : (sx < x + w / 2 ? r.range(2.6, 3.6) : r.range(-0.5, 0.5));
        const double l = r.range(5, 14);
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + std::cos(a) * l, sy + std::sin(a) * l);
        hx(0xE8C468).lighter(r.range(-0.3, 0.25)).use(cr);
        cairo_stroke(cr);
    }
    for (double tx : {x + w * 0.3, x + w * 0.7}) {
        cairo_rectangle(cr, tx - 3, y, 6, h);
        hx(0x7A5A2A, 0.8).use(cr);
        cairo_fill(cr);
    }
    paint::verticalGradient(cr, x, y + h - 18, w, 18, Colour(0, 0, 0, 0), Colour(0, 0, 0, 0.3));
    // Only the depth is recorded here; the place on top of the bale is registered by the caller,
    // which knows the coordinates.
    b.depthRect(x, y, w, h, 0.56);
}

// A squared timber, lit from the upper left.
void beam(cairo_t* cr, double x, double y, double w, double h, const Colour& c) {
    cairo_rectangle(cr, x, y, w, h);
    // The gradient runs across the narrow side, so the light falls along the whole length of a
    // post or a crossbeam. The first third turns from light to the plain colour, the rest darkens.
    const bool upright = h > w;
    cairo_pattern_t* p =
        upright ? cairo_pattern_create_linear(x, 0, x + w, 0) : cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, c.lighter(0.2).r, c.lighter(0.2).g, c.lighter(0.2).b);
    cairo_pattern_add_color_stop_rgb(p, 0.3, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.lighter(-0.35).r, c.lighter(-0.35).g, c.lighter(-0.35).b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace

// A harvest barn at evening: red plank walls, a hay loft on a heavy beam, the big door open on a
// golden field, its light falling across the straw.
void harvestBarn(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Planks;
    s.wallA = hx(0x8A3426);
    s.floorY = 790;
    s.floor = hx(0xB88A48);
    s.wood = hx(0x6A4424);
    room::paint(b, s);
    cairo_t* cr = b.cr();
    // One generator serves field, floor, loft and both bales in the order they are painted; an
    // extra draw in an early loop changes all the later straw.
    Random r(b.seed("hay"));
    // The open door at the back: a golden evening field under a low sun.
    const double dx = 250, dw = 228, dy = 400, dh = 374;
    // Hills and trees are painted at scene size, so this clip is what confines them to the
    // doorway. The restore has to come before the door leaves, which lie outside it.
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, dw, dh);
    cairo_clip(cr);
    paint::verticalGradient3(cr, dx, dy, dw, dh, hx(0xF0A860), hx(0xFFE0A0), hx(0xC89A40), 0.55);
    paint::glow(cr, dx + dw * 0.6, dy + dh * 0.52, 160, hx(0xFFF0C0, 0.7), true);
    paint::hills(cr, dy + dh * 0.58, 24, 0.02, hx(0xB88A40), b.seed("field"), SCENE_W, SCENE_H);
    paint::hills(cr, dy + dh * 0.7, 18, 0.03, hx(0xD8A848), b.seed("field2"), SCENE_W, SCENE_H);
    for (int i = 0; i < 90; ++i) {
        // Stalks have their feet in the lower 28 percent of the doorway, over the nearer ridge,
        // and stand 6 to 16 tall.
        const double fx = dx + r.range(0, dw), fy = dy + dh * r.range(0.72, 1.0);
        cairo_move_to(cr, fx, fy);
        cairo_line_to(cr, fx + r.range(-2, 2), fy - r.range(6, 16));
        hx(0xF0C860).lighter(r.range(-0.2, 0.2)).use(cr);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    paint::pines(cr, dy + dh * 0.6, 30, 50, hx(0x8A6A40), b.seed("far trees"), 3, SCENE_W);
    cairo_restore(cr);
    b.depthRect(dx, dy, dw, dh, 0.06);
    // The door leaves swung open against the wall, with their cross braces.
    for (int side = 0; side < 2; ++side) {
        // The leaves are 90 wide and 4 away from the opening: 250 - 94 = 156 to 246 on the left,
        // 482 to 572 on the right.
        const double lx = side ? dx + dw + 4 : dx - 94;
        cairo_rectangle(cr, lx, dy, 90, dh);
        hx(0x9A3A2A).use(cr);
        cairo_fill(cr);
        cairo_set_line_width(cr, 10);
        hx(0xE8DCC8).use(cr);
        cairo_rectangle(cr, lx + 5, dy + 5, 80, dh - 10);
        cairo_move_to(cr, lx + 8, dy + 8);
        cairo_line_to(cr, lx + 82, dy + dh - 8);
        cairo_stroke(cr);
        b.depthRect(lx, dy, 90, dh, 0.24);
    }
    // The sunlight from the door lies across the floor.
    cairo_move_to(cr, dx, dy + dh);
    cairo_line_to(cr, dx + dw, dy + dh);
    // The patch of light starts as wide as the door, 250 to 478, and spreads to 130 and 738 at the
    // foot, further to the right than to the left. The gradient lets it fade out on the way.
    cairo_line_to(cr, dx + dw + 260, SCENE_H);
    cairo_line_to(cr, dx - 120, SCENE_H);
    cairo_close_path(cr);
    cairo_pattern_t* shaft = cairo_pattern_create_linear(0, dy + dh, 0, SCENE_H);
    cairo_pattern_add_color_stop_rgba(shaft, 0, 1, 0.9, 0.55, 0.4);
    cairo_pattern_add_color_stop_rgba(shaft, 1, 1, 0.9, 0.55, 0.0);
    cairo_set_source(cr, shaft);
    cairo_fill(cr);
    cairo_pattern_destroy(shaft);
    // Straw over the floor.
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 1800; ++i) {
        const double x = r.range(0, SCENE_W), y = r.range(s.floorY - 6, SCENE_H), a = r.range(-0.6, 0.6);
        // Straws grow towards the viewer: at the floor line of 790 the factor is 0.5, at 940 it is
        // 1.
        const double l = r.range(6, 22) * (0.5 + (y - s.floorY) / 300);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(a) * l, y + std::sin(a) * l);
        hx(0xE8C060).lighter(r.range(-0.35, 0.2)).use(cr);
        cairo_stroke(cr);
    }
    // Posts and the loft: a heavy beam carrying a floor piled with hay.
    beam(cr, 96, 300, 34, 490, hx(0x6A4426));
    beam(cr, 598, 300, 34, 490, hx(0x6A4426));
    b.depthRect(96, 300, 34, 490, 0.34);
    b.depthRect(598, 300, 34, 490, 0.34);
    for (int side = 0; side < 2; ++side) {
        // Each brace starts on the inner face of its post, 96 + 34 = 130 on the left and 598 on
        // the right, and rises towards the middle of the barn.
        const double px = side ? 598 : 130;
        cairo_move_to(cr, px, 420);
        cairo_line_to(cr, px + (side ? -90 : 90), 328);
        cairo_line_to(cr, px + (side ? -110 : 110), 328);
        cairo_line_to(cr, px, 446);
        cairo_close_path(cr);
        hx(0x5A3A20).use(cr);
        cairo_fill(cr);
    }
    for (int i = 0; i < 700; ++i) {
        // The hay is scattered over 226 to 292, each straw 14 long and at most 1.2 radians from
        // upright. The beam painted afterwards, 290 to 320, covers the lowest roots.
        const double x = r.range(0, SCENE_W), y = r.range(226, 292), a = r.range(-1.2, 1.2);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::sin(a) * 14, y - std::cos(a) * 14);
        hx(0xE0B050).lighter(r.range(-0.35, 0.25)).use(cr);
        cairo_stroke(cr);
    }
    b.depthRect(0, 220, SCENE_W, 80, 0.3);
    beam(cr, 0, 290, SCENE_W, 30, hx(0x5E3C22));
    b.depthRect(0, 290, SCENE_W, 30, 0.4);
    // Hay hanging over the beam's edge.
    for (int i = 0; i < 160; ++i) {
        const double x = r.range(0, SCENE_W);
        // These straws start at 292 and are at most 22 long, so they end at 314 and stay on the
        // face of the beam.
        cairo_move_to(cr, x, 292);
        cairo_line_to(cr, x + r.range(-5, 5), 292 + r.range(6, 22));
        hx(0xD8A848).lighter(r.range(-0.3, 0.2)).use(cr);
        cairo_stroke(cr);
    }
    // A high round window in the gable, above the loft.
    cairo_arc(cr, 364, 110, 62, 0, 2 * M_PI);
    hx(0x4A2A18).use(cr);
    cairo_fill(cr);
    cairo_arc(cr, 364, 110, 52, 0, 2 * M_PI);
    // The smaller circle was added before the save; the path is not part of the saved state, so
    // the clip can use it. The restore then lifts the clip for the bars.
    cairo_save(cr);
    cairo_clip(cr);
    paint::verticalGradient(cr, 300, 50, 130, 120, hx(0xE89A60), hx(0xFFE0A0));
    cairo_restore(cr);
    cairo_set_line_width(cr, 6);
    hx(0x4A2A18).use(cr);
    // The bars span 364 - 52 = 312 to 416 and 110 - 52 = 58 to 162, the diameter of the glass.
    cairo_move_to(cr, 312, 110);
    cairo_line_to(cr, 416, 110);
    cairo_move_to(cr, 364, 58);
    cairo_line_to(cr, 364, 162);
    cairo_stroke(cr);
    paint::glow(cr, 364, 110, 200, hx(0xFFC070, 0.18), true);
    b.depthRect(302, 48, 124, 124, 0.05);
    // A ladder leaning on the loft's edge, its feet in the straw behind the right-hand bales.
    {
        // Top and foot of the ladder's middle line, and half its width at the foot. The top is
        // narrower by the factor 0.85, which makes it lean away from the viewer.
        const double tx = 618, ty = 262, bx = 660, by = 792, half = 30;
        for (int side = -1; side <= 1; side += 2) {
            // Each side rail is drawn twice, dark and 11 wide, then lighter, 7 wide and moved 2 to
            // the left, which leaves the shadow edge mainly on the right.
            cairo_move_to(cr, tx + side * half * 0.85, ty);
            cairo_line_to(cr, bx + side * half, by);
            cairo_set_line_width(cr, 11);
            hx(0x3A2410).use(cr);
            cairo_stroke(cr);
            cairo_move_to(cr, tx + side * half * 0.85 - 2, ty);
            cairo_line_to(cr, bx + side * half - 2, by);
            cairo_set_line_width(cr, 7);
            hx(0x9A6A38).use(cr);
            cairo_stroke(cr);
        }
        for (double t = 0.06; t < 1; t += 0.1) {
            // The rung's half width grows by the same rule as the distance between the rails, so
            // its ends stay on them: at t = 0.06 the factor is 0.859, at 0.96 it is 0.994.
            const double cx = tx + (bx - tx) * t, cy = ty + (by - ty) * t, hw = half * (0.85 + 0.15 * t);
            cairo_move_to(cr, cx - hw, cy);
            cairo_line_to(cr, cx + hw, cy);
            cairo_set_line_width(cr, 7);
            hx(0x3A2410).use(cr);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - hw, cy - 1);
            cairo_line_to(cr, cx + hw, cy - 1);
            cairo_set_line_width(cr, 4);
            hx(0xB08048).use(cr);
            cairo_stroke(cr);
        }
        b.depthRect(tx - half - 6, ty, bx - tx + 2 * half + 12, by - ty, 0.4);
    }
    hayBale(b, r, 8, 670, 176, 126);
    // Painted after the ladder, this bale spans 544 to 720 and 670 to 796 and so hides the
    // ladder's feet at 792.
    hayBale(b, r, 544, 670, 176, 126);
    paint::glow(cr, 364, 640, 420, hx(0xFFC060, 0.16), true);
    indoor::darkness(b, 364, 600, 280, 760, 0.45, Colour(0.06, 0.02, 0.0));
    room::finish(b, 0.5);
    b.keyLight(364, 600, hx(0xFFE4B0), 0.14, 800);
    b.shadow = Colour(0.25, 0.12, 0.02, 0.5);
    b.unit = 22;
    b.sizeExponent = 0.4;
    // The loft's place lies at 288, just over the beam's top at 290, and the rail at 320 is the
    // beam's lower edge. The rail runs from 140 to 590, between the inner faces of the posts.
    const int loft = b.addShelf(16, 712, 288, 150, 0.36, 0.75);
    const int rail = b.addRail(140, 590, 320, 0.38, 0.8);
    // The places on the bales follow the two hayBale calls: 10 in from each side, 8 to 184 and 544
    // to 720, and 2 below the top at 670.
    const int baleL = b.addShelf(18, 174, 672, 160, 0.58, 0.86);
    const int baleR = b.addShelf(554, 710, 672, 160, 0.58, 0.86);
    const int floor = b.addGround(16, 712, 800, 985, 0.7, 0.95, 0.86, 1.15);
    b.place({
        {"rooster", 0x1F413, loft},    {"turkey", 0x1F983, loft},    {"wheat", 0x1F33E, loft},
        {"basket", 0x1F9FA, loft},     {"feather", 0x1FAB6, loft},   {"rope", 0x1FAA2, rail, 40},
        {"cowbell", 0x1F514, rail},    {"corn", 0x1F33D, rail},      {"hammer", 0x1F528, rail},
        {"saw", 0x1FA9A, rail},        {"cat", 0x1F408, baleL},      {"honey", 0x1F36F, baleL},
        {"rabbit", 0x1F407, baleR},    {"milk", 0x1F95B, baleR, 12}, {"pig", 0x1F416, floor},
        {"sheep", 0x1F411, floor},     {"goat", 0x1F410, floor},     {"goose", 0x1FABF, floor},
        {"bucket", 0x1FAA3, floor},    {"cabbage", 0x1F96C, floor},  {"carrot", 0x1F955, floor},
        {"chick", 0x1F424, floor},     {"mouse", 0x1F401, floor},    {"egg", 0x1F95A, floor},
        {"apple", 0x1F34E, floor},     {"potato", 0x1F954, floor},   {"onion", 0x1F9C5, floor},
        {"dog", 0x1F415, floor},       {"cow", 0x1F404, floor, 180}, {"nest", 0x1FABA, floor, 25},
        {"mousetrap", 0x1FAA4, floor}, {"duck", 0x1F986, floor},
    });
    // The dust covers 380 to 780, about the height of the open door.
    b.addGhost("dust", decor::mist(b.seed("dust"), 380, 400, hx(0xFFE8B0), 0.22));
}

// A frozen cabin at night: warm log walls, a roaring stone fireplace, a braided rug, and a window on
// the snowy forest outside (the only snow in the picture).
void frozenCabin(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Logs;
    s.wallA = hx(0x7A5236);
    s.floorY = 800;
    s.floor = hx(0x5A3A24);
    s.wood = hx(0x6A4026);
    room::paint(b, s);
    cairo_t* cr = b.cr();
    // The window on the snowy night, with snow heaped against the glass outside.
    const double wx = 64, wy = 84, ww = 228, wh = 262;
    // The seed is taken once, outside the callback, and captured by it.
    const uint64_t sky = b.seed("snow view");
    paint::window(
        cr, wx, wy, ww, wh, s.wood.lighter(-0.1),
        [&](cairo_t* c, double vw, double vh) {
            decor::snowyNight(c, vw, vh, sky);
            // A drift is painted over the finished view along the lower edge of the pane. It
            // starts and ends at the bottom corners, so the heap closes against the frame.
            cairo_move_to(c, 0, vh);
            cairo_curve_to(c, vw * 0.2, vh - 26, vw * 0.5, vh - 8, vw * 0.7, vh - 22);
            cairo_curve_to(c, vw * 0.85, vh - 30, vw, vh - 12, vw, vh);
            cairo_close_path(c);
            Colour::hex(0xF4F8FF).use(c);
            cairo_fill(c);
        },
        true);
    b.depthRect(wx, wy, ww, wh, 0.04);
    b.depthRect(wx - 20, wy + wh + 4, ww + 40, 16, 0.42);
    // The sill lies at 84 + 262 + 6 = 352 and reaches 14 beyond the window on either side, from 50
    // to 306. It is worked out from the window's measures and moves with them.
    const int sill = b.addShelf(wx - 14, wx + ww + 14, wy + wh + 6, 120, 0.42);
    // Moonlight through the window, firelight on the rest.
    paint::glow(cr, wx + ww / 2, wy + wh / 2, 240, hx(0x9AB8FF, 0.12), true);
    // The fireplace: fieldstone surround, a heavy mantel, a deep hearth with a log fire.
    paint::stone(cr, 392, 440, 316, 360, hx(0x8A8078), b.seed("hearth"), 54, 34);
    paint::verticalGradient(cr, 392, 440, 316, 360, Colour(0, 0, 0, 0.25), Colour(0, 0, 0, 0.05));
    // The firebox: sooty brick at the back, lit orange by the fire.
    paint::roundedRect(cr, 446, 562, 208, 238, 24);
    hx(0x1A0C08).use(cr);
    cairo_fill(cr);
    cairo_save(cr);
    // The fill has emptied the path, so the same rounded shape is built again for the clip. It
    // keeps bricks, firelight and soot inside the opening.
    paint::roundedRect(cr, 446, 562, 208, 238, 24);
    cairo_clip(cr);
    for (double by = 570; by < 800; by += 18)
        for (double bx = 446 - (static_cast<int>(by) / 18 % 2) * 18; bx < 654; bx += 36) {
            paint::roundedRect(cr, bx + 1, by + 1, 34, 16, 2);
            cairo_set_source_rgba(cr, 0.32, 0.16, 0.1, 0.55);
            cairo_fill(cr);
        }
    paint::glow(cr, 550, 760, 150, hx(0xFF7020, 0.55), true);
    paint::verticalGradient(cr, 446, 562, 208, 130, Colour(0, 0, 0, 0.75), Colour(0, 0, 0, 0));
    cairo_restore(cr);
    // A log in the fire: a bark-covered cylinder from (a_x0, a_y0) to (a_x1, a_y1), its cut end glowing.
    Random fr(b.seed("fire"));
    auto log = [&](double x0, double y0, double x1, double y1, double r, bool front) {
        // The log is drawn lying along the x axis from the origin, after the frame has been
        // turned, so the shape needs no trigonometry of its own. The flag called front only picks
        // lighter colours; what lies in front is decided by the order of the calls.
        const double a = std::atan2(y1 - y0, x1 - x0), len = std::hypot(x1 - x0, y1 - y0);
        cairo_save(cr);
        cairo_translate(cr, x0, y0);
        cairo_rotate(cr, a);
        paint::roundedRect(cr, 0, -r, len, 2 * r, r * 0.6);
        cairo_pattern_t* bark = cairo_pattern_create_linear(0, -r, 0, r);
        cairo_pattern_add_color_stop_rgb(bark, 0, front ? 0.55 : 0.42, front ? 0.3 : 0.22, 0.12);
        cairo_pattern_add_color_stop_rgb(bark, 0.45, 0.3, 0.17, 0.08);
        cairo_pattern_add_color_stop_rgb(bark, 1, 0.1, 0.05, 0.02);
        cairo_set_source(cr, bark);
        cairo_fill(cr);
        cairo_pattern_destroy(bark);
        cairo_set_line_width(cr, 1.4);
        // One mark for every 7 of length, about a quarter of them glowing like cracks and the rest
        // dark. The marks draw from fr, so the logs share the generator with flames, embers and
        // sparks.
        for (int k = 0; k < static_cast<int>(len / 7); ++k) {
            const double sx = fr.range(4, len - 4), sy = fr.range(-r * 0.8, r * 0.8);
            cairo_move_to(cr, sx, sy);
            cairo_line_to(cr, sx + fr.range(8, 20), sy + fr.range(-1.5, 1.5));
            if (fr.chance(0.25))
                cairo_set_source_rgba(cr, 1, 0.45, 0.08, 0.85);
            else
                cairo_set_source_rgba(cr, 0.08, 0.03, 0.01, 0.6);
            cairo_stroke(cr);
        }
        // The underside glows where the embers touch it.
        paint::verticalGradient(cr, 0, r * 0.2, len, r * 0.8, Colour(1, 0.4, 0.05, 0), Colour(1, 0.45, 0.08, 0.45));
        // The sawn end, pale wood with rings and a charred rim.
        cairo_save(cr);
        // The sawn end is a narrow ellipse centred 0.35 r before the end and 0.45 r wide to either
        // side, so it bulges a tenth of r past the end. A smaller pale one on top leaves the rim
        // charred.
        cairo_translate(cr, len - r * 0.35, 0);
        cairo_scale(cr, r * 0.45, r);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        hx(0x2A1408).use(cr);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, len - r * 0.35, 0);
        cairo_scale(cr, r * 0.36, r * 0.82);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        hx(front ? 0xD8A868 : 0xB08450).use(cr);
        cairo_fill(cr);
        cairo_set_line_width(cr, 1);
        // Three growth rings, at 0.3, 0.55 and 0.8 of the pale face. The scale is undone before
        // the stroke, so the narrow ellipse still gets a line of even width.
        for (double k = 0.3; k < 0.9; k += 0.25) {
            cairo_save(cr);
            cairo_translate(cr, len - r * 0.35, 0);
            cairo_scale(cr, r * 0.36 * k, r * 0.82 * k);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.45, 0.28, 0.12, 0.7);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    };
    // The iron dogs that carry the logs.
    for (const double ax : {486.0, 614.0}) {
        cairo_rectangle(cr, ax - 4, 768, 8, 26);
        hx(0x1A1614).use(cr);
        cairo_fill(cr);
        cairo_arc(cr, ax, 764, 7, 0, 2 * M_PI);
        hx(0x2A2420).use(cr);
        cairo_fill(cr);
        cairo_arc(cr, ax - 2, 762, 2.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.6, 0.3, 0.6);
        cairo_fill(cr);
    }
    // The fire is built from back to front: this log, the flames, a second log, the embers, the
    // front log and the sparks. The order makes the flames rise between the logs.
    log(468, 784, 632, 778, 13, false);
    // Tongues of flame rising between the logs: red at their edges, orange, then a hot yellow-white
    // core, each one its own height and lean.
    struct Tongue {
        double x, w, h, lean;
    };
    // The tongues are drawn at random once and stored, because each of the three passes below
    // needs the same shapes again.
    std::vector<Tongue> tongues;
    for (int i = 0; i < 11; ++i) {
        const double t = i / 10.0;
        const double x = 474 + t * 152 + fr.range(-6, 6);
        // Heights follow a sine, so the fire peaks in the middle: 46 at the ends and 120 at the
        // centre, before a random factor of 0.7 to 1.15, which allows 138 at most.
        const double h = (46 + 74 * std::sin(t * M_PI)) * fr.range(0.7, 1.15);
        tongues.push_back({x, fr.range(11, 19), h, fr.range(-10, 10)});
    }
    const double base = 776;
    // The layer loop is the outer one, so all red tongues are down before any orange and all
    // orange before the core; otherwise a neighbour's red edge would cover a hot core. The layers
    // shrink to 0.72 and 0.42.
    for (int layer = 0; layer < 3; ++layer) {
        const double k = layer == 0 ? 1.0 : layer == 1 ? 0.72 : 0.42;
        for (const Tongue& tg : tongues) {
            const double w = tg.w * k, top = base - tg.h * k;
            cairo_move_to(cr, tg.x - w, base);
            // The left flank goes up and the right one comes down, both bent towards the lean,
            // which is not scaled with the layer: the three tips of a tongue lie above one another
            // at the same x.
            cairo_curve_to(cr, tg.x - w * 1.1, base - tg.h * k * 0.45, tg.x + tg.lean * 0.3 - w * 0.4,
                           top + tg.h * k * 0.3, tg.x + tg.lean, top);
            cairo_curve_to(cr, tg.x + tg.lean * 0.3 + w * 0.5, top + tg.h * k * 0.35, tg.x + w * 1.1,
                           base - tg.h * k * 0.4, tg.x + w, base);
            cairo_close_path(cr);
            // Each gradient spans its own tongue from tip to base, with alpha 0 at the tip, so the
            // flames dissolve at the top whatever their height.
            cairo_pattern_t* f = cairo_pattern_create_linear(0, top, 0, base);
            if (layer == 0) {
                cairo_pattern_add_color_stop_rgba(f, 0, 0.8, 0.15, 0.02, 0.0);
                cairo_pattern_add_color_stop_rgba(f, 0.3, 0.9, 0.25, 0.04, 0.75);
                cairo_pattern_add_color_stop_rgba(f, 1, 1, 0.45, 0.08, 0.95);
            } else if (layer == 1) {
                cairo_pattern_add_color_stop_rgba(f, 0, 1, 0.55, 0.1, 0.0);
                cairo_pattern_add_color_stop_rgba(f, 0.35, 1, 0.62, 0.15, 0.85);
                cairo_pattern_add_color_stop_rgba(f, 1, 1, 0.8, 0.3, 1);
            } else {
                cairo_pattern_add_color_stop_rgba(f, 0, 1, 0.95, 0.6, 0.0);
                cairo_pattern_add_color_stop_rgba(f, 0.4, 1, 0.95, 0.65, 0.9);
                cairo_pattern_add_color_stop_rgba(f, 1, 1, 1, 0.9, 1);
            }
            cairo_set_source(cr, f);
            cairo_fill(cr);
            cairo_pattern_destroy(f);
        }
    }
    // This one runs from right to left, so its sawn end, which belongs to the second point, faces
    // the left.
    log(626, 772, 488, 756, 12, false);
    // A bed of embers under the logs, and the front log across them.
    for (int i = 0; i < 70; ++i) {
        const double ex = fr.range(462, 640), ey = fr.range(784, 796), er = fr.range(2, 5);
        cairo_arc(cr, ex, ey, er, 0, 2 * M_PI);
        // About half the embers glow and half are charred, all within 784 to 796, where the front
        // log is then laid across them.
        if (fr.chance(0.5))
            cairo_set_source_rgba(cr, 1, fr.range(0.3, 0.7), 0.05, 0.95);
        else
            cairo_set_source_rgba(cr, 0.25, 0.06, 0.02, 0.9);
        cairo_fill(cr);
    }
    log(460, 790, 640, 786, 12, true);
    // Sparks flying up.
    for (int i = 0; i < 26; ++i) {
        const double sx = fr.range(480, 620), sy = fr.range(600, 720);
        cairo_arc(cr, sx, sy, fr.range(0.8, 2.0), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, fr.range(0.6, 0.9), 0.3, fr.range(0.5, 0.95));
        cairo_fill(cr);
    }
    // Three glows of radius 90, 150 and 520: the embers, the flames, and a weak one that reaches
    // out over the room. They come after the fire so that they light it too.
    paint::glow(cr, 550, 780, 90, hx(0xFF5010, 0.5), true);
    paint::glow(cr, 550, 740, 150, hx(0xFFD070, 0.35), true);
    paint::glow(cr, 550, 730, 520, hx(0xFF8A30, 0.3), true);
    b.depthRect(392, 440, 316, 360, 0.3);
    // The firebox lies inside the surround's rectangle and is set after it, with a smaller depth,
    // 0.12 against 0.3, as the recess behind the stone.
    b.depthRect(446, 562, 208, 238, 0.12);
    paint::shelf(cr, 376, 724, 440, hx(0x5A3418), b.seed("mantel"), 22);
    b.depthRect(376, 432, 348, 30, 0.44);
    // The place on the mantel keeps 8 clear of each end of the board, which runs from 376 to 724.
    const int mantel = b.addShelf(384, 716, 440, 150, 0.4, 0.9);
    // A row of pegs for winter things, a shelf by the window.
    paint::verticalGradient(cr, 396, 198, 316, 14, hx(0x6A4026), hx(0x3A2010));
    // Steps of 58 from 420 give six pegs, the last at 710. The rail below at 210 lies just under
    // their centres at 205, so clothes seem to hang from them.
    for (double px = 420; px < 712; px += 58) {
        cairo_arc(cr, px, 205, 5, 0, 2 * M_PI);
        hx(0x2A1608).use(cr);
        cairo_fill(cr);
    }
    b.depthRect(396, 198, 316, 14, 0.3);
    const int pegs = b.addRail(404, 708, 210, 0.3, 0.9);
    // The shelf ends at 340, well before the fireplace at 392, and below the window's sill at 352.
    const int shelf = room::shelf(b, s, 16, 340, 540, 150, 0.9);
    indoor::books(b, 26, 330, 540, 110, b.seed("cabin books"), 0.5);
    // A stocking hangs from a hook under the mantel.
    const int stocking = b.addRail(420, 680, 464, 0.42, 0.9);
    // A small table by the wall for supper.
    const Colour cloth = hx(0xB8483A);
    // The supper table ends at 330, leaving the hearth in view; its cloth is passed by address, as
    // in the other rooms.
    const int table = room::table(b, s, 20, 330, 716, &cloth);
    // A braided rug before the hearth.
    cairo_save(cr);
    cairo_translate(cr, 400, 920);
    cairo_scale(cr, 1, 0.26);
    // Six discs shrink from 330 to 80, the largest first, as each covers the middle of the one
    // before and leaves a ring of 50. Scaling y by 0.26 lays the rug flat, about 86 deep on either
    // side of its centre.
    for (int i = 0; i < 6; ++i) {
        cairo_arc(cr, 0, 0, 330 - i * 50, 0, 2 * M_PI);
        (i % 3 == 0 ? hx(0x9A3A2A) : i % 3 == 1 ? hx(0xC8A060) : hx(0x3A5A6A)).use(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // A winter landscape over the pegs, a pair of snowshoes crossed on the wall beside it, an oil
    // lamp hanging over the supper table.
    indoor::painting(b, 410, 44, 150, 112, hx(0x8A6A3A), 0, b.seed("winter picture"));
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 640, 106);
        // The two passes turn by the same angle in opposite directions about (640, 106), which
        // crosses the snowshoes.
        cairo_rotate(cr, k ? 0.42 : -0.42);
        // The shoe's shadow on the logs, then its bent ash frame and the rawhide lacing inside it.
        cairo_save(cr);
        cairo_translate(cr, 5, 6);
        cairo_scale(cr, 28, 78);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.06, 0.02, 0.0, 0.35);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_scale(cr, 28, 78);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        hx(0xD8C090, 0.85).use(cr);
        for (double t = -90; t <= 90; t += 9) {
            cairo_move_to(cr, -30, t);
            cairo_line_to(cr, 30, t + 12);
            cairo_move_to(cr, -30, t + 12);
            cairo_line_to(cr, 30, t);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_set_line_width(cr, 5);
        hx(0xB88A50).use(cr);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, -26, -20);
        cairo_line_to(cr, 26, -20);
        cairo_move_to(cr, -22, 36);
        cairo_line_to(cr, 22, 36);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_arc(cr, 640, 106, 6, 0, 2 * M_PI);
    hx(0x2A1608).use(cr);
    cairo_fill(cr);
    b.depthRect(596, 24, 90, 170, 0.26);
    indoor::hangingLamp(b, 362, 590, 0.9, hx(0xFFC870));
    room::light(b, 550, 720, 560, hx(0xFFA050, 0.18));
    // The lamp's light is centred at the same x as the lamp, 362, and 50 below it.
    room::light(b, 362, 640, 220, hx(0xFFC070, 0.12));
    indoor::darkness(b, 520, 700, 260, 800, 0.5, Colour(0.04, 0.02, 0.02));
    room::finish(b, 0.55);
    b.keyLight(550, 720, hx(0xFFD8B0), 0.18, 900);
    b.unit = 20;
    b.sizeExponent = 0.42;
    const int floor = b.addGround(16, 712, 820, 988, 0.84, 0.96, 0.95, 1.12);
    // The rectangle is that of the firebox, taken down to 802 so that it just passes the floor
    // line at 800. It has to follow the fireplace if that moves.
    b.block({446, 562, 208, 240}); // nothing stands in the fire
    // The pegs take mittens, scarf and skates, while the sock has a rail of its own under the
    // mantel, at 464. The big things, from the chair to the sled, share the floor, which starts at
    // 820, below the fireplace's foot.
    b.place({
        {"candle", 0x1F56F, sill},  {"mug", 0x2615, sill},           {"honey", 0x1F36F, sill},
        {"clock", 0x1F570, mantel}, {"kettle", 0x1FAD6, mantel},     {"bell", 0x1F514, mantel},
        {"jar", 0x1FAD9, mantel},   {"sock", 0x1F9E6, stocking},     {"mittens", 0x1F9E4, pegs},
        {"scarf", 0x1F9E3, pegs},   {"teacup", 0x1F375, shelf, 14},  {"book", 0x1F4D5, shelf},
        {"teddy", 0x1F9F8, shelf},  {"thermometer", 0x1F321, shelf}, {"bread", 0x1F35E, table},
        {"basket", 0x1F9FA, floor}, {"milk", 0x1F95B, table},        {"soup", 0x1F372, table},
        {"pie", 0x1F967, table},    {"boots", 0x1F97E, floor},       {"axe", 0x1FA93, floor},
        {"cookie", 0x1F36A, table}, {"chair", 0x1FA91, floor},       {"yarn", 0x1F9F6, floor},
        {"gift", 0x1F381, floor},   {"radio", 0x1F4FB, floor},       {"dog", 0x1F415, floor},
        {"cat", 0x1F408, floor},    {"sled", 0x1F6F7, floor},        {"skates", 0x26F8, pegs},
    });
}

} // namespace artgen::scenes
