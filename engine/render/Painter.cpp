/*
 * Turns a display tree into batched quads for a backend. renderObject composes an object's state,
 * opens its mask and chooses between plain drawing, a colour-matrix shortcut and filter passes;
 * the objects hand their quads to drawQuads, which transforms them on the CPU. Code that changes
 * the scissor, stencil, viewport or target flushes first, because a batch is drawn under whatever
 * state is in force when it is sent. With culling on, batches and state changes for the
 * framebuffer join one ordered command list, sent at endFrame or before a filter is used again.
 * Pushes and pops of states and masks must nest.
 */
#include "engine/render/Painter.h"

#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/filters/ColorMatrixFilter.h"
#include "engine/render/filters/FilterRenderer.h"
#include "engine/render/filters/FragmentFilter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

Painter::Painter() {
    // Sized once for a full batch, so drawQuads can write by index without growing anything; flush
    // resets only the count, not the storage.
    _vertices.resize(MAX_QUADS_PER_BATCH * VERTICES_PER_QUAD);
    _pendingOpaque.resize(MAX_QUADS_PER_BATCH);
    _stateStack.reserve(64);
}

Painter::~Painter() = default;

void Painter::beginFrame(int framebufferWidth, int framebufferHeight, uint32_t clearColor) {
    _stats = {};
    _inFrame = true;
    _fbWidth = framebufferWidth;
    _fbHeight = framebufferHeight;
    _pendingQuads = 0;
    _scissors.clear();
    _masks.clear();
    _stencilLevel = 0;
    _stateStack.clear();
    // The old state may point into _frameMatrices, so it is replaced before that deque is emptied
    // below.
    _state = RenderState();
    _viewport = PixelRect{0, 0, framebufferWidth, framebufferHeight};
    _renderTarget = nullptr;
    _kept.clear();
    _keptVertices.clear();
    _keptOpaque.clear();
    _keptFilters.clear();
    _frameMatrices.clear();
    backendBeginFrame(framebufferWidth, framebufferHeight, clearColor);
}

void Painter::renderTree(DisplayObject& root, const Rectangle& projectionArea, const PixelRect& viewport) {
    assert(_inFrame);
    // Quads still pending were placed for the previous tree's viewport and projection, so they
    // have to leave before either changes.
    flush();
    _viewport = viewport;
    _projectionArea = projectionArea;
    _projection = Matrix3D::orthographic(projectionArea);
    setViewportState(viewport, _projection);
    // Every tree starts from an identity transform and full alpha; nothing carries over from the
    // tree drawn before it.
    _state = RenderState();
    if (root.hasVisibleArea()) renderObject(root);
    flush();
}

void Painter::clearRect(const PixelRect& rect, uint32_t rgb) {
    // Keeps painting order: quads added earlier must land under the cleared rectangle, not over
    // it.
    flush();
    if (deferring()) {
        KeptCommand c;
        c.kind = KeptCommand::Kind::Clear;
        c.rect = rect;
        c.rgb = rgb;
        _kept.push_back(c);
        return;
    }
    backendClear(rect, rgb);
}

// The three state setters share one pattern: while deferring, the change is queued between the
// draws it separates, so that replaying the list gives the same clipping for the same quads.
// Otherwise it reaches the backend at once.
void Painter::setScissorState(const std::optional<PixelRect>& rect) {
    if (!deferring()) {
        backendSetScissor(rect);
        return;
    }
    KeptCommand c;
    c.kind = KeptCommand::Kind::Scissor;
    c.scissor = rect;
    _kept.push_back(c);
}

void Painter::setStencilState(StencilStep step, int level) {
    if (!deferring()) {
        backendSetStencil(step, level);
        return;
    }
    KeptCommand c;
    c.kind = KeptCommand::Kind::Stencil;
    c.step = step;
    c.level = level;
    _kept.push_back(c);
}

void Painter::setViewportState(const PixelRect& viewport, const Matrix3D& projection) {
    if (!deferring()) {
        backendSetViewport(viewport, projection);
        return;
    }
    KeptCommand c;
    c.kind = KeptCommand::Kind::Viewport;
    c.rect = viewport;
    c.projection = projection;
    _kept.push_back(c);
}

void Painter::endFrame() {
    flush();
    // The resets go through the setters while _inFrame is still true, so with culling on they are
    // queued behind the last draw and are sent along with the kept frame.
    if (!_scissors.empty()) {
        _scissors.clear();
        setScissorState(std::nullopt);
    }
    if (_stencilLevel) {
        _stencilLevel = 0;
        setStencilState(StencilStep::Off, 0);
    }
    if (_cullHidden) sendKeptFrame();
    backendEndFrame();
    // Batches hold bare pointers to these textures, so they may be released only after the kept
    // frame has been sent.
    _frameTextures.clear();
    _lastStats = _stats;
    _inFrame = false;
}

void Painter::pushState() { _stateStack.push_back(_state); }

void Painter::popState() {
    assert(!_stateStack.empty());
    _state = _stateStack.back();
    _stateStack.pop_back();
}

// The state is saved first and restored last, so whatever the object, its mask or its filter does
// to _state ends here. The mask is opened around the filter choice, which means it clips the
// filter's result rather than the content drawn into the filter's texture.
void Painter::renderObject(DisplayObject& object) {
    pushState();
    object.prepareRenderState(_state);
    // Alpha multiplies down the tree: a child at 0.5 inside a parent at 0.5 draws at 0.25. A blend
    // mode replaces the inherited one instead, and Auto keeps it.
    _state.alpha *= object.alpha();
    if (object.blendMode() != BlendMode::Auto) _state.blendMode = object.blendMode();

    DisplayObject* mask = object.mask().get();
    if (mask) {
        if (mask->parent()) {
            // A mask that sits in the tree is placed where it sits, measured from the masked
            // object, so that it also holds inside render targets and perspective containers.
            Matrix mv = mask->getTransformationMatrix(&object);
            mv.concat(_state.modelview);
            pushMask(*mask, mv, _state.matrix3D);
        } else {
            // A mask outside the tree has no position of its own there, so its transform is read
            // as relative to the masked object.
            Matrix mv = mask->transformationMatrix();
            mv.concat(_state.modelview);
            pushMask(*mask, mv, _state.matrix3D);
        }
    }
    // While a mask shape is drawn only coverage matters, so filters are passed over and the object
    // renders directly.
    if (object.filter() && !_drawingMask && filterRenderer()) {
        if (!renderThroughColorMatrix(object)) renderFiltered(object);
    } else {
        object.render(*this);
    }
    if (mask) popMask();
    popState();
}

// Calls may nest, as when filtered content holds another filtered object: each one keeps the
// enclosing target, clipping and state in locals and puts them back at the end. Drawing starts
// from a fresh RenderState, so the object's inherited alpha and blend mode do not affect the
// texture and can be applied when the result is drawn.
void Painter::renderToTarget(RenderTexture& target, DisplayObject& object, const Matrix& objectToPixels) {
    if (!_inFrame) return;
    // Must run while _renderTarget still names the old target, or the pending quads would be drawn
    // into the new one.
    flush();
    RenderState savedState = _state;
    PixelRect savedViewport = _viewport;
    Rectangle savedArea = _projectionArea;
    Matrix3D savedProjection = _projection;
    RenderTexture* savedTarget = _renderTarget;
    std::vector<PixelRect> savedScissors = std::move(_scissors);
    std::vector<MaskEntry> savedMasks = std::move(_masks);
    _scissors.clear();
    _masks.clear();
    int savedLevel = _stencilLevel;
    // The enclosing clipping is measured in the old target's pixels and means nothing in the new
    // one, so it is switched off before the target changes.
    if (!savedScissors.empty()) setScissorState(std::nullopt);
    if (savedLevel) setStencilState(StencilStep::Off, 0);
    _stencilLevel = 0;

    const float w = static_cast<float>(target.width()), h = static_cast<float>(target.height());
    // From here deferring() is false, so the viewport, masks and draws below go straight to the
    // backend even with culling on.
    _renderTarget = &target;
    backendSetRenderTarget(&target);
    _viewport = PixelRect{0, 0, target.width(), target.height()};
    _projectionArea = Rectangle(0, 0, w, h);
    // Pixel row 0 of a render texture is the top of its picture: y is not flipped.
    _projection = Matrix3D::orthographic(Rectangle(0, h, w, -h));
    setViewportState(_viewport, _projection);
    _state = RenderState();
    _state.modelview = objectToPixels;
    object.render(*this);
    flush();
    // Masks opened by the content have all closed again by now.
    _scissors.clear();
    _masks.clear();

    // Back to the enclosing target: the frame's, or the render texture of an enclosing filter.
    _renderTarget = savedTarget;
    backendSetRenderTarget(savedTarget);
    _viewport = savedViewport;
    _projectionArea = savedArea;
    _projection = savedProjection;
    setViewportState(_viewport, _projection);
    _scissors = std::move(savedScissors);
    _masks = std::move(savedMasks);
    if (!_scissors.empty()) applyScissor();
    _stencilLevel = savedLevel;
    if (_stencilLevel) setStencilState(StencilStep::Test, _stencilLevel);
    _state = savedState;
}

/// Lets a filter draw the object it belongs to with this painter.
class Painter::FilterHostAdapter : public FilterHost {
public:
    FilterHostAdapter(Painter& painter, DisplayObject& object) : _painter(painter), _object(object) {}

    // Bounds are in the object's own coordinates, the same space drawContent takes its area in and
    // drawResult places its quad in.
    Rectangle contentBounds() override { return _object.getBounds(&_object); }
    // Device pixels per local unit on each axis: the length of the transformed unit vector times
    // the viewport's pixels per projection unit. With a modelview scale of 0.5 and an 800-unit
    // area shown in 1600 pixels, it is 0.5 * 2 = 1. An empty projection area counts as one pixel
    // per unit.
    Point pixelScale() override {
        const Matrix& m = _painter._state.modelview;
        const Rectangle& area = _painter._projectionArea;
        float dx = area.width > 0 ? static_cast<float>(_painter._viewport.width) / area.width : 1.0f;
        float dy = area.height > 0 ? static_cast<float>(_painter._viewport.height) / area.height : 1.0f;
        return {std::hypot(m.a, m.b) * dx, std::hypot(m.c, m.d) * dy};
    }
    std::optional<Rectangle> visibleArea() override {
        // Seen through a perspective the inverse is no plain rectangle; draw everything then.
        if (_painter._state.matrix3D) return std::nullopt;
        Matrix toObject = _painter._state.modelview;
        // An object scaled to zero on an axis has no inverse, so no visible area can be worked out
        // for it.
        if (toObject.determinant() == 0) return std::nullopt;
        toObject.invert();
        return toObject.transformRect(_painter._projectionArea);
    }
    void drawContent(RenderTexture& target, const Rectangle& area) override {
        // Maps `area` onto the whole target. With x = -10, width 100 and a target 200 pixels wide,
        // the scale is 2 and tx is 20, so -10 lands on pixel 0 and 90 on pixel 200.
        Matrix m(static_cast<float>(target.width()) / area.width, 0, 0,
                 static_cast<float>(target.height()) / area.height, 0, 0);
        m.tx = -area.x * m.a;
        m.ty = -area.y * m.d;
        _painter.renderToTarget(target, _object, m);
    }
    void drawResult(const FilterImage& result) override {
        auto texture = Texture::fromRenderTexture(result.texture);
        const Rectangle& a = result.area;
        VertexData quad[4];
        quad[0] = {a.x, a.y, 0, 0};
        quad[1] = {a.right(), a.y, 1, 0};
        quad[2] = {a.x, a.bottom(), 0, 1};
        quad[3] = {a.right(), a.bottom(), 1, 1};
        _painter.drawQuad(quad, texture.get());
        // The batch keeps only a raw pointer, and the quad may wait until endFrame, so the frame
        // takes over ownership of the texture.
        _painter._frameTextures.push_back(std::move(texture));
    }
    void restoreState() override { _painter.backendRestoreState(); }

private:
    // Both are borrowed: the adapter lives on renderFiltered's stack for a single filter->render
    // call.
    Painter& _painter;
    DisplayObject& _object;
};

void Painter::renderFiltered(DisplayObject& object) {
    // The filter may be released by whatever its passes trigger; hold it for the draw.
    std::shared_ptr<FragmentFilter> filter = object.filter();
    // What is pending belongs to the present target: send it before the filter binds its own.
    flush();
    if (deferring()) {
        // Two objects may share one filter. The second use would overwrite the textures that kept
        // quads still show, so those quads are sent first; the list then starts over, as nothing
        // kept refers to any earlier filter result.
        if (std::find(_keptFilters.begin(), _keptFilters.end(), filter.get()) != _keptFilters.end()) {
            sendKeptFrameSoFar();
            _keptFilters.clear();
        }
        _keptFilters.push_back(filter.get());
    }
    FilterHostAdapter host(*this, object);
    FilterRenderer& renderer = *filterRenderer();
    const int64_t passPixels = renderer.passPixels();
    const long passes = renderer.passCount();
    filter->render(renderer, host);
    _stats.fragments += renderer.passPixels() - passPixels;
    _stats.filterPasses += static_cast<int>(renderer.passCount() - passes);
}

namespace {

/// True when every layer under `object` blends source-over (a child with a filter counts as the one
/// layer of its result).
bool layersBlendNormally(const DisplayObject& object) {
    // An object without children passes without a look at its own blend mode; callers check that
    // one themselves, here for children and in renderThroughColorMatrix for the top object.
    if (!object.isContainer()) return true;
    for (const auto& child : static_cast<const DisplayObjectContainer&>(object).children()) {
        if (!child->hasVisibleArea()) continue;
        if (child->blendMode() != BlendMode::Auto && child->blendMode() != BlendMode::Normal) return false;
        if (!child->filter() && !layersBlendNormally(*child)) return false;
    }
    return true;
}

} // namespace

// All tests come before anything is drawn, so on false the caller can fall back to renderFiltered.
// On success the matrix stays in _state until renderObject pops it.
bool Painter::renderThroughColorMatrix(DisplayObject& object) {
    const auto* filter = dynamic_cast<const ColorMatrixFilter*>(object.filter().get());
    // A kept result is cheaper than redrawing the layers; a lower resolution is part of the look;
    // a matrix inside a matrix would skip the clamp between the two.
    if (!filter || filter->isCached() || filter->effectiveResolution() != 1 || _state.colorMatrix || _state.program)
        return false;
    const ColorMatrix& matrix = filter->matrix();
    if (!matrix.keepsAlpha()) return false;
    // The passes recolour the finished picture and then draw it with the object's alpha and blend
    // mode. Layer by layer that is the same for an object whose pixels never overlap, and for a
    // matrix that never clamps over layers that all blend source-over at full alpha; anything else
    // (additive layers clamp at white, a matrix that clamps where layers overlap) keeps the passes.
    if (!object.drawsOneLayer() && !(matrix.keepsColoursInRange() && _state.alpha == 1.0f &&
                                     _state.blendMode == BlendMode::Normal && layersBlendNormally(object)))
        return false;
    // An identity matrix changes nothing, so the object is drawn without one and can share batches
    // with unfiltered neighbours.
    if (!matrix.isIdentity()) {
        // Batches compare matrices by address. Reusing the last entry when the values match lets
        // neighbouring objects with equal matrices share a batch, and appending to a deque leaves
        // the addresses of earlier entries valid.
        if (_frameMatrices.empty() || _frameMatrices.back().values() != matrix.values())
            _frameMatrices.push_back(matrix);
        _state.colorMatrix = &_frameMatrices.back();
    }
    object.render(*this);
    return true;
}

void Painter::drawQuads(const VertexData* quads, size_t quadCount, const Texture* texture) {
    BatchState key;
    // Mask quads leave texture, blend mode, program and matrix at their defaults, so a mask made
    // of differently textured parts still goes out as one batch.
    if (_drawingMask) {
        key.maskWrite = true;
    } else {
        key.texture = texture ? &texture->root() : nullptr;
        key.blendMode = _state.blendMode;
        key.program = _state.program;
        key.colorMatrix = _state.colorMatrix;
    }
    if (!(key == _batch)) {
        // Has to come before the new key is stored, since flush sends the pending quads under
        // _batch.
        flush();
        _batch = key;
    }
    const Matrix& m = _state.modelview;
    const Matrix3D* m3d = _state.matrix3D;
    const float alpha = _state.alpha;
    _stats.quads += static_cast<int>(quadCount);
    // Whether these quads hide what lies below them (worked out only when the frame is culled).
    bool opaqueSource = false, replaces = false;
    if (_cullHidden && !_drawingMask && !key.program) {
        // BlendMode::None overwrites what is below whatever the alpha, so it hides as well as an
        // opaque quad does. Normal needs an opaque texture, or none, and full alpha at all four
        // corners. A custom program may output anything, so its quads never count as hiding.
        replaces = key.blendMode == BlendMode::None;
        opaqueSource = replaces || (key.blendMode == BlendMode::Normal && (!texture || texture->isOpaque()));
    }

    for (size_t q = 0; q < quadCount; ++q) {
        // A long run is split here: the key stays the same, so the rest goes on in a new batch.
        // The output pointer is taken afterwards because flush resets _pendingQuads.
        if (_pendingQuads == MAX_QUADS_PER_BATCH) flush();
        Vertex* out = &_vertices[_pendingQuads * VERTICES_PER_QUAD];
        uint8_t leastAlpha = 255;
        const VertexData* in = quads + q * VERTICES_PER_QUAD;
        for (int i = 0; i < VERTICES_PER_QUAD; ++i) {
            const VertexData& v = in[i];
            Vertex& o = out[i];
            float px = m.a * v.x + m.c * v.y + m.tx;
            float py = m.b * v.x + m.d * v.y + m.ty;
            if (m3d) {
                float h[4];
                // The point lies in the container's plane, so z starts at 0. The homogeneous
                // result is kept undivided, and w goes along with the vertex.
                m3d->transform(px, py, 0, h);
                o.x = h[0];
                o.y = h[1];
                o.z = h[2];
                o.w = h[3];
            } else {
                o.x = px;
                o.y = py;
                o.z = 0;
                o.w = 1;
            }
            o.u = v.u;
            o.v = v.v;
            uint32_t c = v.color;
            if (c == 0xFFFFFFFFu && alpha == 1.0f) {
                o.r = o.g = o.b = o.a = 255;
            } else {
                // Colours are 0xAARRGGBB and leave here premultiplied. For 0x80FF0000 at state
                // alpha 0.5, a is 128 / 255 * 0.5, about 0.251, which gives red 64 and alpha 64.
                float a = static_cast<float>(c >> 24) * (1.0f / 255.0f) * alpha;
                // Channels and alpha are never negative, so adding a half rounds to the nearest byte.
                // NOLINTBEGIN(bugprone-incorrect-roundings)
                o.r = static_cast<uint8_t>(static_cast<float>((c >> 16) & 0xFF) * a + 0.5f);
                o.g = static_cast<uint8_t>(static_cast<float>((c >> 8) & 0xFF) * a + 0.5f);
                o.b = static_cast<uint8_t>(static_cast<float>(c & 0xFF) * a + 0.5f);
                o.a = static_cast<uint8_t>(a * 255.0f + 0.5f);
                // NOLINTEND(bugprone-incorrect-roundings)
            }
            // Tracks the least opaque corner after rounding; one corner below 255 is enough to let
            // the picture beneath show through.
            leastAlpha = std::min(leastAlpha, o.a);
        }
        _pendingOpaque[_pendingQuads] = opaqueSource && (replaces || leastAlpha == 255);
        ++_pendingQuads;
    }
}

// Sends or keeps the pending quads under _batch. Empty batches return early, so callers can flush
// freely before a state change without adding draw calls.
void Painter::flush() {
    if (_pendingQuads == 0) return;
    if (deferring()) {
        KeptCommand c;
        c.kind = KeptCommand::Kind::Draw;
        c.batch = _batch;
        // Taken before the quads are appended, so it is the index of this draw's first quad; its
        // vertices start at first * VERTICES_PER_QUAD.
        c.first = _keptOpaque.size();
        c.count = _pendingQuads;
        _kept.push_back(c);
        _keptVertices.insert(_keptVertices.end(), _vertices.begin(),
                             _vertices.begin() + _pendingQuads * VERTICES_PER_QUAD);
        _keptOpaque.insert(_keptOpaque.end(), _pendingOpaque.begin(), _pendingOpaque.begin() + _pendingQuads);
        _pendingQuads = 0;
        return;
    }
    // Measured with the present scissor and viewport, which is a further reason to flush before
    // either changes.
    _stats.fragments += static_cast<int64_t>(std::llround(coveredPixels(_vertices.data(), _pendingQuads)));
    _stats.textureUploads += backendDraw(_batch, _vertices.data(), _pendingQuads);
    _stats.drawCalls += 1;
    _stats.vertices += static_cast<int64_t>(_pendingQuads) * VERTICES_PER_QUAD;
    _pendingQuads = 0;
}

namespace {

struct PixelPoint {
    float x, y;
};

/// Area of a convex polygon (shoelace), whichever way it winds.
double polygonArea(const PixelPoint* p, int n) {
    double twice = 0;
    // j trails i by one and starts at the last point, which closes the outline. A 10 by 4
    // rectangle sums to 80 or -80, depending on winding, and gives 40.
    for (int i = 0, j = n - 1; i < n; j = i++) twice += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    return std::abs(twice) * 0.5;
}

/// Clips a convex polygon to one side of an axis-aligned line: keeps the points whose coordinate
/// `axis` (0 = x, 1 = y) is ≥ `edge` (or ≤ when `keepBelow`). Returns the new point count.
int clipPolygon(const PixelPoint* in, int n, PixelPoint* out, int axis, float edge, bool keepBelow) {
    auto value = [axis](const PixelPoint& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const PixelPoint& p) { return keepBelow ? value(p) <= edge : value(p) >= edge; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const PixelPoint& a = in[i];
        const PixelPoint& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) {
            // The ends lie on different sides, so the divisor cannot be zero. From -5 to 15 with
            // the edge at 0, t is 5 / 20 = 0.25.
            const float t = (edge - value(a)) / (value(b) - value(a));
            out[m++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return m;
}

} // namespace

double Painter::coveredPixels(const Vertex* vertices, size_t quadCount) const {
    // The innermost scissor is enough, as pushMask has already cut it with the outer ones.
    return coveredPixels(vertices, quadCount, _scissors.empty() ? _viewport : _scissors.back(), _viewport, _projection,
                         _renderTarget != nullptr);
}

// Projects each quad to pixels and sums the areas left inside `clip`. Overlapping quads count in
// full each time, since the sum measures shading work, not screen coverage. All inputs are
// parameters, so it does not depend on the painter's current state.
double Painter::coveredPixels(const Vertex* vertices, size_t quadCount, const PixelRect& clip,
                              const PixelRect& viewport, const Matrix3D& projection, bool renderTarget) {
    if (clip.width <= 0 || clip.height <= 0 || viewport.width <= 0 || viewport.height <= 0) return 0;
    const float* P = projection.m;
    const float halfW = static_cast<float>(viewport.width) * 0.5f, halfH = static_cast<float>(viewport.height) * 0.5f;
    // Normalised device y runs up; framebuffer rows run down, render-texture rows up.
    const float ySign = renderTarget ? 1.0f : -1.0f;
    const float cx0 = static_cast<float>(clip.x), cy0 = static_cast<float>(clip.y);
    const float cx1 = cx0 + static_cast<float>(clip.width), cy1 = cy0 + static_cast<float>(clip.height);
    // Vertices are stored left to right, then top to bottom; swapping the last two turns that
    // zigzag into a closed outline, which the area and clipping code needs.
    static constexpr int ORDER[4] = {0, 1, 3, 2}; // the quad's outline
    double total = 0;
    for (size_t q = 0; q < quadCount; ++q) {
        const Vertex* v = vertices + q * VERTICES_PER_QUAD;
        PixelPoint poly[4];
        bool behind = false, inside = true;
        for (int i = 0; i < 4; ++i) {
            const Vertex& p = v[ORDER[i]];
            const float x = P[0] * p.x + P[4] * p.y + P[8] * p.z + P[12] * p.w;
            const float y = P[1] * p.x + P[5] * p.y + P[9] * p.z + P[13] * p.w;
            const float w = P[3] * p.x + P[7] * p.y + P[11] * p.z + P[15] * p.w;
            // Written as a negation so that a NaN w is also treated as behind.
            if (!(w > 0)) behind = true;
            const float invW = 1.0f / w;
            // Maps -1..1 to the viewport: in one 800 pixels wide starting at 0, a projected x of
            // 0.5 lands at 1.5 * 400 = 600.
            poly[i].x = static_cast<float>(viewport.x) + (x * invW + 1.0f) * halfW;
            poly[i].y = static_cast<float>(viewport.y) + (1.0f + ySign * y * invW) * halfH;
            inside = inside && poly[i].x >= cx0 && poly[i].x <= cx1 && poly[i].y >= cy0 && poly[i].y <= cy1;
        }
        if (behind) continue; // not drawn as a sane quad; nothing worth counting
        // Most of the clipping work is spared for a quad that lies wholly inside.
        if (inside) {
            total += polygonArea(poly, 4);
            continue;
        }
        // Four cuts can take four points to at most eight, hence the array size; a and b swap
        // roles at each step because clipPolygon cannot work in place.
        PixelPoint a[8], b[8];
        int n = clipPolygon(poly, 4, a, 0, cx0, false);
        n = clipPolygon(a, n, b, 0, cx1, true);
        n = clipPolygon(b, n, a, 1, cy0, false);
        n = clipPolygon(a, n, b, 1, cy1, true);
        if (n >= 3) total += polygonArea(b, n);
    }
    return total;
}

void Painter::clipToViewport(PixelRect& r) const {
    int x0 = std::max(r.x, _viewport.x), y0 = std::max(r.y, _viewport.y);
    int x1 = std::min(r.x + r.width, _viewport.x + _viewport.width);
    int y1 = std::min(r.y + r.height, _viewport.y + _viewport.height);
    // Rectangles that do not meet give a zero size here rather than a negative one.
    r = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Returns the mask's pixel rectangle when a scissor can show it exactly, and nullopt when the
// stencil is needed: under perspective, for other shapes, or when rotated or skewed. An empty
// rectangle is still a result and clips everything away.
std::optional<PixelRect> Painter::scissorFor(DisplayObject& mask, const Matrix& modelview, const Matrix3D* m3d) const {
    if (m3d || !mask.isRectangle() || !modelview.isAxisAligned()) return std::nullopt;
    if (_projectionArea.width <= 0 || _projectionArea.height <= 0) return std::nullopt;
    Rectangle r = modelview.transformRect(mask.getBounds(&mask));
    float sx = static_cast<float>(_viewport.width) / _projectionArea.width;
    float sy = static_cast<float>(_viewport.height) / _projectionArea.height;
    float fx0 = static_cast<float>(_viewport.x) + (r.x - _projectionArea.x) * sx;
    float fy0 = static_cast<float>(_viewport.y) + (r.y - _projectionArea.y) * sy;
    int x0 = static_cast<int>(std::lround(fx0)), y0 = static_cast<int>(std::lround(fy0));
    // Both edges are rounded, not the width, so masks that touch share the same pixel edge. A left
    // edge at 10.4 with width 5.3 runs from 10 to 16.
    int x1 = static_cast<int>(std::lround(fx0 + r.width * sx)), y1 = static_cast<int>(std::lround(fy0 + r.height * sy));
    PixelRect p{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    clipToViewport(p);
    return p;
}

void Painter::applyScissor() {
    if (_scissors.empty())
        setScissorState(std::nullopt);
    else
        setScissorState(_scissors.back());
}

// Draws only the mask's shape, under a state replaced in full so that the masked object's alpha,
// program or colours cannot affect it. The caller must have flushed and set the stencil step
// beforehand.
void Painter::drawMaskShape(DisplayObject& mask, const Matrix& modelview, const Matrix3D* m3d) {
    pushState();
    _state.modelview = modelview;
    _state.matrix3D = m3d;
    _state.alpha = 1;
    _state.blendMode = BlendMode::Normal;
    _state.program = nullptr;
    _state.colorMatrix = nullptr;
    bool was = _drawingMask;
    _drawingMask = true;
    mask.render(*this);
    // Sends the shape while the caller's write step is still set; left pending, it would be drawn
    // under the Test step that follows.
    flush();
    // The former value is put back rather than false, so a shape drawn inside another shape does
    // not end the outer one's mask drawing.
    _drawingMask = was;
    popState();
}

// Tries the cheaper scissor first and falls back to the stencil. The mask and matrix3D are kept as
// plain pointers, so both must stay alive until the matching popMask.
void Painter::pushMask(DisplayObject& mask, const Matrix& maskModelview, const Matrix3D* matrix3D) {
    flush();
    if (auto rect = scissorFor(mask, maskModelview, matrix3D)) {
        PixelRect r = *rect;
        if (!_scissors.empty()) {
            const PixelRect& o = _scissors.back();
            int x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
            int x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
            r = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
        // The stored rectangle is already cut with the enclosing one, so restoring the outer clip
        // is just a pop.
        _scissors.push_back(r);
        applyScissor();
        _masks.push_back({true, &mask, maskModelview, matrix3D});
        ++_stats.scissorMasks;
        return;
    }
    // The shape is written against the enclosing level, and only afterwards does the level rise,
    // so content is tested one deeper than the mask was drawn.
    setStencilState(StencilStep::WriteIncrement, _stencilLevel);
    drawMaskShape(mask, maskModelview, matrix3D);
    ++_stencilLevel;
    setStencilState(StencilStep::Test, _stencilLevel);
    _masks.push_back({false, &mask, maskModelview, matrix3D});
    ++_stats.stencilMasks;
}

void Painter::popMask() {
    assert(!_masks.empty());
    // The pending quads belong inside the mask, so they must be sent before its clipping goes
    // away.
    flush();
    MaskEntry e = _masks.back();
    _masks.pop_back();
    if (e.scissor) {
        _scissors.pop_back();
        applyScissor();
        return;
    }
    // Take the mask's shape back out of the stencil buffer, so that siblings are not clipped.
    setStencilState(StencilStep::WriteDecrement, _stencilLevel);
    // Redraws the shape with the matrices saved at push time. It has to cover the same pixels as
    // before, so the mask must not change between push and pop.
    drawMaskShape(*e.mask, e.modelview, e.matrix3D);
    --_stencilLevel;
    // With no stencil mask left the test is switched off; otherwise content goes back to being
    // tested against the enclosing mask's level.
    setStencilState(_stencilLevel ? StencilStep::Test : StencilStep::Off, _stencilLevel);
}

} // namespace engine
