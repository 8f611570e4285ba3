// Fonts of the package: the vector faces shipped as files, and the three bitmap fonts baked from
// openly licensed faces into glyph pages that live inside the interface sheet.
#pragma once

#include <string>
#include <vector>

#include "common/CookContext.h"
#include "common/Image.h"

namespace artgen {

// A system font file the package uses, with the Debian package that provides it and its licence.
struct FontSource {
    std::string path; // installed file
    std::string debianPackage;
    std::string licence; // short licence name
};

// How a bitmap font is baked.
struct BitmapFontStyle {
    std::string name; // "font1": gui/font1.xml, page picture "font1_0"
    FontSource face;
    int size;                // nominal pixel size (the game scales captions from it)
    double outline;          // dark outline width in pixels
    double shadow;           // drop shadow offset in pixels
    bool digitsOnly = false; // only digits and the few signs that go with numbers
    double widthScale = 1.0; // horizontal squeeze of the face (font1 is narrowed so that the menu's
                             // heart sits in the gap of "I      THIS APP" at the offset its strings give)
};

struct BakedFont {
    std::string name;
    Image page;      // the glyph page (becomes the sheet picture name + "_0")
    std::string xml; // the font description naming that page
};

const std::vector<BitmapFontStyle>& bitmapFontStyles();
BakedFont bakeBitmapFont(const CookContext& ctx, const BitmapFontStyle& a_style);

// Copies the vector faces and the licences of every font used into fonts/, with fonts/fonts.xml
// naming which file serves which family ("OpenSans", "Roboto", "Qokijo").
void cookVectorFonts(const CookContext& ctx);
// The lines of CREDITS that name the fonts.
std::string fontCredits();

} // namespace artgen
