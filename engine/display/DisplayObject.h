#pragma once
// The base of everything in the display tree: a transform (position, pivot, scale, rotation), alpha,
// visibility, touchability, a name, a blend mode and an optional mask. Objects are shared
// (std::shared_ptr): containers own their children, a child knows its parent through a plain
// pointer, and everything else should refer to objects through std::weak_ptr.
#include "engine/core/Geometry.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/BlendMode.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class DisplayObjectContainer;
class Stage;
class Painter;
class FragmentFilter;
struct RenderState;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    // --- transform -------------------------------------------------------------------------------
    float x() const { return _x; }
    float y() const { return _y; }
    void setX(float v);
    void setY(float v);
    void setPosition(float px, float py);
    float pivotX() const { return _pivotX; }
    float pivotY() const { return _pivotY; }
    void setPivotX(float v);
    void setPivotY(float v);
    void setPivot(float px, float py);
    float scaleX() const { return _scaleX; }
    float scaleY() const { return _scaleY; }
    void setScaleX(float v);
    void setScaleY(float v);
    /// Sets both scales. (scale() reads the horizontal one.)
    void setScale(float v);
    float scale() const { return _scaleX; }
    /// Radians, clockwise on screen; kept in −π…π.
    float rotation() const { return _rotation; }
    void setRotation(float radians);
    float skewX() const { return _skewX; }
    float skewY() const { return _skewY; }
    void setSkewX(float radians);
    void setSkewY(float radians);

    /// Width and height in the parent's coordinates (the bounds' size); setting them scales.
    float width();
    float height();
    void setWidth(float w);
    void setHeight(float h);

    // --- appearance and input ---------------------------------------------------------------------
    float alpha() const { return _alpha; }
    void setAlpha(float a);
    bool visible() const { return _visible; }
    void setVisible(bool v);
    bool touchable() const { return _touchable; }
    void setTouchable(bool t) { _touchable = t; }
    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode m);

    /// Clips this object to the shape of `mask` (a Quad for a rectangle). A mask that has a parent
    /// is placed by its own position in the tree; a mask without one is placed in this object's
    /// coordinates. Masks are not drawn themselves and take no touches. nullptr removes the mask.
    void setMask(std::shared_ptr<DisplayObject> mask);
    const std::shared_ptr<DisplayObject>& mask() const { return _mask; }
    /// True while this object serves as some object's mask.
    bool isMask() const { return _maskedObject != nullptr; }

    /// Draws the object through `filter` (a chain for several); nullptr removes it. The GL painter
    /// renders the object into a render texture and shows the filter's result in its place; the null
    /// painter draws it unfiltered.
    void setFilter(std::shared_ptr<FragmentFilter> filter);
    const std::shared_ptr<FragmentFilter>& filter() const { return _filter; }

    // --- tree -------------------------------------------------------------------------------------
    DisplayObjectContainer* parent() const { return _parent; }
    /// The topmost ancestor (itself when it has no parent).
    DisplayObject* root();
    /// The stage this object is on, or nullptr.
    Stage* stage();
    /// Removes the object from its parent, disposing it when asked.
    void removeFromParent(bool dispose = false);
    std::shared_ptr<DisplayObject> sharedFromThis() { return weak_from_this().lock(); }
    bool isStageObject() const { return _isStage; }
    /// True for containers (cheaper than a dynamic_cast on hot paths).
    bool isContainer() const { return _isContainer; }

    // --- geometry ---------------------------------------------------------------------------------
    /// Local → parent coordinates.
    const Matrix& transformationMatrix() const;
    /// Sets position, scale, rotation and skew from a matrix (the pivot is kept at 0).
    void setTransformationMatrix(const Matrix& m);
    /// Local → `targetSpace` coordinates (nullptr: the root's coordinates, the stage's for objects
    /// on the stage). The two must share a root; otherwise the identity is returned.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    /// Bounds in `targetSpace` (nullptr: the root's coordinates). Containers unite all their
    /// children, hidden ones included; masks do not cut bounds down.
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const = 0;
    /// Bounds in the parent's coordinates (in its own when it has no parent).
    Rectangle bounds() const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    /// The object under `localPoint` (in this object's coordinates), respecting visibility,
    /// touchability and masks; nullptr when nothing takes it.
    virtual DisplayObject* hitTest(Point localPoint);
    /// The mask test: true when `localPoint` lies inside this object's mask (or there is none).
    bool hitTestMask(Point localPoint) const;
    /// The plain shape test used when this object serves as a mask (ignores touchability).
    virtual bool containsShape(Point localPoint) const;
    /// True when the object is a plain rectangle in its own coordinates (masks like that may clip
    /// with the scissor rectangle).
    virtual bool isRectangle() const { return false; }

    // --- drawing ----------------------------------------------------------------------------------
    /// Draws the object with the painter's present state (its own transform is already applied).
    virtual void render(Painter& painter) = 0;
    /// Applies this object's own transform to the painter's state before it is drawn: prepends
    /// transformationMatrix() to the modelview. Containers that turn in 3D set up a perspective
    /// matrix instead.
    virtual void prepareRenderState(RenderState& state) const;
    /// True when no two pixels of what render() draws land on each other (a single quad):
    /// recolouring each of its pixels as it is drawn then looks the same as recolouring the finished
    /// picture, whatever the colour change.
    virtual bool drawsOneLayer() const { return false; }
    /// Visible, not transparent, not flattened to zero, and not serving as a mask.
    bool hasVisibleArea() const { return _visible && _alpha > 0 && _scaleX != 0 && _scaleY != 0 && !_maskedObject; }

    // --- lifetime ---------------------------------------------------------------------------------
    /// Releases what the object itself owns (listeners, its mask if the mask is not in the tree);
    /// never its textures. Safe to call twice; a disposed object may be added and used again.
    virtual void dispose();
    bool isDisposed() const { return _disposed; }

    /// Dispatches along the parent chain for bubbling events; the chain is kept alive meanwhile,
    /// so a listener may remove or dispose any object on it.
    void dispatchEvent(Event& event) override;
    /// Dispatches `event` to this object and (when it bubbles) its parents, skipping objects listed
    /// in `visited` and adding the ones reached — so that one touch event reaches an object once even
    /// when several touches lie inside it.
    void dispatchEvent(Event& event, std::vector<const DisplayObject*>* visited);
    /// Dispatches `event` along a given chain (target first), as dispatchEvent does along the
    /// parents. Null entries are skipped.
    static void dispatchAlongChain(Event& event, const std::vector<std::shared_ptr<DisplayObject>>& chain,
                                   std::vector<const DisplayObject*>* visited);

    /// A counter bumped by every change that alters what the screen shows (transform, alpha,
    /// visibility, tree structure, content). The frame loop compares it to skip unchanged frames.
    static uint64_t displayRevision();
    static void markDisplayChanged();

protected:
    friend class DisplayObjectContainer;
    friend class Stage;
    bool _isContainer = false;
    void setParent(DisplayObjectContainer* p) { _parent = p; }
    /// Lets a subclass compute the local transform itself (called when it is out of date); `m`
    /// holds the ordinary 2D transform of position, pivot, scale, rotation and skew.
    virtual void updateTransformationMatrix(Matrix& /*m*/) const {}
    /// Called when the local transform changed.
    void transformChanged() {
        _matrixDirty = true;
        markDisplayChanged();
    }

private:
    float _x = 0, _y = 0, _pivotX = 0, _pivotY = 0, _scaleX = 1, _scaleY = 1, _rotation = 0;
    float _skewX = 0, _skewY = 0;
    float _alpha = 1;
    bool _visible = true, _touchable = true, _disposed = false, _isStage = false;
    BlendMode _blendMode = BlendMode::Auto;
    std::string _name;
    DisplayObjectContainer* _parent = nullptr;
    std::shared_ptr<DisplayObject> _mask;
    DisplayObject* _maskedObject = nullptr;
    std::shared_ptr<FragmentFilter> _filter;
    mutable Matrix _matrix;
    mutable bool _matrixDirty = false;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace engine
