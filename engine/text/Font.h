#pragma once
// The font interface shared by vector (FreeType) and bitmap (BMFont) faces, so that one text field
// and one layout engine serve both.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::text {

/// A picture that holds glyphs: a glyph atlas page of a vector font (pixels kept on the CPU and
/// uploaded by the renderer whenever `version` changes), or the page texture of a bitmap font
/// (looked up by name in the asset store; no CPU pixels here).
struct GlyphPage {
    int width = 0;
    int height = 0;
    /// Coverage, one byte per pixel, row-major; empty for bitmap-font pages.
    std::vector<std::uint8_t> alpha;
    /// The same coverage as premultiplied white RGBA, kept in step with `alpha` glyph by glyph so
    /// that refreshing the texture is a plain copy.
    std::vector<std::uint8_t> rgba;
    /// Bumped whenever `alpha` changes (new glyphs were rasterised into the page).
    std::uint32_t version = 0;
    /// For bitmap fonts: the name of the texture that holds the page ("font1_0").
    std::string textureName;
    /// The texture drawn with: a bitmap font's page texture from the asset store, or (made on first
    /// draw) a vector font's page.
    std::shared_ptr<engine::Texture> texture;
    /// The `version` whose pixels `texture` holds.
    std::uint32_t textureVersion = 0;

    /// The page as straight-alpha white RGBA (or premultiplied when asked), for uploading.
    std::vector<std::uint8_t> toRgba(bool premultiplied) const;
    /// The texture to draw this page with, brought up to date with `alpha` (vector pages); null for
    /// a bitmap page whose texture was never given.
    const std::shared_ptr<engine::Texture>& drawTexture();
};

/// One glyph to draw: a rectangle in layout units and the matching rectangle in page pixels.
struct GlyphQuad {
    float x = 0, y = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; ///< page pixels
    int page = 0;
    int line = 0;
};

/// A face at any size. Metrics scale linearly with the size, so the layout can measure a text at
/// many sizes (auto-scaling) without rasterising anything; glyph pictures are made only for the
/// size finally drawn.
class Font {
public:
    virtual ~Font() = default;

    /// Name the font was registered under ("OpenSans", "font1_0").
    virtual const std::string& name() const = 0;
    virtual bool isBitmap() const = 0;

    /// Distance between two baselines at `size`.
    virtual float lineHeight(float size) const = 0;
    /// Distance from the top of a line to its baseline at `size`.
    virtual float baseline(float size) const = 0;

    virtual bool hasGlyph(char32_t code) const = 0;
    /// Horizontal advance of a glyph at `size` (0 for a glyph the font lacks).
    virtual float advance(char32_t code, float size) const = 0;
    /// Extra advance between two neighbouring glyphs at `size` (usually negative or 0).
    virtual float kerning(char32_t left, char32_t right, float size) const = 0;

    /// Makes the quad of a glyph whose pen stands at (penX, lineTop). Returns false for glyphs that
    /// draw nothing (blanks, glyphs the font lacks).
    virtual bool glyphQuad(char32_t code, float size, float penX, float lineTop, GlyphQuad& out) = 0;

    /// Pages that glyph quads refer to by index.
    virtual std::size_t pageCount() const = 0;
    virtual GlyphPage& page(std::size_t index) = 0;
};

/// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);

} // namespace engine::text
