#pragma once
// The pan-and-zoom sheet that holds one copy of a level's picture: dragged with one finger, pinched
// with two, zoomed by the mouse wheel, between its natural size and twice that, never leaving the
// panel's frame. The two sheets of a level are linked: every change of one is copied to the other,
// so both copies always show the same part of the picture at the same zoom.
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class TouchEvent;
}

class TouchSheet : public engine::Sprite {
public:
    static constexpr float MIN_SCALE = 1.0f;
    static constexpr float MAX_SCALE = 2.0f;
    /// Each wheel event multiplies the scale by 1 + delta × this (once per sheet, so twice in all).
    static constexpr double WHEEL_ZOOM_PER_DELTA = 0.01;
    /// The runtime reports 3 units per notch of a desktop wheel; a notch is worth a delta of 5, which
    /// zooms by 1.05² ≈ 1.1 in all: the whole range of zoom in about seven notches. Trackpads report
    /// finer steps and zoom smoothly in proportion.
    static constexpr double WHEEL_DELTA_PER_PLATFORM_UNIT = 5.0 / 3.0;

    TouchSheet() = default;
    ~TouchSheet() override;

    /// Starts handling touches on the sheet and the runtime's wheel events. `a_lockRect` is the
    /// panel's area on the stage (moves are accepted only while every moving finger is inside it),
    /// `a_contentSize` the picture's frame in the panel's coordinates, `a_linkedSheet` the other copy.
    void init(const engine::Rectangle& a_lockRect, const engine::Rectangle& a_contentSize,
              const std::shared_ptr<TouchSheet>& a_linkedSheet);

    /// While locked, touches do nothing (the wheel still zooms). Locked from creation.
    bool locked() const { return _locked; }
    void setLocked(bool a_locked) { _locked = a_locked; }

    /// Pushes the sheet back inside its frame and copies its transform to the linked sheet.
    void checkLimits();

    /// The scale. Setting it (kept within MIN_SCALE…MAX_SCALE) applies the limits and the link.
    float zoom() const { return scaleX(); }
    void setZoom(float a_value);
    /// Tweens the zoom back to 1 on the shared clock.
    void resetZoom(double a_seconds);

    /// Set this sheet's and the linked sheet's position directly, without the limits (scripted moves).
    float unlinkedX() const { return x(); }
    float unlinkedY() const { return y(); }
    void setUnlinkedX(float a_value);
    void setUnlinkedY(float a_value);

    std::shared_ptr<TouchSheet> linkedPanel() const { return _linked.lock(); }
    const engine::Rectangle& lockRect() const { return _lockRect; }
    const engine::Rectangle& contentSize() const { return _contentSize; }

    /// One wheel event, `a_delta` in the level's units (positive zooms in).
    void onWheel(double a_delta);

    /// Ends the handling of touches and wheel events, then disposes the sheet.
    void dispose() override;

private:
    void onTouch(engine::TouchEvent& a_event);
    void applyScale(float a_scale);
    void releaseListeners();

    bool _locked = true;
    bool _initialised = false;
    engine::Rectangle _lockRect;
    engine::Rectangle _contentSize;
    std::weak_ptr<TouchSheet> _linked;
    engine::ListenerId _touchListener = 0;
    int _wheelListener = 0;
    /// The runtime the wheel listener was registered with (it may be gone before the sheet).
    void* _wheelSource = nullptr;
};
