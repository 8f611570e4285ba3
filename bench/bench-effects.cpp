// What a screen full of effects costs the frame: 40 burst stars in flight, a screen shake, a drifting
// paper background and 30 streaming heart particles, against the same frame without them (headless
// application, null painter: clocks, per-frame events and batching). Also counts the allocations the
// effects make per frame once they are running. Prints name=value lines.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "Background.h"
#include "EffectsHost.h"
#include "Globals.h"
#include "Main.h"
#include "SelfDestroyingHeartParticle2.h"
#include "Shake.h"
#include "StarParticlePool.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Random.h"

namespace {
// Atomic because any thread may allocate; relaxed order is enough, since only the total is read.
std::atomic<long> gAllocations{0};
}

// Replaces the global operator new for the whole program, so allocations inside the linked engine
// code count too. malloc(0) may return null, which would pass for lack of memory, hence at least
// one byte. The matching deletes must use free.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using Clock = std::chrono::steady_clock;

namespace {
constexpr double kFrame = 1.0 / 60;
constexpr int kRounds = 6;
constexpr int kWarmFrames = 10;
// With the warm-up a round lasts 250 frames, about 4.2 s, still short of the hearts' 5 s.
constexpr int kMeasuredFrames = 240; // 4 s: the hearts live 5 s, stars fired with 5× life 5 to 15 s

// Works on a copy, so the caller's samples keep their order. An even count gives the upper of the
// two middle values: index 720 of 1440. The samples must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main() {
    engine::setLogToStderr(false);
    engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
    auto assets = std::make_shared<engine::AssetManager>();
    // The setting is on while the paper texture is queued and off again before the gui files are.
    assets->setForcePowerOfTwo(true);
    assets->enqueue("gui/seamless_paper_texture.png");
    assets->setForcePowerOfTwo(false);
    assets->enqueue("gui/gui.xml");
    assets->enqueue("gui/gui.png");
    assets->loadQueueNow();
    Globals::assets = assets;

    engine::ApplicationOptions options;
    options.headless = true;
    options.audio = false;
    options.screenWidth = 1280;
    options.screenHeight = 800;
    engine::Application app(options);
    Globals::gameWidth = Globals::visibleGameWidth = 1280;
    // A fixed seed makes the engine's random choices start from the same state in each run of the
    // program.
    engine::seedRandom(7);
    engine::rootClock().add(std::weak_ptr<engine::Animatable>(Main::juggler)); // as while the game runs

    auto root = std::make_shared<engine::Sprite>();
    app.stage().addChild(root);
    EffectsHost::setScreenRoot(root.get());
    StarParticlePool::init();

    std::vector<double> base, withEffects;
    long allocations = 0, measured = 0, allocatingFrames = 0;
    // Room for 6 x 240 = 1440 samples in each vector, so neither has to grow between timed frames.
    base.reserve(kRounds * kMeasuredFrames);
    withEffects.reserve(kRounds * kMeasuredFrames);
    // Each round times the empty frame and then the full one, so a slow change in the machine's
    // speed falls on both sets alike.
    for (int round = 0; round < kRounds; ++round) {
        // The same frame without effects.
        for (int i = 0; i < kWarmFrames + kMeasuredFrames; ++i) {
            const auto t = Clock::now();
            app.runFrame(kFrame);
            // The first ten frames run but are not recorded.
            if (i >= kWarmFrames) base.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        }

        auto paper = std::make_shared<Background>(Globals::COLOUR1);
        root->addChild(paper);
        auto layer = std::make_shared<engine::Sprite>();
        layer->setPosition(640, 400);
        root->addChild(layer);
        for (int i = 0; i < 40; ++i) root->addChild(StarParticlePool::getParticle(640, 400, 5, 2));
        for (int i = 0; i < 30; ++i) layer->addChild(std::make_shared<SelfDestroyingHeartParticle2>(800));
        Shake::start(1000);

        for (int i = 0; i < kWarmFrames + kMeasuredFrames; ++i) {
            const long before = gAllocations.load();
            const auto t = Clock::now();
            app.runFrame(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
            // Read before the sample is stored, so the bookkeeping below is not counted.
            // Allocations made by other threads during the frame are.
            const long made = gAllocations.load() - before;
            if (i >= kWarmFrames) {
                withEffects.push_back(ms);
                allocations += made;
                if (made > 0) ++allocatingFrames;
                ++measured;
            }
        }
        // Fewer hearts would make the frames cheaper, so a changed count is reported on stderr;
        // the figures are still printed.
        if (layer->numChildren() != 30) std::fprintf(stderr, "hearts left early: %d\n", layer->numChildren());

        // The next round begins with frames that must be free of effects, so the shake, the
        // running animations and the children of the root all go. One untimed frame follows the
        // clearing.
        Shake::stop();
        Main::juggler->purge();
        root->removeChildren(0, -1, true);
        app.runFrame(kFrame);
    }

    const double b = median(base), e = median(withEffects);
    // The cost of the effects is the difference of the two medians. Noise could make it slightly
    // negative, so it stops at zero.
    std::printf("effects_frame_cpu_ms=%.4f\n", std::max(0.0, e - b));
    std::printf("effects_frame_total_cpu_ms=%.4f\n", e);
    std::printf("effects_empty_frame_cpu_ms=%.4f\n", b);
    // An average over the recorded frames: 36 allocations in 1440 frames print as 0.025. The next
    // figure tells whether they are spread out or bunched in a few frames.
    std::printf("effects_frame_allocations=%.3f\n", static_cast<double>(allocations) / measured);
    std::printf("effects_allocating_frames=%ld\n", allocatingFrames);
    std::printf("effects_measured_frames=%ld\n", measured);
    return 0;
}
