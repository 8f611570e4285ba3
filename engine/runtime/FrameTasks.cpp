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

std::vector<std::shared_ptr<Task>>& tasks() {
    static std::vector<std::shared_ptr<Task>> list;
    return list;
}
int g_nextId = 1;

std::mutex g_postedMutex;
std::vector<std::function<void()>> g_posted;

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
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(g_postedMutex);
        posted.swap(g_posted);
    }
    for (auto& f : posted) {
        guarded("frame task", f);
    }
    const auto snapshot = tasks();
    for (const auto& task : snapshot) {
        if (!task->removed) {
            guarded("frame task", task->run);
        }
    }
}

void postToFrameThread(std::function<void()> f) {
    std::lock_guard lock(g_postedMutex);
    g_posted.push_back(std::move(f));
}

} // namespace engine
