/*
 * Collects named timestamps in one list that a mutex guards, so marking and reading may happen on
 * different threads.
 */
#include "engine/core/StartupTimeline.h"

#include <ctime>
#include <mutex>

namespace engine {
namespace {

constexpr size_t MAX_MARKS = 64;

std::mutex& marksMutex() {
    static std::mutex m;
    return m;
}

std::vector<StartupMark>& marks() {
    static std::vector<StartupMark> v;
    return v;
}

} // namespace

int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void markStartup(const std::string& name) {
    // Read before locking, so that waiting for the mutex does not shift the time.
    const int64_t now = monotonicNs();
    std::lock_guard lock(marksMutex());
    if (marks().size() < MAX_MARKS) marks().push_back({name, now});
}

std::vector<StartupMark> startupMarks() {
    // Held until the returned copy is made.
    std::lock_guard lock(marksMutex());
    return marks();
}

} // namespace engine
