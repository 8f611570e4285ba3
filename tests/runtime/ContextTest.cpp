/*
 * Checks that runtime state such as timers, root clock, error handlers and platform overrides
 * lives in one replaceable context. The fixture creates a context before a test and destroys it
 * afterwards, and tests swap it midway by calling createContext again. They then look for anything
 * that leaked across: old values, old ids, or work started by destructors while the old context
 * goes.
 */
#include "engine/runtime/Context.h"
#include "engine/animation/Juggler.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/SystemClock.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/UncaughtErrors.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace engine;

namespace {

struct Counter : Animatable {
    int advanced = 0;
    void advanceTime(double) override { ++advanced; }
};

class EngineContext : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        // The platform calls below report to the event stream, so a sink that discards them keeps
        // the test output quiet.
        setEventSink([](const nlohmann::json&) {});
        createContext();
    }
    void TearDown() override {
        destroyContext();
        setEventSink(nullptr);
        setLogToStderr(true);
    }
};

} // namespace

TEST_F(EngineContext, AFreshContextForgetsEveryPartOfTheOldOne) {
    setTimeout(500, [] {});
    // 120 of the 500 ms pass, so the timer is still pending and the runtime clock is off zero.
    // Both would show below if they survived.
    advanceTimers(120);
    rootClock().addOwned(std::make_shared<Counter>());
    rootClock().stop();
    rootClock().setTimeScale(3);
    rootClock().setMaxStep(1);
    addUncaughtErrorHandler([](const UncaughtError&) { return true; });
    guarded("test", [] { throw std::runtime_error("boom"); });
    setLanguageOverride("es");
    setMarketOverride("amazon");
    setAppIdOverride("com.example.other");
    keepScreenAwake(true);
    openUrl("https://example.com/");
    setClipboardText("kept");
    setQuitHandler([] {});
    quit();
    setVirtualNowMs(1000);

    // The old context still stands here: createContext has to replace it without a destroyContext
    // first.
    createContext();

    EXPECT_EQ(pendingTimerCount(), 0);
    EXPECT_EQ(runtimeMs(), 0);
    EXPECT_EQ(rootClock().size(), 0u);
    EXPECT_TRUE(rootClock().isRunning());
    EXPECT_EQ(rootClock().timeScale(), 1.0);
    EXPECT_EQ(rootClock().maxStep(), 0.1);
    EXPECT_EQ(uncaughtErrorCount(), 0);
    EXPECT_EQ(language(), "en");
    EXPECT_EQ(marketOverride(), "");
    EXPECT_FALSE(isScreenKeptAwake());
    EXPECT_TRUE(headlessOpenedUrls().empty());
    EXPECT_EQ(clipboardText(), "");
    EXPECT_FALSE(quitRequested());
    EXPECT_FALSE(isSystemClockVirtual());
}

TEST_F(EngineContext, IdsKeptFromAnOldContextNameNothingInTheNext) {
    const int oldTimer = setTimeout(10, [] {});
    const int oldHandler = addUncaughtErrorHandler([](const UncaughtError&) { return true; });
    createContext();

    int fired = 0;
    setTimeout(10, [&] { ++fired; });
    // If ids started again in each context, the old number could match the timer just set and
    // cancel it. The timer must still fire at 10 ms.
    clearTimer(oldTimer);
    advanceTimers(10);
    EXPECT_EQ(fired, 1);

    int handled = 0;
    addUncaughtErrorHandler([&](const UncaughtError&) { return ++handled > 0; });
    removeUncaughtErrorHandler(oldHandler);
    guarded("test", [] { throw std::runtime_error("boom"); });
    EXPECT_EQ(handled, 1);
}

TEST_F(EngineContext, WhatTheOldContextDropsReachesALiveEngineAndGoesWithIt) {
    // A pending timer holds an object that, as it goes, cancels a timer and sets a new one: that
    // must reach a context that stands, never the one being destroyed, and must not outlive it.
    struct Leaver {
        ~Leaver() {
            clearTimer(7);
            setTimeout(5, [] {});
        }
    };
    auto leaver = std::make_shared<Leaver>();
    // The shared pointer makes the destructor run once, when its last owner goes. After the reset
    // below that owner is the pending timer, so dropping the timers is what triggers it.
    setTimeout(100, [leaver] {});
    leaver.reset();
    destroyContext();
    EXPECT_FALSE(hasContext());
    EXPECT_EQ(pendingTimerCount(), 0);
}
