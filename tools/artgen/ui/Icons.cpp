#include "ui/Icons.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "ui/Draw.h"

namespace artgen::ui {

namespace {

constexpr double PI = M_PI;

// A round button with a white glyph in it.
Image button(int a_size, const std::function<void(cairo_t*, double, double, double)>& a_glyph,
             Colour a_base = palette::TEAL) {
    Canvas c(a_size, a_size);
    const double r = roundBacking(c, a_base);
    const double m = a_size / 2.0;
    glyph(
        c, [&](cairo_t* cr) { a_glyph(cr, m, m, r); }, a_size * 0.022);
    return c.image();
}

void housePath(cairo_t* cr, double cx, double cy, double r) {
    const double s = r * 0.62;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s * 1.0);
    cairo_line_to(cr, cx + s * 1.05, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.75, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.75, cy + s * 0.85);
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.85);
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.85);
    cairo_line_to(cr, cx - s * 0.75, cy + s * 0.85);
    cairo_line_to(cr, cx - s * 0.75, cy - s * 0.05);
    cairo_line_to(cr, cx - s * 1.05, cy - s * 0.05);
    cairo_close_path(cr);
}

void speakerPath(cairo_t* cr, double cx, double cy, double r) {
    const double s = r * 0.5;
    const double x = cx - s * 0.55;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - s * 0.75, cy - s * 0.38);
    cairo_line_to(cr, x - s * 0.2, cy - s * 0.38);
    cairo_line_to(cr, x + s * 0.45, cy - s * 0.95);
    cairo_line_to(cr, x + s * 0.45, cy + s * 0.95);
    cairo_line_to(cr, x - s * 0.2, cy + s * 0.38);
    cairo_line_to(cr, x - s * 0.75, cy + s * 0.38);
    cairo_close_path(cr);
}

// A stroked arc turned into a filled outline (so the glyph look applies to it).
void arcBand(cairo_t* cr, double cx, double cy, double radius, double width, double a0, double a1) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius + width / 2, a0, a1);
    cairo_arc_negative(cr, cx, cy, radius - width / 2, a1, a0);
    cairo_close_path(cr);
}

// A straight bar with round ends from (x0, y0) to (x1, y1).
void barPath(cairo_t* cr, double x0, double y0, double x1, double y1, double w) {
    const double a = std::atan2(y1 - y0, x1 - x0), r = w / 2;
    cairo_new_sub_path(cr);
    // Wound the same way as cairo's arcs and rectangles, so overlapping parts of a glyph unite.
    cairo_arc(cr, x1, y1, r, a - PI / 2, a + PI / 2);
    cairo_arc(cr, x0, y0, r, a + PI / 2, a + 3 * PI / 2);
    cairo_close_path(cr);
}

void notePath(cairo_t* cr, double cx, double cy, double s) {
    // Two beamed quavers.
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.45, cy + s * 0.55);
    cairo_scale(cr, s * 0.28, s * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + s * 0.45, cy + s * 0.4);
    cairo_scale(cr, s * 0.28, s * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    const double w = s * 0.12;
    cairo_rectangle(cr, cx - s * 0.45 + s * 0.16, cy - s * 0.55, w, s * 1.1);
    cairo_rectangle(cr, cx + s * 0.45 + s * 0.16, cy - s * 0.7, w, s * 1.1);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - s * 0.29, cy - s * 0.55);
    cairo_line_to(cr, cx + s * 0.73, cy - s * 0.7);
    cairo_line_to(cr, cx + s * 0.73, cy - s * 0.45);
    cairo_line_to(cr, cx - s * 0.29, cy - s * 0.3);
    cairo_close_path(cr);
}

Image modeMark(int a_size, const std::function<void(cairo_t*, double, double, double)>& a_glyph, Colour a_base) {
    return button(a_size, a_glyph, a_base);
}

} // namespace

Image drawPumpkin(int a_w, int a_h, bool a_face) {
    Canvas c(a_w, a_h);
    cairo_t* cr = c.cr();
    const double cx = a_w / 2.0, cy = a_h * 0.56, rx = a_w * 0.44, ry = a_h * 0.38;
    auto body = [&](cairo_t* k) {
        cairo_save(k);
        cairo_translate(k, cx, cy);
        cairo_scale(k, rx, ry);
        cairo_arc(k, 0, 0, 1, 0, 2 * PI);
        cairo_restore(k);
    };
    dropShadow(c, body, 0, a_w * 0.01, a_h * 0.03, a_w * 0.02, 0.5);
    // Stem.
    cairo_move_to(cr, cx - a_w * 0.04, cy - ry * 0.85);
    cairo_curve_to(cr, cx - a_w * 0.05, cy - ry * 1.2, cx + a_w * 0.02, cy - ry * 1.45, cx + a_w * 0.1, cy - ry * 1.4);
    cairo_line_to(cr, cx + a_w * 0.1, cy - ry * 1.25);
    cairo_curve_to(cr, cx + a_w * 0.05, cy - ry * 1.2, cx + a_w * 0.04, cy - ry * 1.05, cx + a_w * 0.05,
                   cy - ry * 0.85);
    cairo_close_path(cr);
    Colour::hex(0x4E7A2A).use(cr);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, a_w * 0.012);
    Colour::hex(0x24381A).use(cr);
    cairo_stroke(cr);
    // Ribs: overlapping ellipses from the outside in, each lit from the upper left.
    const double ribs[] = {-0.62, 0.62, -0.33, 0.33, 0.0};
    for (double o : ribs) {
        const double w = rx * (o == 0.0 ? 0.42 : 0.5);
        cairo_save(cr);
        cairo_translate(cr, cx + o * rx * 0.75, cy);
        cairo_scale(cr, w, ry * (1.0 - std::fabs(o) * 0.08));
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx + o * rx * 0.7 - w * 0.3, cy - ry * 0.45, ry * 0.1,
                                                         cx + o * rx * 0.75, cy, ry * 1.05);
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.72, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 0.55, 0.95, 0.48, 0.08);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.25, 0.04);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, a_w * 0.01);
        cairo_set_source_rgba(cr, 0.4, 0.15, 0.02, 0.8);
        cairo_stroke(cr);
    }
    body(cr);
    cairo_set_line_width(cr, a_w * 0.018);
    Colour::hex(0x4A1E05).use(cr);
    cairo_stroke(cr);
    if (a_face) {
        // A friendly lantern face glowing from inside.
        auto face = [&](cairo_t* k) {
            // eyes
            for (int s : {-1, 1}) {
                cairo_new_sub_path(k);
                cairo_move_to(k, cx + s * rx * 0.42, cy - ry * 0.38);
                cairo_line_to(k, cx + s * rx * 0.18, cy - ry * 0.02);
                cairo_line_to(k, cx + s * rx * 0.62, cy - ry * 0.02);
                cairo_close_path(k);
            }
            // nose
            cairo_new_sub_path(k);
            cairo_move_to(k, cx, cy + ry * 0.02);
            cairo_line_to(k, cx - rx * 0.08, cy + ry * 0.18);
            cairo_line_to(k, cx + rx * 0.08, cy + ry * 0.18);
            cairo_close_path(k);
            // grin with two teeth
            cairo_new_sub_path(k);
            cairo_move_to(k, cx - rx * 0.6, cy + ry * 0.28);
            cairo_curve_to(k, cx - rx * 0.3, cy + ry * 0.75, cx + rx * 0.3, cy + ry * 0.75, cx + rx * 0.6,
                           cy + ry * 0.28);
            cairo_line_to(k, cx + rx * 0.3, cy + ry * 0.4);
            cairo_line_to(k, cx + rx * 0.22, cy + ry * 0.3);
            cairo_line_to(k, cx + rx * 0.12, cy + ry * 0.43);
            cairo_line_to(k, cx - rx * 0.12, cy + ry * 0.43);
            cairo_line_to(k, cx - rx * 0.22, cy + ry * 0.3);
            cairo_line_to(k, cx - rx * 0.3, cy + ry * 0.4);
            cairo_close_path(k);
        };
        face(cr);
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy + ry * 0.1, 0, cx, cy + ry * 0.1, rx * 0.7);
        cairo_pattern_add_color_stop_rgb(glow, 0, 1.0, 0.97, 0.6);
        cairo_pattern_add_color_stop_rgb(glow, 1, 1.0, 0.7, 0.1);
        cairo_set_source(cr, glow);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(glow);
        cairo_set_line_width(cr, a_w * 0.012);
        Colour::hex(0x4A1E05).use(cr);
        cairo_stroke(cr);
    }
    return c.image();
}

std::vector<NamedImage> drawIcons() {
    std::vector<NamedImage> out;
    out.emplace_back("home",
                     button(88, [](cairo_t* cr, double x, double y, double r) { housePath(cr, x, y + r * 0.05, r); }));
    out.emplace_back("button_pause", button(200, [](cairo_t* cr, double x, double y, double r) {
                         roundedRect(cr, x - r * 0.42, y - r * 0.48, r * 0.3, r * 0.96, r * 0.08);
                         roundedRect(cr, x + r * 0.12, y - r * 0.48, r * 0.3, r * 0.96, r * 0.08);
                     }));
    auto play = [](cairo_t* cr, double x, double y, double r) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - r * 0.3, y - r * 0.52);
        cairo_line_to(cr, x + r * 0.55, y);
        cairo_line_to(cr, x - r * 0.3, y + r * 0.52);
        cairo_close_path(cr);
    };
    out.emplace_back("button_play", button(200, play));
    out.emplace_back("play2", button(108, play, palette::MAGENTA));
    out.emplace_back("mute_none", button(200, [](cairo_t* cr, double x, double y, double r) {
                         speakerPath(cr, x, y, r);
                         arcBand(cr, x - r * 0.2, y, r * 0.42, r * 0.1, -0.8, 0.8);
                         arcBand(cr, x - r * 0.2, y, r * 0.66, r * 0.1, -0.85, 0.85);
                     }));
    {
        // Music off: the notes, and a slash drawn over them as its own glyph so its outline parts them.
        Canvas c(200, 200);
        const double r = roundBacking(c);
        glyph(
            c, [&](cairo_t* cr) { notePath(cr, 100, 100, r * 0.62); }, 200 * 0.022);
        glyph(
            c,
            [&](cairo_t* cr) { barPath(cr, 100 - r * 0.55, 100 - r * 0.55, 100 + r * 0.55, 100 + r * 0.55, r * 0.13); },
            200 * 0.022);
        out.emplace_back("mute_sfx", c.image());
    }
    out.emplace_back("mute_all", button(200, [](cairo_t* cr, double x, double y, double r) {
                         speakerPath(cr, x, y, r);
                         barPath(cr, x + r * 0.12, y - r * 0.25, x + r * 0.6, y + r * 0.25, r * 0.12);
                         barPath(cr, x + r * 0.12, y + r * 0.25, x + r * 0.6, y - r * 0.25, r * 0.12);
                     }));
    out.emplace_back("close", button(
                                  100,
                                  [](cairo_t* cr, double x, double y, double r) {
                                      barPath(cr, x - r * 0.4, y - r * 0.4, x + r * 0.4, y + r * 0.4, r * 0.24);
                                      barPath(cr, x - r * 0.4, y + r * 0.4, x + r * 0.4, y - r * 0.4, r * 0.24);
                                  },
                                  palette::MAGENTA));
    out.emplace_back("zoom", button(88, [](cairo_t* cr, double x, double y, double r) {
                         arcBand(cr, x - r * 0.12, y - r * 0.12, r * 0.32, r * 0.14, 0, 2 * PI);
                         barPath(cr, x + r * 0.14, y + r * 0.14, x + r * 0.5, y + r * 0.5, r * 0.2);
                     }));
    // Lock: a padlock glyph on its own, larger.
    {
        Canvas c(112, 128);
        glyph(
            c,
            [](cairo_t* cr) {
                cairo_scale(cr, 112.0 / 150, 128.0 / 170);
                arcBand(cr, 75, 70, 34, 14, PI, 2 * PI);
                cairo_rectangle(cr, 34, 66, 14, 10);
                cairo_rectangle(cr, 102, 66, 14, 10);
                roundedRect(cr, 28, 74, 94, 74, 14);
            },
            4.0, Colour::hex(0xFFE9A8));
        cairo_t* cr = c.cr();
        cairo_scale(cr, 112.0 / 150, 128.0 / 170);
        cairo_arc(cr, 75, 104, 9, 0, 2 * PI);
        cairo_move_to(cr, 70, 106);
        cairo_line_to(cr, 80, 106);
        cairo_line_to(cr, 78, 128);
        cairo_line_to(cr, 72, 128);
        cairo_close_path(cr);
        palette::TEAL_DARK.lighter(-0.3).use(cr);
        cairo_fill(cr);
        out.emplace_back("lock", c.image());
    }
    // Heart-window entry icons.
    {
        Canvas c(96, 96);
        glyph(
            c, [](cairo_t* cr) { starPath(cr, 48, 50, 40, 17); }, 3.0, Colour::hex(0xFFE27A));
        out.emplace_back("rate", c.image());
    }
    {
        Canvas c(96, 96);
        glyph(
            c, [](cairo_t* cr) { roundedRect(cr, 10, 22, 76, 54, 8); }, 3.0);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 14, 27);
        cairo_line_to(cr, 48, 54);
        cairo_line_to(cr, 82, 27);
        cairo_set_line_width(cr, 4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        palette::TEAL_DARK.lighter(-0.25).use(cr);
        cairo_stroke(cr);
        out.emplace_back("mail", c.image());
    }
    {
        Canvas c(96, 96);
        glyph(
            c,
            [](cairo_t* cr) {
                barPath(cr, 28, 48, 68, 24, 7);
                barPath(cr, 28, 48, 68, 72, 7);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 26, 48, 13, 0, 2 * PI);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 70, 23, 13, 0, 2 * PI);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 70, 73, 13, 0, 2 * PI);
            },
            3.0);
        out.emplace_back("share", c.image());
    }
    // The social page icon: our own speech bubble with a heart, on a round backing.
    {
        Canvas c(96, 96);
        const double r = roundBacking(c, Colour::hex(0x4C7BD9));
        glyph(
            c,
            [&](cairo_t* cr) {
                const double x = 48, y = 45;
                roundedRect(cr, x - r * 0.6, y - r * 0.48, r * 1.2, r * 0.85, r * 0.28);
                cairo_new_sub_path(cr);
                cairo_move_to(cr, x - r * 0.3, y + r * 0.3);
                cairo_line_to(cr, x - r * 0.42, y + r * 0.68);
                cairo_line_to(cr, x - r * 0.02, y + r * 0.33);
                cairo_close_path(cr);
            },
            2.2);
        cairo_t* cr = c.cr();
        heartPath(cr, 48, 43, r * 0.62);
        palette::MAGENTA.use(cr);
        cairo_fill(cr);
        out.emplace_back("facebook", c.image());
    }
    // Mode marks on the level thumbnails.
    out.emplace_back("blackwhite", modeMark(
                                       96,
                                       [](cairo_t* cr, double x, double y, double r) {
                                           arcBand(cr, x, y, r * 0.5, r * 0.14, 0, 2 * PI);
                                           cairo_new_sub_path(cr);
                                           cairo_arc(cr, x, y, r * 0.43, -PI / 2, PI / 2);
                                           cairo_close_path(cr);
                                       },
                                       Colour::hex(0x555555)));
    out.emplace_back("mirror", modeMark(
                                   96,
                                   [](cairo_t* cr, double x, double y, double r) {
                                       cairo_new_sub_path(cr);
                                       cairo_move_to(cr, x - r * 0.12, y - r * 0.5);
                                       cairo_line_to(cr, x - r * 0.12, y + r * 0.42);
                                       cairo_line_to(cr, x - r * 0.62, y + r * 0.42);
                                       cairo_close_path(cr);
                                       cairo_new_sub_path(cr);
                                       cairo_move_to(cr, x + r * 0.12, y - r * 0.5);
                                       cairo_line_to(cr, x + r * 0.12, y + r * 0.42);
                                       cairo_line_to(cr, x + r * 0.62, y + r * 0.42);
                                       cairo_close_path(cr);
                                   },
                                   Colour::hex(0x3F7FBF)));
    out.emplace_back("timed", modeMark(
                                  96,
                                  [](cairo_t* cr, double x, double y, double r) {
                                      arcBand(cr, x, y + r * 0.08, r * 0.45, r * 0.13, 0, 2 * PI);
                                      roundedRect(cr, x - r * 0.12, y - r * 0.72, r * 0.24, r * 0.16, r * 0.05);
                                      barPath(cr, x, y + r * 0.08, x, y - r * 0.22, r * 0.1);
                                      barPath(cr, x, y + r * 0.08, x + r * 0.2, y + r * 0.18, r * 0.1);
                                  },
                                  Colour::hex(0xD9822B)));
    // The pumpkin in a clear margin, a little deeper below it. The prize card and the pumpkin offer
    // fit it by its height, so the margin keeps it clear of CLAIM on the card and of most of the
    // offer's price strip; the round screen's icon sizes it by its width, where it stays all but
    // centred in its ring and no taller than the ring.
    {
        Canvas c(480, 525);
        c.drawImage(drawPumpkin(440, 385, true), 20, 60);
        out.emplace_back("pumpkin_button", c.image());
    }
    // Bones: two crossed bones with a little skull-free friendliness.
    {
        Canvas c(220, 200); // an empty band below, clear of the prize card's CLAIM
        auto bone = [](cairo_t* cr, double x0, double y0, double x1, double y1) {
            barPath(cr, x0, y0, x1, y1, 22);
            const double a = std::atan2(y1 - y0, x1 - x0), n = a + PI / 2;
            for (double t : {0.0, 1.0}) {
                const double x = t ? x1 : x0, y = t ? y1 : y0;
                for (int s : {-1, 1}) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x + s * 13 * std::cos(n) + (t ? 4 : -4) * std::cos(a),
                              y + s * 13 * std::sin(n) + (t ? 4 : -4) * std::sin(a), 16, 0, 2 * PI);
                }
            }
        };
        glyph(
            c,
            [&](cairo_t* cr) {
                bone(cr, 45, 40, 175, 130);
                bone(cr, 45, 130, 175, 40);
            },
            3.5, Colour::hex(0xF3EBD6));
        out.emplace_back("bones", c.image());
    }
    // Finger: a pointing hand for the zoom tutorial, the index finger up, the others curled into the
    // palm and the thumb folded across them.
    {
        Canvas c(128, 170);
        const Colour skin = Colour::hex(0xFFF1E6);
        glyph(
            c,
            [](cairo_t* cr) {
                roundedRect(cr, 40, 8, 30, 100, 15);                                      // index finger
                roundedRect(cr, 30, 74, 76, 86, 24);                                      // palm
                for (int i = 0; i < 3; ++i) roundedRect(cr, 64, 70 + i * 24, 42, 28, 13); // curled fingers
                cairo_new_sub_path(cr);                                                   // thumb
                cairo_save(cr);
                cairo_translate(cr, 50, 118);
                cairo_rotate(cr, -0.45);
                roundedRect(cr, -30, -13, 60, 26, 13);
                cairo_restore(cr);
            },
            4.0, skin);
        cairo_t* cr = c.cr();
        // Creases between the curled fingers, the thumb's edge and the fingernail.
        const Colour ink = palette::TEAL_DARK.lighter(-0.25);
        ink.use(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 1; i < 3; ++i) {
            cairo_move_to(cr, 72, 70 + i * 24);
            cairo_line_to(cr, 100, 70 + i * 24);
            cairo_stroke(cr);
        }
        cairo_save(cr);
        cairo_translate(cr, 50, 118);
        cairo_rotate(cr, -0.45);
        roundedRect(cr, -30, -13, 60, 26, 13);
        cairo_restore(cr);
        cairo_stroke(cr);
        roundedRect(cr, 46, 14, 18, 20, 8);
        cairo_set_source_rgba(cr, 0.93, 0.78, 0.78, 0.9);
        cairo_fill(cr);
        out.emplace_back("finger", c.image());
    }
    return out;
}

std::vector<NamedImage> drawEffects() {
    std::vector<NamedImage> out;
    {
        Canvas c(128, 128);
        cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 0, 64, 64, 63);
        for (int i = 0; i <= 16; ++i) {
            const double t = i / 16.0;
            // A full core with a soft rim: small, it reads as a dot (the done mark on a level icon);
            // grown large and tinted black, it covers the screen for a scene switch.
            const double u = std::clamp((t - 0.2) / 0.8, 0.0, 1.0);
            cairo_pattern_add_color_stop_rgba(p, t, 1, 1, 1, 1 - u * u * (3 - 2 * u));
        }
        cairo_set_source(c.cr(), p);
        cairo_paint(c.cr());
        cairo_pattern_destroy(p);
        out.emplace_back("blast", c.image());
    }
    {
        Canvas c(128, 128);
        cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 0, 64, 64, 63);
        for (int i = 0; i <= 24; ++i) {
            const double t = i / 24.0;
            const double d = (t - 0.72) / 0.16;
            cairo_pattern_add_color_stop_rgba(p, t, 1, 1, 1, std::exp(-d * d) * (t < 1 ? 1 : 0));
        }
        cairo_set_source(c.cr(), p);
        cairo_paint(c.cr());
        cairo_pattern_destroy(p);
        out.emplace_back("blastring", c.image());
    }
    {
        // A clean white ring with a thin dark edge on both sides, readable on any picture. Drawn at
        // 156 wide around a 120-wide round thumbnail, its inner dark edge (radius 60 of 80) lies just
        // over the thumbnail's rim, so no gap shows between picture and ring.
        Canvas c(160, 160);
        cairo_t* cr = c.cr();
        cairo_arc(cr, 80, 80, 68.5, 0, 2 * PI);
        cairo_set_line_width(cr, 17);
        cairo_set_source_rgba(cr, 0.07, 0.2, 0.2, 0.55);
        cairo_stroke(cr);
        cairo_arc(cr, 80, 80, 68.5, 0, 2 * PI);
        cairo_set_line_width(cr, 13);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_stroke(cr);
        out.emplace_back("circle", c.image());
    }
    {
        Canvas c(32, 32);
        cairo_pattern_t* p = cairo_pattern_create_radial(16, 16, 0, 16, 16, 15.5);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(c.cr(), p);
        cairo_paint(c.cr());
        cairo_pattern_destroy(p);
        out.emplace_back("particle", c.image());
    }
    {
        // A soft tongue of flame, hot yellow core to orange edge, fading at the tip.
        Canvas c(64, 64);
        cairo_t* cr = c.cr();
        auto flame = [&](double s) {
            cairo_new_path(cr);
            cairo_move_to(cr, 32, 60 - 56 * s);
            cairo_curve_to(cr, 32 + 22 * s, 60 - 30 * s, 32 + 24 * s, 58, 32, 58);
            cairo_curve_to(cr, 32 - 24 * s, 58, 32 - 22 * s, 60 - 30 * s, 32, 60 - 56 * s);
            cairo_close_path(cr);
        };
        Canvas soft(64, 64);
        cairo_t* s = soft.cr();
        cairo_move_to(s, 32, 6);
        cairo_curve_to(s, 54, 30, 56, 58, 32, 58);
        cairo_curve_to(s, 8, 58, 10, 30, 32, 6);
        cairo_set_source_rgba(s, 1, 0.45, 0.05, 0.9);
        cairo_fill(s);
        c.drawImage(soft.image().blurred(4), 0, 0);
        flame(0.75);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 14, 0, 58);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.6, 0.1, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.8, 0.3, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.98, 0.8, 1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        out.emplace_back("fire", c.image());
    }
    return out;
}

Image drawBarFiller() {
    // Drawn over the tile's own translucent frame (a black square with a lighter inset), in the same
    // quiet white: a fine inner border with curled corners and, in the middle, a crescent moon with a
    // star, so an empty tile reads as a decorated panel of the bar rather than a missing button.
    const int S = 300;
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto ornament = [&](cairo_t* k) {
        roundedRect(k, 44, 44, S - 88, S - 88, 26);
        // Curls at the corners, turning inwards.
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                const double x = S / 2.0 + sx * 88, y = S / 2.0 + sy * 88;
                cairo_new_sub_path(k);
                cairo_arc(k, x - sx * 16, y - sy * 16, 9, 0, 2 * PI);
            }
        }
        // Small diamonds halfway along each side.
        for (int i = 0; i < 4; ++i) {
            const double a = i * PI / 2, x = S / 2.0 + std::cos(a) * 106, y = S / 2.0 + std::sin(a) * 106;
            cairo_new_sub_path(k);
            cairo_move_to(k, x, y - 9);
            cairo_line_to(k, x + 7, y);
            cairo_line_to(k, x, y + 9);
            cairo_line_to(k, x - 7, y);
            cairo_close_path(k);
        }
    };
    auto moon = [&](cairo_t* k) {
        // A crescent: the disc (x1, y1, r1) without the disc (x2, y2, r2), traced along the outer
        // arc of the first and back along the inner arc of the second.
        const double x1 = 140, y1 = 158, r1 = 58, x2 = 170, y2 = 136, r2 = 50;
        const double d = std::hypot(x2 - x1, y2 - y1), base = std::atan2(y2 - y1, x2 - x1);
        const double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
        const double t1 = std::acos(a / r1), t2 = std::acos((d - a) / r2);
        cairo_new_sub_path(k);
        cairo_arc(k, x1, y1, r1, base + t1, base - t1 + 2 * PI);
        cairo_arc_negative(k, x2, y2, r2, base + PI + t2, base + PI - t2);
        cairo_close_path(k);
        starPath(k, 200, 100, 18, 4.5, 4, 0);
        starPath(k, 224, 144, 10, 3, 4, 0);
    };
    // A faint dark edge under the white, so the lines keep their shape on light pictures.
    ornament(cr);
    cairo_set_line_width(cr, 9);
    cairo_set_source_rgba(cr, 0.02, 0.16, 0.16, 0.22);
    cairo_stroke(cr);
    moon(cr);
    cairo_set_source_rgba(cr, 0.02, 0.16, 0.16, 0.22);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    ornament(cr);
    cairo_set_line_width(cr, 4.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.42);
    cairo_stroke(cr);
    moon(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    return c.image();
}

std::vector<NamedImage> drawCauldron() {
    // The cauldron is 300 wide; its mouth is an ellipse whose back rim is in "cauldron_back" (with the
    // glowing brew), and whose front rim and belly are in "cauldron", so a beam drawn between the two
    // stands in the mouth. The frame is taller than the cauldron (its legs end at 268): the empty band
    // below keeps it clear of what the windows draw under their pictures (a price, a CLAIM button).
    const int W = 300, H = 350;
    const double cx = 150, mouthY = 92, mouthRx = 108, mouthRy = 26;
    std::vector<NamedImage> out;
    {
        Canvas c(W, H);
        cairo_t* cr = c.cr();
        // Green glow above the brew.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, mouthY, 10, cx, mouthY, 150);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 1, 0.45, 0.75);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 0.3, 0.9, 0.3, 0.25);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.8, 0.2, 0);
        cairo_set_source(cr, g);
        cairo_save(cr);
        cairo_translate(cr, cx, mouthY);
        cairo_scale(cr, 1, 0.6);
        cairo_arc(cr, 0, 0, 150, 0, 2 * PI);
        cairo_restore(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // The inside of the rim and the brew.
        cairo_save(cr);
        cairo_translate(cr, cx, mouthY);
        cairo_scale(cr, mouthRx, mouthRy);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
        Colour::hex(0x161A1E).use(cr);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, mouthY + 4);
        cairo_scale(cr, mouthRx * 0.9, mouthRy * 0.75);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
        cairo_pattern_t* brew = cairo_pattern_create_radial(cx - 20, mouthY, 4, cx, mouthY + 4, mouthRx);
        cairo_pattern_add_color_stop_rgb(brew, 0, 0.8, 1, 0.6);
        cairo_pattern_add_color_stop_rgb(brew, 0.5, 0.3, 0.85, 0.25);
        cairo_pattern_add_color_stop_rgb(brew, 1, 0.1, 0.45, 0.12);
        cairo_set_source(cr, brew);
        cairo_fill(cr);
        cairo_pattern_destroy(brew);
        // Bubbles on the brew.
        const double bubbles[][3] = {{-50, 2, 7}, {-22, -4, 5}, {18, 6, 8}, {52, -2, 5}, {70, 5, 4}, {-72, 6, 4}};
        for (const auto& b : bubbles) {
            cairo_arc(cr, cx + b[0], mouthY + 4 + b[1], b[2], 0, 2 * PI);
            cairo_set_source_rgba(cr, 0.85, 1, 0.75, 0.85);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
        out.emplace_back("cauldron_back", c.image());
    }
    {
        Canvas c(W, H);
        auto bellyPath = [&](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx - mouthRx + 6, mouthY);
            cairo_curve_to(cr, cx - 150, mouthY + 60, cx - 135, 240, cx, 246);
            cairo_curve_to(cr, cx + 135, 240, cx + 150, mouthY + 60, cx + mouthRx - 6, mouthY);
            // the front half of the mouth
            cairo_save(cr);
            cairo_translate(cr, cx, mouthY);
            cairo_scale(cr, mouthRx - 6, mouthRy - 2);
            cairo_arc(cr, 0, 0, 1, 0, PI);
            cairo_restore(cr);
            cairo_close_path(cr);
        };
        dropShadow(c, bellyPath, 0, 2, 6, 5, 0.5);
        cairo_t* cr = c.cr();
        // Legs.
        for (int s : {-1, 1}) {
            cairo_move_to(cr, cx + s * 70, 222);
            cairo_line_to(cr, cx + s * 96, 268);
            cairo_line_to(cr, cx + s * 76, 268);
            cairo_line_to(cr, cx + s * 52, 232);
            cairo_close_path(cr);
            Colour::hex(0x1B1E22).use(cr);
            cairo_fill(cr);
        }
        bellyPath(cr);
        cairo_pattern_t* iron = cairo_pattern_create_radial(cx - 50, 130, 10, cx, 160, 170);
        cairo_pattern_add_color_stop_rgb(iron, 0, 0.36, 0.4, 0.45);
        cairo_pattern_add_color_stop_rgb(iron, 0.45, 0.15, 0.17, 0.2);
        cairo_pattern_add_color_stop_rgb(iron, 1, 0.05, 0.06, 0.07);
        cairo_set_source(cr, iron);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(iron);
        // Green light spilling down the belly from the brew.
        cairo_pattern_t* spill = cairo_pattern_create_linear(0, mouthY, 0, mouthY + 90);
        cairo_pattern_add_color_stop_rgba(spill, 0, 0.35, 0.95, 0.35, 0.45);
        cairo_pattern_add_color_stop_rgba(spill, 1, 0.3, 0.9, 0.3, 0);
        cairo_set_source(cr, spill);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(spill);
        cairo_set_line_width(cr, 4);
        Colour::hex(0x050607).use(cr);
        cairo_stroke(cr);
        // Rivets band.
        cairo_set_line_width(cr, 2);
        for (int i = -4; i <= 4; ++i) {
            const double x = cx + i * 24, y = 150 + std::pow(std::fabs(i) / 4.0, 2) * -10 + 30;
            cairo_arc(cr, x, y, 3.2, 0, 2 * PI);
            cairo_set_source_rgba(cr, 0.5, 0.55, 0.6, 0.9);
            cairo_fill(cr);
        }
        // Front rim: a thick lip over the mouth's front edge.
        cairo_save(cr);
        cairo_translate(cr, cx, mouthY);
        cairo_scale(cr, mouthRx + 4, mouthRy + 6);
        cairo_arc(cr, 0, 0, 1, 0, PI);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, mouthY);
        cairo_scale(cr, mouthRx - 8, mouthRy - 4);
        cairo_arc_negative(cr, 0, 0, 1, PI, 0);
        cairo_restore(cr);
        cairo_close_path(cr);
        cairo_pattern_t* rim = cairo_pattern_create_linear(cx - mouthRx, 0, cx + mouthRx, 0);
        cairo_pattern_add_color_stop_rgb(rim, 0, 0.12, 0.13, 0.15);
        cairo_pattern_add_color_stop_rgb(rim, 0.35, 0.5, 0.55, 0.6);
        cairo_pattern_add_color_stop_rgb(rim, 1, 0.1, 0.11, 0.13);
        cairo_set_source(cr, rim);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(rim);
        cairo_set_line_width(cr, 3);
        Colour::hex(0x050607).use(cr);
        cairo_stroke(cr);
        // Back rim outline, so the cauldron reads whole even without its back half.
        cairo_save(cr);
        cairo_translate(cr, cx, mouthY);
        cairo_scale(cr, mouthRx + 4, mouthRy + 6);
        cairo_arc(cr, 0, 0, 1, PI, 2 * PI);
        cairo_restore(cr);
        cairo_set_line_width(cr, 9);
        Colour::hex(0x23272C).use(cr);
        cairo_stroke(cr);
        out.emplace_back("cauldron", c.image());
    }
    {
        // The hint tile's button, the one a player pays for, so it stands apart from the teal sound
        // and pause buttons: a magenta backing ringed in gold, the cauldron over it with its green
        // glow, and on its belly an enamel badge, dark inside a gold rim, behind the count the tile
        // draws in teal at its centre.
        const int S = 200;
        Canvas c(S, S);
        cairo_t* cr = c.cr();
        const double r = roundBacking(c, palette::MAGENTA.lighter(-0.1));
        cairo_arc(cr, S / 2.0, S / 2.0, r + 2, 0, 2 * PI);
        cairo_set_line_width(cr, 5);
        Colour::hex(0xF2C14E).use(cr);
        cairo_stroke(cr);
        // The glow rising out of the brew, over the backing's top.
        cairo_pattern_t* g = cairo_pattern_create_radial(S / 2.0, 40, 4, S / 2.0, 44, 70);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.7, 1, 0.5, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.4, 1, 0.3, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, S / 2.0, 44, 70, 0, 2 * PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        Canvas whole(W, H);
        whole.drawImage(out[0].second, 0, 0);
        whole.drawImage(out[1].second, 0, 0);
        const double k = 0.62, left = S / 2.0 - W * k / 2, top = 44 - mouthY * k;
        c.drawImage(whole.image(), left, top, W * k, H * k);
        // The badge: a rounded plate on the belly as tall as the count's digits (about half the
        // button's height) and wide enough for one or two of them.
        const double bx = S / 2.0, by = S / 2.0 + 8, bw = 108, bh = 100;
        dropShadow(
            c, [&](cairo_t* k2) { roundedRect(k2, bx - bw / 2, by - bh / 2, bw, bh, bh / 2); }, 0, 0, 4, 4, 0.6);
        roundedRect(cr, bx - bw / 2, by - bh / 2, bw, bh, bh / 2);
        cairo_pattern_t* rim = cairo_pattern_create_linear(0, by - bh / 2, 0, by + bh / 2);
        cairo_pattern_add_color_stop_rgb(rim, 0, 1.0, 0.9, 0.55);
        cairo_pattern_add_color_stop_rgb(rim, 0.5, 0.93, 0.68, 0.2);
        cairo_pattern_add_color_stop_rgb(rim, 1, 0.62, 0.38, 0.08);
        cairo_set_source(cr, rim);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(rim);
        cairo_set_line_width(cr, 2.5);
        Colour::hex(0x2A140A).use(cr);
        cairo_stroke(cr);
        roundedRect(cr, bx - bw / 2 + 7, by - bh / 2 + 7, bw - 14, bh - 14, (bh - 14) / 2);
        cairo_pattern_t* plate = cairo_pattern_create_linear(0, by - bh / 2, 0, by + bh / 2);
        cairo_pattern_add_color_stop_rgb(plate, 0, 0.05, 0.13, 0.16);
        cairo_pattern_add_color_stop_rgb(plate, 1, 0.1, 0.22, 0.26);
        cairo_set_source(cr, plate);
        cairo_fill(cr);
        cairo_pattern_destroy(plate);
        out.emplace_back("cauldron_icon", c.image());
    }
    return out;
}

std::vector<NamedImage> drawFrames() {
    std::vector<NamedImage> out;
    char name[64];
    // Stars: a golden five-point star that pulses and sparkles, 16 frames.
    for (int f = 0; f < 16; ++f) {
        const double t = f / 16.0, pulse = 0.5 + 0.5 * std::cos(2 * PI * t);
        Canvas c(48, 48);
        cairo_t* cr = c.cr();
        cairo_pattern_t* g = cairo_pattern_create_radial(24, 24, 0, 24, 24, 23);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.6 * pulse + 0.2);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.4, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        const double s = 0.78 + 0.22 * pulse;
        starPath(cr, 24, 25, 17 * s, 7.5 * s, 5, t * 2 * PI / 5);
        cairo_pattern_t* p = cairo_pattern_create_radial(21, 20, 1, 24, 25, 18);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgb(p, 0.6, 1, 0.85, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.6, 0.1);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgb(cr, 0.55, 0.3, 0.05);
        cairo_stroke(cr);
        // A four-point glint that flares at the bright frames.
        const double gl = 6 + 16 * pulse * pulse;
        starPath(cr, 24, 25, gl, 1.6, 4, PI / 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.3 + 0.6 * pulse);
        cairo_fill(cr);
        std::snprintf(name, sizeof name, "star%04d", f);
        out.emplace_back(name, c.image());
    }
    // Turning heart and spinning coin: 20 frames of a full turn about the vertical axis; frame 5 is
    // face-on (angle 0).
    const int frames = 20;
    for (int f = 0; f < frames; ++f) {
        const double angle = 2 * PI * (f - 5) / frames;
        const double cosA = std::cos(angle), sinA = std::sin(angle);
        const double sx = std::max(0.06, std::fabs(cosA));
        {
            Canvas c(64, 64);
            cairo_t* cr = c.cr();
            const double thick = 6 * std::fabs(sinA);
            // Edge: the heart shape shifted sideways in a darker red, giving it depth while it turns.
            for (int i = 0; i <= 4; ++i) {
                cairo_save(cr);
                cairo_translate(cr, 32 + (sinA > 0 ? 1 : -1) * thick * i / 4.0, 33);
                cairo_scale(cr, sx, 1);
                heartPath(cr, 0, 0, 54);
                cairo_restore(cr);
                cairo_set_source_rgb(cr, 0.55, 0.05, 0.2);
                cairo_fill(cr);
            }
            cairo_save(cr);
            cairo_translate(cr, 32, 33);
            cairo_scale(cr, sx, 1);
            heartPath(cr, 0, 0, 54);
            cairo_restore(cr);
            const bool front = cosA >= 0;
            cairo_pattern_t* p = cairo_pattern_create_radial(32 - 10 * sx, 20, 2, 32, 33, 34);
            cairo_pattern_add_color_stop_rgb(p, 0, 1, front ? 0.62 : 0.45, front ? 0.78 : 0.6);
            cairo_pattern_add_color_stop_rgb(p, 0.5, 0.93, 0.17, 0.42);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.06, 0.26);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            cairo_set_line_width(cr, 2);
            cairo_set_source_rgb(cr, 0.4, 0.02, 0.12);
            cairo_stroke(cr);
            if (front) {
                // shine
                cairo_save(cr);
                cairo_translate(cr, 32 - 11 * sx, 20);
                cairo_scale(cr, 6 * sx, 3.5);
                cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
                cairo_restore(cr);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * sx);
                cairo_fill(cr);
            }
            std::snprintf(name, sizeof name, "heart/heart%04d", f);
            out.emplace_back(name, c.image());
        }
        {
            Canvas c(64, 64);
            cairo_t* cr = c.cr();
            const double R = 28, thick = 6 * std::fabs(sinA);
            auto disc = [&](double dx) {
                cairo_save(cr);
                cairo_translate(cr, 32 + dx, 32);
                cairo_scale(cr, sx, 1);
                cairo_arc(cr, 0, 0, R, 0, 2 * PI);
                cairo_restore(cr);
            };
            // The rim: a band between the two faces.
            const double dir = sinA > 0 ? 1 : -1;
            for (int i = 0; i <= 6; ++i) {
                disc(dir * thick * (i / 6.0 - 0.5));
                cairo_set_source_rgb(cr, 0.62, 0.42, 0.08);
                cairo_fill(cr);
            }
            disc(-dir * thick * 0.5);
            cairo_pattern_t* p = cairo_pattern_create_radial(32 - 9 * sx, 22, 2, 32, 32, R);
            cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.96, 0.6);
            cairo_pattern_add_color_stop_rgb(p, 0.6, 0.98, 0.77, 0.2);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.8, 0.55, 0.08);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            cairo_set_line_width(cr, 2);
            cairo_set_source_rgb(cr, 0.45, 0.28, 0.03);
            cairo_stroke(cr);
            // Embossed inner ring and a star on the face.
            cairo_save(cr);
            cairo_translate(cr, 32 - dir * thick * 0.5, 32);
            cairo_scale(cr, sx, 1);
            cairo_arc(cr, 0, 0, R * 0.76, 0, 2 * PI);
            cairo_restore(cr);
            cairo_set_line_width(cr, 1.8);
            cairo_set_source_rgba(cr, 0.6, 0.38, 0.05, 0.8);
            cairo_stroke(cr);
            cairo_save(cr);
            cairo_translate(cr, 32 - dir * thick * 0.5, 33);
            cairo_scale(cr, sx, 1);
            starPath(cr, 0, 0, R * 0.55, R * 0.24);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.72, 0.48, 0.06, 0.9);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1);
            cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.8);
            cairo_stroke(cr);
            std::snprintf(name, sizeof name, "coin/coin%04d", f);
            out.emplace_back(name, c.image());
        }
    }
    return out;
}

} // namespace artgen::ui
