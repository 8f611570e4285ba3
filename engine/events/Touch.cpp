#include "engine/events/Touch.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/TouchEvent.h"

namespace engine {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Hover: return "hover";
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    }
    return "?";
}

DisplayObject* Touch::target() const { return _target.lock().get(); }

void Touch::setPosition(float x, float y) {
    _previousGlobalX = _globalX;
    _previousGlobalY = _globalY;
    _globalX = x;
    _globalY = y;
}

Point Touch::getLocation(const DisplayObject* space) const {
    Point p(_globalX, _globalY);
    return space ? space->globalToLocal(p) : p;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    Point p(_previousGlobalX, _previousGlobalY);
    return space ? space->globalToLocal(p) : p;
}

Point Touch::getMovement(const DisplayObject* space) const {
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* object) const {
    auto t = _target.lock();
    for (const DisplayObject* o = t.get(); o; o = o->parent())
        if (o == object) return true;
    return false;
}

std::vector<TouchPtr> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<TouchPtr> out;
    for (auto& t : _touches)
        if ((!phase || t->phase() == *phase) && t->isTouching(target)) out.push_back(t);
    return out;
}

TouchPtr TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const {
    for (auto& t : _touches)
        if ((!phase || t->phase() == *phase) && (id < 0 || t->id() == id) && t->isTouching(target)) return t;
    return nullptr;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const {
    for (auto& t : _touches)
        if (t->isTouching(target)) return true;
    return false;
}

} // namespace engine
