/*
 * Runs a tween as a clock that starts below zero during a delay and counts up through each run.
 * `advanceTime` reads the start values once, when the clock first reaches zero, then eases the
 * progress, writes every property and calls back. A finished run either rewinds the clock for the
 * next one or completes the tween. `_done` is the one stop flag: callbacks may set it through
 * `cancel()`, so it is tested again after each of them.
 */
#include "engine/animation/Tween.h"

#include <algorithm>

namespace engine {

// The delay becomes a negative clock: 0.5 s starts at -0.5. It is read from `_options`, which is
// declared before `_currentTime` and so already filled, because the parameter has been moved from.
// Negative times count as 0, and a negative repeat count becomes 0, which is endless.
Tween::Tween(ClockTarget target, double time, TweenOptions options)
    : _target(std::move(target)), _options(std::move(options)), _totalTime(std::max(0.0, time)),
      _currentTime(-std::max(0.0, _options.delay)), _repeatCount(std::max(0, _options.repeatCount)) {}

Tween& Tween::animateRaw(std::function<double(void*)> get, std::function<void(void*, double)> set, double end) {
    // The start value is a placeholder until the first run reads the real one, so properties must
    // be added before the tween starts.
    _properties.push_back({std::move(get), std::move(set), 0.0, end, false});
    return *this;
}

Tween& Tween::animateColorRaw(std::function<double(void*)> get, std::function<void(void*, double)> set,
                              std::uint32_t end) {
    _properties.push_back({std::move(get), std::move(set), 0.0, static_cast<double>(end & 0xFFFFFFu), true});
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    _options.onStart = std::move(fn);
    return *this;
}
Tween& Tween::onUpdate(std::function<void()> fn) {
    _options.onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::onRepeat(std::function<void()> fn) {
    _options.onRepeat = std::move(fn);
    return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
    _options.onComplete = std::move(fn);
    return *this;
}
Tween& Tween::setNextTween(std::shared_ptr<Tween> next) {
    _next = std::move(next);
    return *this;
}

double Tween::blendColor(double from, double to, double ratio) {
    const auto a = static_cast<std::uint32_t>(from);
    const auto b = static_cast<std::uint32_t>(to);
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        // Curves that overshoot give ratios outside 0..1; without the clamp a channel would spill
        // into its neighbour. Halfway from 0xFF0000 to 0x0000FF, red and blue are both 127.5,
        // rounded to 128, giving 0x800080.
        const double c = std::clamp(std::round(ca + (cb - ca) * ratio), 0.0, 255.0);
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

void Tween::apply(void* target, double ratio) {
    for (Property& p : _properties) {
        double value;
        if (p.color) {
            value = blendColor(p.start, p.end, ratio);
        } else {
            value = p.start + (p.end - p.start) * ratio;
            if (_options.roundToInt) value = std::round(value);
        }
        p.set(target, value);
    }
}

void Tween::advanceTime(double seconds) {
    if (_done || seconds < 0.0) return;
    if (_target.isGone()) {
        _done = true;
        return;
    }
    _currentTime += seconds;

    // One pass per run that ends inside this step, so a long step carries over into the next run.
    for (;;) {
        if (_currentTime < 0.0) return; // still waiting out a delay
        // Holding the lock for the whole pass keeps the target alive while setters and callbacks
        // run, even if a callback drops the last other reference.
        std::shared_ptr<void> holder = _target.lock();
        if (_target.hasTarget() && !holder) {
            _done = true;
            return;
        }
        void* target = holder.get();

        if (!_started) {
            _started = true;
            // Start values are read only once, so later runs, reversed ones included, move between
            // the same two ends.
            for (Property& p : _properties) {
                const double now = p.get(target);
                p.start = p.color ? static_cast<double>(static_cast<std::uint32_t>(now) & 0xFFFFFFu) : now;
            }
            if (_options.onStart) _options.onStart();
            if (_done) return;
        }

        // The clock may be past the end of the run, so it is capped to keep the ratio at 1 or
        // below. A tween of zero length jumps straight to its end.
        const double runTime = std::min(_currentTime, _totalTime);
        double ratio = _totalTime > 0.0 ? runTime / _totalTime : 1.0;
        // Turned round before easing, so a backward run retraces the same curve.
        if (isReversing()) ratio = 1.0 - ratio;
        _progress = _options.transition(ratio);
        apply(target, _progress);
        if (_options.onUpdate) _options.onUpdate();
        if (_done) return;

        if (_currentTime < _totalTime) return;

        if (_repeatCount == 0 || _repeatCount > 1) {
            // The count stops at 1, which marks the last run, since 0 would mean endless.
            if (_repeatCount > 1) --_repeatCount;
            const double over = _currentTime - _totalTime;
            ++_cycle;
            _currentTime = -std::max(0.0, _options.repeatDelay);
            if (_options.onRepeat) _options.onRepeat();
            if (_done) return;
            // A run of no length repeats once per step rather than spinning in place.
            if (_totalTime + std::max(0.0, _options.repeatDelay) <= 0.0) return;
            // The frame that ends a run shows its end value; only time left over moves on.
            if (over <= 0.0) return;
            // With a run of 1 s, a rest of 0.5 s and the clock at 1.7, 0.7 is left over: the clock
            // goes to -0.5, then 0.2, and the next pass shows the second run at 20%.
            _currentTime += over;
            continue;
        }

        _done = true;
        if (_options.onComplete) _options.onComplete();
        return;
    }
}

} // namespace engine
