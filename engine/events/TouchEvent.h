#pragma once
// The touch event: every touch that exists at a moment (several fingers at once), dispatched to the
// target of each touch and bubbling up through its parents. A listener asks for the touches that
// concern it with getTouches / getTouch.
#include "engine/events/Event.h"
#include "engine/events/Touch.h"

#include <optional>
#include <vector>

namespace engine {

class TouchEvent : public Event {
public:
    TouchEvent(std::vector<TouchPtr> touches, bool shift = false, bool ctrl = false, double timestamp = 0)
        : Event(TOUCH, true), _touches(std::move(touches)), _shift(shift), _ctrl(ctrl), _timestamp(timestamp) {}

    /// Every touch of the event, in any phase, on any target.
    const std::vector<TouchPtr>& touches() const { return _touches; }
    /// The touches whose target is `target` or lies inside it, optionally only those in `phase`.
    std::vector<TouchPtr> getTouches(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    /// The first such touch (or the one with `id` when given ≥ 0), or nullptr.
    TouchPtr getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt, int id = -1) const;
    /// True when any touch of the event concerns `target`.
    bool interactsWith(const DisplayObject* target) const;

    bool shiftKey() const { return _shift; }
    bool ctrlKey() const { return _ctrl; }
    double timestamp() const { return _timestamp; }

private:
    std::vector<TouchPtr> _touches;
    bool _shift, _ctrl;
    double _timestamp;
};

} // namespace engine
