#include "Shake.h"

#include <memory>

#include "EffectsHost.h"
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObject.h"
#include "engine/runtime/Random.h"

namespace {
std::shared_ptr<Shake>& shared() {
    static auto s = std::make_shared<Shake>();
    return s;
}
} // namespace

Shake& Shake::instance() { return *shared(); }

void Shake::start(double a_seconds, double a_amplitude) {
    Shake& s = instance();
    s._time = a_seconds;
    s._amplitude = a_amplitude;
    s._halfAmplitude = a_amplitude / 2;
    engine::Juggler& clock = EffectsHost::sharedClock();
    if (!clock.contains(&s)) clock.add(std::weak_ptr<engine::Animatable>(shared()));
}

void Shake::stop() {
    Shake& s = instance();
    s._time = 0;
    EffectsHost::sharedClock().remove(&s);
    if (engine::DisplayObject* root = EffectsHost::screenRoot()) root->setPosition(0, 0);
}

bool Shake::isShaking() { return EffectsHost::sharedClock().contains(&instance()); }

double Shake::remaining() { return instance()._time; }

void Shake::advanceTime(double a_seconds) {
    if (_time > 0) {
        _time -= a_seconds;
        if (engine::DisplayObject* root = EffectsHost::screenRoot()) {
            const double x = _amplitude * engine::randomUnit() - _halfAmplitude;
            const double y = _amplitude * engine::randomUnit() - _halfAmplitude;
            root->setPosition(static_cast<float>(x), static_cast<float>(y));
        }
    }
    if (_time <= 0) stop();
}
