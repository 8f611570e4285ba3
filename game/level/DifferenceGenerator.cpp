/*
 * Makes the differences between two panels by removing an item from one and keeping its
 * counterpart in the other. generate draws items until it has enough or the names run out, and
 * declutter then thins both panels alike. Both rely on counterpart to match items across the
 * panels by name and place.
 */
#include "level/DifferenceGenerator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "Panel.h"
#include "engine/core/Log.h"
#include "engine/runtime/Random.h"

namespace DifferenceGenerator {
namespace {

/// Whether any of the largest 30 % (what one star draws from) has a name not in `a_taken`.
bool hasUntakenName(const Panel& a_panel, const std::set<std::string>& a_taken) {
    const auto& items = a_panel.items();
    // Rounded up, so 7 items give 3 candidates and a single item still gives one; an empty list
    // gives none.
    const int n = std::min<int>(static_cast<int>(std::ceil(items.size() * 0.3)), static_cast<int>(items.size()));
    for (int i = 0; i < n; ++i)
        if (!a_taken.count(items[i]->name())) return true;
    return false;
}

} // namespace

engine::ImagePtr counterpart(const Panel& a_panel, const engine::Image& a_image) {
    engine::ImagePtr first;
    for (const auto& image : a_panel.items()) {
        if (image->name() != a_image.name()) continue;
        // Several items may share a name, so the exact position decides between them.
        if (image->x() == a_image.x() && image->y() == a_image.y()) return image;
        if (!first) first = image;
    }
    return first;
}

std::vector<engine::ImagePtr> generate(Panel& a_first, Panel& a_second, int a_count) {
    std::vector<engine::ImagePtr> made;
    std::set<std::string> taken;
    while (static_cast<int>(made.size()) < a_count) {
        const bool firstLoses = engine::randomUnit() < 0.5;
        Panel& loser = firstLoses ? a_first : a_second;
        Panel& keeper = firstLoses ? a_second : a_first;
        if (!hasUntakenName(loser, taken)) {
            engine::log("Level: only " + std::to_string(made.size()) + " of " + std::to_string(a_count) +
                        " differences could be made: no untaken name is left among the largest items");
            break;
        }
        engine::ImagePtr item;
        // Redraws until the name is new; the check above has made sure that one exists.
        do item = loser.getRandomItem(1);
        while (taken.count(item->name()));
        // Taken even when the keeper has no counterpart. Such a pass adds no difference but still
        // uses up a name, so the loop must end.
        taken.insert(item->name());

        auto kept = counterpart(keeper, *item);
        if (kept) {
            made.push_back(kept);
            keeper.removeItem(kept, true);
            keeper.moveItemToFront(*kept);
        }
        loser.removeItem(item);
    }
    return made;
}

int declutter(Panel& a_first, Panel& a_second, double a_share) {
    const int count = static_cast<int>(a_first.items().size());
    // Fixed before the loop and rounded down: a share of 0.35 of 41 items removes at most 14.
    const int k = std::max(0, static_cast<int>(a_share * count));
    int removed = 0;
    for (int i = 0; i < k; ++i) {
        auto item = a_first.getRandomItem(2);
        if (!item) break;
        if (auto twin = counterpart(a_second, *item)) a_second.removeItem(twin);
        a_first.removeItem(item);
        ++removed;
    }
    return removed;
}

} // namespace DifferenceGenerator
