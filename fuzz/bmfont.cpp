// BMFont XML files (gui/font1.xml ... font3.xml), then every glyph placed as the text layout does.
#include "FuzzSupport.h"
#include "engine/text/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietScratch();
    auto font = engine::text::BitmapFont::parse(std::string(fuzz::bytes(data, size)));
    if (!font) return 0;
    float pen = 0;
    char32_t previous = 0;
    for (char32_t code : U"Hello, World! 0123456789 ROUND #1 \u00e9\u00f1\u00a0") {
        engine::text::GlyphQuad quad;
        font->glyphQuad(code, 40.0f, pen, 0.0f, quad);
        pen += font->advance(code, 40.0f) + font->kerning(previous, code, 40.0f);
        previous = code;
    }
    return 0;
}
