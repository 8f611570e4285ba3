#include "SpinningCoin.h"
#include "WidgetFixture.h"
#include "engine/runtime/Random.h"

class SpinningCoinTest : public WidgetTest {};

TEST_F(SpinningCoinTest, ModesOnTheRootClock) {
    auto coin = std::make_shared<SpinningCoin>();
    stage().addChild(coin);
    EXPECT_EQ(coin->numFrames(), 20);
    EXPECT_FALSE(coin->touchable());
    EXPECT_FLOAT_EQ(coin->pivotX(), coin->quadWidth() / 2);
    EXPECT_EQ(coin->currentFrame(), SpinningCoin::STATIC_FRAME);
    advance(1);
    EXPECT_EQ(coin->currentFrame(), SpinningCoin::STATIC_FRAME);

    // On the root clock, so that coins keep turning while a level's clock is stopped.
    EXPECT_TRUE(engine::rootClock().contains(coin.get()));
    coin->setMode(SpinningCoin::MODE_SPINNING);
    app->runFrame(1.0 / 35 + 1e-4);
    EXPECT_EQ(coin->currentFrame(), SpinningCoin::STATIC_FRAME + 1);
    advance(0.5);
    EXPECT_NE(coin->currentFrame(), SpinningCoin::STATIC_FRAME + 1);

    coin->setMode(SpinningCoin::MODE_STATIC);
    EXPECT_EQ(coin->currentFrame(), SpinningCoin::STATIC_FRAME);
    coin->setMode(SpinningCoin::MODE_SPINNING);
    coin->dispose(); // off the clock
    EXPECT_FALSE(engine::rootClock().contains(coin.get()));
    const int frame = coin->currentFrame();
    advance(0.5);
    EXPECT_EQ(coin->currentFrame(), frame);
}

TEST_F(SpinningCoinTest, AnIntermittentCoinRestsOneToFourSecondsAndComesToRestOnItsFace) {
    engine::seedRandom(7);
    auto coin = std::make_shared<SpinningCoin>(SpinningCoin::MODE_INTERMITTENT);
    stage().addChild(coin);
    advance(0.99);
    EXPECT_EQ(coin->currentFrame(), SpinningCoin::STATIC_FRAME);
    EXPECT_FALSE(coin->isPlaying());
    int turns = 0;
    bool wasPlaying = false;
    for (int i = 0; i < 60 * 60; ++i) {
        app->runFrame(1.0 / 60);
        const bool playing = coin->isPlaying();
        if (playing && !wasPlaying) ++turns;
        if (!playing) { EXPECT_EQ(coin->currentFrame(), SpinningCoin::STATIC_FRAME); }
        wasPlaying = playing;
    }
    // A rest of 1–4 s and a turn of 20/35 s or a few: roughly 15–25 turns a minute.
    EXPECT_GE(turns, 8);
    EXPECT_LE(turns, 40);
    coin->setMode(SpinningCoin::MODE_STATIC);
    advance(5);
    EXPECT_FALSE(coin->isPlaying()); // the pending turn went with the mode
}
