#include <cmath>

#include "PachinkoFixture.h"
#include "Scenes/Pachinko/BezierSegment.h"

namespace {

TEST_F(PachinkoTest, BezierRunsFromStartToEndThroughTheCubic) {
    BezierSegment bs({0, 0}, {0, -800}, {400, 400}, {800, 0});
    EXPECT_FLOAT_EQ(bs.getValue(0.5).x, 250);
    EXPECT_FLOAT_EQ(bs.getValue(0.5).y, -150);
    EXPECT_FLOAT_EQ(bs.getValue(0).y, 0);
    EXPECT_FLOAT_EQ(bs.getValue(1).x, 800);
    // Against the Bernstein form at an uneven parameter.
    double t = 0.3, u = 1 - t;
    double y = 3 * u * u * t * -800 + 3 * u * t * t * 400;
    EXPECT_NEAR(bs.getValue(t).y, y, 1e-3);
}

TEST_F(PachinkoTest, BatFliesUpThenOutOverAnEdgeAndGoesIdle) {
    const float left = Pachinko::tableX + 170, right = Pachinko::tableX + 900;
    for (int flight = 0; flight < 30; ++flight) {
        SCOPED_TRACE(flight);
        auto bat = Bat::create();
        ASSERT_TRUE(bat);
        EXPECT_FALSE(bat->visible());
        bat->start({Pachinko::tableX + 870, 740});
        EXPECT_TRUE(bat->visible());
        EXPECT_FALSE(bat->ready());
        EXPECT_GE(bat->scaleX(), 0.6f);
        EXPECT_LT(bat->scaleX(), 0.9f);
        BezierSegment path = bat->path();
        float scale = bat->scaleX();
        // Leaving the launcher straight upwards, the picture facing up.
        Main::juggler->advanceTime(0.05);
        EXPECT_LT(bat->y(), 740);
        EXPECT_NEAR(std::remainder(bat->rotation(), 2 * M_PI), 0, 0.15);
        // A second start mid-flight changes nothing.
        bat->start({0, 0});
        EXPECT_EQ(bat->path().d.x, path.d.x);
        EXPECT_EQ(bat->scaleX(), scale);
        // The exit lies on an edge of the table.
        const auto d = path.d;
        bool onEdge = (d.y == 0 || d.y == 800 || d.x == left || d.x == right) && d.x >= left && d.x <= right &&
                      d.y >= 0 && d.y <= 800;
        EXPECT_TRUE(onEdge) << d.x << "," << d.y;
        // Still flying just before two seconds, idle again by four.
        Main::juggler->advanceTime(1.9);
        EXPECT_FALSE(bat->ready());
        Main::juggler->advanceTime(2.1);
        EXPECT_TRUE(bat->ready());
        EXPECT_FALSE(bat->visible());
        EXPECT_FLOAT_EQ(bat->y(), -1000);
        EXPECT_EQ(bat->t(), 1.0);
        EXPECT_FALSE(Main::juggler->contains(bat.get()));
    }
}

TEST_F(PachinkoTest, FlyingBatFlapsAndFacesItsWay) {
    auto bat = Bat::create();
    bat->start({600, 700});
    int frame = bat->currentFrame();
    bool flapped = false;
    for (int i = 0; i < 30; ++i) {
        float x = bat->x(), y = bat->y();
        Main::juggler->advanceTime(1.0 / 30);
        flapped |= bat->currentFrame() != frame;
        float expected = std::atan2(bat->y() - y, bat->x() - x) + M_PI / 2;
        EXPECT_NEAR(std::remainder(bat->rotation() - expected, 2 * M_PI), 0, 1e-3);
    }
    EXPECT_TRUE(flapped);
}

TEST_F(PachinkoTest, NoBatWithoutItsFrames) {
    Pachinko::assets = std::make_shared<engine::AssetManager>();
    EXPECT_FALSE(Bat::create());
}

} // namespace
