#pragma once
// A container that turns its children in 3D: about its horizontal (rotationX) and vertical
// (rotationY) axes and along the viewing axis (z), seen in perspective by the stage's camera. Its
// children batch with everything else (the painter's vertices carry w, so textures stay
// perspective-correct), masks clip through the turn and hit tests map a touch back onto the
// container's plane. Facing the viewer or turned by whole half-turns at z = 0 it is an ordinary
// 2D container (a half turn about the vertical axis is a left-right mirror).
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Sprite3DMath.h"

namespace engine {

class Sprite3D : public DisplayObjectContainer {
public:
    Sprite3D() = default;

    float rotationX() const { return _rotationX; }
    float rotationY() const { return _rotationY; }
    /// Radians; not wrapped, so a tween to −5π spins two and a half turns.
    void setRotationX(float radians);
    void setRotationY(float radians);
    /// The 2D rotation (about the viewing axis).
    float rotationZ() const { return rotation(); }
    void setRotationZ(float radians) { setRotation(radians); }
    /// Depth: positive is farther away (smaller), negative nearer.
    float z() const { return _z; }
    void setZ(float v);

    /// True when the container shows as a flat 2D transform (no perspective needed).
    bool is2D() const;
    /// Its transform in 3D (position, pivot, scale, rotations).
    Transform3D transform3D() const;
    /// This container's plane → homogeneous stage coordinates (camera included).
    Homography localToStageHomography() const;
    /// The point of this container's plane seen under `stagePoint`; nothing when the container is
    /// seen edge-on or the point lies behind the camera.
    std::optional<Point> stageToLocal3D(Point stagePoint) const;
    /// Where a point of this container's plane is seen on the stage.
    std::optional<Point> localToStage3D(Point local) const;

    /// The camera all 3D containers are seen through (field of view, projection centre offset); the
    /// stage size is taken from the stage the container is on.
    static Camera3D& camera() { return s_camera; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point localPoint) override;
    void prepareRenderState(RenderState& state) const override;

protected:
    void updateTransformationMatrix(Matrix& m) const override;

private:
    Camera3D cameraForStage() const;

    float _rotationX = 0, _rotationY = 0, _z = 0;
    mutable Matrix3D _renderMatrix;
    static Camera3D s_camera;
};

using Sprite3DPtr = std::shared_ptr<Sprite3D>;

} // namespace engine
