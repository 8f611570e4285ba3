// The prize screen's atlas: a wrapped gift that opens over its frames, and the twinkling tiles of the
// flickering background.
#include <cairo.h>

#include <cmath>
#include <string>

#include "common/Atlas.h"
#include "pachinko/Art.h"
#include "paint/Paint.h"
#include "scenes/Scenes.h"

namespace artgen {

namespace {

Colour hx(uint32_t v, double a = 1.0) { return Colour::hex(v, a); }

std::string frameName(const std::string& prefix, int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return prefix + buf;
}

// The gift, closed on the first frame and open on the last: the lid trembles, lifts, flies off to the
// right and light pours out of the box.
Image giftFrame(int f, int count) {
    const int w = 180, h = 210;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double t = static_cast<double>(f) / (count - 1);
    const Colour paper = hx(0xBF40BF), ribbon = hx(0xFFD24A);
    const double bx = 22, by = 100, bw = 136, bh = 106;
    // Light from inside once the lid is off.
    const double open = smoothstep(0.35, 0.75, t);
    if (open > 0) {
        cairo_move_to(cr, bx + 8, by);
        cairo_line_to(cr, bx - 20, 0);
        cairo_line_to(cr, bx + bw + 20, 0);
        cairo_line_to(cr, bx + bw - 8, by);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, by, 0, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.75 * open);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.6, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        paint::glow(cr, w / 2.0, by, 80, hx(0xFFF0B0, 0.7 * open), false);
    }
    // Box.
    paint::roundedRect(cr, bx, by, bw, bh, 8);
    cairo_pattern_t* g = cairo_pattern_create_linear(bx, 0, bx + bw, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, paper.r * 1.1, paper.g * 1.1, paper.b * 1.1);
    cairo_pattern_add_color_stop_rgb(g, 1, paper.r * 0.7, paper.g * 0.7, paper.b * 0.7);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Dots on the paper.
    for (int i = 0; i < 14; ++i) {
        cairo_arc(cr, bx + 14 + (i % 5) * 28 + (i / 5 % 2) * 14, by + 18 + (i / 5) * 30, 4, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, w / 2.0 - 12, by, 24, bh);
    ribbon.use(cr);
    cairo_fill(cr);
    if (open > 0) {
        // The dark open mouth of the box.
        cairo_rectangle(cr, bx + 4, by, bw - 8, 10);
        cairo_set_source_rgba(cr, 0.25, 0.05, 0.25, open);
        cairo_fill(cr);
    }
    // Lid: trembling, then lifting and flying off.
    const double shake = t < 0.3 ? std::sin(t * 80) * 3 * (t / 0.3) : 0;
    const double lift = smoothstep(0.3, 1.0, t);
    cairo_save(cr);
    cairo_translate(cr, w / 2.0 + shake + lift * 70, by - 2 - lift * 90);
    cairo_rotate(cr, lift * 0.9 + shake * 0.02);
    cairo_scale(cr, 1 - lift * 0.3, 1 - lift * 0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    paint::roundedRect(cr, -78, -30, 156, 32, 6);
    paper.lighter(0.1).use(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, -12, -30, 24, 32);
    ribbon.use(cr);
    cairo_fill(cr);
    // The bow.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 0, -30);
        cairo_curve_to(cr, side * 20, -70, side * 52, -56, side * 40, -34);
        cairo_close_path(cr);
        ribbon.use(cr);
        cairo_fill_preserve(cr);
        ribbon.lighter(-0.3).use(cr);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 0, -32, 8, 0, 2 * M_PI);
    ribbon.lighter(-0.15).use(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    return c.image();
}

// One 200 × 200 tile of the background: deep violet with stars that twinkle over the frames.
Image flickerFrame(int f, int count) {
    const int s = 200;
    Canvas c(s, s);
    cairo_t* cr = c.cr();
    cairo_set_source_rgba(cr, 0.28, 0.08, 0.36, 0.55);
    cairo_paint(cr);
    Random r(hashName("flicker"));
    for (int k = 0; k < 18; ++k) {
        const double x = r.range(26, s - 26), y = r.range(26, s - 26), phase = r.uniform(), size = r.range(1.5, 4.5);
        const double a = 0.5 + 0.5 * std::sin(2 * M_PI * (phase + static_cast<double>(f) / count));
        const Colour col = k % 3 == 0 ? hx(0x40BFBF) : k % 3 == 1 ? hx(0xFFE080) : hx(0xFFFFFF);
        paint::glow(cr, x, y, size * 4.5, col.withAlpha(0.5 * a), true);
        cairo_arc(cr, x, y, size * (0.4 + 0.6 * a), 0, 2 * M_PI);
        col.withAlpha(a).use(cr);
        cairo_fill(cr);
    }
    return c.image();
}

} // namespace

void cookPrizes(const CookContext& ctx) {
    Atlas atlas;
    for (int i = 0; i < 14; ++i) atlas.add(frameName("gift", i), giftFrame(i, 14));
    for (int i = 0; i < 10; ++i) atlas.add(frameName("flicker", i), flickerFrame(i, 10));
    atlas.pack();
    atlas.write(ctx, "prizes/gifts.png", "prizes/gifts.xml");
}

} // namespace artgen
