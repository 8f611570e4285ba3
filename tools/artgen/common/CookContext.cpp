/*
 * Resolves the cook's paths, writes its files, logs, and runs jobs on a shared pool. Text, PNG,
 * XML and copied files all pass through writeBytes(), which gets its path and folder from
 * output(). parallel() wraps each job with its name and hands the batch to the pool, where the
 * calling thread works alongside the others. Failures travel as CookError exceptions.
 */
#include "common/CookContext.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "common/Png.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {
// Shared by all contexts in the process, since they write to the same stderr.
std::mutex g_logMutex;
}

// A plain queue of tasks served by a fixed set of threads. A thread waiting for its own group of
// tasks runs queued tasks meanwhile, so nested parallel() calls cannot starve the pool.
class WorkerPool {
public:
    // Lives on the stack of runAll() while queued tasks point to it, so runAll() must not leave
    // before left reaches zero.
    struct Group {
        std::atomic<int> left{0};
        std::exception_ptr error;
        std::mutex errorMutex;
    };
    struct Task {
        std::function<void()> fn;
        Group* group;
    };

    explicit WorkerPool(int a_threads) {
        for (int i = 0; i < a_threads; ++i) _threads.emplace_back([this] { loop(); });
    }
    // Workers drain the queue before they stop, and the joins wait for that.
    ~WorkerPool() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _cv.notify_all();
        for (auto& t : _threads) t.join();
    }
    int size() const { return static_cast<int>(_threads.size()); }

    void runAll(std::vector<Job>& a_jobs) {
        Group group;
        group.left = static_cast<int>(a_jobs.size());
        {
            std::lock_guard lock(_mutex);
            for (auto& job : a_jobs) _queue.push_back({std::move(job.run), &group});
        }
        _cv.notify_all();
        // The task taken here may belong to another group. That keeps nested calls moving, and
        // with no worker threads at all the caller simply runs every job itself.
        while (group.left.load() > 0) {
            Task task;
            {
                std::unique_lock lock(_mutex);
                _cv.wait(lock, [&] { return !_queue.empty() || group.left.load() == 0; });
                if (group.left.load() == 0) break;
                task = std::move(_queue.front());
                _queue.pop_front();
            }
            execute(task);
        }
        // A failure does not cancel the rest of the group: the first recorded error is rethrown
        // only once all its tasks have finished.
        if (group.error) std::rethrow_exception(group.error);
    }

private:
    // Catches everything, because an exception leaving a worker thread would end the process.
    void execute(Task& a_task) {
        try {
            a_task.fn();
        } catch (...) {
            std::lock_guard lock(a_task.group->errorMutex);
            if (!a_task.group->error) a_task.group->error = std::current_exception();
        }
        // The error is stored before this decrement. After it the waiter may return and destroy
        // the group, so the group must not be touched below.
        if (--a_task.group->left == 0) {
            std::lock_guard lock(_mutex); // wake the group's waiter under the lock: no lost wake-up
            _cv.notify_all();
        }
    }
    void loop() {
        for (;;) {
            Task task;
            {
                std::unique_lock lock(_mutex);
                _cv.wait(lock, [&] { return _stop || !_queue.empty(); });
                if (_stop && _queue.empty()) return;
                task = std::move(_queue.front());
                _queue.pop_front();
            }
            execute(task);
        }
    }

    std::mutex _mutex;
    std::condition_variable _cv;
    std::deque<Task> _queue;
    std::vector<std::thread> _threads;
    bool _stop = false;
};

CookContext::CookContext(fs::path a_outRoot, fs::path a_sourceDir, int a_threads)
    : _outRoot(std::move(a_outRoot)), _sourceDir(std::move(a_sourceDir)) {
    // hardware_concurrency() may report 0, which the clamp turns into 1; 16 cores give 8 threads,
    // 7 of them in the pool.
    if (a_threads <= 0) a_threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    // The calling thread helps too, so the pool holds one thread fewer.
    _pool = std::make_unique<WorkerPool>(a_threads - 1);
    fs::create_directories(_outRoot);
}

// Defined here because the header only declares WorkerPool, and unique_ptr needs the complete type
// to delete it.
CookContext::~CookContext() = default;

int CookContext::threads() const { return _pool->size() + 1; }

void CookContext::log(std::string_view a_line) const {
    std::lock_guard lock(g_logMutex);
    std::fprintf(stderr, "artgen: %.*s\n", static_cast<int>(a_line.size()), a_line.data());
}

void CookContext::fail(std::string_view a_message) const { throw CookError(std::string(a_message)); }

fs::path CookContext::output(std::string_view a_relative) const {
    fs::path p = _outRoot / fs::path(a_relative);
    fs::create_directories(p.parent_path());
    return p;
}

fs::path CookContext::source(std::string_view a_relative) const {
    // Normalising makes a/../b and b one entry in the set.
    fs::path p = fs::absolute(_sourceDir / fs::path(a_relative)).lexically_normal();
    {
        std::lock_guard lock(_sourcesMutex);
        // Recorded before the existence check, so a missing file also counts as an input.
        _sources.insert(p);
    }
    if (!fs::is_regular_file(p)) fail("missing repository file " + p.string());
    return p;
}

std::vector<fs::path> CookContext::sourcesRead() const {
    std::lock_guard lock(_sourcesMutex);
    return {_sources.begin(), _sources.end()};
}

fs::path CookContext::requireSystemFile(const fs::path& a_path, std::string_view a_package) const {
    // relative_path() strips the leading slash; joining an absolute path would discard
    // _systemRoot. With the root /stage, /usr/x becomes /stage/usr/x.
    const fs::path p = _systemRoot / a_path.relative_path();
    if (!fs::is_regular_file(p))
        fail("missing " + p.string() + " (install the Debian package " + std::string(a_package) + ")");
    return p;
}

void CookContext::writeBytes(std::string_view a_relative, const void* a_data, size_t a_size) const {
    const fs::path p = output(a_relative);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(a_data), static_cast<std::streamsize>(a_size));
    // Closing flushes the buffer, so the check after it also sees errors from the last write.
    out.close();
    if (!out) fail("cannot write " + p.string());
}

void CookContext::writeText(std::string_view a_relative, std::string_view a_text) const {
    writeBytes(a_relative, a_text.data(), a_text.size());
}

void CookContext::writePng(std::string_view a_relative, const Image& a_image) const {
    const auto bytes = encodePng(a_image);
    writeBytes(a_relative, bytes.data(), bytes.size());
}

void CookContext::writeXml(std::string_view a_relative, const pugi::xml_document& a_doc) const {
    std::ostringstream s;
    a_doc.save(s, "  ", pugi::format_default, pugi::encoding_utf8);
    writeText(a_relative, s.str());
}

// Reads the whole file into memory first. a_from is not added to the recorded sources here; only
// source() does that.
void CookContext::copyFile(const fs::path& a_from, std::string_view a_relative) const {
    std::ifstream in(a_from, std::ios::binary);
    if (!in) fail("cannot read " + a_from.string());
    std::ostringstream s;
    s << in.rdbuf();
    writeText(a_relative, s.str());
}

void CookContext::parallel(std::vector<Job> a_jobs) const {
    if (a_jobs.empty()) return;
    // Wrap each job so that a failure names the job it came from.
    for (auto& job : a_jobs) {
        // Nested calls stack their prefixes, as in "outer: inner: message". Exceptions not derived
        // from std::exception pass through without a name.
        job.run = [this, name = job.name, fn = std::move(job.run)] {
            try {
                const auto start = std::chrono::steady_clock::now();
                fn();
                const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                // Only jobs of two seconds or more are logged, cut to tenths: 2.37 is shown as
                // 2.30.
                if (s >= 2.0)
                    log(name + " took " + std::to_string(static_cast<int>(s * 10) / 10.0).substr(0, 4) + " s");
            } catch (const CookError& e) { throw CookError(name + ": " + e.what()); } catch (const std::exception& e) {
                throw CookError(name + ": " + e.what());
            }
        };
    }
    _pool->runAll(a_jobs);
}

} // namespace artgen
