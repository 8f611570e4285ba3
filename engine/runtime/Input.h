#pragma once
// Raw input as the runtime hands it on: fingers in device pixels with phases, keys with the codes the
// game uses (letters 65–90, digits 48–57, arrows 37–40, the device keys below), wheel steps, and the
// presses and releases of the native layer.
#include <cstdint>

namespace engine {

/// Key codes of the device keys.
constexpr int KEY_BACK = 16777238; ///< the device's back key; Escape and Backspace on desktop
constexpr int KEY_MENU = 16777234;
constexpr int KEY_SEARCH = 16777247;
constexpr int KEY_BACKSPACE = 8;

enum class FingerPhase { Hover, Began, Moved, Ended };

/// One finger's news: id 0 is the mouse (and the first touch), positions in device pixels.
struct FingerInput {
    int id = 0;
    FingerPhase phase = FingerPhase::Began;
    double x = 0;
    double y = 0;
};

/// A key press of the application. Listeners may prevent the platform's default action (for the
/// back key: leaving the application) and stop later listeners from seeing it.
struct KeyInput {
    int keyCode = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool defaultPrevented = false;
    bool stopped = false;
    void preventDefault() { defaultPrevented = true; }
    void stopPropagation() { stopped = true; }
};

/// Presses, releases and clicks on the native layer (the whole window), in device pixels.
struct NativeMouseInput {
    enum class Type { Down, Up, Click } type = Type::Down;
    double x = 0;
    double y = 0;
};

/// Maps an SDL key (SDL_Keycode) to the game's key code; 0 for keys the game has no code for.
int keyCodeFromSdl(int32_t sdlKey);

} // namespace engine
