#pragma once
// A few background threads for slow, independent work (reading and decoding asset files). Jobs must
// not touch game state: they hand their results back to the frame thread through their own queues.
#include <functional>

namespace engine {

/// Runs `job` on a worker thread some time soon. Jobs run in submission order per worker.
void runOnWorker(std::function<void()> job);

/// Number of worker threads.
int workerCount();

/// Drops the jobs not started yet and waits until the running ones have ended, so that no work
/// outlives the application (which calls this as it closes). Later jobs run as before.
void settleWorkers();

} // namespace engine
