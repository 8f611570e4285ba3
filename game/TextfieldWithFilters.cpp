/*
 * Chooses a text format from a type number before the base text field is constructed, then gives
 * type 4 a glow filter whose result is cached. That cache holds the glyphs as drawn, so a text
 * change has to pass through setText() to refresh it.
 */
#include "TextfieldWithFilters.h"

#include <memory>

#include "engine/render/filters/GlowFilter.h"

namespace {

engine::TextFormat lookFor(const std::string& fontName, double fontSize, int a_type) {
    engine::TextFormat format;
    switch (a_type) {
    case 1: format.font = "font1_0"; break;
    case 2: format.font = "font2_0"; break;
    case 3: format.font = "font3_0"; break;
    case 4: format.font = fontName; break;
    // Any other type leaves before size and colour are set, so fontSize has no effect on it.
    default: return format;
    }
    format.size = static_cast<float>(fontSize);
    format.color = 0xFFFFFF;
    return format;
}

} // namespace

TextfieldWithFilters::TextfieldWithFilters(int width, int height, const std::string& text, const std::string& fontName,
                                           double fontSize, int a_type)
    : engine::TextField(static_cast<float>(width), static_cast<float>(height), text,
                        lookFor(fontName, fontSize, a_type)) {
    if (a_type == 4) {
        // A thin black glow multiplied twentyfold saturates into an outline around every glyph.
        auto glow = std::make_shared<engine::GlowFilter>(0x000000, 20.0f, 1.0f, 1.0f);
        glow->cache();
        setFilter(glow);
    }
}

void TextfieldWithFilters::setText(const std::string& text) {
    engine::TextField::setText(text);
    if (auto f = filter(); f && f->isCached()) {
        f->clearCache();
        f->cache();
    }
}
