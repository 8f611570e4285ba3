/*
 * Loads scalable faces through FreeType, measures them in design units and packs their rendered
 * glyphs into atlas pages. Measuring goes through info(), which caches one entry per character for
 * all sizes. Drawing goes from glyphQuad() to bitmap(), which renders a glyph once per whole pixel
 * size and asks place() for room on a page. A face and its synthesized bold share one FreeType
 * face, including its current pixel size and its single glyph slot, but each keeps its own caches
 * and pages. UTF-8 decoding for the layout's code points is here too.
 */
#include "engine/text/VectorFont.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine::text {

namespace {
// A failed start is remembered as null, so it is logged once and not tried again.
FT_Library library() {
    // One FreeType library for the process; faces keep it alive until exit.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            engine::log("Font Error - FreeType could not be initialised.");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}
// Added once to each width and height, leaving empty pixels to the right of and below a glyph so
// that sampling at its edge does not pick up a neighbour.
constexpr int GLYPH_PADDING = 2;
} // namespace

struct VectorFont::Face {
    std::vector<std::uint8_t> bytes; // FreeType reads the file's bytes for as long as the face lives
    FT_Face face = nullptr;
    int currentPixelSize = 0;
    // Runs before the members are destroyed, so FreeType closes the face while bytes still exists.
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

std::shared_ptr<VectorFont> VectorFont::fromFile(const std::string& name, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log("Font Error - Font file " + path + " could not be read.");
        return nullptr;
    }
    std::ostringstream whole; // one bulk read, not a stream copy byte by byte
    whole << in.rdbuf();
    const std::string read = whole.str();
    std::vector<std::uint8_t> bytes(read.size());
    if (!read.empty()) std::memcpy(bytes.data(), read.data(), read.size());
    return fromMemory(name, std::move(bytes));
}

// The bytes move into the Face before FreeType opens them, because it keeps the pointer it is
// given. Faces that are not scalable are refused, as all metrics here come from design units. On
// failure the Face's destructor closes whatever was opened.
std::shared_ptr<VectorFont> VectorFont::fromMemory(const std::string& name, std::vector<std::uint8_t> bytes) {
    FT_Library lib = library();
    if (!lib) return nullptr;
    auto face = std::make_shared<Face>();
    face->bytes = std::move(bytes);
    if (face->bytes.empty() ||
        FT_New_Memory_Face(lib, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0 ||
        !FT_IS_SCALABLE(face->face)) {
        engine::log("Font Error - Font " + name + " is not a usable vector font.");
        return nullptr;
    }
    return std::shared_ptr<VectorFont>(new VectorFont(name, std::move(face), false));
}

VectorFont::VectorFont(std::string name, std::shared_ptr<Face> face, bool embolden)
    : _name(std::move(name)), _face(std::move(face)), _embolden(embolden) {
    FT_Face f = _face->face;
    // The fallback keeps the divisions by _unitsPerEm valid.
    _unitsPerEm = f->units_per_EM > 0 ? static_cast<float>(f->units_per_EM) : 1000.0f;
    _ascender = static_cast<float>(f->ascender);
    // FreeType's descender is normally negative, so 800 and -200 give a height of 1000.
    _height = static_cast<float>(f->height > 0 ? f->height : f->ascender - f->descender);
}

VectorFont::~VectorFont() = default;

// Shares the open face but starts with empty caches, since both advances and pictures differ from
// the regular variant's.
std::shared_ptr<VectorFont> VectorFont::synthesizedBold() const {
    return std::shared_ptr<VectorFont>(new VectorFont(_name, _face, true));
}

float VectorFont::lineHeight(float size) const { return _height * size / _unitsPerEm; }
float VectorFont::baseline(float size) const { return _ascender * size / _unitsPerEm; }

// Characters the face lacks are cached too, with index 0 and no advance. Loading here overwrites
// the face's glyph slot, so a caller must not expect an earlier glyph to survive this call.
const VectorFont::GlyphInfo& VectorFont::info(char32_t code) const {
    auto it = _glyphs.find(code);
    if (it != _glyphs.end()) return it->second;
    GlyphInfo gi;
    FT_Face f = _face->face;
    gi.index = FT_Get_Char_Index(f, code);
    if (gi.index != 0 && FT_Load_Glyph(f, gi.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        gi.advanceUnits = static_cast<float>(f->glyph->advance.x);
        // Emboldening widens each glyph by about 1/24 em; keep the pen in step with the pictures.
        if (_embolden) gi.advanceUnits += _unitsPerEm / 24.0f;
    }
    return _glyphs.emplace(code, gi).first->second;
}

bool VectorFont::hasGlyph(char32_t code) const { return info(code).index != 0; }

float VectorFont::advance(char32_t code, float size) const { return info(code).advanceUnits * size / _unitsPerEm; }

bool VectorFont::hasKerningTable() const { return FT_HAS_KERNING(_face->face); }

// Unscaled kerning does not depend on the pixel size last set: -50 units in an em of 1000 give -1
// at size 20. A pair with a missing glyph gets 0.
float VectorFont::kerning(char32_t left, char32_t right, float size) const {
    FT_Face f = _face->face;
    if (!FT_HAS_KERNING(f)) return 0.0f;
    const unsigned a = info(left).index, b = info(right).index;
    if (a == 0 || b == 0) return 0.0f;
    FT_Vector k{};
    if (FT_Get_Kerning(f, a, b, FT_KERNING_UNSCALED, &k) != 0) return 0.0f;
    return static_cast<float>(k.x) * size / _unitsPerEm;
}

// Packs glyphs in shelves, rows that fill from left to right. Pages are tried in order, first on
// an existing shelf, then on a new one below the last, growing the page if needed; a new page is
// the last resort. Returns false only when the padded glyph exceeds a full page.
bool VectorFont::place(int width, int height, int& pageIndex, int& x, int& y) {
    const int w = width + GLYPH_PADDING, h = height + GLYPH_PADDING;
    if (w > PAGE_SIZE || h > PAGE_SIZE) return false;
    for (std::size_t p = 0; p < _pages.size(); ++p) {
        GlyphPage& pg = *_pages[p];
        auto& shelves = _shelves[p];
        // The height test lets a shelf of 40 take padded heights from 28 to 40, as 28 * 4 = 40 * 3
        // - 8.
        for (Shelf& s : shelves) {
            // Reuse a shelf whose height suits the glyph without wasting much of it.
            if (h <= s.height && h * 4 >= s.height * 3 - 8 && s.x + w <= pg.width) {
                pageIndex = static_cast<int>(p);
                x = s.x;
                y = s.y;
                s.x += w;
                return true;
            }
        }
        const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        // A shelf at 50 that needs 30 grows a page of 64 rows to 128. Glyph positions are in
        // pixels, so quads made earlier stay valid.
        if (top + h > pg.height && top + h <= PAGE_SIZE) {
            // Rows are whole and as wide as the page: growing adds empty rows below.
            int grown = pg.height;
            while (grown < top + h) grown = std::min(PAGE_SIZE, grown * 2);
            pg.height = grown;
            pg.alpha.resize(static_cast<std::size_t>(pg.width) * grown, 0);
            pg.rgba.resize(static_cast<std::size_t>(pg.width) * grown * 4, 0);
            ++pg.version;
        }
        if (top + h <= pg.height) {
            shelves.push_back({top, h, w});
            pageIndex = static_cast<int>(p);
            x = 0;
            y = top;
            return true;
        }
    }
    auto pg = std::make_unique<GlyphPage>();
    pg->width = PAGE_SIZE;
    pg->height = FIRST_PAGE_HEIGHT;
    while (pg->height < h) pg->height *= 2;
    pg->alpha.assign(static_cast<std::size_t>(pg->width) * pg->height, 0);
    pg->rgba.assign(static_cast<std::size_t>(pg->width) * pg->height * 4, 0);
    _pages.push_back(std::move(pg));
    // _shelves runs parallel to _pages, so both must grow together. The first shelf already counts
    // this glyph's width.
    _shelves.push_back({Shelf{0, h, w}});
    pageIndex = static_cast<int>(_pages.size() - 1);
    x = 0;
    y = 0;
    return true;
}

// A glyph that is blank, missing or could not be rendered or placed is cached with page -1, so it
// is not tried again.
const VectorFont::GlyphBitmap& VectorFont::bitmap(char32_t code, int pixelSize) {
    const auto key = std::make_pair(pixelSize, code);
    auto it = _bitmaps.find(key);
    if (it != _bitmaps.end()) return it->second;

    GlyphBitmap gb;
    FT_Face f = _face->face;
    // Looked up before the glyph is loaded below, because info() may replace the slot's content.
    const unsigned index = info(code).index;
    if (index != 0) {
        // The size is remembered in the shared Face, since the other variant may have changed it
        // in the meantime.
        if (_face->currentPixelSize != pixelSize) {
            FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
            _face->currentPixelSize = pixelSize;
        }
        if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) {
            FT_GlyphSlot slot = f->glyph;
            if (_embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                // The strength is 1/24 em in 1/64 pixels: at 48 pixels, 3072 / 24 = 128, or 2
                // pixels, in step with the wider advance in info(). It must be applied before
                // rendering, while the slot still holds an outline.
                const FT_Pos strength = FT_MulFix(f->units_per_EM, f->size->metrics.y_scale) / 24;
                FT_Outline_Embolden(&slot->outline, strength);
            }
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
                const FT_Bitmap& bm = slot->bitmap;
                int page = -1, x = 0, y = 0;
                if (place(static_cast<int>(bm.width), static_cast<int>(bm.rows), page, x, y)) {
                    // The buffers are addressed only after place(), which may have reallocated
                    // them by growing the page.
                    GlyphPage& pg = *_pages[static_cast<std::size_t>(page)];
                    for (unsigned row = 0; row < bm.rows; ++row) {
                        const std::uint8_t* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
                        std::uint8_t* dst =
                            pg.alpha.data() + static_cast<std::size_t>(y + static_cast<int>(row)) * pg.width + x;
                        std::memcpy(dst, src, bm.width);
                        std::uint8_t* px =
                            pg.rgba.data() + (static_cast<std::size_t>(y + static_cast<int>(row)) * pg.width + x) * 4;
                        // Coverage goes into all four channels, which makes the pixel white with
                        // premultiplied alpha.
                        for (unsigned col = 0; col < bm.width; ++col, px += 4) px[0] = px[1] = px[2] = px[3] = src[col];
                    }
                    ++pg.version;
                    gb.page = page;
                    gb.x = x;
                    gb.y = y;
                    gb.width = static_cast<int>(bm.width);
                    gb.height = static_cast<int>(bm.rows);
                    gb.left = slot->bitmap_left;
                    gb.top = slot->bitmap_top;
                }
            }
        }
    }
    return _bitmaps.emplace(key, gb).first->second;
}

// Renders at the nearest whole size and scales the quad: 12.4 uses the 12 pixel picture enlarged
// by 12.4 / 12. y grows downwards, so the picture's top is subtracted from the baseline. When
// nothing is to be drawn, it returns false and leaves out untouched.
bool VectorFont::glyphQuad(char32_t code, float size, float penX, float lineTop, GlyphQuad& out) {
    if (size <= 0) return false;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size)));
    const GlyphBitmap& gb = bitmap(code, pixelSize);
    if (gb.page < 0) return false;
    const float scale = size / static_cast<float>(pixelSize);
    out.x = penX + static_cast<float>(gb.left) * scale;
    out.y = lineTop + baseline(size) - static_cast<float>(gb.top) * scale;
    out.width = static_cast<float>(gb.width) * scale;
    out.height = static_cast<float>(gb.height) * scale;
    out.u0 = static_cast<float>(gb.x);
    out.v0 = static_cast<float>(gb.y);
    out.u1 = static_cast<float>(gb.x + gb.width);
    out.v1 = static_cast<float>(gb.y + gb.height);
    out.page = gb.page;
    return true;
}

// Coverage 128 becomes (128, 128, 128, 128) when premultiplied and (255, 255, 255, 128) otherwise.
std::vector<std::uint8_t> GlyphPage::toRgba(bool premultiplied) const {
    std::vector<std::uint8_t> rgba(alpha.size() * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        const std::uint8_t a = alpha[i];
        const std::uint8_t c = premultiplied ? a : 255;
        rgba[i * 4 + 0] = c;
        rgba[i * 4 + 1] = c;
        rgba[i * 4 + 2] = c;
        rgba[i * 4 + 3] = a;
    }
    return rgba;
}

// The lead byte gives the top bits and the number of bytes to follow, each adding six bits: C3 A9
// gives 3, then 3 * 64 + 0x29 = 0xE9.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + static_cast<std::size_t>(extra) < n; // a sequence cut short at the end is malformed
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = s[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is skipped, so the bytes after it are read afresh: E2 41 gives U+FFFD
        // and then "A".
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace engine::text
