/*
 * Checks how the light bar is built and how its particles move. The first test reads a bar that
 * was never put on the stage, so it sees the starting values; the second puts one on the stage,
 * compares a single frame with the expected formula, lets it run on and finally removes it.
 */
#include <cmath>

#include "HintBar.h"
#include "InterfaceItems/Pause.h"
#include "LevelUiFixture.h"
#include "engine/display/Quad.h"

using HintBarTest = LevelUiTest;

TEST_F(HintBarTest, BandOfThreeQuadsOverFiftyParticles) {
    auto bar = std::make_shared<HintBar>(600);
    EXPECT_EQ(bar->name(), "hintbar");
    EXPECT_FLOAT_EQ(HintBar::barWidth, 350);
    ASSERT_EQ(bar->numChildren(), 53);
    ASSERT_EQ(bar->particles().size(), 50u);
    // The particles come first, so the light is drawn over them.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(bar->getChildAt(i), bar->particles()[i].image);

    // The light fades in over 100 units, stays level for 150 and fades out over 100, which adds up
    // to the bar's width of 350.
    struct Band {
        float x, width, leftAlpha, rightAlpha;
    } bands[] = {{0, 100, 0, 0.8f}, {100, 150, 0.8f, 0.8f}, {250, 100, 0.8f, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto quad = std::dynamic_pointer_cast<engine::Quad>(bar->getChildAt(50 + i));
        ASSERT_TRUE(quad);
        EXPECT_FLOAT_EQ(quad->x(), bands[i].x);
        EXPECT_FLOAT_EQ(quad->quadWidth(), bands[i].width);
        EXPECT_FLOAT_EQ(quad->quadHeight(), 600);
        EXPECT_EQ(quad->color(), 0xFFFFFFu);
        // A corner's visible strength is its own alpha times the quad's, so the product is
        // compared.
        const float a = quad->alpha();
        EXPECT_NEAR(quad->vertexAlpha(engine::Quad::TOP_LEFT) * a, bands[i].leftAlpha, 0.01);
        EXPECT_NEAR(quad->vertexAlpha(engine::Quad::BOTTOM_RIGHT) * a, bands[i].rightAlpha, 0.01);
    }

    int fire = 0, glitter = 0;
    for (const auto& p : bar->particles()) {
        const std::string t = textureName(*p.image);
        fire += t == "fire";
        glitter += t == "particle";
        EXPECT_GE(p.baseX, 100);
        EXPECT_LT(p.baseX, 250);
        EXPECT_GE(p.image->y(), 0);
        EXPECT_LE(p.image->y(), 600);
        if (t == "fire") {
            EXPECT_GE(p.speed, 300);
            EXPECT_LT(p.speed, 600);
            EXPECT_GE(p.image->scale(), 1);
            EXPECT_LT(p.image->scale(), 2);
        } else {
            EXPECT_GE(p.speed, 400);
            EXPECT_LT(p.speed, 1200);
            EXPECT_FLOAT_EQ(p.image->alpha(), 1);
        }
    }
    // The sum proves that no particle uses a third texture.
    EXPECT_EQ(fire + glitter, 50);
    EXPECT_GT(fire, glitter); // four in five are flames
}

TEST_F(HintBarTest, ParticlesRiseOnTheRootClockEvenWhilePausedAndReenterBelow) {
    auto pause = std::make_shared<Pause>();
    stage().addChild(pause);
    auto bar = std::make_shared<HintBar>(400);
    stage().addChild(bar);
    pause->setIsPaused(true);

    std::vector<float> ys;
    for (const auto& p : bar->particles()) ys.push_back(p.image->y());
    const double dt = 1.0 / 60;
    app->runFrame(dt);
    for (size_t i = 0; i < ys.size(); ++i) {
        const auto& p = bar->particles()[i];
        float expected = ys[i] - static_cast<float>(dt) * p.speed;
        // The jump is the height of 400 plus a margin of 100 at each end. A particle at -95 with
        // speed 600 moves 10 up to -105 and reappears at 495.
        if (expected < -100) expected += 600;
        EXPECT_NEAR(p.image->y(), expected, 0.01);
        // The sway is computed from the height before the move, hence `ys[i]` and not the new y.
        EXPECT_NEAR(p.image->x(), p.baseX + std::cos(ys[i] * 0.01f) * 10, 0.01);
    }
    // However long it runs, every particle stays within the bar's band plus the re-entry margin.
    advance(5);
    for (const auto& p : bar->particles()) {
        EXPECT_GE(p.image->y(), -100);
        EXPECT_LE(p.image->y(), 400 + 100 + 1);
    }

    // Released, it stops moving and leaves the root clock.
    const size_t clocks = engine::rootClock().size();
    const float y = bar->particles()[0].image->y();
    bar->removeFromParent(true);
    EXPECT_EQ(engine::rootClock().size(), clocks - 1);
    app->runFrame(dt);
    EXPECT_EQ(bar->particles()[0].image->y(), y);
}
