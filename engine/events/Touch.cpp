/*
 * Keeps the position and target of a touch and finds the touches of an event that concern an
 * object. Setting a target records it and its parents as weak pointers; isTouching() searches that
 * record, and the TouchEvent queries filter through it. Moving an object in the display tree later
 * therefore does not change the answer.
 */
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

// The result is not owned: the temporary lock ends here, so use targetPtr() to keep the object
// alive.
DisplayObject* Touch::target() const { return _target.lock().get(); }

// Each call shifts the history: after moving from x = 10 to 15 the movement is 5, and a second
// call with 15 makes it 0.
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

// Both points use the space's present transform, so its own motion since the previous event adds
// nothing.
Point Touch::getMovement(const DisplayObject* space) const { return getLocation(space) - getPreviousLocation(space); }

void Touch::setTarget(const std::shared_ptr<DisplayObject>& t) {
    _target = t;
    _chain.clear();
    for (DisplayObject* o = t.get(); o; o = o->parent()) _chain.push_back(o->weak_from_this());
}

std::vector<std::shared_ptr<DisplayObject>> Touch::bubbleChain() const {
    std::vector<std::shared_ptr<DisplayObject>> out;
    out.reserve(_chain.size());
    for (auto& w : _chain) out.push_back(w.lock());
    return out;
}

bool Touch::isTouching(const DisplayObject* object) const {
    if (!object) return false;
    // Compare by owner so that an address reused by a new object never matches.
    std::weak_ptr<const DisplayObject> w = object->weak_from_this();
    // Two empty weak pointers also compare as the same owner; the expired() test rejects that
    // match.
    for (auto& c : _chain)
        if (!c.owner_before(w) && !w.owner_before(c) && !c.expired()) return true;
    return false;
}

std::vector<TouchPtr> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<TouchPtr> out;
    for (auto& t : _touches)
        if ((!phase || t->phase() == *phase) && t->isTouching(target)) out.push_back(t);
    return out;
}

TouchPtr TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const {
    // A negative id accepts any touch, while 0 asks for the touch numbered 0.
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
