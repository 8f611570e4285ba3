#pragma once
// A clean world for each test of the level's interface pieces: the headless game (1280 × 800 screen,
// so stage units are pixels) with the cooked interface sheet and paper as the shared asset store, the
// shared tween clock hung from the root clock, silent sounds for the ids the pieces play, the English
// string table and a fresh store.
#include "StarParticlePool.h"
#include "engine/display/Image.h"
#include "tests/fixtures/HeadlessGame.h"

class LevelUiTest : public HeadlessGameTest {
protected:
    static inline std::shared_ptr<engine::AssetManager> s_gui;

    static void SetUpTestSuite() { s_gui = loadInterfaceSheet(); }
    static void TearDownTestSuite() { s_gui.reset(); }

    LevelUiTest() { game.name = "levelui"; }

    void SetUp() override {
        HeadlessGameTest::SetUp();
        useInterface(s_gui,
                     {"snd_ping", "snd_coin", "snd_magic", "snd_magic2", "snd_chimes", "snd_victory", "snd_gameover",
                      "snd_great", "snd_wrong"},
                     {"music"});
        hangSharedClock();
        StarParticlePool::init();
    }

    /// The name of the shared-store texture an image shows ("?" when none matches).
    std::string textureName(const engine::Image& image, const std::string& prefix = "") const {
        for (const auto& name : s_gui->getTextureNames(prefix))
            if (s_gui->getTexture(name) == image.texture()) return name;
        return "?";
    }
};
