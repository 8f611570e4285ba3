// The interface sheet gui/gui.png + gui/gui.xml (every shared texture and the three bitmap-font
// pages), the bitmap font files, the paper tile and the loading picture.
#pragma once

#include "common/CookContext.h"

namespace artgen {

// Interface sheet limits: it sits under the 2048-wide thumbnail sheet (at most 1024 high) in a merged
// atlas of at most 2048 × 4096.
inline constexpr int GUI_MAX_WIDTH = 2048;
inline constexpr int GUI_MAX_HEIGHT = 3072;
inline constexpr int PAPER_SIZE = 512;

void cookGui(const CookContext& ctx);
void cookPaper(const CookContext& ctx);
void cookLoading(const CookContext& ctx);

} // namespace artgen
