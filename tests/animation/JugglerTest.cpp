#include "engine/animation/Juggler.h"

#include "engine/runtime/Context.h"
#include "engine/runtime/UncaughtErrors.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Juggler;
using engine::TweenOptions;

namespace {

// A stand-in for a display object: float properties behind getters and setters.
struct Box {
    float x() const { return _x; }
    void setX(float v) { _x = v; }
    float y() const { return _y; }
    void setY(float v) { _y = v; }
    float scaleX() const { return _sx; }
    void setScaleX(float v) { _sx = v; }
    float scaleY() const { return _sy; }
    void setScaleY(float v) { _sy = v; }
    float alpha() const { return _alpha; }
    void setAlpha(float v) { _alpha = v; }
    unsigned color() const { return _color; }
    void setColor(unsigned c) { _color = c; }
    bool isDisposed() const { return _disposed; }
    float _x = 0, _y = 0, _sx = 1, _sy = 1, _alpha = 1;
    unsigned _color = 0xFFFFFF;
    bool _disposed = false;
};

struct Counter : engine::Animatable {
    double total = 0;
    int calls = 0;
    void advanceTime(double s) override {
        total += s;
        ++calls;
    }
};

// A stand-in for a display object in a tree: disposal counts only once it is out of its container.
struct Node : Box {
    const Node* parent() const { return _parent; }
    const Node* _parent = nullptr;
};

void step(Juggler& j, double seconds, int frames) {
    for (int i = 0; i < frames; ++i) j.advanceTime(seconds);
}

} // namespace

TEST(Tween, MovesFromTheValueAtItsStartAfterTheDelayAndCompletesOnce) {
    Juggler j;
    auto box = std::make_shared<Box>();
    int started = 0, completed = 0;
    j.tween(box, 1.0, {.delay = 0.5, .onStart = [&] { ++started; }, .onComplete = [&] { ++completed; }})
        .animate(&Box::x, &Box::setX, 100);
    box->setX(20); // changed during the delay: the tween starts from here
    j.advanceTime(0.25);
    EXPECT_FLOAT_EQ(box->x(), 20);
    EXPECT_EQ(started, 0);
    j.advanceTime(0.75); // 0.5 s into the run
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(box->x(), 60);
    j.advanceTime(0.6); // past the end: clamped to the end value
    EXPECT_FLOAT_EQ(box->x(), 100);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(j.size(), 0u);
    j.advanceTime(1.0);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, EasingShorthandsAndRoundingApplyToEveryProperty) {
    Juggler j;
    auto box = std::make_shared<Box>();
    j.tween(box, 2.0, {.transition = "easeIn"}).moveTo(80, 40).scaleTo(3).fadeTo(0);
    j.advanceTime(1.0);
    EXPECT_FLOAT_EQ(box->x(), 10); // 80 * 0.5^3
    EXPECT_FLOAT_EQ(box->y(), 5);
    EXPECT_FLOAT_EQ(box->scaleX(), 1.25);
    EXPECT_FLOAT_EQ(box->scaleY(), 1.25);
    EXPECT_FLOAT_EQ(box->alpha(), 0.875);

    auto rounded = std::make_shared<Box>();
    j.tween(rounded, 1.0, {.roundToInt = true}).animate(&Box::x, &Box::setX, 10);
    j.advanceTime(0.33);
    EXPECT_FLOAT_EQ(rounded->x(), 3);
}

TEST(Tween, ColoursBlendChannelByChannel) {
    Juggler j;
    auto box = std::make_shared<Box>();
    box->setColor(0xFF0000);
    j.tween(box, 1.0).animateColor(&Box::color, &Box::setColor, 0x0000FF);
    j.advanceTime(0.5);
    EXPECT_EQ(box->color(), 0x800080u); // a plain numeric blend would give 0x7F807F
}

TEST(Tween, RepeatsWithReverseGoThereAndBackAndCarryTimeOver) {
    Juggler j;
    auto box = std::make_shared<Box>();
    int repeats = 0, completed = 0;
    // There and back, as a pressed button does: two runs of 0.1 s.
    j.tween(box, 0.1,
            {.repeatCount = 2, .reverse = true, .onRepeat = [&] { ++repeats; }, .onComplete = [&] { ++completed; }})
        .animate(&Box::scaleX, &Box::setScaleX, 0.9);
    j.advanceTime(0.1);
    EXPECT_FLOAT_EQ(box->scaleX(), 0.9f);
    j.advanceTime(0.05);
    EXPECT_NEAR(box->scaleX(), 0.95, 1e-6);
    EXPECT_EQ(completed, 0);
    j.advanceTime(0.05);
    EXPECT_FLOAT_EQ(box->scaleX(), 1.0f);
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(completed, 1);

    // One long step crosses a run boundary and lands inside the next run.
    auto pulse = std::make_shared<Box>();
    j.tween(pulse, 1.0, {.repeatCount = 0, .reverse = true}).animate(&Box::x, &Box::setX, 10);
    j.advanceTime(1.25);
    EXPECT_FLOAT_EQ(pulse->x(), 7.5f);
    step(j, 0.25, 3 + 4 * 10); // for ever: still going after many runs
    EXPECT_FLOAT_EQ(pulse->x(), 0.0f);
    EXPECT_TRUE(j.containsTweens(pulse));
}

TEST(Tween, RepeatDelayRestsBetweenRunsWithoutReverse) {
    Juggler j;
    auto box = std::make_shared<Box>();
    j.tween(box, 1.0, {.repeatCount = 3, .repeatDelay = 0.5}).animate(&Box::x, &Box::setX, 10);
    j.advanceTime(1.0);
    EXPECT_FLOAT_EQ(box->x(), 10); // the end of a run is shown on its frame
    j.advanceTime(0.25);
    EXPECT_FLOAT_EQ(box->x(), 10); // resting
    j.advanceTime(0.5);
    EXPECT_FLOAT_EQ(box->x(), 2.5f);
    j.advanceTime(0.75 + 1.5);
    EXPECT_FLOAT_EQ(box->x(), 10);
    EXPECT_FALSE(j.containsTweens(box));
}

TEST(Tween, ZeroLengthCompletesOnTheNextAdvanceAndNextTweenFollows) {
    Juggler j;
    auto box = std::make_shared<Box>();
    auto second = std::make_shared<engine::TweenOf<Box>>(box, 1.0);
    second->animate(&Box::x, &Box::setX, 50);
    j.tween(box, 0.0).animate(&Box::x, &Box::setX, 10).setNextTween(second);
    EXPECT_FLOAT_EQ(box->x(), 0);
    j.advanceTime(0.0);
    EXPECT_FLOAT_EQ(box->x(), 10);
    EXPECT_TRUE(j.contains(second.get()));
    j.advanceTime(0.5);
    EXPECT_FLOAT_EQ(box->x(), 30); // the follower starts where the first one left the value
}

TEST(Tween, LambdaPropertiesAndTargetsThatAreGone) {
    Juggler j;
    auto box = std::make_shared<Box>();
    double zoom = 1.0;
    j.tween(box, 1.0).animate([&](Box&) { return zoom; }, [&](Box&, double v) { zoom = v; }, 2.0);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(zoom, 1.5);

    // Destroyed: the clock did not keep it alive, and the tween goes without calling back.
    int completed = 0;
    auto doomed = std::make_shared<Box>();
    std::weak_ptr<Box> watch = doomed;
    j.tween(doomed, 1.0, {.onComplete = [&] { ++completed; }}).animate(&Box::x, &Box::setX, 5);
    doomed.reset();
    EXPECT_TRUE(watch.expired());
    // Disposed but still held (by a pool, say): same.
    auto disposed = std::make_shared<Box>();
    j.tween(disposed, 1.0, {.onComplete = [&] { ++completed; }}).animate(&Box::x, &Box::setX, 5);
    disposed->_disposed = true;
    step(j, 0.5, 3);
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(disposed->x(), 0);
    EXPECT_EQ(j.size(), 0u);

    // A pooled node: disposed with its old scene, then handed out into a new container.
    Node container;
    auto pooled = std::make_shared<Node>();
    pooled->_disposed = true;
    pooled->_parent = &container;
    j.tween(pooled, 1.0, {.onComplete = [&] { ++completed; }}).animate(&Box::x, &Box::setX, 5);
    j.advanceTime(1.0);
    EXPECT_FLOAT_EQ(pooled->x(), 5);
    EXPECT_EQ(completed, 1);
    // Disposed and taken out of its container: gone.
    j.tween(pooled, 1.0, {.onComplete = [&] { ++completed; }}).animate(&Box::x, &Box::setX, 0);
    pooled->_parent = nullptr;
    j.advanceTime(1.0);
    EXPECT_FLOAT_EQ(pooled->x(), 5);
    EXPECT_EQ(completed, 1);
}

TEST(Juggler, DelayedAndRepeatingCallsKeepTimeAndCanBeRemovedById) {
    Juggler j;
    std::vector<double> at;
    j.delayCall([&] { at.push_back(j.elapsedTime()); }, 0.3);
    int ticks = 0;
    const Juggler::Id repeating = j.repeatCall([&] { ++ticks; }, 0.25, 0);
    int limited = 0;
    j.repeatCall([&] { ++limited; }, 0.1, 3);
    step(j, 0.1, 2);
    EXPECT_TRUE(at.empty());
    j.advanceTime(0.1);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 0.3, 1e-9);
    j.advanceTime(0.7); // one long step: every call due inside it is made
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(limited, 3);
    EXPECT_TRUE(j.containsByID(repeating));
    EXPECT_TRUE(j.removeByID(repeating));
    EXPECT_FALSE(j.removeByID(repeating));
    step(j, 1.0, 3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(j.size(), 0u);

    // A call of 0 seconds runs at the next advance, not at once.
    bool ran = false;
    j.delayCall([&] { ran = true; }, 0.0);
    EXPECT_FALSE(ran);
    j.advanceTime(0.0);
    EXPECT_TRUE(ran);
}

TEST(Juggler, TargetedCallsAndTweensAreRemovedByTarget) {
    Juggler j;
    auto a = std::make_shared<Box>();
    auto b = std::make_shared<Box>();
    int calls = 0;
    j.delayCall(
        a, [&] { ++calls; }, 0.5);
    j.delayCall(
        b, [&] { ++calls; }, 0.5);
    j.tween(a, 1.0).animate(&Box::x, &Box::setX, 10);
    j.tween(b, 1.0).animate(&Box::x, &Box::setX, 10);
    EXPECT_TRUE(j.containsDelayedCalls(a));
    j.removeDelayedCalls(a);
    j.removeTweens(a);
    EXPECT_FALSE(j.containsDelayedCalls(a));
    EXPECT_FALSE(j.containsTweens(a));
    EXPECT_TRUE(j.containsTweens(b));
    b.reset(); // b's call must not run once b is gone
    j.advanceTime(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(a->x(), 0);
}

TEST(Juggler, RemovalAndPurgeFromInsideCallbacksAreSafe) {
    Juggler j;
    auto box = std::make_shared<Box>();
    auto other = std::make_shared<Box>();
    int updates = 0, laterCalls = 0;
    // A tween that removes its own target's tweens from its update: no further updates, no completion.
    j.tween(box, 1.0,
            {.onUpdate =
                 [&] {
                     ++updates;
                     j.removeTweens(box);
                 },
             .onComplete = [] { FAIL(); }})
        .animate(&Box::x, &Box::setX, 10);
    j.tween(other, 1.0).animate(&Box::x, &Box::setX, 10);
    j.advanceTime(0.5);
    EXPECT_EQ(updates, 1);
    EXPECT_FLOAT_EQ(other->x(), 5);

    // A delayed call that switches "scene": purges the clock, schedules anew, and destroys the
    // object whose tween comes later in this same advance.
    j.delayCall(
        [&] {
            j.purge();
            other.reset();
            j.delayCall([&] { ++laterCalls; }, 0.1);
        },
        0.1);
    j.delayCall([&] { FAIL() << "purged call ran"; }, 0.1);
    j.advanceTime(0.1);
    EXPECT_EQ(j.size(), 1u);
    j.advanceTime(0.1);
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(j.size(), 0u);
}

TEST(Juggler, PurgeDropsEverythingWithoutCompleting) {
    Juggler j;
    auto box = std::make_shared<Box>();
    auto clip = std::make_shared<Counter>();
    j.tween(box, 1.0, {.onComplete = [] { FAIL(); }}).animate(&Box::x, &Box::setX, 10);
    j.delayCall([] { FAIL(); }, 0.5);
    j.add(clip);
    j.purge();
    j.advanceTime(1.0);
    EXPECT_EQ(clip->calls, 0);
    EXPECT_FLOAT_EQ(box->x(), 0);
    EXPECT_EQ(j.size(), 0u);
}

TEST(Juggler, ChildClocksFreezeWhenDetachedAndObjectsAreHeldWeakly) {
    engine::RootClock root;
    auto child = std::make_shared<Juggler>();
    auto clip = std::make_shared<Counter>();
    root.add(child);
    child->add(clip);
    EXPECT_EQ(child->add(clip), child->add(clip)); // adding twice keeps one entry
    root.advanceFrame(0.05);
    EXPECT_DOUBLE_EQ(clip->total, 0.05);
    root.advanceFrame(5.0); // a stall is clamped
    EXPECT_DOUBLE_EQ(clip->total, 0.15);

    EXPECT_TRUE(root.remove(child));
    root.advanceFrame(0.05);
    EXPECT_DOUBLE_EQ(clip->total, 0.15);
    root.add(child);
    root.advanceFrame(0.05);
    EXPECT_DOUBLE_EQ(clip->total, 0.2);

    root.stop();
    root.advanceFrame(0.05);
    EXPECT_DOUBLE_EQ(clip->total, 0.2);
    root.start();

    // The clocks do not keep the clip alive, and a destroyed clip simply leaves.
    std::weak_ptr<Counter> watch = clip;
    clip.reset();
    EXPECT_TRUE(watch.expired());
    root.advanceFrame(0.05);
    EXPECT_EQ(child->size(), 0u);

    // An object added while the clock runs is first advanced on the next frame.
    auto late = std::make_shared<Counter>();
    child->delayCall([&] { child->add(late); }, 0.0);
    root.advanceFrame(0.05);
    EXPECT_EQ(late->calls, 0);
    root.advanceFrame(0.05);
    EXPECT_EQ(late->calls, 1);
}

TEST(Juggler, AnExceptionInACallbackIsReportedAndTheClockGoesOn) {
    engine::createContext();
    std::vector<std::string> messages;
    engine::addUncaughtErrorHandler([&](const engine::UncaughtError& e) {
        messages.push_back(e.message);
        return true;
    });
    Juggler j;
    int after = 0;
    j.delayCall([] { throw std::runtime_error("broken callback"); }, 0.1);
    j.delayCall([&] { ++after; }, 0.1);
    j.advanceTime(0.1);
    engine::destroyContext(); // the handler refers to this test's locals
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("broken callback"), std::string::npos);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(j.size(), 0u);
}
