/*
 * Turns code points into cropped colour pictures through one FreeType face shared by all callers.
 * has and glyph each lock g_mutex and then call font, which opens the face on first use; glyph
 * also converts the rendered bitmap and caches it. The lock lasts for the whole call, since the
 * face, its glyph slot and the cache are shared state.
 */
#include "paint/Emoji.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "common/CookContext.h"

namespace artgen::emoji {

namespace {

constexpr const char* FONT_PATH = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// The face belongs to the library, so it is released first. The null checks let the destructor
// handle a font that was only partly opened.
struct Font {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Map nodes do not move on insertion, so references already returned by glyph stay valid as
    // the cache grows.
    std::map<uint32_t, Image> cache;
    ~Font() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::mutex g_mutex;
std::unique_ptr<Font> g_font;

// The caller must hold g_mutex. g_font is set only after the bitmap size is selected, so a failed
// start is not kept.
Font& font(const CookContext& ctx) {
    if (g_font) return *g_font;
    ctx.requireSystemFile(FONT_PATH, "fonts-noto-color-emoji");
    auto f = std::make_unique<Font>();
    if (FT_Init_FreeType(&f->library) != 0) ctx.fail("emoji: cannot start FreeType");
    if (FT_New_Face(f->library, FONT_PATH, 0, &f->face) != 0) ctx.fail(std::string("emoji: cannot open ") + FONT_PATH);
    // The font holds a single bitmap strike; it cannot be scaled by FreeType.
    if (f->face->num_fixed_sizes < 1 || FT_Select_Size(f->face, 0) != 0)
        ctx.fail(std::string("emoji: no bitmap strike in ") + FONT_PATH);
    g_font = std::move(f);
    return *g_font;
}

std::string hexCode(uint32_t a_cp) {
    std::ostringstream s;
    s << "U+" << std::hex << std::uppercase << a_cp;
    return s.str();
}

} // namespace

bool has(const CookContext& ctx, uint32_t a_codePoint) {
    std::lock_guard lock(g_mutex);
    return FT_Get_Char_Index(font(ctx).face, a_codePoint) != 0;
}

const Image& glyph(const CookContext& ctx, uint32_t a_codePoint) {
    std::lock_guard lock(g_mutex);
    Font& f = font(ctx);
    if (auto it = f.cache.find(a_codePoint); it != f.cache.end()) return it->second;
    const FT_UInt index = FT_Get_Char_Index(f.face, a_codePoint);
    if (index == 0) ctx.fail("emoji: no glyph for " + hexCode(a_codePoint) + " in " + FONT_PATH);
    if (FT_Load_Glyph(f.face, index, FT_LOAD_COLOR) != 0 || FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        ctx.fail("emoji: cannot render " + hexCode(a_codePoint));
    // The bitmap lives in the face's glyph slot, which the next load overwrites, so its pixels are
    // copied out.
    const FT_Bitmap& bm = f.face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA) ctx.fail("emoji: " + hexCode(a_codePoint) + " is not a colour glyph");
    Image img(static_cast<int>(bm.width), static_cast<int>(bm.rows));
    for (int y = 0; y < img.height(); ++y) {
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < img.width(); ++x) {
            const uint8_t* s = row + x * 4; // premultiplied B, G, R, A
            uint8_t* d = img.pixel(x, y);
            const int a = s[3];
            if (a == 0) continue;
            // Undoes the premultiplication, rounding to nearest: 64 at alpha 128 becomes (16320 +
            // 64) / 128 = 128. Alpha 0 is skipped above because it would divide by zero.
            d[0] = static_cast<uint8_t>(std::min(255, (s[2] * 255 + a / 2) / a));
            d[1] = static_cast<uint8_t>(std::min(255, (s[1] * 255 + a / 2) / a));
            d[2] = static_cast<uint8_t>(std::min(255, (s[0] * 255 + a / 2) / a));
            d[3] = static_cast<uint8_t>(a);
        }
    }
    Rect b = img.opaqueBounds(8);
    if (b.empty()) ctx.fail("emoji: " + hexCode(a_codePoint) + " is blank");
    return f.cache.emplace(a_codePoint, img.crop(b)).first->second;
}

} // namespace artgen::emoji
