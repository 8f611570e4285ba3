/*
 * Builds cairo paths and paints them in the shared look of the interface. The path functions only
 * add a closed shape to the current path, so a caller can combine several before painting. glyph
 * and dropShadow take the shape as a function because they replay it, once on a separate shadow
 * layer and once on the canvas itself.
 */
#include "ui/Draw.h"

#include <cairo.h>

#include <cmath>

namespace artgen::ui {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A new sub-path keeps cairo from drawing a line from an earlier shape to the first arc. The
    // straight sides are the lines cairo adds between arcs. r should be at most half the shorter
    // side; exactly half gives a pill.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Even steps lie on the outer radius, odd ones on the inner. With y pointing down, -M_PI /
        // 2 puts the first tip at the top; 5 points give 10 corners, 36 degrees apart.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? inner : outer;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    // The widest points lie h to either side of cx, so the heart is exactly s wide. The control
    // points there are straight above and below, which keeps the sides smooth.
    const double h = s * 0.5;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + h * 0.85);
    cairo_curve_to(cr, cx - h * 0.35, cy + h * 0.55, cx - h * 1.0, cy + h * 0.1, cx - h * 1.0, cy - h * 0.35);
    cairo_curve_to(cr, cx - h * 1.0, cy - h * 0.85, cx - h * 0.45, cy - h * 1.0, cx, cy - h * 0.55);
    cairo_curve_to(cr, cx + h * 0.45, cy - h * 1.0, cx + h * 1.0, cy - h * 0.85, cx + h * 1.0, cy - h * 0.35);
    cairo_curve_to(cr, cx + h * 1.0, cy + h * 0.1, cx + h * 0.35, cy + h * 0.55, cx, cy + h * 0.85);
    cairo_close_path(cr);
}

void dropShadow(Canvas& canvas, const PathFn& path, double lineWidth, double dx, double dy, double blur, double alpha) {
    // The shadow is painted opaque on its own layer and alpha applied once at the end, so
    // overlapping stroke and fill do not darken each other. A lineWidth of 0 leaves just the fill.
    Canvas s(canvas.width(), canvas.height());
    cairo_t* cr = s.cr();
    cairo_translate(cr, dx, dy);
    path(cr);
    cairo_set_source_rgba(cr, 0.02, 0.1, 0.1, 1);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    canvas.drawImage(s.image().blurred(blur), 0, 0, -1, -1, alpha);
}

void glyph(Canvas& canvas, const PathFn& path, double outline, Colour face) {
    dropShadow(canvas, path, outline * 2, outline * 0.3, outline * 0.9, outline * 1.2, 0.45);
    cairo_t* cr = canvas.cr();
    // The restore at the end also undoes any scaling the path function leaves behind, as the lock
    // icon's does.
    cairo_save(cr);
    path(cr);
    // The stroke is centred on the path and the face covers its inner half, so twice the width
    // leaves outline pixels visible: 4.4 on a 200 pixel button, from a stroke of 8.8.
    cairo_set_line_width(cr, outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    palette::TEAL_DARK.lighter(-0.25).use(cr);
    cairo_stroke_preserve(cr);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, face.r, face.g, face.b, face.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, face.r, face.g, face.b, face.a);
    const Colour shade = face.mix(Colour::hex(0xB8D8DC), 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, shade.r, shade.g, shade.b, face.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

double roundBacking(Canvas& canvas, Colour base) {
    const double size = std::min(canvas.width(), canvas.height());
    // For a size of 200, r is 86, which leaves 14 pixels around the disc for the shadow. The discs
    // then shrink to 81.7 and 73.96, each covering the middle of the one before.
    const double c = size / 2, r = size * 0.43;
    dropShadow(
        canvas, [&](cairo_t* cr) { cairo_arc(cr, c, c, r, 0, 2 * M_PI); }, 0, size * 0.01, size * 0.03, size * 0.025,
        0.5);
    cairo_t* cr = canvas.cr();
    // Dark outline, white rim, teal disc lit from the top left.
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    palette::TEAL_DARK.lighter(-0.3).use(cr);
    cairo_fill(cr);
    cairo_arc(cr, c, c, r * 0.95, 0, 2 * M_PI);
    Colour::hex(0xF4FBFB).use(cr);
    cairo_fill(cr);
    cairo_arc(cr, c, c, r * 0.86, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.35, r * 0.1, c, c, r * 0.9);
    const Colour hi = base.lighter(0.35), lo = base.lighter(-0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A glossy highlight on the upper half.
    cairo_save(cr);
    cairo_translate(cr, c, c - r * 0.42);
    cairo_scale(cr, r * 0.62, r * 0.32);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring before the fill keeps the ellipse, since the path is not part of the saved state,
    // while the gradient below is read in unscaled pixels.
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, c - r * 0.75, 0, c - r * 0.1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return r * 0.86;
}

} // namespace artgen::ui
