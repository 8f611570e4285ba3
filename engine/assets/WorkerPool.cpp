/*
 * Runs queued closures on a small fixed set of threads that share one queue, guarded by one mutex.
 * Posting appends a job and wakes one worker, which takes the oldest job and runs it with the
 * mutex released. Settling empties the queue, then waits for the count of running jobs to reach
 * zero.
 */
#include "engine/assets/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

class Pool {
public:
    Pool() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        // Gives 2 threads for 8 cores, 3 for 12 and 4 from 16 up; an unknown core count, reported
        // as 0, also gives 2.
        const int count = static_cast<int>(std::clamp(cores / 4, 2u, 4u));
        for (int i = 0; i < count; ++i) {
            _threads.emplace_back([this] { loop(); });
        }
    }
    ~Pool() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            _jobs.clear();
        }
        _wake.notify_all();
        for (auto& t : _threads) { t.join(); }
    }
    void post(std::function<void()> job) {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
        }
        _wake.notify_one();
    }
    int size() const { return static_cast<int>(_threads.size()); }
    void settle() {
        std::unique_lock lock(_mutex);
        _jobs.clear();
        // A job must not call this, as its own count would keep the wait from ending.
        _idle.wait(lock, [this] { return _running == 0; });
    }

private:
    void loop() {
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
                if (_stopping) { return; }
                job = std::move(_jobs.front());
                _jobs.pop_front();
                // Counted under the same lock as the removal, so settle() cannot miss a job
                // between queue and run.
                ++_running;
            }
            job();
            job = nullptr; // what the job holds goes before anyone hears it has ended
            {
                std::lock_guard lock(_mutex);
                --_running;
            }
            _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    int _running = 0;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    bool _stopping = false;
};

Pool& pool() {
    // The first call to any of the functions below starts the threads.
    static Pool p;
    return p;
}

} // namespace

void runOnWorker(std::function<void()> job) { pool().post(std::move(job)); }

int workerCount() { return pool().size(); }

void settleWorkers() { pool().settle(); }

} // namespace engine
