#include "scenes/SceneBuilder.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "common/Png.h"
#include "paint/Emoji.h"
#include "paint/Paint.h"
#include "scenes/Sizes.h"

namespace artgen::scenes {

namespace {

double area(const Rect& r) { return static_cast<double>(std::max(0, r.width)) * std::max(0, r.height); }

double intersection(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return 0;
    return static_cast<double>(x1 - x0) * (y1 - y0);
}

// An item drawn at its final size, ready to be placed; its shadows and light come once the layout
// is chosen.
struct Rendered {
    std::shared_ptr<const Image> body; // the item alone in a square frame
    Rect glyph;                        // the item's own pixels inside the frame
    double size = 0;                   // the size it was drawn at (largest side of the unturned picture)
};

// The direction of a picture's long axis (from the spread of its opaque pixels), its length along that
// axis and its thickness across it, in the picture's pixels.
struct Axis {
    double angle = 0, length = 1, thickness = 1;
};
Axis longAxis(const Image& g) {
    double n = 0, mx = 0, my = 0;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            if (g.pixel(x, y)[3] > 100) n += 1, mx += x, my += y;
    Axis a;
    if (n < 1) return a;
    mx /= n, my /= n;
    double sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            if (g.pixel(x, y)[3] > 100)
                sxx += (x - mx) * (x - mx), syy += (y - my) * (y - my), sxy += (x - mx) * (y - my);
    a.angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const double c = std::cos(a.angle), s = std::sin(a.angle);
    double lo = 1e9, hi = -1e9, lo2 = 1e9, hi2 = -1e9;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            if (g.pixel(x, y)[3] > 100) {
                const double u = (x - mx) * c + (y - my) * s, v = -(x - mx) * s + (y - my) * c;
                lo = std::min(lo, u), hi = std::max(hi, u), lo2 = std::min(lo2, v), hi2 = std::max(hi2, v);
            }
    a.length = std::max(1.0, hi - lo + 1), a.thickness = std::max(1.0, hi2 - lo2 + 1);
    return a;
}

// Scales the emoji's pixels by a_scale about the centre, turned by a_angle, optionally mirrored.
Image drawGlyph(const Image& a_glyph, double a_scale, double a_angle, bool a_flip, int a_side) {
    Canvas c(a_side, a_side);
    cairo_surface_t* src = a_glyph.toSurface();
    cairo_t* cr = c.cr();
    cairo_translate(cr, a_side / 2.0, a_side / 2.0);
    cairo_rotate(cr, a_angle);
    cairo_scale(cr, a_flip ? -a_scale : a_scale, a_scale);
    cairo_translate(cr, -a_glyph.width() / 2.0, -a_glyph.height() / 2.0);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), a_scale < 1 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_surface_destroy(src);
    return c.image();
}

} // namespace

SceneBuilder::SceneBuilder(const CookContext& a_ctx, int a_index)
    : ctx(a_ctx), index(a_index), rnd(a_ctx.random("scene " + std::to_string(a_index))), colour(SCENE_W, SCENE_H),
      depth(SCENE_W, SCENE_H) {
    cairo_set_source_rgb(dr(), 0.2, 0.2, 0.2);
    cairo_paint(dr());
}

uint64_t SceneBuilder::seed(std::string_view a_what) const {
    return hashName("scene " + std::to_string(index) + " " + std::string(a_what));
}

double SceneBuilder::sizeFor(double a_cm, double a_scale) const {
    return unit * std::pow(std::max(a_cm, 0.1), sizeExponent) * a_scale;
}

void SceneBuilder::keyLight(double x, double y, const Colour& c, double amount, double reach) {
    lightX = x, lightY = y, light = c, lightAmount = amount, lightReach = reach;
}

Image SceneBuilder::itemPicture(const Image& a_body, const Rect& gb, double cx, double cy, Rest rest,
                                double stringLength, double depthAt, Rect& glyphOut) const {
    // Where the light comes from, seen from the item.
    double dx = lightX - cx, dy = lightY - cy;
    const double dist = std::max(1e-6, std::hypot(dx, dy));
    dx /= dist, dy /= dist;
    const bool resting = rest == Rest::Shelf || rest == Rest::Ground;
    // The colour grade: the scene's light colour, the fall-off of its pool, the lit and the shaded
    // side, a little less saturation than the glyph's flat colours, a darker foot where it stands.
    Image body = a_body;
    const double pool = lightReach > 0 ? 1 - lightFalloff * smoothstep(lightReach * 0.3, lightReach, dist) : 1.0;
    const double tint[3] = {1 - lightAmount + lightAmount * light.r, 1 - lightAmount + lightAmount * light.g,
                            1 - lightAmount + lightAmount * light.b};
    const double haze = itemHaze.a * std::clamp((hazeNear - depthAt) / std::max(0.05, hazeNear - 0.3), 0.0, 1.0);
    const double hazeRgb[3] = {itemHaze.r * 255, itemHaze.g * 255, itemHaze.b * 255};
    const double gcx = gb.x + gb.width / 2.0, gcy = gb.y + gb.height / 2.0;
    const double hw = std::max(1.0, gb.width / 2.0), hh = std::max(1.0, gb.height / 2.0);
    for (int y = std::max(0, gb.y - 2); y < std::min(body.height(), gb.y + gb.height + 2); ++y)
        for (int x = std::max(0, gb.x - 2); x < std::min(body.width(), gb.x + gb.width + 2); ++x) {
            uint8_t* p = body.pixel(x, y);
            if (p[3] == 0) continue;
            const double u = (x - gcx) / hw, v = (y - gcy) / hh;
            double f = pool * (1 + modelling * std::clamp(u * dx + v * dy, -1.0, 1.0));
            if (resting) f *= 1 - 0.12 * smoothstep(0.5, 1.0, v);
            const double lum = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            for (int c = 0; c < 3; ++c) {
                const double graded = (lum + (p[c] - lum) * saturation) * tint[c] * f;
                p[c] = static_cast<uint8_t>(std::clamp(graded + (hazeRgb[c] - graded) * haze, 0.0, 255.0));
            }
        }
    // The picture: room for the shadows around the item and for a string above it.
    const int pad = 26, top = static_cast<int>(std::ceil(stringLength));
    const int W = body.width() + 2 * pad, H = body.height() + 2 * pad + top;
    const double ox = pad, oy = pad + top; // where the body's frame lies in the picture
    cairo_surface_t* silhouette = body.toSurface();
    Canvas shade(W, H);
    cairo_t* s = shade.cr();
    if (resting) {
        // The contact shadow where the item meets what carries it: under the opaque span of its lowest
        // rows (a leaning broom stands on its bristles, not on its whole width), pushed a little away
        // from the light.
        int fx0 = gb.x + gb.width, fx1 = gb.x;
        for (int y = gb.y + gb.height * 82 / 100; y < gb.y + gb.height; ++y)
            for (int x = gb.x; x < gb.x + gb.width; ++x)
                if (body.pixel(x, y)[3] > 100) fx0 = std::min(fx0, x), fx1 = std::max(fx1, x);
        if (fx1 < fx0) fx0 = gb.x, fx1 = gb.x + gb.width;
        const double foot = std::max<double>(fx1 - fx0 + 1, gb.width * 0.3);
        const double rx = std::min(gb.width * 0.58, foot * 0.7 + gb.width * 0.06), ry = std::max(5.0, rx * 0.22);
        const double fy = oy + gb.y + gb.height;
        cairo_save(s);
        cairo_translate(s, ox + (fx0 + fx1 + 1) / 2.0 - dx * rx * 0.2, fy - 2.0);
        cairo_scale(s, rx, ry);
        cairo_arc(s, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(s);
        shadow.use(s);
        cairo_fill(s);
        // A darker core right under the foot, where the item presses on what carries it.
        cairo_save(s);
        cairo_translate(s, ox + (fx0 + fx1 + 1) / 2.0, fy - 1.5);
        cairo_scale(s, foot * 0.5, std::max(2.5, ry * 0.45));
        cairo_arc(s, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(s);
        cairo_set_source_rgba(s, shadow.r * 0.5, shadow.g * 0.5, shadow.b * 0.5, std::min(1.0, shadow.a * 1.7));
        cairo_fill(s);
        // The shadow it casts: on a shelf against the wall just behind it, beside it away from the
        // light; on a floor laid down behind it, leaning away from the light. Never below its foot.
        cairo_save(s);
        cairo_rectangle(s, 0, 0, W, fy);
        cairo_clip(s);
        cairo_set_source_rgba(s, shadow.r, shadow.g, shadow.b, std::min(1.0, shadow.a * castShadow * 1.6));
        if (rest == Rest::Shelf) {
            cairo_mask_surface(s, silhouette, ox - dx * gb.width * 0.12, oy - std::max(0.0, -dy) * gb.height * 0.02);
        } else {
            cairo_matrix_t m;
            const double squash = 0.3, shear = -dx * 0.7;
            // x' = x + shear·(foot − y)·squash, y' = foot − (foot − y)·squash
            cairo_matrix_init(&m, 1, 0, -shear * squash, squash, shear * squash * fy, fy * (1 - squash));
            cairo_transform(s, &m);
            cairo_mask_surface(s, silhouette, ox, oy);
        }
        cairo_restore(s);
    } else {
        // Hanging and flying things cast a faint shadow on what is behind them, away from the light.
        cairo_set_source_rgba(s, shadow.r, shadow.g, shadow.b, shadow.a * 0.5);
        cairo_mask_surface(s, silhouette, ox - dx * 7, oy + std::max(5.0, -dy * 9));
    }
    Image picture = shade.image().blurred(resting ? 3.0 : 5.0);
    cairo_surface_destroy(silhouette);
    // The shadows reach only a little beyond the item's sides, so the picture stays close to the
    // item's own size (what the level measures items by).
    const double reach = std::clamp(gb.width * 0.05, 2.0, 7.0);
    const double left = ox + gb.x - reach, right = ox + gb.x + gb.width + reach;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const double out = std::max(left - (x + 0.5), (x + 0.5) - right) + 4;
            if (out > 0)
                picture.pixel(x, y)[3] = static_cast<uint8_t>(picture.pixel(x, y)[3] * std::max(0.0, 1 - out / 4));
        }
    // A hanging thing's string, from the rail down to its top.
    if (rest == Rest::Hang && stringLength > 0) {
        int tx0 = gb.x + gb.width, tx1 = gb.x;
        for (int y = gb.y; y < gb.y + std::max(1, gb.height / 10); ++y)
            for (int x = gb.x; x < gb.x + gb.width; ++x)
                if (body.pixel(x, y)[3] > 100) tx0 = std::min(tx0, x), tx1 = std::max(tx1, x);
        const double sx = ox + (tx1 >= tx0 ? (tx0 + tx1) / 2.0 : gcx);
        Canvas line(W, H);
        cairo_t* l = line.cr();
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0)
                cairo_set_source_rgba(l, 0.08, 0.05, 0.03, 0.7);
            else
                string.use(l);
            cairo_set_line_width(l, pass == 0 ? 3.4 : 1.8);
            cairo_move_to(l, sx, oy + gb.y - stringLength);
            cairo_line_to(l, sx, oy + gb.y + gb.height * 0.25);
            cairo_stroke(l);
        }
        picture.drawOver(line.image(), 0, 0);
    }
    // A rim a shade darker than the item's own colours, soft, just outside its edge.
    Image rimImage = body.blurred(1.2);
    for (int y = 0; y < rimImage.height(); ++y)
        for (int x = 0; x < rimImage.width(); ++x) {
            uint8_t* p = rimImage.pixel(x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * 0.35);
            p[3] = static_cast<uint8_t>(std::min(255.0, p[3] * 1.8) * rim);
        }
    picture.drawOver(rimImage, static_cast<int>(ox), static_cast<int>(oy));
    picture.drawOver(body, static_cast<int>(ox), static_cast<int>(oy));
    // Cropped to every pixel that shows, with one clear pixel around it: the texture's border is
    // transparent, so nothing of a square shows when the item is drawn or filtered.
    Rect keep = picture.opaqueBounds(0);
    keep = {keep.x - 1, keep.y - 1, keep.width + 2, keep.height + 2};
    glyphOut = {static_cast<int>(ox) + gb.x - keep.x, static_cast<int>(oy) + gb.y - keep.y, gb.width, gb.height};
    return picture.crop(keep);
}

int SceneBuilder::addShelf(double x0, double x1, double y, double room, double d, double scale) {
    Surface s;
    s.kind = Rest::Shelf;
    s.x0 = x0, s.x1 = x1, s.y0 = s.y1 = y, s.maxHeight = room, s.depth0 = s.depth1 = d;
    s.scale0 = s.scale1 = scale;
    _surfaces.push_back(s);
    return static_cast<int>(_surfaces.size()) - 1;
}

int SceneBuilder::addGround(double x0, double x1, double y0, double y1, double d0, double d1, double s0, double s1) {
    Surface s;
    s.kind = Rest::Ground;
    s.x0 = x0, s.x1 = x1, s.y0 = y0, s.y1 = y1, s.depth0 = d0, s.depth1 = d1, s.scale0 = s0, s.scale1 = s1;
    _surfaces.push_back(s);
    return static_cast<int>(_surfaces.size()) - 1;
}

int SceneBuilder::addRail(double x0, double x1, double y, double d, double scale) {
    Surface s;
    s.kind = Rest::Hang;
    s.x0 = x0, s.x1 = x1, s.y0 = s.y1 = y, s.depth0 = s.depth1 = d;
    s.scale0 = s.scale1 = scale;
    _surfaces.push_back(s);
    return static_cast<int>(_surfaces.size()) - 1;
}

int SceneBuilder::addAir(double x0, double y0, double x1, double y1, double d, double scale) {
    Surface s;
    s.kind = Rest::Air;
    s.x0 = x0, s.x1 = x1, s.y0 = y0, s.y1 = y1, s.depth0 = s.depth1 = d;
    s.scale0 = s.scale1 = scale;
    _surfaces.push_back(s);
    return static_cast<int>(_surfaces.size()) - 1;
}

void SceneBuilder::depthFill(double d) {
    cairo_set_source_rgb(dr(), d, d, d);
    cairo_paint(dr());
}

void SceneBuilder::depthRect(double x, double y, double w, double h, double d) {
    cairo_set_source_rgb(dr(), d, d, d);
    cairo_rectangle(dr(), x, y, w, h);
    cairo_fill(dr());
}

void SceneBuilder::depthGradient(double y0, double d0, double y1, double d1, double x, double w) {
    paint::verticalGradient(dr(), x, y0, w, y1 - y0, Colour(d0, d0, d0), Colour(d1, d1, d1));
}

double SceneBuilder::overlap(const Rect& box, const std::string& ignore) const {
    double worst = 0;
    auto check = [&](const Rect& other) {
        const double i = intersection(box, other);
        if (i <= 0) return;
        worst = std::max(worst, i / std::max(1.0, std::min(area(box), area(other))));
    };
    for (const Piece& p : _items)
        if (p.name != ignore) check(p.box);
    for (const Rect& b : _blocked) check(b);
    // Keep a margin from the picture's edges.
    if (box.x < 4 || box.y < 4 || box.x + box.width > SCENE_W - 4 || box.y + box.height > SCENE_H - 4) worst += 1;
    return worst;
}

void SceneBuilder::problem(const std::string& item, const std::string& why) const {
    _problems.push_back("scene " + std::to_string(index) + ": item " + item + ": " + why);
}

void SceneBuilder::failOnProblems() const {
    if (_problems.empty()) return;
    for (const std::string& line : _problems) ctx.log(line);
    std::string all = _problems.front();
    if (_problems.size() > 1) all += " (and " + std::to_string(_problems.size() - 1) + " more problems, listed above)";
    ctx.fail(all);
}

void SceneBuilder::place(const std::vector<ItemSpec>& a_items) {
    std::map<std::string, Rendered> done; // a name listed twice shows the same texture twice
    std::map<std::string, double> doneT;  // and stands at the same depth, so at the same scale
    auto cmOf = [&](const ItemSpec& spec) {
        const double cm = spec.cm > 0 ? spec.cm : realSize(spec.name);
        if (cm <= 0) problem(spec.name, "has no real-world size (add it to the size table)");
        return cm;
    };
    for (const ItemSpec& it : a_items) {
        if (isFaceOnly(it.codePoint))
            problem(it.name, "its picture shows a face alone, not the whole animal or person");
        if (it.surface < 0 || it.surface >= static_cast<int>(_surfaces.size()))
            ctx.fail("scene " + std::to_string(index) + ": item " + it.name + ": rests on no surface");
        cmOf(it);
        // A picture painted on a card or a patch of scenery fills three or four of its edges; a whole
        // object only touches them here and there. Rounded cards of scenery are listed by name.
        const Image& g = emoji::glyph(ctx, it.codePoint);
        int filledSides = 0;
        for (int side = 0; side < 4; ++side) {
            const bool horizontal = side < 2;
            const int n = horizontal ? g.width() : g.height();
            int solid = 0;
            for (int k = 0; k < n; ++k) {
                const int x = horizontal ? k : (side == 2 ? 0 : g.width() - 1);
                const int y = horizontal ? (side == 0 ? 0 : g.height() - 1) : k;
                if (g.pixel(x, y)[3] > 200) ++solid;
            }
            if (solid > n * 6 / 10) ++filledSides;
        }
        if (filledSides >= 3 || isOnCard(it.codePoint)) problem(it.name, "its picture carries a baked background");
    }
    // The layout is random: when one try leaves items overlapping, another try starts afresh, and the
    // try with the fewest overlaps is kept.
    struct StringAt {
        double x, y, drop;
    };
    std::vector<StringAt> strings;
    std::map<uint32_t, Axis> axes;
    auto axisOf = [&](uint32_t cp) -> const Axis& {
        auto it = axes.find(cp);
        if (it == axes.end()) it = axes.emplace(cp, longAxis(emoji::glyph(ctx, cp))).first;
        return it->second;
    };
    // A long thin thing resting on something lies flat along it: turned so its long axis is level,
    // and sized by its length.
    auto lying = [&](const ItemSpec& spec) {
        return liesFlat(spec.name) && _surfaces[spec.surface].kind != Rest::Hang;
    };
    auto renderOnce = [&](const ItemSpec& spec, double size) -> const Rendered& {
        if (auto it = done.find(spec.name); it != done.end()) return it->second;
        const Image& g = emoji::glyph(ctx, spec.codePoint);
        const bool flat = lying(spec);
        const double scale = size / (flat ? axisOf(spec.codePoint).length : std::max(g.width(), g.height()));
        const double tilt = rnd.range(-0.09, 0.09);
        const bool flip = spec.mayFlip && rnd.chance(0.35);
        // (A mirrored picture's axis is mirrored too, so it turns the other way to lie level.)
        const double angle = flat ? (flip ? 1 : -1) * axisOf(spec.codePoint).angle + tilt / 3 : tilt;
        const int side = static_cast<int>(std::ceil(std::hypot(g.width(), g.height()) * scale)) + 40;
        Rendered r;
        auto body = std::make_shared<Image>(drawGlyph(g, scale, angle, flip, side));
        r.glyph = body->opaqueBounds(10);
        r.body = std::move(body);
        r.size = size;
        return done.emplace(spec.name, std::move(r)).first->second;
    };
    auto put = [&](const ItemSpec& spec, const Rendered& r, double anchorX, double anchorY, bool anchorTop, double d,
                   double order, double cm, double scale, Rest rest, double stringLength = 0) {
        Piece p;
        p.name = spec.name;
        p.type = "normal";
        p.box = {static_cast<int>(std::lround(anchorX - r.glyph.width / 2.0)),
                 static_cast<int>(std::lround(anchorY - (anchorTop ? 0 : r.glyph.height))), r.glyph.width,
                 r.glyph.height};
        p.order = order;
        _itemDepths.push_back(d);
        Placement pl;
        pl.name = spec.name, pl.codePoint = spec.codePoint, pl.surface = spec.surface, pl.on = spec.on;
        pl.drawn = r.size, pl.expected = sizeFor(cm, scale), pl.scale = scale;
        pl.body = r.body, pl.glyph = r.glyph, pl.rest = rest, pl.stringLength = stringLength, pl.depth = d;
        _placements.push_back(std::move(pl));
        _items.push_back(std::move(p));
    };
    auto aspect = [&](const ItemSpec& spec, double size, double& w, double& h) {
        if (lying(spec)) {
            const Axis& a = axisOf(spec.codePoint);
            w = size;
            h = size * a.thickness / a.length;
            return;
        }
        const Image& g = emoji::glyph(ctx, spec.codePoint);
        const double s = size / std::max(g.width(), g.height());
        w = g.width() * s;
        h = g.height() * s;
    };

    auto layout = [&] {
        // Lines first (shelves, then rails): spread their items along them with random gaps.
        std::vector<size_t> lines;
        for (size_t si = 0; si < _surfaces.size(); ++si)
            if (_surfaces[si].kind == Rest::Shelf) lines.push_back(si);
        for (size_t si = 0; si < _surfaces.size(); ++si)
            if (_surfaces[si].kind == Rest::Hang) lines.push_back(si);
        for (size_t si : lines) {
            const Surface& sf = _surfaces[si];
            std::vector<Sized> row;
            for (const ItemSpec& it : a_items)
                if (it.surface == static_cast<int>(si) && it.on.empty())
                    row.push_back({&it, sizeFor(cmOf(it), sf.scale0)});
            if (row.empty()) continue;
            rnd.shuffle(row);
            double total = 0;
            std::vector<double> widths;
            for (Sized& e : row) {
                double w, h;
                aspect(*e.spec, e.size, w, h);
                if (sf.kind == Rest::Shelf && h > sf.maxHeight)
                    problem(e.spec->name, "is " + std::to_string(static_cast<int>(h)) + " px high, the shelf at y " +
                                              std::to_string(static_cast<int>(sf.y0)) + " leaves " +
                                              std::to_string(static_cast<int>(sf.maxHeight)));
                widths.push_back(w);
                total += w;
            }
            const double length = sf.x1 - sf.x0, minGap = 6.0 * (row.size() + 1);
            if (total + minGap > length)
                problem(row.front().spec->name, std::string("stands on an overfull ") +
                                                    (sf.kind == Rest::Shelf ? "shelf" : "rail") + " at y " +
                                                    std::to_string(static_cast<int>(sf.y0)) + ": its items need " +
                                                    std::to_string(static_cast<int>(total + minGap)) + " px of " +
                                                    std::to_string(static_cast<int>(length)));
            std::vector<double> gaps(row.size() + 1);
            double gsum = 0;
            for (double& g : gaps) gsum += (g = 0.5 + rnd.uniform());
            double x = sf.x0;
            for (size_t i = 0; i < row.size(); ++i) {
                x += 6 + gaps[i] / gsum * (length - total - minGap);
                const Rendered& r = renderOnce(*row[i].spec, row[i].size);
                if (sf.kind == Rest::Shelf) {
                    put(*row[i].spec, r, x + widths[i] / 2, sf.y0 + 2, false, sf.depth0 + 0.07, sf.y0,
                        cmOf(*row[i].spec), sf.scale0, Rest::Shelf);
                } else {
                    const double cx = x + widths[i] / 2;
                    // The string length that keeps the item clearest of what is already there.
                    double drop = 16, best = 1e9;
                    for (int k = 0; k < 8; ++k) {
                        const double d = 16 + k * 5 + rnd.range(0, 4);
                        const Rect box{static_cast<int>(cx - r.glyph.width / 2.0), static_cast<int>(sf.y0 + d),
                                       r.glyph.width, r.glyph.height};
                        const double o = overlap(box);
                        if (o < best - 1e-9) best = o, drop = d;
                    }
                    strings.push_back({cx, sf.y0, drop});
                    put(*row[i].spec, r, cx, sf.y0 + drop, true, sf.depth0 + 0.05, sf.y0 + drop + r.glyph.height,
                        cmOf(*row[i].spec), sf.scale0, Rest::Hang, drop);
                }
                x += widths[i];
            }
        }
        // Then bands and boxes, largest items first, at the free spot that overlaps least. Each item is
        // drawn at the size its real size asks for where it stands (smaller towards the back).
        std::vector<const ItemSpec*> loose;
        for (const ItemSpec& it : a_items) {
            const Rest k = _surfaces[it.surface].kind;
            if ((k == Rest::Ground || k == Rest::Air) && it.on.empty()) loose.push_back(&it);
        }
        std::stable_sort(loose.begin(), loose.end(), [&](auto a, auto b) { return cmOf(*a) > cmOf(*b); });
        for (const ItemSpec* it : loose) {
            const Surface& sf = _surfaces[it->surface];
            const double cm = cmOf(*it);
            double bestScore = 1e9, bestX = 0, bestY = 0, bestT = 0;
            const bool known = done.count(it->name) > 0;
            // A second copy of a name shares the first copy's picture, so it stands where the
            // perspective gives the same scale.
            if (known && !doneT.count(it->name)) {
                double firstScale = 1;
                for (const Placement& pl : _placements)
                    if (pl.name == it->name) firstScale = pl.scale;
                doneT[it->name] = sf.kind == Rest::Ground && sf.scale1 != sf.scale0
                                      ? std::clamp((firstScale - sf.scale0) / (sf.scale1 - sf.scale0), 0.0, 1.0)
                                      : 0.0;
            }
            // Small things stay far enough forward to be drawn large enough to find.
            double tMin = 0;
            if (sf.kind == Rest::Ground && sf.scale1 > sf.scale0)
                tMin = std::clamp((MIN_ITEM_PX + 1) / sizeFor(cm, 1.0) - sf.scale0, 0.0, sf.scale1 - sf.scale0) /
                       (sf.scale1 - sf.scale0);
            for (int attempt = 0; attempt < 2400 && bestScore > 0.01; ++attempt) {
                const double t = known ? doneT.at(it->name) : tMin + (1 - tMin) * rnd.uniform();
                const double size = sizeFor(cm, lerp(sf.scale0, sf.scale1, sf.kind == Rest::Ground ? t : 0.0));
                double w, h;
                aspect(*it, size, w, h);
                double cx, bottom;
                if (sf.kind == Rest::Ground) {
                    bottom = sf.y0 + t * (sf.y1 - sf.y0);
                    cx = rnd.range(sf.x0 + w / 2, std::max(sf.x0 + w / 2 + 1, sf.x1 - w / 2));
                } else {
                    bottom = rnd.range(sf.y0 + h, std::max(sf.y0 + h + 1, sf.y1));
                    cx = rnd.range(sf.x0 + w / 2, std::max(sf.x0 + w / 2 + 1, sf.x1 - w / 2));
                }
                const Rect box{static_cast<int>(cx - w / 2), static_cast<int>(bottom - h), static_cast<int>(w),
                               static_cast<int>(h)};
                const double score = overlap(box);
                if (score < bestScore) bestScore = score, bestX = cx, bestY = bottom, bestT = t;
            }
            const double scale = lerp(sf.scale0, sf.scale1, sf.kind == Rest::Ground ? bestT : 0.0);
            const Rendered& r = renderOnce(*it, sizeFor(cm, scale));
            doneT.emplace(it->name, bestT);
            double d = sf.depth0;
            if (sf.kind == Rest::Ground) d = lerp(sf.depth0, sf.depth1, bestT);
            put(*it, r, bestX, bestY + (sf.kind == Rest::Ground ? 3 : 0), false, d + 0.07,
                sf.kind == Rest::Air ? 5000 + bestY : bestY, cm, scale, sf.kind);
        }
        // Last, the things that stand on other things: on the upper part of what carries them, at its scale.
        for (const ItemSpec& it : a_items) {
            if (it.on.empty()) continue;
            size_t base = _items.size();
            for (size_t i = 0; i < _items.size(); ++i)
                if (_items[i].name == it.on) base = i;
            if (base == _items.size()) {
                problem(it.name, "stands on " + it.on + ", which is not in the scene");
                continue;
            }
            const Rect under = _items[base].box;
            const double underOrder = _items[base].order, underDepth = _itemDepths[base];
            const double scale = _placements[base].scale;
            const double expected = sizeFor(cmOf(it), scale);
            double w, h;
            aspect(it, expected, w, h);
            const double bottom = under.y + under.height * 0.28;
            const double cx = under.x + under.width / 2.0 + rnd.range(-0.2, 0.2) * std::max(0.0, under.width - w);
            const Rendered& r = renderOnce(it, expected);
            put(it, r, cx, bottom, false, underDepth + 0.02, underOrder + 0.5, cmOf(it), scale, Rest::Shelf);
        }
    };
    auto overlaps = [&] {
        int n = 0;
        for (size_t i = 0; i < _items.size(); ++i)
            for (size_t j = i + 1; j < _items.size(); ++j)
                if (_placements[i].on != _items[j].name && _placements[j].on != _items[i].name &&
                    intersection(_items[i].box, _items[j].box) >
                        MAX_OVERLAP * std::max(1.0, std::min(area(_items[i].box), area(_items[j].box))))
                    ++n;
        return n;
    };
    struct Try {
        std::vector<Piece> items;
        std::vector<Placement> placements;
        std::vector<double> depths;
        std::vector<StringAt> strings;
    } best;
    int bestOverlaps = -1;
    const size_t problemsBefore = _problems.size();
    for (int attempt = 0; attempt < 40 && bestOverlaps != 0; ++attempt) {
        if (attempt > 0) rnd = Random(seed("layout " + std::to_string(attempt)));
        _items.clear(), _placements.clear(), _itemDepths.clear(), strings.clear(), done.clear(), doneT.clear();
        _problems.resize(problemsBefore);
        layout();
        const int n = overlaps();
        if (bestOverlaps < 0 || n < bestOverlaps) {
            bestOverlaps = n;
            best = {_items, _placements, _itemDepths, strings};
        }
    }
    _items = std::move(best.items), _placements = std::move(best.placements);
    _itemDepths = std::move(best.depths);
    // Now that every item has its place, each gets its picture: lit by the scene's light from where it
    // stands, with its shadows (and its string) inside the picture, so that a missing item leaves
    // nothing of itself behind. A name listed twice shows its first copy's picture twice.
    std::map<std::string, std::pair<Image, Rect>> pictures;
    std::map<std::string, Rect> keep;
    _depthMasks.clear();
    for (size_t i = 0; i < _items.size(); ++i) {
        Piece& p = _items[i];
        const Placement& pl = _placements[i];
        auto found = pictures.find(p.name);
        if (found == pictures.end()) {
            Rect glyph;
            Image picture = itemPicture(*pl.body, pl.glyph, p.box.x + p.box.width / 2.0, p.box.y + p.box.height / 2.0,
                                        pl.rest, pl.stringLength, pl.depth, glyph);
            found = pictures.emplace(p.name, std::make_pair(std::move(picture), glyph)).first;
        }
        const auto& [picture, glyph] = found->second;
        p.image = picture;
        p.x = p.box.x - glyph.x, p.y = p.box.y - glyph.y;
        // What of the picture lies inside the scene; both copies of a name keep what lies inside for both.
        const Rect inside{std::max(0, -p.x), std::max(0, -p.y), 0, 0};
        const int x1 = std::min(p.image.width(), SCENE_W - p.x), y1 = std::min(p.image.height(), SCENE_H - p.y);
        auto [k, fresh] = keep.emplace(p.name, Rect{inside.x, inside.y, x1 - inside.x, y1 - inside.y});
        if (!fresh) {
            Rect& r = k->second;
            const int rx1 = std::min(r.x + r.width, x1), ry1 = std::min(r.y + r.height, y1);
            r.x = std::max(r.x, inside.x), r.y = std::max(r.y, inside.y);
            r.width = rx1 - r.x, r.height = ry1 - r.y;
        }
        _depthMasks.push_back(
            {*pl.body, {p.box.x - pl.glyph.x, p.box.y - pl.glyph.y, pl.body->width(), pl.body->height()}});
    }
    // Nothing of an item's picture (the end of its shadow, say) reaches past the scene's edges: the
    // level sizes its panels by what they hold. A cut edge is cleared like the others.
    for (Piece& p : _items) {
        const Rect& r = keep.at(p.name);
        if (r.x == 0 && r.y == 0 && r.width == p.image.width() && r.height == p.image.height()) continue;
        p.image = p.image.crop(r);
        p.x += r.x, p.y += r.y;
        Image& im = p.image;
        for (int x = 0; x < im.width(); ++x) im.pixel(x, 0)[3] = 0, im.pixel(x, im.height() - 1)[3] = 0;
        for (int y = 0; y < im.height(); ++y) im.pixel(0, y)[3] = 0, im.pixel(im.width() - 1, y)[3] = 0;
    }
    // The nails the strings hang from belong to the wall: they stay when the item is taken away.
    cairo_t* c = cr();
    for (const StringAt& s : best.strings) {
        cairo_set_source_rgba(c, 0.12, 0.1, 0.08, 1);
        cairo_arc(c, s.x, s.y, 3.5, 0, 2 * M_PI);
        cairo_fill(c);
        cairo_set_source_rgba(c, 1, 0.9, 0.7, 0.45);
        cairo_arc(c, s.x - 1, s.y - 1, 1.4, 0, 2 * M_PI);
        cairo_fill(c);
    }
}

void SceneBuilder::prop(uint32_t cp, double cx, double bottom, double size, double d, const Colour& haze, bool flip,
                        double angle) {
    const Image& g = emoji::glyph(ctx, cp);
    const double scale = size / std::max(g.width(), g.height());
    const int side = static_cast<int>(std::ceil(std::hypot(g.width(), g.height()) * scale)) + 20;
    const Image body = drawGlyph(g, scale, angle, flip, side);
    const Rect gb = body.opaqueBounds(10);
    // Lit and shadowed like the items, then faded into the haze of its distance.
    Rect glyph;
    Image picture = itemPicture(body, gb, cx, bottom - gb.height / 2.0, Rest::Ground, 0, 1.0, glyph);
    const double hc[3] = {haze.r, haze.g, haze.b};
    if (haze.a > 0)
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                uint8_t* p = picture.pixel(x, y);
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<uint8_t>(std::clamp(p[c] * (1 - haze.a) + 255 * hc[c] * haze.a, 0.0, 255.0));
            }
    const double px = std::round(cx - (glyph.x + glyph.width / 2.0)),
                 py = std::round(bottom - (glyph.y + glyph.height));
    colour.drawImage(picture, px, py);
    cairo_surface_t* mask = body.toSurface();
    cairo_set_source_rgb(dr(), d, d, d);
    cairo_mask_surface(dr(), mask, px + glyph.x - gb.x, py + glyph.y - gb.y);
    cairo_surface_destroy(mask);
}

void SceneBuilder::addGhost(const std::string& a_name, const Image& a_full) {
    const Rect b = a_full.opaqueBounds(1);
    if (b.empty()) ctx.fail("scene " + std::to_string(index) + ": the ghost " + a_name + " is empty");
    Piece p;
    p.name = a_name;
    p.type = "ghost";
    p.image = a_full.crop(b);
    p.x = b.x, p.y = b.y, p.box = b;
    _extras.push_back(std::move(p));
}

void SceneBuilder::setForeground(const Image& a_full, double a_depth) {
    _foreground = a_full;
    _foregroundDepth = a_depth;
}

void SceneBuilder::check() const {
    auto px = [](double v) { return std::to_string(static_cast<int>(std::lround(v))) + " px"; };
    for (size_t i = 0; i < _items.size(); ++i) {
        const Piece& p = _items[i];
        const Placement& pl = _placements[i];
        // One scale for the whole scene.
        if (pl.drawn < MIN_ITEM_PX) problem(p.name, "is drawn " + px(pl.drawn) + ", too small to find");
        if (std::abs(pl.drawn / pl.expected - 1) > 0.15)
            problem(p.name,
                    "is drawn " + px(pl.drawn) + " where its real size asks for " + px(pl.expected) + " at its place");
        // Something carries it, or it hangs or flies.
        const double bottom = p.box.y + p.box.height, cx = p.box.x + p.box.width / 2.0;
        bool carried = false;
        if (!pl.on.empty()) {
            for (size_t j = 0; j < _items.size(); ++j) {
                const Rect& u = _items[j].box;
                if (j != i && _items[j].name == pl.on && bottom >= u.y && bottom <= u.y + u.height * 0.6 && cx >= u.x &&
                    cx <= u.x + u.width)
                    carried = true;
            }
            if (!carried) problem(p.name, "does not stand on " + pl.on);
            continue;
        }
        for (const Surface& s : _surfaces) {
            switch (s.kind) {
            case Rest::Shelf:
                carried |=
                    std::abs(bottom - (s.y0 + 2)) <= 4 && p.box.x >= s.x0 - 6 && p.box.x + p.box.width <= s.x1 + 6;
                break;
            case Rest::Ground: carried |= bottom >= s.y0 && bottom <= s.y1 + 6 && cx >= s.x0 && cx <= s.x1; break;
            case Rest::Hang:
                carried |= canHang(p.name) && p.box.y >= s.y0 && p.box.y <= s.y0 + 60 && cx >= s.x0 && cx <= s.x1;
                break;
            case Rest::Air:
                carried |= canFly(p.name) && p.box.y >= s.y0 - 2 && bottom <= s.y1 + 2 && cx >= s.x0 && cx <= s.x1;
                break;
            }
        }
        if (!carried) {
            const Rest k = _surfaces[static_cast<size_t>(pl.surface)].kind;
            if (k == Rest::Air && !canFly(p.name))
                problem(p.name, "floats in the air but is nothing that flies");
            else if (k == Rest::Hang && !canHang(p.name))
                problem(p.name, "hangs on a string but is nothing that hangs");
            else
                problem(p.name, "rests on none of the scene's surfaces");
        }
    }
    // No item covers much of another, unless one stands on the other.
    for (size_t i = 0; i < _items.size(); ++i)
        for (size_t j = i + 1; j < _items.size(); ++j) {
            const Piece &a = _items[i], &b = _items[j];
            if (_placements[i].on == b.name || _placements[j].on == a.name) continue;
            const double share = intersection(a.box, b.box) / std::max(1.0, std::min(area(a.box), area(b.box)));
            if (share > MAX_OVERLAP)
                problem(a.name, "overlaps " + b.name + " by " + std::to_string(static_cast<int>(share * 100)) + " %");
        }
    // The foreground never hides an item.
    if (!_foreground.empty())
        for (size_t i = 0; i < _items.size(); ++i) {
            const auto& [body, at] = _depthMasks[i];
            int shown = 0, hidden = 0;
            for (int y = 0; y < body.height(); ++y)
                for (int x = 0; x < body.width(); ++x) {
                    if (body.pixel(x, y)[3] < 128) continue;
                    const int fx = at.x + x, fy = at.y + y;
                    const bool covered = fx >= 0 && fy >= 0 && fx < _foreground.width() && fy < _foreground.height() &&
                                         _foreground.pixel(fx, fy)[3] >= 128;
                    ++(covered ? hidden : shown);
                }
            if (hidden * 5 > shown + hidden) problem(_items[i].name, "is mostly hidden behind the foreground");
        }
    // Every item picture ends in clear pixels: no square of background travels with it.
    for (const Piece& p : _items) {
        const Image& im = p.image;
        bool clear = true;
        for (int x = 0; x < im.width(); ++x) clear &= im.pixel(x, 0)[3] == 0 && im.pixel(x, im.height() - 1)[3] == 0;
        for (int y = 0; y < im.height(); ++y) clear &= im.pixel(0, y)[3] == 0 && im.pixel(im.width() - 1, y)[3] == 0;
        if (!clear) problem(p.name, "its picture's border is not transparent");
    }
    failOnProblems();
}

SceneResult SceneBuilder::finish() {
    // ARTGEN_DRAFTS=DIR writes every scene as composed so far, before the checks, so that a scene
    // which fails them can still be looked at.
    if (const char* drafts = std::getenv("ARTGEN_DRAFTS")) {
        Image draft = colour.image();
        for (const Piece& p : _items) draft.drawOver(p.image, p.x, p.y);
        if (!_foreground.empty()) draft.drawOver(_foreground, 0, 0);
        const std::vector<unsigned char> png = encodePng(draft, 1);
        if (FILE* f = std::fopen((std::string(drafts) + "/scene_" + std::to_string(index) + ".png").c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
    check();
    SceneResult res;
    res.index = index;
    res.background = colour.image();
    // Item silhouettes stand a little in front of what they rest on.
    std::vector<size_t> order(_items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return _items[a].order < _items[b].order; });
    for (size_t i : order) {
        const auto& [mask, at] = _depthMasks[i];
        const double d = std::min(1.0, _itemDepths[i]);
        cairo_surface_t* m = mask.toSurface();
        cairo_set_source_rgb(dr(), d, d, d);
        cairo_mask_surface(dr(), m, at.x, at.y);
        cairo_surface_destroy(m);
    }
    for (size_t i : order) res.pieces.push_back(std::move(_items[i]));
    for (auto& e : _extras) res.pieces.push_back(std::move(e));
    if (!_foreground.empty()) {
        cairo_surface_t* m = _foreground.toSurface();
        cairo_set_source_rgb(dr(), _foregroundDepth, _foregroundDepth, _foregroundDepth);
        cairo_mask_surface(dr(), m, 0, 0);
        cairo_surface_destroy(m);
        const Rect b = _foreground.opaqueBounds(1);
        Piece p;
        p.name = "foreground_back";
        p.type = "background";
        p.image = _foreground.crop(b);
        p.x = b.x, p.y = b.y, p.box = b;
        res.pieces.push_back(std::move(p));
    }
    // A smooth, grey depth map: every channel carries the depth, the game reads blue.
    Image d = depth.image().blurred(7.0);
    for (int y = 0; y < d.height(); ++y)
        for (int x = 0; x < d.width(); ++x) {
            uint8_t* p = d.pixel(x, y);
            p[0] = p[1] = p[2];
            p[3] = 255;
        }
    res.depth = std::move(d);
    res.composed = res.background;
    for (const Piece& p : res.pieces) res.composed.drawOver(p.image, p.x, p.y);
    return res;
}

} // namespace artgen::scenes
