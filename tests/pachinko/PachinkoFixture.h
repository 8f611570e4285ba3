#pragma once
// A clean world for the table's widget tests: the headless game with the cooked table store as
// Pachinko::assets, the game's sound table registered silent on a recording output, a fresh progress
// record, and the sound events captured.
#include "Scenes/Pachinko/Bat.h"
#include "Scenes/Pachinko/CauldronBubbles.h"
#include "Scenes/Pachinko/LedCounter.h"
#include "Scenes/Pachinko/Pachinko.h"
#include "Scenes/Pachinko/SelfDestroyingBoom.h"
#include "engine/runtime/Random.h"
#include "tests/fixtures/HeadlessGame.h"

class PachinkoTest : public HeadlessGameTest {
protected:
    static inline std::shared_ptr<engine::AssetManager> s_table;

    static void SetUpTestSuite() {
        s_table = loadStore({"pachinko/pachinko.xml", "pachinko/pachinko.png"}, {"pachinko/pachinko_roll.png"});
    }
    static void TearDownTestSuite() { s_table.reset(); }

    PachinkoTest() { game.name = "pachinko"; }

    void SetUp() override {
        HeadlessGameTest::SetUp();
        Pachinko::assets = s_table;
        Pachinko::tableX = (1280 - 1024) / 2.0f;
        LocalCookie::init("pachinko");
        useGameSounds();
        Globals::gameConfig = std::make_unique<GameConfig>();
        engine::seedRandom(1234);
    }

    /// Advances the shared clock in frames of 1/60 s.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) Main::juggler->advanceTime(1.0 / 60);
    }

    /// Sounds played whose id starts with `prefix`.
    int soundsPlayed(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : eventsOf("sound")) n += e.value("id", "").rfind(prefix, 0) == 0;
        return n;
    }
};
