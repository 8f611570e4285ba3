#pragma once
// The root of the game's display tree, in design units: 800 high and as wide as the screen's aspect
// ratio makes it. It is shown letterboxed in a viewport of device pixels, sends enter-frame events
// to everything on it and draws the frame (with the native overlay layer, in device pixels, on top).
#include "engine/display/DisplayObjectContainer.h"
#include "engine/render/Painter.h"

#include <memory>
#include <vector>

namespace engine {

class Stage : public DisplayObjectContainer {
public:
    static constexpr float DESIGN_HEIGHT = 800;

    explicit Stage(float stageWidth, float stageHeight = DESIGN_HEIGHT);

    float stageWidth() const { return _width; }
    float stageHeight() const { return _height; }
    /// Changes the design size (the game fixes it once at start-up).
    void setStageSize(float width, float height);
    /// The design width for a screen of the given device pixels: 800 × width ÷ height.
    static float designWidthFor(int deviceWidth, int deviceHeight, float designHeight = DESIGN_HEIGHT);

    /// The screen size in device pixels; the viewport becomes the largest centred rectangle of the
    /// stage's aspect ratio (letterboxing). Dispatches a ResizeEvent to the stage when it changed.
    void setDeviceSize(int width, int height);
    int deviceWidth() const { return _deviceWidth; }
    int deviceHeight() const { return _deviceHeight; }
    const PixelRect& viewport() const { return _viewport; }
    /// Device pixels per design unit.
    float contentScale() const { return _contentScale; }
    Point deviceToStage(Point devicePixels) const;
    Point stageToDevice(Point stagePoint) const;

    /// The whole screen in stage units: the stage itself plus the letterbox margins around it.
    Rectangle screenArea() const;

    /// Marks an object of the stage tree as margin art: where the stage does not fill the screen,
    /// the letterbox margins show these objects (with their parents' transforms and alphas, in tree
    /// order), as if the stage went on beyond its edges. Everything else is cut at the stage's edges.
    /// An object that is gone, or no longer on this stage, simply stops showing there.
    void paintInMargins(const DisplayObjectPtr& object);
    /// The margin bands in device pixels (none when the stage fills the screen).
    std::vector<PixelRect> marginBands() const;

    /// Background colour (0xRRGGBB) of the stage area; margins without margin art stay black.
    uint32_t color() const { return _color; }
    void setColor(uint32_t rgb) {
        _color = rgb;
        markDisplayChanged();
    }

    /// Sends an EnterFrameEvent to every object on the stage that listens for one.
    void advanceTime(double seconds);
    /// Draws one frame: the stage in its viewport, then `overlay` (a tree in device pixels, the
    /// native overlay layer) over the whole screen.
    void render(Painter& painter, DisplayObject* overlay);
    /// Draws the stage tree only (between the painter's beginFrame and endFrame).
    void renderStage(Painter& painter);

    /// False when nothing that the screen shows changed since the last frame this stage drew (the
    /// frame loop may then keep the previous frame on screen). Anything that draws differently
    /// without going through the display objects' setters must call markDisplayChanged().
    bool needsRedraw() const { return displayRevision() != _renderedRevision; }

    /// The topmost object under a point in stage units; the stage itself when the point lies on the
    /// stage but on nothing that takes touches; nullptr outside the stage.
    DisplayObject* hitTest(Point stagePoint) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

    /// Outside a frame: draws one whole frame (as render(painter, nullptr)). Inside one (the painter
    /// drawing the tree): draws the children.
    void render(Painter& painter) override;

private:
    void updateViewport();
    void renderMargins(Painter& painter);
    float _width, _height;
    int _deviceWidth, _deviceHeight;
    PixelRect _viewport;
    float _contentScale = 1;
    uint32_t _color = 0x000000;
    uint64_t _renderedRevision = 0;
    std::vector<std::weak_ptr<DisplayObject>> _marginArt;
};

using StagePtr = std::shared_ptr<Stage>;

} // namespace engine
