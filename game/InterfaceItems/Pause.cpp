#include "InterfaceItems/Pause.h"

#include <stdexcept>
#include <string>

#include "DisplayHelper.h"
#include "Globals.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"

#include "Main.h"

namespace {

void attachSharedClock(bool a_attach) {
    auto& root = engine::rootClock();
    if (a_attach) {
        if (!root.contains(Main::jugglerPtr().get())) root.add(std::weak_ptr<engine::Animatable>(Main::jugglerPtr()));
    } else {
        root.remove(Main::jugglerPtr().get());
    }
}

} // namespace

Pause::Pause(std::function<void()> a_callback) : _callback(std::move(a_callback)) {
    DisplayHelper::SharedStoreScope shared;
    _button = std::make_shared<ImageButton>("button_pause", [this] { onClick(); });
    _button->setPivot(_button->width() / 2 + _button->bounds().x, _button->height() / 2 + _button->bounds().y);
    _button->setPosition(SIZE / 2, SIZE / 2);
    _button->setWidth(200);
    _button->setHeight(200);
    addChild(_button);
}

void Pause::onClick() {
    setIsPaused(!_isPaused);
    if (_callback) _callback();
}

void Pause::setIsPaused(bool a_value) {
    if (a_value == _isPaused) return;
    _isPaused = a_value;
    showPicture(_isPaused ? "button_play" : "button_pause");
    attachSharedClock(!_isPaused);
}

void Pause::showPicture(const char* a_texture) {
    DisplayHelper::SharedStoreScope shared;
    auto texture = DisplayHelper::getTexture(a_texture);
    if (!texture)
        throw std::invalid_argument(std::string("Texture cannot be null: no texture \"") + a_texture +
                                    "\" in the shared asset store");
    _button->image->setTexture(std::move(texture));
}
