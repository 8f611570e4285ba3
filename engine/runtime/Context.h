#pragma once
// The engine's process-wide state lives in one context object: the runtime timers, the root clock,
// the uncaught-error handlers, the platform's answers and overrides, and the system clock the game
// reads. One context is current at a time. The first use of any of these makes one; createContext()
// replaces it with a fresh one, so putting the engine back as a fresh launch finds it is
// destroy-and-create rather than a list of fields to clear.
//
// Ids handed out (timers, clock entries, error handlers) stay unique across contexts, so an id kept
// by something that outlived its context can never cancel a newer context's entry.
//
// Not in the context: the log sinks and the event stream (their listeners own them), the package and
// storage folders, the worker threads and the queue they post results to (other threads reach those).

namespace engine {

struct Context;

/// Destroys the current context, if any, and makes a fresh one current. Never call it from inside a
/// callback the engine is running (a timer, a clock, a dispatch): what that callback runs on goes.
Context& createContext();

/// Destroys the current context, and anything its parts leave on the engine as they go; the next use
/// of the engine makes a fresh one.
void destroyContext();

/// True while a context exists.
bool hasContext();

} // namespace engine
