/*
 * Watches where touches begin on the stage and runs a callback once their left and right halves
 * spell a code. Being added to a stage attaches a listener there, which feeds each new touch to
 * touchStarted(); removal, disposal and destruction all detach it through stopListening().
 */
#include "Scenes/Menu/Secret.h"

#include "engine/display/Stage.h"
#include "engine/events/TouchEvent.h"
#include "engine/runtime/Timers.h"

Secret::Secret(std::function<void()> a_callback, std::string a_code)
    : _callback(std::move(a_callback)), _code(std::move(a_code)), _lastTouchMs(engine::runtimeMs()) {
    setTouchable(false);
    addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) { onAdded(); });
    addEventListener(engine::Event::REMOVED_FROM_STAGE, [this](engine::Event&) { onRemoved(); });
}

Secret::~Secret() { stopListening(); }

void Secret::touchStarted(float a_x, float a_stageWidth, int64_t a_nowMs) {
    // The gap is measured from the previous touch, not from the first, so a long code may take
    // longer than BURST_GAP_MS in total.
    if (a_nowMs - _lastTouchMs > BURST_GAP_MS) _collected.clear();
    _lastTouchMs = a_nowMs;
    // A touch exactly on the middle counts as right.
    _collected += a_x < a_stageWidth / 2 ? 'L' : 'R';
    // The whole burst has to match, not just its end: for "RLRLRL", one extra "R" in front spoils
    // the attempt until a pause clears it.
    if (_collected == _code) {
        _collected.clear();
        if (_callback) {
            // The callback may dispose this detector (a scene switch): keep what it needs.
            auto callback = _callback;
            callback();
        }
    }
}

void Secret::onAdded() {
    // Leaves a single listener even if the detector is added again, since two would record each
    // tap twice.
    stopListening();
    engine::Stage* stage = this->stage();
    if (!stage) return;
    _stage = stage->weak_from_this();
    // The stage holds this listener, so a weak pointer keeps it from prolonging the detector's
    // life.
    std::weak_ptr<engine::DisplayObject> weakSelf = weak_from_this();
    _touchListener = stage->addEventListener(engine::Event::TOUCH, [weakSelf](engine::Event& e) {
        auto self = std::static_pointer_cast<Secret>(weakSelf.lock());
        auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&e);
        if (!self || !touchEvent) return;
        engine::Stage* stage = self->stage();
        if (!stage) return;
        for (const auto& touch : touchEvent->touches()) {
            if (touch->phase() != engine::TouchPhase::Began) continue;
            self->touchStarted(touch->globalX(), stage->stageWidth(), engine::runtimeMs());
            // The callback may have taken the detector off the stage, and then the remaining
            // touches of this event no longer concern it.
            if (!self->stage()) return;
        }
    });
}

void Secret::onRemoved() { stopListening(); }

void Secret::stopListening() {
    // Uses the remembered stage, because stage() may find none once the detector has been removed.
    // Clearing both members makes repeated calls harmless.
    if (auto stage = _stage.lock(); stage && _touchListener)
        stage->removeEventListener(engine::Event::TOUCH, _touchListener);
    _touchListener = 0;
    _stage.reset();
}

void Secret::dispose() {
    stopListening();
    _callback = nullptr;
    engine::Sprite::dispose();
}
