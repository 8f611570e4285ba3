/*
 * Fits a stage of fixed logical size into a device surface, centred and evenly scaled, and draws
 * the frame. Size changes recompute the viewport, which point conversion, margin bands and
 * rendering then share. A frame draws registered margin art into the bands around the viewport,
 * then the stage inside it, then an optional overlay in device pixels. Touches go to the children
 * first and fall back to the stage itself.
 */
#include "engine/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

namespace {

// Stands in as the root of a margin band's drawing: walks the stage tree and draws only the margin
// art, each piece under its ancestors' transforms and alphas.
class MarginPass : public Sprite {
public:
    MarginPass(Stage& stage, const std::unordered_set<const DisplayObject*>& art) : _stage(stage), _art(art) {}
    void render(Painter& painter) override { walk(painter, _stage); }

private:
    void walk(Painter& painter, DisplayObjectContainer& container) {
        for (const DisplayObjectPtr& child : container.children()) {
            if (!child->hasVisibleArea()) continue;
            // Art is drawn whole and its subtree is not searched, so art nested inside other art
            // is not drawn twice.
            if (_art.count(child.get())) {
                painter.renderObject(*child);
            } else if (child->isContainer()) {
                // A container that is not art is not drawn itself, but its transform and alpha
                // must still reach any art below it. The push and pop keep them from leaking to
                // its siblings.
                painter.pushState();
                child->prepareRenderState(painter.state());
                painter.state().alpha *= child->alpha();
                walk(painter, static_cast<DisplayObjectContainer&>(*child));
                painter.popState();
            }
        }
    }
    Stage& _stage;
    const std::unordered_set<const DisplayObject*>& _art;
};

} // namespace

Stage::Stage(float stageWidth, float stageHeight)
    : _width(stageWidth), _height(stageHeight), _deviceWidth(static_cast<int>(std::lround(stageWidth))),
      _deviceHeight(static_cast<int>(std::lround(stageHeight))) {
    _isStage = true;
    updateViewport();
}

float Stage::designWidthFor(int deviceWidth, int deviceHeight, float designHeight) {
    if (deviceHeight <= 0) return designHeight;
    return designHeight * static_cast<float>(deviceWidth) / static_cast<float>(deviceHeight);
}

void Stage::setStageSize(float width, float height) {
    _width = width;
    _height = height;
    updateViewport();
    markDisplayChanged();
}

void Stage::setDeviceSize(int width, int height) {
    if (width == _deviceWidth && height == _deviceHeight) return;
    _deviceWidth = width;
    _deviceHeight = height;
    // The viewport is updated before the event goes out, so listeners can already convert points
    // for the new size.
    updateViewport();
    markDisplayChanged();
    ResizeEvent e(width, height);
    dispatchEvent(e);
}

void Stage::updateViewport() {
    if (_width <= 0 || _height <= 0 || _deviceWidth <= 0 || _deviceHeight <= 0) {
        _viewport = PixelRect{0, 0, std::max(0, _deviceWidth), std::max(0, _deviceHeight)};
        _contentScale = 1;
        return;
    }
    // The smaller ratio makes the whole stage fit. A 400x300 stage on a 1000x600 device gets
    // min(2.5, 2) = 2, so the viewport is 800x600 at x = 100, with a 100-pixel band on each side.
    float scale = std::min(static_cast<float>(_deviceWidth) / _width, static_cast<float>(_deviceHeight) / _height);
    int w = std::min(_deviceWidth, static_cast<int>(std::lround(_width * scale)));
    int h = std::min(_deviceHeight, static_cast<int>(std::lround(_height * scale)));
    _viewport = PixelRect{(_deviceWidth - w) / 2, (_deviceHeight - h) / 2, w, h};
    _contentScale = scale;
}

Point Stage::deviceToStage(Point p) const {
    if (_viewport.width <= 0 || _viewport.height <= 0) return p;
    // Divides by the rounded viewport size rather than multiplying by the scale, so the viewport's
    // edges land exactly on the stage's edges. Points in the margins give coordinates outside the
    // stage: with the viewport above, device x = 0 becomes -50.
    return {(p.x - static_cast<float>(_viewport.x)) * _width / static_cast<float>(_viewport.width),
            (p.y - static_cast<float>(_viewport.y)) * _height / static_cast<float>(_viewport.height)};
}

Point Stage::stageToDevice(Point p) const {
    return {static_cast<float>(_viewport.x) + p.x * static_cast<float>(_viewport.width) / _width,
            static_cast<float>(_viewport.y) + p.y * static_cast<float>(_viewport.height) / _height};
}

void Stage::advanceTime(double seconds) {
    EnterFrameEvent e(seconds);
    broadcastEvent(e);
}

Rectangle Stage::screenArea() const {
    const Point topLeft = deviceToStage({0, 0});
    const Point bottomRight = deviceToStage({static_cast<float>(_deviceWidth), static_cast<float>(_deviceHeight)});
    return Rectangle(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
}

void Stage::paintInMargins(const DisplayObjectPtr& object) {
    if (!object) return;
    // Art is held weakly, so registering it does not keep it alive; dead entries are dropped at
    // each new registration.
    std::erase_if(_marginArt, [](const std::weak_ptr<DisplayObject>& w) { return w.expired(); });
    _marginArt.push_back(object);
    markDisplayChanged();
}

std::vector<PixelRect> Stage::marginBands() const {
    std::vector<PixelRect> bands;
    const PixelRect& v = _viewport;
    const int below = v.y + v.height, right = v.x + v.width;
    // The top and bottom bands span the full device width and the side bands only the viewport's
    // height, so corners are not covered twice.
    if (v.y > 0) bands.push_back({0, 0, _deviceWidth, v.y});
    if (below < _deviceHeight) bands.push_back({0, below, _deviceWidth, _deviceHeight - below});
    if (v.x > 0) bands.push_back({0, v.y, v.x, v.height});
    if (right < _deviceWidth) bands.push_back({right, v.y, _deviceWidth - right, v.height});
    return bands;
}

void Stage::renderMargins(Painter& painter) {
    const std::vector<PixelRect> bands = marginBands();
    if (bands.empty()) return;
    // The set removes duplicate registrations. Art that is off this stage is skipped for now but
    // stays registered, and shows again once it is put back.
    std::unordered_set<const DisplayObject*> art;
    for (const auto& weak : _marginArt)
        if (auto object = weak.lock(); object && object->stage() == this) art.insert(object.get());
    if (art.empty()) return;
    MarginPass pass(*this, art);
    // Each band is drawn as a view of its own: what lies outside it is clipped away.
    for (const PixelRect& band : bands) {
        // The band's corners in stage coordinates become the view, so art keeps the scale and
        // position it has on the stage. A left band of 100x600 pixels at scale 2 shows stage x
        // from -50 to 0.
        const Point a = deviceToStage({static_cast<float>(band.x), static_cast<float>(band.y)});
        const Point b =
            deviceToStage({static_cast<float>(band.x + band.width), static_cast<float>(band.y + band.height)});
        painter.renderTree(pass, Rectangle(a.x, a.y, b.x - a.x, b.y - a.y), band);
    }
}

void Stage::renderStage(Painter& painter) {
    renderMargins(painter);
    painter.clearRect(_viewport, _color);
    painter.renderTree(*this, Rectangle(0, 0, _width, _height), _viewport);
}

void Stage::render(Painter& painter, DisplayObject* overlay) {
    // Taken before drawing, so it stands for the tree as it was when the frame began.
    _renderedRevision = displayRevision();
    painter.beginFrame(_deviceWidth, _deviceHeight, 0x000000);
    renderStage(painter);
    if (overlay)
        painter.renderTree(*overlay,
                           Rectangle(0, 0, static_cast<float>(_deviceWidth), static_cast<float>(_deviceHeight)),
                           PixelRect{0, 0, _deviceWidth, _deviceHeight});
    painter.endFrame();
}

void Stage::render(Painter& painter) {
    // Inside an open frame the stage is just a container to draw. Outside one, the call starts a
    // complete frame without an overlay.
    if (painter.inFrame())
        DisplayObjectContainer::render(painter);
    else
        render(painter, nullptr);
}

DisplayObject* Stage::hitTest(Point p) {
    if (!visible() || !touchable()) return nullptr;
    // Children are tested before the stage's rectangle, so art reaching into the margins can still
    // be hit. An empty spot returns the stage inside its area and null outside.
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(p)) return hit;
    return Rectangle(0, 0, _width, _height).contains(p) ? this : nullptr;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    // Uses the stage's set size, whatever the children cover.
    return getTransformationMatrix(targetSpace).transformRect(Rectangle(0, 0, _width, _height));
}

} // namespace engine
