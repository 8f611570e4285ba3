#pragma once
// A clean world for the panel tests: a headless application (1280 × 800, so stage units are pixels),
// the cooked interface sheet as the shared store (marks, stars, snow flakes), and a small package of
// its own with a scene file and scene atlases written for the test.
#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "ProcessState.h"
#include "DisplayHelper.h"
#include "Main.h"
#include "Globals.h"
#include "Panel.h"
#include "SceneData.h"
#include "StarParticlePool.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/render/GLPainter.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Timers.h"

/// One picture of a test atlas: a plain coloured rectangle.
struct FixturePiece {
    std::string name;
    int width, height;
    uint32_t colour;
};

class LevelTest : public ::testing::Test {
protected:
    static inline std::shared_ptr<engine::AssetManager> s_gui;
    std::unique_ptr<engine::Application> app;
    std::filesystem::path package;
    std::vector<std::string> logLines;
    int logSink = 0;

    static void SetUpTestSuite() {
        engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
        s_gui = std::make_shared<engine::AssetManager>();
        s_gui->enqueue("gui/gui.xml");
        s_gui->enqueue("gui/gui.png");
        s_gui->loadQueueNow();
    }
    static void TearDownTestSuite() { s_gui.reset(); }

    virtual engine::ApplicationOptions appOptions() {
        engine::ApplicationOptions options;
        options.headless = true;
        options.audio = false;
        options.screenWidth = 1280;
        options.screenHeight = 800;
        return options;
    }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        package = std::filesystem::temp_directory_path() /
                  ("bw-level-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(package);
        std::filesystem::create_directories(package / "art/scenes");
        resetAll();
        engine::setLogToStderr(false);
        logSink = engine::addLogSink([this](const std::string& line) { logLines.push_back(line); });
        app = std::make_unique<engine::Application>(appOptions());
        app->start();
        Globals::gameWidth = Globals::visibleGameWidth = 1280;
        Globals::stage = app.get();
        Globals::assets = s_gui;
        DisplayHelper::assetManager = s_gui;
        engine::seedRandom(7);
        engine::setPackageDir(package);
    }

    void TearDown() override {
        app.reset();
        engine::removeLogSink(logSink);
        resetAll();
        std::error_code ec;
        std::filesystem::remove_all(package, ec);
    }

    void resetAll() {
        resetProcessState();
        // Resetting the root clock took the shared clock off it: hang it back on.
        if (!engine::rootClock().contains(Main::juggler.get()))
            engine::rootClock().addOwned(std::make_shared<SharedClockDriver>());
    }

    /// Advances the shared clock with the root clock.
    struct SharedClockDriver : engine::Animatable {
        void advanceTime(double a_seconds) override { Main::juggler->advanceTime(a_seconds); }
    };

    /// Writes scene `a_scene`'s atlas (pieces stacked in one column) and optionally its depth map.
    void writeAtlas(int a_scene, const std::vector<FixturePiece>& a_pieces, bool a_map = false) {
        int w = 1, h = 0;
        for (const auto& p : a_pieces) w = std::max(w, p.width), h += p.height;
        std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
        std::string xml = "<TextureAtlas imagePath=\"" + std::to_string(a_scene) + ".png\">\n";
        int y = 0;
        for (const auto& p : a_pieces) {
            for (int yy = 0; yy < p.height; ++yy)
                for (int xx = 0; xx < p.width; ++xx) {
                    uint8_t* px = &rgba[(size_t(y + yy) * w + xx) * 4];
                    px[0] = (p.colour >> 16) & 0xFF, px[1] = (p.colour >> 8) & 0xFF, px[2] = p.colour & 0xFF;
                    px[3] = 255;
                }
            xml += "<SubTexture name=\"" + p.name + "\" x=\"0\" y=\"" + std::to_string(y) + "\" width=\"" +
                   std::to_string(p.width) + "\" height=\"" + std::to_string(p.height) + "\"/>\n";
            y += p.height;
        }
        xml += "</TextureAtlas>\n";
        const auto base = package / "art/scenes" / std::to_string(a_scene);
        ASSERT_TRUE(engine::writePng(base.string() + ".png", w, h, rgba));
        std::ofstream(base.string() + ".xml") << xml;
        if (a_map) {
            ASSERT_TRUE(engine::writePng(base.string() + "map.png", 2, 2, std::vector<uint8_t>(16, 128)));
        }
    }

    void writeSceneFile(const std::string& a_scenes) {
        std::ofstream(package / "art/scenes/sceneData.xml") << "<?xml version=\"1.0\"?>\n<scenes>\n"
                                                            << a_scenes << "</scenes>\n";
    }

    /// Loads scene `a_scene` through the frame loop and waits for the callback.
    void load(int a_scene) {
        bool ready = false;
        SceneData::loadLevel(a_scene, [&] { ready = true; });
        // Decoding runs on workers: wait in wall time, since the machine may be busy.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!ready && std::chrono::steady_clock::now() < until) {
            app->runFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(ready) << "scene " << a_scene << " never finished loading";
    }

    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) app->runFrame(1.0 / 60);
    }

    int logsContaining(const std::string& a_text) const {
        int n = 0;
        for (const auto& l : logLines) n += l.find(a_text) != std::string::npos;
        return n;
    }

    engine::Stage& stage() { return app->stage(); }
};
