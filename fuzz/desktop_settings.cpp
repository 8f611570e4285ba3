// The desktop window's settings file (window.json in the storage folder), read and written back.
#include "FuzzSupport.h"
#include "engine/runtime/WindowSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietScratch();
    const auto settings = engine::parseWindowSettings(fuzz::bytes(data, size));
    if (!settings) return 0;
    if (settings->windowWidth < 0 || settings->windowWidth > engine::MAX_WINDOW_SIDE || settings->windowHeight < 0 ||
        settings->windowHeight > engine::MAX_WINDOW_SIDE)
        __builtin_trap();
    // What the game writes back must read back the same.
    if (engine::parseWindowSettings(engine::serializeWindowSettings(*settings)) != settings) __builtin_trap();
    return 0;
}
