#include "Cauldron.h"
#include "InterfaceItems/Pause.h"
#include "LevelUiFixture.h"

class CauldronTest : public LevelUiTest {
protected:
    std::shared_ptr<engine::Sprite> scene = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Quad> below = std::make_shared<engine::Quad>(10, 10);
    int calls = 0;

    CauldronPtr addCauldron() {
        stage().addChild(scene);
        scene->addChild(below);
        auto c = std::make_shared<Cauldron>([this] { ++calls; });
        scene->addChild(c);
        return c;
    }
    /// Runs the sequence up to `t` seconds after the cauldron was added.
    void until(double t) {
        advance(t - elapsed);
        elapsed = t;
    }
    double elapsed = 0;
};

TEST_F(CauldronTest, RisesDarkensShakesReleasesTheBeamAndLeavesAfterFourSeconds) {
    Cauldron::available = true;
    auto c = addCauldron();
    EXPECT_FALSE(Cauldron::available);
    // The darkening sits directly beneath the cauldron, over the whole screen.
    ASSERT_TRUE(c->fade());
    EXPECT_EQ(scene->getChildIndex(c->fade().get()), scene->getChildIndex(c.get()) - 1);
    EXPECT_EQ(c->fade()->color(), 0x004646u);
    EXPECT_FLOAT_EQ(c->fade()->quadWidth(), 1280);
    EXPECT_GT(c->y(), 800); // starts below the screen
    EXPECT_FLOAT_EQ(c->x(), 640);
    EXPECT_NEAR(c->back()->width(), 300, 0.5);
    EXPECT_NEAR(c->front()->width(), 300, 0.5);
    EXPECT_EQ(c->caption()->text(), "CAULDRON\nOF WISDOM");
    // Beam between the back and the front of the cauldron, hidden by its mask below it.
    EXPECT_LT(c->getChildIndex(c->back().get()), c->getChildIndex(c->beam().get()));
    EXPECT_LT(c->getChildIndex(c->beam().get()), c->getChildIndex(c->front().get()));
    EXPECT_FLOAT_EQ(c->beamMask()->y(), 800);

    until(1.0);
    EXPECT_NEAR(c->y(), 350, 0.5);
    until(1.2);
    EXPECT_FLOAT_EQ(c->caption()->scaleX(), 1);
    EXPECT_EQ(c->back()->x(), 0); // no shaking yet

    bool shook = false;
    for (int i = 0; i < 30; ++i) {
        until(1.55 + i / 60.0);
        for (const auto& img : {c->back(), c->front()}) {
            shook = shook || img->x() != 0 || img->y() != 0;
            EXPECT_GE(img->x(), -3);
            EXPECT_LT(img->x(), 3);
        }
    }
    EXPECT_TRUE(shook);
    EXPECT_NEAR(c->fade()->alpha(), 0.4, 0.01);
    EXPECT_EQ(soundsPlayed("snd_magic2"), 0);

    until(2.65);
    EXPECT_EQ(c->back()->x(), 0);
    EXPECT_EQ(c->front()->y(), 0);
    ASSERT_EQ(soundsPlayed("snd_magic2"), 1);
    EXPECT_EQ(eventsOf("sound").back().value("volume", 0.0), 2);
    EXPECT_FLOAT_EQ(c->beamMask()->y(), 0);
    EXPECT_NEAR(c->fade()->alpha(), 0, 0.01);
    EXPECT_NEAR(c->caption()->scaleX(), 0, 1e-4);
    until(3.0);
    EXPECT_NEAR(c->beam()->alpha(), 1, 0.01);
    EXPECT_NEAR(c->x(), 640, 0.5); // still in place until the slide

    until(3.4);
    EXPECT_EQ(c->fade()->parent(), nullptr); // the darkening is gone by 3.3 s
    until(3.99);
    EXPECT_LT(c->x(), -100); // sliding out towards x = -(its width)
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(c->parent(), scene.get());
    until(4.05);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_FALSE(Cauldron::available); // the sweep is not over yet: the level says when
    until(6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->numChildren(), 1);
}

TEST_F(CauldronTest, PauseFreezesTheSequenceAndLeavingTheLevelDropsIt) {
    auto pause = std::make_shared<Pause>();
    stage().addChild(pause);
    auto c = addCauldron();
    until(1.0);
    pause->setIsPaused(true);
    advance(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(c->parent(), scene.get());
    pause->setIsPaused(false);
    until(4.1);
    EXPECT_EQ(calls, 1);

    // A scene switch purges the shared clock: a cauldron torn down with its level never calls back.
    calls = 0;
    elapsed = 0;
    auto second = std::make_shared<Cauldron>([this] { ++calls; });
    scene->addChild(second);
    until(2.0);
    Main::juggler->purge();
    scene->removeFromParent(true);
    advance(5);
    EXPECT_EQ(calls, 0);
}
