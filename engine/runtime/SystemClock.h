#pragma once
// The wall clock the game reads (epoch milliseconds): the real system clock in the game, a virtual
// one in the bot and in tests, which starts at a given date and moves only when told.
#include <cstdint>

namespace engine {

/// Milliseconds since 1970-01-01 UTC.
int64_t nowMs();

/// Switches to a virtual clock reading `epochMs` from now on (until advanced or set again).
void setVirtualNowMs(int64_t epochMs);

/// Moves the virtual clock by `ms` (ignored while the real clock is in use).
void advanceVirtualNowMs(int64_t ms);

/// True while the virtual clock is in use.
bool isSystemClockVirtual();

/// Back to the real system clock.
void useRealSystemClock();

} // namespace engine
