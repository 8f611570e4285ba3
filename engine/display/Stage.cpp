#include "engine/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace engine {

Stage::Stage(float stageWidth, float stageHeight)
    : _width(stageWidth), _height(stageHeight),
      _deviceWidth(static_cast<int>(std::lround(stageWidth))),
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
    float scale = std::min(static_cast<float>(_deviceWidth) / _width, static_cast<float>(_deviceHeight) / _height);
    int w = std::min(_deviceWidth, static_cast<int>(std::lround(_width * scale)));
    int h = std::min(_deviceHeight, static_cast<int>(std::lround(_height * scale)));
    _viewport = PixelRect{(_deviceWidth - w) / 2, (_deviceHeight - h) / 2, w, h};
    _contentScale = scale;
}

Point Stage::deviceToStage(Point p) const {
    if (_viewport.width <= 0 || _viewport.height <= 0) return p;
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

void Stage::renderStage(Painter& painter) {
    painter.clearRect(_viewport, _color);
    painter.renderTree(*this, Rectangle(0, 0, _width, _height), _viewport);
}

void Stage::render(Painter& painter, DisplayObject* overlay) {
    _renderedRevision = displayRevision();
    painter.beginFrame(_deviceWidth, _deviceHeight, 0x000000);
    renderStage(painter);
    if (overlay)
        painter.renderTree(*overlay, Rectangle(0, 0, static_cast<float>(_deviceWidth), static_cast<float>(_deviceHeight)),
                           PixelRect{0, 0, _deviceWidth, _deviceHeight});
    painter.endFrame();
}

void Stage::render(Painter& painter) {
    if (painter.inFrame()) DisplayObjectContainer::render(painter);
    else render(painter, nullptr);
}

DisplayObject* Stage::hitTest(Point p) {
    if (!visible() || !touchable()) return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(p)) return hit;
    return Rectangle(0, 0, _width, _height).contains(p) ? this : nullptr;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(Rectangle(0, 0, _width, _height));
}

} // namespace engine
