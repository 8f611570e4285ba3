/*
 * Keeps an ordered list of shared children in step with their plain parent pointers, and walks
 * that list for bounds, hit tests, drawing and disposal. Additions and removals end in addChildAt
 * and removeChildAt, which dispatch events while they work. Listeners may edit the same list, so
 * positions are checked again after listeners could have run. An added child is attached before
 * its events and a removed one detached after them, so both kinds of event can travel up through
 * this container. broadcastEvent first gathers the interested objects and only then calls them.
 */
#include "engine/display/DisplayObjectContainer.h"

#include "engine/render/Painter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

// Children can outlive the container through other shared pointers, so their plain parent pointers
// are cleared here. No removal events are sent.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : _children) c->setParent(nullptr);
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) throw std::invalid_argument("Cannot add a null child");
    if (child.get() == this) throw std::invalid_argument("An object cannot be added as a child to itself");
    // Walks up from this container to look for the child; a hit would close a loop in the tree and
    // make parent walks endless.
    if (child->isContainer() && static_cast<DisplayObjectContainer*>(child.get())->contains(this))
        throw std::invalid_argument("An object cannot be added as a child to one of its descendants");
    if (index < 0 || index > numChildren()) throw std::out_of_range("Invalid child index " + std::to_string(index));

    if (child->parent() == this) {
        // Within the same parent this is only a move, without added or removed events. With 3
        // children, addChild passes index 3, which is clamped to 2, the top place.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child;
    }
    // Keep the child alive while it changes parents.
    DisplayObjectPtr keep = child;
    if (child->parent()) child->removeFromParent(false);
    // Leaving the old parent can run listeners that shrink this list, so the index checked above
    // may now lie past the end.
    index = std::min(index, numChildren());
    _children.insert(_children.begin() + index, child);
    child->setParent(this);
    markDisplayChanged();

    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    // ADDED concerns the child alone and bubbles, whereas arriving on the stage concerns its whole
    // subtree, hence the broadcast for containers.
    if (stage()) {
        if (child->isContainer()) {
            Event e(Event::ADDED_TO_STAGE);
            static_cast<DisplayObjectContainer*>(child.get())->broadcastEvent(e);
        } else {
            child->dispatchEventWith(Event::ADDED_TO_STAGE);
        }
    }
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("Invalid child index " + std::to_string(index));
    DisplayObjectPtr child = _children[index];

    // Sent while the child is still attached, so the event can bubble through the old parents and
    // listeners can still reach the stage. The local shared pointer keeps the child alive
    // throughout.
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (stage()) {
        if (child->isContainer()) {
            Event e(Event::REMOVED_FROM_STAGE);
            static_cast<DisplayObjectContainer*>(child.get())->broadcastEvent(e);
        } else {
            child->dispatchEventWith(Event::REMOVED_FROM_STAGE);
        }
    }
    // Listeners may have moved things around: find the child again (usually still in place).
    int now = index < numChildren() && _children[index] == child ? index : getChildIndex(child.get());
    // If a listener removed child 0 while child 2 was leaving, the child is now found at 1. If a
    // listener already took it out, the index is -1 and its parent pointer, perhaps a new one, is
    // left alone.
    if (now >= 0) {
        _children.erase(_children.begin() + now);
        child->setParent(nullptr);
        markDisplayChanged();
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    if (begin < 0) begin = 0;
    // From the top down, so that each removal is cheap even for thousands of children.
    for (int i = end; i >= begin; --i) {
        // Listeners may remove further children during the loop, so i can lie past the end by now.
        if (i < numChildren()) removeChildAt(i, dispose);
    }
}

const DisplayObjectPtr& DisplayObjectContainer::getChildAt(int index) const {
    int n = numChildren();
    // With 3 children, -1 becomes 2, while -4 becomes -1 and throws. The returned reference points
    // into the list and does not survive changes to it.
    if (index < 0) index += n;
    if (index < 0 || index >= n) throw std::out_of_range("Invalid child index " + std::to_string(index));
    return _children[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : _children)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) throw std::invalid_argument("Not a child of this container");
    if (index < 0 || index >= numChildren()) throw std::out_of_range("Invalid child index " + std::to_string(index));
    if (old == index) return;
    DisplayObjectPtr c = _children[old];
    _children.erase(_children.begin() + old);
    // The index is the final position, counted after the erase: moving A to 2 in A B C D gives B C
    // A D.
    _children.insert(_children.begin() + index, std::move(c));
    markDisplayChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) throw std::invalid_argument("Not a child of this container");
    swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    int n = numChildren();
    if (a < 0 || b < 0 || a >= n || b >= n) throw std::out_of_range("Invalid child index");
    std::swap(_children[a], _children[b]);
    markDisplayChanged();
}

void DisplayObjectContainer::sortChildren(
    const std::function<bool(const DisplayObjectPtr&, const DisplayObjectPtr&)>& less) {
    // A stable sort keeps children that compare equal in their present drawing order.
    std::stable_sort(_children.begin(), _children.end(), less);
    markDisplayChanged();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == this) return true;
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (_children.empty()) {
        // An empty container still counts as a point, its own origin, so it can extend the bounds
        // of its parent.
        Point p = getTransformationMatrix(targetSpace).transformPoint(Point(0, 0));
        return Rectangle(p.x, p.y, 0, 0);
    }
    bool first = true;
    Rectangle r;
    for (auto& c : _children) {
        Rectangle b = c->getBounds(targetSpace);
        // The first child seeds the result; starting from the default rectangle would wrongly pull
        // its position into the union. For example, (10, 10, 5, 5) united with the point (20, 0)
        // gives (10, 0, 10, 15).
        if (first) {
            r = b;
            first = false;
        } else {
            // Union that also counts zero-sized children (a point still extends the bounds).
            float l = std::min(r.x, b.x), t = std::min(r.y, b.y);
            float rr = std::max(r.right(), b.right()), bb = std::max(r.bottom(), b.bottom());
            r = Rectangle(l, t, rr - l, bb - t);
        }
    }
    return r;
}

DisplayObject* DisplayObjectContainer::hitTest(Point localPoint) {
    if (!visible() || !touchable() || isMask()) return nullptr;
    if (mask() && !hitTestMask(localPoint)) return nullptr;
    // Goes from the top child down, so the object drawn last wins. The container never returns
    // itself: a point that misses the children falls through to whatever lies behind.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* c = _children[i].get();
        if (c->isMask()) continue;
        // The inverse matrix takes the point from this container's coordinates into the child's:
        // for a child merely moved to x = 100, 130 becomes 30.
        Point p = c->transformationMatrix().inverted().transformPoint(localPoint);
        if (DisplayObject* hit = c->hitTest(p)) return hit;
    }
    return nullptr;
}

// Order does not matter here, as any child containing the point settles the answer; visibility and
// touchability are not consulted at this level.
bool DisplayObjectContainer::containsShape(Point localPoint) const {
    for (auto& c : _children) {
        Point p = c->transformationMatrix().inverted().transformPoint(localPoint);
        if (c->containsShape(p)) return true;
    }
    return false;
}

void DisplayObjectContainer::render(Painter& painter) {
    // Iterates over the live list, so children must not be added or removed while drawing.
    for (auto& c : _children) {
        if (c->hasVisibleArea()) painter.renderObject(*c);
    }
}

void DisplayObjectContainer::dispose() {
    // A child's dispose may take it out of this container: run over a copy.
    auto children = _children;
    for (auto& c : children) c->dispose();
    DisplayObject::dispose();
}

void DisplayObjectContainer::collectListeners(const std::string& type, std::vector<DisplayObjectPtr>& out) {
    if (hasAnyListener() && hasEventListener(type)) {
        // An object not owned by a shared pointer yields null here and is left to broadcastEvent.
        if (auto self = sharedFromThis()) out.push_back(std::move(self));
    }
    for (auto& c : _children) {
        if (c->isContainer()) {
            static_cast<DisplayObjectContainer*>(c.get())->collectListeners(type, out);
        } else if (c->hasAnyListener() && c->hasEventListener(type)) {
            out.push_back(c);
        }
    }
}

void DisplayObjectContainer::broadcastEvent(Event& event) {
    // The enter-frame broadcast runs every frame: reuse the list's storage instead of growing a new
    // one each time (a broadcast from inside a broadcast simply gets a fresh list).
    static thread_local std::vector<DisplayObjectPtr> spare;
    std::vector<DisplayObjectPtr> targets;
    // Taking the storage leaves the spare list empty, so a nested broadcast cannot touch the
    // targets of this one.
    targets.swap(spare);
    // A container that no shared pointer owns, such as one on the stack, cannot join the target
    // list, so its listeners are invoked directly, before the others.
    bool selfUnowned = !weak_from_this().lock() && hasEventListener(event.type());
    collectListeners(event.type(), targets);
    if (selfUnowned) {
        resetEvent(event);
        setTarget(event, this);
        invokeListeners(event);
    }
    for (auto& t : targets) {
        // Each target gets the event as its own: a fresh target and propagation state.
        resetEvent(event);
        // The event should not bubble, or ancestors would receive it again for each listening
        // descendant.
        t->dispatchEvent(event);
    }
    // Clearing drops the references, so the kept storage does not hold objects alive between
    // broadcasts. The larger of the two buffers is retained.
    targets.clear();
    if (targets.capacity() > spare.capacity()) spare.swap(targets);
}

} // namespace engine
