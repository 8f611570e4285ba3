/*
 * Checks timers on the runtime clock, which moves only when advanceTimers is called, so tests need
 * no real waiting. One call may cover many due times, and the clock steps through them in order.
 * Callbacks may add, clear or throw during such a pass, and the tests pin down what the rest of
 * the pass then does.
 */
#include "engine/runtime/Timers.h"
#include "engine/core/Log.h"
#include "engine/runtime/Context.h"
#include "engine/runtime/UncaughtErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace engine;

namespace {
class TimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        createContext();
        setLogToStderr(false);
    }
    void TearDown() override {
        destroyContext();
        setLogToStderr(true);
    }
};
} // namespace

TEST_F(TimersTest, FireInTimeOrderAndSeeTheirDueTime) {
    std::vector<std::pair<char, int64_t>> fired;
    setTimeout(50, [&] { fired.push_back({'b', runtimeMs()}); });
    setTimeout(20, [&] { fired.push_back({'a', runtimeMs()}); });
    // Due at 30, 60 and 90 within the pass. The next, at 120, lies beyond its end at 100.
    const int interval = setInterval(30, [&] { fired.push_back({'i', runtimeMs()}); });

    advanceTimers(100); // one long frame covers several due times
    const std::vector<std::pair<char, int64_t>> expected{{'a', 20}, {'i', 30}, {'b', 50}, {'i', 60}, {'i', 90}};
    EXPECT_EQ(fired, expected);
    // Callbacks saw their own due times, and after the pass the clock stands at its end.
    EXPECT_EQ(runtimeMs(), 100);

    clearTimer(interval);
    advanceTimers(100);
    EXPECT_EQ(fired.size(), expected.size());
    EXPECT_EQ(pendingTimerCount(), 0);
}

TEST_F(TimersTest, OneShotFiresOnceAtItsDueTimeNotBefore) {
    int count = 0;
    setTimeout(500, [&] { ++count; });
    advanceTimers(499);
    EXPECT_EQ(count, 0);
    // The clock now equals the due time exactly, and that is enough to fire.
    advanceTimers(1);
    EXPECT_EQ(count, 1);
    advanceTimers(10000);
    EXPECT_EQ(count, 1);
}

TEST_F(TimersTest, CallbacksMayAddAndClearTimers) {
    std::vector<std::string> fired;
    int other = 0;
    int self = 0;
    // The id is known only after setInterval returns, so the callback takes it by reference. It is
    // set by the time the callback first runs.
    self = setInterval(10, [&] {
        fired.push_back("self");
        clearTimer(self); // an interval that stops itself
        clearTimer(other);
    });
    other = setTimeout(15, [&] { fired.push_back("other"); });
    setTimeout(5, [&] {
        fired.push_back("first");
        setTimeout(0, [&] { fired.push_back("zero"); }); // waits for the next pass
        // Due at 5 + 3 = 8, counted from this callback's due time and not from the end of the
        // pass, so it fires before the interval at 10.
        setTimeout(3, [&] { fired.push_back("nested"); });
    });
    advanceTimers(30);
    // "other" was due at 15 but was cleared at 10, so it never appears.
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "nested", "self"}));
    advanceTimers(1);
    EXPECT_EQ(fired.back(), "zero");
    EXPECT_EQ(pendingTimerCount(), 0);
    clearTimer(12345); // unknown ids are ignored
}

TEST_F(TimersTest, ZeroDelayTimerThatReschedulesItselfCannotHangAPass) {
    int count = 0;
    // The type is written out because the callback names itself, which a lambda declared with auto
    // cannot do.
    std::function<void()> again = [&] {
        ++count;
        setTimeout(0, again);
    };
    setTimeout(0, again);
    advanceTimers(16);
    EXPECT_EQ(count, 1);
    advanceTimers(16);
    EXPECT_EQ(count, 2);
}

TEST_F(TimersTest, ThrowingCallbackIsReportedOnceAndOthersStillRun) {
    std::vector<std::string> messages;
    addUncaughtErrorHandler([&](const UncaughtError& e) {
        messages.push_back(e.message);
        EXPECT_FALSE(e.stack.empty());
        return true;
    });
    int later = 0;
    setTimeout(10, [] { throw std::runtime_error("timer broke"); });
    setTimeout(20, [&] { ++later; });
    advanceTimers(50);
    EXPECT_EQ(messages, std::vector<std::string>{"timer broke"});
    // This timer was due 10 ms after the one that threw, in the same pass, so the pass went on.
    EXPECT_EQ(later, 1);
    // The error counts even though a handler returned true for it.
    EXPECT_EQ(uncaughtErrorCount(), 1);
}
