// Cost of the clocks per frame: many eased tweens and repeating calls on a child clock of the root.
#include "engine/animation/Juggler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Thing {
    float x() const { return _x; }
    void setX(float v) { _x = v; }
    float y() const { return _y; }
    void setY(float v) { _y = v; }
    float _x = 0, _y = 0;
};

// Returns the median, over nine runs of 120 frames, of the time one clock advance takes. One
// simulated second runs first, untimed, so the start of the tweens stays out of the figure.
double microsecondsPerFrame(int tweens) {
    engine::RootClock root;
    auto juggler = std::make_shared<engine::Juggler>();
    root.add(juggler);
    std::vector<std::shared_ptr<Thing>> things;
    for (int i = 0; i < tweens; ++i) {
        things.push_back(std::make_shared<Thing>());
        // Durations run from 0.5 to 1.48 s in 50 steps, so the tweens do not all reach their ends
        // in the same frame.
        juggler
            ->tween(things.back(), 0.5 + (i % 50) * 0.02,
                    {.transition = "easeInOutBounce", .repeatCount = 0, .reverse = true})
            .moveTo(100.0 + i, 50.0);
    }
    int calls = 0;
    // One repeating call for every ten tweens, each with its own interval: 100 tweens give ten
    // calls, at 0.050 to 0.059 s.
    for (int i = 0; i < tweens / 10; ++i)
        juggler->repeatCall(
            things[i], [&calls] { ++calls; }, 0.05 + i * 0.001);
    for (int f = 0; f < 60; ++f) root.advanceFrame(1.0 / 60);
    std::vector<double> samples;
    for (int run = 0; run < 9; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < 120; ++f) root.advanceFrame(1.0 / 60);
        samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                          120);
    }
    std::sort(samples.begin(), samples.end());
    // Cannot be true, as calls only rises; it gives the count a use.
    if (calls < 0) std::puts("impossible");
    return samples[samples.size() / 2];
}

} // namespace

int main() {
    for (int n : {100, 1000, 10000}) std::printf("juggler_us_per_frame_%d_tweens=%.2f\n", n, microsecondsPerFrame(n));
    return 0;
}
