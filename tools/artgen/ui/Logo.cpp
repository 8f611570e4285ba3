// The game's logo: the name "Brindlewicks" as a painted storybook title (warm gold letters with a
// deep plum outline, a candle-light glow behind them, a witch's hat tipped on the first letter and a
// few sparkles), drawn at any width for the loading picture and the menu illustration.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <mutex>

#include "ui/Draw.h"
#include "ui/Icons.h"

namespace artgen::ui {

namespace {

constexpr const char* LOGO_FONT = "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf";
constexpr const char* LOGO_NAME = "Brindlewicks";

std::mutex g_logoMutex; // FreeType faces are not thread-safe
FT_Library g_library = nullptr;
FT_Face g_face = nullptr;
cairo_font_face_t* g_cairoFace = nullptr; // kept for the cooker's life: cairo may cache it

// The name's outline as a cairo path, its left edge at x = 0 and its baseline at y = 0, at a_size;
// returns the ink extents.
cairo_text_extents_t namePath(cairo_t* a_cr, cairo_font_face_t* a_face, double a_size) {
    cairo_set_font_face(a_cr, a_face);
    cairo_set_font_size(a_cr, a_size);
    cairo_text_extents_t e;
    cairo_text_extents(a_cr, LOGO_NAME, &e);
    cairo_new_path(a_cr);
    cairo_move_to(a_cr, -e.x_bearing, 0);
    cairo_text_path(a_cr, LOGO_NAME);
    return e;
}

void witchHat(cairo_t* cr, double x, double y, double s, double tilt) {
    // A pointed hat with a bent tip, a wide brim and a magenta band; (x, y) is the brim's middle.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, s, s);
    auto crown = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, -34, -2);
        cairo_curve_to(cr, -22, -30, -12, -62, 2, -92);
        cairo_curve_to(cr, 10, -104, 30, -108, 42, -98);
        cairo_curve_to(cr, 26, -96, 18, -86, 16, -70);
        cairo_curve_to(cr, 20, -44, 28, -20, 36, -2);
        cairo_close_path(cr);
    };
    auto brim = [&] {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_scale(cr, 62, 11);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        brim();
        if (pass == 0) {
            cairo_set_line_width(cr, 9);
            Colour::hex(0x1E0C2A).use(cr);
            cairo_stroke(cr);
        } else {
            Colour::hex(0x3B2458).use(cr);
            cairo_fill(cr);
        }
        crown();
        if (pass == 0) {
            cairo_set_line_width(cr, 9);
            Colour::hex(0x1E0C2A).use(cr);
            cairo_stroke(cr);
        } else {
            cairo_pattern_t* p = cairo_pattern_create_linear(-30, 0, 30, -20);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.2, 0.12, 0.3);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.38, 0.24, 0.52);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    }
    // The band and its buckle.
    cairo_new_path(cr);
    cairo_move_to(cr, -31, -8);
    cairo_curve_to(cr, -12, -16, 14, -16, 33, -8);
    cairo_line_to(cr, 30, -22);
    cairo_curve_to(cr, 12, -28, -10, -28, -26, -22);
    cairo_close_path(cr);
    palette::MAGENTA.use(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, -6, -24, 12, 14);
    cairo_set_line_width(cr, 3);
    Colour::hex(0xFFD66B).use(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

Image drawLogo(const CookContext& a_ctx, int a_width) {
    const std::string path = a_ctx.requireSystemFile(LOGO_FONT, "fonts-leckerli-one").string();
    std::lock_guard lock(g_logoMutex);
    if (!g_cairoFace) {
        if (FT_Init_FreeType(&g_library) != 0 || FT_New_Face(g_library, path.c_str(), 0, &g_face) != 0)
            a_ctx.fail("cannot open the font " + path);
        g_cairoFace = cairo_ft_font_face_create_for_ft_face(g_face, FT_LOAD_NO_HINTING);
    }
    cairo_font_face_t* cface = g_cairoFace;

    // Lay the name out at a reference size, then scale so that it spans the width with room for the
    // outline, the glow and the hat.
    const double ref = 100;
    double inkW = 0, inkH = 0, inkTop = 0;
    {
        Canvas probe(8, 8);
        const cairo_text_extents_t e = namePath(probe.cr(), cface, ref);
        inkW = e.width;
        inkH = e.height;
        inkTop = e.y_bearing;
    }
    const double margin = a_width * 0.08; // room for the glow to fade out
    const double size = ref * (a_width - 2 * margin) / inkW;
    const double k = size / ref;
    const double hatRoom = 0.7 * inkH * k; // the hat rises above the capital
    const int height = static_cast<int>(std::ceil(hatRoom + inkH * k + 2 * margin));
    const double baseline = margin + hatRoom - inkTop * k;
    const double outline = size * 0.075;

    Canvas c(a_width, height);
    cairo_t* cr = c.cr();
    auto name = [&](cairo_t* k2) {
        cairo_save(k2);
        cairo_translate(k2, margin, baseline);
        namePath(k2, cface, size);
        cairo_restore(k2);
    };
    // Candle-light glow behind the letters, then a soft drop shadow.
    {
        Canvas glow(a_width, height);
        cairo_t* g = glow.cr();
        name(g);
        cairo_set_line_width(g, outline * 5);
        cairo_set_line_join(g, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(g, 1, 0.62, 0.2, 1);
        cairo_stroke_preserve(g);
        cairo_fill(g);
        c.drawImage(glow.image().blurred(outline * 2.2), 0, 0, -1, -1, 0.45);
    }
    dropShadow(c, name, outline * 2, outline * 0.4, outline * 1.1, outline * 0.9, 0.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Outline: deep plum, with a thin lighter inner edge so the letters read on dark skies.
    name(cr);
    cairo_set_line_width(cr, outline * 2);
    Colour::hex(0x2A0F3A).use(cr);
    cairo_stroke(cr);
    name(cr);
    cairo_set_line_width(cr, outline * 0.9);
    Colour::hex(0x8A3FA8).use(cr);
    cairo_stroke(cr);
    // Face: warm gold from a pale top to a deep orange foot.
    name(cr);
    const double top = baseline + inkTop * k, foot = baseline;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, foot + size * 0.1);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.97, 0.74);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 1.0, 0.8, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.93, 0.45, 0.1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // A glossy band across the upper half of the letters.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, top, a_width, (foot - top) * 0.42);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, top, 0, top + (foot - top) * 0.42);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.05);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);
    // The hat, tipped on the capital B.
    witchHat(cr, margin + inkH * k * 0.4, top + inkH * k * 0.06, k * 0.72, -0.22);
    // Sparkles around the name.
    const double sparkles[][3] = {
        {0.95, 0.3, 0.8}, {0.88, 0.14, 0.55}, {0.55, 0.16, 0.45}, {0.05, 0.8, 0.5}, {0.72, 0.9, 0.4}};
    for (const auto& s : sparkles) {
        const double x = s[0] * a_width, y = s[1] * height, r = outline * 2.6 * s[2];
        cairo_pattern_t* halo = cairo_pattern_create_radial(x, y, 0, x, y, r * 1.6);
        cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.7, 0.7);
        cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.9, 0.5, 0);
        cairo_set_source(cr, halo);
        cairo_arc(cr, x, y, r * 1.6, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(halo);
        starPath(cr, x, y, r, r * 0.18, 4, 0);
        cairo_set_source_rgb(cr, 1, 0.99, 0.9);
        cairo_fill(cr);
    }
    return c.image();
}

} // namespace artgen::ui
