#include "InterfaceItems/ItemsLeft.h"
#include "InterfaceItems/Pause.h"
#include "LevelUiFixture.h"

using BarTilesTest = LevelUiTest;

TEST_F(BarTilesTest, ItemsLeftShowsWhatIsStillToFind) {
    auto tile = std::make_shared<ItemsLeft>();
    stage().addChild(tile);
    EXPECT_EQ(tile->caption()->text(), "FIND");
    const struct {
        int found, total;
        const char* shown;
    } cases[] = {{0, 5, "5"}, {3, 14, "11"}, {14, 14, "0"}};
    for (const auto& c : cases) {
        tile->update(c.found, c.total);
        EXPECT_EQ(tile->counter()->text(), c.shown);
    }
    // Both texts stay inside the tile's 300-unit frame.
    for (const auto& t : {tile->caption(), tile->counter()}) {
        const auto b = t->getBounds(tile.get());
        EXPECT_GE(b.x, 0);
        EXPECT_LE(b.right(), 300.5f);
        EXPECT_LE(b.bottom(), 300.5f);
    }
    EXPECT_EQ(tile->caption()->getBounds(tile.get()).y, 10);

    // The hardest rounds ask for 24: both digits stand on one line inside the counter's box.
    tile->update(0, 24);
    const auto text = tile->counter()->textBounds();
    EXPECT_GE(text.x, -0.5f);
    EXPECT_LE(text.right(), 280.5f);
    EXPECT_GE(text.y, -0.5f) << "a digit went onto a line above the box";
    EXPECT_LE(text.bottom(), 250.5f);
}

TEST_F(BarTilesTest, PauseFreezesTheSharedClockAndResumesWhereItStopped) {
    int calls = 0;
    bool pausedSeenByCallback = false;
    std::shared_ptr<Pause> pause;
    pause = std::make_shared<Pause>([&] {
        ++calls;
        pausedSeenByCallback = pause->isPaused();
    });
    pause->setPosition(100, 100);
    stage().addChild(pause);
    EXPECT_EQ(textureName(*pause->button()->image, "button_"), "button_pause");

    auto moving = std::make_shared<engine::Quad>(10, 10);
    Main::juggler->tween(moving, 2.0).animate(&engine::Quad::x, &engine::Quad::setX, 200.0);
    double rootTicks = 0;
    engine::rootClock().repeatCall([&] { rootTicks += 1; }, 1.0 / 60);
    advance(0.5);
    const float before = moving->x();
    EXPECT_NEAR(before, 50, 2);

    tap(250, 250); // the button's centre, (150, 150) in the tile
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(pausedSeenByCallback); // the state changes before the level hears of it
    EXPECT_TRUE(pause->isPaused());
    EXPECT_FALSE(sharedClockAttached());
    EXPECT_EQ(textureName(*pause->button()->image, "button_"), "button_play");
    const double ticksAtPause = rootTicks;
    const float atPause = moving->x();
    advance(1.0);
    EXPECT_EQ(moving->x(), atPause);         // the shared clock is frozen…
    EXPECT_GT(rootTicks, ticksAtPause + 50); // …while the root clock goes on

    tap(250, 250);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(pausedSeenByCallback);
    EXPECT_TRUE(sharedClockAttached());
    EXPECT_EQ(textureName(*pause->button()->image, "button_"), "button_pause");
    advance(0.1);
    EXPECT_NEAR(moving->x(), atPause + 10, 2); // continues from the same point
}

TEST_F(BarTilesTest, RepeatedPauseStateWritesChangeNothing) {
    auto pause = std::make_shared<Pause>();
    stage().addChild(pause);
    pause->setIsPaused(false);
    EXPECT_TRUE(sharedClockAttached());
    const size_t clocks = engine::rootClock().size();

    pause->setIsPaused(true);
    auto picture = pause->button()->image->texture();
    pause->setIsPaused(true);
    EXPECT_FALSE(sharedClockAttached());
    EXPECT_EQ(pause->button()->image->texture(), picture);

    // One resume hangs the clock back exactly once, so time does not run twice as fast.
    pause->setIsPaused(false);
    pause->setIsPaused(false);
    EXPECT_EQ(engine::rootClock().size(), clocks);
    const double t0 = Main::juggler->elapsedTime();
    advance(1.0);
    EXPECT_NEAR(Main::juggler->elapsedTime() - t0, 1.0, 1e-6);
}
