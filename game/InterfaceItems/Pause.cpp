/*
 * Keeps the pause flag, the button's picture and the shared clock's place on the root clock in
 * step, all through setIsPaused().
 */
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
        // The check keeps the clock from being added twice.
        if (!root.contains(Main::juggler.get())) root.add(std::weak_ptr<engine::Animatable>(Main::juggler));
    } else {
        root.remove(Main::juggler.get());
    }
}

} // namespace

Pause::Pause(std::function<void()> a_callback) : _callback(std::move(a_callback)) {
    _button = addTileButton("button_pause", [this] { onClick(); });
}

void Pause::onClick() {
    setIsPaused(!_isPaused);
    if (_callback) _callback();
}

void Pause::setIsPaused(bool a_value) {
    // Setting the present state again leaves picture and clock alone.
    if (a_value == _isPaused) return;
    _isPaused = a_value;
    showButtonTexture(*_button, _isPaused ? "button_play" : "button_pause");
    attachSharedClock(!_isPaused);
}
