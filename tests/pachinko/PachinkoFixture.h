#pragma once
// A clean world for the table's widget tests: a headless application, the cooked table store as
// Pachinko::assets, the game's sound table registered silent on a recording output, a fresh
// progress record, and the sound events captured.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProcessState.h"
#include "Assets.h"
#include "GameConfig.h"
#include "Globals.h"
#include "Main.h"
#include "Scenes/Pachinko/CauldronBubbles.h"
#include "Scenes/Pachinko/SelfDestroyingBoom.h"
#include "Scenes/Pachinko/Bat.h"
#include "Scenes/Pachinko/LedCounter.h"
#include "Scenes/Pachinko/Pachinko.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/audio/Sound.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Timers.h"
#include "sound/SoundController.h"
#include "tests/services/RecordingSoundOutput.h"
#include "utils/LocalCookie.h"

class PachinkoTest : public ::testing::Test {
protected:
    static inline std::shared_ptr<engine::AssetManager> s_table;
    std::unique_ptr<engine::Application> app;
    std::filesystem::path storage;
    std::vector<nlohmann::json> events;
    std::shared_ptr<RecordingSoundOutput> sound = std::make_shared<RecordingSoundOutput>();

    static void SetUpTestSuite() {
        engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
        s_table = std::make_shared<engine::AssetManager>();
        s_table->enqueue("pachinko/pachinko.xml");
        s_table->enqueue("pachinko/pachinko.png");
        s_table->setForcePowerOfTwo(true);
        s_table->enqueue("pachinko/pachinko_roll.png");
        s_table->loadQueueNow();
    }
    static void TearDownTestSuite() { s_table.reset(); }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        storage = std::filesystem::temp_directory_path() /
                  ("bw-pachinko-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
        engine::setStorageDir(storage);
        resetAll();
        engine::setLogToStderr(false);
        engine::setEventSink([this](const nlohmann::json& e) { events.push_back(e); });
        engine::ApplicationOptions options;
        options.headless = true;
        options.audio = false;
        options.screenWidth = 1280;
        options.screenHeight = 800;
        app = std::make_unique<engine::Application>(options);
        Globals::gameWidth = Globals::visibleGameWidth = 1280;
        Pachinko::assets = s_table;
        Pachinko::tableX = (1280 - 1024) / 2.0f;
        LocalCookie::init("pachinko");
        SoundController::setOutput(sound);
        auto& sc = SoundController::getInstance();
        for (const auto& g : Assets::soundGroups()) sc.addGroup(g.name, g.slots);
        for (const auto& s : Assets::soundEffects())
            sc.addLibrarySound(engine::Sound::silent(s.id), s.defaultVolume, s.groups);
        Globals::gameConfig = std::make_unique<GameConfig>();
        engine::seedRandom(1234);
    }

    void TearDown() override {
        app.reset();
        engine::setEventSink(nullptr);
        resetAll();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
    }

    void resetAll() { resetProcessState(); }

    /// Advances the shared clock in frames of 1/60 s.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) Main::juggler->advanceTime(1.0 / 60);
    }

    int soundsPlayed(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events)
            if (e.value("ev", "") == "sound" && e.value("id", "").rfind(prefix, 0) == 0) ++n;
        return n;
    }
};
