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

// An item drawn at its final size, with its shadow, ready to be placed.
struct Rendered {
    Image image;  // item and shadow
    Image body;   // item only (same frame), for the depth map
    Rect glyph;   // the item's own pixels inside the frame
    double size = 0;  // the size it was drawn at (largest side of the unturned picture)
};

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

}  // namespace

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
    std::map<std::string, Rendered> done;  // a name listed twice shows the same texture twice
    std::map<std::string, double> doneT;    // and stands at the same depth, so at the same scale
    auto cmOf = [&](const ItemSpec& spec) {
        const double cm = spec.cm > 0 ? spec.cm : realSize(spec.name);
        if (cm <= 0) problem(spec.name, "has no real-world size (add it to the size table)");
        return cm;
    };
    for (const ItemSpec& it : a_items) {
        if (isFaceOnly(it.codePoint)) problem(it.name, "its picture shows a face alone, not the whole animal or person");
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
    auto renderOnce = [&](const ItemSpec& spec, double size, Rest rest) -> const Rendered& {
        if (auto it = done.find(spec.name); it != done.end()) return it->second;
        const Image& g = emoji::glyph(ctx, spec.codePoint);
        const double scale = size / std::max(g.width(), g.height());
        const double angle = rnd.range(-0.09, 0.09);
        const bool flip = spec.mayFlip && rnd.chance(0.35);
        const int side = static_cast<int>(std::ceil(std::hypot(g.width(), g.height()) * scale)) + 40;
        Image body = drawGlyph(g, scale, angle, flip, side);
        // The scene's light on the item.
        if (lightAmount > 0) {
            const double m[3] = {1 - lightAmount + lightAmount * light.r, 1 - lightAmount + lightAmount * light.g,
                                 1 - lightAmount + lightAmount * light.b};
            for (int y = 0; y < body.height(); ++y)
                for (int x = 0; x < body.width(); ++x) {
                    uint8_t* p = body.pixel(x, y);
                    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255.0, p[c] * m[c]));
                }
        }
        const Rect gb = body.opaqueBounds(10);
        Canvas sc(side, side);
        cairo_t* s = sc.cr();
        if (rest == Rest::Shelf || rest == Rest::Ground) {
            // A soft contact shadow where the item meets what it stands on.
            // Under the part that touches the ground: the opaque span of the lowest rows (a leaning
            // broom stands on its bristles, not on its whole width).
            int fx0 = gb.x + gb.width, fx1 = gb.x;
            for (int y = gb.y + gb.height * 82 / 100; y < gb.y + gb.height; ++y)
                for (int x = gb.x; x < gb.x + gb.width; ++x)
                    if (body.pixel(x, y)[3] > 100) fx0 = std::min(fx0, x), fx1 = std::max(fx1, x);
            if (fx1 < fx0) fx0 = gb.x, fx1 = gb.x + gb.width;
            const double foot = std::max<double>(fx1 - fx0 + 1, gb.width * 0.3);
            const double cx = (fx0 + fx1 + 1) / 2.0, cy = gb.y + gb.height - 2.0;
            const double rx = std::min(gb.width * 0.55, foot * 0.65), ry = std::max(4.0, rx * 0.18);
            cairo_save(s);
            cairo_translate(s, cx, cy);
            cairo_scale(s, rx, ry);
            cairo_arc(s, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(s);
            shadow.use(s);
            cairo_fill(s);
        } else {
            // Hanging and flying things cast a faint shadow behind them.
            cairo_surface_t* silhouette = body.toSurface();
            cairo_set_source_rgba(s, shadow.r, shadow.g, shadow.b, shadow.a * 0.5);
            cairo_mask_surface(s, silhouette, 6, 9);
            cairo_surface_destroy(silhouette);
        }
        Image picture = sc.image().blurred(rest == Rest::Shelf || rest == Rest::Ground ? 3.0 : 5.0);
        picture.drawOver(body, 0, 0);
        // Cropped to every pixel that shows, with one clear pixel around it: the texture's border is
        // transparent, so nothing of a square shows when the item is drawn or filtered.
        Rect keep = picture.opaqueBounds(0);
        keep = {keep.x - 1, keep.y - 1, keep.width + 2, keep.height + 2};
        Rendered r;
        r.image = picture.crop(keep);
        r.body = body.crop(keep);
        r.glyph = {gb.x - keep.x, gb.y - keep.y, gb.width, gb.height};
        r.size = size;
        return done.emplace(spec.name, std::move(r)).first->second;
    };
    auto put = [&](const ItemSpec& spec, const Rendered& r, double anchorX, double anchorY, bool anchorTop, double d,
                   double order, double cm, double scale) {
        Piece p;
        p.name = spec.name;
        p.type = "normal";
        p.image = r.image;
        p.x = static_cast<int>(std::lround(anchorX - (r.glyph.x + r.glyph.width / 2.0)));
        p.y = static_cast<int>(std::lround(anchorY - (anchorTop ? r.glyph.y : r.glyph.y + r.glyph.height)));
        p.box = {p.x + r.glyph.x, p.y + r.glyph.y, r.glyph.width, r.glyph.height};
        p.order = order;
        _depthMasks.push_back({r.body, {p.x, p.y, r.body.width(), r.body.height()}});
        _itemDepths.push_back(d);
        _placements.push_back({spec.name, spec.codePoint, spec.surface, spec.on, r.size, sizeFor(cm, scale), scale});
        _items.push_back(std::move(p));
    };
    auto aspect = [&](const ItemSpec& spec, double size, double& w, double& h) {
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
            if (it.surface == static_cast<int>(si) && it.on.empty()) row.push_back({&it, sizeFor(cmOf(it), sf.scale0)});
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
            problem(row.front().spec->name, std::string("stands on an overfull ") + (sf.kind == Rest::Shelf ? "shelf" : "rail") +
                                                " at y " + std::to_string(static_cast<int>(sf.y0)) + ": its items need " +
                                                std::to_string(static_cast<int>(total + minGap)) + " px of " +
                                                std::to_string(static_cast<int>(length)));
        std::vector<double> gaps(row.size() + 1);
        double gsum = 0;
        for (double& g : gaps) gsum += (g = 0.5 + rnd.uniform());
        double x = sf.x0;
        for (size_t i = 0; i < row.size(); ++i) {
            x += 6 + gaps[i] / gsum * (length - total - minGap);
            const Rendered& r = renderOnce(*row[i].spec, row[i].size, sf.kind);
            if (sf.kind == Rest::Shelf) {
                put(*row[i].spec, r, x + widths[i] / 2, sf.y0 + 2, false, sf.depth0 + 0.07, sf.y0, cmOf(*row[i].spec), sf.scale0);
            } else {
                const double cx = x + widths[i] / 2;
                // The string length that keeps the item clearest of what is already there.
                double drop = 4, best = 1e9;
                for (int k = 0; k < 8; ++k) {
                    const double d = 4 + k * 5 + rnd.range(0, 4);
                    const Rect box{static_cast<int>(cx - r.glyph.width / 2.0), static_cast<int>(sf.y0 + d), r.glyph.width,
                                   r.glyph.height};
                    const double o = overlap(box);
                    if (o < best - 1e-9) best = o, drop = d;
                }
                strings.push_back({cx, sf.y0, drop});
                put(*row[i].spec, r, cx, sf.y0 + drop, true, sf.depth0 + 0.05, sf.y0 + drop + r.glyph.height, cmOf(*row[i].spec),
                    sf.scale0);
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
            const Rect box{static_cast<int>(cx - w / 2), static_cast<int>(bottom - h), static_cast<int>(w), static_cast<int>(h)};
            const double score = overlap(box);
            if (score < bestScore) bestScore = score, bestX = cx, bestY = bottom, bestT = t;
        }
        const double scale = lerp(sf.scale0, sf.scale1, sf.kind == Rest::Ground ? bestT : 0.0);
        const Rendered& r = renderOnce(*it, sizeFor(cm, scale), sf.kind);
        doneT.emplace(it->name, bestT);
        double d = sf.depth0;
        if (sf.kind == Rest::Ground) d = lerp(sf.depth0, sf.depth1, bestT);
        put(*it, r, bestX, bestY + (sf.kind == Rest::Ground ? 3 : 0), false, d + 0.07,
            sf.kind == Rest::Air ? 5000 + bestY : bestY, cm, scale);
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
        const Rendered& r = renderOnce(it, expected, Rest::Shelf);
        put(it, r, cx, bottom, false, underDepth + 0.02, underOrder + 0.5, cmOf(it), scale);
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
        std::vector<std::pair<Image, Rect>> masks;
        std::vector<double> depths;
        std::vector<StringAt> strings;
    } best;
    int bestOverlaps = -1;
    const size_t problemsBefore = _problems.size();
    for (int attempt = 0; attempt < 40 && bestOverlaps != 0; ++attempt) {
        if (attempt > 0) rnd = Random(seed("layout " + std::to_string(attempt)));
        _items.clear(), _placements.clear(), _depthMasks.clear(), _itemDepths.clear(), strings.clear(), done.clear(),
            doneT.clear();
        _problems.resize(problemsBefore);
        layout();
        const int n = overlaps();
        if (bestOverlaps < 0 || n < bestOverlaps) {
            bestOverlaps = n;
            best = {_items, _placements, _depthMasks, _itemDepths, strings};
        }
    }
    _items = std::move(best.items), _placements = std::move(best.placements), _depthMasks = std::move(best.masks);
    _itemDepths = std::move(best.depths);
    // The strings and their nails belong to the wall: they stay when the item is taken away.
    cairo_t* c = cr();
    for (const StringAt& s : best.strings) {
        string.use(c);
        cairo_set_line_width(c, 1.6);
        cairo_move_to(c, s.x, s.y);
        cairo_line_to(c, s.x, s.y + s.drop + 6);
        cairo_stroke(c);
        cairo_set_source_rgba(c, 0.15, 0.12, 0.1, 1);
        cairo_arc(c, s.x, s.y, 3, 0, 2 * M_PI);
        cairo_fill(c);
    }
}

void SceneBuilder::prop(uint32_t cp, double cx, double bottom, double size, double d, const Colour& haze, bool flip,
                        double angle) {
    const Image& g = emoji::glyph(ctx, cp);
    const double scale = size / std::max(g.width(), g.height());
    const int side = static_cast<int>(std::ceil(std::hypot(g.width(), g.height()) * scale)) + 20;
    Image body = drawGlyph(g, scale, angle, flip, side);
    const double m[3] = {1 - lightAmount + lightAmount * light.r, 1 - lightAmount + lightAmount * light.g,
                         1 - lightAmount + lightAmount * light.b};
    const double hc[3] = {haze.r, haze.g, haze.b};
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < body.width(); ++x) {
            uint8_t* p = body.pixel(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::clamp(p[c] * m[c] * (1 - haze.a) + 255 * hc[c] * haze.a, 0.0, 255.0));
        }
    const Rect gb = body.opaqueBounds(10);
    const double ox = cx - (gb.x + gb.width / 2.0), oy = bottom - (gb.y + gb.height);
    cairo_t* c = cr();
    cairo_save(c);
    cairo_translate(c, cx, bottom - 2);
    cairo_scale(c, gb.width * 0.5, std::max(4.0, gb.width * 0.09));
    cairo_pattern_t* pat = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(pat, 0, shadow.r, shadow.g, shadow.b, shadow.a);
    cairo_pattern_add_color_stop_rgba(pat, 1, shadow.r, shadow.g, shadow.b, 0);
    cairo_set_source(c, pat);
    cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(c);
    cairo_pattern_destroy(pat);
    cairo_restore(c);
    colour.drawImage(body, std::round(ox), std::round(oy));
    cairo_surface_t* mask = body.toSurface();
    cairo_set_source_rgb(dr(), d, d, d);
    cairo_mask_surface(dr(), mask, std::round(ox), std::round(oy));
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
            problem(p.name, "is drawn " + px(pl.drawn) + " where its real size asks for " + px(pl.expected) +
                                 " at its place");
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
                    carried |= std::abs(bottom - (s.y0 + 2)) <= 4 && p.box.x >= s.x0 - 6 && p.box.x + p.box.width <= s.x1 + 6;
                    break;
                case Rest::Ground:
                    carried |= bottom >= s.y0 && bottom <= s.y1 + 6 && cx >= s.x0 && cx <= s.x1;
                    break;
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
            if (k == Rest::Air && !canFly(p.name)) problem(p.name, "floats in the air but is nothing that flies");
            else if (k == Rest::Hang && !canHang(p.name)) problem(p.name, "hangs on a string but is nothing that hangs");
            else problem(p.name, "rests on none of the scene's surfaces");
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

}  // namespace artgen::scenes
