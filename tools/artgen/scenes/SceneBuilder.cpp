#include "scenes/SceneBuilder.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "paint/Emoji.h"
#include "paint/Paint.h"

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

int SceneBuilder::addShelf(double x0, double x1, double y, double room, double d) {
    Surface s;
    s.kind = Rest::Shelf;
    s.x0 = x0, s.x1 = x1, s.y0 = s.y1 = y, s.maxHeight = room, s.depth0 = s.depth1 = d;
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

int SceneBuilder::addRail(double x0, double x1, double y, double d) {
    Surface s;
    s.kind = Rest::Hang;
    s.x0 = x0, s.x1 = x1, s.y0 = s.y1 = y, s.depth0 = s.depth1 = d;
    _surfaces.push_back(s);
    return static_cast<int>(_surfaces.size()) - 1;
}

int SceneBuilder::addAir(double x0, double y0, double x1, double y1, double d) {
    Surface s;
    s.kind = Rest::Air;
    s.x0 = x0, s.x1 = x1, s.y0 = y0, s.y1 = y1, s.depth0 = s.depth1 = d;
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

double SceneBuilder::overlap(const Rect& box) const {
    double worst = 0;
    auto check = [&](const Rect& other) {
        const double i = intersection(box, other);
        if (i <= 0) return;
        worst = std::max(worst, i / std::max(1.0, std::min(area(box), area(other))));
    };
    for (const Piece& p : _items) check(p.box);
    for (const Rect& b : _blocked) check(b);
    // Keep a margin from the picture's edges.
    if (box.x < 4 || box.y < 4 || box.x + box.width > SCENE_W - 4 || box.y + box.height > SCENE_H - 4) worst += 1;
    return worst;
}

void SceneBuilder::place(const std::vector<ItemSpec>& a_items) {
    std::map<std::string, Rendered> done;  // a name listed twice shows the same texture twice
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
            const double rx = std::min(gb.width * 0.5, foot * 0.6), ry = std::max(4.0, rx * 0.16);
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
        const Rect keep = picture.opaqueBounds(2);
        Rendered r;
        r.image = picture.crop(keep);
        r.body = body.crop(keep);
        r.glyph = {gb.x - keep.x, gb.y - keep.y, gb.width, gb.height};
        return done.emplace(spec.name, std::move(r)).first->second;
    };
    auto put = [&](const ItemSpec& spec, const Rendered& r, double anchorX, double anchorY, bool anchorTop, double d,
                   double order) {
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
        _items.push_back(std::move(p));
    };
    auto aspect = [&](const ItemSpec& spec, double size, double& w, double& h) {
        const Image& g = emoji::glyph(ctx, spec.codePoint);
        const double s = size / std::max(g.width(), g.height());
        w = g.width() * s;
        h = g.height() * s;
    };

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
            if (it.surface == static_cast<int>(si)) row.push_back({&it, it.size});
        if (row.empty()) continue;
        rnd.shuffle(row);
        double total = 0;
        std::vector<double> widths;
        for (Sized& e : row) {
            double w, h;
            aspect(*e.spec, e.size, w, h);
            if (h > sf.maxHeight) {
                e.size *= sf.maxHeight / h;
                aspect(*e.spec, e.size, w, h);
            }
            widths.push_back(w);
            total += w;
        }
        const double length = sf.x1 - sf.x0, minGap = 6.0 * (row.size() + 1);
        if (total + minGap > length) {
            const double f = (length - minGap) / total;
            for (size_t i = 0; i < row.size(); ++i) row[i].size *= f, widths[i] *= f;
            total *= f;
        }
        std::vector<double> gaps(row.size() + 1);
        double gsum = 0;
        for (double& g : gaps) gsum += (g = 0.5 + rnd.uniform());
        double x = sf.x0;
        for (size_t i = 0; i < row.size(); ++i) {
            x += 6 + gaps[i] / gsum * (length - total - minGap);
            const Rendered& r = renderOnce(*row[i].spec, row[i].size, sf.kind);
            if (sf.kind == Rest::Shelf) {
                put(*row[i].spec, r, x + widths[i] / 2, sf.y0 + 2, false, sf.depth0 + 0.07, sf.y0);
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
                // The string and its nail belong to the wall: they stay when the item is taken away.
                cairo_t* c = cr();
                string.use(c);
                cairo_set_line_width(c, 1.6);
                cairo_move_to(c, cx, sf.y0);
                cairo_line_to(c, cx, sf.y0 + drop + 6);
                cairo_stroke(c);
                cairo_set_source_rgba(c, 0.15, 0.12, 0.1, 1);
                cairo_arc(c, cx, sf.y0, 3, 0, 2 * M_PI);
                cairo_fill(c);
                put(*row[i].spec, r, cx, sf.y0 + drop, true, sf.depth0 + 0.05, sf.y0 + drop + r.glyph.height);
            }
            x += widths[i];
        }
    }
    // Then bands and boxes, largest items first, at the free spot that overlaps least.
    std::vector<const ItemSpec*> loose;
    for (const ItemSpec& it : a_items) {
        if (it.surface < 0 || it.surface >= static_cast<int>(_surfaces.size()))
            ctx.fail("scene " + std::to_string(index) + ": item " + it.name + " rests on no surface");
        const Rest k = _surfaces[it.surface].kind;
        if (k == Rest::Ground || k == Rest::Air) loose.push_back(&it);
    }
    std::stable_sort(loose.begin(), loose.end(), [](auto a, auto b) { return a->size > b->size; });
    for (const ItemSpec* it : loose) {
        const Surface& sf = _surfaces[it->surface];
        double bestScore = 1e9, bestX = 0, bestY = 0, bestSize = it->size;
        const bool known = done.count(it->name) > 0;
        // In a crowded band an item that finds no clear spot tries again a little smaller.
        double shrink = 1.0;
        for (int attempt = 0; attempt < 1600 && bestScore > 0.02; ++attempt) {
            if (attempt > 0 && attempt % 400 == 0 && bestScore > 0.3 && !known) shrink *= 0.88;
            const double t = rnd.uniform();
            double size = it->size * shrink;
            if (sf.kind == Rest::Ground && !known) size *= lerp(sf.scale0, sf.scale1, t);
            if (known) {
                const Rendered& r = done.at(it->name);
                size = std::max(r.glyph.width, r.glyph.height);
            }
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
            if (score < bestScore) bestScore = score, bestX = cx, bestY = bottom, bestSize = size;
        }
        const Rendered& r = renderOnce(*it, bestSize, sf.kind);
        double d = sf.depth0;
        if (sf.kind == Rest::Ground) d = lerp(sf.depth0, sf.depth1, (bestY - sf.y0) / std::max(1.0, sf.y1 - sf.y0));
        put(*it, r, bestX, bestY + (sf.kind == Rest::Ground ? 3 : 0), false, d + 0.07,
            sf.kind == Rest::Air ? 5000 + bestY : bestY);
    }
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

SceneResult SceneBuilder::finish() {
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
