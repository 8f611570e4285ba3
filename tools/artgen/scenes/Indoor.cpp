// The indoor places.
#include <cairo.h>

#include <cmath>

#include "paint/Paint.h"
#include "scenes/Decor.h"
#include "scenes/Places.h"
#include "scenes/Room.h"

namespace artgen::scenes {

namespace {
Colour hex(uint32_t v, double a = 1.0) { return Colour::hex(v, a); }
}  // namespace

// A witch's kitchen: stone walls in candle light, copper and green potions, a night window.
void witchKitchen(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Stone;
    s.wallA = hex(0x6B5646);
    s.floorY = 820;
    s.floor = hex(0x5A3A26);
    s.floorPlanks = true;
    s.wood = hex(0x7A4A2A);
    room::paint(b, s);
    const int sill = room::window(b, s, 70, 70, 220, 250, hex(0x14204A), hex(0x3C4F7A));
    const int top = room::shelf(b, s, 390, 712, 250, 150);
    const int mid = room::shelf(b, s, 16, 712, 470, 180);
    const int rail = b.addRail(40, 690, 488, 0.3);
    decor::cobweb(b.cr(), 712, 4, 90, true, 0.35);
    const int tbl = room::table(b, s, 6, 722, 770);
    const int floor = b.addGround(20, 708, 905, 985, 0.82, 0.94, 0.9, 1.05);
    const int wall = b.addAir(560, 30, 700, 200, 0.26);
    room::light(b, 380, 660, 460, hex(0xFFB060, 0.28));
    room::light(b, 170, 400, 200, hex(0x7CFF9A, 0.12));
    room::finish(b);
    b.light = hex(0xFFD8A8);
    b.lightAmount = 0.18;
    b.place({
        {"jar", 0x1FAD9, top, 120},      {"potion", 0x1F9EA, top, 105},  {"salt", 0x1F9C2, top, 62},
        {"honey", 0x1F36F, mid, 95},     {"mushroom", 0x1F344, mid, 80}, {"tomato", 0x1F345, mid, 62},
        {"aubergine", 0x1F346, mid, 90}, {"apple", 0x1F34E, mid, 58},    {"pretzel", 0x1F968, mid, 72},
        {"milk", 0x1F95B, mid, 88},      {"cabbage", 0x1F96C, mid, 84},  {"garlic", 0x1F9C4, rail, 66},
        {"onion", 0x1F9C5, rail, 72},    {"herb", 0x1F33F, rail, 96},    {"pepper", 0x1F336, rail, 70},
        {"teapot", 0x1FAD6, tbl, 150},   {"cup", 0x1F375, tbl, 66},      {"mug", 0x2615, tbl, 82},
        {"carrot", 0x1F955, tbl, 112},   {"bread", 0x1F35E, tbl, 130},   {"cheese", 0x1F9C0, tbl, 96},
        {"spoon", 0x1F944, tbl, 84},     {"knife", 0x1F52A, tbl, 118},   {"candle", 0x1F56F, tbl, 124},
        {"egg", 0x1F95A, tbl, 48},       {"lemon", 0x1F34B, tbl, 60},    {"bowl", 0x1F963, tbl, 104},
        {"stew", 0x1F372, tbl, 128},     {"broom", 0x1F9F9, floor, 196}, {"frog", 0x1F438, floor, 84},
        {"basket", 0x1F9FA, floor, 124}, {"pumpkin", 0x1F383, floor, 112}, {"spider", 0x1F577, wall, 52},
        {"lantern", 0x1F3EE, sill, 92},
    });
    b.addGhost("steam", decor::wisp(b.seed("steam"), 470, 560, 70, hex(0x8CFFB0)));
    b.setForeground(decor::vines(b.seed("vines"), hex(0x4F7D3A), true, false, 150));
}

}  // namespace artgen::scenes

namespace artgen::scenes {

namespace {

Colour hx(uint32_t v, double a = 1.0) { return Colour::hex(v, a); }

// Rows of book spines filling part of a shelf (scenery, never findable).
void bookRow(SceneBuilder& b, double x0, double x1, double y, double maxH, uint64_t seed) {
    Random r(seed);
    const Colour cols[] = {hx(0x8E2C2C), hx(0x2C4F8E), hx(0x2E6B3F), hx(0x7A5A1E), hx(0x5A2C6E), hx(0x1F5F5F), hx(0x9A6A3A)};
    cairo_t* cr = b.cr();
    for (double x = x0; x < x1 - 8;) {
        const double w = r.range(12, 26), h = maxH * r.range(0.7, 1.0);
        const Colour c = cols[r.between(0, 6)].lighter(r.range(-0.2, 0.1));
        if (x + w > x1) break;
        const bool lean = r.chance(0.08) && x + w + 30 < x1;
        cairo_save(cr);
        if (lean) {
            cairo_translate(cr, x, y);
            cairo_rotate(cr, 0.25);
            cairo_translate(cr, -x, -y);
        }
        paint::verticalGradient(cr, x, y - h, w, h, c.lighter(0.1), c.lighter(-0.25));
        cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.55);
        cairo_rectangle(cr, x, y - h + 10, w, 3);
        cairo_rectangle(cr, x, y - 16, w, 3);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_rectangle(cr, x + w - 2, y - h, 2, h);
        cairo_fill(cr);
        cairo_restore(cr);
        b.depthRect(x, y - h, w, h, 0.32);
        x += w + (lean ? 26 : r.range(0, 2));
    }
}

}  // namespace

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
    const int s1 = room::shelf(b, s, 120, 712, 210, 150);
    const int s2 = room::shelf(b, s, 16, 712, 420, 175);
    const int s3 = room::shelf(b, s, 16, 620, 630, 175);
    const Colour cloth = hx(0x6A1F4F);
    const int counter = room::table(b, s, 6, 722, 830, &cloth);
    const int air = b.addAir(20, 20, 110, 190, 0.25);
    room::light(b, 560, 300, 300, hx(0xFFD36B, 0.22));
    room::light(b, 180, 560, 260, hx(0xD98BFF, 0.18));
    decor::cobweb(b.cr(), 0, 0, 80, false, 0.3);
    room::finish(b, 0.6);
    b.light = hx(0xF2D9FF);
    b.lightAmount = 0.14;
    b.place({
        {"bottle", 0x1F37E, s1, 150}, {"flask", 0x2697, s1, 110},     {"crystal", 0x1F52E, s1, 100},
        {"gem", 0x1F48E, s1, 62},     {"hourglass", 0x231B, s1, 96},  {"amulet", 0x1F9FF, s2, 66},
        {"tube", 0x1F9EA, s2, 120},   {"skull", 0x1F480, s2, 96},     {"candle", 0x1F56F, s2, 130},
        {"jar", 0x1FAD9, s2, 110},    {"magnet", 0x1F9F2, s2, 70},    {"bone", 0x1F9B4, s2, 80},
        {"wine", 0x1F377, s3, 120},   {"lamp", 0x1FA94, s3, 90},      {"mushroom", 0x1F344, s3, 70},
        {"shell", 0x1F41A, s3, 74},   {"rose", 0x1F339, s3, 100},     {"pill", 0x1F48A, s3, 50},
        {"beads", 0x1F4FF, s3, 84},   {"scroll", 0x1F4DC, counter, 120}, {"key", 0x1F5DD, counter, 96},
        {"coin", 0x1FA99, counter, 56}, {"feather", 0x1FAB6, counter, 118}, {"ring", 0x1F48D, counter, 58},
        {"moneybag", 0x1F4B0, counter, 130}, {"mirror", 0x1FA9E, counter, 140}, {"bell", 0x1F514, counter, 78},
        {"joker", 0x1F0CF, counter, 70}, {"book", 0x1F4D5, counter, 96}, {"frog", 0x1F438, counter, 76},
        {"bat", 0x1F987, air, 88},
    });
    b.addGhost("spirit", decor::spirit(640, 560, 110, hx(0xE8E0FF), true));
    b.setForeground(decor::curtain(hx(0x7A1F5A), false, 96));
    b.block({620, 0, 108, 999});
}

// A haunted library: tall blue bookcases, a reading lamp, a drifting spirit.
void hauntedLibrary(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Planks;
    s.wallA = hx(0x23304F);
    s.floorY = 860;
    s.floor = hx(0x3A2A22);
    s.wood = hx(0x5A3A26);
    room::paint(b, s);
    const int s1 = room::shelf(b, s, 16, 712, 200, 160);
    const int s2 = room::shelf(b, s, 16, 712, 410, 175);
    const int s3 = room::shelf(b, s, 16, 712, 620, 175);
    bookRow(b, 24, 250, 200, 150, b.seed("books1"));
    bookRow(b, 480, 704, 410, 160, b.seed("books2"));
    bookRow(b, 24, 200, 620, 165, b.seed("books3"));
    const int desk = room::table(b, s, 60, 668, 840);
    const int floor = b.addGround(16, 712, 930, 990, 0.85, 0.95, 0.95, 1.05);
    const int air = b.addAir(300, 20, 700, 130, 0.2);
    room::light(b, 420, 700, 380, hx(0xFFCF80, 0.3));
    room::light(b, 364, 300, 500, hx(0x6F8FFF, 0.1));
    decor::cobweb(b.cr(), 728, 0, 110, true, 0.35);
    room::finish(b, 0.65);
    b.light = hx(0xD8E0FF);
    b.lightAmount = 0.14;
    b.place({
        {"books", 0x1F4DA, s1, 130}, {"globe", 0x1F30D, s1, 120},   {"hourglass", 0x23F3, s1, 100},
        {"skull", 0x1F480, s1, 80},  {"owl", 0x1F989, s2, 140},     {"clock", 0x1F570, s2, 110},
        {"lock", 0x1F512, s2, 56},   {"abacus", 0x1F9EE, s2, 96},   {"notebook", 0x1F4D3, s3, 90},
        {"compass", 0x1F9ED, s3, 80}, {"candle", 0x1F56F, s3, 130}, {"mouse", 0x1F401, s3, 74},
        {"letter", 0x1F48C, s3, 62}, {"teacup", 0x1F375, s3, 60},  {"map", 0x1F5FA, desk, 140},
        {"glasses", 0x1F453, desk, 96}, {"pen", 0x1F58B, desk, 86}, {"magnifier", 0x1F50D, desk, 100},
        {"scroll", 0x1F4DC, desk, 110}, {"key", 0x1F511, desk, 60}, {"ruler", 0x1F4CF, desk, 90},
        {"scissors", 0x2702, desk, 70}, {"pencil", 0x270F, desk, 64}, {"paperclip", 0x1F4CE, desk, 44},
        {"bookmark", 0x1F516, desk, 52}, {"feather", 0x1FAB6, desk, 104}, {"lantern", 0x1F3EE, floor, 120},
        {"ghost", 0x1F47B, floor, 112}, {"spider", 0x1F577, floor, 60}, {"bat", 0x1F987, air, 96},
        {"moon", 0x1F319, air, 64},
    });
    b.addGhost("spirit", decor::spirit(560, 520, 120, hx(0xBFE3FF), true));
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 150, 480, 60, hx(0x9FC8FF)));
}

// An attic of curiosities: warm dusty beams, a round window, a shaft of moonlight.
void attic(SceneBuilder& b) {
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
        cairo_move_to(cr, 0, 370);
        cairo_line_to(cr, 360, 0);
        cairo_line_to(cr, 370, 0);
        cairo_line_to(cr, 0, 384);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_move_to(cr, 0, 300);
    cairo_line_to(cr, 300, 0);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    cairo_move_to(cr, SCENE_W, 300);
    cairo_line_to(cr, SCENE_W - 300, 0);
    cairo_line_to(cr, SCENE_W, 0);
    cairo_close_path(cr);
    hx(0x2A1A10).use(cr);
    cairo_fill(cr);
    // Round window.
    cairo_arc(cr, 364, 150, 84, 0, 2 * M_PI);
    hx(0x3E2614).use(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_arc(cr, 364, 150, 72, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_translate(cr, 292, 78);
    decor::nightSky(cr, 144, 144, hx(0x1A2650), hx(0x5A6A9A), b.seed("sky"));
    cairo_restore(cr);
    cairo_set_line_width(cr, 6);
    hx(0x3E2614).use(cr);
    cairo_move_to(cr, 292, 150);
    cairo_line_to(cr, 436, 150);
    cairo_move_to(cr, 364, 78);
    cairo_line_to(cr, 364, 222);
    cairo_stroke(cr);
    b.depthRect(292, 78, 144, 144, 0.04);
    const int s1 = room::shelf(b, s, 150, 578, 360, 120);
    const int s2 = room::shelf(b, s, 16, 712, 560, 180);
    const Colour cloth = hx(0x8C7A5A);
    const int box = room::table(b, s, 380, 712, 800, &cloth);
    const int floor = b.addGround(16, 712, 850, 990, 0.8, 0.95, 0.85, 1.05);
    const int beam = b.addRail(40, 330, 372, 0.3);
    room::light(b, 364, 150, 360, hx(0xBFD0FF, 0.16));
    room::light(b, 364, 700, 420, hx(0xFFC070, 0.2));
    decor::cobweb(b.cr(), 0, 300, 90, false, 0.4);
    room::finish(b, 0.6);
    b.light = hx(0xFFE0B0);
    b.lightAmount = 0.16;
    b.place({
        {"radio", 0x1F4FB, s1, 90},     {"camera", 0x1F4F7, s1, 74},  {"clock", 0x1F570, s1, 104},
        {"dice", 0x1F3B2, s1, 50},      {"teddy", 0x1F9F8, s2, 140},  {"trumpet", 0x1F3BA, s2, 120},
        {"doll", 0x1FA86, s2, 100},     {"yarn", 0x1F9F6, s2, 70},    {"phone", 0x260E, s2, 86},
        {"lamp", 0x1FA94, s2, 80},      {"yoyo", 0x1FA80, s2, 56},    {"umbrella", 0x1F302, beam, 120},
        {"kite", 0x1FA81, beam, 104},   {"hat", 0x1F3A9, box, 100},   {"mirror", 0x1FA9E, box, 130},
        {"palette", 0x1F3A8, box, 96},  {"boot", 0x1F462, box, 100},  {"mousetrap", 0x1FAA4, box, 60},
        {"thread", 0x1F9F5, s1, 54},    {"glove", 0x1F9E4, s1, 70},  {"violin", 0x1F3BB, floor, 150},
        {"drum", 0x1F941, floor, 130},  {"guitar", 0x1F3B8, floor, 150}, 
        {"painting", 0x1F5BC, floor, 150}, {"shoe", 0x1F45E, floor, 84}, {"saxophone", 0x1F3B7, floor, 130},
        {"mouse", 0x1F401, floor, 56},  {"lantern", 0x1F3EE, beam, 80}, {"candle", 0x1F56F, floor, 80},
        {"broom", 0x1F9F9, floor, 150},
    });
    b.addGhost("moonbeam", decor::mist(b.seed("dust"), 200, 500, hx(0xFFF1C8), 0.22));
    b.addGhost("spirit", decor::spirit(150, 470, 90, hx(0xFFF4E0), false));
}

}  // namespace artgen::scenes

namespace artgen::scenes {

// A jewellery table: red velvet, a gilt mirror, glittering things spread over the cloth.
void jewelleryTable(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Paper;
    s.wallA = hx(0x5A1420);
    s.wallB = hx(0x6E1E2C);
    s.floorY = 420;
    s.floor = hx(0x8A1A2A);
    s.wood = hx(0x6A3A1A);
    room::paint(b, s);
    cairo_t* cr = b.cr();
    // The velvet top of the dressing table fills the lower part of the picture.
    paint::mottled(cr, 0, 400, SCENE_W, SCENE_H - 400, hx(0x9A1E32), b.seed("velvet"), 40, 0.12);
    paint::verticalGradient(cr, 0, 400, SCENE_W, 120, Colour(0, 0, 0, 0.45), Colour(0, 0, 0, 0));
    cairo_rectangle(cr, 0, 396, SCENE_W, 10);
    hx(0xD4A440).use(cr);
    cairo_fill(cr);
    b.depthGradient(400, 0.4, SCENE_H, 0.95);
    // A gilt oval mirror on the wall.
    cairo_save(cr);
    cairo_translate(cr, 364, 190);
    cairo_scale(cr, 1, 1.25);
    cairo_arc(cr, 0, 0, 130, 0, 2 * M_PI);
    hx(0xC8962E).use(cr);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, 114, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_linear(-100, -100, 100, 100);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.75, 0.8, 0.85);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.45, 0.5, 0.58);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.75, 0.8);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    b.depthRect(234, 28, 260, 330, 0.26);
    const int left = room::shelf(b, s, 16, 200, 300, 150);
    const int right = room::shelf(b, s, 528, 712, 300, 150);
    const int velvet = b.addGround(16, 712, 470, 990, 0.45, 0.95, 0.8, 1.15);
    room::light(b, 364, 620, 480, hx(0xFFD0A0, 0.22));
    room::finish(b, 0.6);
    b.light = hx(0xFFE6E0);
    b.lightAmount = 0.1;
    b.shadow = Colour(0.2, 0.0, 0.05, 0.6);
    b.place({
        {"perfume", 0x1F9F4, left, 110},   {"lipstick", 0x1F484, left, 90},   {"soap", 0x1F9FC, left, 60},
        {"vase", 0x1F3FA, right, 120},     {"bouquet", 0x1F490, right, 110},  {"ring", 0x1F48D, velvet, 90},
        {"gem", 0x1F48E, velvet, 80},      {"crown", 0x1F451, velvet, 150},   {"necklace", 0x1F4FF, velvet, 130},
        {"comb", 0x1FAAE, velvet, 110},    {"mirror", 0x1FA9E, velvet, 150},  {"watch", 0x231A, velvet, 90},
        {"purse", 0x1F45B, velvet, 110},   {"fan", 0x1FAAD, velvet, 140},     {"handbag", 0x1F45C, velvet, 150},
        {"heel", 0x1F460, velvet, 130},    {"hat", 0x1F452, velvet, 140},     {"ribbon", 0x1F380, velvet, 96},
        {"rose", 0x1F339, velvet, 110},    {"shell", 0x1F41A, velvet, 70},    {"key", 0x1F5DD, velvet, 80},
        {"coin", 0x1FA99, velvet, 54},     {"letter", 0x1F48C, velvet, 84},   {"gift", 0x1F381, velvet, 100},
        {"sunglasses", 0x1F576, velvet, 110}, {"scarf", 0x1F9E3, velvet, 120}, {"medal", 0x1F3C5, velvet, 96},
        {"butterfly", 0x1F98B, velvet, 80}, {"candle", 0x1F56F, velvet, 110}, {"glove", 0x1F9E4, velvet, 100},
        {"dress", 0x1F457, velvet, 160},   {"kimono", 0x1F458, velvet, 150},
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
    // A round rug.
    cairo_save(cr);
    cairo_translate(cr, 364, 860);
    cairo_scale(cr, 1, 0.36);
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, 0, 0, 340 - i * 60, 0, 2 * M_PI);
        (i % 2 ? hx(0xF2C14E) : hx(0xE84A5F)).use(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    const int s1 = room::shelf(b, s, 16, 712, 210, 160);
    const int s2 = room::shelf(b, s, 16, 712, 440, 190);
    const int s3 = room::shelf(b, s, 16, 420, 640, 160);
    const int floor = b.addGround(16, 712, 740, 990, 0.6, 0.95, 0.85, 1.1);
    const int air = b.addAir(460, 480, 710, 640, 0.25);
    room::light(b, 364, 300, 480, hx(0xFFF6C0, 0.18));
    room::finish(b, 0.35);
    b.light = hx(0xFFFFFF);
    b.lightAmount = 0;
    b.place({
        {"robot", 0x1F916, s1, 120},      {"doll", 0x1FA86, s1, 100},      {"rocket", 0x1F680, s1, 110},
        {"puzzle", 0x1F9E9, s1, 80},      {"crayon", 0x1F58D, s1, 70},     {"dice", 0x1F3B2, s1, 56},
        {"unicorn", 0x1F984, s2, 130},    {"train", 0x1F682, s2, 120},     {"dinosaur", 0x1F995, s2, 150},
        {"ball", 0x26BD, s2, 80},         {"gamepad", 0x1F3AE, s2, 86},    {"joystick", 0x1F579, s2, 80},
        {"brush", 0x1F58C, s3, 80},       {"bus", 0x1F68C, s3, 100},       {"pinata", 0x1FA85, s3, 110},
        {"yoyo", 0x1FA80, s3, 60},        {"teddy", 0x1F9F8, floor, 150},  {"car", 0x1F697, floor, 120},
        {"blocks", 0x1F9F1, floor, 100},  {"trex", 0x1F996, floor, 150},   {"kite", 0x1FA81, floor, 130},
        {"ball", 0x26BD, floor, 80},      {"tractor", 0x1F69C, floor, 110}, {"helicopter", 0x1F681, floor, 110},
        {"skateboard", 0x1F6F9, floor, 120}, {"duck", 0x1F986, floor, 80}, {"drum", 0x1F941, floor, 96},
        {"trumpet", 0x1F3BA, floor, 100}, {"basketball", 0x1F3C0, floor, 70}, {"boat", 0x26F5, floor, 90},
        {"balloon", 0x1F388, air, 120},   {"plane", 0x2708, air, 90},      {"ufo", 0x1F6F8, air, 80},
    });
}

}  // namespace artgen::scenes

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
        const double x = i * 56.0;
        cairo_rectangle(cr, x, 0, 56, 60);
        (i % 2 ? hx(0xFFFFFF) : hx(0xF27AA0)).use(cr);
        cairo_fill(cr);
        cairo_arc(cr, x + 28, 60, 28, 0, M_PI);
        cairo_fill(cr);
    }
    b.depthRect(0, 0, SCENE_W, 88, 0.5);
    const int s1 = room::shelf(b, s, 16, 712, 270, 170);
    const int s2 = room::shelf(b, s, 16, 712, 480, 180);
    const int s3 = room::shelf(b, s, 16, 712, 680, 170);
    const Colour cloth = hx(0x9AD8E8);
    const int counter = room::table(b, s, 6, 722, 860, &cloth);
    room::light(b, 364, 500, 520, hx(0xFFF0F8, 0.2));
    room::finish(b, 0.3);
    b.light = hx(0xFFF4FA);
    b.lightAmount = 0.05;
    b.shadow = Colour(0.45, 0.2, 0.35, 0.4);
    b.place({
        {"lollipop", 0x1F36D, s1, 120},  {"candy", 0x1F36C, s1, 80},       {"chocolate", 0x1F36B, s1, 110},
        {"donut", 0x1F369, s1, 90},      {"icecream", 0x1F366, s1, 120},   {"sundae", 0x1F368, s1, 96},
        {"cupcake", 0x1F9C1, s2, 110},   {"cookie", 0x1F36A, s2, 66},      {"honey", 0x1F36F, s2, 96},
        {"cherries", 0x1F352, s2, 70},   {"cake", 0x1F370, s2, 100},       {"birthday", 0x1F382, s2, 150},
        {"custard", 0x1F36E, s3, 90},    {"shaved", 0x1F367, s3, 110},     {"dango", 0x1F361, s3, 100},
        {"pie", 0x1F967, s3, 96},        {"waffle", 0x1F9C7, s3, 80},      {"pancakes", 0x1F95E, s3, 100},
        {"bubbletea", 0x1F9CB, s3, 120}, {"juice", 0x1F9C3, counter, 90},  {"strawberry", 0x1F353, counter, 56},
        {"watermelon", 0x1F349, counter, 80}, {"pineapple", 0x1F34D, counter, 120}, {"soda", 0x1F964, counter, 110},
        {"fortune", 0x1F960, counter, 70}, {"croissant", 0x1F950, counter, 84}, {"popcorn", 0x1F37F, counter, 110},
        {"gift", 0x1F381, counter, 100},  {"teddy", 0x1F9F8, counter, 120}, {"ribbon", 0x1F380, counter, 70},
        {"balloon", 0x1F388, counter, 140}, {"moneybag", 0x1F4B0, counter, 90},
    });
    b.addGhost("sparkle", decor::wisp(b.seed("sparkle"), 600, 380, 44, hx(0xFFE0F0)));
}

// A wizard's study: indigo stone, a starry window, a desk of instruments.
void wizardStudy(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Stone;
    s.wallA = hx(0x3A3A72);
    s.floorY = 860;
    s.floor = hx(0x2E2440);
    s.wood = hx(0x5A3A5A);
    room::paint(b, s);
    const int sill = room::window(b, s, 440, 60, 230, 270, hx(0x0A0A30), hx(0x3A2A7A));
    const int s1 = room::shelf(b, s, 16, 360, 220, 160);
    const int s2 = room::shelf(b, s, 16, 712, 470, 180);
    const int desk = room::table(b, s, 30, 698, 760);
    const int floor = b.addGround(16, 712, 900, 990, 0.85, 0.95, 0.95, 1.05);
    const int air = b.addAir(40, 520, 700, 640, 0.3);
    Random r(b.seed("sparks"));
    for (int i = 0; i < 40; ++i)
        paint::glow(b.cr(), r.range(0, SCENE_W), r.range(0, 700), r.range(4, 12), hx(0xC8B0FF, 0.5), true);
    room::light(b, 364, 680, 420, hx(0xFFC890, 0.25));
    room::light(b, 555, 200, 260, hx(0x9A80FF, 0.2));
    room::finish(b, 0.6);
    b.light = hx(0xE0D8FF);
    b.lightAmount = 0.15;
    b.place({
        {"telescope", 0x1F52D, sill, 120}, {"planet", 0x1FA90, sill, 80},   {"globe", 0x1F30D, s1, 110},
        {"crystal", 0x1F52E, s1, 96},      {"hourglass", 0x23F3, s1, 90},   {"skull", 0x1F480, s1, 74},
        {"book", 0x1F4D6, s2, 120},        {"potion", 0x1F9EA, s2, 110},    {"alembic", 0x2697, s2, 110},
        {"microscope", 0x1F52C, s2, 120},  {"owl", 0x1F989, s2, 130},       {"amulet", 0x1F9FF, s2, 60},
        {"scales", 0x2696, s2, 110},       {"wand", 0x1FA84, desk, 130},    {"scroll", 0x1F4DC, desk, 120},
        {"candle", 0x1F56F, desk, 140},    {"compass", 0x1F9ED, desk, 80},  {"feather", 0x1FAB6, desk, 110},
        {"gem", 0x1F48E, desk, 56},        {"magnet", 0x1F9F2, desk, 70},   {"key", 0x1F511, desk, 60},
        {"lamp", 0x1FA94, desk, 90},       {"joker", 0x1F0CF, desk, 70},    {"abacus", 0x1F9EE, desk, 96},
        {"cat", 0x1F408, floor, 140},      {"books", 0x1F4DA, floor, 130},  {"broom", 0x1F9F9, floor, 170},
        {"frog", 0x1F438, floor, 70},      {"moon", 0x1F319, air, 80},      {"star", 0x2B50, air, 60},
        {"comet", 0x2604, air, 90},        {"sun", 0x2600, air, 70},
    });
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 200, 380, 56, hx(0xB8A0FF)));
    b.setForeground(decor::curtain(hx(0x2E2470), true, 90));
    b.block({0, 0, 90, 999});
}

// A castle hall: grey stone, hanging banners, a long feasting table.
void castleHall(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Stone;
    s.wallA = hx(0x7A7A80);
    s.floorY = 820;
    s.floor = hx(0x5A5058);
    s.floorPlanks = false;
    s.wood = hx(0x5A3A22);
    room::paint(b, s);
    cairo_t* cr = b.cr();
    // Banners.
    const Colour banners[] = {hx(0xB8282E), hx(0x2A4A9A), hx(0xB8282E)};
    for (int i = 0; i < 3; ++i) {
        const double x = 70 + i * 230, w = 120;
        cairo_move_to(cr, x, 20);
        cairo_line_to(cr, x + w, 20);
        cairo_line_to(cr, x + w, 250);
        cairo_line_to(cr, x + w / 2, 210);
        cairo_line_to(cr, x, 250);
        cairo_close_path(cr);
        banners[i].use(cr);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 0.8, 0.3, 1);
        cairo_rectangle(cr, x - 8, 14, w + 16, 8);
        cairo_fill(cr);
        cairo_arc(cr, x + w / 2, 110, 30, 0, 2 * M_PI);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        b.depthRect(x, 20, w, 230, 0.3);
    }
    const int s1 = room::shelf(b, s, 16, 712, 440, 135);
    const int s2 = room::shelf(b, s, 16, 712, 620, 160);
    const int tbl = room::table(b, s, 6, 722, 830);
    const int floor = b.addGround(20, 708, 930, 990, 0.86, 0.95, 0.95, 1.05);
    room::light(b, 120, 500, 260, hx(0xFF9A40, 0.25));
    room::light(b, 600, 500, 260, hx(0xFF9A40, 0.25));
    room::finish(b, 0.55);
    b.light = hx(0xFFE0C0);
    b.lightAmount = 0.12;
    b.place({
        {"bell", 0x1F514, tbl, 70},        {"horn", 0x1F4EF, tbl, 90},       {"bow", 0x1F3F9, floor, 130},
        {"shield", 0x1F6E1, s1, 120},      {"crown", 0x1F451, s1, 100},      {"trophy", 0x1F3C6, s1, 110},
        {"vase", 0x1F3FA, s1, 110},        {"pawn", 0x265F, s1, 70},         {"dragon", 0x1F409, s1, 140},
        {"swords", 0x2694, s2, 130},       {"dagger", 0x1F5E1, s2, 120},     {"key", 0x1F5DD, s2, 80},
        {"candle", 0x1F56F, s2, 120},      {"scroll", 0x1F4DC, s2, 100},     {"lock", 0x1F512, s2, 60},
        {"axe", 0x1FA93, s2, 110},         {"goblet", 0x1F377, tbl, 110},    {"drumstick", 0x1F357, tbl, 90},
        {"bread", 0x1F35E, tbl, 100},      {"cheese", 0x1F9C0, tbl, 90},     {"apple", 0x1F34E, tbl, 56},
        {"grapes", 0x1F347, tbl, 90},      {"moneybag", 0x1F4B0, tbl, 110},  {"dice", 0x1F3B2, tbl, 50},
        {"gem", 0x1F48E, tbl, 60},         {"ring", 0x1F48D, tbl, 54},       {"medal", 0x1F3C5, tbl, 90},
        {"dog", 0x1F415, floor, 150},      {"horse", 0x1F40E, floor, 170},   {"rat", 0x1F400, floor, 70},
        {"bone", 0x1F9B4, floor, 80},      {"chain", 0x26D3, floor, 80},
    });
    b.addGhost("spirit", decor::spirit(470, 190, 90, hx(0xE0F0FF), false));
}

// A harvest barn: red plank walls, a hay loft, golden light.
void harvestBarn(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Planks;
    s.wallA = hx(0x8A3A2A);
    s.floorY = 760;
    s.floor = hx(0xC89A50);
    s.wood = hx(0x6A4424);
    room::paint(b, s);
    cairo_t* cr = b.cr();
    // Hay spread over the floor and a bale at each side.
    Random r(b.seed("hay"));
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 1400; ++i) {
        const double x = r.range(0, SCENE_W), y = r.range(760, SCENE_H), a = r.range(-0.6, 0.6), l = r.range(8, 22);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(a) * l, y + std::sin(a) * l);
        hx(0xE8C060).lighter(r.range(-0.3, 0.2)).use(cr);
        cairo_stroke(cr);
    }
    for (double bx : {0.0, 560.0}) {
        paint::roundedRect(cr, bx, 640, 170, 130, 18);
        hx(0xD8A848).use(cr);
        cairo_fill(cr);
        for (int i = 0; i < 200; ++i) {
            const double x = bx + r.range(6, 164), y = r.range(646, 764);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + r.range(-10, 10), y + r.range(-3, 3));
            hx(0xB88A30).lighter(r.range(-0.2, 0.3)).use(cr);
            cairo_stroke(cr);
        }
        b.depthRect(bx, 640, 170, 130, 0.55);
    }
    // A diamond window high up with golden evening light.
    cairo_move_to(cr, 364, 40);
    cairo_line_to(cr, 444, 120);
    cairo_line_to(cr, 364, 200);
    cairo_line_to(cr, 284, 120);
    cairo_close_path(cr);
    hx(0xFFD080).use(cr);
    cairo_fill(cr);
    b.depthRect(284, 40, 160, 160, 0.05);
    const int loft = room::shelf(b, s, 16, 712, 300, 150);
    const int s2 = room::shelf(b, s, 180, 548, 520, 170);
    const int bales = b.addShelf(10, 160, 650, 130, 0.5);
    const int bales2 = b.addShelf(570, 718, 650, 130, 0.5);
    const int floor = b.addGround(16, 712, 800, 990, 0.7, 0.95, 0.9, 1.1);
    room::light(b, 364, 160, 420, hx(0xFFC060, 0.25));
    room::light(b, 364, 800, 420, hx(0xFFD080, 0.15));
    room::finish(b, 0.5);
    b.light = hx(0xFFE4B0);
    b.lightAmount = 0.15;
    b.place({
        {"hen", 0x1F414, loft, 110},       {"rooster", 0x1F413, loft, 130},  {"chick", 0x1F424, loft, 60},
        {"lantern", 0x1F3EE, loft, 90},    {"wheat", 0x1F33E, loft, 120},    {"cowbell", 0x1F514, loft, 74},
        {"milk", 0x1F95B, s2, 90},         {"egg", 0x1F95A, s2, 50},         {"corn", 0x1F33D, s2, 120},
        {"hammer", 0x1F528, s2, 100},      {"saw", 0x1FA9A, s2, 120},        {"cat", 0x1F408, bales, 120},
        {"sunflower", 0x1F33B, bales2, 130}, {"bucket", 0x1FAA3, floor, 110}, {"carrot", 0x1F955, floor, 90},
        {"mouse", 0x1F401, floor, 60},     {"pig", 0x1F416, floor, 140},     {"sheep", 0x1F411, floor, 140},
        {"goat", 0x1F410, floor, 140},     {"tractor", 0x1F69C, floor, 150}, {"pumpkin", 0x1F383, floor, 110},
        {"apple", 0x1F34E, floor, 56},     {"potato", 0x1F954, floor, 60},   {"basket", 0x1F9FA, floor, 120},
        {"rabbit", 0x1F407, floor, 110},   {"boot", 0x1F462, floor, 90},     {"log", 0x1FAB5, floor, 110},
        {"ladder", 0x1FA9C, floor, 190},   {"duck", 0x1F986, floor, 90},     {"onion", 0x1F9C5, floor, 60},
        {"seedling", 0x1F331, floor, 60},  {"pear", 0x1F350, floor, 56},
    });
    b.addGhost("dust", decor::mist(b.seed("dust"), 120, 420, hx(0xFFE8B0), 0.25));
}

// A frozen cabin: log walls, a roaring fireplace, a snowy night outside.
void frozenCabin(SceneBuilder& b) {
    room::Style s;
    s.wall = room::Wall::Logs;
    s.wallA = hx(0x7A5236);
    s.floorY = 820;
    s.floor = hx(0x5A3A24);
    s.wood = hx(0x6A4026);
    room::paint(b, s);
    cairo_t* cr = b.cr();
    // The fireplace: stone surround, dark hearth, flames.
    paint::stone(cr, 400, 470, 300, 350, hx(0x8A8078), b.seed("hearth"), 50, 30);
    paint::roundedRect(cr, 450, 600, 200, 220, 20);
    hx(0x1A0E0A).use(cr);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        const double fx = 500 + i * 50;
        cairo_move_to(cr, fx - 30, 810);
        cairo_curve_to(cr, fx - 30, 740, fx + 10, 720, fx, 660 - (i == 1 ? 30 : 0));
        cairo_curve_to(cr, fx + 30, 720, fx + 30, 760, fx + 30, 810);
        cairo_close_path(cr);
        hx(i == 1 ? 0xFFD040 : 0xFF7A20).use(cr);
        cairo_fill(cr);
    }
    paint::glow(cr, 550, 760, 420, hx(0xFF8A30, 0.4), true);
    b.depthRect(400, 470, 300, 350, 0.3);
    b.depthRect(450, 600, 200, 220, 0.12);
    const int mantel = room::shelf(b, s, 380, 720, 470, 150);
    const int sill = room::window(b, s, 70, 80, 220, 260, hx(0x1A2A5A), hx(0x8AA8D8));
    const int s2 = room::shelf(b, s, 16, 340, 560, 170);
    const int rail = b.addRail(400, 712, 230, 0.25);
    const int floor = b.addGround(16, 712, 880, 990, 0.85, 0.95, 0.95, 1.1);
    const int floorL = b.addGround(16, 380, 700, 870, 0.6, 0.85, 0.85, 1.0);
    room::light(b, 550, 700, 500, hx(0xFFA050, 0.2));
    room::finish(b, 0.55);
    b.light = hx(0xFFD8B0);
    b.lightAmount = 0.18;
    b.place({
        {"snowflake", 0x2744, sill, 70},   {"candle", 0x1F56F, sill, 90},    {"penguin", 0x1F427, sill, 96},
        {"clock", 0x1F570, mantel, 110},   {"kettle", 0x1FAD6, mantel, 110}, {"mug", 0x2615, mantel, 80},
        {"bell", 0x1F514, mantel, 70},     {"pine", 0x1F332, mantel, 120},   {"sock", 0x1F9E6, rail, 100},
        {"mittens", 0x1F9E4, rail, 90},    {"scarf", 0x1F9E3, rail, 110},    {"lantern", 0x1F3EE, s2, 100},
        {"book", 0x1F4D5, s2, 90},         {"yarn", 0x1F9F6, s2, 70},        {"thermometer", 0x1F321, s2, 110},
        {"cookie", 0x1F36A, s2, 56},       {"boots", 0x1F97E, floorL, 130},  {"axe", 0x1FA93, floorL, 150},
        {"logs", 0x1FAB5, floorL, 140},    {"skis", 0x1F3BF, floorL, 170},   {"sled", 0x1F6F7, floor, 150},
        {"coat", 0x1F9E5, floorL, 130},    {"soup", 0x1F372, floor, 100},    {"bread", 0x1F35E, floor, 90},
        {"teddy", 0x1F9F8, floor, 120},    {"fish", 0x1F41F, floor, 80},     {"gift", 0x1F381, floor, 100},
        {"apple", 0x1F34E, floor, 50},     {"skates", 0x26F8, floor, 100},   {"radio", 0x1F4FB, floor, 90},
        {"dog", 0x1F415, floor, 140},      {"bucket", 0x1FAA3, floor, 90},
    });
    b.setForeground(decor::icicles(b.seed("icicles")));
    b.block({0, 0, SCENE_W, 90});
}

}  // namespace artgen::scenes
