// Colour emoji pictures for scene items, from the openly licensed Noto Color Emoji font.
#pragma once

#include <cstdint>

#include "common/Image.h"

namespace artgen {

class CookContext;

namespace emoji {

// The glyph of one code point as a straight-alpha picture cropped to its visible pixels, at the font's
// own bitmap size (about 128 px high). Thread-safe; glyphs are cached. Fails the cook (naming the font
// and its Debian package) when the font is missing, and naming the code point when it has no glyph.
const Image& glyph(const CookContext& ctx, uint32_t a_codePoint);

// Whether the font has a glyph for the code point.
bool has(const CookContext& ctx, uint32_t a_codePoint);

} // namespace emoji
} // namespace artgen
