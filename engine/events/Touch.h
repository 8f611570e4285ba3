#pragma once
// One finger (or the mouse) on the screen: where it is now and where it was at the previous touch
// event, in stage units, its phase, and the object it began on (which owns it until it ends).
#include "engine/core/Geometry.h"

#include <memory>
#include <vector>

namespace engine {

class DisplayObject;

enum class TouchPhase {
    Hover,      ///< a mouse over the screen without a pressed button
    Began,      ///< the finger went down
    Moved,      ///< the finger moved
    Stationary, ///< the finger stays down without moving while another touch changed
    Ended,      ///< the finger was lifted
};

const char* touchPhaseName(TouchPhase phase);

class Touch {
public:
    explicit Touch(int id) : _id(id) {}

    int id() const { return _id; }
    TouchPhase phase() const { return _phase; }
    float globalX() const { return _globalX; }
    float globalY() const { return _globalY; }
    float previousGlobalX() const { return _previousGlobalX; }
    float previousGlobalY() const { return _previousGlobalY; }
    /// Stage point where the touch began.
    Point beganAt() const { return _beganAt; }
    /// Seconds on the touch clock of the last change.
    double timestamp() const { return _timestamp; }
    int tapCount() const { return _tapCount; }

    /// The object the touch began on (hovering: the object under the mouse); null when it is gone.
    DisplayObject* target() const;
    std::shared_ptr<DisplayObject> targetPtr() const { return _target.lock(); }

    /// Present and previous position in the coordinates of `space` (nullptr: the stage's).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    /// Movement since the previous event in the coordinates of `space` (scale and rotation of the
    /// space apply, its translation does not).
    Point getMovement(const DisplayObject* space) const;
    /// True when the touch's target is `object` or one of its descendants.
    bool isTouching(const DisplayObject* object) const;

    // Written by the touch processor.
    void setPhase(TouchPhase p) { _phase = p; }
    void setPosition(float x, float y);
    void setPreviousPosition(float x, float y) {
        _previousGlobalX = x;
        _previousGlobalY = y;
    }
    void setBeganAt(Point p) { _beganAt = p; }
    void setTimestamp(double t) { _timestamp = t; }
    void setTapCount(int n) { _tapCount = n; }
    /// Sets the target and remembers its parents at this moment: the touch keeps bubbling to them
    /// (and counts as touching them) until it ends, even if the target moves meanwhile.
    void setTarget(const std::shared_ptr<DisplayObject>& t);
    /// The target and its parents when the target was set (expired entries are null).
    std::vector<std::shared_ptr<DisplayObject>> bubbleChain() const;

private:
    int _id;
    TouchPhase _phase = TouchPhase::Began;
    float _globalX = 0, _globalY = 0, _previousGlobalX = 0, _previousGlobalY = 0;
    Point _beganAt;
    double _timestamp = 0;
    int _tapCount = 0;
    std::weak_ptr<DisplayObject> _target;
    std::vector<std::weak_ptr<DisplayObject>> _chain;
};

using TouchPtr = std::shared_ptr<Touch>;

} // namespace engine
