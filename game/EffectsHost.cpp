#include "EffectsHost.h"

#include "Globals.h"
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObject.h"

#if __has_include("Main.h")
#include "Main.h"
#define BRINDLEWICKS_HAS_MAIN 1
#endif

namespace {
engine::DisplayObject* g_root = nullptr;
}

namespace EffectsHost {

engine::Juggler& sharedClock() {
#ifdef BRINDLEWICKS_HAS_MAIN
    return *Main::juggler;
#else
    // Without the scene manager, a clock of its own hung from the root clock (again after a purge).
    static auto clock = std::make_shared<engine::Juggler>();
    if (!engine::rootClock().contains(clock.get())) engine::rootClock().add(std::weak_ptr<engine::Animatable>(clock));
    return *clock;
#endif
}

engine::DisplayObject* screenRoot() {
    if (g_root) return g_root;
#ifdef BRINDLEWICKS_HAS_MAIN
    return Globals::main;
#else
    return nullptr;
#endif
}

void setScreenRoot(engine::DisplayObject* a_root) { g_root = a_root; }

} // namespace EffectsHost
