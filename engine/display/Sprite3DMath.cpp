#include "engine/display/Sprite3DMath.h"

#include <cmath>

namespace engine {

float Camera3D::focalLength() const { return stageWidth / (2.0f * std::tan(fieldOfView / 2.0f)); }

namespace math3d {

Matrix3D translation(float x, float y, float z) {
    Matrix3D r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Matrix3D scaling(float x, float y, float z) {
    Matrix3D r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// With y pointing down and z into the screen, a positive angle turns x towards the viewer's right
// seen from above (y), the top away from the viewer (x), and clockwise on screen (z), the same
// sense as the 2D rotation.
Matrix3D rotationX(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix3D r;
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

Matrix3D rotationY(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix3D r;
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

Matrix3D rotationZ(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix3D r;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

Matrix3D localMatrix(const Transform3D& t) {
    return translation(t.x, t.y, t.z) * rotationZ(t.rotationZ) * rotationY(t.rotationY) * rotationX(t.rotationX) *
           scaling(t.scaleX, t.scaleY, 1) * translation(-t.pivotX, -t.pivotY, 0);
}

Matrix3D perspective(const Camera3D& camera) {
    float f = camera.focalLength();
    Point c = camera.projectionCentre();
    Matrix3D p;
    // x' = x + cx·z/f, y' = y + cy·z/f, z' = 0, w = 1 + z/f: after the divide a point at depth z
    // is pulled towards the projection centre by f / (f + z).
    p.m[8] = c.x / f;
    p.m[9] = c.y / f;
    p.m[10] = 0;
    p.m[11] = 1 / f;
    return p;
}

} // namespace math3d

Homography Homography::fromPlane(const Matrix3D& full) {
    // Rows x', y' and w of the 4x4 with the z column dropped (z = 0 on the plane).
    Homography h;
    const int rows[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        int row = rows[i];
        h.m[i * 3 + 0] = full.m[0 * 4 + row];
        h.m[i * 3 + 1] = full.m[1 * 4 + row];
        h.m[i * 3 + 2] = full.m[3 * 4 + row];
    }
    return h;
}

Homography Homography::fromMatrix(const Matrix& a) {
    Homography h;
    h.m[0] = a.a;
    h.m[1] = a.c;
    h.m[2] = a.tx;
    h.m[3] = a.b;
    h.m[4] = a.d;
    h.m[5] = a.ty;
    return h;
}

void Homography::transform(float x, float y, float out[3]) const {
    out[0] = m[0] * x + m[1] * y + m[2];
    out[1] = m[3] * x + m[4] * y + m[5];
    out[2] = m[6] * x + m[7] * y + m[8];
}

std::optional<Point> Homography::map(Point p) const {
    float o[3];
    transform(p.x, p.y, o);
    if (!(o[2] > 0)) return std::nullopt;
    return Point(o[0] / o[2], o[1] / o[2]);
}

Homography Homography::operator*(const Homography& o) const {
    Homography r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float s = 0;
            for (int k = 0; k < 3; ++k) s += m[row * 3 + k] * o.m[k * 3 + col];
            r.m[row * 3 + col] = s;
        }
    return r;
}

std::optional<Homography> Homography::inverted() const {
    const float* a = m;
    double c00 = double(a[4]) * a[8] - double(a[5]) * a[7];
    double c01 = double(a[5]) * a[6] - double(a[3]) * a[8];
    double c02 = double(a[3]) * a[7] - double(a[4]) * a[6];
    double det = a[0] * c00 + a[1] * c01 + a[2] * c02;
    // Scale-aware singularity test: an edge-on plane gives a determinant that is tiny compared with
    // the size of the entries.
    double norm = 0;
    for (float v : m) norm = std::max(norm, double(std::fabs(v)));
    if (norm == 0 || std::fabs(det) <= 1e-9 * norm * norm * norm) return std::nullopt;
    double inv = 1.0 / det;
    Homography r;
    r.m[0] = float(c00 * inv);
    r.m[1] = float((double(a[2]) * a[7] - double(a[1]) * a[8]) * inv);
    r.m[2] = float((double(a[1]) * a[5] - double(a[2]) * a[4]) * inv);
    r.m[3] = float(c01 * inv);
    r.m[4] = float((double(a[0]) * a[8] - double(a[2]) * a[6]) * inv);
    r.m[5] = float((double(a[2]) * a[3] - double(a[0]) * a[5]) * inv);
    r.m[6] = float(c02 * inv);
    r.m[7] = float((double(a[1]) * a[6] - double(a[0]) * a[7]) * inv);
    r.m[8] = float((double(a[0]) * a[4] - double(a[1]) * a[3]) * inv);
    return r;
}

std::optional<Point> stageToLocalPlane(const Homography& localToStage, Point stagePoint) {
    auto inv = localToStage.inverted();
    if (!inv) return std::nullopt;
    float o[3];
    inv->transform(stagePoint.x, stagePoint.y, o);
    if (o[2] == 0) return std::nullopt;
    Point local(o[0] / o[2], o[1] / o[2]);
    // The stage ray also meets the plane's continuation behind the camera; that point is not seen.
    float check[3];
    localToStage.transform(local.x, local.y, check);
    if (!(check[2] > 0)) return std::nullopt;
    return local;
}

} // namespace engine
