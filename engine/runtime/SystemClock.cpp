/*
 * Returns either the system's time or a stored one, depending on a flag in the engine context.
 */
#include "engine/runtime/SystemClock.h"

#include "engine/runtime/ContextState.h"

#include <chrono>

namespace engine {

int64_t nowMs() {
    const SystemClockState& clock = context().systemClock;
    if (clock.isVirtual) { return clock.virtualMs; }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void setVirtualNowMs(int64_t epochMs) {
    SystemClockState& clock = context().systemClock;
    // The value is stored before the switch, and setting it again may also move the clock back.
    clock.virtualMs = epochMs;
    clock.isVirtual = true;
}

void advanceVirtualNowMs(int64_t ms) {
    SystemClockState& clock = context().systemClock;
    if (clock.isVirtual) { clock.virtualMs += ms; }
}

bool isSystemClockVirtual() { return context().systemClock.isVirtual; }

// The virtual time stays stored but is no longer read or advanced.
void useRealSystemClock() { context().systemClock.isVirtual = false; }

} // namespace engine
