#pragma once
// Bitmap fonts in the BMFont XML form: glyph rectangles on page textures, drawn scaled to the
// requested size and tinted by the text colour.
#include "engine/text/Font.h"

#include <map>
#include <unordered_map>

namespace engine::text {

/// A parsed BMFont description. Its name is the name of its first page texture ("font1_0" for a
/// page file "font1_0.png"), which is the name text fields ask for.
class BitmapFont final : public Font {
public:
    struct Char {
        int x = 0, y = 0, width = 0, height = 0;
        int xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    /// Parses BMFont XML. Returns nullptr after one log line when the text is not a usable font.
    static std::shared_ptr<BitmapFont> parse(const std::string& xml);
    static std::shared_ptr<BitmapFont> fromFile(const std::string& path);

    /// The texture name a page file stands for: folder and extension dropped ("gui/font1_0.png" → "font1_0").
    static std::string textureNameOf(const std::string& pageFile);

    const std::string& name() const override { return _name; }
    bool isBitmap() const override { return true; }
    float lineHeight(float size) const override { return static_cast<float>(_lineHeight) * size / _size; }
    float baseline(float size) const override { return static_cast<float>(_base) * size / _size; }
    bool hasGlyph(char32_t code) const override { return _chars.count(code) != 0; }
    float advance(char32_t code, float size) const override;
    float kerning(char32_t left, char32_t right, float size) const override;
    bool glyphQuad(char32_t code, float size, float penX, float lineTop, GlyphQuad& out) override;
    std::size_t pageCount() const override { return _pages.size(); }
    GlyphPage& page(std::size_t index) override { return *_pages[index]; }

    /// The size the glyphs were drawn at (`info size`); other sizes scale from it.
    float nativeSize() const { return _size; }
    const Char* find(char32_t code) const;

private:
    BitmapFont() = default;
    std::string _name;
    float _size = 1;
    int _lineHeight = 0;
    int _base = 0;
    std::unordered_map<char32_t, Char> _chars;
    std::map<std::pair<char32_t, char32_t>, int> _kernings;
    std::vector<std::unique_ptr<GlyphPage>> _pages;
};

} // namespace engine::text
