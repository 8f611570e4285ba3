// Running clocks must not allocate once everything on them is set up: they run every frame.
#include "engine/animation/Juggler.h"

#include <gtest/gtest.h>

#include "tests/fixtures/CountingNew.h"

namespace {
struct Prop {
    float v() const { return _v; }
    void setV(float x) { _v = x; }
    float _v = 0;
};
struct Spinner : engine::Animatable {
    double t = 0;
    void advanceTime(double s) override { t += s; }
};
} // namespace

TEST(ClockAllocations, SteadyFramesAllocateNothing) {
    engine::RootClock root;
    auto shared = std::make_shared<engine::Juggler>();
    root.add(shared);
    std::vector<std::shared_ptr<Prop>> props;
    for (int i = 0; i < 100; ++i) {
        props.push_back(std::make_shared<Prop>());
        // Durations run from 0.5 to 1.49 seconds, so the tweens reach their ends on different
        // frames within the ten measured seconds.
        shared->tween(props.back(), 0.5 + i * 0.01, {.transition = "easeInOut", .repeatCount = 0, .reverse = true})
            .animate(&Prop::v, &Prop::setV, 10.0);
    }
    int ticks = 0;
    shared->repeatCall(
        props[0], [&] { ++ticks; }, 0.1, 0);
    auto spinner = std::make_shared<Spinner>();
    root.add(spinner);
    root.advanceFrame(1.0 / 60); // first frame reads start values

    const long before = allocationCount();
    // A counter still at zero after this setup would make the equality check below pass without
    // measuring anything.
    ASSERT_GT(before, 0) << "the allocation counter is not in use";
    for (int f = 0; f < 600; ++f) root.advanceFrame(1.0 / 60);
    EXPECT_EQ(allocationCount() - before, 0);
    // Ten seconds at 0.1 second intervals give about 100 calls; the loose bound only proves that
    // the callback kept running.
    EXPECT_GT(ticks, 50);
    // The 601 frames are the warm-up frame plus the 600 measured ones.
    EXPECT_NEAR(spinner->t, 601.0 / 60, 1e-9);
}
