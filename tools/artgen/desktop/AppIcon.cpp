/*
 * Paints a jack-o'-lantern under the moon and saves it as PNG icons in several sizes and as one
 * SVG. All positions and widths are fractions of the icon's size, so the same drawing code serves
 * every output. drawAppIcon stacks the layers from back to front, the sky first and the pumpkin
 * last, and cookAppIcons runs it on a fresh canvas per size and then on an SVG surface that writes
 * into a string. The SVG text is made repeatable before it is written out.
 */
#include "desktop/AppIcon.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>

#include "common/Colour.h"
#include "common/CookContext.h"
#include "common/Image.h"
#include "ui/Draw.h"

namespace artgen {

namespace {

void roundedSquare(cairo_t* cr, double x, double y, double size, double radius) {
    ui::roundedRect(cr, x, y, size, size, radius);
}

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void addStop(cairo_pattern_t* p, double at, const Colour& c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// One rib of the pumpkin: an ellipse centred at (cx, cy).
void rib(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The scaling applies just while the circle is added to the path and is undone before the
    // caller fills it, so it does not distort the gradient. The path must be empty on entry, or
    // cairo would join the old point to the circle with a line.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void drawSky(cairo_t* cr, double s) {
    const double margin = s * 0.04;
    roundedSquare(cr, margin, margin, s - 2 * margin, s * 0.2);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, margin, 0, s - margin);
    addStop(sky, 0.0, Colour::hex(0x2B1F5C));
    addStop(sky, 0.6, Colour::hex(0x226666));
    addStop(sky, 1.0, Colour::hex(0x173F3F));
    cairo_set_source(cr, sky);
    // Keeps the path so that the rim can be stroked along the same outline.
    cairo_fill_preserve(cr);
    // The context holds its own reference to a pattern set as its source, so the one from creation
    // can be dropped here; the other painters do the same.
    cairo_pattern_destroy(sky);
    // A thin light rim keeps the tile readable on dark panels and docks.
    cairo_set_line_width(cr, std::max(1.0, s * 0.018));
    setColour(cr, Colour::hex(0x40BFBF, 0.9));
    cairo_stroke(cr);
}

void drawMoon(cairo_t* cr, double s) {
    const double cx = s * 0.70, cy = s * 0.30, r = s * 0.17;
    // The halo fades to nothing at 1.9 r, exactly where the circle filled with it ends, so no edge
    // shows. The face painted afterwards hides its middle.
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, r * 1.9);
    addStop(halo, 0.0, Colour::hex(0xFFF4C9, 0.45));
    addStop(halo, 1.0, Colour::hex(0xFFF4C9, 0.0));
    cairo_set_source(cr, halo);
    cairo_arc(cr, cx, cy, r * 1.9, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    cairo_pattern_t* face = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    addStop(face, 0.0, Colour::hex(0xFFFBE8));
    addStop(face, 1.0, Colour::hex(0xF2DF9E));
    cairo_set_source(cr, face);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
}

void drawStars(cairo_t* cr, double s) {
    // Each entry is x, y and radius as fractions of the size: at 512 the first star sits near
    // (113, 102) with a radius of about 6.
    static const double stars[][3] = {
        {0.22, 0.20, 0.012}, {0.36, 0.12, 0.009}, {0.14, 0.36, 0.008}, {0.46, 0.28, 0.007}, {0.88, 0.52, 0.008}};
    setColour(cr, Colour::hex(0xFFFFFF, 0.85));
    for (const auto& st : stars) {
        cairo_arc(cr, st[0] * s, st[1] * s, st[2] * s, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void drawPumpkin(cairo_t* cr, double s, bool a_detailed) {
    // (cx, cy) is the middle of the body and h is half its height. The outer ribs reach 0.62 +
    // 0.42 = 1.04 w to each side, so the body spans about 0.12 to 0.82 of the icon's width.
    const double cx = s * 0.47, cy = s * 0.64, w = s * 0.34, h = s * 0.24;
    // Warm glow on the ground around the lantern.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy + h * 0.2, w * 0.4, cx, cy + h * 0.2, w * 1.5);
    addStop(glow, 0.0, Colour::hex(0xFFB347, 0.55));
    addStop(glow, 1.0, Colour::hex(0xFFB347, 0.0));
    cairo_set_source(cr, glow);
    cairo_arc(cr, cx, cy + h * 0.2, w * 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);

    // Stem.
    cairo_move_to(cr, cx - w * 0.07, cy - h * 0.85);
    cairo_curve_to(cr, cx - w * 0.05, cy - h * 1.25, cx + w * 0.12, cy - h * 1.35, cx + w * 0.2, cy - h * 1.3);
    // The stem's foot lies lower than the top of the middle rib, which is painted later and covers
    // the join.
    cairo_line_to(cr, cx + w * 0.12, cy - h * 0.85);
    cairo_close_path(cr);
    setColour(cr, Colour::hex(0x4E7A2E));
    cairo_fill(cr);
    if (a_detailed) {
        cairo_move_to(cr, cx + w * 0.1, cy - h * 1.1);
        cairo_curve_to(cr, cx + w * 0.35, cy - h * 1.3, cx + w * 0.45, cy - h * 0.95, cx + w * 0.3, cy - h * 0.9);
        cairo_set_line_width(cr, s * 0.012);
        setColour(cr, Colour::hex(0x6C9A3C));
        cairo_stroke(cr);
    }

    // Body: five overlapping ribs, outer ones darker, lit from the moon's side.
    const double ribs[][3] = {
        {-0.62, 0.42, 0.0}, {0.62, 0.42, 0.0}, {-0.32, 0.5, 1.0}, {0.32, 0.5, 1.0}, {0.0, 0.5, 2.0}};
    // Each entry holds the rib's offset and half-width in units of w, then its brightness level.
    // The order matters: the outer ribs come first and the brightest middle one last, so each
    // inner rib overlaps its neighbours.
    for (const auto& r : ribs) {
        const double rcx = cx + r[0] * w, rrx = r[1] * w;
        // The bright spot sits up and to the right, towards the moon. h is larger than any rrx
        // here (0.24 against at most 0.17 of the size), so the shading follows the rib's height.
        cairo_pattern_t* body =
            cairo_pattern_create_radial(rcx + rrx * 0.3, cy - h * 0.4, h * 0.1, rcx, cy, std::max(rrx, h) * 1.1);
        const Colour lit = r[2] >= 2   ? Colour::hex(0xFFA53A)
                           : r[2] >= 1 ? Colour::hex(0xF28C28)
                                       : Colour::hex(0xD9701C);
        addStop(body, 0.0, lit.lighter(0.15));
        addStop(body, 1.0, Colour::hex(0x9C3F0E));
        cairo_set_source(cr, body);
        rib(cr, rcx, cy, rrx, h);
        cairo_fill(cr);
        cairo_pattern_destroy(body);
    }

    // Carved face glowing from the candle inside.
    cairo_pattern_t* candle = cairo_pattern_create_radial(cx, cy, h * 0.1, cx, cy, w * 0.8);
    addStop(candle, 0.0, Colour::hex(0xFFF6A8));
    addStop(candle, 1.0, Colour::hex(0xFFB020));
    // The source is set once and both eyes and the mouth gather in a single path, so one fill
    // lights the whole face with the same gradient.
    cairo_set_source(cr, candle);
    // Eyes: triangles.
    for (int side : {-1, 1}) {
        // side mirrors the eye about the middle: the centres lie 0.3 w to the left and right, and
        // the tips lean slightly outwards.
        const double ex = cx + side * w * 0.3;
        cairo_move_to(cr, ex - w * 0.13, cy - h * 0.08);
        cairo_line_to(cr, ex + w * 0.13, cy - h * 0.08);
        cairo_line_to(cr, ex + side * w * 0.02, cy - h * 0.48);
        cairo_close_path(cr);
    }
    // A friendly grin with two teeth.
    cairo_move_to(cr, cx - w * 0.5, cy + h * 0.12);
    cairo_curve_to(cr, cx - w * 0.25, cy + h * 0.75, cx + w * 0.25, cy + h * 0.75, cx + w * 0.5, cy + h * 0.12);
    // The upper lip runs from right to left back to the start. Where it dips towards the curve
    // below, the pumpkin's skin shows through as teeth.
    cairo_line_to(cr, cx + w * 0.28, cy + h * 0.28);
    cairo_line_to(cr, cx + w * 0.18, cy + h * 0.14);
    cairo_line_to(cr, cx + w * 0.06, cy + h * 0.32);
    cairo_line_to(cr, cx - w * 0.06, cy + h * 0.32);
    cairo_line_to(cr, cx - w * 0.18, cy + h * 0.14);
    cairo_line_to(cr, cx - w * 0.28, cy + h * 0.28);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(candle);
}

// cairo may deliver the file in many pieces, so each is appended. The closure is the target
// string, which must outlive the surface's last write.
cairo_status_t appendToString(void* a_closure, const unsigned char* a_data, unsigned int a_length) {
    static_cast<std::string*>(a_closure)->append(reinterpret_cast<const char*>(a_data), a_length);
    return CAIRO_STATUS_SUCCESS;
}

// cairo numbers the surfaces of the SVG after a counter shared by the whole process, so the ids would
// change with how many pictures other jobs painted first; number them in order of appearance instead.
std::string renumberSurfaces(const std::string& a_svg) {
    static const std::regex id("surface[0-9]+");
    std::map<std::string, int> numbers;
    std::string out;
    auto last = a_svg.cbegin();
    for (std::sregex_iterator it(a_svg.begin(), a_svg.end(), id), end; it != end; ++it) {
        out.append(last, a_svg.cbegin() + it->position());
        // An id seen before keeps its number, since emplace then adds nothing. The ids surface12,
        // surface7, surface12 become surface1, surface2, surface1, so definitions and the
        // references to them still match.
        const auto [pos, added] = numbers.emplace(it->str(), static_cast<int>(numbers.size()) + 1);
        out += "surface" + std::to_string(pos->second);
        last = a_svg.cbegin() + it->position() + it->length();
    }
    out.append(last, a_svg.cend());
    return out;
}

} // namespace

const std::vector<int>& appIconSizes() {
    static const std::vector<int> sizes = {16, 32, 48, 64, 128, 256, 512};
    return sizes;
}

void drawAppIcon(cairo_t* a_cr, double a_size) {
    // Below 48 the stars and the vine beside the stem are left out, as they would be mere specks.
    const bool detailed = a_size >= 48;
    // The sky goes before the clip because half of the rim's width lies outside the square and
    // would be cut off.
    drawSky(a_cr, a_size);
    // Everything else stays inside the tile, glows included.
    cairo_save(a_cr);
    const double margin = a_size * 0.04;
    roundedSquare(a_cr, margin, margin, a_size - 2 * margin, a_size * 0.2);
    cairo_clip(a_cr);
    drawMoon(a_cr, a_size);
    if (detailed) drawStars(a_cr, a_size);
    drawPumpkin(a_cr, a_size, detailed);
    cairo_restore(a_cr);
}

void cookAppIcons(const CookContext& ctx) {
    for (int size : appIconSizes()) {
        // Every size is painted afresh instead of being scaled from a large one, so the minimum
        // rim width and the choice of detail apply to each.
        Canvas canvas(size, size);
        drawAppIcon(canvas.cr(), size);
        ctx.writePng("icons/brindlewicks-" + std::to_string(size) + ".png", canvas.image());
    }
    std::string svg;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(appendToString, &svg, 256, 256);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    drawAppIcon(cr, 256);
    cairo_destroy(cr);
    // Finishing makes cairo write out the rest of the document, so svg is complete only from here
    // on. The status is read after this to catch late write errors, and before the surface is
    // released.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) ctx.fail("cannot write the scalable icon");
    ctx.writeText("icons/brindlewicks.svg", renumberSurfaces(svg));
}

} // namespace artgen
