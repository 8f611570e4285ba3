/*
 * Jolts a display object around its resting place and puts it back after a set time. The
 * constructor records position and rotation in a shared State, books the ending on Main's juggler
 * and hangs a per-frame listener on the object. Both closures work from that State, and once it is
 * marked ended the listener does nothing.
 */
#include "ShakeObject.h"

#include "Main.h"
#include "engine/animation/Juggler.h"
#include "engine/events/Event.h"
#include "engine/runtime/Random.h"

struct ShakeObject::State {
    std::weak_ptr<engine::DisplayObject> object;
    double radius = 0;
    double rotate = 0;
    float startX = 0, startY = 0, startRotation = 0;
    engine::ListenerId listener = 0;
    bool ended = false;

    void end() {
        // A repeated call must not pull the object back after something else has placed it.
        if (ended) return;
        ended = true;
        if (auto o = object.lock()) {
            o->removeEventListener(engine::Event::ENTER_FRAME, listener);
            o->setPosition(startX, startY);
            o->setRotation(startRotation);
        }
    }
};

ShakeObject::ShakeObject(const engine::DisplayObjectPtr& a_object, double a_time, double a_radius, double a_rotate)
    : _state(std::make_shared<State>()) {
    // A null object leaves an idle State with no timer and no listener.
    if (!a_object) return;
    State& s = *_state;
    s.object = a_object;
    s.radius = a_radius;
    s.rotate = a_rotate;
    s.startX = a_object->x();
    s.startY = a_object->y();
    s.startRotation = a_object->rotation();

    // The ending call owns the state; the per-frame listener only refers to it (the object owns the
    // listener, so a strong reference there would keep the state alive through the object).
    std::shared_ptr<State> state = _state;
    Main::juggler->delayCall(
        a_object, [state] { state->end(); }, a_time);
    engine::DisplayObject* raw = a_object.get();
    std::weak_ptr<State> weak = _state;
    s.listener = a_object->addEventListener(engine::Event::ENTER_FRAME, [weak, raw](engine::Event&) {
        auto st = weak.lock();
        if (!st || st->ended) return;
        const double r = st->radius;
        // Offsets start from the recorded place, not the current one, so they never add up: with
        // startX 100 and radius 5, random values 0, 0.5 and 1 give x = 95, 100 and 105.
        raw->setPosition(static_cast<float>(st->startX + 2 * r * engine::randomUnit() - r),
                         static_cast<float>(st->startY + 2 * r * engine::randomUnit() - r));
        raw->setRotation(static_cast<float>(2 * st->rotate * engine::randomUnit() - st->rotate));
    });
}
