/*
 * Routes key presses to the owner's callbacks. Construction registers one key listener with the
 * current application, which passes its keys to checkKeypress until dispose or the destructor
 * removes it.
 */
#include "SoftButtons.h"

#include "engine/runtime/Application.h"

SoftButtons::SoftButtons(ParamCallback backCallBack, Callback menuCallBack, Callback searchCallBack)
    : _backCallBack(std::move(backCallBack)), _menuCallBack(std::move(menuCallBack)),
      _searchCallBack(std::move(searchCallBack)) {
    if (auto* app = engine::Application::current()) {
        // The lambda captures this, so the listener must be gone before the object is; the
        // destructor sees to that through dispose.
        _listener = app->addKeyListener([this](engine::KeyInput& key) { checkKeypress(key); });
    }
}

SoftButtons::~SoftButtons() { dispose(); }

void SoftButtons::dispose() {
    // Zero means not listening: there was no application at construction, or dispose already ran.
    if (_listener == 0) return;
    if (auto* app = engine::Application::current()) app->removeListener(_listener);
    _listener = 0;
}

void SoftButtons::checkKeypress(engine::KeyInput& event) {
    switch (event.keyCode) {
    case KEY_BACK:
    case KEY_BACKSPACE:
        if (!_backCallBack) return;
        event.preventDefault();
        event.stopPropagation();
        {
            // The callback may dispose this instance (a scene switch): keep what is needed.
            const ParamCallback callback = _backCallBack;
            // The callback takes the parameter by reference, so without this copy it would dangle
            // if the instance were destroyed during the call.
            const std::any param = _backCallBackParam;
            callback(param);
        }
        return;
    case KEY_MENU:
        if (_menuCallBack) {
            const Callback callback = _menuCallBack;
            callback();
        }
        return;
    case KEY_SEARCH:
        if (_searchCallBack) {
            const Callback callback = _searchCallBack;
            callback();
        }
        return;
    default: return;
    }
}
