/*
 * Exercises MenuButton and Window with separate presses, releases and clock steps, so that a test
 * can look at a button halfway through its squeeze. The window tests check positions measured from
 * the window's centre, then what clearing removes and what opening and closing record. The
 * fixture's stage listener counts the touches that no widget consumed.
 */
#include "Overlays/Window.h"
#include "MenuButton.h"
#include "SharedClockFixture.h"

class WindowTest : public SharedClockTest {
protected:
    int bubbled = 0;
    void SetUp() override {
        SharedClockTest::SetUp();
        stage().addEventListener(engine::Event::TOUCH, [this](engine::Event&) { ++bubbled; });
    }
    void press(double x, double y) { finger(engine::FingerPhase::Began, x, y); }
    void release(double x, double y) { finger(engine::FingerPhase::Ended, x, y); }
};

TEST_F(WindowTest, MenuButtonActsAtThePressAfterItsSqueezeAndADisabledOneDoesNothing) {
    int calls = 0;
    auto button = std::make_shared<MenuButton>(
        "play", [&] { ++calls; }, 60);
    button->setPosition(640, 400);
    stage().addChild(button);
    EXPECT_EQ(button->text(), "PLAY");
    // The 60 passed above gives a field one and a half times as high.
    EXPECT_FLOAT_EQ(button->fieldHeight(), 90);
    EXPECT_EQ(button->format().font, "font1_0");

    press(640, 400);
    EXPECT_EQ(soundsPlayed("snd_ping"), 1);
    advance(0.1);
    EXPECT_LT(button->scaleX(), 0.95f);
    EXPECT_EQ(calls, 0);
    // 0.22 s have now passed since the press. The callback was still outstanding at 0.1 s, so the
    // squeeze ends somewhere between the two.
    advance(0.12);
    EXPECT_EQ(calls, 1); // before the finger lifts
    EXPECT_FLOAT_EQ(button->scaleX(), 1);
    release(640, 400);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bubbled, 0);

    button->enabled = false;
    events.clear();
    press(640, 400);
    // Longer than a whole squeeze, so a callback that was merely delayed would show up too.
    advance(0.3);
    release(640, 400);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(soundsPlayed("snd_ping"), 0);
    EXPECT_FLOAT_EQ(button->scaleX(), 1);
    EXPECT_EQ(bubbled, 0); // touches are swallowed all the same
}

TEST_F(WindowTest, OnlyPauseMenuButtonsWorkWhileTheSharedClockIsDetached) {
    int normal = 0, inPause = 0;
    auto a = std::make_shared<MenuButton>(
        "Menu", [&] { ++normal; }, 60);
    auto b = std::make_shared<MenuButton>(
        "Resume", [&] { ++inPause; }, 60, "", true);
    a->setPosition(300, 300);
    b->setPosition(300, 500);
    stage().addChild(a);
    stage().addChild(b);
    // From here the plain button's tap brings no callback, while the button built with the final
    // true still gets its own.
    detachSharedClock();
    tap(300, 300);
    tap(300, 500);
    advance(0.5);
    EXPECT_EQ(normal, 0);
    EXPECT_EQ(inPause, 1);
    // Two quick presses run two squeezes and call back twice.
    tap(300, 500);
    // Shorter than a squeeze, so the second tap arrives while the first is still running. Both
    // must count: 1 + 2 = 3.
    advance(0.05);
    tap(300, 500);
    advance(0.5);
    EXPECT_EQ(inPause, 3);
    // In Unicode ÷ sits among the accented small letters, 32 above ×, so shifting that whole range
    // to capitals would wrongly turn it into ×.
    EXPECT_EQ(MenuButton::toUpperCase("sí, él añade ÷"), "SÍ, ÉL AÑADE ÷");
}

TEST_F(WindowTest, FrameInnerPanelButtonsAndClear) {
    // Must be set before the window is built, or "open_quit" would be missing from the states read
    // at the end.
    Globals::globalErrorHandler = std::make_shared<GlobalErrorHandler>([] { return int64_t(0); });
    auto w = std::make_shared<Window>(800, 600, "quit");
    const auto inner = w->innerWindowRect();
    // The origin is the window's centre and the frame takes 15 from each side: 800 / 2 - 15 = 385
    // and 800 - 30 = 770.
    EXPECT_NEAR(inner.x, -385, 0.01);
    EXPECT_NEAR(inner.y, -285, 0.01);
    EXPECT_NEAR(inner.width, 770, 0.01);
    EXPECT_NEAR(inner.height, 570, 0.01);
    EXPECT_NEAR(w->getChildAt(0)->bounds().width, 800, 0.01);

    auto two = w->addBasicButtons({{"no", [] {}}, {"yes", [] {}}});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->name(), "button0");
    EXPECT_EQ(two[1]->name(), "button1");
    // Two buttons share the inner width of 770, each 385 wide and centred in its half at -192.5
    // and 192.5.
    EXPECT_FLOAT_EQ(two[0]->x(), -770 / 4.0f);
    EXPECT_FLOAT_EQ(two[1]->x(), 770 / 4.0f);
    EXPECT_FLOAT_EQ(two[0]->y(), 285 - 75 + 15);
    EXPECT_FLOAT_EQ(two[0]->fieldWidth(), 385);
    w->disableButton(1);
    w->disableButton(5); // no such button: nothing happens
    EXPECT_TRUE(two[0]->enabled);
    EXPECT_FALSE(two[1]->enabled);
    auto text = w->addBasicTextField("A rather long question that has to shrink to fit into its box", 150, 100);
    EXPECT_FLOAT_EQ(text->fieldWidth(), 740);
    EXPECT_TRUE(text->autoScale());
    // Two buttons, the text and the two children that belong to the window itself; clear() leaves
    // just those last two.
    EXPECT_EQ(w->numChildren(), 5);

    w->clear();
    EXPECT_EQ(w->numChildren(), 2);
    EXPECT_TRUE(two[0]->isDisposed());
    auto one = w->addBasicButtons({{"close", [] {}}});
    EXPECT_FLOAT_EQ(one[0]->x(), 0);

    auto opened = eventsOf("window");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["action"], "open");
    w->dispose();
    // The second call must add nothing: one open and one close are expected in both the events and
    // the states.
    w->dispose();
    auto all = eventsOf("window");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]["action"], "close");
    EXPECT_EQ(all[1]["name"], "quit");
    const auto& states = Globals::globalErrorHandler->states();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].name, "open_quit");
    EXPECT_EQ(states[1].name, "close_quit");
}

TEST_F(WindowTest, MenuItemsStandOneRowAndATenthApartAndAGapIsOneRow) {
    auto w = std::make_shared<Window>(800, 700, "heart");
    // Works out at -335 + 65 + 10 = -260. Rows are 65 high and follow each other at 65 * 1.1 =
    // 71.5, so the later entries stand at -123.5 and -52.
    const float top = -(670 / 2.0f) + 65 + 10;
    auto made = w->addBasicMenuItems(
        {{"Rate", [] {}, "rate"}, {"", {}, ""}, {"Share", [] {}, ""}, {"Mail", [] {}, "mail"}}, 10);
    // The entry with an empty caption makes no button and only takes up its 65 of space.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_FLOAT_EQ(made[0]->y(), top);
    EXPECT_FLOAT_EQ(made[1]->y(), top + 71.5f + 65);
    EXPECT_FLOAT_EQ(made[2]->y(), top + 71.5f + 65 + 71.5f);
    EXPECT_FLOAT_EQ(made[0]->fieldWidth(), 770);
    EXPECT_FLOAT_EQ(made[0]->x(), 0);
    // The icons: 52 high, left of their caption, on the entry's line.
    int icons = 0;
    for (const auto& child : w->children()) {
        auto icon = std::dynamic_pointer_cast<engine::Image>(child);
        if (!icon) continue;
        ++icons;
        EXPECT_NEAR(icon->height(), 52, 0.01);
        // "Share" names no icon, so the second icon found belongs to the third button. This relies
        // on the children keeping the order of the entries.
        const MenuButtonPtr& owner = icons == 1 ? made[0] : made[2];
        EXPECT_FLOAT_EQ(icon->y(), owner->y());
        EXPECT_NEAR(icon->x(), -(owner->textBounds().width / 2) - icon->width() / 2 - 20, 0.01);
    }
    EXPECT_EQ(icons, 2);
}
