// The kept frame of a painter that culls hidden pixels: walked backwards, every opaque rectangle seen
// hides what was drawn before it under it; walked forwards again, what still shows is sent.
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

/// Opaque rectangles smaller than this (in pixels) are not worth remembering as hiding others.
constexpr int64_t MIN_OCCLUDER_PIXELS = 64 * 64;
/// The most hiding rectangles remembered at once (each quad is tested against all of them).
constexpr size_t MAX_OCCLUDERS = 24;
/// A partly hidden quad is cut into at most this many pieces; beyond, it is drawn whole.
constexpr size_t MAX_PIECES = 12;

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // pixels x0…x1−1, y0…y1−1
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
    bool contains(const Box& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
    bool overlaps(const Box& o) const { return o.x0 < x1 && o.x1 > x0 && o.y0 < y1 && o.y1 > y0; }
    Box intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

Box boxOf(const PixelRect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

struct PixelPos {
    float x, y;
};

/// Where a vertex lands in framebuffer pixels (top row 0); false when it lies behind the eye.
bool toPixels(const Vertex& v, const PixelRect& viewport, const Matrix3D& projection, PixelPos& out) {
    const float* P = projection.m;
    const float x = P[0] * v.x + P[4] * v.y + P[8] * v.z + P[12] * v.w;
    const float y = P[1] * v.x + P[5] * v.y + P[9] * v.z + P[13] * v.w;
    const float w = P[3] * v.x + P[7] * v.y + P[11] * v.z + P[15] * v.w;
    if (!(w > 0)) return false;
    out.x = static_cast<float>(viewport.x) + (x / w + 1.0f) * 0.5f * static_cast<float>(viewport.width);
    out.y = static_cast<float>(viewport.y) + (1.0f - y / w) * 0.5f * static_cast<float>(viewport.height);
    return true;
}

/// How near a pixel centre an edge may pass and still leave the rasteriser a choice: a centre on an
/// edge is drawn by one of the two triangles that share it, which one is up to the GPU (and GL's rows
/// run bottom-up), and vertices are snapped to a subpixel grid before that.
constexpr float EDGE_EPS = 1.0f / 16;

/// The pixels along one axis whose centres a span [a, b] may cover: every pixel it could draw.
void centresMaybeWithin(float a, float b, int& first, int& end) {
    first = static_cast<int>(std::ceil(a - 0.5f - EDGE_EPS));
    end = static_cast<int>(std::floor(b - 0.5f + EDGE_EPS)) + 1;
}

/// The pixels along one axis whose centres lie well inside a span [a, b]: drawn whichever way the
/// rasteriser settles edges, so only these may be taken as hidden by it.
void centresSurelyWithin(float a, float b, int& first, int& end) {
    first = static_cast<int>(std::floor(a - 0.5f + EDGE_EPS)) + 1;
    end = static_cast<int>(std::ceil(b - 0.5f - EDGE_EPS));
}

/// Cuts `hole` out of `piece`: up to four pieces around it.
void subtract(const Box& piece, const Box& hole, std::vector<Box>& out) {
    if (!piece.overlaps(hole)) {
        out.push_back(piece);
        return;
    }
    const Box h = piece.intersect(hole);
    if (h.y0 > piece.y0) out.push_back({piece.x0, piece.y0, piece.x1, h.y0});
    if (h.y1 < piece.y1) out.push_back({piece.x0, h.y1, piece.x1, piece.y1});
    if (h.x0 > piece.x0) out.push_back({piece.x0, h.y0, h.x0, h.y1});
    if (h.x1 < piece.x1) out.push_back({h.x1, h.y0, piece.x1, h.y1});
}

/// A quad that is a plain rectangle on screen (unturned, flat, one colour, texture mapped without
/// shear): it can be cut into smaller rectangles that show exactly what it showed there.
struct PlainQuad {
    const Vertex* v = nullptr;
    PixelPos p0{}, p1{}, p2{}; // top-left, top-right and bottom-left corners on screen (mirrored: swapped)
    Box covered;               // the pixels it covers inside its clipping
    float xEdge[2], yEdge[2];  // the pixel borders of `covered` that are its own edges (else NAN)
};

bool plainQuad(const Vertex* v, const PixelPos* p, bool flat, PlainQuad& q) {
    constexpr float EPS = 1e-3f;
    if (!flat) return false;
    if (std::fabs(p[0].y - p[1].y) > EPS || std::fabs(p[2].y - p[3].y) > EPS || std::fabs(p[0].x - p[2].x) > EPS ||
        std::fabs(p[1].x - p[3].x) > EPS)
        return false;
    for (int i = 1; i < 4; ++i)
        if (v[i].r != v[0].r || v[i].g != v[0].g || v[i].b != v[0].b || v[i].a != v[0].a) return false;
    // The fourth corner's texture coordinates follow from the other three.
    constexpr float UV_EPS = 1e-5f;
    if (std::fabs(v[3].u - (v[1].u + v[2].u - v[0].u)) > UV_EPS ||
        std::fabs(v[3].v - (v[1].v + v[2].v - v[0].v)) > UV_EPS)
        return false;
    if (p[1].x == p[0].x || p[2].y == p[0].y) return false;
    q.v = v;
    q.p0 = p[0];
    q.p1 = p[1];
    q.p2 = p[2];
    return true;
}

/// True when the quad is an unturned flat rectangle on screen with its texture mapped without shear
/// (its corner colours may differ).
bool rectangleOnScreen(const Vertex* v, const PixelPos* p) {
    constexpr float EPS = 1e-3f, UV_EPS = 1e-5f;
    for (int i = 0; i < 4; ++i)
        if (v[i].z != 0.0f || v[i].w != 1.0f) return false;
    if (std::fabs(p[0].y - p[1].y) > EPS || std::fabs(p[2].y - p[3].y) > EPS || std::fabs(p[0].x - p[2].x) > EPS ||
        std::fabs(p[1].x - p[3].x) > EPS)
        return false;
    return std::fabs(v[3].u - (v[1].u + v[2].u - v[0].u)) <= UV_EPS &&
           std::fabs(v[3].v - (v[1].v + v[2].v - v[0].v)) <= UV_EPS;
}

/// The pixels an unturned rectangle on screen may draw (`surely` false) or surely draws, from its corners.
Box centresCovered(const PixelPos* p, bool surely) {
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int n = 1; n < 4; ++n) {
        minX = std::min(minX, p[n].x), maxX = std::max(maxX, p[n].x);
        minY = std::min(minY, p[n].y), maxY = std::max(maxY, p[n].y);
    }
    Box b;
    auto along = surely ? centresSurelyWithin : centresMaybeWithin;
    along(minX, maxX, b.x0, b.x1);
    along(minY, maxY, b.y0, b.y1);
    return b;
}

/// The vertex of a plain quad at fraction t along its top edge and s down its left edge; the
/// corners themselves are copied exactly, so the outer edges land where the whole quad's did.
Vertex pointOf(const PlainQuad& q, float t, float s) {
    const Vertex* v = q.v;
    const bool tCorner = t == 0.0f || t == 1.0f, sCorner = s == 0.0f || s == 1.0f;
    if (tCorner && sCorner) return v[(t == 1.0f ? 1 : 0) + (s == 1.0f ? 2 : 0)];
    Vertex out = v[0];
    out.x = t == 0.0f ? v[0].x : t == 1.0f ? v[1].x : v[0].x + (v[1].x - v[0].x) * t;
    out.y = s == 0.0f ? v[0].y : s == 1.0f ? v[2].y : v[0].y + (v[2].y - v[0].y) * s;
    out.u = v[0].u + (v[1].u - v[0].u) * t + (v[2].u - v[0].u) * s;
    out.v = v[0].v + (v[1].v - v[0].v) * t + (v[2].v - v[0].v) * s;
    return out;
}

/// The fraction along one axis of a pixel border: exactly 0 or 1 on the quad's own edges.
float fractionOf(int border, int coveredFirst, int coveredEnd, bool firstIsOwn, bool endIsOwn, float from, float to) {
    const bool forward = to > from; // false for a mirrored quad
    if (border == coveredFirst && firstIsOwn) return forward ? 0.0f : 1.0f;
    if (border == coveredEnd && endIsOwn) return forward ? 1.0f : 0.0f;
    return (static_cast<float>(border) - from) / (to - from);
}

} // namespace

void Painter::sendKeptFrame() {
    struct Clipping {
        PixelRect viewport;
        Matrix3D projection;
        Box clip;
        bool stencil = false;
    };
    const PixelRect frame{0, 0, _fbWidth, _fbHeight};
    // Forwards: the clipping every draw runs under.
    std::vector<Clipping> clipping(_kept.size());
    {
        Clipping now{frame, Matrix3D(), boxOf(frame), false};
        std::optional<PixelRect> scissor;
        for (size_t i = 0; i < _kept.size(); ++i) {
            const KeptCommand& c = _kept[i];
            switch (c.kind) {
            case KeptCommand::Kind::Viewport:
                now.viewport = c.rect;
                now.projection = c.projection;
                break;
            case KeptCommand::Kind::Scissor: scissor = c.scissor; break;
            case KeptCommand::Kind::Stencil: now.stencil = c.step != StencilStep::Off; break;
            default: break;
            }
            now.clip = boxOf(now.viewport).intersect(boxOf(frame));
            if (scissor) now.clip = now.clip.intersect(boxOf(*scissor));
            clipping[i] = now;
        }
    }

    // Folds: a see-through rectangle drawn right after an opaque plain picture that lies under all
    // of it (a faded picture over the paper, the paper's gradient over the menu picture) is drawn
    // with that picture in one pass; the picture itself then only fills what is around it.
    struct Fold {
        size_t under = 0; // the opaque picture's quad
        Box box;          // the pixels the see-through quad surely covers: the hole in the picture
        Box reach;        // the pixels it may cover
        LayeredVertex quad[4];
        BatchState top, below;
        bool skip = false;
    };
    std::vector<std::optional<Fold>> folds(_kept.size());
    std::vector<std::pair<size_t, Box>> holes; // opaque quads and the fold drawn in their place
    for (size_t i = 0; backendDrawsLayered() && i + 1 < _kept.size(); ++i) {
        const KeptCommand& below = _kept[i];
        const KeptCommand& top = _kept[i + 1];
        const Clipping& k = clipping[i + 1];
        if (below.kind != KeptCommand::Kind::Draw || top.kind != KeptCommand::Kind::Draw || below.count == 0 ||
            top.count == 0 || k.stencil || !k.projection.is2D())
            continue;
        auto plainBatch = [](const BatchState& b) { return b.texture && !b.program && !b.colorMatrix && !b.maskWrite; };
        if (!plainBatch(below.batch) || !plainBatch(top.batch) || top.batch.blendMode != BlendMode::Normal ||
            (below.batch.blendMode != BlendMode::Normal && below.batch.blendMode != BlendMode::None))
            continue;
        const size_t u = below.first + below.count - 1, t = top.first;
        if (!_keptOpaque[u] || _keptOpaque[t]) continue;
        const Vertex* uv = &_keptVertices[u * VERTICES_PER_QUAD];
        const Vertex* tv = &_keptVertices[t * VERTICES_PER_QUAD];
        PixelPos up[4], tp[4];
        bool onScreen = true;
        for (int n = 0; n < 4; ++n)
            onScreen = onScreen && toPixels(uv[n], k.viewport, k.projection, up[n]) &&
                       toPixels(tv[n], k.viewport, k.projection, tp[n]);
        PlainQuad plain;
        if (!onScreen || !plainQuad(uv, up, true, plain) || !rectangleOnScreen(tv, tp)) continue;
        // The pair is drawn wherever the see-through quad may draw, so the picture must surely be
        // there; the picture is left out only where the pair surely draws.
        const Box underBox = centresCovered(up, true).intersect(k.clip);
        const Box topBox = centresCovered(tp, true).intersect(k.clip),
                  topReach = centresCovered(tp, false).intersect(k.clip);
        if (topBox.empty() || !underBox.contains(topReach)) continue;
        Fold f;
        f.under = u;
        f.box = topBox;
        f.reach = topReach;
        f.top = top.batch;
        f.below = below.batch;
        const float du = plain.p1.x - plain.p0.x, dv = plain.p2.y - plain.p0.y;
        for (int n = 0; n < 4; ++n) {
            const Vertex& a = tv[n];
            LayeredVertex& o = f.quad[n];
            o.x = a.x, o.y = a.y, o.z = a.z, o.w = a.w, o.u = a.u, o.v = a.v;
            o.r = a.r, o.g = a.g, o.b = a.b, o.a = a.a;
            // The picture beneath is mapped without shear: its coordinates at this corner follow.
            const float ft = (tp[n].x - plain.p0.x) / du, fs = (tp[n].y - plain.p0.y) / dv;
            o.u2 = uv[0].u + (uv[1].u - uv[0].u) * ft + (uv[2].u - uv[0].u) * fs;
            o.v2 = uv[0].v + (uv[1].v - uv[0].v) * ft + (uv[2].v - uv[0].v) * fs;
            o.r2 = uv[0].r, o.g2 = uv[0].g, o.b2 = uv[0].b, o.a2 = uv[0].a;
        }
        folds[i + 1] = f;
        holes.push_back({u, topBox});
    }

    // Backwards: drop or cut what later opaque rectangles hide.
    std::vector<Box> occluders;
    struct Sent {
        size_t first = 0, end = 0; // quads in _sentVertices (in reverse order)
        bool opaque = true;
        bool skip = false;
    };
    std::vector<Sent> sent(_kept.size());
    _sentVertices.clear();
    std::vector<Box> pieces, next;
    for (size_t i = _kept.size(); i-- > 0;) {
        const KeptCommand& c = _kept[i];
        const Clipping& k = clipping[i];
        if (c.kind == KeptCommand::Kind::Clear) {
            const Box r = boxOf(c.rect).intersect(k.clip);
            sent[i].skip = r.empty() ||
                           std::any_of(occluders.begin(), occluders.end(), [&](const Box& o) { return o.contains(r); });
            continue;
        }
        if (c.kind != KeptCommand::Kind::Draw) continue;
        Sent& out = sent[i];
        out.first = _sentVertices.size() / VERTICES_PER_QUAD;
        const bool flatProjection = k.projection.is2D();
        for (size_t q = c.count; q-- > 0;) {
            const Vertex* v = &_keptVertices[(c.first + q) * VERTICES_PER_QUAD];
            const bool opaque = _keptOpaque[c.first + q] != 0;
            if (q == 0 && folds[i]) {
                // The folded pair is opaque over the see-through quad's pixels.
                Fold& f = *folds[i];
                f.skip =
                    std::any_of(occluders.begin(), occluders.end(), [&](const Box& o) { return o.contains(f.reach); });
                if (!f.skip && f.box.area() >= MIN_OCCLUDER_PIXELS && occluders.size() < MAX_OCCLUDERS)
                    occluders.push_back(f.box);
                continue;
            }
            // An opaque picture with a fold over it only fills what is around the fold.
            const auto hole =
                std::find_if(holes.begin(), holes.end(), [&](const auto& h) { return h.first == c.first + q; });
            const bool holed = hole != holes.end();
            auto keepWhole = [&] {
                _sentVertices.insert(_sentVertices.end(), v, v + VERTICES_PER_QUAD);
                out.opaque = out.opaque && opaque;
            };
            if (c.batch.maskWrite) {
                keepWhole();
                continue;
            }
            PixelPos p[4];
            bool flat = flatProjection, visible = true;
            for (int n = 0; n < 4; ++n) {
                visible = visible && toPixels(v[n], k.viewport, k.projection, p[n]);
                flat = flat && v[n].z == 0.0f && v[n].w == 1.0f;
            }
            if (!visible) {
                keepWhole();
                continue;
            }
            float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
            for (int n = 1; n < 4; ++n) {
                minX = std::min(minX, p[n].x), maxX = std::max(maxX, p[n].x);
                minY = std::min(minY, p[n].y), maxY = std::max(maxY, p[n].y);
            }
            PlainQuad plain;
            const bool isPlain = plainQuad(v, p, flat, plain);
            Box covered;
            if (isPlain) {
                centresMaybeWithin(minX, maxX, covered.x0, covered.x1);
                centresMaybeWithin(minY, maxY, covered.y0, covered.y1);
            } else {
                // Any pixel whose centre the quad covers lies in its bounding box.
                covered = {static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                           static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))};
            }
            const Box clipped = covered.intersect(k.clip);
            if (clipped.empty()) continue;                // covers no pixel centre: draws nothing
            if (holed) occluders.push_back(hole->second); // taken out again below, before this quad hides others
            if (std::any_of(occluders.begin(), occluders.end(), [&](const Box& o) { return o.contains(clipped); })) {
                if (holed) occluders.pop_back();
                continue;
            }
            bool cut = false;
            if (isPlain) {
                pieces.assign(1, clipped);
                bool tooMany = false;
                for (const Box& o : occluders) {
                    if (!o.overlaps(clipped)) continue;
                    next.clear();
                    for (const Box& piece : pieces) subtract(piece, o, next);
                    pieces.swap(next);
                    if (pieces.size() > MAX_PIECES) {
                        tooMany = true;
                        break;
                    }
                }
                if (!tooMany && !(pieces.size() == 1 && pieces[0].contains(clipped))) {
                    cut = true;
                    // The cut borders that are the quad's own edges stay exactly where they were.
                    const bool ownLeft = clipped.x0 == covered.x0, ownRight = clipped.x1 == covered.x1;
                    const bool ownTop = clipped.y0 == covered.y0, ownBottom = clipped.y1 == covered.y1;
                    for (const Box& piece : pieces) {
                        const float t0 =
                            fractionOf(piece.x0, covered.x0, covered.x1, ownLeft, ownRight, plain.p0.x, plain.p1.x);
                        const float t1 =
                            fractionOf(piece.x1, covered.x0, covered.x1, ownLeft, ownRight, plain.p0.x, plain.p1.x);
                        const float s0 =
                            fractionOf(piece.y0, covered.y0, covered.y1, ownTop, ownBottom, plain.p0.y, plain.p2.y);
                        const float s1 =
                            fractionOf(piece.y1, covered.y0, covered.y1, ownTop, ownBottom, plain.p0.y, plain.p2.y);
                        const Vertex corners[4] = {pointOf(plain, t0, s0), pointOf(plain, t1, s0),
                                                   pointOf(plain, t0, s1), pointOf(plain, t1, s1)};
                        _sentVertices.insert(_sentVertices.end(), corners, corners + VERTICES_PER_QUAD);
                    }
                    out.opaque = out.opaque && opaque;
                }
            }
            if (!cut) keepWhole();
            if (holed) occluders.pop_back();
            // What this quad surely paints opaquely hides everything drawn before it there.
            if (opaque && isPlain && !k.stencil) {
                Box hides;
                centresSurelyWithin(minX, maxX, hides.x0, hides.x1);
                centresSurelyWithin(minY, maxY, hides.y0, hides.y1);
                hides = hides.intersect(k.clip);
                if (hides.area() >= MIN_OCCLUDER_PIXELS) {
                    if (occluders.size() < MAX_OCCLUDERS) {
                        occluders.push_back(hides);
                    } else {
                        auto smallest =
                            std::min_element(occluders.begin(), occluders.end(),
                                             [](const Box& a, const Box& b) { return a.area() < b.area(); });
                        if (smallest->area() < hides.area()) *smallest = hides;
                    }
                }
            }
        }
        out.end = _sentVertices.size() / VERTICES_PER_QUAD;
    }

    // Forwards: send what shows.
    for (size_t i = 0; i < _kept.size(); ++i) {
        const KeptCommand& c = _kept[i];
        const Clipping& k = clipping[i];
        switch (c.kind) {
        case KeptCommand::Kind::Viewport: backendSetViewport(c.rect, c.projection); break;
        case KeptCommand::Kind::Scissor: backendSetScissor(c.scissor); break;
        case KeptCommand::Kind::Stencil: backendSetStencil(c.step, c.level); break;
        case KeptCommand::Kind::Clear:
            if (!sent[i].skip) backendClear(c.rect, c.rgb);
            break;
        case KeptCommand::Kind::Draw: {
            if (folds[i] && !folds[i]->skip) {
                const Fold& f = *folds[i];
                Vertex outline[4];
                for (int n = 0; n < 4; ++n)
                    outline[n] = {f.quad[n].x, f.quad[n].y, f.quad[n].z, f.quad[n].w, 0, 0, 0, 0, 0, 0};
                const PixelRect clip{k.clip.x0, k.clip.y0, std::max(0, k.clip.x1 - k.clip.x0),
                                     std::max(0, k.clip.y1 - k.clip.y0)};
                _stats.fragments += static_cast<int64_t>(
                    std::llround(coveredPixels(outline, 1, clip, k.viewport, k.projection, false)));
                _stats.textureUploads += backendDrawLayered(f.top, f.below, f.quad, 1);
                _stats.drawCalls += 1;
                _stats.vertices += VERTICES_PER_QUAD;
            }
            const Sent& out = sent[i];
            if (out.end == out.first) break;
            BatchState batch = c.batch;
            // Fully opaque quads look the same without blending, which spares reading the target.
            if (out.opaque && batch.blendMode == BlendMode::Normal) batch.blendMode = BlendMode::None;
            PixelRect clip{k.clip.x0, k.clip.y0, std::max(0, k.clip.x1 - k.clip.x0),
                           std::max(0, k.clip.y1 - k.clip.y0)};
            // The quads were gathered backwards: put them back in drawing order, a batch at a time.
            size_t remaining = out.end - out.first, quad = out.end;
            while (remaining > 0) {
                const size_t n = std::min(remaining, MAX_QUADS_PER_BATCH);
                for (size_t j = 0; j < n; ++j) {
                    --quad;
                    std::copy_n(&_sentVertices[quad * VERTICES_PER_QUAD], VERTICES_PER_QUAD,
                                &_vertices[j * VERTICES_PER_QUAD]);
                }
                _stats.fragments += static_cast<int64_t>(
                    std::llround(coveredPixels(_vertices.data(), n, clip, k.viewport, k.projection, false)));
                _stats.textureUploads += backendDraw(batch, _vertices.data(), n);
                _stats.drawCalls += 1;
                _stats.vertices += static_cast<int64_t>(n) * VERTICES_PER_QUAD;
                remaining -= n;
            }
            break;
        }
        }
    }
    _kept.clear();
    _keptVertices.clear();
    _keptOpaque.clear();
}

void Painter::sendKeptFrameSoFar() {
    sendKeptFrame();
    // Drawing goes on in a fresh kept frame: the backend is back to no clipping (as the kept frame
    // assumes while it records), and the new frame starts from the clipping in force now.
    backendSetScissor(std::nullopt);
    backendSetStencil(StencilStep::Off, 0);
    setViewportState(_viewport, _projection);
    if (!_scissors.empty()) setScissorState(_scissors.back());
    if (_stencilLevel) setStencilState(StencilStep::Test, _stencilLevel);
}

} // namespace engine
