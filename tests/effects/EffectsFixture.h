#pragma once
// The headless game (1280 × 800) with the cooked interface sheet and the paper tile as the shared
// asset store, the game's random source seeded, the shared clock on the root clock, and clean clocks
// and pools for each test.
#include "BlurScene.h"
#include "EffectsHost.h"
#include "Shake.h"
#include "SpinningHeart.h"
#include "StarParticlePool.h"
#include "engine/runtime/Random.h"
#include "tests/fixtures/HeadlessGame.h"

class EffectsTest : public HeadlessGameTest {
protected:
    static inline std::shared_ptr<engine::AssetManager> s_assets;

    static void SetUpTestSuite() {
        s_assets = loadStore({"gui/gui.xml", "gui/gui.png"}, {"gui/seamless_paper_texture.png"});
    }
    static void TearDownTestSuite() { s_assets.reset(); }

    EffectsTest() {
        game.name = "effects";
        game.frames = HeadlessGameOptions::Frames::Covering;
    }

    void SetUp() override {
        HeadlessGameTest::SetUp();
        hangSharedClock();
        Globals::assets = s_assets;
        engine::seedRandom(1234);
    }
};
