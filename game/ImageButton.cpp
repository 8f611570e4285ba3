/*
 * Turns touch events into clicks: a listener picks up the touches, and a callback runs when a
 * touch ends near where it began. The listener is attached only once the button arrives in a
 * parent, and sits either on the button itself or on that parent. `_listenTarget` and
 * `_touchListener` remember where it sits, so that stopListening() can take it off when the button
 * leaves such a parent, is disposed of or is destroyed.
 */
#include "ImageButton.h"

#include <cmath>

#include "DisplayHelper.h"
#include "Globals.h"
#include "engine/events/TouchEvent.h"
#include "sound/SoundController.h"

ImageButton::ImageButton(const std::string& a_texture, Callback a_callback, bool a_touchParent, int a_touchMargin,
                         bool /*a_respondOnPress*/)
    : _callback(std::move(a_callback)), _touchParent(a_touchParent), _touchMargin(a_touchMargin) {
    image = DisplayHelper::createCenterAddImage(a_texture, *this);
    // Listening has to wait for ADDED: during construction there is no parent yet and no shared
    // pointer for listenOn() to take.
    addEventListener(engine::Event::ADDED, [this](engine::Event& e) { onAdded(e); });
    // A button that listened on its parent stops when it leaves that parent.
    addEventListener(engine::Event::REMOVED, [this](engine::Event& e) {
        if (e.target() == this && _touchParent) stopListening();
    });
}

ImageButton::ImageButton(const std::string& a_texture, ArgCallback a_callback, bool a_touchParent, int a_touchMargin,
                         bool a_respondOnPress, std::any a_callbackArg)
    : ImageButton(a_texture, Callback{}, a_touchParent, a_touchMargin, a_respondOnPress) {
    _argCallback = std::move(a_callback);
    _callbackArg = std::move(a_callbackArg);
}

// The touch listener captures a bare `this`, so one sitting on the parent must not outlast the
// button.
ImageButton::~ImageButton() { stopListening(); }

engine::DisplayObject* ImageButton::hitTest(engine::Point localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (!hitTestMask(localPoint)) return nullptr;
    engine::Rectangle b = getBounds(this);
    // The margin is in the button's own units, before its scale: bounds from -50 to 50 with a
    // margin of 20 accept x from -70 to 70.
    const float m = static_cast<float>(_touchMargin);
    if (localPoint.x >= b.x - m && localPoint.x <= b.x + b.width + m && localPoint.y >= b.y - m &&
        localPoint.y <= b.y + b.height + m)
        return this;
    return nullptr;
}

void ImageButton::onAdded(engine::Event& e) {
    // ADDED bubbles: only our own arrival in a parent matters.
    if (e.target() != this) return;
    if (_touchParent) {
        if (auto* p = parent()) listenOn(p);
    } else {
        listenOn(this);
    }
}

void ImageButton::listenOn(engine::EventDispatcher* target) {
    auto* object = static_cast<engine::DisplayObject*>(target);
    auto current = _listenTarget.lock();
    // Being added again with the listener still on the same target changes nothing; a new target
    // first gives up the old listener.
    if (current.get() == object && _touchListener) return;
    stopListening();
    _listenTarget = object->sharedFromThis();
    _touchListener = object->addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onTouch(e); });
}

void ImageButton::stopListening() {
    if (auto target = _listenTarget.lock(); target && _touchListener)
        target->removeEventListener(engine::Event::TOUCH, _touchListener);
    _touchListener = 0;
    _listenTarget.reset();
}

void ImageButton::onTouch(engine::Event& e) {
    auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&e);
    auto listenTarget = _listenTarget.lock();
    if (!touchEvent || !listenTarget) return;
    e.stopPropagation();
    // Keep the button alive while its callback runs: the callback may well remove it (a scene switch).
    auto self = sharedFromThis();

    if (auto began = touchEvent->getTouch(listenTarget.get(), engine::TouchPhase::Began)) {
        _touchStart = {began->globalX(), began->globalY()};
        _touchActive = true;
    }
    auto ended = touchEvent->getTouch(listenTarget.get(), engine::TouchPhase::Ended);
    // An end counts only after a beginning seen here, and clearing the flag lets each beginning
    // yield at most one click.
    if (!ended || !_touchActive) return;
    _touchActive = false;
    // Measured on the stage, so that a button riding on a dragged carousel still sees the drag.
    const float dx = ended->globalX() - _touchStart.x;
    const float dy = ended->globalY() - _touchStart.y;
    // A movement of 30 across and 40 down measures 50, which still clicks when the limit is
    // exactly 50.
    if (std::sqrt(dx * dx + dy * dy) > static_cast<float>(Globals::clickDragDistance)) return;
    if (!_callback && !_argCallback) return;
    SoundController::getInstance().playSound("snd_ping");
    if (_argCallback)
        _argCallback(_callbackArg);
    else
        _callback();
}

void ImageButton::dispose() {
    stopListening();
    engine::Sprite::dispose();
}
