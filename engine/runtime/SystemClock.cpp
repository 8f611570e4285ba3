#include "engine/runtime/SystemClock.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {
std::atomic<bool> g_virtual{false};
std::atomic<int64_t> g_virtualMs{0};
} // namespace

int64_t nowMs() {
    if (g_virtual.load()) {
        return g_virtualMs.load();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void setVirtualNowMs(int64_t epochMs) {
    g_virtualMs.store(epochMs);
    g_virtual.store(true);
}

void advanceVirtualNowMs(int64_t ms) {
    if (g_virtual.load()) {
        g_virtualMs.fetch_add(ms);
    }
}

bool isSystemClockVirtual() { return g_virtual.load(); }

void useRealSystemClock() { g_virtual.store(false); }

} // namespace engine
