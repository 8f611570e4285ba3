#pragma once
// The real game started on the cooked package (1280 × 800, so stage units are pixels), with a fresh
// store per test, the log and events captured, and helpers to play frames, touch the screen and set
// up a player's progress. The menu and level scenes are stand-ins that only record their arrival.
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AdWrapper.h"
#include "BlurScene.h"
#include "DisplayHelper.h"
#include "FullScreen.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Main.h"
#include "Scenes/RoundProgressScreen.h"
#include "Scenes/RoundSelectScreen.h"
#include "Scenes/Scene.h"
#include "Shake.h"
#include "Startup.h"
#include "utils/LocalCookie.h"
#include "utils/Translations.h"

#include "engine/animation/Juggler.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/UncaughtErrors.h"
#include "ProcessState.h"

class StandInScene : public Scene {};

class RoundsTest : public ::testing::Test {
protected:
    std::filesystem::path storage;
    std::vector<nlohmann::json> events;
    std::vector<std::string> logLines;
    int logSink = 0;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Startup> startup;
    std::vector<Main::SceneEntry> savedTable;

    void SetUp() override {
        resetProcessState();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        storage = std::filesystem::temp_directory_path() /
                  ("bw-rounds-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(storage);
        engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
        engine::setStorageDir(storage);
        engine::setLogToStderr(false);
        logSink = engine::addLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::setEventSink([this](const nlohmann::json& e) { events.push_back(e); });
        savedTable = Main::sceneTable();
        for (auto& entry : Main::sceneTable()) {
            const std::string name = entry.name;
            if (name == "menu" || name == "game" || name == "pachinko" || name == "prizes")
                entry.create = [](Main&, int) { return std::make_shared<StandInScene>(); };
        }
        AdWrapper::setService(std::make_shared<RecordingAdService>());
        beforeStart();
        startGame();
    }

    void TearDown() override {
        BlurScene::unBlur();
        Shake::stop();
        startup.reset();
        app.reset();
        Main::sceneTable() = savedTable;
        engine::removeLogSink(logSink);
        engine::setEventSink(nullptr);
        resetProcessState();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
    }

    /// Runs after the stores and sinks are set up and before the game starts (a suite may swap the
    /// package, the market or the companion bridge here).
    virtual void beforeStart() {}

    void startGame() {
        engine::ApplicationOptions options;
        options.headless = true;
        options.screenWidth = 1280;
        options.screenHeight = 800;
        app = std::make_unique<engine::Application>(options);
        startup = std::make_unique<Startup>(*app);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Globals::main->isReady() && engine::uncaughtErrorCount() == 0 &&
               std::chrono::steady_clock::now() < limit) {
            app->runFrame(1e-6);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ASSERT_TRUE(Globals::main->isReady()) << (logLines.empty() ? "" : logLines.back());
    }

    Main& main() { return *Globals::main; }
    RoundsData& progress() { return *Globals::gameConfig->roundsData; }
    GameConfig& config() { return *Globals::gameConfig; }

    void completeRound(int a_round) {
        for (int level : config().getLevelsInRound(a_round)) progress().setLevelAsDone(level);
    }

    /// Switches scene and lets the fade run out.
    template <class T> std::shared_ptr<T> open(const std::string& a_scene, int a_extra = -1) {
        main().setScene(a_scene, a_extra);
        frames(2);
        return std::dynamic_pointer_cast<T>(main().currentScene());
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) app->runFrame(1.0 / 60.0);
    }
    void advance(double seconds) { frames(int(std::lround(seconds * 60))); }

    void finger(engine::FingerPhase phase, double x, double y) {
        app->injectFinger({0, phase, x, y});
        app->runFrame(1.0 / 60);
    }
    void tapAt(engine::Point p) {
        finger(engine::FingerPhase::Began, p.x, p.y);
        finger(engine::FingerPhase::Ended, p.x, p.y);
    }
    void tap(const engine::DisplayObject& a_object) { tapAt(a_object.localToGlobal({0, 0})); }

    int soundsPlayed(const std::string& id) const {
        int n = 0;
        for (const auto& e : events) n += e.value("ev", "") == "sound" && e.value("id", "") == id;
        return n;
    }
    bool logged(const std::string& part) const {
        for (const auto& line : logLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};
