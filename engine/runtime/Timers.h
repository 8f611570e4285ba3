#pragma once
// Millisecond timers of the application runtime. They run on the frame thread, driven by the runtime
// clock: real time in the game, virtual time in the bot and in tests. Separate from the tween clocks,
// so they keep running while the display framework is stopped (the 500 ms resume after activation).
#include <cstdint>
#include <functional>

namespace engine {

/// Calls `callback` once, `ms` milliseconds from now (0 or less: at the next advance). Returns an id
/// (always > 0) for clearTimer.
int setTimeout(int ms, std::function<void()> callback);

/// Calls `callback` every `ms` milliseconds (at least 1) until cleared. Returns an id for clearTimer.
int setInterval(int ms, std::function<void()> callback);

/// Cancels a timer; unknown or already finished ids are ignored. Safe from inside any timer callback,
/// including the timer's own.
void clearTimer(int id);

/// Milliseconds on the runtime clock since the engine context was made.
int64_t runtimeMs();

/// Moves the runtime clock forward by `ms` and fires, in time order, every timer that falls due on
/// the way. While a timer runs, runtimeMs() reads its due time, so a 30 ms interval sees 30, 60, 90…
/// even when frames are longer. Exceptions thrown by a callback go to the uncaught-error boundary.
void advanceTimers(int64_t ms);

/// Number of pending timers (for tests and the on-screen log).
int pendingTimerCount();

} // namespace engine
