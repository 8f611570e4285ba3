#pragma once
// A clean world for each widget test: the headless game (1280 × 800 screen, so stage units are
// pixels) with the cooked interface sheet as the shared asset store, a recording sound output with the
// button and coin sounds, the English string table and a fresh store.
#include "tests/fixtures/HeadlessGame.h"

class WidgetTest : public HeadlessGameTest {
protected:
    static inline std::shared_ptr<engine::AssetManager> s_gui;

    static void SetUpTestSuite() { s_gui = loadInterfaceSheet(); }
    static void TearDownTestSuite() { s_gui.reset(); }

    WidgetTest() {
        game.name = "widgets";
        game.frames = HeadlessGameOptions::Frames::Covering;
    }

    void SetUp() override {
        HeadlessGameTest::SetUp();
        useInterface(s_gui, {"snd_ping", "snd_coin"});
    }
};
