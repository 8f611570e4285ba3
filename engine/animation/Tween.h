#pragma once
// A tween moves properties of one target from their values at its start to given end values over a
// duration, along an easing curve, after an optional delay, optionally repeated and reversed.
//
//   juggler.tween(button, 0.1, {.transition = "easeOut", .repeatCount = 2, .reverse = true})
//       .animate(&DisplayObject::scaleX, &DisplayObject::setScaleX, 0.9);
//
// A property is a getter and a setter: member function pointers, or any callables taking the target.
// Start values are read when the delay has passed, so a tween queued behind another starts where the
// first one left off.
#include "engine/animation/Animatable.h"
#include "engine/animation/ClockTarget.h"
#include "engine/animation/Transitions.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Juggler;

/// Options of a tween; name only what differs from the defaults.
struct TweenOptions {
    Easing transition{};
    /// Seconds before the tween starts.
    double delay = 0.0;
    /// Number of runs; 0 repeats for ever.
    int repeatCount = 1;
    /// Seconds of rest between two runs.
    double repeatDelay = 0.0;
    /// Every second run goes backwards (a run there and a run back with repeatCount 2).
    bool reverse = false;
    /// Rounds every value to a whole number before it is set.
    bool roundToInt = false;
    std::function<void()> onStart{};
    std::function<void()> onUpdate{};
    std::function<void()> onRepeat{};
    std::function<void()> onComplete{};
};

class Tween : public Animatable {
public:
    using Id = std::int64_t;

    Tween(ClockTarget target, double time, TweenOptions options = {});

    void advanceTime(double seconds) override;

    /// Adds a numeric property: `get(target)` reads it, `set(target, value)` writes it.
    Tween& animateRaw(std::function<double(void*)> get, std::function<void(void*, double)> set, double end);
    /// Adds a 0xRRGGBB colour property whose channels are blended separately.
    Tween& animateColorRaw(std::function<double(void*)> get, std::function<void(void*, double)> set, std::uint32_t end);

    Tween& onStart(std::function<void()> fn);
    Tween& onUpdate(std::function<void()> fn);
    Tween& onRepeat(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);
    /// A tween that its juggler starts when this one completes (not when it is removed).
    Tween& setNextTween(std::shared_ptr<Tween> next);
    const std::shared_ptr<Tween>& nextTween() const { return _next; }

    /// The id its juggler gave it (0 before it is added).
    Id id() const { return _id; }
    const ClockTarget& target() const { return _target; }
    double totalTime() const { return _totalTime; }
    /// Seconds into the current run; negative during a delay.
    double currentTime() const { return _currentTime; }
    /// Eased progress of the current run, 0..1 (in a reversed run it falls back to 0).
    double progress() const { return _progress; }
    /// Runs still to go, counting the current one (0 for ever).
    int repeatCount() const { return _repeatCount; }
    bool isReversing() const { return _options.reverse && (_cycle % 2 == 1); }
    /// True once it has completed or been cancelled; its juggler then drops it.
    bool isComplete() const { return _done; }
    /// Ends it at once without setting values or calling back (the juggler does this on removal).
    void cancel() { _done = true; }

private:
    friend class Juggler;

    struct Property {
        std::function<double(void*)> get;
        std::function<void(void*, double)> set;
        double start = 0.0;
        double end = 0.0;
        bool color = false;
    };

    void apply(void* target, double ratio);
    static double blendColor(double from, double to, double ratio);

    ClockTarget _target;
    TweenOptions _options;
    std::vector<Property> _properties;
    std::shared_ptr<Tween> _next;
    double _totalTime;
    double _currentTime;
    double _progress = 0.0;
    int _repeatCount;
    int _cycle = 0;
    Id _id = 0;
    bool _started = false;
    bool _done = false;
};

/// A tween that knows its target's type, for short and type-safe property lists.
template <class T> class TweenOf : public Tween {
public:
    TweenOf(const std::shared_ptr<T>& target, double time, TweenOptions options = {})
        : Tween(ClockTarget(target), time, std::move(options)) {}

    /// `get` and `set` are member function pointers (`&Sprite::x`, `&Sprite::setX`) or callables
    /// `get(T&)` and `set(T&, value)`.
    template <class G, class S>
    requires std::invocable<G, T&> && std::invocable<S, T&, double> TweenOf& animate(G get, S set, double end) {
        animateRaw([get](void* p) { return static_cast<double>(std::invoke(get, *static_cast<T*>(p))); },
                   [set](void* p, double v) { std::invoke(set, *static_cast<T*>(p), v); }, end);
        return *this;
    }

    /// A 0xRRGGBB colour property (`&Quad::color`, `&Quad::setColor`).
    template <class G, class S>
    requires std::invocable<G, T&> && std::invocable<S, T&, std::uint32_t> TweenOf& animateColor(G get, S set,
                                                                                                 std::uint32_t end) {
        animateColorRaw(
            [get](void* p) { return static_cast<double>(std::invoke(get, *static_cast<T*>(p))); },
            [set](void* p, double v) { std::invoke(set, *static_cast<T*>(p), static_cast<std::uint32_t>(v)); }, end);
        return *this;
    }

    // Shorthands for the usual display properties (x/setX, scaleX/setScaleX, …).
    TweenOf& moveTo(double x, double y) requires requires(T& t) {
        t.setX(t.x());
        t.setY(t.y());
    }
    {
        animate([](T& t) { return t.x(); }, [](T& t, double v) { t.setX(v); }, x);
        return animate([](T& t) { return t.y(); }, [](T& t, double v) { t.setY(v); }, y);
    }
    TweenOf& scaleTo(double scale) requires requires(T& t) {
        t.setScaleX(t.scaleX());
        t.setScaleY(t.scaleY());
    }
    {
        animate([](T& t) { return t.scaleX(); }, [](T& t, double v) { t.setScaleX(v); }, scale);
        return animate([](T& t) { return t.scaleY(); }, [](T& t, double v) { t.setScaleY(v); }, scale);
    }
    TweenOf& fadeTo(double alpha) requires requires(T& t) { t.setAlpha(t.alpha()); }
    {
        return animate([](T& t) { return t.alpha(); }, [](T& t, double v) { t.setAlpha(v); }, alpha);
    }
    TweenOf& rotateTo(double radians) requires requires(T& t) { t.setRotation(t.rotation()); }
    {
        return animate([](T& t) { return t.rotation(); }, [](T& t, double v) { t.setRotation(v); }, radians);
    }

    TweenOf& onStart(std::function<void()> fn) { return static_cast<TweenOf&>(Tween::onStart(std::move(fn))); }
    TweenOf& onUpdate(std::function<void()> fn) { return static_cast<TweenOf&>(Tween::onUpdate(std::move(fn))); }
    TweenOf& onRepeat(std::function<void()> fn) { return static_cast<TweenOf&>(Tween::onRepeat(std::move(fn))); }
    TweenOf& onComplete(std::function<void()> fn) { return static_cast<TweenOf&>(Tween::onComplete(std::move(fn))); }
};

} // namespace engine
