#pragma once
// Plain 2D geometry shared by the display tree, the renderer and the game: points, axis-aligned
// rectangles, 2D affine matrices and a 4x4 matrix for projections (perspective containers).
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Point {
    float x = 0, y = 0;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    float length() const { return std::sqrt(x * x + y * y); }
    static float distance(Point a, Point b) { return (a - b).length(); }

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Point&) const = default;
};

/// An axis-aligned rectangle: top-left corner (x, y), width and height (both >= 0 for a valid one).
struct Rectangle {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rectangle() = default;
    constexpr Rectangle(float rx, float ry, float w, float h) : x(rx), y(ry), width(w), height(h) {}

    constexpr float left() const { return x; }
    constexpr float top() const { return y; }
    constexpr float right() const { return x + width; }
    constexpr float bottom() const { return y + height; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr Point center() const { return {x + width / 2, y + height / 2}; }

    /// Inclusive of the left and top edges, exclusive of the right and bottom ones, so that two
    /// rectangles that share an edge never both contain a point on it.
    constexpr bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    constexpr bool contains(Point p) const { return contains(p.x, p.y); }
    constexpr bool containsRect(const Rectangle& r) const {
        return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    /// True when the two overlap in an area (touching edges do not count).
    constexpr bool intersects(const Rectangle& r) const {
        return r.x < right() && r.right() > x && r.y < bottom() && r.bottom() > y;
    }
    /// The overlap (empty rectangle at 0,0 when there is none).
    Rectangle intersection(const Rectangle& r) const {
        float l = std::max(x, r.x), t = std::max(y, r.y);
        float rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
        if (rr <= l || b <= t) return {};
        return {l, t, rr - l, b - t};
    }
    /// The smallest rectangle holding both (an empty rectangle does not enlarge the union).
    Rectangle unionWith(const Rectangle& r) const {
        if (isEmpty()) return r;
        if (r.isEmpty()) return *this;
        float l = std::min(x, r.x), t = std::min(y, r.y);
        return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
    }
    /// Grown by `dx` on the left and right and `dy` on the top and bottom.
    constexpr Rectangle inflated(float dx, float dy) const { return {x - dx, y - dy, width + 2 * dx, height + 2 * dy}; }
    constexpr bool operator==(const Rectangle&) const = default;
};

/// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Matrix() = default;
    constexpr Matrix(float ma, float mb, float mc, float md, float mtx, float mty)
        : a(ma), b(mb), c(mc), d(md), tx(mtx), ty(mty) {}

    static constexpr Matrix identity() { return {}; }

    void setIdentity() { *this = Matrix(); }

    /// Appends a translation (applied after the present transform).
    void translate(float dx, float dy) {
        tx += dx;
        ty += dy;
    }
    /// Appends a scale about the origin.
    void scale(float sx, float sy) {
        a *= sx;
        c *= sx;
        tx *= sx;
        b *= sy;
        d *= sy;
        ty *= sy;
    }
    /// Appends a rotation by `angle` radians (clockwise on screen, since y points down).
    void rotate(float angle) {
        float cs = std::cos(angle), sn = std::sin(angle);
        concat(Matrix(cs, sn, -sn, cs, 0, 0));
    }
    /// Appends `m`: the result applies this matrix first, then `m`.
    void concat(const Matrix& m) {
        Matrix r;
        r.a = a * m.a + b * m.c;
        r.b = a * m.b + b * m.d;
        r.c = c * m.a + d * m.c;
        r.d = c * m.b + d * m.d;
        r.tx = tx * m.a + ty * m.c + m.tx;
        r.ty = tx * m.b + ty * m.d + m.ty;
        *this = r;
    }
    /// Prepends `m`: the result applies `m` first, then this matrix.
    void prepend(const Matrix& m) {
        Matrix r = m;
        r.concat(*this);
        *this = r;
    }
    float determinant() const { return a * d - b * c; }
    /// Inverts in place; a singular matrix (zero scale) becomes the zero-scale matrix at its origin,
    /// which maps nothing anywhere useful but never produces NaNs.
    void invert() {
        float det = determinant();
        if (det == 0) {
            *this = Matrix(0, 0, 0, 0, -tx, -ty);
            return;
        }
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        float itx = -(ia * tx + ic * ty), ity = -(ib * tx + id * ty);
        *this = Matrix(ia, ib, ic, id, itx, ity);
    }
    Matrix inverted() const {
        Matrix m = *this;
        m.invert();
        return m;
    }
    constexpr Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Point transformPoint(float px, float py) const { return transformPoint(Point(px, py)); }
    /// Transforms a direction (no translation).
    constexpr Point deltaTransformPoint(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    /// The axis-aligned bounds of a transformed rectangle.
    Rectangle transformRect(const Rectangle& r) const {
        Point p[4] = {transformPoint(r.x, r.y), transformPoint(r.right(), r.y), transformPoint(r.x, r.bottom()),
                      transformPoint(r.right(), r.bottom())};
        float l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            rr = std::max(rr, q.x);
            t = std::min(t, q.y);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    /// True when the matrix keeps rectangles axis-aligned (no rotation other than multiples of 90°
    /// with exact zeros, no skew).
    constexpr bool isAxisAligned() const { return (b == 0 && c == 0) || (a == 0 && d == 0); }
    constexpr bool operator==(const Matrix&) const = default;
};

/// A column-major 4x4 matrix, used for projections (the stage's orthographic one, and perspective
/// for containers that turn their content in 3D). m[col * 4 + row].
struct Matrix3D {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix3D identity() { return {}; }
    /// Maps the rectangle `r` of x/y space onto clip space (-1…1, y up), z passed through.
    static Matrix3D orthographic(const Rectangle& r) {
        Matrix3D p;
        p.m[0] = 2 / r.width;
        p.m[5] = -2 / r.height;
        p.m[12] = -1 - 2 * r.x / r.width;
        p.m[13] = 1 + 2 * r.y / r.height;
        return p;
    }
    /// Embeds a 2D affine matrix.
    static Matrix3D from2D(const Matrix& a) {
        Matrix3D p;
        p.m[0] = a.a;
        p.m[1] = a.b;
        p.m[4] = a.c;
        p.m[5] = a.d;
        p.m[12] = a.tx;
        p.m[13] = a.ty;
        return p;
    }
    /// this × o (o applied first).
    Matrix3D operator*(const Matrix3D& o) const {
        Matrix3D r;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[col * 4 + k];
                r.m[col * 4 + row] = s;
            }
        return r;
    }
    /// Transforms (x, y, z, 1) and returns the homogeneous result.
    void transform(float x, float y, float z, float out[4]) const {
        for (int row = 0; row < 4; ++row) out[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    }
    bool is2D() const {
        return m[2] == 0 && m[3] == 0 && m[6] == 0 && m[7] == 0 && m[8] == 0 && m[9] == 0 && m[10] == 1 && m[11] == 0 &&
               m[14] == 0 && m[15] == 1;
    }
};

inline constexpr float PI = 3.14159265358979323846f;

} // namespace engine
