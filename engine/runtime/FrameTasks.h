#pragma once
// Work that engine subsystems need done on the frame thread once per frame, whether or not the
// display framework runs (asset loading finishes textures here, workers hand results back here).
#include <functional>

namespace engine {

/// Adds a task run at every frame until removed; returns its id.
int addFrameTask(std::function<void()> task);

/// Removes a task; safe from inside any task, including itself.
void removeFrameTask(int id);

/// Runs every task once (the frame loop calls this). Exceptions go to the uncaught-error boundary.
void runFrameTasks();

/// Runs `f` once on the frame thread at the next runFrameTasks (callable from any thread).
void postToFrameThread(std::function<void()> f);

} // namespace engine
