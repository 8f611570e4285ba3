#pragma once
// A clean world for the panel tests: the headless game (1280 × 800, so stage units are pixels), the
// cooked interface sheet as the shared store (marks, stars, snow flakes), and a small package of its
// own with a scene file and scene atlases written for the test.
#include <chrono>
#include <fstream>
#include <thread>

#include "EffectsHost.h"
#include "Panel.h"
#include "SceneData.h"
#include "StarParticlePool.h"
#include "engine/render/GLPainter.h"
#include "engine/runtime/Random.h"
#include "tests/fixtures/HeadlessGame.h"

/// One picture of a test atlas: a plain coloured rectangle.
struct FixturePiece {
    std::string name;
    int width, height;
    uint32_t colour;
};

class LevelTest : public HeadlessGameTest {
protected:
    static inline std::shared_ptr<engine::AssetManager> s_gui;

    static void SetUpTestSuite() { s_gui = loadStore({"gui/gui.xml", "gui/gui.png"}); }
    static void TearDownTestSuite() { s_gui.reset(); }

    LevelTest() {
        game.name = "level";
        game.ownPackage = true;
        game.frames = HeadlessGameOptions::Frames::Covering;
    }

    void SetUp() override {
        HeadlessGameTest::SetUp();
        std::filesystem::create_directories(package / "art/scenes");
        hangSharedClock();
        app->start();
        Globals::stage = app.get();
        Globals::assets = s_gui;
        DisplayHelper::assetManager = s_gui;
        engine::seedRandom(7);
    }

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
        if (a_map) { ASSERT_TRUE(engine::writePng(base.string() + "map.png", 2, 2, std::vector<uint8_t>(16, 128))); }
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
};
