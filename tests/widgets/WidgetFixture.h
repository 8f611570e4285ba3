#pragma once
// A clean world for each widget test: a headless application (1280 × 800 screen, so stage units are
// pixels), the cooked interface sheet as the shared asset store, a recording sound output with the
// button and coin sounds, the English string table, a fresh store, and the log and events captured.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProcessState.h"
#include "DisplayHelper.h"
#include "GameConfig.h"
#include "SpinningCoin.h"
#include "Globals.h"
#include "Popup.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/audio/Sound.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Timers.h"
#include "sound/SoundController.h"
#include "tests/services/RecordingSoundOutput.h"
#include "utils/LocalCookie.h"
#include "utils/Translations.h"

class WidgetTest : public ::testing::Test {
protected:
    static inline std::shared_ptr<engine::AssetManager> s_gui;
    std::unique_ptr<engine::Application> app;
    /// Set in a subclass's constructor for tests that look at pixels.
    bool offscreenGl = false;
    std::filesystem::path storage;
    std::vector<std::string> logLines;
    std::vector<nlohmann::json> events;
    int logSink = 0;

    static void SetUpTestSuite() {
        engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
        s_gui = std::make_shared<engine::AssetManager>();
        s_gui->enqueue("gui/gui.xml");
        s_gui->enqueue("gui/gui.png");
        s_gui->enqueue("gui/font1.xml");
        s_gui->enqueue("gui/font2.xml");
        s_gui->enqueue("gui/font3.xml");
        // The window panels' paper repeats, so it loads at power-of-two sides as the game loads it.
        s_gui->setForcePowerOfTwo(true);
        s_gui->enqueue("gui/seamless_paper_texture.png");
        s_gui->setForcePowerOfTwo(false);
        s_gui->loadQueueNow();
        DisplayHelper::registerFonts();
    }
    static void TearDownTestSuite() { s_gui.reset(); }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        storage = std::filesystem::temp_directory_path() /
                  ("bw-widgets-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
        engine::setStorageDir(storage);
        resetAll();
        engine::setLogToStderr(false);
        logSink = engine::addLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::setEventSink([this](const nlohmann::json& e) { events.push_back(e); });

        engine::ApplicationOptions options;
        options.headless = true;
        options.offscreenGl = offscreenGl;
        options.audio = false;
        options.screenWidth = 1280;
        options.screenHeight = 800;
        app = std::make_unique<engine::Application>(options);
        Globals::gameWidth = Globals::visibleGameWidth = 1280;
        Globals::assets = s_gui;
        DisplayHelper::assetManager = s_gui;
        LocalCookie::init("widgets");
        Translations::setLanguage(Translations::LANG_DEFAULT);
        SoundController::setOutput(sound);
        auto& sc = SoundController::getInstance();
        sc.addGroup("sfx");
        sc.addGroup("music");
        sc.addGroup("coins");
        for (const char* id : {"snd_ping", "snd_coin"}) sc.addLibrarySound(engine::Sound::silent(id), 1, {"sfx"});
        Globals::gameConfig = std::make_unique<GameConfig>();
    }

    RoundsData& progress() { return *Globals::gameConfig->roundsData; }

    void TearDown() override {
        app.reset();
        engine::removeLogSink(logSink);
        engine::setEventSink(nullptr);
        resetAll();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
    }

    void resetAll() { resetProcessState(); }

    std::shared_ptr<RecordingSoundOutput> sound = std::make_shared<RecordingSoundOutput>();

    engine::Stage& stage() { return app->stage(); }

    /// Runs frames of 1/60 s for `seconds`.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) app->runFrame(1.0 / 60);
    }
    void finger(engine::FingerPhase phase, double x, double y) {
        app->injectFinger({0, phase, x, y});
        app->runFrame(1.0 / 60);
    }
    void tap(double x, double y) {
        finger(engine::FingerPhase::Began, x, y);
        finger(engine::FingerPhase::Ended, x, y);
    }
    /// Finger down at (x1, y1), slid to (x2, y2) and lifted there.
    void slide(double x1, double y1, double x2, double y2) {
        finger(engine::FingerPhase::Began, x1, y1);
        finger(engine::FingerPhase::Moved, x2, y2);
        finger(engine::FingerPhase::Ended, x2, y2);
    }

    std::vector<nlohmann::json> eventsOf(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e.value("ev", "") == kind) out.push_back(e);
        return out;
    }
    int soundsPlayed(const std::string& id) const {
        int n = 0;
        for (const auto& e : eventsOf("sound")) n += e.value("id", "") == id;
        return n;
    }
};
