/*
 * Runs callbacks in order of their due time on a clock that moves when advanceTimers is called.
 * The queue is sorted by due time and a sequence number, and keyOf maps an id to its queue key;
 * the two must change together, or clearTimer would miss timers.
 */
#include "engine/runtime/Timers.h"

#include "engine/runtime/ContextState.h"
#include "engine/runtime/UncaughtErrors.h"

#include <memory>

namespace engine {
namespace {

// Process-wide, not per context: an id kept past a new context never names a newer timer.
int g_nextId = 1;

TimerState& state() { return context().timers; }

void schedule(const std::shared_ptr<Timer>& timer) {
    TimerState& s = state();
    // The sequence number keeps keys unique and lets timers due at the same moment fire in the
    // order they were scheduled.
    const auto key = std::make_pair(timer->due, s.nextSeq++);
    s.queue.emplace(key, timer);
    s.keyOf[timer->id] = key;
}

int add(int ms, int interval, std::function<void()> callback) {
    TimerState& s = state();
    auto timer = std::make_shared<Timer>();
    timer->id = g_nextId++;
    if (g_nextId <= 0) { g_nextId = 1; }
    timer->due = s.now + (ms > 0 ? ms : 0);
    timer->interval = interval;
    timer->callback = std::move(callback);
    // A zero-delay timeout made by a callback waits for the next pass; otherwise one that keeps
    // setting itself again would hold this pass forever.
    if (s.inPass && ms <= 0 && interval == 0) { timer->heldForPass = s.pass; }
    schedule(timer);
    return timer->id;
}

} // namespace

int setTimeout(int ms, std::function<void()> callback) { return add(ms, 0, std::move(callback)); }

int setInterval(int ms, std::function<void()> callback) {
    // A period of 0 would stay due at the same moment and the pass would never end.
    const int period = ms > 0 ? ms : 1;
    return add(period, period, std::move(callback));
}

void clearTimer(int id) {
    TimerState& s = state();
    auto it = s.keyOf.find(id);
    if (it == s.keyOf.end()) { return; }
    s.queue.erase(it->second);
    s.keyOf.erase(it);
}

int64_t runtimeMs() { return state().now; }

void advanceTimers(int64_t ms) {
    TimerState& s = state();
    if (s.inPass) {
        return; // a timer callback cannot move the clock under the pass that runs it
    }
    const int64_t target = s.now + (ms > 0 ? ms : 0);
    s.inPass = true;
    ++s.pass;
    while (true) {
        auto it = s.queue.begin();
        // Steps over timers held back for this pass; they stay queued and become eligible once the
        // pass number rises.
        while (it != s.queue.end() && it->first.first <= target && it->second->heldForPass == s.pass) { ++it; }
        if (it == s.queue.end() || it->first.first > target) { break; }
        // This reference keeps the timer and its callback alive while it runs, even if it clears
        // itself.
        std::shared_ptr<Timer> timer = it->second;
        s.queue.erase(it);
        s.keyOf.erase(timer->id);
        // A held timer can be overdue: made at 30 in a pass to 100, it runs in the next pass,
        // where the clock must not fall back to 30.
        if (timer->due > s.now) { s.now = timer->due; }
        if (timer->interval > 0) {
            // Rescheduled before the call, so the callback can clear its own interval.
            timer->due += timer->interval;
            schedule(timer);
        }
        guarded("timer", [&] { timer->callback(); });
    }
    s.now = target;
    s.inPass = false;
}

int pendingTimerCount() { return static_cast<int>(state().queue.size()); }

} // namespace engine
