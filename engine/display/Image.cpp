/*
 * Fits a quad's corners and texture coordinates to a texture. Changes of texture or coordinates
 * end in updateVertices, which relies on the texture being non-null; the constructor and
 * setTexture enforce that.
 */
#include "engine/display/Image.h"

#include <stdexcept>

namespace engine {

namespace {
const TexturePtr& required(const TexturePtr& t) {
    if (!t) throw std::invalid_argument("Texture cannot be null");
    return t;
}
} // namespace

// The base starts at zero size because the texture is checked only in the body; the real size
// follows once it is stored.
Image::Image(TexturePtr texture) : Quad(0, 0, 0xFFFFFF) {
    required(texture);
    _texture = std::move(texture);
    setSize(_texture->width(), _texture->height());
}

void Image::setTexture(TexturePtr texture) {
    required(texture);
    if (texture == _texture) return;
    _texture = std::move(texture);
    updateVertices();
}

void Image::readjustSize() { setSize(_texture->width(), _texture->height()); }

void Image::setTexCoords(int corner, Point uv) {
    if (corner < 0 || corner > 3) throw std::out_of_range("Image corner must be 0 to 3");
    _texCoords[corner] = uv;
    updateVertices();
}

void Image::setRepeat(float timesX, float timesY) {
    _texCoords[0] = {0, 0};
    _texCoords[1] = {timesX, 0};
    _texCoords[2] = {0, timesY};
    _texCoords[3] = {timesX, timesY};
    updateVertices();
}

void Image::updateVertices() {
    Quad::updateVertices();
    if (!_texture) return;
    const Texture& t = *_texture;
    if (const auto& f = t.frame()) {
        // A trimmed texture: the stored content sits inside the frame, scaled with the image.
        float sx = f->width != 0 ? _w / f->width : 0, sy = f->height != 0 ? _h / f->height : 0;
        // The frame offset is negated. With frame x -10, frame width 100, content width 80 and
        // image width 200, sx is 2 and the content spans 20 to 180.
        float x0 = -f->x * sx, y0 = -f->y * sy;
        float x1 = x0 + t.contentWidth() * sx, y1 = y0 + t.contentHeight() * sy;
        _vertices[0].x = x0;
        _vertices[0].y = y0;
        _vertices[1].x = x1;
        _vertices[1].y = y0;
        _vertices[2].x = x0;
        _vertices[2].y = y1;
        _vertices[3].x = x1;
        _vertices[3].y = y1;
    }
    for (int i = 0; i < 4; ++i) {
        // Corner coordinates are relative to this texture; mapUV converts them to those used for
        // drawing.
        Point uv = t.mapUV(_texCoords[i]);
        _vertices[i].u = uv.x;
        _vertices[i].v = uv.y;
    }
}

} // namespace engine
