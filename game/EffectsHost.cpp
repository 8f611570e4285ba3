#include "EffectsHost.h"

#include "Globals.h"
#include "engine/display/DisplayObject.h"

#include "Main.h"
#include "Scenes/Scene.h"

#include <memory>

namespace {
// Held weakly: the root a tool or a test sets may go before anyone sets another, and a shake that
// stops after it must find nothing rather than what is left of it.
std::weak_ptr<engine::DisplayObject> g_root;
bool g_rootSet = false;
} // namespace

namespace EffectsHost {

engine::DisplayObject* screenRoot() {
    if (g_rootSet) return g_root.lock().get();
    return Globals::main;
}

engine::DisplayObjectContainer* shownScene() {
    if (currentScene) return currentScene();
    return Globals::main ? Globals::main->currentScene().get() : nullptr;
}

void setScreenRoot(engine::DisplayObject* a_root) {
    g_root = a_root ? a_root->sharedFromThis() : nullptr;
    g_rootSet = a_root != nullptr;
}

} // namespace EffectsHost
