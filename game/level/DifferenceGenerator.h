#pragma once
// Turns two identical copies of a picture into a pair with differences: each difference is an item
// taken out of one copy (the loser, chosen by a coin flip) among its largest remaining items, while
// the other copy (the keeper) keeps it and draws it above the ordinary items. Then, on easier levels,
// part of the remaining items leave both copies alike, so the picture is less cluttered.
#include <memory>
#include <vector>

#include "engine/display/Image.h"

class Panel;

namespace DifferenceGenerator {

/// Makes up to `a_count` differences with distinct names and returns the copies that stay visible,
/// in the order they were made. It stops early, with the differences made so far, when none of the
/// loser's largest 30 % carries a name not yet taken (or its list is empty).
std::vector<engine::ImagePtr> generate(Panel& a_first, Panel& a_second, int a_count);

/// Removes share × (items left in the first copy) items from both copies, drawn among the first
/// copy's largest 60 %. Returns how many went.
int declutter(Panel& a_first, Panel& a_second, double a_share);

/// The image in `a_panel`'s list that stands for the same piece of the picture as `a_image` (same
/// name, same place); the first of that name when none is at the same place; null when the name is
/// not listed.
engine::ImagePtr counterpart(const Panel& a_panel, const engine::Image& a_image);

} // namespace DifferenceGenerator
