/*
 * Drives a headless application frame by frame and checks how its loop treats errors, clocks,
 * timers, activation, keys, fingers and drawing. The tests schedule calls or inject input first,
 * then run frames and compare what their listeners recorded. The runtime context, the event sink
 * and the log switch are global, so the fixture creates the context before the application,
 * destroys it after the application and resets the other two for the next test.
 */
#include "engine/runtime/Application.h"
#include "engine/animation/Juggler.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/render/Painter.h"
#include "engine/runtime/Context.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/UncaughtErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        createContext();
        ApplicationOptions options;
        options.headless = true;
        _app = std::make_unique<Application>(options);
    }
    void TearDown() override {
        _app.reset();
        destroyContext();
        // The sinks set by tests capture their locals by reference, which are gone by now, so the
        // sink must not stay in place.
        setEventSink(nullptr);
        setLogToStderr(true);
    }
    std::unique_ptr<Application> _app;
};
} // namespace

TEST_F(ApplicationTest, ErrorEscapingAHandlerIsReportedOnceAndTheLoopGoesOn) {
    std::vector<UncaughtError> seen;
    std::vector<std::string> events;
    setEventSink([&](const nlohmann::json& ev) { events.push_back(ev.value("ev", "")); });
    addUncaughtErrorHandler([&](const UncaughtError& e) {
        seen.push_back(e);
        return true;
    });
    int ticks = 0;
    rootClock().delayCall([] { throw Error("pumpkin exploded"); }, 0.01);
    rootClock().repeatCall([&] { ++ticks; }, 0.016);
    setTimeout(5, [] { throw std::runtime_error("timer fell over"); });
    // The key is queued until the next frame: it is injected before the listener exists and still
    // reaches it.
    _app->injectKey(65);
    _app->addKeyListener([](KeyInput&) { throw std::logic_error("key handler broke"); });

    for (int i = 0; i < 10; ++i) { _app->runFrame(1.0 / 60.0); }
    ASSERT_EQ(seen.size(), 3u);
    std::vector<std::string> messages;
    for (const auto& e : seen) {
        messages.push_back(e.message);
        EXPECT_FALSE(e.stack.empty()) << e.message;
    }
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<std::string>{"key handler broke", "pumpkin exploded", "timer fell over"}));
    // Ten frames of 1/60 s make about 0.167 s, room for ten ticks of 0.016 s; asking for 8 leaves
    // a margin.
    EXPECT_GE(ticks, 8); // the clock kept running after the error
    // Each error also goes out as an event, even though the handler has dealt with it.
    EXPECT_EQ(std::count(events.begin(), events.end(), "error"), 3);
    EXPECT_EQ(uncaughtErrorCount(), 3);
}

TEST_F(ApplicationTest, FirstHandlerThatHandlesStopsTheErrorAndMayUnsubscribe) {
    int older = 0;
    int newer = 0;
    addUncaughtErrorHandler([&](const UncaughtError&) {
        ++older;
        return false;
    });
    int id = 0;
    // The newest handler is asked first, and true ends the search. id is captured by reference
    // because its value is known only once the registration returns.
    id = addUncaughtErrorHandler([&](const UncaughtError&) {
        ++newer;
        removeUncaughtErrorHandler(id); // only the first error, as the crash page wants
        return true;
    });
    setTimeout(1, [] { throw Error("one"); });
    setTimeout(2, [] { throw Error("two"); });
    // Both timers fall due within this one frame of 10 ms, so the removal made during the first
    // error must already count for the second.
    _app->runFrame(0.01);
    EXPECT_EQ(newer, 1);
    EXPECT_EQ(older, 1); // the second error reached the remaining handler
}

TEST_F(ApplicationTest, StoppedFrameworkFreezesClocksButNotTimers) {
    int clockCalls = 0;
    int timerCalls = 0;
    rootClock().delayCall([&] { ++clockCalls; }, 0.05);
    setTimeout(50, [&] { ++timerCalls; });
    _app->stop();
    // 160 ms pass while stopped, more than the 50 ms that both calls wait for, yet only the timer
    // fires. The clock call runs once the frames after start have supplied its time.
    for (int i = 0; i < 10; ++i) { _app->runFrame(0.016); }
    EXPECT_EQ(clockCalls, 0);
    EXPECT_EQ(timerCalls, 1);
    _app->start();
    for (int i = 0; i < 10; ++i) { _app->runFrame(0.016); }
    EXPECT_EQ(clockCalls, 1);
}

TEST_F(ApplicationTest, ClocksSeeClampedTimeAfterAStallButTimersSeeItAll) {
    double seen = 0;
    struct Probe : Animatable {
        double* total;
        void advanceTime(double s) override { *total += s; }
    };
    auto probe = std::make_shared<Probe>();
    probe->total = &seen;
    rootClock().add(probe);
    // One frame of 2 seconds hands the clock just 0.1, so animations do not leap after a stall,
    // while runtimeMs moves on by the full 2000.
    _app->runFrame(2.0);
    EXPECT_NEAR(seen, 0.1, 1e-9);
    EXPECT_EQ(runtimeMs(), 2000);
}

TEST_F(ApplicationTest, ActivationListenersHearChangesOnlyAndKeysStopAtTheFirstStopper) {
    std::vector<std::string> heard;
    _app->addActivateListener([&] { heard.push_back("activate"); });
    _app->addDeactivateListener([&] { heard.push_back("deactivate"); });
    _app->runFrame(0.016); // headless: active from the first frame
    _app->injectActivation(false);
    // A repeat of the same state is no change, so a single deactivate is heard for the two.
    _app->injectActivation(false);
    _app->injectActivation(true);
    _app->runFrame(0.016);
    EXPECT_EQ(heard, (std::vector<std::string>{"activate", "deactivate", "activate"}));

    std::vector<int> keys;
    const int first = _app->addKeyListener([&](KeyInput& k) {
        keys.push_back(k.keyCode);
        if (k.keyCode == KEY_BACK) {
            k.preventDefault();
            k.stopPropagation();
        }
    });
    // Negated codes tell this listener from the first. KEY_BACK is stopped before it gets here, so
    // -KEY_BACK must be missing from the list.
    _app->addKeyListener([&](KeyInput& k) { keys.push_back(-k.keyCode); });
    _app->injectKey(KEY_BACK);
    _app->injectKey(KEY_MENU);
    _app->runFrame(0.016);
    EXPECT_EQ(keys, (std::vector<int>{KEY_BACK, KEY_MENU, -KEY_MENU}));
    _app->removeListener(first);
    _app->injectKey(KEY_SEARCH);
    _app->runFrame(0.016);
    EXPECT_EQ(keys.back(), -KEY_SEARCH);
}

TEST_F(ApplicationTest, KeysReachEveryListenerOnTheStageToo) {
    auto root = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(10, 10);
    root->addChild(child);
    _app->stage().addChild(root);
    std::vector<std::string> heard;
    root->addEventListener(Event::KEY_DOWN, [&](Event& e) {
        heard.push_back("root " + std::to_string(static_cast<KeyboardEvent&>(e).keyCode()) +
                        (static_cast<KeyboardEvent&>(e).shiftKey() ? " shift" : ""));
    });
    child->addEventListener(Event::KEY_DOWN, [&](Event&) { heard.push_back("child"); });
    _app->injectKey(69, true);
    _app->runFrame(0.016);
    // root is the parent of child, so a bubbling event would be heard there twice; two entries
    // mean one delivery each. The order is left open.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "root 69 shift"), heard.end());
}

TEST_F(ApplicationTest, TheFirstFingerIsAlsoTheNativeLayersMouse) {
    std::vector<NativeMouseInput::Type> native;
    _app->addNativeMouseListener([&](const NativeMouseInput& m) { native.push_back(m.type); });
    _app->injectFinger({0, FingerPhase::Began, 10, 10});
    // The second finger leaves nothing in the native list, otherwise another Down and Up would
    // stand there.
    _app->injectFinger({1, FingerPhase::Began, 20, 20});
    _app->injectFinger({1, FingerPhase::Ended, 20, 20});
    _app->injectFinger({0, FingerPhase::Ended, 10, 10});
    _app->injectFinger({0, FingerPhase::Ended, 10, 10}); // a release without a press: no click
    _app->runFrame(0.016);
    using T = NativeMouseInput::Type;
    // The click waits for the frame's touches, so a touch of the same gesture is seen before it.
    EXPECT_EQ(native, (std::vector<T>{T::Down, T::Up, T::Up, T::Click}));
}

TEST_F(ApplicationTest, AFrameIsDrawnOnceAndAStillScreenNeedsNoNewOne) {
    // Every begun frame clears the screen and every ended one flushes: one of each per frame.
    struct CountingPainter : NullPainter {
        int begun = 0, ended = 0;
        void backendBeginFrame(int, int, uint32_t) override { ++begun; }
        void backendEndFrame() override { ++ended; }
    } counting;
    auto quad = std::make_shared<Quad>(100, 100);
    _app->stage().addChild(quad);
    _app->renderWith(counting);
    EXPECT_EQ(counting.begun, 1);
    EXPECT_EQ(counting.ended, 1);
    EXPECT_EQ(counting.frameStats().drawCalls, 1);

    _app->runFrame(0.016);
    EXPECT_FALSE(_app->needsRender());
    _app->runFrame(0.016);
    EXPECT_FALSE(_app->needsRender());
    quad->setX(10);
    EXPECT_TRUE(_app->needsRender());
    _app->runFrame(0.016);
    EXPECT_FALSE(_app->needsRender());
    // The overlay is reached apart from the stage, and a change there must ask for a new frame as
    // well.
    _app->overlay().addChild(std::make_shared<Quad>(5, 5));
    EXPECT_TRUE(_app->needsRender());
}
