#pragma once
// The real game started on the cooked package (1280 × 800, so stage units are pixels), with a fresh
// store per test, the log and events captured, and helpers to play frames, touch the screen and set
// up a player's progress. The menu and level scenes are stand-ins that only record their arrival.
#include "AdWrapper.h"
#include "Scenes/RoundProgressScreen.h"
#include "Scenes/RoundSelectScreen.h"
#include "Scenes/Scene.h"
#include "tests/fixtures/HeadlessGame.h"

class StandInScene : public Scene {};

class RoundsTest : public HeadlessGameTest {
protected:
    RoundsTest() {
        game.name = "rounds";
        game.audio = true;
        game.makeApp = false;
    }

    void SetUp() override {
        HeadlessGameTest::SetUp();
        standInScenes<StandInScene>({"menu", "game", "pachinko", "prizes"});
        AdWrapper::setService(std::make_shared<RecordingAdService>());
        beforeStart();
        startAndWaitForMenu();
    }

    /// Runs after the stores and sinks are set up and before the game starts (a suite may swap the
    /// package, the market or the companion bridge here).
    virtual void beforeStart() {}

    Main& main() { return *Globals::main; }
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

    using HeadlessGameTest::tap;
    /// Taps an object's origin on the stage.
    void tap(const engine::DisplayObject& a_object) { tapAt(a_object.localToGlobal({0, 0})); }

    /// Whether a logged line contains `part`.
    bool logged(const std::string& part) const { return logsContaining(part) > 0; }
};
