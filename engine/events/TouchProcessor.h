#pragma once
// Turns raw finger events into touch events on the display tree. The runtime feeds it finger
// changes in stage units (and the mouse as finger 0); once per frame advanceTime processes them:
// a touch that begins is given the object under it as its target and keeps it until it ends; each
// change dispatches one TouchEvent (holding every current touch) to the targets of the touches
// that changed, bubbling up through their parents.
#include "engine/events/Touch.h"

#include <deque>
#include <memory>
#include <vector>

namespace engine {

class Stage;

class TouchProcessor {
public:
    /// The finger id of the mouse, and of the second finger simulated with Ctrl or the right button.
    static constexpr int MOUSE_ID = 0;
    static constexpr int SIMULATED_ID = 1;

    /// The stage must be owned by a std::shared_ptr (touches refer to their targets weakly).
    explicit TouchProcessor(Stage& stage) : _stage(&stage) {}

    /// A finger change at a stage point. Began for an id that is down already and Moved/Ended for
    /// an id that is not are ignored.
    void enqueue(int id, TouchPhase phase, float x, float y);
    /// The mouse (finger 0): Hover when no button is down. With `pinch` (Ctrl held, or the right
    /// button) a second finger joins, mirrored about the point where it joined, so that dragging
    /// the mouse pinches about that point.
    void enqueueMouse(TouchPhase phase, float x, float y, bool pinch = false);
    /// The mouse left the window: a hovering mouse stops hovering.
    void mouseLeft();
    void setModifiers(bool shift, bool ctrl) {
        _shift = shift;
        _ctrl = ctrl;
    }

    /// Processes the queued changes (the touch clock moves by `seconds`).
    void advanceTime(double seconds);
    /// Ends every touch at its present position (deactivation), dispatching the ends.
    void cancelTouches();
    /// Drops queued changes and touches without dispatching anything.
    void reset();

    int numCurrentTouches() const;
    const std::vector<TouchPtr>& currentTouches() const { return _touches; }
    bool hasPendingInput() const { return !_queue.empty(); }

    /// Two began touches at most this far apart in time and space count as a double tap.
    double multitapTime = 0.3;
    float multitapDistance = 25;

private:
    struct Raw {
        int id;
        TouchPhase phase;
        float x, y;
    };
    TouchPtr find(int id) const;
    void apply(const Raw& r, std::vector<TouchPtr>& updated);
    void dispatch(const std::vector<TouchPtr>& updated,
                  const std::vector<std::pair<TouchPtr, std::shared_ptr<DisplayObject>>>& oldHover);

    Stage* _stage;
    std::deque<Raw> _queue;
    std::vector<TouchPtr> _touches;
    double _time = 0;
    bool _shift = false, _ctrl = false;
    bool _pinching = false;
    Point _pinchAnchor;
    struct LastTap {
        double time = -1;
        Point at;
        int count = 0;
    } _lastTap;
};

} // namespace engine
