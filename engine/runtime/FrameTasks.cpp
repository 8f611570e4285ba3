#include "engine/runtime/FrameTasks.h"

#include "engine/runtime/UncaughtErrors.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Task {
    int id;
    std::function<void()> run;
    bool removed = false;
};

// The lists outlive every static of the program: a store held in a static (a scene's pictures) may
// drop its task while the program exits, and a worker may post its last result just then.
std::vector<std::shared_ptr<Task>>& tasks() {
    static auto* list = new std::vector<std::shared_ptr<Task>>;
    return *list;
}
int g_nextId = 1;

std::mutex& postedMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::vector<std::function<void()>>& posted() {
    static auto* list = new std::vector<std::function<void()>>;
    return *list;
}

} // namespace

int addFrameTask(std::function<void()> task) {
    auto entry = std::make_shared<Task>();
    entry->id = g_nextId++;
    entry->run = std::move(task);
    const int id = entry->id;
    tasks().push_back(std::move(entry));
    return id;
}

void removeFrameTask(int id) {
    auto& list = tasks();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            list.erase(it);
            return;
        }
    }
}

void runFrameTasks() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(postedMutex());
        ready.swap(posted());
    }
    for (auto& f : ready) { guarded("frame task", f); }
    const auto snapshot = tasks();
    for (const auto& task : snapshot) {
        if (!task->removed) { guarded("frame task", task->run); }
    }
}

void postToFrameThread(std::function<void()> f) {
    std::lock_guard lock(postedMutex());
    posted().push_back(std::move(f));
}

} // namespace engine
