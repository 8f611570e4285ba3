#pragma once

namespace engine {

/// Anything a clock (Juggler) can advance: tweens, delayed calls, movie clips, particle systems,
/// child clocks.
class Animatable {
public:
    virtual ~Animatable() = default;
    /// Moves the object forward by `seconds` of its clock's time.
    virtual void advanceTime(double seconds) = 0;
};

} // namespace engine
