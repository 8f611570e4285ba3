#include "engine/events/EventDispatcher.h"

#include <algorithm>

namespace engine {

namespace {
ListenerId g_nextId = 1;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, EventListener listener) {
    ListenerId id = g_nextId++;
    _listeners.push_back({type, id, std::make_shared<Slot>(Slot{std::move(listener)})});
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
        if (it->id == id && it->type == type) {
            // A dispatch in progress may hold this function in its snapshot: clearing it tells the
            // dispatch to skip it.
            it->slot->removed = true;
            _listeners.erase(it);
            return;
        }
    }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    auto dead = [&](const Entry& e) { return type.empty() || e.type == type; };
    for (auto& e : _listeners)
        if (dead(e)) e.slot->removed = true;
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), dead), _listeners.end());
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    for (auto& e : _listeners)
        if (e.type == type) return true;
    return false;
}

void EventDispatcher::invokeListeners(Event& event) {
    if (_listeners.empty()) return;
    // Snapshot: listeners added now wait for the next dispatch, removed ones are skipped.
    // The common case of a single listener needs no allocation.
    std::shared_ptr<Slot> one;
    std::vector<std::shared_ptr<Slot>> many;
    for (auto& e : _listeners) {
        if (e.type != event.type()) continue;
        if (!one)
            one = e.slot;
        else
            many.push_back(e.slot);
    }
    if (!one) return;
    setCurrentTarget(event, this);
    // `this` may be destroyed by a listener; the snapshot keeps every function alive until the
    // dispatch is over, even one that removes itself while it runs.
    auto call = [&](const std::shared_ptr<Slot>& slot) {
        if (event.stopsImmediatePropagation() || slot->removed) return;
        slot->fn(event);
    };
    call(one);
    for (auto& fn : many) call(fn);
}

void EventDispatcher::dispatchEvent(Event& event) {
    if (!event.target()) setTarget(event, this);
    invokeListeners(event);
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event e(type, bubbles, std::move(data));
    dispatchEvent(e);
}

} // namespace engine
