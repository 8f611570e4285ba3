/*
 * Draws outlined title text and emoji pictures centred on a point, and embosses finished images.
 * titleText and emoji paint into the caller's cairo context and restore its state, while bevel
 * changes an image's pixels in place. The title face is loaded on first use and kept in globals
 * guarded by one mutex.
 */
#include "pachinko/Art.h"

#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "paint/Emoji.h"

namespace artgen::pachinko {

namespace {
constexpr const char* TITLE_FONT = "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf";
std::mutex g_fontMutex;
FT_Library g_library = nullptr;
FT_Face g_face = nullptr;
cairo_font_face_t* g_cairoFace = nullptr;
} // namespace

void titleText(const CookContext& ctx, cairo_t* cr, const std::string& text, double x, double y, double size,
               const Colour& fill, const Colour& outline, double outlineWidth) {
    {
        // Loading happens once, under the lock. The face is never released here, so later calls
        // can reuse it.
        std::lock_guard lock(g_fontMutex);
        if (!g_cairoFace) {
            ctx.requireSystemFile(TITLE_FONT, "fonts-leckerli-one");
            if (FT_Init_FreeType(&g_library) != 0 || FT_New_Face(g_library, TITLE_FONT, 0, &g_face) != 0)
                ctx.fail(std::string("cannot open ") + TITLE_FONT);
            g_cairoFace = cairo_ft_font_face_create_for_ft_face(g_face, 0);
        }
    }
    std::lock_guard lock(g_fontMutex); // FreeType faces are not thread-safe
    cairo_save(cr);
    cairo_set_font_face(cr, g_cairoFace);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centres the ink rather than the advance: with x = 100, width 40 and x_bearing 2 the pen
    // starts at 78 and the ink spans 80 to 120.
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outlineWidth * 2);
    outline.use(cr);
    cairo_stroke_preserve(cr);
    fill.use(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void emoji(const CookContext& ctx, cairo_t* cr, uint32_t cp, double x, double y, double size, double angle) {
    const Image& g = artgen::emoji::glyph(ctx, cp);
    const double s = size / std::max(g.width(), g.height());
    cairo_surface_t* src = g.toSurface();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, s, s);
    // Transforms apply to the picture in reverse order, so its middle is moved to the origin
    // before scaling and turning.
    cairo_translate(cr, -g.width() / 2.0, -g.height() / 2.0);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(src);
}

void bevel(Image& img, double width, double strength) {
    const int w = img.width(), h = img.height();
    Image alpha(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* a = alpha.pixel(x, y);
            a[0] = a[1] = a[2] = 255;
            a[3] = img.pixel(x, y)[3];
        }
    const Image soft = alpha.blurred(width);
    // Sampling distance for the slope, at least one pixel: width 3 gives 2, width 2 gives 1.
    const int d = std::max(1, static_cast<int>(std::lround(width * 0.6)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            // Alpha is left untouched, and slopes are read from the blurred copy, so writing in
            // place does not disturb later pixels.
            if (p[3] == 0) continue;
            auto at = [&](int xx, int yy) {
                xx = std::clamp(xx, 0, w - 1);
                yy = std::clamp(yy, 0, h - 1);
                return soft.pixel(xx, yy)[3] / 255.0;
            };
            // Facing the light (upper left) where the shape ends below-right of here, and away from it
            // the other way round.
            const double slope = at(x - d, y - d) - at(x + d, y + d);
            // At an upper-left edge the sample up and left is fainter, so slope is negative and v
            // positive. Slope -0.4 at strength 0.9 gives 0.36, which lifts a value of 100 to 155.
            const double v = std::clamp(-slope * strength, -1.0, 1.0);
            for (int c = 0; c < 3; ++c) {
                const double base = p[c];
                p[c] = static_cast<uint8_t>(std::clamp(v > 0 ? base + (255 - base) * v : base * (1 + v), 0.0, 255.0));
            }
        }
}

} // namespace artgen::pachinko
