// Once stars, hearts, paper and a shake are running, a frame allocates nothing.
#include "Background.h"
#include "EffectsFixture.h"
#include "SelfDestroyingHeartParticle2.h"

#include "tests/fixtures/CountingNew.h"

TEST_F(EffectsTest, RunningEffectsAllocateNothingPerFrame) {
    auto root = std::make_shared<engine::Sprite>();
    stage().addChild(root);
    EffectsHost::setScreenRoot(root.get());
    StarParticlePool::init();
    root->addChild(std::make_shared<Background>(Globals::COLOUR1));
    auto ring = std::make_shared<engine::Sprite>();
    root->addChild(ring);
    for (int i = 0; i < 40; ++i) root->addChild(StarParticlePool::getParticle(640, 400, 5, 2));
    for (int i = 0; i < 30; ++i) ring->addChild(std::make_shared<SelfDestroyingHeartParticle2>(800));
    Shake::start(10);
    advance(0.2);

    const long before = allocationCount();
    advance(2);
    EXPECT_EQ(allocationCount() - before, 0);
    EXPECT_EQ(ring->numChildren(), 30); // all still flying: this was the steady state
    EXPECT_NE(root->x(), 0);
}
