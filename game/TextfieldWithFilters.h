#pragma once
// A text field preset to one of the game's caption looks:
//   1, 2, 3 — the bitmap fonts "font1_0", "font2_0", "font3_0" in white (the font name is ignored);
//   4       — the named vector font in white with a solid dark outline (a strong black glow, drawn
//             once and cached), readable on any picture;
//   other   — the text field's plain default format.
// Alignment, wrapping and auto-scaling stay at the defaults for the caller to set.
#include <string>

#include "engine/display/TextField.h"

class TextfieldWithFilters : public engine::TextField {
public:
    TextfieldWithFilters(int width, int height, const std::string& text, const std::string& fontName = "OpenSans",
                         double fontSize = 78, int a_type = 1);

    /// Changes the text; an outlined caption draws its outline again for the new text once.
    void setText(const std::string& text) override;
};
