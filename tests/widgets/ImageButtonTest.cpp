/*
 * Drives an ImageButton with simulated taps and slides and checks when its callback and its ping
 * sound fire. The first two tests use addButton, whose callback counts into the shared presses
 * field. The other two build their own button because they need control over the callback, the
 * node it listens on or its lifetime.
 */
#include "ImageButton.h"
#include "WidgetFixture.h"
#include "engine/events/TouchEvent.h"

class ImageButtonTest : public WidgetTest {
protected:
    int presses = 0;
    std::shared_ptr<ImageButton> addButton(float x, float y, int margin = 0) {
        auto b = std::make_shared<ImageButton>(
            "home", [this] { ++presses; }, false, margin);
        b->setPosition(x, y);
        stage().addChild(b);
        return b;
    }
};

TEST_F(ImageButtonTest, ASlideOfMoreThanThirtyUnitsIsADragNotAPress) {
    addButton(400, 400);
    struct Case {
        double dx, dy;
        int pressed;
    };
    // The limit is inclusive and applies to the straight-line distance: {18, 24} is exactly 30 and
    // still presses, while {22, 22} is about 31.1 and does not, although neither axis passes 30.
    const Case cases[] = {{0, 0, 1}, {30, 0, 1}, {0, -30, 1}, {18, 24, 1}, {31, 0, 0}, {0, 31, 0}, {22, 22, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // All cases share one button, so the count and the recorded sounds must start afresh for
        // each.
        presses = 0;
        events.clear();
        slide(400, 400, 400 + c.dx, 400 + c.dy);
        EXPECT_EQ(presses, c.pressed);
        EXPECT_EQ(soundsPlayed("snd_ping"), c.pressed);
    }
}

TEST_F(ImageButtonTest, HitAreaGrowsByTheMarginAndVanishesWhenHiddenOrUntouchable) {
    auto b = addButton(400, 400, 30);
    // The button is centred on its position, so its picture ends at 400 + half and the margin of
    // 30 carries the hit area to 430 + half. The two taps fall just either side of that edge.
    const float half = b->image->width() / 2;
    tap(400 + half + 29, 400);
    EXPECT_EQ(presses, 1);
    tap(400 + half + 32, 400);
    EXPECT_EQ(presses, 1);
    b->setTouchable(false);
    tap(400, 400);
    // Touchability is restored before the button is hidden, so each blocked tap has a single
    // cause.
    b->setTouchable(true);
    b->setVisible(false);
    tap(400, 400);
    EXPECT_EQ(presses, 1);
    b->setVisible(true);
    tap(400, 400);
    EXPECT_EQ(presses, 2);
}

TEST_F(ImageButtonTest, ListensOnItsParentPassesItsArgumentAndConsumesTheTouch) {
    auto panel = std::make_shared<engine::Sprite>();
    panel->addChild(std::make_shared<engine::Quad>(600, 600));
    int bubbled = 0;
    stage().addEventListener(engine::Event::TOUCH, [&](engine::Event&) { ++bubbled; });
    std::vector<int> got;
    auto b = std::make_shared<ImageButton>(
        "home", [&](const std::any& arg) { got.push_back(std::any_cast<int>(arg)); }, true, 0, false, std::any(7));
    b->setPosition(50, 50);
    panel->addChild(b);
    stage().addChild(panel);
    tap(500, 500); // far from the picture, but on its parent
    EXPECT_EQ(got, std::vector<int>{7});
    EXPECT_EQ(bubbled, 0);
    b->removeFromParent();
    tap(500, 500); // the old parent no longer presses it
    EXPECT_EQ(got.size(), 1u);

    // Without a callback a press neither sounds nor fails.
    auto silent = std::make_shared<ImageButton>("home");
    silent->setPosition(900, 400);
    stage().addChild(silent);
    events.clear();
    tap(900, 400);
    EXPECT_EQ(soundsPlayed("snd_ping"), 0);
}

TEST_F(ImageButtonTest, ACallbackMayRemoveAndDisposeItsOwnButton) {
    // Declared before it is assigned so that the lambda can capture it by reference and find the
    // finished button at the time of the press.
    std::shared_ptr<ImageButton> b;
    b = std::make_shared<ImageButton>("home", [&] {
        b->removeFromParent(true);
        b.reset();
        // Reads the captured test pointer after the button's owners here have let go, so the
        // closure has to stay alive until it returns.
        ++presses;
    });
    b->setPosition(400, 400);
    stage().addChild(b);
    tap(400, 400);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(stage().numChildren(), 0);
    tap(400, 400);
    EXPECT_EQ(presses, 1);
}
