#pragma once
// A TrueType/OpenType face rasterised with FreeType into glyph atlas pages kept on the CPU.
#include "engine/text/Font.h"

#include <map>
#include <unordered_map>

namespace engine::text {

/// A vector face. Glyph pictures are rasterised on first use for each pixel size and packed into
/// shared atlas pages; metrics come from the face's design units so that measuring is exact at any
/// size without rasterising.
class VectorFont final : public Font {
public:
    /// Loads a face from a font file; returns nullptr (after one log line) when FreeType cannot.
    static std::shared_ptr<VectorFont> fromFile(const std::string& name, const std::string& path);
    /// Loads a face from bytes in memory (the font file as read from the package).
    static std::shared_ptr<VectorFont> fromMemory(const std::string& name, std::vector<std::uint8_t> bytes);

    ~VectorFont() override;
    VectorFont(const VectorFont&) = delete;
    VectorFont& operator=(const VectorFont&) = delete;

    /// A variant of this face that thickens every outline (for families without a bold face).
    std::shared_ptr<VectorFont> synthesizedBold() const;

    const std::string& name() const override { return _name; }
    bool isBitmap() const override { return false; }
    float lineHeight(float size) const override;
    float baseline(float size) const override;
    bool hasGlyph(char32_t code) const override;
    float advance(char32_t code, float size) const override;
    float kerning(char32_t left, char32_t right, float size) const override;
    bool glyphQuad(char32_t code, float size, float penX, float lineTop, GlyphQuad& out) override;
    std::size_t pageCount() const override { return _pages.size(); }
    GlyphPage& page(std::size_t index) override { return *_pages[index]; }

    /// Number of glyph pictures rasterised so far (each size of each glyph counts once).
    std::size_t rasterisedGlyphCount() const { return _bitmaps.size(); }
    bool hasKerningTable() const;

    /// Width of an atlas page, and the height it may grow to, in pixels.
    static constexpr int PAGE_SIZE = 1024;
    /// Height of a new page: it grows (doubling) only as its glyphs need, so a font that shows a few
    /// words holds a strip, not a whole page.
    static constexpr int FIRST_PAGE_HEIGHT = 64;

private:
    struct Face;
    struct GlyphInfo {
        unsigned index = 0;
        float advanceUnits = 0;
    };
    struct GlyphBitmap {
        int page = -1; ///< -1: the glyph draws nothing at this size
        int x = 0, y = 0, width = 0, height = 0;
        int left = 0, top = 0;
    };
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };

    VectorFont(std::string name, std::shared_ptr<Face> face, bool embolden);
    const GlyphInfo& info(char32_t code) const;
    const GlyphBitmap& bitmap(char32_t code, int pixelSize);
    bool place(int width, int height, int& page, int& x, int& y);

    std::string _name;
    std::shared_ptr<Face> _face;
    bool _embolden = false;
    float _unitsPerEm = 1000;
    float _ascender = 0;
    float _height = 0;
    mutable std::unordered_map<char32_t, GlyphInfo> _glyphs;
    std::map<std::pair<int, char32_t>, GlyphBitmap> _bitmaps;
    std::vector<std::unique_ptr<GlyphPage>> _pages;
    std::vector<std::vector<Shelf>> _shelves;
};

} // namespace engine::text
