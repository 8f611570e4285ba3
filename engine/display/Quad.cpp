/*
 * Keeps a rectangle as four vertices in local space and hands them to the painter with an optional
 * texture. Size changes rewrite the corner positions through updateVertices, while the colour and
 * alpha setters each replace their own bits of a packed vertex colour. Both paths end in
 * markDisplayChanged.
 */
#include "engine/display/Quad.h"

#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

Quad::Quad(float width, float height, uint32_t color) : _w(width), _h(height) {
    for (auto& v : _vertices) v.color = 0xFF000000u | (color & 0xFFFFFF);
    // During construction this runs Quad's own updateVertices, even for a subclass that overrides
    // it.
    updateVertices();
}

void Quad::updateVertices() {
    _vertices[0].x = 0;
    _vertices[0].y = 0;
    _vertices[1].x = _w;
    _vertices[1].y = 0;
    _vertices[2].x = 0;
    _vertices[2].y = _h;
    _vertices[3].x = _w;
    _vertices[3].y = _h;
    markDisplayChanged();
}

void Quad::setSize(float width, float height) {
    _w = width;
    _h = height;
    updateVertices();
}

void Quad::setColor(uint32_t rgb) {
    for (int i = 0; i < 4; ++i) setVertexColor(i, rgb);
}

void Quad::setVertexColor(int corner, uint32_t rgb) {
    if (corner < 0 || corner > 3) throw std::out_of_range("Quad corner must be 0 to 3");
    _vertices[corner].color = (_vertices[corner].color & 0xFF000000u) | (rgb & 0xFFFFFF);
    markDisplayChanged();
}

void Quad::setVertexAlpha(int corner, float alpha) {
    if (corner < 0 || corner > 3) throw std::out_of_range("Quad corner must be 0 to 3");
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Rounds to the nearest of 256 steps: 0.5 gives 127.5, stored as 128, so vertexAlpha reads
    // back about 0.502.
    uint32_t a = static_cast<uint32_t>(std::lround(alpha * 255.0f));
    _vertices[corner].color = (a << 24) | (_vertices[corner].color & 0xFFFFFF);
    markDisplayChanged();
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    Matrix m = getTransformationMatrix(targetSpace);
    return m.transformRect(Rectangle(0, 0, _w, _h));
}

// The right and bottom edges are outside, so quads laid side by side don't both claim a point on
// their shared edge.
bool Quad::containsShape(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < _w && p.y < _h; }

void Quad::render(Painter& painter) { painter.drawQuad(_vertices, drawnTexture()); }

} // namespace engine
