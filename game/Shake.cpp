#include "Shake.h"

#include <memory>

#include "EffectsHost.h"
#include "Main.h"
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObject.h"
#include "engine/runtime/Random.h"

namespace {
// What sits on the shared clock while a shake runs. The clock owns it, so when a scene switch purges
// the clock mid-shake the ticker goes, and on its way out it puts the root back where it belongs.
struct Ticker : engine::Animatable {
    std::weak_ptr<engine::DisplayObject> root;
    void advanceTime(double a_seconds) override;
    ~Ticker() override {
        if (auto r = root.lock()) r->setPosition(0, 0);
    }
};

std::weak_ptr<Ticker> g_ticker;

Shake& shared() {
    static Shake s;
    return s;
}

void Ticker::advanceTime(double a_seconds) { shared().advanceTime(a_seconds); }

std::shared_ptr<Ticker> runningTicker() {
    auto t = g_ticker.lock();
    return t && Main::juggler->contains(t.get()) ? t : nullptr;
}
} // namespace

Shake& Shake::instance() { return shared(); }

void Shake::start(double a_seconds, double a_amplitude) {
    Shake& s = instance();
    s._time = a_seconds;
    s._amplitude = a_amplitude;
    s._halfAmplitude = a_amplitude / 2;
    if (runningTicker()) return;
    auto ticker = std::make_shared<Ticker>();
    if (engine::DisplayObject* root = EffectsHost::screenRoot()) ticker->root = root->sharedFromThis();
    g_ticker = ticker;
    Main::juggler->addOwned(ticker);
}

void Shake::stop() {
    instance()._time = 0;
    if (auto t = runningTicker()) Main::juggler->remove(t.get());
    if (engine::DisplayObject* root = EffectsHost::screenRoot()) root->setPosition(0, 0);
}

bool Shake::isShaking() { return runningTicker() != nullptr; }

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
