#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace engine::text {

const std::shared_ptr<engine::Texture>& GlyphPage::drawTexture() {
    // Bitmap pages come with their texture; vector pages make theirs from the coverage and refresh
    // it whenever new glyphs were rasterised into the page.
    if (alpha.empty() || width <= 0 || height <= 0) return texture;
    // A page that grew needs a taller texture (the text fields see the new one and map anew).
    if (!texture || texture->pixelHeight() != height || texture->pixelWidth() != width) {
        TextureOptions options;
        options.premultiplied = true;
        texture = Texture::fromPixels(width, height, rgba.size() == alpha.size() * 4 ? rgba : toRgba(true), options);
        textureVersion = version;
    } else if (textureVersion != version) {
        texture->setPixels(rgba.size() == alpha.size() * 4 ? rgba : toRgba(true), true);
        textureVersion = version;
    }
    return texture;
}

} // namespace engine::text
