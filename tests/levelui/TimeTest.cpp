#include "InterfaceItems/Time.h"
#include "CoinDisplay.h"
#include "InterfaceItems/Pause.h"
#include "LevelUiFixture.h"

class TimeTest : public LevelUiTest {
protected:
    // The 40-wide gap between two panels as tall as the screen.
    std::shared_ptr<Time> makeBar(bool timed) {
        auto bar = std::make_shared<Time>(engine::Rectangle(600, 0, 40, 800), timed);
        stage().addChild(bar);
        return bar;
    }
    int runOuts = 0;
    std::function<void()> onRunOut() {
        return [this] { ++runOuts; };
    }
};

TEST_F(TimeTest, BarsFadeDownTheGapAndTheMaskFollowsTheTimeLeft) {
    auto bar = makeBar(false);
    ASSERT_EQ(bar->numChildren(), 29);
    for (int i : {0, 14, 28}) {
        auto q = std::dynamic_pointer_cast<engine::Quad>(bar->getChildAt(i));
        EXPECT_FLOAT_EQ(q->quadWidth(), 30);
        EXPECT_FLOAT_EQ(q->quadHeight(), 20);
        EXPECT_NEAR(q->y(), 800.0 * i / 29, 1e-3);
        EXPECT_NEAR(q->alpha(), 1 - i / 40.0, 1e-6);
    }
    // Centred on the gap, and shown full before the level starts.
    const auto b = bar->getBounds(nullptr);
    EXPECT_FLOAT_EQ(b.x + b.width / 2, 620);
    EXPECT_FLOAT_EQ(bar->maskOffset(), 0);

    bar->start(60, onRunOut());
    bar->setTime(45);
    EXPECT_NEAR(bar->maskOffset(), 200, 1e-3); // a quarter of the bar cut from the top
    bar->setTime(0);
    EXPECT_NEAR(bar->maskOffset(), 800, 1e-3);
}

TEST_F(TimeTest, UntimedBarOnlyLosesTimeToWrongTapsAndTheSixthEndsIt) {
    auto bar = makeBar(false);
    bar->start(60, onRunOut());
    advance(5);
    EXPECT_DOUBLE_EQ(bar->time(), 60);
    for (int tap = 1; tap <= 6; ++tap) {
        bar->setTime(bar->time() - 10);
        EXPECT_EQ(runOuts, tap == 6 ? 1 : 0) << tap;
    }
    EXPECT_DOUBLE_EQ(bar->time(), 0);
}

TEST_F(TimeTest, TimedBarDrainsStopsResumesAndRunsOutOnce) {
    auto bar = makeBar(true);
    advance(1); // not started: full and still, even on the clock
    bar->resume();
    advance(1);
    EXPECT_DOUBLE_EQ(bar->time(), 60);

    bar->start(60, onRunOut());
    advance(1);
    EXPECT_NEAR(bar->time(), 59, 0.02);
    EXPECT_NEAR(bar->maskOffset(), 800.0 / 60, 0.3);
    bar->stop();
    advance(2);
    EXPECT_NEAR(bar->time(), 59, 0.02);
    bar->resume();
    bar->resume(); // twice does not make it run twice as fast
    advance(1);
    EXPECT_NEAR(bar->time(), 58, 0.03);

    // Pausing the level freezes the bar along with everything on the shared clock.
    auto pause = std::make_shared<Pause>();
    pause->setIsPaused(true);
    advance(3);
    EXPECT_NEAR(bar->time(), 58, 0.03);
    pause->setIsPaused(false);

    bar->setTime(70);
    EXPECT_DOUBLE_EQ(bar->time(), 60);
    bar->setTime(55);
    bar->setTime(bar->time() + 10); // a find near the top fills it only up to the maximum
    EXPECT_DOUBLE_EQ(bar->time(), 60);
    bar->setTime(-5);
    EXPECT_DOUBLE_EQ(bar->time(), 0);
    EXPECT_EQ(runOuts, 1);
    bar->setTime(0);
    advance(1);
    EXPECT_EQ(runOuts, 1);

    // Draining by itself ends the level too.
    runOuts = 0;
    auto other = makeBar(true);
    other->start(1, onRunOut());
    advance(1.2);
    EXPECT_EQ(runOuts, 1);
    EXPECT_DOUBLE_EQ(other->time(), 0);
}

TEST_F(TimeTest, BonusIsTwentyThirdsOfACoinPerSecondCut) {
    auto bar = makeBar(false);
    bar->start(60, {});
    const struct {
        double time;
        int bonus;
    } cases[] = {{60, 400}, {30, 200}, {10, 66}, {0.15, 1}, {0.1499, 0}, {0.1, 0}, {0, 0}};
    for (const auto& c : cases) {
        bar->setTime(c.time);
        EXPECT_EQ(bar->bonus(), c.bonus) << c.time;
    }
}

TEST_F(TimeTest, TransferPaysAtOnceThenCountsTheBonusIntoTheCounter) {
    progress().setCoins(150);
    auto bar = makeBar(true);
    bar->start(60, onRunOut());
    auto counter = std::make_shared<CoinDisplay>(75, true);
    stage().addChild(counter);
    EXPECT_DOUBLE_EQ(counter->value(), 150);

    int done = 0;
    bar->transferBonus(counter, [&] { ++done; });
    EXPECT_EQ(progress().coins(), 550); // stored before the counter moves
    advance(1.2);
    EXPECT_GT(counter->value(), 150);
    EXPECT_LT(counter->value(), 550);
    EXPECT_NEAR(bar->time(), 60, 1e-9); // the clock leaves the bar alone now
    EXPECT_EQ(done, 0);
    advance(1.3); // 2.4 s for a full bar
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(counter->value(), 550);
    EXPECT_FLOAT_EQ(bar->maskOffset(), 800); // drained away
    EXPECT_EQ(runOuts, 0);
    advance(3);
    EXPECT_EQ(runOuts, 0);

    // Almost no time left: nothing to pay, and the transfer is over within a frame.
    auto late = makeBar(false);
    late->start(60, {});
    late->setTime(0.1);
    auto counter2 = std::make_shared<CoinDisplay>(75, true);
    int done2 = 0;
    late->transferBonus(counter2, [&] { ++done2; });
    EXPECT_EQ(progress().coins(), 550);
    advance(1.0 / 60);
    EXPECT_EQ(done2, 1);
}
