// Counts heap allocations while a coin counter sits on screen turning its coin: those frames must not
// allocate.
#include <atomic>
#include <cstdlib>
#include <new>

#include "CoinDisplay.h"
#include "SharedClockFixture.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The sanitizers bring their own allocator; the count is taken in the plain builds.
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

class CoinAllocationTest : public SharedClockTest {};

TEST_F(CoinAllocationTest, ASpinningCounterAllocatesNothingPerFrame) {
#ifndef COUNTING_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off under the address sanitizer";
#endif
    auto coins = std::make_shared<CoinDisplay>(50, true, 1234.0);
    coins->setPosition(20, 20);
    stage().addChild(coins);
    advance(1); // layouts, first draws, a full turn of the coin
    const long before = g_allocations.load();
    advance(3); // 180 frames, several turns
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_TRUE(coins->spinningCoin()->isPlaying());
}
