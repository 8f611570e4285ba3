#include "engine/runtime/ContextState.h"

namespace engine {
namespace {

// A plain pointer, never destroyed at exit: statics of the game (the error handler, stores) still
// reach the context while the process exits, after every other static may be gone.
Context* g_current = nullptr;

} // namespace

Context& context() {
    if (g_current == nullptr) { g_current = new Context(); }
    return *g_current;
}

Context& createContext() {
    destroyContext();
    return context();
}

void destroyContext() {
    // Taken off before it goes, so that what its parts drop (a timer's or a handler's captured
    // objects, which may set or clear timers as they go) reaches a context that stands, never the one
    // being destroyed. What they leave there goes the same way, until nothing is left.
    while (g_current != nullptr) {
        Context* old = g_current;
        g_current = nullptr;
        delete old;
    }
}

bool hasContext() { return g_current != nullptr; }

} // namespace engine
