/*
 * Turns key presses on a stage into level jumps. start() hangs a key listener on the stage, and
 * onKey() asks levelForKey() for the target, stores it in Globals::currentLevel and then runs the
 * callback given to start(). Listener, stage and callback are static, so one keyboard serves the
 * whole program and outlives the scene that started it; stop() clears all three.
 */
#include "Scenes/Menu/CheatKeyboard.h"

#include <algorithm>

#include "Globals.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"

std::optional<int> CheatKeyboard::levelForKey(int a_keyCode, bool a_inLevel, int a_currentLevel, int a_totalLevels) {
    using engine::KeyboardEvent;
    if (a_keyCode == KeyboardEvent::KEY_BACK || a_keyCode == KeyboardEvent::KEY_MENU ||
        a_keyCode == KeyboardEvent::KEY_SEARCH || a_keyCode == KeyboardEvent::KEY_BACKSPACE)
        return std::nullopt;
    int level = 0;
    if (a_inLevel) {
        level = a_currentLevel;
        if (a_keyCode == KeyboardEvent::KEY_LEFT) --level;
        if (a_keyCode == KeyboardEvent::KEY_RIGHT) ++level;
    }
    // With 10 levels, LEFT on 0 gives -1 and is pulled up to 0, and RIGHT on 9 gives 10 and is
    // pulled down to 9. The inner max keeps the upper bound at 0 when the total is 0, since clamp
    // needs a low that is not above its high.
    return std::clamp(level, 0, std::max(0, a_totalLevels - 1));
}

void CheatKeyboard::start(engine::Stage& a_stage, std::function<void()> a_openLevel) {
    stop();
    _openLevel = std::move(a_openLevel);
    // Held weakly, so the keyboard does not keep a stage alive; isActive() turns false once the
    // stage is gone.
    _stage = a_stage.weak_from_this();
    _listener = a_stage.addEventListener(engine::Event::KEY_DOWN, [](engine::Event& e) {
        if (auto* key = dynamic_cast<engine::KeyboardEvent*>(&e)) onKey(key->keyCode());
    });
}

void CheatKeyboard::stop() {
    if (auto stage = _stage.lock(); stage && _listener) stage->removeEventListener(engine::Event::KEY_DOWN, _listener);
    _stage.reset();
    _listener = 0;
    _openLevel = nullptr;
}

bool CheatKeyboard::isActive() { return _listener != 0 && !_stage.expired(); }

void CheatKeyboard::onKey(int a_keyCode) {
    if (!isActive()) return;
    const int total = Globals::gameConfig ? Globals::gameConfig->totalLevels : 0;
    const auto level = levelForKey(a_keyCode, Globals::game != nullptr, Globals::currentLevel, total);
    if (!level) return;
    if (Globals::game && (Globals::currentLevel < 0 || Globals::currentLevel >= total))
        engine::log("CheatKeyboard: level " + std::to_string(Globals::currentLevel) + " is outside the configuration");
    Globals::currentLevel = *level;
    if (_openLevel) {
        // Run a copy: the callback may lead to start() or stop(), which would replace the stored
        // function while it is still executing.
        auto open = _openLevel;
        open();
    }
}
