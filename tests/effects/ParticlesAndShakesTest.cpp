// Burst stars, the screen shake, the object shake, spinning hearts and streaming heart particles.
#include <cmath>
#include <numbers>
#include <set>

#include "EffectsFixture.h"
#include "SelfDestroyingHeartParticle2.h"
#include "ShakeObject.h"

using engine::Sprite;

TEST_F(EffectsTest, StarPoolHandsOutInTurnAndWrapsAfterForty) {
    StarParticlePool::init();
    const auto& stars = StarParticlePool::particles();
    ASSERT_EQ(stars.size(), 40u);
    EXPECT_EQ(stars[0]->name(), "starparticle");
    EXPECT_FALSE(stars[0]->touchable());

    auto box = std::make_shared<Sprite>();
    stage().addChild(box);
    std::set<StarParticle*> handedOut;
    std::shared_ptr<StarParticle> first;
    for (int i = 0; i < 40; ++i) {
        auto s = StarParticlePool::getParticle(100, 100);
        if (i == 0) first = s;
        box->addChild(s);
        handedOut.insert(s.get());
    }
    EXPECT_EQ(first, stars[1]); // the cursor moves before it hands out
    EXPECT_EQ(handedOut.size(), 40u);
    // The 41st star in the same moment is the first one again, restarted from the new place.
    auto again = StarParticlePool::getParticle(600, 500);
    EXPECT_EQ(again, first);
    EXPECT_GE(again->x(), 600);
    EXPECT_LE(again->x(), 620);
    EXPECT_EQ(box->numChildren(), 40);
}

TEST_F(EffectsTest, StarFlightStartsBesideThePointFliesOutAndLeaves) {
    StarParticlePool::init();
    auto box = std::make_shared<Sprite>();
    stage().addChild(box);

    for (int i = 0; i < 20; ++i) {
        auto s = StarParticlePool::getParticle(300, 200);
        EXPECT_GE(s->x(), 300);
        EXPECT_LT(s->x(), 320);
        EXPECT_GE(s->y(), 200);
        EXPECT_LT(s->y(), 220);
        EXPECT_GE(s->lifetime(), 1);
        EXPECT_LT(s->lifetime(), 3);
        EXPECT_GE(s->fps(), 5);
        EXPECT_LT(s->fps(), 15);
    }
    // Straight down: cos(π/2) = 0 keeps the start on the point's x, and the flight keeps it there.
    auto down = StarParticlePool::getParticle(300, 200, 2, 1, std::numbers::pi / 2);
    box->addChild(down);
    EXPECT_NEAR(down->x(), 300, 1e-3);
    EXPECT_NEAR(down->y(), 200, 1e-3);
    EXPECT_GE(down->lifetime(), 2);
    advance(down->lifetime() / 2);
    EXPECT_NEAR(down->x(), 300, 1e-3);
    EXPECT_GT(down->y(), 250);
    EXPECT_LT(down->scale(), 1);
    advance(down->lifetime() / 2 + 0.1);
    EXPECT_EQ(down->parent(), nullptr);
    EXPECT_NEAR(down->y(), 200 + 100, 100 + 1e-3); // 100 to 200 units below
    EXPECT_GE(down->y(), 300 - 1e-3);
    EXPECT_FLOAT_EQ(down->scale(), 0);
}

TEST_F(EffectsTest, StarsFlyAgainAfterTheirContainerWasDisposed) {
    StarParticlePool::init();
    auto box = std::make_shared<Sprite>();
    stage().addChild(box);
    for (int i = 0; i < 40; ++i) box->addChild(StarParticlePool::getParticle(100, 100));
    box->removeFromParent(true); // a scene switch disposes everything in it
    Main::juggler->purge();
    for (const auto& s : StarParticlePool::particles()) EXPECT_TRUE(s->isDisposed());

    auto next = std::make_shared<Sprite>();
    stage().addChild(next);
    std::set<StarParticle*> seen;
    for (int i = 0; i < 40; ++i) {
        auto s = StarParticlePool::getParticle(500, 400);
        next->addChild(s);
        seen.insert(s.get());
    }
    EXPECT_EQ(seen.size(), 40u);
    EXPECT_EQ(box->numChildren(), 0);
    for (const auto& s : StarParticlePool::particles()) EXPECT_TRUE(seen.count(s.get()));
    float y0 = StarParticlePool::particles()[7]->y();
    float x0 = StarParticlePool::particles()[7]->x();
    advance(0.5);
    const auto& s7 = StarParticlePool::particles()[7];
    EXPECT_GT(std::hypot(s7->x() - x0, s7->y() - y0), 10); // flying, not frozen
    advance(3.1);
    EXPECT_EQ(next->numChildren(), 0); // every one landed and left
}

TEST_F(EffectsTest, StarPoolBeforeInitIsAnError) {
    EXPECT_THROW(StarParticlePool::getParticle(0, 0), std::logic_error);
}

TEST_F(EffectsTest, AShakenRootThatIsGoneIsLeftAlone) {
    auto root = std::make_shared<Sprite>();
    stage().addChild(root);
    EffectsHost::setScreenRoot(root.get());
    Shake::start(0.5);
    advance(0.1);
    root->removeFromParent(true);
    root.reset();
    EXPECT_EQ(EffectsHost::screenRoot(), nullptr);
    advance(0.2); // the shake runs on with nothing to move
    Shake::stop();
    EXPECT_FALSE(Shake::isShaking());
}

TEST_F(EffectsTest, ScreenShakeJiggesTheRootAndPutsItBackAtTheOrigin) {
    auto root = std::make_shared<Sprite>();
    stage().addChild(root);
    EffectsHost::setScreenRoot(root.get());

    Shake::start(0.5);
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        advance(1.0 / 60);
        EXPECT_LE(std::abs(root->x()), 4);
        EXPECT_LE(std::abs(root->y()), 4);
        moved = moved || root->x() != 0 || root->y() != 0;
    }
    EXPECT_TRUE(moved);
    advance(0.3);
    EXPECT_FALSE(Shake::isShaking());
    EXPECT_EQ(root->x(), 0);
    EXPECT_EQ(root->y(), 0);

    // A second start during a shake counts the new duration from the second call.
    Shake::start(0.5, 20);
    advance(0.3);
    Shake::start(0.5, 20);
    advance(0.4);
    EXPECT_TRUE(Shake::isShaking());
    EXPECT_LE(std::abs(root->x()), 10);
    advance(0.2);
    EXPECT_FALSE(Shake::isShaking());
    EXPECT_EQ(root->x(), 0);
    EXPECT_EQ(root->y(), 0);

    // Stopping early puts the root back too, and so does a scene switch purging the shared clock.
    Shake::start(5);
    advance(0.1);
    Shake::stop();
    EXPECT_EQ(root->x(), 0);
    EXPECT_EQ(root->y(), 0);
    Shake::start(5, 40);
    advance(0.1);
    ASSERT_TRUE(root->x() != 0 || root->y() != 0);
    Main::juggler->purge();
    advance(0.1);
    EXPECT_FALSE(Shake::isShaking());
    EXPECT_EQ(root->x(), 0);
    EXPECT_EQ(root->y(), 0);
    Shake::start(0.2); // and the next shake runs as usual
    advance(0.1);
    EXPECT_TRUE(Shake::isShaking());
}

TEST_F(EffectsTest, ObjectShakeStaysNearAndReturnsExactly) {
    auto gift = std::make_shared<Sprite>();
    gift->addChild(std::make_shared<engine::Quad>(50, 50));
    gift->setPosition(100, 50);
    gift->setRotation(0.3f);
    stage().addChild(gift);

    ShakeObject(gift, 1.5, 5, 0.1); // NOLINT(bugprone-unused-raii): nobody keeps the shake
    bool turned = false;
    for (int i = 0; i < 60; ++i) {
        advance(1.0 / 60);
        EXPECT_NEAR(gift->x(), 100, 5 + 1e-4);
        EXPECT_NEAR(gift->y(), 50, 5 + 1e-4);
        EXPECT_LE(std::abs(gift->rotation()), 0.1 + 1e-6); // around zero, not around 0.3
        turned = turned || gift->rotation() != 0.3f;
    }
    EXPECT_TRUE(turned);
    advance(0.6);
    EXPECT_EQ(gift->x(), 100);
    EXPECT_EQ(gift->y(), 50);
    EXPECT_FLOAT_EQ(gift->rotation(), 0.3f);
    EXPECT_FALSE(gift->hasEventListener(engine::Event::ENTER_FRAME));

    // An object that goes away during its shake takes the shake with it.
    auto doomed = std::make_shared<Sprite>();
    stage().addChild(doomed);
    ShakeObject(doomed, 1, 5); // NOLINT(bugprone-unused-raii): the shake keeps itself
    advance(0.1);
    doomed->removeFromParent(true);
    doomed.reset();
    advance(1.2);
}

TEST_F(EffectsTest, HeartModes) {
    auto still = std::make_shared<SpinningHeart>();
    stage().addChild(still);
    EXPECT_EQ(still->mode(), SpinningHeart::MODE_STATIC);
    EXPECT_FALSE(still->touchable());
    EXPECT_EQ(still->currentFrame(), SpinningHeart::STATIC_FRAME);
    advance(1);
    EXPECT_EQ(still->currentFrame(), SpinningHeart::STATIC_FRAME);

    auto spinner = std::make_shared<SpinningHeart>(SpinningHeart::MODE_SPINNING);
    std::set<int> frames;
    for (int i = 0; i < 60; ++i) {
        advance(1.0 / 60);
        frames.insert(spinner->currentFrame());
    }
    EXPECT_GT(frames.size(), 10u); // on the root clock, not the shared one
    spinner->setMode(SpinningHeart::MODE_STATIC);
    EXPECT_EQ(spinner->currentFrame(), SpinningHeart::STATIC_FRAME);
    advance(0.5);
    EXPECT_EQ(spinner->currentFrame(), SpinningHeart::STATIC_FRAME);

    // Purging the shared clock (a scene switch) does not stop a spinning heart.
    spinner->setMode(SpinningHeart::MODE_SPINNING);
    Main::juggler->purge();
    const int before = spinner->currentFrame();
    advance(0.1);
    EXPECT_NE(spinner->currentFrame(), before);

    // Disposing stops it for good.
    spinner->dispose();
    const int frozen = spinner->currentFrame();
    advance(0.5);
    EXPECT_EQ(spinner->currentFrame(), frozen);
}

TEST_F(EffectsTest, IntermittentHeartRestsTurnsAndRestsAgain) {
    auto heart = std::make_shared<SpinningHeart>(SpinningHeart::MODE_INTERMITTENT);
    EXPECT_EQ(heart->currentFrame(), SpinningHeart::STATIC_FRAME);
    advance(0.9);
    EXPECT_EQ(heart->currentFrame(), SpinningHeart::STATIC_FRAME); // the wait is at least 1 s
    bool turned = false, restedAgain = false;
    int restFrames = 0;
    for (int i = 0; i < 60 * 30 && !restedAgain; ++i) {
        advance(1.0 / 60);
        if (heart->currentFrame() != SpinningHeart::STATIC_FRAME) {
            turned = true;
            restFrames = 0;
        } else if (turned && ++restFrames > 30) {
            restedAgain = true;
        }
    }
    EXPECT_TRUE(turned);
    EXPECT_TRUE(restedAgain);

    // A disposed heart never starts turning again, pending wait or not.
    auto idle = std::make_shared<SpinningHeart>(SpinningHeart::MODE_INTERMITTENT);
    idle->dispose();
    advance(5);
    EXPECT_EQ(idle->currentFrame(), SpinningHeart::STATIC_FRAME);
    EXPECT_FALSE(idle->isPlaying());
}

TEST_F(EffectsTest, HeartParticlesStreamOutFromTheRingAndDestroyThemselves) {
    auto window = std::make_shared<Sprite>();
    stage().addChild(window);
    std::vector<std::weak_ptr<SelfDestroyingHeartParticle2>> hearts;
    for (int i = 0; i < 30; ++i) {
        auto h = std::make_shared<SelfDestroyingHeartParticle2>(800);
        window->addChild(h);
        hearts.push_back(h);
        EXPECT_NEAR(std::hypot(h->x(), h->y()), 200, 1e-3);
        EXPECT_GE(h->speed(), 150);
        EXPECT_LT(h->speed(), 350);
        EXPECT_GE(h->fps(), 19);
        EXPECT_LT(h->fps(), 29);
        EXPECT_GE(h->scale(), 0.5);
        EXPECT_EQ(h->mode(), SpinningHeart::MODE_SPINNING);
    }
    auto probe = hearts[3].lock();
    const double speed = probe->speed(), a = probe->direction();
    probe.reset();
    advance(1);
    probe = hearts[3].lock();
    ASSERT_TRUE(probe);
    EXPECT_NEAR(std::hypot(probe->x(), probe->y()), 200 + speed, 2);
    EXPECT_NEAR(std::atan2(probe->y(), probe->x()), std::remainder(a, 2 * std::numbers::pi), 1e-3);
    probe.reset();
    advance(3.9);
    EXPECT_EQ(window->numChildren(), 30);
    advance(0.2);
    EXPECT_EQ(window->numChildren(), 0);
    for (const auto& w : hearts) EXPECT_TRUE(w.expired());
}
