/*
 * Keeps an object's placement, look and mask, and answers coordinate, hit-test and event requests
 * from them. Setters store the parts; transformationMatrix() builds the matrix from them when it
 * is next asked for, and rendering and coordinate conversions go through that cache. Conversions
 * multiply these matrices up the parent links. Bubbling events follow the same links, but along a
 * list collected before the first listener runs.
 */
#include "engine/display/DisplayObject.h"

#include "engine/render/Painter.h"
#include "engine/render/filters/FragmentFilter.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {
// One count shared by all display trees. It is a plain integer, so display changes belong on one
// thread.
uint64_t g_revision = 1;

// Brings an angle into −π..π, so that equal turns compare equal in the setters: 3π/2 is unchanged
// by fmod, exceeds π and becomes −π/2.
float normalizeAngle(float a) {
    if (a >= -PI && a <= PI) return a;
    a = std::fmod(a, 2 * PI);
    if (a < -PI) a += 2 * PI;
    if (a > PI) a -= 2 * PI;
    return a;
}
} // namespace

uint64_t DisplayObject::displayRevision() { return g_revision; }
void DisplayObject::markDisplayChanged() { ++g_revision; }

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // The back pointer is raw, so it must not outlive this object. The check spares a mask that
    // another object's setMask has taken over.
    if (_mask && _mask->_maskedObject == this) _mask->_maskedObject = nullptr;
}

void DisplayObject::setX(float v) {
    if (_x != v) {
        _x = v;
        transformChanged();
    }
}
void DisplayObject::setY(float v) {
    if (_y != v) {
        _y = v;
        transformChanged();
    }
}
void DisplayObject::setPosition(float px, float py) {
    if (_x != px || _y != py) {
        _x = px;
        _y = py;
        transformChanged();
    }
}
void DisplayObject::setPivotX(float v) {
    if (_pivotX != v) {
        _pivotX = v;
        transformChanged();
    }
}
void DisplayObject::setPivotY(float v) {
    if (_pivotY != v) {
        _pivotY = v;
        transformChanged();
    }
}
void DisplayObject::setPivot(float px, float py) {
    if (_pivotX != px || _pivotY != py) {
        _pivotX = px;
        _pivotY = py;
        transformChanged();
    }
}
void DisplayObject::setScaleX(float v) {
    if (_scaleX != v) {
        _scaleX = v;
        transformChanged();
    }
}
void DisplayObject::setScaleY(float v) {
    if (_scaleY != v) {
        _scaleY = v;
        transformChanged();
    }
}
void DisplayObject::setScale(float v) {
    if (_scaleX != v || _scaleY != v) {
        _scaleX = _scaleY = v;
        transformChanged();
    }
}
void DisplayObject::setRotation(float radians) {
    radians = normalizeAngle(radians);
    if (_rotation != radians) {
        _rotation = radians;
        transformChanged();
    }
}
void DisplayObject::setSkewX(float radians) {
    radians = normalizeAngle(radians);
    if (_skewX != radians) {
        _skewX = radians;
        transformChanged();
    }
}
void DisplayObject::setSkewY(float radians) {
    radians = normalizeAngle(radians);
    if (_skewY != radians) {
        _skewY = radians;
        transformChanged();
    }
}

void DisplayObject::setAlpha(float a) {
    a = a < 0 ? 0 : (a > 1 ? 1 : a);
    if (_alpha != a) {
        _alpha = a;
        markDisplayChanged();
    }
}
void DisplayObject::setVisible(bool v) {
    if (_visible != v) {
        _visible = v;
        markDisplayChanged();
    }
}
void DisplayObject::setBlendMode(BlendMode m) {
    if (_blendMode != m) {
        _blendMode = m;
        markDisplayChanged();
    }
}

Rectangle DisplayObject::bounds() const {
    return getBounds(_parent ? static_cast<const DisplayObject*>(_parent) : this);
}

float DisplayObject::width() { return bounds().width; }
float DisplayObject::height() { return bounds().height; }

// Finds the width at scale 1 and derives the scale from it: if that is 200, setWidth(50) gives
// scaleX 0.25 whatever it was before. An object that measures 0 keeps its old scale, since no
// factor could reach the target.
void DisplayObject::setWidth(float w) {
    // Measure unscaled, so that a zero scale can be undone.
    float sx = _scaleX, sy = _scaleY;
    _scaleX = 1;
    _scaleY = sy;
    _matrixDirty = true;
    float actual = width();
    _scaleX = sx;
    // Measuring may have left a matrix built with scale 1 in the cache; it must not survive the
    // restored scale.
    _matrixDirty = true;
    if (actual != 0)
        setScaleX(w / actual);
    else
        transformChanged();
}

void DisplayObject::setHeight(float h) {
    float sx = _scaleX, sy = _scaleY;
    _scaleX = sx;
    _scaleY = 1;
    _matrixDirty = true;
    float actual = height();
    _scaleY = sy;
    _matrixDirty = true;
    if (actual != 0)
        setScaleY(h / actual);
    else
        transformChanged();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask.get() == this) return;
    // Releases the old mask unless another object has claimed it since; the new mask then points
    // here, replacing any earlier owner. That pointer also keeps a mask from being hit itself.
    if (_mask && _mask->_maskedObject == this) _mask->_maskedObject = nullptr;
    _mask = std::move(mask);
    if (_mask) _mask->_maskedObject = this;
    markDisplayChanged();
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

Stage* DisplayObject::stage() {
    DisplayObject* r = root();
    return r->isStageObject() ? static_cast<Stage*>(r) : nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (_parent) {
        _parent->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (_matrixDirty) {
        _matrixDirty = false;
        Matrix& m = _matrix;
        if (_skewX == 0 && _skewY == 0) {
            if (_rotation == 0) {
                // The translation puts the pivot at (x, y): with x 100, pivotX 20 and scaleX 2, tx
                // is 60, and the local x of 20 lands on 2·20 + 60 = 100.
                m = Matrix(_scaleX, 0, 0, _scaleY, _x - _pivotX * _scaleX, _y - _pivotY * _scaleY);
            } else {
                float cs = std::cos(_rotation), sn = std::sin(_rotation);
                float a = _scaleX * cs, b = _scaleX * sn, c = _scaleY * -sn, d = _scaleY * cs;
                m = Matrix(a, b, c, d, _x - _pivotX * a - _pivotY * c, _y - _pivotX * b - _pivotY * d);
            }
        } else {
            m = Matrix();
            m.scale(_scaleX, _scaleY);
            Matrix skew(std::cos(_skewY), std::sin(_skewY), -std::sin(_skewX), std::cos(_skewX), 0, 0);
            m.concat(skew);
            m.rotate(_rotation);
            m.translate(_x, _y);
            if (_pivotX != 0 || _pivotY != 0) {
                // Replaces the plain translation, using the finished matrix so that the pivot
                // still lands on (x, y).
                m.tx = _x - m.a * _pivotX - m.c * _pivotY;
                m.ty = _y - m.b * _pivotX - m.d * _pivotY;
            }
        }
        updateTransformationMatrix(m);
    }
    return _matrix;
}

void DisplayObject::prepareRenderState(RenderState& state) const { state.modelview.prepend(transformationMatrix()); }

// Splits the matrix back into parts, with the pivot folded into the position. Neither scale comes
// out negative, so a mirror shows up as skew: a = −1, d = 1 without b and c gives skewX 0 and
// skewY π.
void DisplayObject::setTransformationMatrix(const Matrix& m) {
    _pivotX = _pivotY = 0;
    _x = m.tx;
    _y = m.ty;
    _skewX = std::atan2(-m.c, m.d);
    _skewY = std::atan2(m.b, m.a);
    _scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    _scaleX = std::sqrt(m.a * m.a + m.b * m.b);
    // Equal skews are a plain rotation: for a = 0, b = 2, c = −2, d = 0 both are π/2, which
    // becomes rotation π/2 with scale 2. The tolerance absorbs rounding.
    if (std::fabs(_skewX - _skewY) < 1e-5f) {
        _rotation = _skewY;
        _skewX = _skewY = 0;
    } else {
        _rotation = 0;
    }
    _matrix = m;
    _matrixDirty = false;
    // Rebuild from the parts when a later change happens; the matrix itself stays exact.
    markDisplayChanged();
}

// Maps this object's space to targetSpace. A null target means the space above the root, so the
// root's own matrix counts too. A target in an unrelated tree gives the identity.
Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    Matrix result;
    if (targetSpace == this) return result;
    if (targetSpace == _parent && _parent) return transformationMatrix();

    // Walk up from this object; stop early when the target is an ancestor.
    const DisplayObject* o = this;
    while (o && o != targetSpace) {
        result.concat(o->transformationMatrix());
        o = o->_parent;
    }
    if (o == targetSpace) return result;
    if (!targetSpace) return result; // reached the root

    // The target is elsewhere in the tree: go through the common root.
    const DisplayObject* myRoot = this;
    while (myRoot->_parent) myRoot = myRoot->_parent;
    const DisplayObject* targetRoot = targetSpace;
    // Both paths include the root's matrix, which cancels once this one is inverted: with this
    // object at x 10 and the target at x 4 under one root, the offset is 6. Targets below this
    // object come this way too.
    Matrix targetToRoot = targetSpace->transformationMatrix();
    while (targetRoot->_parent) {
        targetRoot = targetRoot->_parent;
        targetToRoot.concat(targetRoot->transformationMatrix());
    }
    if (targetRoot != myRoot) return Matrix();
    targetToRoot.invert();
    result.concat(targetToRoot);
    return result;
}

Point DisplayObject::localToGlobal(Point local) const { return getTransformationMatrix(nullptr).transformPoint(local); }

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().transformPoint(global);
}

bool DisplayObject::containsShape(Point localPoint) const { return getBounds(this).contains(localPoint); }

bool DisplayObject::hitTestMask(Point localPoint) const {
    if (!_mask) return true;
    Matrix toMask;
    if (_mask->_parent) {
        // A mask in the tree: through the common root.
        Matrix me = getTransformationMatrix(nullptr);
        Matrix mask = _mask->getTransformationMatrix(nullptr);
        mask.invert();
        toMask = me;
        toMask.concat(mask);
    } else {
        // A mask outside the tree is placed in this object's own space, so only its own matrix
        // counts.
        toMask = _mask->transformationMatrix().inverted();
    }
    return _mask->containsShape(toMask.transformPoint(localPoint));
}

DisplayObject* DisplayObject::hitTest(Point localPoint) {
    if (!_visible || !_touchable || _maskedObject) return nullptr;
    if (_mask && !hitTestMask(localPoint)) return nullptr;
    return containsShape(localPoint) ? this : nullptr;
}

void DisplayObject::setFilter(std::shared_ptr<FragmentFilter> filter) {
    if (filter == _filter) return;
    _filter = std::move(filter);
    markDisplayChanged();
}

void DisplayObject::dispose() {
    removeEventListeners();
    // The filter's render textures go; the filter itself stays and works again if reused.
    if (_filter) _filter->dispose();
    // A mask with a parent is left to its tree, and one that another object has taken over is left
    // to that object.
    if (_mask && !_mask->_parent && _mask->_maskedObject == this) _mask->dispose();
    _disposed = true;
}

void DisplayObject::dispatchEvent(Event& event) { dispatchEvent(event, nullptr); }

void DisplayObject::dispatchEvent(Event& event, std::vector<const DisplayObject*>* visited) {
    if (!event.bubbles() || !_parent) {
        resetEvent(event);
        setTarget(event, this);
        if (visited) {
            for (auto* v : *visited)
                if (v == this) return;
            visited->push_back(this);
        }
        // Holds the object while its listeners run, as one of them may drop the last outside
        // reference.
        auto keep = weak_from_this().lock();
        invokeListeners(event);
        return;
    }
    // Collect the chain first: listeners may reparent or destroy objects on it, and the chain
    // keeps them alive until the dispatch is over.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (DisplayObject* o = this; o; o = o->_parent) {
        auto p = o->weak_from_this().lock();
        if (!p && o->_isStage) {
            // A stage held by value outlives every dispatch; alias it without ownership.
            p = std::shared_ptr<DisplayObject>(std::shared_ptr<DisplayObject>(), o);
        }
        chain.push_back(std::move(p));
    }
    // An object that no shared pointer owns still has to get its event, so it is aliased without
    // ownership; such ancestors, other than a stage, stay null and are skipped.
    if (!chain.front()) chain.front() = std::shared_ptr<DisplayObject>(std::shared_ptr<DisplayObject>(), this);
    dispatchAlongChain(event, chain, visited);
}

void DisplayObject::dispatchAlongChain(Event& event, const std::vector<std::shared_ptr<DisplayObject>>& chain,
                                       std::vector<const DisplayObject*>* visited) {
    if (chain.empty() || !chain.front()) return;
    resetEvent(event);
    setTarget(event, chain.front().get());
    size_t n = event.bubbles() ? chain.size() : 1;
    for (size_t i = 0; i < n; ++i) {
        DisplayObject* o = chain[i].get();
        if (!o) continue;
        // The list lets several dispatches reach each object once: if it already holds the parent,
        // the child and the grandparent get the event and the parent does not.
        if (visited) {
            bool seen = false;
            for (auto* v : *visited) seen = seen || v == o;
            if (seen) continue;
            visited->push_back(o);
        }
        o->invokeListeners(event);
        // Checked after the call, so this cuts off only the ancestors still to come.
        if (event.stopsPropagation()) break;
    }
}

} // namespace engine
