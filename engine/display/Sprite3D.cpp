#include "engine/display/Sprite3D.h"

#include "engine/display/Stage.h"
#include "engine/render/Painter.h"

#include <cmath>
#include <numbers>

namespace engine {

Camera3D Sprite3D::s_camera;

namespace {

constexpr float FLAT_EPSILON = 1e-4f;

/// True when `angle` is a whole number of half turns; `cosine` gets its exact ±1.
bool wholeHalfTurns(float angle, float& cosine) {
    float turns = angle / std::numbers::pi_v<float>;
    float nearest = std::round(turns);
    if (std::fabs(turns - nearest) > FLAT_EPSILON) {
        cosine = std::cos(angle);
        return false;
    }
    cosine = std::fmod(std::fabs(nearest), 2.0f) == 0 ? 1.0f : -1.0f;
    return true;
}

} // namespace

void Sprite3D::setRotationX(float radians) {
    if (radians == _rotationX) return;
    _rotationX = radians;
    transformChanged();
}

void Sprite3D::setRotationY(float radians) {
    if (radians == _rotationY) return;
    _rotationY = radians;
    transformChanged();
}

void Sprite3D::setZ(float v) {
    if (v == _z) return;
    _z = v;
    transformChanged();
}

bool Sprite3D::is2D() const {
    float c;
    return std::fabs(_z) < FLAT_EPSILON && wholeHalfTurns(_rotationX, c) && wholeHalfTurns(_rotationY, c);
}

void Sprite3D::updateTransformationMatrix(Matrix& m) const {
    if (_rotationX == 0 && _rotationY == 0) return;
    // The 2D form: exact for half turns (a half turn about the vertical axis mirrors x), an
    // orthographic view of the turn otherwise (what bounds and 2D coordinate conversions use).
    float cx, cy;
    wholeHalfTurns(_rotationX, cx);
    wholeHalfTurns(_rotationY, cy);
    float sx = scaleX() * cy, sy = scaleY() * cx;
    float cs = std::cos(rotation()), sn = std::sin(rotation());
    float a = sx * cs, b = sx * sn, c = -sy * sn, d = sy * cs;
    m = Matrix(a, b, c, d, x() - pivotX() * a - pivotY() * c, y() - pivotX() * b - pivotY() * d);
}

Transform3D Sprite3D::transform3D() const {
    Transform3D t;
    t.x = x();
    t.y = y();
    t.z = _z;
    t.pivotX = pivotX();
    t.pivotY = pivotY();
    t.scaleX = scaleX();
    t.scaleY = scaleY();
    t.rotationX = _rotationX;
    t.rotationY = _rotationY;
    t.rotationZ = rotation();
    return t;
}

Camera3D Sprite3D::cameraForStage() const {
    Camera3D cam = s_camera;
    if (auto* st = const_cast<Sprite3D*>(this)->stage()) {
        cam.stageWidth = st->stageWidth();
        cam.stageHeight = st->stageHeight();
    }
    return cam;
}

Homography Sprite3D::localToStageHomography() const {
    Matrix parentToStage = parent() ? parent()->getTransformationMatrix(nullptr) : Matrix();
    Matrix3D full =
        math3d::perspective(cameraForStage()) * Matrix3D::from2D(parentToStage) * math3d::localMatrix(transform3D());
    return Homography::fromPlane(full);
}

std::optional<Point> Sprite3D::stageToLocal3D(Point stagePoint) const {
    if (is2D()) return globalToLocal(stagePoint);
    return stageToLocalPlane(localToStageHomography(), stagePoint);
}

std::optional<Point> Sprite3D::localToStage3D(Point local) const {
    if (is2D()) return localToGlobal(local);
    return localToStageHomography().map(local);
}

Rectangle Sprite3D::getBounds(const DisplayObject* targetSpace) const {
    if (is2D() || targetSpace == this) return DisplayObjectContainer::getBounds(targetSpace);
    Rectangle local = DisplayObjectContainer::getBounds(this);
    Homography h = localToStageHomography();
    Matrix stageToTarget = targetSpace ? targetSpace->getTransformationMatrix(nullptr).inverted() : Matrix();
    Point corners[4] = {
        {local.x, local.y}, {local.right(), local.y}, {local.x, local.bottom()}, {local.right(), local.bottom()}};
    float l = 0, t = 0, r = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        auto s = h.map(corners[i]);
        // Part of it behind the camera: the flat approximation is the best answer left.
        if (!s) return DisplayObjectContainer::getBounds(targetSpace);
        Point p = stageToTarget.transformPoint(*s);
        if (i == 0) {
            l = r = p.x;
            t = b = p.y;
        } else {
            l = std::min(l, p.x);
            r = std::max(r, p.x);
            t = std::min(t, p.y);
            b = std::max(b, p.y);
        }
    }
    return {l, t, r - l, b - t};
}

DisplayObject* Sprite3D::hitTest(Point localPoint) {
    if (is2D()) return DisplayObjectContainer::hitTest(localPoint);
    if (!visible() || !touchable() || isMask()) return nullptr;
    // The parent handed us its point through our 2D form; take it back to the parent's plane and
    // follow the real ray onto ours.
    const Matrix& m = transformationMatrix();
    if (std::fabs(m.determinant()) < 1e-8f) return nullptr; // edge-on: a line hides nothing
    Point inParent = m.transformPoint(localPoint);
    Matrix parentToStage = parent() ? parent()->getTransformationMatrix(nullptr) : Matrix();
    auto local = stageToLocalPlane(localToStageHomography(), parentToStage.transformPoint(inParent));
    if (!local) return nullptr;
    return DisplayObjectContainer::hitTest(*local);
}

void Sprite3D::prepareRenderState(RenderState& state) const {
    if (is2D()) {
        DisplayObjectContainer::prepareRenderState(state);
        return;
    }
    // Children map into this plane with their ordinary 2D matrices; the plane goes to the screen
    // through the 3D matrix (the enclosing container's, when nested, already ends in perspective).
    Matrix3D toParent = Matrix3D::from2D(state.modelview) * math3d::localMatrix(transform3D());
    _renderMatrix = state.matrix3D ? *state.matrix3D * toParent : math3d::perspective(cameraForStage()) * toParent;
    state.modelview = Matrix();
    state.matrix3D = &_renderMatrix;
}

} // namespace engine
