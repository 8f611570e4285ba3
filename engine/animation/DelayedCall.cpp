#include "engine/animation/DelayedCall.h"

#include <algorithm>

namespace engine {

DelayedCall::DelayedCall(std::function<void()> call, double delay, int repeatCount, ClockTarget target)
    : _call(std::move(call)), _target(std::move(target)), _totalTime(std::max(0.0, delay)),
      _repeatCount(std::max(0, repeatCount)) {}

void DelayedCall::advanceTime(double seconds) {
    if (_done || seconds < 0.0) return;
    if (_target.isGone()) {
        _done = true; // leaves its clock now rather than when it would have been due
        return;
    }
    _currentTime += seconds;
    // A long step makes every call that falls due inside it, in order.
    while (!_done && _currentTime >= _totalTime) {
        if (_target.isGone()) {
            _done = true;
            return;
        }
        if (_repeatCount == 1) {
            _done = true;
            _currentTime = _totalTime;
        } else {
            if (_repeatCount > 1) --_repeatCount;
            _currentTime -= _totalTime;
        }
        // The clock holds this object for the whole step, so the function outlives its own call even
        // when it removes the call or purges the clock.
        if (_call) _call();
        // A repeating call with no interval fires once per step.
        if (_totalTime <= 0.0) {
            _currentTime = 0.0;
            return;
        }
    }
}

} // namespace engine
