#pragma once
// The cheat keyboard, on while cheat mode is on, in every scene: any key but the device keys and
// backspace opens a level — the first one from outside a level, and from inside a level the arrows
// step to the previous or next one (other keys replay it).
#include <functional>
#include <memory>
#include <optional>

#include "engine/events/EventDispatcher.h"

namespace engine {
class DisplayObject;
class Stage;
} // namespace engine

class CheatKeyboard {
public:
    /// The level a key press leads to, or nothing for the ignored keys. The result always lies in
    /// 0 … a_totalLevels − 1 (a stale current level is pulled back inside).
    static std::optional<int> levelForKey(int a_keyCode, bool a_inLevel, int a_currentLevel, int a_totalLevels);

    /// Listens to the keys of `a_stage`; `a_openLevel` switches to the level scene. A second start
    /// replaces the first.
    static void start(engine::Stage& a_stage, std::function<void()> a_openLevel);
    static void stop();
    static bool isActive();

    /// What one key press does (the listener calls it; tests may too).
    static void onKey(int a_keyCode);

private:
    static inline std::weak_ptr<engine::DisplayObject> _stage;
    static inline engine::ListenerId _listener = 0;
    static inline std::function<void()> _openLevel;
};
