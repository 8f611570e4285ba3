// Frame lists for frame-animated images.
#include "engine/display/FrameLists.h"

#include <gtest/gtest.h>

#include <map>

TEST(FrameLists, PrefixInNameOrderReversedAndBackAndForth) {
    // Names arrive in any order; another texture that merely contains the prefix is not taken.
    const std::vector<std::pair<std::string, int>> store = {
        {"WalkingPumpkin/pumpkin0002", 2}, {"WalkingPumpkin/pumpkin0000", 0}, {"button_play", 9},
        {"WalkingPumpkin/pumpkin0003", 3}, {"WalkingPumpkin/pumpkin0001", 1}, {"my/WalkingPumpkin/pumpkin", 7}};
    // The numbers stand in for textures and match the digits in the names, so the result shows the
    // order directly.
    const std::vector<int> walk = engine::frames::withPrefix(store, "WalkingPumpkin/pumpkin");
    EXPECT_EQ(walk, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(engine::frames::reversed(walk), (std::vector<int>{3, 2, 1, 0}));
    // The way back leaves out both end frames, so in a loop neither the last nor the first is
    // shown twice in a row.
    EXPECT_EQ(engine::frames::backAndForth(walk), (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(engine::frames::concatenated(walk, std::vector<int>{7}), (std::vector<int>{0, 1, 2, 3, 7}));
    // Two frames have nothing between the ends, so the list stays as it is.
    EXPECT_EQ(engine::frames::backAndForth(std::vector<int>{4, 5}), (std::vector<int>{4, 5}));
    const std::map<std::string, int> sorted = {{"star0001", 1}, {"star0000", 0}};
    EXPECT_EQ(engine::frames::withPrefix(sorted, "star"), (std::vector<int>{0, 1}));
    // A prefix without a match gives an empty list.
    EXPECT_TRUE(engine::frames::withPrefix(sorted, "heart/heart").empty());
}
