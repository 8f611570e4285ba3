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
    const int field = b.addGround(16, 712, 650, 990, 0.5, 0.95, 0.78, 1.15);
    const int sky = b.addAir(40, 40, 700, 330, 0.05);
    room::finish(b, 0.5);
    b.light = hx(0xFFC890);
    b.lightAmount = 0.18;
    b.unit = 20;
    b.sizeExponent = 0.45;
    b.place({
        {"owl", 0x1F989, rail},      {"bird", 0x1F426, rail},       {"lantern", 0x1F3EE, rail},
        {"pie", 0x1F967, rail},    {"candle", 0x1F56F, rail},     {"pumpkin", 0x1F383, field},
        {"pumpkin", 0x1F383, field}, {"lamb", 0x1F411, field},      {"apple", 0x1F34E, field},
        {"corn", 0x1F33D, field},    {"leaf", 0x1F342, field},      {"maple", 0x1F341, field},
        {"cat", 0x1F408, field},      {"broom", 0x1F9F9, field},
        {"basket", 0x1F9FA, field},  {"sunflower", 0x1F33B, field}, {"wheat", 0x1F33E, field},
        {"pear", 0x1F350, field},     {"carrot", 0x1F955, field},    {"potato", 0x1F954, field},
        {"turkey", 0x1F983, field}, {"hedgehog", 0x1F994, field},  {"squirrel", 0x1F43F, field},
        {"bucket", 0x1FAA3, field},   {"log", 0x1FAB5, field},      
        {"scarecrow", 0x1F452, field},     {"rabbit", 0x1F407, field},     {"bat", 0x1F987, sky},
        {"moon", 0x1F319, sky},       {"goose", 0x1FABF, field},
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
    // A bare old tree on the left: its long branch carries a lantern, a bell and a spider's thread.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    hx(0x121C24).use(cr);
    cairo_move_to(cr, 30, 700);
    cairo_curve_to(cr, 60, 560, 40, 420, 70, 300);
    cairo_line_to(cr, 110, 300);
    cairo_curve_to(cr, 90, 420, 110, 560, 100, 700);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 16);
    cairo_move_to(cr, 80, 300);
    cairo_curve_to(cr, 160, 280, 260, 292, 360, 286);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, 200, 288);
    cairo_curve_to(cr, 230, 250, 260, 230, 300, 220);
    cairo_move_to(cr, 90, 300);
    cairo_curve_to(cr, 70, 240, 90, 200, 60, 150);
    cairo_stroke(cr);
    b.depthRect(30, 150, 330, 550, 0.3);
    const int branch = b.addRail(130, 350, 290, 0.32, 1.1);
    const int perch = b.addShelf(150, 350, 280, 130, 0.32, 0.9);
    const int ground = b.addGround(16, 712, 640, 990, 0.5, 0.95, 0.8, 1.15);
    const int sky = b.addAir(30, 30, 420, 330, 0.05);
    room::finish(b, 0.6);
    b.light = hx(0xB8D0FF);
    b.lightAmount = 0.2;
    b.unit = 22;
    b.sizeExponent = 0.42;
    b.place({
        {"headstone", 0x1FAA6, ground}, {"coffin", 0x26B0, ground},   {"skull", 0x1F480, ground},
        {"bone", 0x1F9B4, ground},       {"ghost", 0x1F47B, ground},   {"book", 0x1F4D5, ground},
        {"candle", 0x1F56F, ground},     {"candle", 0x1F56F, ground},   {"lantern", 0x1F3EE, branch},
        {"owl", 0x1F989, perch},       {"pick", 0x26CF, ground},     {"rose", 0x1F339, ground},
        {"spider", 0x1F577, branch},     {"urn", 0x26B1, ground},      {"vase", 0x1F3FA, ground},
        {"key", 0x1F5DD, ground},        {"bell", 0x1F514, branch},     {"hat", 0x1F3A9, ground},
        {"cat", 0x1F408, ground},       {"wilted", 0x1F940, ground},   {"pumpkin", 0x1F383, ground},
        {"torch", 0x1F526, ground},      {"rat", 0x1F400, ground},
        {"chain", 0x26D3, ground},       {"snake", 0x1F40D, ground},   {"worm", 0x1FAB1, ground},   {"broom", 0x1F9F9, ground},   {"bat", 0x1F987, sky},
        {"scroll", 0x1F4DC, ground},     {"pot", 0x1F372, ground},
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
    // A flat rock at the water's edge.
    cairo_save(cr);
    cairo_move_to(cr, 6, 660);
    cairo_curve_to(cr, 6, 610, 40, 584, 120, 582);
    cairo_curve_to(cr, 190, 580, 236, 610, 244, 662);
    cairo_close_path(cr);
    cairo_clip(cr);
    paint::verticalGradient(cr, 0, 576, 250, 90, hx(0xA89480), hx(0x4A3C34));
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, 30 + i * 45, 600 + (i % 2) * 10);
        cairo_line_to(cr, 50 + i * 45, 650);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    b.depthRect(10, 576, 230, 74, 0.45);
    const int rock = b.addShelf(40, 210, 586, 140, 0.45, 0.9);
    const int sea = b.addGround(140, 590, 420, 530, 0.2, 0.35, 0.3, 0.4);
    const int beach = b.addGround(16, 712, 670, 990, 0.5, 0.95, 0.85, 1.12);
    const int sky = b.addAir(180, 40, 560, 300, 0.05);
    room::finish(b, 0.35);
    b.light = hx(0xFFF6E0);
    b.lightAmount = 0.08;
    b.shadow = Colour(0.35, 0.22, 0.1, 0.45);
    b.unit = 21;
    b.sizeExponent = 0.45;
    b.place({
        {"boat", 0x26F5, sea},        {"dolphin", 0x1F42C, sea},   {"whale", 0x1F433, sea},
        {"hat", 0x1F452, beach},     {"crab", 0x1F980, rock},    
        {"jellyfish", 0x1FABC, beach},  {"lifebuoy", 0x1F6DF, beach},   {"bucket", 0x1FAA3, beach},
        {"ball", 0x1F3D0, beach},      {"lotion", 0x1F9F4, beach},   {"sunglasses", 0x1F576, beach},
        {"parasol", 0x2602, beach},  {"coral", 0x1FAB8, beach},   {"octopus", 0x1F419, beach},
        {"turtle", 0x1F422, beach},   {"gull", 0x1F54A, sky},  
        {"seal", 0x1F9AD, beach},     {"flipflop", 0x1FA74, beach}, {"rod", 0x1F3A3, beach},
        {"castle", 0x1F3F0, beach},   {"icecream", 0x1F366, beach}, {"coconut", 0x1F965, beach},
        {"pineapple", 0x1F34D, beach}, {"watermelon", 0x1F349, beach}, {"shell", 0x1F41A, rock},
        {"kite", 0x1FA81, sky},       {"parrot", 0x1F99C, beach},  {"squid", 0x1F991, beach},
        {"bird", 0x1F426, sky},        {"lobster", 0x1F99E, beach},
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
    // The grass first, so that the table and its cloth stand on it rather than under it.
    tufts(b, 520, 990, hx(0x4A9A3A), 260);
    const int tbl = room::table(b, s, 60, 668, 700, &cloth);
    const int lawn = b.addGround(16, 712, 820, 990, 0.78, 0.95, 0.9, 1.12);
    const int air = b.addAir(30, 120, 700, 320, 0.1);
    const int hedge = b.addShelf(20, 708, 520, 140, 0.32);
    room::finish(b, 0.3);
    b.light = hx(0xFFF0F0);
    b.lightAmount = 0.06;
    b.shadow = Colour(0.1, 0.25, 0.08, 0.5);
    b.unit = 22;
    b.sizeExponent = 0.42;
    b.place({
        {"teapot", 0x1FAD6, tbl},     {"cup", 0x2615, tbl},          {"cake", 0x1F370, tbl},
        {"cupcake", 0x1F9C1, tbl},    {"sandwich", 0x1F96A, tbl},    {"pie", 0x1F967, tbl},
        {"birthday", 0x1F382, tbl},   {"croissant", 0x1F950, tbl},   {"lemon", 0x1F34B, tbl},
        {"teacup", 0x1F375, tbl},     {"flower", 0x1F338, hedge},    {"tulip", 0x1F337, hedge},
        {"hibiscus", 0x1F33A, hedge}, {"rose", 0x1F339, hedge},      {"bird", 0x1F426, hedge},
        {"rabbit", 0x1F407, lawn},    {"hat", 0x1F452, lawn},        {"ribbon", 0x1F380, lawn},
        {"sunflower", 0x1F33B, lawn}, {"daisy", 0x1F33C, lawn},      {"basket", 0x1F9FA, lawn},
        {"dog", 0x1F415, lawn},       {"peach", 0x1F351, lawn},      {"gift", 0x1F381, lawn},
        {"milk", 0x1F95B, lawn},      {"honey", 0x1F36F, lawn},      {"cherries", 0x1F352, lawn},
        {"cookie", 0x1F36A, lawn},    {"butterfly", 0x1F98B, air},   {"balloon", 0x1F388, air},
        {"kite", 0x1FA81, air},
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
    const int rail = fence(b, 600, hx(0x8A6A5A));
    // Snow lying on the fence's top rail.
    for (double x = 0; x < SCENE_W; x += 14) {
        cairo_arc(cr, x, 606, 9, M_PI, 2 * M_PI);
        hx(0xF4F6FF).use(cr);
        cairo_fill(cr);
    }
    const int field = b.addGround(16, 712, 690, 990, 0.5, 0.95, 0.85, 1.15);
    const int sky = b.addAir(30, 40, 700, 300, 0.05);
    room::finish(b, 0.4);
    b.light = hx(0xFFE4EC);
    b.lightAmount = 0.1;
    b.shadow = Colour(0.3, 0.35, 0.6, 0.45);
    b.unit = 18;
    b.sizeExponent = 0.45;
    b.place({
        {"bird", 0x1F426, rail},      {"lantern", 0x1F3EE, rail},    {"candle", 0x1F56F, rail},
        {"mitten", 0x1F9E4, rail},    {"cocoa", 0x2615, rail},       {"owl", 0x1F989, rail},
        {"snowman", 0x26C4, field},   {"scarf", 0x1F9E3, field},     {"sled", 0x1F6F7, field},
        {"gift", 0x1F381, field},     {"bell", 0x1F514, field},      {"lollipop", 0x1F36D, field},
        {"tree", 0x1F384, field},     {"deer", 0x1F98C, field},      {"coat", 0x1F9E5, field},
        {"boot", 0x1F97E, field},     {"skates", 0x26F8, field},     {"cookie", 0x1F36A, field},
        {"rabbit", 0x1F407, field},   {"teddy", 0x1F9F8, field},     {"mailbox", 0x1F4EE, field},
        {"pretzel", 0x1F968, field},  {"ribbon", 0x1F380, field},    {"penguin", 0x1F427, field},
        {"hat", 0x1F3A9, field},      {"dog", 0x1F415, field},       {"squirrel", 0x1F43F, field},
        {"sock", 0x1F9E6, field},     {"star", 0x2B50, sky},         {"moon", 0x1F319, sky},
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
    const int air = b.addAir(40, 60, 700, 420, 0.2, 1.1);
    room::finish(b, 0.55);
    b.light = hx(0xD8FFD0);
    b.lightAmount = 0.12;
    b.shadow = Colour(0.02, 0.1, 0.02, 0.55);
    b.unit = 19;
    b.sizeExponent = 0.45;
    b.place({
        {"mushroom", 0x1F344, ground}, {"mushroom", 0x1F344, ground}, {"deer", 0x1F98C, ground},
        {"squirrel", 0x1F43F, ground}, {"leaf", 0x1F343, ground},     {"daisy", 0x1F33C, ground},
        {"wand", 0x1FA84, ground},     {"hedgehog", 0x1F994, ground}, {"badger", 0x1F9A1, ground},
        {"rose", 0x1F339, ground},   {"herb", 0x1F33F, ground},     {"rabbit", 0x1F407, ground},
        {"log", 0x1FAB5, ground},      {"rock", 0x1FAA8, ground},     {"crystal", 0x1F48E, ground, 8},
        {"lantern", 0x1F3EE, ground},  {"tulip", 0x1F337, ground},    {"feather", 0x1FAB6, ground},
        {"seedling", 0x1F331, ground}, {"skunk", 0x1F9A8, ground},    {"beaver", 0x1F9AB, ground},
        {"lizard", 0x1F98E, ground},   {"dragon", 0x1F409, ground},   {"nest", 0x1FABA, ground},
        {"maple", 0x1F341, ground},    {"flower", 0x1F33A, ground},   {"owl", 0x1F989, air},
        {"butterfly", 0x1F98B, air},   {"bird", 0x1F426, air},        {"fairy", 0x1F9DA, air},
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
    const int back = room::shelf(b, s, 30, 698, 480, 150);
    const Colour cloth = hx(0x6A8A3A);
    const int front = room::table(b, s, 6, 722, 700, &cloth);
    const int street = b.addGround(16, 712, 880, 990, 0.85, 0.95, 0.95, 1.05);
    const int rail = b.addRail(50, 680, 262, 0.5, 0.95);
    room::finish(b, 0.45);
    b.light = hx(0xFFE0B0);
    b.lightAmount = 0.1;
    b.unit = 21.5;
    b.sizeExponent = 0.42;
    b.place({
        {"wheat", 0x1F33E, rail},     {"corn", 0x1F33D, rail},      
        {"pepper", 0x1F336, rail},    {"lantern", 0x1F3EE, rail},   {"apple", 0x1F34E, back},
        {"pear", 0x1F350, back},      {"grapes", 0x1F347, back},    {"jar", 0x1FAD9, back},
        {"honey", 0x1F36F, back},     {"melon", 0x1F348, back},     {"orange", 0x1F34A, back},
        {"lemon", 0x1F34B, back},     {"bread", 0x1F35E, front},    {"cheese", 0x1F9C0, front},
        {"baguette", 0x1F956, front}, {"pie", 0x1F967, front},      {"croissant", 0x1F950, front},
        {"tomato", 0x1F345, front},   {"aubergine", 0x1F346, front}, {"scale", 0x2696, front},
        {"basket", 0x1F9FA, street},  {"potato", 0x1F954, street},  {"cabbage", 0x1F96C, street},
        {"carrot", 0x1F955, street},  {"crate", 0x1F4E6, street},   {"milk", 0x1F95B, street},
        {"dog", 0x1F415, street},     {"pumpkin", 0x1F383, street}, {"sunflower", 0x1F33B, street},
        {"broccoli", 0x1F966, street},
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
    // A plank jetty running out over the water from the left shore.
    for (int k = 0; k < 7; ++k) {
        cairo_rectangle(cr, 40 + k * 62, 690, 12, 60);
        hx(0x2A1E16).use(cr);
        cairo_fill(cr);
    }
    paint::wood(cr, 10, 672, 440, 22, hx(0x6A5040), b.seed("jetty"), false, 0);
    paint::verticalGradient(cr, 10, 690, 440, 8, Colour(0, 0, 0, 0.45), Colour(0, 0, 0, 0));
    b.depthRect(10, 672, 440, 80, 0.55);
    const int jetty = b.addShelf(20, 440, 676, 220, 0.55, 0.92);
    const int lake = b.addGround(460, 712, 470, 690, 0.3, 0.5, 0.55, 0.8);
    const int shoreBand = b.addGround(16, 712, 770, 990, 0.65, 0.95, 0.85, 1.1);
    const int sky = b.addAir(40, 230, 700, 380, 0.08);
    room::finish(b, 0.55);
    b.light = hx(0xC8D8FF);
    b.lightAmount = 0.2;
    b.unit = 20;
    b.sizeExponent = 0.42;
    b.place({
        {"canoe", 0x1F6F6, lake},      {"swan", 0x1F9A2, lake},       {"duck", 0x1F986, lake},
        {"lily", 0x1FAB7, lake},       {"turtle", 0x1F422, lake},     {"otter", 0x1F9A6, lake},
        {"rod", 0x1F3A3, jetty},       {"bucket", 0x1FAA3, jetty},    {"lantern", 0x1F3EE, jetty},
        {"lily", 0x1FAB7, lake},       {"reed", 0x1F33E, shoreBand},     {"tent", 0x26FA, shoreBand},
        {"fire", 0x1F525, shoreBand},  {"log", 0x1FAB5, shoreBand},   {"basket", 0x1F9FA, shoreBand},
        {"star", 0x2B50, sky},  {"rabbit", 0x1F407, shoreBand}, {"kettle", 0x1FAD6, shoreBand},
        {"banjo", 0x1FA95, shoreBand}, {"beaver", 0x1F9AB, shoreBand}, {"reed", 0x1F33E, shoreBand},
        {"backpack", 0x1F392, shoreBand}, {"goose", 0x1FABF, shoreBand}, {"map", 0x1F5FA, shoreBand},
        {"compass", 0x1F9ED, shoreBand}, {"comet", 0x2604, sky}, {"mug", 0x2615, shoreBand},
        {"fish", 0x1F41F, jetty},      {"owl", 0x1F989, sky},         {"bat", 0x1F987, sky},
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
    // A prize booth in front of the tents, its counter lined with prizes.
    room::Style booth;
    booth.wood = hx(0x8A3A5A);
    booth.floorY = 860;
    const Colour stripe = hx(0xF4D040);
    const int counter = room::table(b, booth, 400, 722, 720, &stripe);
    const int ground = b.addGround(16, 712, 660, 990, 0.5, 0.95, 0.8, 1.1);
    const int sky = b.addAir(440, 120, 710, 420, 0.08);
    room::finish(b, 0.5);
    b.light = hx(0xFFD8F0);
    b.lightAmount = 0.1;
    b.unit = 24;
    b.sizeExponent = 0.4;
    b.place({
        {"balloon", 0x1F388, sky},     {"star", 0x2B50, sky},         {"rocket", 0x1F680, sky},
        {"kite", 0x1FA81, sky},        {"teddy", 0x1F9F8, counter},   {"trophy", 0x1F3C6, counter},
        {"medal", 0x1F3C5, counter},   {"crown", 0x1F451, ground},   {"gift", 0x1F381, counter},
        {"duck", 0x1F986, ground, 20}, {"ticket", 0x1F39F, ground},  {"popcorn", 0x1F37F, ground},
        {"lollipop", 0x1F36D, ground}, {"mask", 0x1F3AD, ground},     {"drum", 0x1F941, ground},
        {"target", 0x1F3AF, ground},   {"pinata", 0x1FA85, ground},   {"trumpet", 0x1F3BA, ground},
        {"hotdog", 0x1F32D, ground},   {"icecream", 0x1F366, ground}, {"soda", 0x1F964, ground},
        {"wand", 0x1FA84, ground},     {"hat", 0x1F3A9, ground},      {"bowling", 0x1F3B3, ground},
        {"pretzel", 0x1F968, ground},  {"popper", 0x1F389, ground},   {"firecracker", 0x1F9E8, ground},
        {"donut", 0x1F369, ground},    {"cupcake", 0x1F9C1, ground},  {"slot", 0x1F3B0, ground},
    });
    b.addGhost("wisp", decor::wisp(b.seed("wisp"), 600, 300, 50, hx(0xFF90E0)));
    b.setForeground(decor::bunting(b.seed("bunting"), 110, 30));
    b.block({0, 100, SCENE_W, 80});
}

}  // namespace artgen::scenes
