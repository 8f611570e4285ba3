#pragma once
// The game and the engine keep some state for the whole process: the game's statics (the globals, the
// shared clock, the scene data, cached frames and stores, the saved cookie) and the engine's own
// (timers, the root clock, error handlers, the platform's answers). A fresh launch has all of it at its
// starting values; resetProcessState() puts it all back there. It is the only list of that state:
// the bot after a game, the benchmarks and the tests all come through it, so nothing is missed by one
// and kept by another.

/// Puts every piece of process-wide game and engine state back as a fresh launch finds it. Call it with
/// the game's scenes taken down (the start-up object gone); the application may still exist.
void resetProcessState();
