#pragma once
// Moments of the game's start-up (window made, context made, loading picture on screen, atlas
// decoded, …) kept in order for the start-up report, so that a slow start can be taken apart. Cheap
// enough to mark always; marks past the first few dozen are dropped, so it cannot grow.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct StartupMark {
    std::string name;
    int64_t monotonicNs = 0; ///< CLOCK_MONOTONIC
};

/// Records that `name` has just happened. Any thread.
void markStartup(const std::string& name);

/// Every mark so far, oldest first.
std::vector<StartupMark> startupMarks();

/// CLOCK_MONOTONIC in nanoseconds (the clock the marks use).
int64_t monotonicNs();

} // namespace engine
