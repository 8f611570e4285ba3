#pragma once
// The real game started on a copy of the cooked package (links to its files, so a test may take a
// prize file away), 1280 × 800, with a fresh store, the log and events captured and the random
// source seeded. The menu, level and pumpkin scenes are stand-ins that only record their arrival.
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
#include "GameConfig.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Main.h"
#include "RoundsData.h"
#include "Scenes/Prizes/Prizes.h"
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
#include "engine/runtime/Random.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/UncaughtErrors.h"
#include "ProcessState.h"

class PrizesStandInScene : public Scene {};

class PrizesTest : public ::testing::Test {
protected:
    std::filesystem::path storage;
    std::filesystem::path package;
    std::vector<nlohmann::json> events;
    std::vector<std::string> logLines;
    int logSink = 0;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Startup> startup;
    std::vector<Main::SceneEntry> savedTable;

    void SetUp() override {
        resetProcessState();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string tag = std::to_string(::getpid()) + "-" + info->name();
        storage = std::filesystem::temp_directory_path() / ("bw-prizes-" + tag);
        package = std::filesystem::temp_directory_path() / ("bw-prizes-package-" + tag);
        std::filesystem::remove_all(storage);
        std::filesystem::remove_all(package);
        linkPackage();
        engine::setPackageDir(package);
        engine::setStorageDir(storage);
        engine::setLogToStderr(false);
        logSink = engine::addLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::setEventSink([this](const nlohmann::json& e) { events.push_back(e); });
        engine::seedRandom(2026);
        savedTable = Main::sceneTable();
        for (auto& entry : Main::sceneTable()) {
            const std::string name = entry.name;
            if (name == "menu" || name == "game" || name == "pachinko")
                entry.create = [](Main&, int) { return std::make_shared<PrizesStandInScene>(); };
        }
        AdWrapper::setService(std::make_shared<RecordingAdService>());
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
        std::filesystem::remove_all(package, ec);
    }

    /// The package as links to the cooked files; the prize folder file by file, so that one can go.
    void linkPackage() {
        const std::filesystem::path real = BRINDLEWICKS_PACKAGE_DIR;
        std::filesystem::create_directories(package / "prizes");
        for (const auto& entry : std::filesystem::directory_iterator(real)) {
            const auto link = package / entry.path().filename();
            if (entry.path().filename() == "prizes" || std::filesystem::is_symlink(link)) continue;
            std::filesystem::create_symlink(entry.path(), link);
        }
        for (const auto& entry : std::filesystem::directory_iterator(real / "prizes"))
            std::filesystem::create_symlink(entry.path(), package / "prizes" / entry.path().filename());
    }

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

    /// Every kind can be drawn: a level finished, a round left to open, the pumpkin game waiting.
    void makeEveryPrizePossible() {
        progress().setLevelAsDone(0);
        progress().resetBobbin();
    }

    /// Switches to the prize scene and runs frames until its gifts stand (or it has left).
    std::shared_ptr<Prizes> openPrizes(int a_owed) {
        Prizes::prizesLeft = a_owed;
        main().setScene("prizes");
        return waitForPrizes();
    }
    std::shared_ptr<Prizes> waitForPrizes() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < limit) {
            auto scene = std::dynamic_pointer_cast<Prizes>(main().currentScene());
            if (!scene) return nullptr;
            if (scene->isBuilt()) return scene;
            app->runFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return std::dynamic_pointer_cast<Prizes>(main().currentScene());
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
    /// Taps the middle of an object's bounds on the stage.
    void tap(const engine::DisplayObject& a_object) {
        const engine::Rectangle b = a_object.getBounds(&app->stage());
        tapAt({b.x + b.width / 2, b.y + b.height / 2});
    }
    /// Taps a gift, waits until its card is out and grown and the gifts folded away, and returns the card's kind.
    std::string pick(Prizes& a_scene, const engine::MovieClip& a_gift) {
        tap(a_gift);
        advance(5.1);
        return a_scene.prizeKind();
    }
    /// Taps the card's claim button and lets its press animation run out.
    void claim(Prizes& a_scene) {
        ASSERT_TRUE(a_scene.prizeHolder());
        auto card = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(
            a_scene.prizeHolder()->getChildByName("innerprizewindow"));
        ASSERT_TRUE(card);
        auto button = card->getChildByName("button0");
        ASSERT_TRUE(button);
        tap(*button);
        advance(0.3);
    }

    int logsContaining(const std::string& part) const {
        int n = 0;
        for (const auto& line : logLines) n += line.find(part) != std::string::npos;
        return n;
    }
    int soundsPlayed(const std::string& id) const {
        int n = 0;
        for (const auto& e : events) n += e.value("ev", "") == "sound" && e.value("id", "") == id;
        return n;
    }
};
