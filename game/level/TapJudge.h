#pragma once
// Which difference a tap finds. Both copies have the same size and their sheets move together, so a
// point in one copy's own units names the same spot of the picture in the other: a difference counts
// when it is tapped in the copy that shows it or at the same spot of the copy that lacks it. Bounds
// are taken as the sheet is zoomed and panned, and enlarged by a margin that does not grow with the
// zoom.
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/display/Image.h"

namespace TapJudge {

/// The index in `a_items` of the first difference whose bounds in the coordinates of the copy that
/// holds it (`a_holder`), enlarged by `a_margin` on every side, contain `a_pos`; −1 when none does.
int hit(const std::vector<engine::ImagePtr>& a_items, engine::Point a_pos, float a_margin,
        const std::function<const engine::DisplayObject*(const engine::Image&)>& a_holder);

} // namespace TapJudge
