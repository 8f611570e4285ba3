#pragma once
// Widget tests that animate on the game's shared clock and switch scenes: the shared clock hangs from
// the root clock as the scene manager hangs it, and scene switches are recorded.
#include "Main.h"
#include "WidgetFixture.h"

class SharedClockTest : public WidgetTest {
protected:
    std::shared_ptr<Main> main;

    void SetUp() override {
        WidgetTest::SetUp();
        hangSharedClock();
        main = std::make_shared<Main>();
        Globals::main = main.get();
    }
    void TearDown() override {
        Main::juggler->purge();
        WidgetTest::TearDown();
    }
    /// A paused level: the shared clock is off the root clock.
    void detachSharedClock() { engine::rootClock().remove(Main::juggler); }
    std::string lastSceneAsked() const { return main->scene; }
};
