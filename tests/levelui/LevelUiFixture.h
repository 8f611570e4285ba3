#pragma once
// A clean world for each test of the level's interface pieces: a headless application (1280 × 800
// screen, so stage units are pixels), the cooked interface sheet and paper as the shared asset store, the
// shared tween clock hung from the root clock, silent sounds for the ids the pieces play, the
// English string table, a fresh store, and the log and events captured.
#include <cmath>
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
#include "Globals.h"
#include "Main.h"
#include "Popup.h"
#include "SpinningCoin.h"
#include "StarParticlePool.h"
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

class LevelUiTest : public ::testing::Test {
protected:
    static inline std::shared_ptr<engine::AssetManager> s_gui;
    std::unique_ptr<engine::Application> app;
    std::filesystem::path storage;
    std::vector<std::string> logLines;
    std::vector<nlohmann::json> events;
    int logSink = 0;
    std::shared_ptr<RecordingSoundOutput> sound = std::make_shared<RecordingSoundOutput>();

    static void SetUpTestSuite() {
        engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
        s_gui = std::make_shared<engine::AssetManager>();
        for (const char* f : {"gui/gui.xml", "gui/gui.png", "gui/font1.xml", "gui/font2.xml", "gui/font3.xml"})
            s_gui->enqueue(f);
        // The paper behind overlay windows repeats, so it needs power-of-two sides.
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
                  ("bw-levelui-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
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
        options.audio = false;
        options.screenWidth = 1280;
        options.screenHeight = 800;
        options.offscreenGl = wantsGl();
        app = std::make_unique<engine::Application>(options);
        Globals::gameWidth = Globals::visibleGameWidth = 1280;
        Globals::assets = s_gui;
        DisplayHelper::assetManager = s_gui;
        LocalCookie::init("levelui");
        Translations::setLanguage(Translations::LANG_DEFAULT);
        SoundController::setOutput(sound);
        auto& sc = SoundController::getInstance();
        for (const char* g : {"sfx", "music", "coins"}) sc.addGroup(g);
        for (const char* id : {"snd_ping", "snd_coin", "snd_magic", "snd_magic2", "snd_chimes", "snd_victory",
                               "snd_gameover", "snd_great", "snd_wrong"})
            sc.addLibrarySound(engine::Sound::silent(id), 1, {"sfx"});
        sc.addLibrarySound(engine::Sound::silent("music"), 1, {"music"});
        Globals::gameConfig = std::make_unique<GameConfig>();
        engine::rootClock().add(std::weak_ptr<engine::Animatable>(Main::juggler));
        StarParticlePool::init();
    }

    void TearDown() override {
        app.reset();
        engine::removeLogSink(logSink);
        engine::setEventSink(nullptr);
        resetAll();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
    }

    void resetAll() { resetProcessState(); }

    /// Picture tests draw through an offscreen GL context.
    virtual bool wantsGl() const { return false; }

    RoundsData& progress() { return *Globals::gameConfig->roundsData; }
    engine::Stage& stage() { return app->stage(); }
    bool sharedClockAttached() const { return engine::rootClock().contains(Main::juggler.get()); }

    /// Runs frames of 1/60 s for `seconds`.
    void advance(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) app->runFrame(1.0 / 60);
    }
    void finger(engine::FingerPhase phase, double x, double y) {
        app->injectFinger({0, phase, x, y});
        app->runFrame(1.0 / 60);
    }
    void tap(double x, double y) {
        finger(engine::FingerPhase::Began, x, y);
        finger(engine::FingerPhase::Ended, x, y);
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
    /// The name of the shared-store texture an image shows ("?" when none matches).
    std::string textureName(const engine::Image& image, const std::string& prefix = "") const {
        for (const auto& name : s_gui->getTextureNames(prefix))
            if (s_gui->getTexture(name) == image.texture()) return name;
        return "?";
    }
};
