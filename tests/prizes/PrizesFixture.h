#pragma once
// The real game started on a copy of the cooked package (links to its files, so a test may take a
// prize file away), 1280 × 800, with a fresh store, the log and events captured and the random
// source seeded. The menu, level and pumpkin scenes are stand-ins that only record their arrival.
#include "AdWrapper.h"
#include "RoundsData.h"
#include "Scenes/Prizes/Prizes.h"
#include "Scenes/Scene.h"
#include "engine/display/MovieClip.h"
#include "engine/runtime/Random.h"
#include "tests/fixtures/HeadlessGame.h"

class PrizesStandInScene : public Scene {};

class PrizesTest : public HeadlessGameTest {
protected:
    PrizesTest() {
        game.name = "prizes";
        game.audio = true;
        game.makeApp = false;
        game.ownPackage = true;
    }

    void SetUp() override {
        HeadlessGameTest::SetUp();
        linkPackage();
        engine::seedRandom(2026);
        standInScenes<PrizesStandInScene>({"menu", "game", "pachinko"});
        AdWrapper::setService(std::make_shared<RecordingAdService>());
        startAndWaitForMenu();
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

    Main& main() { return *Globals::main; }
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

    using HeadlessGameTest::tap;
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
};
