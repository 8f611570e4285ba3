/*
 * Sends a heart off in a random direction: the constructor draws angle, speed, scale and frame
 * rate once, and fly() then advances it by the time passed until its lifetime is over.
 */
#include "SelfDestroyingHeartParticle2.h"

#include <cmath>
#include <numbers>

#include "engine/events/Event.h"
#include "engine/runtime/Random.h"

SelfDestroyingHeartParticle2::SelfDestroyingHeartParticle2(double a_height) : SpinningHeart(MODE_SPINNING, true) {
    (void)a_height;
    using engine::randomUnit;
    _a = 2 * std::numbers::pi * randomUnit();
    _speed = 150 + 200 * randomUnit();
    setScale(static_cast<float>(0.5 + 0.5 * randomUnit()));
    setFps(static_cast<float>(24 + 10 * randomUnit() - 5));
    // A unit vector, so _speed is in units per second: at 150, five seconds carry the heart 750
    // units beyond the ring.
    _dx = std::cos(_a);
    _dy = std::sin(_a);
    setPosition(static_cast<float>(200 * _dx), static_cast<float>(200 * _dy));
    addEventListener(engine::Event::ENTER_FRAME,
                     [this](engine::Event& e) { fly(static_cast<engine::EnterFrameEvent&>(e).passedTime()); });
}

void SelfDestroyingHeartParticle2::fly(double a_seconds) {
    if (isDisposed()) return;
    setPosition(static_cast<float>(x() + _speed * _dx * a_seconds), static_cast<float>(y() + _speed * _dy * a_seconds));
    _time += a_seconds;
    if (_time > LIFETIME) removeFromParent(true);
}
