#include "EffectsHost.h"

#include "Globals.h"
#include "engine/display/DisplayObject.h"

#include "Main.h"
#include "Scenes/Scene.h"

namespace {
engine::DisplayObject* g_root = nullptr;
}

namespace EffectsHost {

engine::DisplayObject* screenRoot() {
    if (g_root) return g_root;
    return Globals::main;
}

engine::DisplayObjectContainer* shownScene() {
    if (currentScene) return currentScene();
    return Globals::main ? Globals::main->currentScene().get() : nullptr;
}

void setScreenRoot(engine::DisplayObject* a_root) { g_root = a_root; }

} // namespace EffectsHost
