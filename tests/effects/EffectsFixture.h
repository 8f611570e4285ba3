#pragma once
// A headless application (1280 × 800) with the cooked interface sheet and the paper tile as the shared
// asset store, the game's random source seeded, and clean clocks and pools for each test.
#include <memory>

#include <gtest/gtest.h>

#include "ProcessState.h"
#include "BlurScene.h"
#include "EffectsHost.h"
#include "Globals.h"
#include "Main.h"
#include "Shake.h"
#include "SpinningHeart.h"
#include "StarParticlePool.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Random.h"

class EffectsTest : public ::testing::Test {
protected:
    static inline std::shared_ptr<engine::AssetManager> s_assets;
    std::unique_ptr<engine::Application> app;

    static void SetUpTestSuite() {
        engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
        s_assets = std::make_shared<engine::AssetManager>();
        s_assets->setForcePowerOfTwo(true);
        s_assets->enqueue("gui/seamless_paper_texture.png");
        s_assets->setForcePowerOfTwo(false);
        s_assets->enqueue("gui/gui.xml");
        s_assets->enqueue("gui/gui.png");
        s_assets->loadQueueNow();
    }
    static void TearDownTestSuite() { s_assets.reset(); }

    void SetUp() override {
        engine::setLogToStderr(false);
        resetAll();
        engine::ApplicationOptions options;
        options.headless = true;
        options.audio = false;
        options.screenWidth = 1280;
        options.screenHeight = 800;
        app = std::make_unique<engine::Application>(options);
        Globals::gameWidth = Globals::visibleGameWidth = 1280;
        Globals::assets = s_assets;
        engine::seedRandom(1234);
    }

    void TearDown() override {
        resetAll();
        app.reset();
    }

    void resetAll() {
        resetProcessState();
        // The shared clock hangs from the root clock as it does while the game's root exists.
        engine::rootClock().add(std::weak_ptr<engine::Animatable>(Main::juggler));
    }

    engine::Stage& stage() { return app->stage(); }

    /// Runs frames of 1/60 s for `seconds` (clocks and per-frame events).
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) app->runFrame(1.0 / 60);
    }
};
