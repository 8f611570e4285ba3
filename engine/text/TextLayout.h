#pragma once
// Lays a text out in a box: line breaks, word wrapping, alignment, leading, auto-scaling and
// auto-sizing, producing positioned glyph quads.
#include "engine/text/Font.h"

#include <cstdint>
#include <string>

namespace engine::text {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
/// How a field follows its text: not at all, in both directions, or in one.
enum class AutoSize { None, Both, Horizontal, Vertical };

/// The look of a text. An empty or unknown font name draws in the default face.
struct TextFormat {
    std::string font = "OpenSans";
    float size = 12.0f;
    std::uint32_t color = 0x000000; ///< 0xRRGGBB
    bool bold = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    /// Extra space between lines, in the text's units (may be negative).
    float leading = 0.0f;
    bool kerning = true;

    bool operator==(const TextFormat&) const = default;
};

struct TextRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// The box a text is laid out in and how it may adapt.
struct LayoutBox {
    float width = 0;
    float height = 0;
    /// Shrinks the font size until the whole text fits the box without breaking a word.
    bool autoScale = false;
    AutoSize autoSize = AutoSize::None;
    /// Breaks lines at blanks to stay inside the width (off while the width follows the text).
    bool wordWrap = true;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    /// Where the text's lines stand inside the field (line boxes, not ink).
    TextRect textBounds;
    /// The field's size after auto-sizing (the box's size otherwise).
    float width = 0, height = 0;
    /// The size the text was finally set in (smaller than asked after auto-scaling).
    float fontSize = 0;
    int lineCount = 0;
};

/// Lays `text` out in `font` with `format` inside `box`.
TextLayoutResult layoutText(const std::u32string& text, const TextFormat& format, Font& font, const LayoutBox& box);

} // namespace engine::text
