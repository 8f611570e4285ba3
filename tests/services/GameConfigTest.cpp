/*
 * Builds configurations from XML text held in the tests and checks the level arithmetic, the lists
 * of special levels and the handling of bad values. Those lists depend on Globals::seed and on
 * hard mode, both global. A test therefore sets the seed before it constructs the object, or calls
 * resetLevels() or setIsHardMode() afterwards to have the lists rebuilt. The worked lists are
 * literal numbers, so a change in how random values are drawn shows up here.
 */
#include "ServiceFixture.h"

namespace {
// 20 rounds of 5 levels make the 100 levels the tests count on. The snow entry is still a
// placeholder, which has to parse as no snow scenes at all.
const char* CONFIG = R"(<data><rounds>20</rounds><levelsPerRound>5</levelsPerRound>
<safegameid>fernhollow</safegameid><useWallpaperApp>false</useWallpaperApp>
<sceneConfig><snow>#snow#</snow></sceneConfig></data>)";

std::string scenes(int n) {
    std::string xml = "<scenes>";
    for (int i = 0; i < n; ++i)
        xml += "<scene name=\"" + std::to_string(i) + "\"><item name=\"background_back\"/></scene>";
    return xml + "</scenes>";
}

// Cutting at the list's own length means a list that is too short fails the comparison instead of
// being read past its end.
std::vector<int> firstOf(const std::vector<int>& v, size_t n) { return {v.begin(), v.begin() + std::min(n, v.size())}; }
} // namespace

class GameConfigTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Using the store before init logs a line, so opening it here keeps such lines out of the
        // log counts below.
        LocalCookie::init("game");
    }
};

TEST_F(GameConfigTest, ReadsTheShapeOfTheGame) {
    GameConfig c(CONFIG, scenes(20));
    EXPECT_EQ(c.totalRounds, 20);
    EXPECT_EQ(c.levelsPerRound, 5);
    EXPECT_EQ(c.totalLevels, 100);
    EXPECT_EQ(c.availableScenes, 20);
    EXPECT_EQ(c.safeGameID, "fernhollow");
    EXPECT_FALSE(c.useWallpaperApp);
    EXPECT_TRUE(c.snowScenes().empty());
    // Levels and rounds both count from 0: level 7 is in round 7 / 5 = 1, and the last level, 99,
    // in round 19.
    EXPECT_EQ(c.getRoundForLevel(7), 1);
    EXPECT_EQ(c.getRoundForLevel(99), 19);
    EXPECT_EQ(c.getLevelsInRound(19), (std::vector<int>{95, 96, 97, 98, 99}));
    EXPECT_EQ(c.getSceneIdForLevel(20), 0);
    // Scenes repeat once they run out: 47 % 20 = 7, just as level 20 starts again at scene 0.
    EXPECT_EQ(c.getSceneIdForLevel(47), 7);
    ASSERT_NE(c.roundsData, nullptr);
}

TEST_F(GameConfigTest, WorkedExampleSeedOneNormalMode) {
    Globals::seed = 1;
    GameConfig c(CONFIG, scenes(20));
    EXPECT_EQ(firstOf(c.mirrorLevels(), 8), (std::vector<int>{5, 6, 10, 11, 18, 19, 22, 24}));
    EXPECT_EQ(firstOf(c.blackAndWhiteLevels(), 6), (std::vector<int>{16, 23, 24, 27, 29, 36}));
    EXPECT_EQ(firstOf(c.timedLevels(), 8), (std::vector<int>{20, 21, 22, 24, 25, 26, 27, 28}));
    // Round 0 is never special; nothing below 10 is black and white or below 20 timed; from 60 on every
    // level is timed (the accumulated chance is just under 1, above every value the generator yields).
    for (int level = 0; level < 100; ++level) {
        if (level < 5) { EXPECT_FALSE(c.isMirrorLevel(level)); }
        if (level < 10) { EXPECT_FALSE(c.isBlackAndWhiteLevel(level)); }
        if (level < 20) { EXPECT_FALSE(c.isTimedLevel(level)); }
        if (level >= 60) { EXPECT_TRUE(c.isTimedLevel(level)) << level; }
    }
}

TEST_F(GameConfigTest, SeedZeroMakesEveryLevelSpecial) {
    Globals::seed = 0;
    GameConfig c(CONFIG, scenes(20));
    std::vector<int> from5, from11;
    for (int l = 5; l < 100; ++l) from5.push_back(l);
    for (int l = 11; l < 100; ++l) from11.push_back(l);
    EXPECT_EQ(c.mirrorLevels(), from5);
    EXPECT_EQ(c.blackAndWhiteLevels(), from11); // level 10's chance is exactly 0
    // The seed is read when the lists are built, so a new seed needs resetLevels() to take effect.
    // Here the timed list is built from 2, and after the switch back to seed 0 from 1.
    Globals::seed = 1;
    c.resetLevels();
    const auto timedSeed2 = c.timedLevels();
    Globals::seed = 0;
    c.resetLevels();
    EXPECT_NE(c.timedLevels(), timedSeed2); // the timed list uses seed + 1
}

TEST_F(GameConfigTest, HardModeRebuildsAndSwitchingBackRestores) {
    Globals::seed = Globals::seedFromId("abc");
    Globals::gameConfig = std::make_unique<GameConfig>(CONFIG, scenes(20));
    // The reference is kept across both mode switches, so the rebuild has to happen inside this
    // object. Replacing Globals::gameConfig would leave it dangling.
    GameConfig& c = *Globals::gameConfig;
    const auto normalMirror = c.mirrorLevels();
    const auto normalBw = c.blackAndWhiteLevels();
    Globals::setIsHardMode(true);
    // Hard mode leaves no chance in the timed list: every level from 20 on is in it, while 0 to 19
    // stay untimed.
    std::vector<int> from20;
    for (int l = 20; l < 100; ++l) from20.push_back(l);
    EXPECT_EQ(c.timedLevels(), from20);
    EXPECT_GT(c.mirrorLevels().size(), normalMirror.size());
    Globals::setIsHardMode(false);
    EXPECT_EQ(c.mirrorLevels(), normalMirror);
    EXPECT_EQ(c.blackAndWhiteLevels(), normalBw);
    // Setting the value it already has still rebuilds (seen here through a changed seed).
    Globals::seed = 1;
    Globals::setIsHardMode(false);
    EXPECT_EQ(firstOf(c.mirrorLevels(), 4), (std::vector<int>{5, 6, 10, 11}));
}

TEST_F(GameConfigTest, SnowListParsing) {
    struct Case {
        std::string text;
        std::vector<int> scenes;
    } cases[] = {
        {"", {}}, {"#snow#", {}}, {"a,b,,c", {}}, {"3, 7,word", {3, 7}}, {"12", {12}}, {"4.7,-0", {4, 0}},
    };
    // Entries that are not numbers, empty ones included, are dropped without losing their
    // neighbours. Spaces before a number are accepted and fractions are cut, so "4.7,-0" gives 4
    // and 0.
    for (const auto& k : cases) EXPECT_EQ(GameConfig::parseSnowList(k.text), k.scenes) << k.text;

    const std::string config = "<data><rounds>2</rounds><levelsPerRound>5</levelsPerRound><sceneConfig><snow>3, "
                               "7,word</snow></sceneConfig></data>";
    // With 5 scenes, level 8 shows scene 8 % 5 = 3, which is listed, but level 7 shows scene 2,
    // which is not. The listed 7 is a scene number and matches no level here.
    GameConfig c(config, scenes(5));
    EXPECT_TRUE(c.isSnowLevel(3));
    EXPECT_TRUE(c.isSnowLevel(8));  // level 8 shows scene 3 again
    EXPECT_FALSE(c.isSnowLevel(7)); // there is no scene 7 with 5 scenes
}

TEST_F(GameConfigTest, BadConfigFallsBackToTwentyRoundsOfFive) {
    struct Case {
        std::string xml;
        size_t lines;
    } cases[] = {
        {"<data><rounds>many</rounds><levelsPerRound>five</levelsPerRound></data>", 2},
        {"<data><rounds>20</rounds><levelsPerRound>0</levelsPerRound></data>", 1},
        {"<data><rounds", 1},
        {"", 1},
        // Each value allowed on its own, the product far too many levels (or beyond int's range).
        {"<data><rounds>100000</rounds><levelsPerRound>20000</levelsPerRound></data>", 1},
        {"<data><rounds>100000</rounds><levelsPerRound>100000</levelsPerRound></data>", 1},
        {"<data><rounds>99999999999999999999</rounds><levelsPerRound>5</levelsPerRound></data>", 1},
    };
    // The log is emptied for each case so that its size counts only that case's complaints: two
    // when both values are unreadable, one when a single value, the product or the whole document
    // is at fault. 100000 * 20000 still fits in an int, so that case needs a limit on levels and
    // not just an overflow check.
    for (const auto& k : cases) {
        logLines.clear();
        GameConfig c(k.xml, scenes(3));
        EXPECT_EQ(c.totalRounds, 20) << k.xml;
        EXPECT_EQ(c.levelsPerRound, 5) << k.xml;
        EXPECT_EQ(c.getRoundForLevel(12), 2);
        EXPECT_EQ(logLines.size(), k.lines) << k.xml;
    }
    // No scene file: no scenes, and levels still map to a scene without dividing by zero.
    GameConfig none(CONFIG, "");
    EXPECT_EQ(none.availableScenes, 0);
    EXPECT_EQ(none.getSceneIdForLevel(5), 0);
}
