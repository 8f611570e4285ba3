#include <chrono>
#include <thread>

#include "InterfaceItems/Pause.h"
#include "LevelUiFixture.h"
#include "Panel.h"
#include "SceneData.h"
#include "TextfieldWithFilters.h"
#include "TouchSheet.h"
#include "ZoomDemo.h"

class ZoomDemoTest : public LevelUiTest {
protected:
    std::shared_ptr<Panel> left, right;

    void SetUp() override {
        LevelUiTest::SetUp();
        Globals::stage = app.get();
        SceneData::reset();
        bool ready = false;
        SceneData::loadLevel(0, [&] { ready = true; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!ready && std::chrono::steady_clock::now() < until) {
            app->runFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(ready);
        left = std::make_shared<Panel>(true);
        right = std::make_shared<Panel>(false);
        const float s = 800 / left->panelHeight;
        left->setScale(s);
        right->setScale(s);
        left->setPosition(40 + left->panelWidth * s / 2, 0);
        right->setPosition(left->x() + left->panelWidth * s + 40, 0);
        stage().addChild(left);
        stage().addChild(right);
        left->finalPositionSet(right->innerPanel());
        right->finalPositionSet(left->innerPanel());
    }
    void TearDown() override {
        left.reset();
        right.reset();
        LevelUiTest::TearDown();
        SceneData::reset();
    }
    /// Frames up to `t` seconds after the demonstration started.
    void until(double t) {
        advance(t - elapsed);
        elapsed = t;
    }
    double elapsed = 0;
};

TEST_F(ZoomDemoTest, PinchesDragsAndHandsOverToTheTitlesAfterSevenPointThreeSeconds) {
    const auto& sheet = left->innerPanel();
    const auto& other = right->innerPanel();
    const engine::Point c(sheet->pivotX(), sheet->pivotY());
    const float bx = sheet->x(), by = sheet->y();
    int calls = 0;
    ZoomDemo demo(left, [&] { ++calls; });

    // Fingers on the first panel either side of the centre, the caption on the second one.
    EXPECT_EQ(demo.finger1()->parent(), left.get());
    EXPECT_FLOAT_EQ(demo.finger1()->x(), c.x + 40);
    EXPECT_FLOAT_EQ(demo.finger2()->x(), c.x - 40);
    EXPECT_FLOAT_EQ(demo.finger2()->scaleX(), -1.2f); // the left hand's finger, mirrored
    EXPECT_EQ(demo.caption()->parent(), right.get());
    EXPECT_EQ(demo.caption()->text(), "Use two fingers to zoom\nOne finger to drag");
    until(0.35);
    EXPECT_NEAR(demo.caption()->alpha(), 1, 1e-6);

    // The moves in order: (time after the move's start, step count, zoom, pan offset, second finger).
    struct Sample {
        double t;
        int step;
        float zoom, dx, dy;
        bool secondFinger;
    } samples[] = {
        // Each sampled just before the next move starts (zoom-outs end exactly then).
        {1.85, 1, 2, 0, 0, true},      // zoom-in from 1.0
        {2.48, 2, 1, 0, 0, true},      // zoom-out from 1.9
        {3.35, 3, 2, 0, 0, true},      // zoom-in from 2.5
        {3.98, 4, 2, 50, -200, false}, // move-up from 3.4 (limits not applied)
        {4.58, 5, 2, 0, 0, false},     // move-down from 4.0
        {5.18, 6, 2, 50, -200, false}, // move-up from 4.6
        {5.78, 7, 2, 0, 0, false},     // move-down from 5.2
        {6.45, 8, 1, 0, 0, true},      // the last zoom-out from 5.8
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.t);
        until(s.t);
        EXPECT_EQ(demo.step(), s.step);
        EXPECT_NEAR(sheet->zoom(), s.zoom, 0.02);
        EXPECT_NEAR(other->zoom(), s.zoom, 0.02); // the link makes the second picture follow
        if (s.dx != 0 || s.dy != 0) {
            EXPECT_NEAR(sheet->x(), bx + s.dx, 2);
            EXPECT_NEAR(sheet->y(), by + s.dy, 2);
            EXPECT_NEAR(other->y(), by + s.dy, 2);
        } else if (s.zoom == 1) {
            EXPECT_NEAR(sheet->x(), bx, 2);
            EXPECT_NEAR(sheet->y(), by, 2);
        }
        EXPECT_EQ(demo.finger2()->visible(), s.secondFinger);
    }
    EXPECT_NEAR(demo.caption()->alpha(), 0, 1e-6); // faded at the last zoom-out
    EXPECT_EQ(calls, 0);
    until(7.25);
    EXPECT_EQ(calls, 0);
    until(7.35);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(demo.finger1()->parent(), nullptr);
    EXPECT_EQ(demo.caption()->parent(), nullptr);
    // Both pictures back where they started.
    EXPECT_FLOAT_EQ(sheet->zoom(), 1);
    EXPECT_NEAR(sheet->x(), bx, 0.01);
    EXPECT_NEAR(other->y(), by, 0.01);
    until(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(ZoomDemoTest, PauseFreezesItAndTouchesDoNothingMeanwhile) {
    const auto& sheet = left->innerPanel();
    const float bx = sheet->x();
    int calls = 0;
    {
        ZoomDemo demo(left, [&] { ++calls; }); // the level need not keep it
    }
    auto pause = std::make_shared<Pause>();
    until(1.3);
    const float zoom = sheet->zoom();
    EXPECT_GT(zoom, 1);
    pause->setIsPaused(true);
    advance(5);
    EXPECT_EQ(sheet->zoom(), zoom);

    // A drag on the sheet during the demonstration moves nothing.
    pause->setIsPaused(false);
    until(4.3);
    const float y = sheet->y();
    finger(engine::FingerPhase::Began, 300, 400);
    finger(engine::FingerPhase::Moved, 350, 300);
    EXPECT_NEAR(sheet->y() - y, 0, 60); // only the scripted move, about 1/60 s of it
    finger(engine::FingerPhase::Ended, 350, 300);
    elapsed += 3.0 / 60;
    until(7.4);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(sheet->x(), bx, 0.01);
}
