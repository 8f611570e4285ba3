#pragma once
// A rectangle of the given size with a colour and an alpha per corner.
#include "engine/display/DisplayObject.h"
#include "engine/render/Vertex.h"

#include <cstdint>

namespace engine {

class Texture;

class Quad : public DisplayObject {
public:
    /// Corner indices.
    static constexpr int TOP_LEFT = 0, TOP_RIGHT = 1, BOTTOM_LEFT = 2, BOTTOM_RIGHT = 3;

    explicit Quad(float width = 32, float height = 32, uint32_t color = 0xFFFFFF);

    /// Changes the quad's own size (unlike setWidth/setHeight, which scale it).
    void setSize(float width, float height);
    float quadWidth() const { return _w; }
    float quadHeight() const { return _h; }

    /// Colour (0xRRGGBB) of every corner; color() reads the top-left one.
    void setColor(uint32_t rgb);
    uint32_t color() const { return vertexColor(0); }
    void setVertexColor(int corner, uint32_t rgb);
    uint32_t vertexColor(int corner) const { return _vertices[corner].color & 0xFFFFFF; }
    void setVertexAlpha(int corner, float alpha);
    float vertexAlpha(int corner) const { return static_cast<float>(_vertices[corner].color >> 24) / 255.0f; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    bool containsShape(Point localPoint) const override;
    bool isRectangle() const override { return true; }
    bool drawsOneLayer() const override { return true; }
    void render(Painter& painter) override;

    /// The four vertices as they are drawn (local positions, root texture coordinates, colours).
    const VertexData* vertices() const { return _vertices; }

protected:
    /// The texture drawn (null for a plain quad).
    virtual const Texture* drawnTexture() const { return nullptr; }
    /// Recomputes vertex positions (and texture coordinates) after a size or texture change.
    virtual void updateVertices();
    VertexData _vertices[4];
    float _w, _h;
};

using QuadPtr = std::shared_ptr<Quad>;

} // namespace engine
