/*
 * Fades a black quad out through its own ENTER_FRAME listener: each frame lowers the alpha, and
 * the first frame that leaves it at zero or below removes the quad.
 */
#include "Transition.h"

#include "Globals.h"
#include "engine/events/Event.h"

Transition::Transition() : engine::Quad(float(Globals::gameWidth), float(Globals::gameHeight), 0x000000) {
    setTouchable(false);
    setName("transition");
    _enterFrame = addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event&) { onEnterFrame(); });
}

void Transition::onEnterFrame() {
    setAlpha(alpha() - ALPHA_STEP);
    if (alpha() <= 0.0f) {
        // Keep this alive until the listener returns: the parent may hold the last reference.
        const auto self = sharedFromThis();
        removeFromParent(true);
    }
}

void Transition::dispose() {
    // Clearing the id makes a second dispose skip the listener's removal.
    if (_enterFrame) {
        removeEventListener(engine::Event::ENTER_FRAME, _enterFrame);
        _enterFrame = 0;
    }
    engine::Quad::dispose();
}
