// The prize bag: which kinds may be drawn for the player's progress, and how often each comes up.
#include "PrizesFixture.h"

#include <map>

namespace {

std::map<std::string, int> countKinds(const std::vector<std::string>& a_bag) {
    std::map<std::string, int> counts;
    for (const auto& kind : a_bag) ++counts[kind];
    return counts;
}

} // namespace

TEST(PrizeBag, RemovesWhatThePlayerCannotUse) {
    struct Case {
        bool bobbinPlayable;
        int nextRound;
        int levelsDone;
        std::map<std::string, int> expected;
    };
    const std::vector<Case> cases = {
        {false, 3, 12, {{"round", 1}, {"coins", 3}, {"bobbin", 2}, {"cauldron", 2}, {"nothing", 1}}},
        {true, 3, 12, {{"round", 1}, {"coins", 3}, {"cauldron", 2}, {"nothing", 1}}},
        {false, -1, 12, {{"coins", 3}, {"bobbin", 2}, {"cauldron", 2}, {"nothing", 1}}},
        {false, 1, 0, {{"coins", 3}, {"bobbin", 2}, {"cauldron", 2}, {"nothing", 1}}},
        {true, -1, 0, {{"coins", 3}, {"cauldron", 2}, {"nothing", 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countKinds(Prizes::prizeBag(c.bobbinPlayable, c.nextRound, c.levelsDone)), c.expected)
            << "playable " << c.bobbinPlayable << ", next round " << c.nextRound << ", levels done " << c.levelsDone;
    }
}

TEST(PrizeBag, DrawsEveryEntryUniformly) {
    // Nine equal slices of [0, 1) give each of the nine entries once: coins 3/9, bobbin and
    // cauldron 2/9, round and nothing 1/9.
    const auto& bag = Prizes::fullPrizeBag();
    std::vector<std::string> drawn;
    for (int i = 0; i < 9; ++i) drawn.push_back(Prizes::drawFrom(bag, (i + 0.5) / 9));
    EXPECT_EQ(drawn, bag);
    EXPECT_EQ(Prizes::drawFrom(bag, 0.0), "round");
    EXPECT_EQ(Prizes::drawFrom(bag, 0.99999), "nothing");

    // Coins: 50 one time in five, 100 three times, 500 one time.
    const std::vector<std::pair<double, int>> coins = {{0.0, 50},   {0.19, 50}, {0.2, 100},
                                                       {0.79, 100}, {0.8, 500}, {0.99999, 500}};
    for (const auto& [unit, amount] : coins) EXPECT_EQ(Prizes::drawFrom(Prizes::coinBag(), unit), amount) << unit;
}

using PrizeBagProgressTest = PrizesTest;

TEST_F(PrizeBagProgressTest, FollowsThePlayersProgress) {
    // A fresh player: the pumpkin game is playable and no level is finished.
    EXPECT_EQ(countKinds(Prizes::prizeBag()),
              (std::map<std::string, int>{{"coins", 3}, {"cauldron", 2}, {"nothing", 1}}));

    makeEveryPrizePossible();
    EXPECT_EQ(Prizes::prizeBag().size(), 9u);

    // Once a "bobbin" has made the game playable, later draws cannot give it again.
    progress().buyBobbinPumpkin();
    EXPECT_EQ(countKinds(Prizes::prizeBag()).count("bobbin"), 0u);

    // Every round open: nothing left to unlock.
    progress().resetBobbin();
    for (int r = 0; r < config().totalRounds; ++r) progress().unlockRound(r);
    ASSERT_EQ(progress().nextRoundToUnlock(), -1);
    const auto counts = countKinds(Prizes::prizeBag());
    EXPECT_EQ(counts.count("round"), 0u);
    EXPECT_EQ(counts.at("bobbin"), 2);
}
