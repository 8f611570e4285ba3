#pragma once
// Listener lists by event type. Listeners may add and remove listeners (their own included) and
// dispose the dispatcher while an event is being dispatched: each dispatch runs over a snapshot,
// and a listener removed during a dispatch is not called afterwards.
#include "engine/events/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using EventListener = std::function<void(Event&)>;
/// Returned by addEventListener; pass it to removeEventListener. Never 0.
using ListenerId = uint64_t;

class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(const std::string& type, EventListener listener);
    void removeEventListener(const std::string& type, ListenerId id);
    /// Removes every listener of `type`, or every listener at all when `type` is empty.
    void removeEventListeners(const std::string& type = {});
    bool hasEventListener(const std::string& type) const;
    bool hasAnyListener() const { return !_listeners.empty(); }

    /// Dispatches to this object's listeners and, for a bubbling event, up the bubbling path.
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    /// Runs this object's listeners for `event` (used by bubbling implementations).
    void invokeListeners(Event& event);
    static void setTarget(Event& e, EventDispatcher* t) { e._target = t; }
    static void setCurrentTarget(Event& e, EventDispatcher* t) { e._currentTarget = t; }
    /// Clears target and propagation state so that the same event can be sent again.
    static void resetEvent(Event& e) {
        e._target = e._currentTarget = nullptr;
        e._stopsPropagation = e._stopsImmediatePropagation = false;
    }

private:
    struct Slot {
        EventListener fn;
        bool removed = false;
    };
    struct Entry {
        std::string type;
        ListenerId id;
        std::shared_ptr<Slot> slot;
    };
    std::vector<Entry> _listeners;
};

} // namespace engine
