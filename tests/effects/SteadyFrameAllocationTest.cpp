// Once stars, hearts, paper and a shake are running, a frame allocates nothing.
#include <atomic>
#include <cstdlib>
#include <new>

#include "Background.h"
#include "EffectsFixture.h"
#include "SelfDestroyingHeartParticle2.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Every form of new and delete is replaced (the GL driver in this executable uses the array and
// aligned ones), all on malloc and free, so that counting never mixes allocators.
namespace {
void* counted(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* countedAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
void* orThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new(std::size_t size) { return orThrow(counted(size)); }
void* operator new[](std::size_t size) { return orThrow(counted(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new(std::size_t size, std::align_val_t a) { return orThrow(countedAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return orThrow(countedAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return countedAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return countedAligned(size, a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

TEST_F(EffectsTest, RunningEffectsAllocateNothingPerFrame) {
    auto root = std::make_shared<engine::Sprite>();
    stage().addChild(root);
    EffectsHost::setScreenRoot(root.get());
    StarParticlePool::init();
    root->addChild(std::make_shared<Background>(Globals::COLOUR1));
    auto ring = std::make_shared<engine::Sprite>();
    root->addChild(ring);
    for (int i = 0; i < 40; ++i) root->addChild(StarParticlePool::getParticle(640, 400, 5, 2));
    for (int i = 0; i < 30; ++i) ring->addChild(std::make_shared<SelfDestroyingHeartParticle2>(800));
    Shake::start(10);
    advance(0.2);

    const long before = gAllocations.load();
    advance(2);
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_EQ(ring->numChildren(), 30); // all still flying: this was the steady state
    EXPECT_NE(root->x(), 0);
}
