/*
 * Takes a parchment from entrance to exit by tweening two values on the shared clock, its scroll
 * amount and its y. setScroll() turns the amount into the place of the roll and the height of the
 * mask on _bg, so texts and buttons added to _bg are uncovered along with the parchment. close()
 * rolls it up, lifts it away and disposes it, and dispose() also drops the touch listener that
 * closeOnTouch() put on the parent.
 */
#include "Window.h"

#include "DisplayHelper.h"
#include "Globals.h"
#include "Main.h"
#include "MenuButton.h"
#include "Pachinko.h"
#include "engine/assets/AssetManager.h"
#include "engine/events/TouchEvent.h"

namespace pachinko {

namespace {
// Returns null when the store or the texture is missing, so callers test the result before using
// it. The middle pivot makes later positions refer to the picture's centre.
engine::ImagePtr centred(const std::string& a_name) {
    auto texture = Pachinko::assets ? Pachinko::assets->getTexture(a_name) : nullptr;
    if (!texture) return nullptr;
    auto image = std::make_shared<engine::Image>(texture);
    image->setPivot(image->quadWidth() / 2, image->quadHeight() / 2);
    return image;
}
} // namespace

std::shared_ptr<Window> Window::create(const std::string& a_name) {
    auto window = std::make_shared<Window>(a_name);
    // Called once the shared_ptr exists, since build() needs shared_from_this() for its tweens.
    window->build();
    return window;
}

Window::Window(const std::string& a_name) {
    setName(a_name);
    if (Globals::globalErrorHandler) Globals::globalErrorHandler->trackState("open_" + a_name);
}

void Window::build() {
    _bg = std::make_shared<engine::Sprite>();
    if (auto upper = centred("scroll_upper")) _bg->addChild(upper);
    addChild(_bg);
    // Only the parchment and its buttons take touches: the logo, the roll drawn over the
    // parchment's foot and the mask above everything are decoration, and would otherwise catch the
    // touches meant for the buttons beneath them.
    if (auto logo = centred("pachinko_logo")) {
        logo->setPosition(0, -350);
        logo->setScale(0.8f);
        logo->setTouchable(false);
        addChild(logo);
    }
    _lowerScroll = centred("scroll_lower");
    if (_lowerScroll) {
        _lowerScroll->setTouchable(false);
        addChild(_lowerScroll);
    }

    // Measured before the mask is set and before texts or buttons join _bg, so these are the
    // bounds of the bare parchment, in the window's coordinates.
    _clipRect = _bg->getBounds(this);
    _innerWindowRect = _clipRect;
    // Only the width shrinks; the bottom edge, from which the buttons are placed, stays that of
    // the parchment.
    _innerWindowRect.width -= 100;
    // The mask lives in the window's own coordinates, so the parchment clips where the roll is.
    _clip = std::make_shared<engine::Quad>(_clipRect.width, _clipRect.height);
    _clip->setPosition(_clipRect.x, _clipRect.y);
    _clip->setTouchable(false);
    addChild(_clip);
    _bg->setMask(_clip);

    // Needs _clip and _clipRect, so it follows them; it rolls the parchment up before the entrance
    // begins.
    setScroll(0);
    setPosition(Globals::gameWidth / 2.0f, 1500);
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    auto& clock = *Main::juggler;
    // Both tweens wait 1 s. The rise from 1500 to 490 then takes 1 s and the unrolling 2 s, so the
    // scroll is still opening when it arrives.
    clock.tween(self, 2, {.transition = "easeOutBounce", .delay = 1}).animate(&Window::scroll, &Window::setScroll, 1);
    clock.tween(self, 1, {.transition = "easeOut", .delay = 1})
        .animate([](Window& w) { return w.y(); }, [](Window& w, double v) { w.setY(static_cast<float>(v)); }, 490);
}

void Window::setScroll(double a_value) {
    _scroll = a_value;
    // k is the part still rolled up. At scroll 0 the roll sits at y -310, turned by 0.05, and the
    // mask ends at -110; at 0.5 these are -155, 0.025 and 45; at 1 they are 0, 0 and 200.
    double k = 1 - a_value;
    if (_lowerScroll) {
        _lowerScroll->setY(static_cast<float>(-310 * k));
        _lowerScroll->setRotation(static_cast<float>(0.05 * k));
    }
    float bottom = static_cast<float>(200 - 310 * k);
    // The top edge stays put and only the bottom moves; the limit keeps the height from going
    // negative when the bottom lies above the top.
    _clipRect.height = std::max(0.0f, bottom - _clipRect.y);
    if (_clip) _clip->setSize(_clipRect.width, _clipRect.height);
}

std::shared_ptr<engine::TextField> Window::addBasicTextField(const std::string& a_text, float a_height, float a_y) {
    const engine::TextFormat format = DisplayHelper::textFormat("Qokijo", 28, 0x774700);
    auto field = std::make_shared<engine::TextField>(_innerWindowRect.width - 30, a_height, a_text, format);
    field->setAutoScale(true);
    // With the pivot in the middle, a_y is the centre line of the text, not its top.
    field->setPivot(field->fieldWidth() / 2, field->fieldHeight() / 2);
    field->setPosition(0, a_y);
    field->setTouchable(false);
    // Added to _bg rather than to the window, so the mask hides the text until the parchment
    // unrolls over it.
    _bg->addChild(field);
    return field;
}

void Window::addBasicButtons(const std::vector<std::pair<std::string, Callback>>& a_buttons) {
    float width = _innerWindowRect.width;
    // Two buttons share the inner width: at a width of 400 they are placed at x -100 and 100,
    // while a single one is placed at 0.
    float x = a_buttons.size() > 1 ? -width / 4 : 0;
    float y = _innerWindowRect.bottom() - 75 - 50;
    for (const auto& [caption, action] : a_buttons) {
        auto button = std::make_shared<MenuButton>(caption, action, 75, "", false, width / 2);
        button->setPosition(x, y);
        _bg->addChild(button);
        x += width / 2;
    }
}

void Window::closeOnTouch(Callback a_callback) {
    _closeOnTouch = true;
    _closeOnTouchCallback = std::move(a_callback);
    // Drops an earlier listener, so a repeated call replaces it. Without a parent the method then
    // ends with only the callback stored.
    stopListening();
    auto* holder = parent();
    if (!holder) return;
    _listenedParent = holder;
    std::weak_ptr<Window> weak = std::static_pointer_cast<Window>(shared_from_this());
    // The listener sits on the parent, so getTouch() is asked for touches that began on this
    // window.
    _touchListener = holder->addEventListener(engine::Event::TOUCH, [weak](engine::Event& e) {
        auto w = weak.lock();
        if (!w) return;
        auto& touch = static_cast<engine::TouchEvent&>(e);
        if (!touch.getTouch(w.get(), engine::TouchPhase::Began)) return;
        // The strong reference w keeps the window valid here, even though this call removes the
        // very listener that is running.
        w->stopListening();
        w->close(w->_closeOnTouchCallback);
    });
}

void Window::stopListening() {
    if (_listenedParent && _touchListener) _listenedParent->removeEventListener(engine::Event::TOUCH, _touchListener);
    // The parent is held as a plain pointer, so it is cleared along with the id, and a repeated
    // call does nothing.
    _listenedParent = nullptr;
    _touchListener = 0;
}

void Window::close(Callback a_callback) {
    if (_closing) return;
    _closing = true;
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    auto& clock = *Main::juggler;
    // Ends an entrance that is still running; its tweens would otherwise pull scroll and y against
    // the closing ones.
    clock.removeTweens(self);
    clock.tween(self, 0.5, {.transition = "easeIn"}).animate(&Window::scroll, &Window::setScroll, 0);
    std::weak_ptr<Window> weak = self;
    // The flight runs from 0.2 to 0.8 s and the rolling up from 0 to 0.5 s, so the scroll lifts
    // off while it is still closing.
    clock.tween(self, 0.6, {.transition = "easeIn", .delay = 0.2})
        .animate([](Window& w) { return w.y(); }, [](Window& w, double v) { w.setY(static_cast<float>(v)); }, -500)
        .onComplete([weak, a_callback] {
            if (auto w = weak.lock()) {
                w->removeFromParent(true);
                w->dispose(); // also when it had no parent
            }
            // Outside the check on the window, so the caller is told even if the window is already
            // gone when the tween completes.
            if (a_callback) a_callback();
        });
}

void Window::dispose() {
    // Unhooks from the parent first, as the parent may outlive this window.
    stopListening();
    engine::Sprite::dispose();
}

} // namespace pachinko
