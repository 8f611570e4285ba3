#pragma once
// A quad that shows a texture, tinted by its vertex colours, with texture coordinates per corner
// (coordinates beyond 0…1 repeat a repeating texture).
#include "engine/display/Quad.h"
#include "engine/render/Texture.h"

namespace engine {

class Image : public Quad {
public:
    /// An image of the texture's size. Throws std::invalid_argument ("Texture cannot be null")
    /// for a null texture: asking for an image of an absent texture is an error.
    explicit Image(TexturePtr texture);

    const TexturePtr& texture() const { return _texture; }
    /// Shows another texture (the size stays; call readjustSize to take the new one's).
    /// Throws std::invalid_argument for null.
    void setTexture(TexturePtr texture);
    /// Takes the texture's size (its untrimmed frame).
    void readjustSize();

    /// Texture coordinates of a corner, in 0…1 of the texture (not of the atlas).
    void setTexCoords(int corner, Point uv);
    Point texCoords(int corner) const { return _texCoords[corner]; }
    /// Shows the texture `timesX` × `timesY` times across the image (needs a repeating texture).
    void setRepeat(float timesX, float timesY);

    /// The tint is the vertex colour (0xFFFFFF shows the texture as it is).
    void setTint(uint32_t rgb) { setColor(rgb); }

protected:
    const Texture* drawnTexture() const override { return _texture.get(); }
    void updateVertices() override;

private:
    TexturePtr _texture;
    Point _texCoords[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
};

using ImagePtr = std::shared_ptr<Image>;

} // namespace engine
