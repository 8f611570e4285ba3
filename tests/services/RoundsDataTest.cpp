/*
 * Checks the player's saved progress: levels done, rounds unlocked or on sale, coins, cauldrons
 * and the wait for the pumpkin game. The fixture opens the store, sets a virtual clock and builds
 * a config of 20 rounds with 5 levels each, whose roundsData the tests change and query. Calling
 * restart() rebuilds that object from the store alone, which separates what was written from what
 * was only in memory. The cheat flag and the current level are globals that change the answers.
 */
#include "ServiceFixture.h"

namespace {
const char* CONFIG = "<data><rounds>20</rounds><levelsPerRound>5</levelsPerRound></data>";
const char* SCENES = "<scenes><scene name=\"0\"/><scene name=\"1\"/></scenes>";
} // namespace

class RoundsDataTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        LocalCookie::init("game");
        engine::setVirtualNowMs(1766460000000);
        Globals::gameConfig = std::make_unique<GameConfig>(CONFIG, SCENES);
    }
    RoundsData& data() { return *Globals::gameConfig->roundsData; }
    void finishRound(int round) {
        for (int l : Globals::gameConfig->getLevelsInRound(round)) data().setLevelAsDone(l);
    }
    // Closes and reopens the store, then builds a new config, so only stored values carry over.
    // The virtual clock keeps its time.
    void restart() {
        LocalCookie::reset();
        LocalCookie::init("game");
        Globals::gameConfig = std::make_unique<GameConfig>(CONFIG, SCENES);
    }
};

TEST_F(RoundsDataTest, FirstStart) {
    EXPECT_EQ(data().coins(), 0);
    EXPECT_EQ(data().cauldrons(), 1);
    EXPECT_EQ(data().totalLevelsDone(), 0);
    EXPECT_FALSE(data().isRoundLocked(0));
    EXPECT_TRUE(data().isRoundLocked(1));
    EXPECT_FALSE(data().isRoundForSale(1));
    EXPECT_EQ(data().secondsRemainingUntilBobbin(), 0);
    // The query uses up its own answer: the first call returns true, later ones false, and that is
    // stored, so it stays false after a restart.
    EXPECT_TRUE(data().isFirstPachinkoRoll());
    EXPECT_FALSE(data().isFirstPachinkoRoll());
    restart();
    EXPECT_FALSE(data().isFirstPachinkoRoll());
}

TEST_F(RoundsDataTest, RoundRules) {
    // Finishing round 0 opens round 1 without recording it; finishing round 1 puts round 2 on sale.
    finishRound(0);
    EXPECT_FALSE(data().isRoundLocked(1));
    EXPECT_EQ(data().unlockedRounds(), std::vector<int>{0});
    EXPECT_FALSE(data().isRoundForSale(1));
    EXPECT_FALSE(data().isRoundForSale(2));
    finishRound(1);
    EXPECT_TRUE(data().isRoundLocked(2));
    EXPECT_TRUE(data().isRoundForSale(2));
    EXPECT_FALSE(data().isRoundForSale(3));
    // The result is one past the last complete round: rounds 0 and 1 done give 2, and round 2 as
    // well gives 3.
    EXPECT_EQ(data().highestRoundComplete(), 2);
    EXPECT_EQ(data().nextRoundToUnlock(), 2);
    data().unlockRound(2);
    EXPECT_FALSE(data().isRoundLocked(2));
    EXPECT_FALSE(data().isRoundForSale(2));
    finishRound(2);
    EXPECT_EQ(data().highestRoundComplete(), 3);
    EXPECT_TRUE(data().isRoundForSale(3));
    // Round 19 is the last of the 20, so nothing is left to unlock afterwards, even though rounds
    // 3 to 18 have no record of their own.
    data().unlockRound(19);
    EXPECT_EQ(data().nextRoundToUnlock(), -1);
    restart();
    EXPECT_EQ(data().unlockedRounds(), (std::vector<int>{0, 2, 19}));
    EXPECT_EQ(data().completedLevels().size(), 15u);
    // With 5 levels per round, level 12 belongs to finished round 2 and level 15 is the first of
    // round 3.
    Globals::currentLevel = 12;
    EXPECT_TRUE(data().isCurrentRoundComplete());
    Globals::currentLevel = 15;
    EXPECT_FALSE(data().isCurrentRoundComplete());
}

TEST_F(RoundsDataTest, WinningADoneLevelWritesNothing) {
    data().setLevelAsDone(3);
    // With the store file removed, any write would bring it back, so its absence shows that the
    // repeated win was not saved.
    std::filesystem::remove(LocalCookie::storePath());
    data().setLevelAsDone(3);
    EXPECT_FALSE(std::filesystem::exists(LocalCookie::storePath()));
    EXPECT_EQ(data().completedLevels(), std::vector<int>{3});
}

TEST_F(RoundsDataTest, CoinsNeverGoNegativeAndCheatModeHidesTheRecord) {
    data().setCoins(-50);
    EXPECT_EQ(data().coins(), 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(LocalCookie::readInt("coins", -1), 0);
    data().setCauldrons(5);
    Globals::cheat = true;
    EXPECT_TRUE(data().isLevelDone(42));
    EXPECT_TRUE(data().isRoundComplete(7));
    EXPECT_FALSE(data().isRoundLocked(13));
    // Cheat mode reports 2 whatever is recorded, here 5. Writing back 2 - 1 therefore replaces the
    // 5 with 1, while levels and rounds won in this mode leave no record.
    EXPECT_EQ(data().cauldrons(), 2);
    data().setCauldrons(data().cauldrons() - 1); // a hint used in cheat mode stores 1
    data().setLevelAsDone(42);
    data().unlockRound(13);
    Globals::cheat = false;
    EXPECT_EQ(data().cauldrons(), 1);
    EXPECT_FALSE(data().isLevelDone(42));
    EXPECT_TRUE(data().isRoundLocked(13));
    EXPECT_EQ(data().totalLevelsDone(), 0);
}

TEST_F(RoundsDataTest, PumpkinGameWaitCountsDownAndSurvivesAClockSetBack) {
    data().resetBobbin();
    EXPECT_EQ(data().secondsRemainingUntilBobbin(), 600);
    engine::advanceVirtualNowMs(1);
    // Remaining time is cut to whole seconds: after 1 ms, 599.999 s reads as 599, and after
    // 599.001 s the last 0.999 s reads as 0.
    EXPECT_EQ(data().secondsRemainingUntilBobbin(), 599);
    engine::setVirtualNowMs(1766460000000 + 599000);
    EXPECT_EQ(data().secondsRemainingUntilBobbin(), 1);
    engine::advanceVirtualNowMs(1);
    EXPECT_EQ(data().secondsRemainingUntilBobbin(), 0);

    // The device clock moves back an hour: the wait restarts at 600 and is stored.
    data().resetBobbin();
    engine::advanceVirtualNowMs(-3600 * 1000);
    EXPECT_EQ(data().secondsRemainingUntilBobbin(), 600);
    EXPECT_EQ(LocalCookie::readInt64("lastBobbinPlayed", 0), engine::nowMs());
    // Half a second after the restarted wait leaves 599.5 s, which reads as 599, so the count runs
    // from the new stored time.
    engine::advanceVirtualNowMs(500);
    EXPECT_EQ(data().secondsRemainingUntilBobbin(), 599);
    data().buyBobbinPumpkin();
    EXPECT_EQ(data().secondsRemainingUntilBobbin(), 0);
}

TEST_F(RoundsDataTest, ResetProgressKeepsCoinsAndCauldronsInMemoryOnly) {
    data().setCoins(750);
    data().setCauldrons(4);
    finishRound(0);
    data().unlockRound(5);
    data().setTotalLevelsPlayed(9);
    data().setRoundSelectDemoShown(true);
    data().isFirstPachinkoRoll();
    data().resetBobbin();
    LocalCookie::write("muted", 1);
    data().resetProgress();
    EXPECT_EQ(data().coins(), 750);
    EXPECT_EQ(data().cauldrons(), 4);
    EXPECT_EQ(data().totalLevelsDone(), 0);
    EXPECT_EQ(data().unlockedRounds(), std::vector<int>{0});
    EXPECT_EQ(data().totalLevelsPlayed(), 0);
    EXPECT_FALSE(data().roundSelectDemoShown());
    EXPECT_EQ(data().secondsRemainingUntilBobbin(), 0);
    // Getting the default back shows that the reset clears the whole store, including keys that
    // are not part of the progress.
    EXPECT_EQ(LocalCookie::readInt("muted", 2), 2);
    // Coins and cauldrons were kept in the object but not written again, so a restart falls back
    // to the first-start values.
    restart();
    EXPECT_EQ(data().coins(), 0);
    EXPECT_EQ(data().cauldrons(), 1);
    EXPECT_TRUE(data().isFirstPachinkoRoll());
}
