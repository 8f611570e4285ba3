#include <cmath>
#include <set>

#include "DisplayHelper.h"
#include "MenuButton.h"
#include "PachinkoFixture.h"
#include "Scenes/Pachinko/Arrows.h"
#include "Scenes/Pachinko/Window.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"

namespace {

TEST_F(PachinkoTest, ArrowsNarrowDownwardsAndLightOneAtATimeRunningDown) {
    auto arrows = std::make_shared<Arrows>();
    ASSERT_EQ(arrows->numChildren(), 7);
    EXPECT_FALSE(arrows->visible());
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(arrows->getChildAt(i)->y(), 20.0f * i);
        EXPECT_NEAR(arrows->getChildAt(i)->scaleX(), 1.7 - 0.15 * i, 1e-6);
    }
    arrows->start();
    EXPECT_TRUE(arrows->visible());
    std::vector<int> lit;
    for (int step = 0; step < 16; ++step) {
        int visible = 0;
        for (int i = 0; i < 7; ++i) visible += arrows->getChildAt(i)->visible();
        EXPECT_EQ(visible, 1);
        lit.push_back(arrows->litArrow());
        EXPECT_TRUE(arrows->getChildAt(arrows->litArrow())->visible());
        Main::juggler->advanceTime(0.05);
    }
    // Down the column and round again: 1, 2, … 6, 0, 1, …
    for (size_t i = 1; i < lit.size(); ++i) EXPECT_EQ(lit[i], (lit[i - 1] + 1) % 7);
    // Gone with its owner: the clock lets go of it.
    std::weak_ptr<Arrows> weak = arrows;
    arrows.reset();
    Main::juggler->advanceTime(0.2);
    EXPECT_TRUE(weak.expired());
}

TEST_F(PachinkoTest, BoomBurstsOnceAndLeavesNothingBehind) {
    auto holder = std::make_shared<engine::Sprite>();
    std::weak_ptr<SelfDestroyingBoom> weak;
    {
        auto boom = SelfDestroyingBoom::create(300, 200);
        ASSERT_TRUE(boom);
        holder->addChild(boom);
        weak = boom;
        EXPECT_FLOAT_EQ(boom->x(), 300);
        EXPECT_FLOAT_EQ(boom->pivotX(), boom->quadWidth() / 2);
    }
    int frames = Pachinko::assets->getTextures("boom/boom").size();
    advance(frames / 30.0 - 0.05);
    EXPECT_EQ(holder->numChildren(), 1);
    advance(0.1);
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(Main::juggler->size(), 0u);
}

TEST_F(PachinkoTest, CauldronsBubbleOutOfStep) {
    std::set<int> frames;
    std::vector<std::shared_ptr<CauldronBubbles>> pots;
    for (int i = 0; i < 3; ++i) pots.push_back(CauldronBubbles::create());
    for (auto& p : pots) {
        ASSERT_TRUE(p);
        EXPECT_FLOAT_EQ(p->pivotY(), p->quadHeight());
        frames.insert(p->currentFrame());
    }
    EXPECT_GT(frames.size(), 1u);
    int before = pots[0]->currentFrame();
    advance(0.1);
    EXPECT_NE(pots[0]->currentFrame(), before);
    Pachinko::assets = std::make_shared<engine::AssetManager>();
    CauldronBubbles::cleanTextures();
    EXPECT_FALSE(CauldronBubbles::create());
}

class ScrollTest : public PachinkoTest {
protected:
    static void SetUpTestSuite() {
        PachinkoTest::SetUpTestSuite();
        DisplayHelper::registerFonts();
    }
};

TEST_F(ScrollTest, ScrollDropsInUnrollsAndClipsTheParchmentAboveTheRoll) {
    auto scroll = pachinko::Window::create("pstart");
    EXPECT_EQ(scroll->name(), "pstart");
    EXPECT_FLOAT_EQ(scroll->x(), Globals::gameWidth / 2.0f);
    EXPECT_FLOAT_EQ(scroll->y(), 1500);
    EXPECT_EQ(scroll->scroll(), 0);

    struct Case {
        double s, rollY, rollTurn, clipBottom;
    };
    for (Case c : {Case{0, -310, 0.05, -110}, Case{0.5, -155, 0.025, 45}, Case{1, 0, 0, 200}}) {
        scroll->setScroll(c.s);
        EXPECT_NEAR(scroll->lowerScroll()->y(), c.rollY, 1e-4);
        EXPECT_NEAR(scroll->lowerScroll()->rotation(), c.rollTurn, 1e-6);
        EXPECT_NEAR(scroll->clipRect().bottom(), c.clipBottom, 1e-3);
    }
    scroll->setScroll(0);
    advance(0.95);
    EXPECT_FLOAT_EQ(scroll->y(), 1500); // still waiting
    advance(1.1);
    EXPECT_NEAR(scroll->y(), 490, 1e-3);
    advance(1.0);
    EXPECT_NEAR(scroll->scroll(), 1, 1e-9);
    EXPECT_EQ(scroll->innerWindowRect().width, scroll->clipRect().width - 100);
    EXPECT_EQ(scroll->innerWindowRect().x, scroll->clipRect().x);
}

TEST_F(ScrollTest, ATouchOnTheScrollDuringItsEntranceClosesItOnce) {
    auto stageRoot = std::make_shared<engine::Sprite>();
    app->stage().addChild(stageRoot);
    auto scroll = pachinko::Window::create("pend");
    stageRoot->addChild(scroll);
    int closed = 0;
    scroll->closeOnTouch([&] { ++closed; });
    advance(1.5); // dropping in
    ASSERT_LT(scroll->y(), 800);
    float yBefore = scroll->y();
    // A touch beside the scroll does nothing.
    app->injectFinger({0, engine::FingerPhase::Began, 5, 5});
    app->injectFinger({0, engine::FingerPhase::Ended, 5, 5});
    app->runFrame(1.0 / 60);
    EXPECT_FALSE(scroll->closing());
    auto centre = scroll->getBounds(&app->stage()).center();
    app->injectFinger({0, engine::FingerPhase::Began, static_cast<double>(centre.x),
                       static_cast<double>(std::min(centre.y, 790.0f))});
    app->runFrame(1.0 / 60);
    app->injectFinger({0, engine::FingerPhase::Ended, static_cast<double>(centre.x),
                       static_cast<double>(std::min(centre.y, 790.0f))});
    app->runFrame(1.0 / 60);
    ASSERT_TRUE(scroll->closing());
    scroll->close([&] { closed += 100; }); // ignored while closing
    std::weak_ptr<pachinko::Window> weak = scroll;
    scroll.reset();
    advance(0.7);
    EXPECT_EQ(closed, 0);
    advance(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(stageRoot->numChildren(), 0);
    (void)yBefore;
}

TEST_F(ScrollTest, ScrollTextIsCentredInTheParchment) {
    auto scroll = pachinko::Window::create("pstart");
    auto text = scroll->addBasicTextField("Drop the balls into the cauldrons!", 120, -60);
    EXPECT_FLOAT_EQ(text->fieldWidth(), scroll->innerWindowRect().width - 30);
    EXPECT_FLOAT_EQ(text->y(), -60);
    EXPECT_EQ(text->format().font, "Qokijo");
    EXPECT_EQ(text->format().color, 0x774700u);
    EXPECT_TRUE(text->autoScale());
}

} // namespace

namespace {

std::vector<std::shared_ptr<MenuButton>> buttonsOf(const engine::DisplayObjectContainer& c) {
    std::vector<std::shared_ptr<MenuButton>> out;
    for (int i = 0; i < c.numChildren(); ++i) {
        if (auto b = std::dynamic_pointer_cast<MenuButton>(c.getChildAt(i))) out.push_back(b);
        if (auto inner = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(c.getChildAt(i))) {
            auto more = buttonsOf(*inner);
            out.insert(out.end(), more.begin(), more.end());
        }
    }
    return out;
}

TEST_F(ScrollTest, ButtonsShareTheInnerWidth) {
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        auto scroll = pachinko::Window::create("pend");
        int pressed = -1;
        std::vector<std::pair<std::string, pachinko::Window::Callback>> list;
        for (int i = 0; i < count; ++i) list.push_back({"b" + std::to_string(i), [&pressed, i] { pressed = i; }});
        scroll->addBasicButtons(list);
        auto buttons = buttonsOf(*scroll);
        ASSERT_EQ(static_cast<int>(buttons.size()), count);
        float w = scroll->innerWindowRect().width;
        for (int i = 0; i < count; ++i) {
            EXPECT_FLOAT_EQ(buttons[i]->x(), count == 1 ? 0 : -w / 4 + i * w / 2);
            EXPECT_FLOAT_EQ(buttons[i]->y(), scroll->innerWindowRect().bottom() - 125);
            EXPECT_FLOAT_EQ(buttons[i]->fieldWidth(), w / 2);
        }
    }
}

} // namespace
