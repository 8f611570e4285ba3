/*
 * Checks the coin counter: its layout and starting value, its whole-number text with the
 * occasional clink, and the timed transfers between two counters. No counter here is put on the
 * stage; the transfers still run, driven by advance() alone.
 */
#include "CoinDisplay.h"
#include "SharedClockFixture.h"
#include "engine/runtime/Random.h"

class CoinDisplayTest : public SharedClockTest {};

TEST_F(CoinDisplayTest, DisplayLayoutAndItsStartingValue) {
    progress().setCoins(1234);
    // Without a third argument the counter starts from the player's balance at that moment.
    auto d = std::make_shared<CoinDisplay>(50, true);
    EXPECT_EQ(d->value(), 1234);
    EXPECT_EQ(d->textField()->text(), "1234");
    progress().setCoins(99);
    advance(0.2);
    EXPECT_EQ(d->textField()->text(), "1234"); // it does not follow the balance by itself

    const auto coin = d->spinningCoin();
    EXPECT_EQ(coin->mode(), SpinningCoin::MODE_SPINNING);
    EXPECT_NEAR(coin->bounds().height, 50, 0.01);
    EXPECT_NEAR(coin->bounds().x, 0, 0.01);
    EXPECT_NEAR(coin->bounds().y, 0, 0.01);
    const float textX = coin->bounds().width + 5;
    EXPECT_NEAR(d->textField()->x(), textX, 0.01);
    EXPECT_FLOAT_EQ(d->textField()->y(), -3);
    EXPECT_FLOAT_EQ(d->textField()->fieldWidth(), 150);
    EXPECT_FLOAT_EQ(d->textField()->format().size, 40);
    EXPECT_TRUE(d->textField()->format().bold);
    ASSERT_TRUE(d->backgroundQuad);
    EXPECT_EQ(d->getChildAt(0), d->backgroundQuad);
    EXPECT_NEAR(d->backgroundQuad->quadWidth(), textX + 150, 0.01);
    EXPECT_FLOAT_EQ(d->backgroundQuad->quadHeight(), 50);
    EXPECT_EQ(d->backgroundQuad->color(), 0x40BFBFu);
    EXPECT_NEAR(d->backgroundQuad->vertexAlpha(engine::Quad::TOP_LEFT), 0.1, 0.01);
    EXPECT_NEAR(d->backgroundQuad->vertexAlpha(engine::Quad::BOTTOM_RIGHT), 0.5, 0.01);

    // The fraction is cut off, not rounded, so 7.9 shows as 7. Without a background only the coin
    // and the text remain as children.
    auto bare = std::make_shared<CoinDisplay>(40, false, 7.9);
    EXPECT_EQ(bare->textField()->text(), "7");
    EXPECT_FALSE(bare->backgroundQuad);
    EXPECT_EQ(bare->numChildren(), 2);
}

TEST_F(CoinDisplayTest, CountingShowsWholeNumbersAndClinksOnAboutOneChangeInTen) {
    // A fixed seed makes the random clinks the same on every run.
    engine::seedRandom(11);
    auto d = std::make_shared<CoinDisplay>(50, true, 1000.0);
    EXPECT_EQ(soundsPlayed("snd_coin"), 0); // the first value never clinks
    int changes = 0;
    std::string shown = d->textField()->text();
    // Goes from 1000 to 0 in quarter steps, so only one step in four changes the text. Clinking on
    // one step in ten, instead of one change in ten, would give about 400 clinks and miss the
    // range below.
    for (int i = 4000; i >= 0; --i) {
        d->setValue(i / 4.0);
        const std::string now = d->textField()->text();
        EXPECT_EQ(now, std::to_string(i / 4));
        changes += now != shown;
        shown = now;
    }
    EXPECT_EQ(changes, 1000);
    const int clinks = soundsPlayed("snd_coin");
    EXPECT_GT(clinks, 60);
    EXPECT_LT(clinks, 140);
}

TEST_F(CoinDisplayTest, TransfersCountBothDisplaysOverTwoSecondsThenCallBack) {
    auto bank = std::make_shared<CoinDisplay>(40, true, 100.0);
    auto win = std::make_shared<CoinDisplay>(70, true, 250.0);
    int called = 0;
    // Moves the whole 250: the bank ends at 100 + 250 = 350 and the win at 0. The callback waits a
    // further 0.5 s after the two seconds of counting.
    win->transferTo(
        bank, [&] { ++called; }, 0.5);
    advance(1);
    EXPECT_GT(bank->value(), 100);
    EXPECT_LT(bank->value(), 200); // easeIn: less than half way after half the time
    advance(1.05);
    EXPECT_EQ(bank->value(), 350);
    EXPECT_EQ(win->value(), 0);
    EXPECT_EQ(called, 0);
    advance(0.5);
    EXPECT_EQ(called, 1);

    auto price = std::make_shared<CoinDisplay>(70, true, 300.0);
    // Takes this counter's own 300 out of the bank, so both count down: 350 − 300 = 50 and 300 to
    // 0.
    price->transferFrom(bank);
    advance(2.05);
    EXPECT_EQ(bank->value(), 50);
    EXPECT_EQ(price->value(), 0);
}
