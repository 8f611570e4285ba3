/*
 * Tests a tap against each item's enlarged bounds in list order, so where bounds overlap the
 * lowest index wins.
 */
#include "level/TapJudge.h"

namespace TapJudge {

int hit(const std::vector<engine::ImagePtr>& a_items, engine::Point a_pos, float a_margin,
        const std::function<const engine::DisplayObject*(const engine::Image&)>& a_holder) {
    for (size_t i = 0; i < a_items.size(); ++i) {
        const engine::DisplayObject* holder = a_holder(*a_items[i]);
        if (!holder) continue;
        const auto b = a_items[i]->getBounds(holder);
        // The margin counts on both sides: 20 wide with a margin of 10 becomes 40.
        const engine::Rectangle grown(b.x - a_margin, b.y - a_margin, b.width + a_margin * 2, b.height + a_margin * 2);
        if (grown.contains(a_pos.x, a_pos.y)) return static_cast<int>(i);
    }
    return -1;
}

} // namespace TapJudge
