// The pumpkin icon on the round progress screen of the real game.
#include "BobbinPumkinIcon.h"
#include "tests/rounds/RoundsFixture.h"

class PumpkinOnProgress : public RoundsTest {
protected:
    static std::shared_ptr<BobbinPumkinIcon> iconOf(RoundProgressScreen& a_screen) {
        const auto& holder = a_screen.pumpkinIconHolder();
        return holder->numChildren() ? std::dynamic_pointer_cast<BobbinPumkinIcon>(holder->getChildAt(0)) : nullptr;
    }
};

TEST_F(PumpkinOnProgress, SitsInTheCornerAndCallsForAttentionExceptRightAfterTheRoundIsCompleted) {
    auto screen = open<RoundProgressScreen>("progress", 0);
    ASSERT_TRUE(screen);
    auto icon = iconOf(*screen);
    ASSERT_TRUE(icon);
    const engine::Point centre = icon->localToGlobal({0, 0});
    EXPECT_NEAR(centre.x, Globals::gameWidth - 110, 0.5);
    EXPECT_NEAR(centre.y, Globals::gameHeight - 110, 0.5);
    EXPECT_TRUE(icon->attentionSign()) << "a new player's game is ready: the sign calls";

    // The level that completes round 0 leads here with the round's celebration, and no sign.
    for (int level = 0; level < 4; ++level) progress().setLevelAsDone(level);
    Globals::justCompletedLevel = true;
    progress().setLevelAsDone(4);
    screen = open<RoundProgressScreen>("progress", 0);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->isCelebrating());
    icon = iconOf(*screen);
    ASSERT_TRUE(icon);
    advance(2);
    EXPECT_FALSE(icon->attentionSign());
}
