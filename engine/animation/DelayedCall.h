#pragma once
// A function called after a delay on a clock, once or repeatedly (every `interval` seconds).
#include "engine/animation/Animatable.h"
#include "engine/animation/ClockTarget.h"

#include <cstdint>
#include <functional>

namespace engine {

class DelayedCall : public Animatable {
public:
    using Id = std::int64_t;

    /// `repeatCount` calls in all, `delay` seconds apart; 0 calls for ever. With a target, the call
    /// does nothing and ends once the target is gone.
    DelayedCall(std::function<void()> call, double delay, int repeatCount = 1, ClockTarget target = {});

    void advanceTime(double seconds) override;

    Id id() const { return _id; }
    const ClockTarget& target() const { return _target; }
    double totalTime() const { return _totalTime; }
    double currentTime() const { return _currentTime; }
    /// Calls still to come (0 for ever).
    int repeatCount() const { return _repeatCount; }
    bool isComplete() const { return _done; }
    /// Ends it at once without calling.
    void cancel() { _done = true; }

private:
    friend class Juggler;

    std::function<void()> _call;
    ClockTarget _target;
    double _totalTime;
    double _currentTime = 0.0;
    int _repeatCount;
    Id _id = 0;
    bool _done = false;
};

} // namespace engine
