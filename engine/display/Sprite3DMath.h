#pragma once
// The arithmetic behind containers that turn their content in 3D: the container's own 3D
// transform, the stage camera's perspective, and the plane mapping (a homography) between a
// container's flat local space and the stage, with its inverse for hit testing.
#include "engine/core/Geometry.h"

#include <optional>

namespace engine {

/// Where a 3D container stands relative to its parent.
struct Transform3D {
    float x = 0, y = 0, z = 0;
    float pivotX = 0, pivotY = 0;
    float scaleX = 1, scaleY = 1;
    /// Radians about the horizontal, vertical and viewing axes; rotationZ is the ordinary 2D rotation.
    float rotationX = 0, rotationY = 0, rotationZ = 0;
};

/// The stage's camera: it looks along +z at the stage plane (z = 0) from `focalLength()` in front of
/// it, straight at the projection centre (stage coordinates). Things at z = 0 keep their size.
struct Camera3D {
    float fieldOfView = 1.0f; ///< radians across the stage width
    float stageWidth = 1024, stageHeight = 800;
    /// Offset of the projection centre from the stage centre.
    Point projectionOffset{0, 0};

    float focalLength() const;
    Point projectionCentre() const {
        return {stageWidth / 2 + projectionOffset.x, stageHeight / 2 + projectionOffset.y};
    }
};

namespace math3d {
Matrix3D translation(float x, float y, float z);
Matrix3D scaling(float x, float y, float z);
Matrix3D rotationX(float angle);
Matrix3D rotationY(float angle);
Matrix3D rotationZ(float angle);
/// Local → parent: pivot, scale, rotation about x, y, then z, then translation.
Matrix3D localMatrix(const Transform3D& t);
/// Stage space (3D) → homogeneous stage space: (x, y, z) becomes (x', y', 0, w) with w = 1 + z / f,
/// so that dividing by w gives the perspective picture on the stage.
Matrix3D perspective(const Camera3D& camera);
} // namespace math3d

/// A plane-to-plane projective map: (x, y) ↦ (X / W, Y / W) with (X, Y, W) = H · (x, y, 1).
/// m is row-major.
struct Homography {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    /// The mapping of the plane z = 0 of a space that `full` takes to homogeneous stage space.
    static Homography fromPlane(const Matrix3D& full);
    static Homography fromMatrix(const Matrix& a);

    /// Homogeneous image of (x, y): X, Y, W.
    void transform(float x, float y, float out[3]) const;
    /// The mapped point, or nothing when the point lies at or behind the camera (W <= 0).
    std::optional<Point> map(Point p) const;
    /// The inverse map, or nothing when H is singular (the plane seen edge-on).
    std::optional<Homography> inverted() const;
    /// True when it is an affine 2D map (nothing to divide).
    bool isAffine() const { return m[6] == 0 && m[7] == 0 && m[8] == 1; }
    Matrix toAffine() const { return {m[0], m[3], m[1], m[4], m[2], m[5]}; }
    /// this · o (o applied first).
    Homography operator*(const Homography& o) const;
};

/// Maps a stage point onto a container's local plane through the inverse of `localToStage`: the
/// local point seen under the stage point, or nothing when the plane is edge-on or the point that
/// would be hit lies behind the camera.
std::optional<Point> stageToLocalPlane(const Homography& localToStage, Point stagePoint);

} // namespace engine
