#pragma once
// A display object with children, drawn in order (the last child on top).
#include "engine/display/DisplayObject.h"

#include <functional>
#include <vector>

namespace engine {

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() { _isContainer = true; }
    ~DisplayObjectContainer() override;

    /// Adds `child` on top (moving it from its previous parent). Returns it.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    /// Adds `child` at `index` (0 = bottom … numChildren). Throws std::out_of_range.
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    /// Removes `child` if it is a child of this container; disposes it when asked. Returns the
    /// removed child (kept alive for the caller), or nullptr.
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child, bool dispose = false) {
        return removeChild(child.get(), dispose);
    }
    /// Throws std::out_of_range for a bad index.
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    /// Removes the children from `begin` to `end` inclusive (−1: the last one).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    /// The child at `index`; a negative index counts from the top (−1 is the topmost).
    /// Throws std::out_of_range.
    const DisplayObjectPtr& getChildAt(int index) const;
    /// The first child with that name, or nullptr.
    DisplayObjectPtr getChildByName(const std::string& name) const;
    /// −1 when `child` is not a child of this container.
    int getChildIndex(const DisplayObject* child) const;
    /// Moves a child to `index`. Throws std::invalid_argument / std::out_of_range.
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    void swapChildrenAt(int a, int b);
    void sortChildren(const std::function<bool(const DisplayObjectPtr&, const DisplayObjectPtr&)>& less);
    int numChildren() const { return static_cast<int>(_children.size()); }
    /// True when `object` is this container or one of its descendants.
    bool contains(const DisplayObject* object) const;
    const std::vector<DisplayObjectPtr>& children() const { return _children; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point localPoint) override;
    bool containsShape(Point localPoint) const override;
    void render(Painter& painter) override;
    /// Disposes every child too (the children stay in place, so a pooled container works again).
    void dispose() override;

    /// Sends an event to this object and every descendant (not bubbling), each of them kept alive
    /// until the broadcast is over; objects removed meanwhile still receive it.
    void broadcastEvent(Event& event);

private:
    void collectListeners(const std::string& type, std::vector<DisplayObjectPtr>& out);
    std::vector<DisplayObjectPtr> _children;
};

/// The plain container.
class Sprite : public DisplayObjectContainer {};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace engine
