// The outdoor places.
#include <cairo.h>

#include <cmath>

#include "common/Noise.h"
#include "paint/Paint.h"
#include "scenes/Decor.h"
#include "scenes/Places.h"
#include "scenes/Room.h"

namespace artgen::scenes {

namespace {

Colour hx(uint32_t v, double a = 1.0) { return Colour::hex(v, a); }

struct Land {
    Colour skyTop, skyBottom;
    double horizon = 520;     // where the ground starts
    Colour farHills, nearHills;
    Colour ground, groundFront;
    double grain = 0.1;       // texture strength of the ground
    bool stars = false;
    bool moon = false;
    double moonX = 540, moonY = 150, moonR = 56;
    Colour sun{0, 0, 0, 0};   // a low sun's glow (alpha 0: none)
    double sunX = 364, sunY = 480;
};

// Sky, far and near hills and a textured ground band, with their depth.
void landscape(SceneBuilder& b, const Land& l) {
    cairo_t* cr = b.cr();
    paint::verticalGradient(cr, 0, 0, SCENE_W, l.horizon + 40, l.skyTop, l.skyBottom);
    if (l.stars) paint::stars(cr, 0, 0, SCENE_W, l.horizon * 0.8, 240, b.seed("stars"));
    if (l.sun.a > 0) paint::glow(cr, l.sunX, l.sunY, 420, l.sun, true);
    if (l.moon) paint::moon(cr, l.moonX, l.moonY, l.moonR, hx(0xFFF6DC), Colour(0.9, 0.95, 1.0, 0.3));
    paint::clouds(cr, 40, static_cast<int>(l.horizon * 0.6), l.skyBottom.lighter(0.25).withAlpha(0.35), 0.4, b.seed("clouds"));
    b.depthFill(0.02);
    paint::hills(cr, l.horizon - 10, 120, 0.006, l.farHills, b.seed("far"));
    paint::hills(b.dr(), l.horizon - 10, 120, 0.006, Colour(0.14, 0.14, 0.14), b.seed("far"));
    paint::hills(cr, l.horizon + 20, 70, 0.011, l.nearHills, b.seed("near"));
    paint::hills(b.dr(), l.horizon + 20, 70, 0.011, Colour(0.26, 0.26, 0.26), b.seed("near"));
    const Noise n(b.seed("ground"));
    const double top = l.horizon + 20;
    cairo_save(cr);
    paint::pixels(cr, 0, static_cast<int>(top), SCENE_W, SCENE_H - static_cast<int>(top), [&](int x, int y) {
        const double t = (y - top) / (SCENE_H - top);
        // Texture grows coarser towards the front, as if seen in perspective.
        const double sc = 18 + 50 * t;
        const double v = n.fbm(x / (sc * 2.5), y / sc, 4) * l.grain;
        return l.ground.mix(l.groundFront, t).lighter(v);
    });
    cairo_restore(cr);
    // A soft shading where the near hills meet the ground.
    paint::verticalGradient(cr, 0, top, SCENE_W, 60, Colour(0, 0, 0, 0.25), Colour(0, 0, 0, 0));
    b.depthGradient(top, 0.3, SCENE_H, 0.95);
}

// A picket fence along a line; its top rail is a place to perch on (returned).
int fence(SceneBuilder& b, double y, const Colour& c, double x0 = 0, double x1 = SCENE_W) {
    cairo_t* cr = b.cr();
    for (double x = x0 + 6; x < x1; x += 34) {
        cairo_move_to(cr, x, y + 70);
        cairo_line_to(cr, x, y - 8);
        cairo_line_to(cr, x + 10, y - 18);
        cairo_line_to(cr, x + 20, y - 8);
        cairo_line_to(cr, x + 20, y + 70);
        cairo_close_path(cr);
        c.use(cr);
        cairo_fill_preserve(cr);
        c.lighter(-0.4).use(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        b.depthRect(x, y - 18, 20, 88, 0.45);
    }
    for (double ry : {y + 6.0, y + 44.0}) {
        cairo_rectangle(cr, x0, ry, x1 - x0, 12);
        c.lighter(-0.12).use(cr);
        cairo_fill(cr);
        paint::verticalGradient(cr, x0, ry + 10, x1 - x0, 6, Colour(0, 0, 0, 0.3), Colour(0, 0, 0, 0));
        b.depthRect(x0, ry, x1 - x0, 12, 0.46);
    }
    return b.addShelf(x0 + 10, x1 - 10, y + 8, 140, 0.44);
}

// Grass tufts scattered over a band, for texture.
void tufts(SceneBuilder& b, double y0, double y1, const Colour& c, int count) {
    Random r(b.seed("tufts"));
    cairo_t* cr = b.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        const double x = r.range(0, SCENE_W), y = r.range(y0, y1), t = (y - y0) / (y1 - y0);
        const double h = 6 + 16 * t;
        for (int k = 0; k < 5; ++k) {
            cairo_move_to(cr, x + k * 2, y);
            cairo_curve_to(cr, x + k * 2, y - h * 0.5, x + k * 2 + r.range(-4, 4), y - h * 0.8, x + k * 2 + r.range(-6, 6), y - h);
            cairo_set_line_width(cr, 1.2 + t);
            c.lighter(r.range(-0.2, 0.2)).use(cr);
            cairo_stroke(cr);
        }
    }
}

}  // namespace

// A pumpkin patch at dusk: an orange sunset under purple clouds, a fence, rows of earth.
void pumpkinPatch(SceneBuilder& b) {
    Land l;
    l.skyTop = hx(0x3B1E5A);
    l.skyBottom = hx(0xF08A3C);
    l.horizon = 470;
    l.farHills = hx(0x5A2F5E);
    l.nearHills = hx(0x3E2A3A);
    l.ground = hx(0x5A3A22);
    l.groundFront = hx(0x7A5430);
    l.sun = hx(0xFFB050, 0.45);
    l.sunX = 250, l.sunY = 470;
    landscape(b, l);
    paint::pines(b.cr(), 500, 60, 120, hx(0x2A1A2A), b.seed("trees"), 7);
    const int rail = fence(b, 560, hx(0xB89A7A));
    tufts(b, 640, 990, hx(0x6A7A30), 260);
    const int field = b.addGround(16, 712, 700, 990, 0.55, 0.95, 0.8, 1.15);
    const int sky = b.addAir(40, 40, 700, 330, 0.05);
    room::finish(b, 0.5);
    b.light = hx(0xFFC890);
    b.lightAmount = 0.18;
    b.place({
        {"owl", 0x1F989, rail, 110},      {"bird", 0x1F426, rail, 80},       {"lantern", 0x1F3EE, rail, 90},
        {"spider", 0x1F577, rail, 56},    {"candle", 0x1F56F, rail, 80},     {"pumpkin", 0x1F383, field, 150},
        {"pumpkin", 0x1F383, field, 150}, {"hat", 0x1F452, field, 120},      {"apple", 0x1F34E, field, 56},
        {"corn", 0x1F33D, field, 120},    {"leaf", 0x1F342, field, 64},      {"maple", 0x1F341, field, 70},
        {"mushroom", 0x1F344, field, 66}, {"cat", 0x1F408, field, 130},      {"broom", 0x1F9F9, field, 180},
        {"basket", 0x1F9FA, field, 120},  {"sunflower", 0x1F33B, field, 140}, {"wheat", 0x1F33E, field, 120},
        {"pear", 0x1F350, field, 58},     {"carrot", 0x1F955, field, 90},    {"potato", 0x1F954, field, 60},
        {"chestnut", 0x1F330, field, 48}, {"hedgehog", 0x1F994, field, 90},  {"squirrel", 0x1F43F, field, 96},
        {"bucket", 0x1FAA3, field, 92},   {"log", 0x1FAB5, field, 110},      {"boot", 0x1F462, field, 90},
        {"axe", 0x1FA93, field, 110},     {"snail", 0x1F40C, field, 54},     {"bat", 0x1F987, sky, 96},
        {"moon", 0x1F319, sky, 70},       {"coat", 0x1F9E5, field, 150},
    });
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 600, 420, 50, hx(0xFFE08A)));
    b.addGhost("mist", decor::mist(b.seed("mist"), 600, 160, hx(0xE8D8FF), 0.3));
}

// A moonlit graveyard: cold blue light, green glow from the ground, an old chapel far away.
void graveyard(SceneBuilder& b) {
    Land l;
    l.skyTop = hx(0x0A1430);
    l.skyBottom = hx(0x2E5A7A);
    l.horizon = 480;
    l.farHills = hx(0x1A2E44);
    l.nearHills = hx(0x14263A);
    l.ground = hx(0x203A34);
    l.groundFront = hx(0x2E4A36);
    l.stars = true;
    l.moon = true;
    l.moonX = 520, l.moonY = 140, l.moonR = 70;
    landscape(b, l);
    cairo_t* cr = b.cr();
    // A chapel silhouette on the hill.
    hx(0x0E1A2A).use(cr);
    cairo_rectangle(cr, 110, 380, 90, 110);
    cairo_move_to(cr, 100, 384);
    cairo_line_to(cr, 155, 330);
    cairo_line_to(cr, 210, 384);
    cairo_rectangle(cr, 180, 300, 30, 90);
    cairo_move_to(cr, 176, 302);
    cairo_line_to(cr, 195, 250);
    cairo_line_to(cr, 214, 302);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.8);
    cairo_rectangle(cr, 146, 420, 12, 20);
    cairo_fill(cr);
    // Old headstones in the distance (scenery).
    Random r(b.seed("stones"));
    for (int i = 0; i < 9; ++i) {
        const double x = 20 + i * 80 + r.range(-15, 15), y = 560 + r.range(-10, 20), w = r.range(22, 34), h = w * 1.3;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - h + w / 2);
        cairo_arc(cr, x + w / 2, y - h + w / 2, w / 2, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + w, y);
        cairo_close_path(cr);
        hx(0x3A4A5A).use(cr);
        cairo_fill(cr);
        b.depthRect(x, y - h, w, h, 0.36);
    }
    paint::glow(cr, 364, 900, 420, hx(0x50FF90, 0.12), true);
    tufts(b, 600, 990, hx(0x3A6A4A), 200);
    const int ground = b.addGround(16, 712, 640, 990, 0.5, 0.95, 0.8, 1.15);
    const int sky = b.addAir(30, 30, 420, 330, 0.05);
    room::finish(b, 0.6);
    b.light = hx(0xB8D0FF);
    b.lightAmount = 0.2;
    b.place({
        {"headstone", 0x1FAA6, ground, 170}, {"coffin", 0x26B0, ground, 160},   {"skull", 0x1F480, ground, 80},
        {"bone", 0x1F9B4, ground, 84},       {"ghost", 0x1F47B, ground, 130},   {"web", 0x1F578, ground, 110},
        {"candle", 0x1F56F, ground, 84},     {"candle", 0x1F56F, ground, 84},   {"lantern", 0x1F3EE, ground, 100},
        {"owl", 0x1F989, ground, 110},       {"pick", 0x26CF, ground, 110},     {"rose", 0x1F339, ground, 96},
        {"spider", 0x1F577, ground, 60},     {"urn", 0x26B1, ground, 100},      {"vase", 0x1F3FA, ground, 110},
        {"key", 0x1F5DD, ground, 70},        {"bell", 0x1F514, ground, 74},     {"hourglass", 0x231B, ground, 84},
        {"cat", 0x1F408, ground, 120},       {"wilted", 0x1F940, ground, 90},   {"pumpkin", 0x1F383, ground, 110},
        {"wolf", 0x1F43A, ground, 110},      {"rat", 0x1F400, ground, 70},      {"crystal", 0x1F52E, ground, 76},
        {"chain", 0x26D3, ground, 80},       {"snake", 0x1F40D, ground, 110},   {"frog", 0x1F438, ground, 58},
        {"mushroom", 0x1F344, ground, 50},   {"broom", 0x1F9F9, ground, 150},   {"bat", 0x1F987, sky, 100},
        {"scroll", 0x1F4DC, ground, 96},     {"pot", 0x1F372, ground, 110},
    });
    b.addGhost("spirit", decor::spirit(600, 420, 130, hx(0xC8FFE0), true));
    b.addGhost("mist", decor::mist(b.seed("mist"), 560, 220, hx(0xBFE8FF), 0.35));
    b.setForeground(decor::vines(b.seed("vines"), hx(0x2A4A3A), false, true, 180));
}

// A seaside cove: turquoise water, warm sand, cliffs on both sides.
void seasideCove(SceneBuilder& b) {
    Land l;
    l.skyTop = hx(0x3FA9E0);
    l.skyBottom = hx(0xBDEBFF);
    l.horizon = 380;
    l.farHills = hx(0x7FB8C8);
    l.nearHills = hx(0x5AA0B0);
    l.ground = hx(0xE0C48A);
    l.groundFront = hx(0xF0D8A0);
    l.grain = 0.06;
    l.sun = hx(0xFFFFD0, 0.4);
    l.sunX = 560, l.sunY = 120;
    landscape(b, l);
    cairo_t* cr = b.cr();
    // The sea: from the horizon to the waterline, with gleams and a foam edge.
    const double shore = 560;
    paint::verticalGradient(cr, 0, 380, SCENE_W, shore - 380, hx(0x1E8FB0), hx(0x4FD6D0));
    Random r(b.seed("gleams"));
    for (int i = 0; i < 90; ++i) {
        const double y = r.range(390, shore - 10), w = r.range(8, 40) * (y - 360) / 200;
        cairo_set_source_rgba(cr, 1, 1, 1, r.range(0.15, 0.5));
        cairo_rectangle(cr, r.range(0, SCENE_W), y, w, 2);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 0, shore);
    for (int x = 0; x <= SCENE_W; x += 8) cairo_line_to(cr, x, shore + 8 * std::sin(x * 0.03) + 4 * std::sin(x * 0.11));
    cairo_line_to(cr, SCENE_W, shore + 30);
    cairo_line_to(cr, 0, shore + 30);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    paint::verticalGradient(cr, 0, shore + 10, SCENE_W, 40, hx(0xC8A870, 0.6), hx(0xC8A870, 0));
    b.depthGradient(380, 0.15, shore, 0.4);
    // Cliffs.
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        if (side) {
            cairo_translate(cr, SCENE_W, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, 0, 120);
        cairo_curve_to(cr, 60, 140, 90, 260, 120, 420);
        cairo_curve_to(cr, 130, 500, 90, 560, 60, 600);
        cairo_line_to(cr, 0, 620);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 130, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.33, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.68, 0.52, 0.38);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    const int sea = b.addGround(200, 528, 420, 520, 0.2, 0.35, 0.5, 0.7);
    const int beach = b.addGround(16, 712, 640, 990, 0.5, 0.95, 0.85, 1.15);
    const int sky = b.addAir(180, 40, 560, 300, 0.05);
    room::finish(b, 0.35);
    b.light = hx(0xFFF6E0);
    b.lightAmount = 0.08;
    b.shadow = Colour(0.35, 0.22, 0.1, 0.45);
    b.place({
        {"boat", 0x26F5, sea, 120},        {"dolphin", 0x1F42C, sea, 100},   {"whale", 0x1F433, sea, 110},
        {"shell", 0x1F41A, beach, 80},     {"crab", 0x1F980, beach, 100},    {"fish", 0x1F41F, beach, 84},
        {"tropical", 0x1F420, beach, 90},  {"anchor", 0x2693, beach, 120},   {"bucket", 0x1FAA3, beach, 110},
        {"ball", 0x1F3D0, beach, 90},      {"lotion", 0x1F9F4, beach, 96},   {"sunglasses", 0x1F576, beach, 90},
        {"umbrella", 0x26F1, beach, 190},  {"coral", 0x1FAB8, beach, 110},   {"octopus", 0x1F419, beach, 110},
        {"turtle", 0x1F422, beach, 110},   {"lobster", 0x1F99E, beach, 96},  {"shrimp", 0x1F990, beach, 60},
        {"seal", 0x1F9AD, beach, 130},     {"flipflop", 0x1FA74, beach, 70}, {"shorts", 0x1FA73, beach, 80},
        {"castle", 0x1F3F0, beach, 150},   {"icecream", 0x1F366, beach, 76}, {"coconut", 0x1F965, beach, 64},
        {"pineapple", 0x1F34D, beach, 100}, {"watermelon", 0x1F349, beach, 80}, {"hat", 0x1F452, beach, 96},
        {"kite", 0x1FA81, sky, 110},       {"parrot", 0x1F99C, beach, 100},  {"squid", 0x1F991, beach, 80},
        {"bird", 0x1F54A, sky, 80},        {"camera", 0x1F4F7, beach, 64},
    });
    b.addGhost("mist", decor::mist(b.seed("spray"), 520, 100, hx(0xFFFFFF), 0.4));
}

// A garden tea party: spring lawn, a pink-clothed table, a hedge, bunting overhead.
void teaParty(SceneBuilder& b) {
    Land l;
    l.skyTop = hx(0x7EC8F0);
    l.skyBottom = hx(0xE8F6FF);
    l.horizon = 360;
    l.farHills = hx(0x8CC88A);
    l.nearHills = hx(0x5EA860);
    l.ground = hx(0x6BBF5A);
    l.groundFront = hx(0x86D06A);
    l.grain = 0.12;
    landscape(b, l);
    cairo_t* cr = b.cr();
    // A clipped hedge with blossoms.
    Random r(b.seed("hedge"));
    paint::roundedRect(cr, -20, 330, SCENE_W + 40, 170, 60);
    hx(0x3E8A44).use(cr);
    cairo_fill(cr);
    for (int i = 0; i < 240; ++i) {
        cairo_arc(cr, r.range(0, SCENE_W), r.range(340, 490), r.range(8, 20), 0, 2 * M_PI);
        hx(0x3E8A44).lighter(r.range(-0.2, 0.2)).use(cr);
        cairo_fill(cr);
    }
    for (int i = 0; i < 70; ++i) {
        cairo_arc(cr, r.range(0, SCENE_W), r.range(340, 480), r.range(3, 6), 0, 2 * M_PI);
        (r.chance(0.5) ? hx(0xFFB0D0) : hx(0xFFFFFF)).use(cr);
        cairo_fill(cr);
    }
    b.depthRect(0, 330, SCENE_W, 170, 0.3);
    room::Style s;
    s.wood = hx(0xE8E0D0);
    s.floorY = 900;
    const Colour cloth = hx(0xF4A6C0);
    const int tbl = room::table(b, s, 60, 668, 700, &cloth);
    tufts(b, 520, 990, hx(0x4A9A3A), 260);
    const int lawn = b.addGround(16, 712, 830, 990, 0.78, 0.95, 0.9, 1.1);
    const int air = b.addAir(30, 120, 700, 320, 0.1);
    const int hedge = b.addShelf(20, 708, 520, 140, 0.32);
    room::finish(b, 0.3);
    b.light = hx(0xFFF0F0);
    b.lightAmount = 0.06;
    b.shadow = Colour(0.1, 0.25, 0.08, 0.5);
    b.place({
        {"teapot", 0x1FAD6, tbl, 150},    {"cup", 0x2615, tbl, 74},          {"cake", 0x1F370, tbl, 100},
        {"cupcake", 0x1F9C1, tbl, 84},    {"cookie", 0x1F36A, tbl, 56},      {"strawberry", 0x1F353, tbl, 54},
        {"cherries", 0x1F352, tbl, 64},   {"sandwich", 0x1F96A, tbl, 90},    {"croissant", 0x1F950, tbl, 80},
        {"pie", 0x1F967, tbl, 96},        {"milk", 0x1F95B, tbl, 80},        {"honey", 0x1F36F, tbl, 70},
        {"lemon", 0x1F34B, tbl, 52},      {"birthday", 0x1F382, tbl, 120},   {"flower", 0x1F338, hedge, 70},
        {"tulip", 0x1F337, hedge, 90},    {"hibiscus", 0x1F33A, hedge, 80},  {"rose", 0x1F339, hedge, 96},
        {"bird", 0x1F426, hedge, 74},     {"bee", 0x1F41D, air, 60},         {"butterfly", 0x1F98B, air, 90},
        {"balloon", 0x1F388, air, 130},   {"rabbit", 0x1F407, lawn, 130},    {"hat", 0x1F452, lawn, 120},
        {"ribbon", 0x1F380, lawn, 80},    {"sunflower", 0x1F33B, lawn, 150}, {"daisy", 0x1F33C, lawn, 70},
        {"ladybug", 0x1F41E, lawn, 50},   {"snail", 0x1F40C, lawn, 64},      {"basket", 0x1F9FA, lawn, 120},
        {"dog", 0x1F415, lawn, 150},      {"peach", 0x1F351, lawn, 60},      {"gift", 0x1F381, lawn, 100},
    });
    b.setForeground(decor::bunting(b.seed("bunting"), 40, 40));
    b.block({0, 0, SCENE_W, 110});
}

// A winter village at rose dusk: snowy roofs with lit windows, a snowfield.
void winterVillage(SceneBuilder& b) {
    Land l;
    l.skyTop = hx(0x4A4A8A);
    l.skyBottom = hx(0xF4B8C8);
    l.horizon = 470;
    l.farHills = hx(0xC8C8E8);
    l.nearHills = hx(0xE0E0F4);
    l.ground = hx(0xDDE4F4);
    l.groundFront = hx(0xF6F8FF);
    l.grain = 0.05;
    l.stars = true;
    landscape(b, l);
    cairo_t* cr = b.cr();
    Random r(b.seed("houses"));
    paint::pines(cr, 470, 60, 110, hx(0x4A5A7A), b.seed("pines"), 9);
    for (int i = 0; i < 5; ++i) {
        const double x = 20 + i * 145 + r.range(-10, 10), w = r.range(90, 120), h = r.range(70, 100), y = 540;
        cairo_rectangle(cr, x, y - h, w, h);
        hx(0x6A4A5A).lighter(r.range(-0.2, 0.1)).use(cr);
        cairo_fill(cr);
        cairo_move_to(cr, x - 12, y - h + 2);
        cairo_line_to(cr, x + w / 2, y - h - 50);
        cairo_line_to(cr, x + w + 12, y - h + 2);
        cairo_close_path(cr);
        hx(0xF4F6FF).use(cr);
        cairo_fill(cr);
        for (int k = 0; k < 2; ++k) {
            const double wx = x + 16 + k * (w - 48);
            cairo_rectangle(cr, wx, y - h + 22, 18, 22);
            hx(0xFFD070).use(cr);
            cairo_fill(cr);
            paint::glow(cr, wx + 9, y - h + 33, 40, hx(0xFFB050, 0.3), true);
        }
        b.depthRect(x - 12, y - h - 50, w + 24, h + 50, 0.33);
    }
    const int field = b.addGround(16, 712, 620, 990, 0.45, 0.95, 0.8, 1.15);
    const int sky = b.addAir(30, 40, 700, 300, 0.05);
    room::finish(b, 0.4);
    b.light = hx(0xFFE4EC);
    b.lightAmount = 0.1;
    b.shadow = Colour(0.3, 0.35, 0.6, 0.45);
    b.place({
        {"snowman", 0x26C4, field, 180},  {"mitten", 0x1F9E4, field, 80},   {"scarf", 0x1F9E3, field, 110},
        {"sled", 0x1F6F7, field, 140},    {"skis", 0x1F3BF, field, 150},    {"cocoa", 0x2615, field, 70},
        {"gift", 0x1F381, field, 110},    {"bell", 0x1F514, field, 80},     {"candy", 0x1F36C, field, 60},
        {"lantern", 0x1F3EE, field, 100}, {"tree", 0x1F384, field, 190},    {"deer", 0x1F98C, field, 160},
        {"coat", 0x1F9E5, field, 120},    {"boot", 0x1F462, field, 90},     {"skates", 0x26F8, field, 96},
        {"hockey", 0x1F3D2, field, 110},  {"cookie", 0x1F36A, field, 56},   {"candle", 0x1F56F, field, 80},
        {"rabbit", 0x1F407, field, 100},  {"teddy", 0x1F9F8, field, 110},   {"mailbox", 0x1F4EE, field, 120},
        {"pretzel", 0x1F968, field, 62},  {"drum", 0x1F941, field, 90},     {"ribbon", 0x1F380, field, 64},
        {"bird", 0x1F426, field, 60},     {"penguin", 0x1F427, field, 110}, {"hat", 0x1F3A9, field, 90},
        {"trumpet", 0x1F3BA, field, 100}, {"star", 0x2B50, sky, 70},        {"moon", 0x1F319, sky, 80},
        {"snowflake", 0x2744, sky, 64},   {"chestnut", 0x1F330, field, 46},
    });
    b.setForeground(decor::icicles(b.seed("icicles")));
    b.block({0, 0, SCENE_W, 100});
}

}  // namespace artgen::scenes

namespace artgen::scenes {

// An enchanted forest: emerald gloom, tall trunks, shafts of light and fireflies.
void enchantedForest(SceneBuilder& b) {
    Land l;
    l.skyTop = hx(0x0E3A2A);
    l.skyBottom = hx(0x5AA870);
    l.horizon = 520;
    l.farHills = hx(0x1E5A3A);
    l.nearHills = hx(0x184A30);
    l.ground = hx(0x2E5A2A);
    l.groundFront = hx(0x4A7A34);
    l.grain = 0.14;
    landscape(b, l);
    cairo_t* cr = b.cr();
    Random r(b.seed("trunks"));
    for (int i = 0; i < 7; ++i) {
        const double x = i * 110 + r.range(-20, 20), w = r.range(30, 70), far = r.uniform();
        const Colour c = hx(0x2A1E14).mix(hx(0x3A5A44), far * 0.6);
        cairo_rectangle(cr, x, 0, w, 560 + far * 30);
        c.use(cr);
        cairo_fill(cr);
        b.depthRect(x, 0, w, 560, 0.15 + 0.2 * (1 - far));
    }
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 100 + i * 160, 0);
        cairo_line_to(cr, 160 + i * 160, 0);
        cairo_line_to(cr, 260 + i * 160, 900);
        cairo_line_to(cr, 170 + i * 160, 900);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.85, 1.0, 0.7, 0.07);
        cairo_fill(cr);
    }
    for (int i = 0; i < 60; ++i)
        paint::glow(cr, r.range(0, SCENE_W), r.range(60, 900), r.range(6, 14), hx(0xE8FF80, 0.6), true);
    tufts(b, 560, 990, hx(0x5A8A3A), 260);
    const int ground = b.addGround(16, 712, 640, 990, 0.5, 0.95, 0.8, 1.15);
    const int air = b.addAir(40, 60, 700, 420, 0.2);
    room::finish(b, 0.55);
    b.light = hx(0xD8FFD0);
    b.lightAmount = 0.12;
    b.shadow = Colour(0.02, 0.1, 0.02, 0.55);
    b.place({
        {"mushroom", 0x1F344, ground, 90}, {"mushroom", 0x1F344, ground, 90}, {"fox", 0x1F98A, ground, 140},
        {"deer", 0x1F98C, ground, 180},    {"squirrel", 0x1F43F, ground, 110}, {"snail", 0x1F40C, ground, 64},
        {"chestnut", 0x1F330, ground, 50}, {"leaf", 0x1F343, ground, 80},      {"daisy", 0x1F33C, ground, 70},
        {"wand", 0x1FA84, ground, 110},    {"frog", 0x1F438, ground, 80},      {"hedgehog", 0x1F994, ground, 100},
        {"badger", 0x1F9A1, ground, 130},  {"raccoon", 0x1F99D, ground, 130},  {"beetle", 0x1FAB2, ground, 56},
        {"ladybug", 0x1F41E, ground, 48},  {"caterpillar", 0x1F41B, ground, 70}, {"clover", 0x1F340, ground, 64},
        {"herb", 0x1F33F, ground, 80},     {"rabbit", 0x1F407, ground, 120},   {"log", 0x1FAB5, ground, 140},
        {"rock", 0x1FAA8, ground, 100},    {"crystal", 0x1F48E, ground, 60},   {"lantern", 0x1F3EE, ground, 96},
        {"tulip", 0x1F337, ground, 80},    {"unicorn", 0x1F984, ground, 170},  {"owl", 0x1F989, air, 110},
        {"butterfly", 0x1F98B, air, 90},   {"bee", 0x1F41D, air, 56},          {"bird", 0x1F426, air, 76},
        {"feather", 0x1FAB6, ground, 90},  {"seedling", 0x1F331, ground, 60},
    });
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 560, 520, 60, hx(0xC8FF90)));
    b.addGhost("mist", decor::mist(b.seed("mist"), 520, 200, hx(0xD8FFE8), 0.3));
    b.setForeground(decor::vines(b.seed("vines"), hx(0x3A7A34), true, true, 200));
}

// An autumn market: a striped awning over stalls of fruit, bread and cheese, warm afternoon light.
void autumnMarket(SceneBuilder& b) {
    Land l;
    l.skyTop = hx(0x8AB8D8);
    l.skyBottom = hx(0xF8D8A8);
    l.horizon = 420;
    l.farHills = hx(0xC87A40);
    l.nearHills = hx(0xA85A2A);
    l.ground = hx(0x9A8068);
    l.groundFront = hx(0xB89A78);
    l.grain = 0.08;
    landscape(b, l);
    cairo_t* cr = b.cr();
    // Cobbles.
    paint::stone(cr, 0, 800, SCENE_W, 200, hx(0x8A7A6A), b.seed("cobbles"), 44, 24);
    b.depthGradient(800, 0.8, SCENE_H, 0.95);
    // The stall: awning, posts, two display tiers.
    for (int i = 0; i < 13; ++i) {
        cairo_move_to(cr, i * 60.0 - 10, 150);
        cairo_line_to(cr, i * 60.0 + 50, 150);
        cairo_line_to(cr, i * 60.0 + 50, 230);
        cairo_curve_to(cr, i * 60.0 + 40, 260, i * 60.0, 260, i * 60.0 - 10, 230);
        cairo_close_path(cr);
        (i % 2 ? hx(0xF4EAD8) : hx(0xC0462A)).use(cr);
        cairo_fill(cr);
    }
    paint::verticalGradient(cr, 0, 250, SCENE_W, 60, Colour(0, 0, 0, 0.35), Colour(0, 0, 0, 0));
    b.depthRect(0, 150, SCENE_W, 110, 0.5);
    room::Style s;
    s.wood = hx(0x8A5A30);
    s.floorY = 860;
    cairo_rectangle(cr, 20, 250, 18, 560);
    cairo_rectangle(cr, 690, 250, 18, 560);
    s.wood.lighter(-0.2).use(cr);
    cairo_fill(cr);
    const int back = room::shelf(b, s, 30, 698, 440, 170);
    const Colour cloth = hx(0x6A8A3A);
    const int front = room::table(b, s, 6, 722, 700, &cloth);
    const int street = b.addGround(16, 712, 880, 990, 0.85, 0.95, 0.95, 1.05);
    const int top = b.addShelf(40, 690, 150, 120, 0.48);
    room::finish(b, 0.45);
    b.light = hx(0xFFE0B0);
    b.lightAmount = 0.1;
    b.place({
        {"pumpkin", 0x1F383, top, 100},   {"sunflower", 0x1F33B, top, 100}, {"wheat", 0x1F33E, top, 90},
        {"apple", 0x1F34E, back, 70},     {"pear", 0x1F350, back, 70},      {"grapes", 0x1F347, back, 100},
        {"jar", 0x1FAD9, back, 110},      {"honey", 0x1F36F, back, 96},     {"melon", 0x1F348, back, 96},
        {"orange", 0x1F34A, back, 70},    {"lemon", 0x1F34B, back, 60},     {"broccoli", 0x1F966, back, 90},
        {"bread", 0x1F35E, front, 110},   {"cheese", 0x1F9C0, front, 100},  {"baguette", 0x1F956, front, 140},
        {"pie", 0x1F967, front, 96},      {"pretzel", 0x1F968, front, 76},  {"croissant", 0x1F950, front, 84},
        {"corn", 0x1F33D, front, 110},    {"tomato", 0x1F345, front, 56},   {"aubergine", 0x1F346, front, 90},
        {"mushroom", 0x1F344, front, 64}, {"scale", 0x2696, front, 120},    {"coin", 0x1FA99, front, 50},
        {"basket", 0x1F9FA, street, 130}, {"scarf", 0x1F9E3, street, 110},  {"potato", 0x1F954, street, 60},
        {"cabbage", 0x1F96C, street, 90}, {"carrot", 0x1F955, street, 100}, {"crate", 0x1F4E6, street, 120},
        {"milk", 0x1F95B, street, 80},    {"dog", 0x1F415, street, 150},
    });
    b.setForeground(decor::bunting(b.seed("bunting"), 30, 30));
    b.block({0, 0, SCENE_W, 100});
}

// A moonlit lake: silver water, a moon path, pines, a campsite on the shore.
void moonlitLake(SceneBuilder& b) {
    Land l;
    l.skyTop = hx(0x0E1A3A);
    l.skyBottom = hx(0x4A6A9A);
    l.horizon = 400;
    l.farHills = hx(0x22344E);
    l.nearHills = hx(0x1A2A40);
    l.ground = hx(0x2A3A30);
    l.groundFront = hx(0x3A4A34);
    l.stars = true;
    l.moon = true;
    l.moonX = 364, l.moonY = 160, l.moonR = 60;
    landscape(b, l);
    cairo_t* cr = b.cr();
    paint::pines(cr, 430, 50, 110, hx(0x101C2A), b.seed("pines"), 12);
    // The lake with the moon's path on it.
    const double shore = 700;
    paint::verticalGradient(cr, 0, 430, SCENE_W, shore - 430, hx(0x2A4A7A), hx(0x1A2E50));
    Random r(b.seed("ripples"));
    for (int i = 0; i < 160; ++i) {
        const double y = r.range(436, shore - 6), t = (y - 430) / (shore - 430);
        const double spread = 30 + 160 * t, x = 364 + r.gauss(spread * 0.5);
        cairo_set_source_rgba(cr, 0.9, 0.95, 1.0, r.range(0.2, 0.6) * (1 - 0.5 * t));
        cairo_rectangle(cr, x, y, r.range(6, 30) * (0.5 + t), 2);
        cairo_fill(cr);
    }
    b.depthGradient(430, 0.2, shore, 0.5);
    cairo_move_to(cr, 0, shore);
    for (int x = 0; x <= SCENE_W; x += 10) cairo_line_to(cr, x, shore + 6 * std::sin(x * 0.04));
    cairo_line_to(cr, SCENE_W, shore + 20);
    cairo_line_to(cr, 0, shore + 20);
    cairo_close_path(cr);
    hx(0x3A4A3A).use(cr);
    cairo_fill(cr);
    tufts(b, 710, 990, hx(0x5A7A4A), 160);
    const int lake = b.addGround(60, 668, 520, 680, 0.3, 0.48, 0.65, 0.9);
    const int shoreBand = b.addGround(16, 712, 760, 990, 0.65, 0.95, 0.75, 1.0);
    const int sky = b.addAir(40, 230, 700, 380, 0.08);
    room::finish(b, 0.55);
    b.light = hx(0xC8D8FF);
    b.lightAmount = 0.2;
    b.place({
        {"canoe", 0x1F6F6, lake, 150},    {"swan", 0x1F9A2, lake, 120},       {"duck", 0x1F986, lake, 90},
        {"lily", 0x1FAB7, lake, 80},      {"fish", 0x1F41F, lake, 70},        {"turtle", 0x1F422, lake, 90},
        {"frog", 0x1F438, shoreBand, 80}, {"lantern", 0x1F3EE, shoreBand, 100}, {"rod", 0x1F3A3, shoreBand, 150},
        {"reed", 0x1F33E, shoreBand, 130}, {"beaver", 0x1F9AB, shoreBand, 120}, {"otter", 0x1F9A6, shoreBand, 120},
        {"snail", 0x1F40C, shoreBand, 56}, {"shell", 0x1F41A, shoreBand, 60}, {"bottle", 0x1F37E, shoreBand, 110},
        {"tent", 0x26FA, shoreBand, 190}, {"fire", 0x1F525, shoreBand, 100},  {"log", 0x1FAB5, shoreBand, 120},
        {"mushroom", 0x1F344, shoreBand, 56}, {"bucket", 0x1FAA3, shoreBand, 90}, {"boot", 0x1F97E, shoreBand, 96},
        {"basket", 0x1F9FA, shoreBand, 110}, {"deer", 0x1F98C, shoreBand, 160}, {"rabbit", 0x1F407, shoreBand, 100},
        {"kettle", 0x1FAD6, shoreBand, 90}, {"compass", 0x1F9ED, shoreBand, 66}, {"guitar", 0x1F3B8, shoreBand, 150},
        {"crab", 0x1F980, shoreBand, 70}, {"owl", 0x1F989, sky, 100},         {"bat", 0x1F987, sky, 80},
        {"butterfly", 0x1F98B, sky, 60},  {"chestnut", 0x1F330, shoreBand, 44},
    });
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 160, 600, 50, hx(0xD0FFB0)));
    b.addGhost("mist", decor::mist(b.seed("mist"), 560, 180, hx(0xD8E8FF), 0.35));
}

// A carnival at night: neon-lit dusk, a ferris wheel and tents, strings of bulbs.
void carnivalNight(SceneBuilder& b) {
    Land l;
    l.skyTop = hx(0x1A0A3A);
    l.skyBottom = hx(0xC84A8A);
    l.horizon = 560;
    l.farHills = hx(0x3A1A4A);
    l.nearHills = hx(0x2A1438);
    l.ground = hx(0x3A2A3A);
    l.groundFront = hx(0x5A3A4A);
    l.stars = true;
    landscape(b, l);
    cairo_t* cr = b.cr();
    // A ferris wheel with glowing bulbs.
    const double wx = 240, wy = 300, wr = 170;
    cairo_set_line_width(cr, 4);
    hx(0x2A1A40).use(cr);
    cairo_move_to(cr, wx - 90, 590);
    cairo_line_to(cr, wx, wy);
    cairo_line_to(cr, wx + 90, 590);
    cairo_stroke(cr);
    cairo_arc(cr, wx, wy, wr, 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        cairo_move_to(cr, wx, wy);
        cairo_line_to(cr, wx + std::cos(a) * wr, wy + std::sin(a) * wr);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        const Colour bulb = (i % 3 == 0) ? hx(0xFFE060) : (i % 3 == 1) ? hx(0x60FFF0) : hx(0xFF60C0);
        paint::glow(cr, wx + std::cos(a) * wr, wy + std::sin(a) * wr, 18, bulb.withAlpha(0.9), true);
    }
    b.depthRect(wx - wr, wy - wr, wr * 2, 290 + wr - 0, 0.15);
    // Tents.
    for (int i = 0; i < 2; ++i) {
        const double tx = 450 + i * 150, tw = 150, ty = 600;
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, tx + tw / 2, ty - 140);
        cairo_line_to(cr, tx + tw, ty);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(tx, 0, tx + tw, 0);
        for (int k = 0; k <= 6; ++k) {
            const Colour c = k % 2 ? hx(0xF4F0E8) : hx(0xD02A4A);
            cairo_pattern_add_color_stop_rgb(p, k / 6.0, c.r, c.g, c.b);
            cairo_pattern_add_color_stop_rgb(p, std::min(1.0, k / 6.0 + 0.16), c.r, c.g, c.b);
        }
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        b.depthRect(tx, ty - 140, tw, 140, 0.32);
    }
    // A string of bulbs.
    for (int x = 0; x < SCENE_W; x += 36) {
        const double y = 40 + 40 * std::sin(x / static_cast<double>(SCENE_W) * M_PI);
        paint::glow(cr, x, y, 14, (x / 36 % 2 ? hx(0xFFE080) : hx(0xFF80D0)).withAlpha(0.9), true);
    }
    tufts(b, 620, 990, hx(0x5A4A6A), 120);
    const int ground = b.addGround(16, 712, 640, 990, 0.5, 0.95, 0.7, 1.0);
    const int sky = b.addAir(440, 120, 710, 420, 0.08);
    room::finish(b, 0.5);
    b.light = hx(0xFFD8F0);
    b.lightAmount = 0.1;
    b.place({
        {"balloon", 0x1F388, sky, 130},    {"star", 0x2B50, sky, 70},          {"rocket", 0x1F680, sky, 110},
        {"ticket", 0x1F39F, ground, 96},   {"popcorn", 0x1F37F, ground, 110},  {"lollipop", 0x1F36D, ground, 90},
        {"mask", 0x1F3AD, ground, 120},    {"drum", 0x1F941, ground, 120},     {"clown", 0x1F921, ground, 110},
        {"ferris", 0x1F3A1, ground, 160},  {"carousel", 0x1F3A0, ground, 160}, {"coaster", 0x1F3A2, ground, 150},
        {"tent", 0x1F3AA, ground, 170},    {"teddy", 0x1F9F8, ground, 130},    {"dice", 0x1F3B2, ground, 56},
        {"target", 0x1F3AF, ground, 100},  {"pinata", 0x1FA85, ground, 120},   {"trumpet", 0x1F3BA, ground, 110},
        {"hotdog", 0x1F32D, ground, 90},   {"icecream", 0x1F366, ground, 80},  {"soda", 0x1F964, ground, 90},
        {"yoyo", 0x1FA80, ground, 70}, {"wand", 0x1FA84, ground, 90},     {"hat", 0x1F3A9, ground, 96},
        {"bowling", 0x1F3B3, ground, 100}, {"eightball", 0x1F3B1, ground, 60}, {"crown", 0x1F451, ground, 80},
        {"duck", 0x1F986, ground, 70},     {"gift", 0x1F381, ground, 100},     {"trophy", 0x1F3C6, ground, 110},
        {"medal", 0x1F3C5, ground, 80},    {"pretzel", 0x1F968, ground, 60},
    });
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 600, 300, 50, hx(0xFF90E0)));
    b.setForeground(decor::bunting(b.seed("bunting"), 110, 30));
    b.block({0, 100, SCENE_W, 80});
}

}  // namespace artgen::scenes
