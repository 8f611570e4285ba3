// Counts heap allocations while fades run, to show that the controller's timer work allocates nothing
// once it is under way.
#include <atomic>
#include <cstdlib>
#include <new>

#include "Assets.h"
#include "RecordingSoundOutput.h"
#include "ServiceFixture.h"
#include "sound/SoundController.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The sanitizers bring their own allocator, which a replaced operator new would fight with; the
// count is taken in the plain builds.
#if !defined(__SANITIZE_ADDRESS__)
#define COUNTING_ALLOCATIONS 1
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

class FadeAllocationTest : public ServiceTest {};

TEST_F(FadeAllocationTest, SteadyFadeTicksAllocateNothingBeyondTheTimerItself) {
#ifndef COUNTING_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off under the address sanitizer";
#endif
    SoundController::setOutput(std::make_shared<RecordingSoundOutput>());
    SoundController& sc = SoundController::getInstance();
    Assets::initSounds();
    sc.addLibrarySound(nullptr, 1, {"music"}, 0, false, "music");
    logLines.clear();

    // What 100 firings of a bare 30 ms interval cost in the runtime's timer queue.
    const int idle = engine::setInterval(SoundController::FADE_INTERVAL_MS, [] {});
    engine::advanceTimers(30); // first firing warms up
    long before = g_allocations.load();
    engine::advanceTimers(100 * 30);
    const long timerOnly = g_allocations.load() - before;
    engine::clearTimer(idle);

    // The same 100 firings while three sounds fade in over 10 s and a fourth plays along.
    sc.playSound("music", 0, 1, 10000);
    sc.playSound("snd_drumroll1", 0, 1, 10000);
    sc.playSound("snd_pachinko_music_1", 0, 1, 10000);
    sc.playSound("snd_ping");
    engine::advanceTimers(30);
    before = g_allocations.load();
    engine::advanceTimers(100 * 30);
    const long withFades = g_allocations.load() - before;

    EXPECT_TRUE(sc.isFading("music"));
    RecordProperty("timer_allocations_per_100_firings", static_cast<int>(timerOnly));
    EXPECT_EQ(withFades, timerOnly);
    sc.dispose();
    SoundController::setOutput(nullptr);
}
