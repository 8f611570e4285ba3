/*
 * Finger and mouse changes wait in a first-in, first-out queue until advanceTime cuts it into
 * groups in which no finger appears twice. For each group, apply moves the state of the touches
 * forward, and dispatch picks targets and sends one event. The touch list is the shared state: a
 * touch enters it on its first hover or press and leaves it only after the event that reports its
 * end has gone out. Enqueuing therefore changes no touch, while cancelTouches and reset act at
 * once and throw the queue away.
 */
#include "engine/events/TouchProcessor.h"

#include "engine/display/Stage.h"
#include "engine/events/TouchEvent.h"

#include <algorithm>

namespace engine {

// Returns null for an id that has no touch, which apply relies on to tell a new finger from a
// known one.
TouchPtr TouchProcessor::find(int id) const {
    for (auto& t : _touches)
        if (t->id() == id) return t;
    return nullptr;
}

int TouchProcessor::numCurrentTouches() const {
    int n = 0;
    // A hovering mouse sits in the list like a finger but is not pressing anything, so it is not
    // counted.
    for (auto& t : _touches)
        if (t->phase() != TouchPhase::Hover) ++n;
    return n;
}

void TouchProcessor::enqueue(int id, TouchPhase phase, float x, float y) { _queue.push_back({id, phase, x, y}); }

void TouchProcessor::enqueueMouse(TouchPhase phase, float x, float y, bool pinch) {
    enqueue(MOUSE_ID, phase, x, y);
    // Computed from the anchor as it was before this call, so only the branches for a pinch
    // already running may use it. With the anchor at (100, 100) and the mouse at (110, 95), the
    // second finger is at (90, 105).
    Point mirrored(2 * _pinchAnchor.x - x, 2 * _pinchAnchor.y - y);
    switch (phase) {
    case TouchPhase::Began:
        if (pinch) {
            _pinching = true;
            // Both fingers start on the anchor itself and move apart from there.
            _pinchAnchor = Point(x, y);
            enqueue(SIMULATED_ID, TouchPhase::Began, x, y);
        }
        break;
    case TouchPhase::Moved:
        if (pinch && !_pinching) {
            // Ctrl pressed during a drag: the second finger joins where the mouse is now.
            _pinching = true;
            _pinchAnchor = Point(x, y);
            enqueue(SIMULATED_ID, TouchPhase::Began, x, y);
        } else if (_pinching && !pinch) {
            // The pinch key was let go in mid-drag: the second finger lifts at its mirrored place
            // while the mouse finger goes on dragging.
            _pinching = false;
            enqueue(SIMULATED_ID, TouchPhase::Ended, mirrored.x, mirrored.y);
        } else if (_pinching) {
            enqueue(SIMULATED_ID, TouchPhase::Moved, mirrored.x, mirrored.y);
        }
        break;
    case TouchPhase::Ended:
        // Decided by the running pinch and not by the pinch argument, so the second finger also
        // lifts when the key was released just before the button.
        if (_pinching) {
            _pinching = false;
            enqueue(SIMULATED_ID, TouchPhase::Ended, mirrored.x, mirrored.y);
        }
        break;
    default: break;
    }
}

void TouchProcessor::mouseLeft() {
    // A hover touch that leaves ends silently: its target learns it through the next event.
    auto t = find(MOUSE_ID);
    // Only a hover is removed; a pressed mouse keeps its touch, so a drag can continue outside the
    // window.
    if (t && t->phase() == TouchPhase::Hover) _touches.erase(std::find(_touches.begin(), _touches.end(), t));
}

// Each early return leaves the updated list alone, so an ignored change neither stamps the touch
// nor causes an event.
void TouchProcessor::apply(const Raw& r, std::vector<TouchPtr>& updated) {
    TouchPtr t = find(r.id);
    switch (r.phase) {
    case TouchPhase::Hover:
        if (t && t->phase() != TouchPhase::Hover && t->phase() != TouchPhase::Ended) return; // still down
        if (!t) {
            t = std::make_shared<Touch>(r.id);
            t->setPosition(r.x, r.y);
            _touches.push_back(t);
        }
        t->setPosition(r.x, r.y);
        t->setPhase(TouchPhase::Hover);
        break;
    case TouchPhase::Began:
        // A hovering mouse passes this test and its Touch object is reused for the press, so hover
        // and press are one touch to the listeners.
        if (t && t->phase() != TouchPhase::Hover) return; // already down
        if (!t) {
            t = std::make_shared<Touch>(r.id);
            _touches.push_back(t);
            t->setPosition(r.x, r.y);
        }
        t->setPosition(r.x, r.y);
        t->setPreviousPosition(r.x, r.y);
        t->setPhase(TouchPhase::Began);
        t->setBeganAt(Point(r.x, r.y));
        // Taps in quick succession at the same spot count up.
        if (_lastTap.time >= 0 && _time - _lastTap.time <= multitapTime &&
            Point::distance(_lastTap.at, Point(r.x, r.y)) <= multitapDistance)
            _lastTap.count += 1;
        else
            _lastTap.count = 1;
        // Every press becomes the new reference, counted or not. With the default 0.3 s limit,
        // presses at one spot at 0, 0.25 and 0.5 s count 1, 2 and 3, though the third is 0.5 s
        // after the first.
        _lastTap.time = _time;
        _lastTap.at = Point(r.x, r.y);
        t->setTapCount(_lastTap.count);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (!t || t->phase() == TouchPhase::Hover || t->phase() == TouchPhase::Ended) return;
        t->setPosition(r.x, r.y);
        // A raw Stationary change is also recorded as Moved; the Stationary phase is given only by
        // advanceTime.
        t->setPhase(TouchPhase::Moved);
        break;
    case TouchPhase::Ended:
        if (!t || t->phase() == TouchPhase::Hover || t->phase() == TouchPhase::Ended) return;
        t->setPosition(r.x, r.y);
        t->setPhase(TouchPhase::Ended);
        break;
    }
    t->setTimestamp(_time);
    updated.push_back(t);
}

void TouchProcessor::advanceTime(double seconds) {
    // The clock moves once, before the queue is read, so all events of this call carry the same
    // time.
    _time += seconds;
    while (!_queue.empty()) {
        // One event per group of changes in which each finger appears once.
        std::vector<TouchPtr> updated;
        std::vector<int> ids;
        std::vector<std::pair<TouchPtr, std::shared_ptr<DisplayObject>>> oldHover;
        // The group closes at the first repeated id. Queued ids 0, 1, 0 make the groups {0, 1} and
        // {0}, so a press and release within one frame still arrive as two events.
        while (!_queue.empty() && std::find(ids.begin(), ids.end(), _queue.front().id) == ids.end()) {
            Raw r = _queue.front();
            _queue.pop_front();
            ids.push_back(r.id);
            // The old target must be noted before apply and dispatch, because dispatch overwrites
            // it with the object now under the mouse.
            if (auto t = find(r.id); t && t->phase() == TouchPhase::Hover) oldHover.emplace_back(t, t->targetPtr());
            apply(r, updated);
        }
        // The whole group was ignored. Its changes have left the queue already, so the loop still
        // comes to an end.
        if (updated.empty()) continue;
        // Touches that did not change this time are stationary.
        for (auto& t : _touches) {
            if (std::find(updated.begin(), updated.end(), t) != updated.end()) continue;
            if (t->phase() == TouchPhase::Began || t->phase() == TouchPhase::Moved) {
                t->setPhase(TouchPhase::Stationary);
                // Equal positions mean that a resting finger reports no movement in the coming
                // event.
                t->setPreviousPosition(t->globalX(), t->globalY());
            }
        }
        dispatch(updated, oldHover);
        // Ended touches go only after the dispatch, so listeners still find them in the event;
        // afterwards their ids are free for a new press.
        _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                      [](const TouchPtr& t) { return t->phase() == TouchPhase::Ended; }),
                       _touches.end());
    }
}

void TouchProcessor::dispatch(const std::vector<TouchPtr>& updated,
                              const std::vector<std::pair<TouchPtr, std::shared_ptr<DisplayObject>>>& oldHover) {
    for (auto& t : updated) {
        // Moved and Ended touches are not hit-tested, which is what keeps a drag with the object
        // it began on.
        if (t->phase() == TouchPhase::Began || t->phase() == TouchPhase::Hover) {
            DisplayObject* hit = _stage->hitTest(Point(t->globalX(), t->globalY()));
            t->setTarget(hit ? hit->sharedFromThis() : nullptr);
        }
    }
    TouchEvent event(_touches, _shift, _ctrl, _time);
    std::vector<const DisplayObject*> visited;
    // An object the mouse hovered before learns that it no longer does.
    for (auto& [touch, previous] : oldHover) {
        // Skipped when the mouse is still over the same object, which is then served through the
        // chain below.
        if (previous && previous.get() != touch->target()) previous->dispatchEvent(event, &visited);
    }
    for (auto& t : updated) {
        // A touch that hit nothing has no chain to send along, but it is still contained in the
        // event that others receive.
        if (t->targetPtr()) DisplayObject::dispatchAlongChain(event, t->bubbleChain(), &visited);
    }
}

void TouchProcessor::cancelTouches() {
    // Queued changes go first, so a press that was never processed cannot come to life after the
    // cancellation.
    _queue.clear();
    _pinching = false;
    std::vector<TouchPtr> updated;
    for (auto& t : _touches) {
        // A hover has no press to end, so it is dropped below without an event.
        if (t->phase() == TouchPhase::Hover) continue;
        t->setPreviousPosition(t->globalX(), t->globalY());
        t->setPhase(TouchPhase::Ended);
        updated.push_back(t);
    }
    if (!updated.empty()) dispatch(updated, {});
    _touches.clear();
}

void TouchProcessor::reset() {
    _queue.clear();
    _touches.clear();
    _pinching = false;
}

} // namespace engine
