/*
 * Sends each debug line to stderr, if enabled, and then to the registered sinks in the order they
 * were added.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <vector>

namespace engine {
namespace {
struct SinkEntry {
    int id;
    LogSink sink;
};
std::vector<SinkEntry>& sinks() {
    static std::vector<SinkEntry> list;
    return list;
}
int g_nextSinkId = 1;
bool g_toStderr = true;
} // namespace

void log(const std::string& line) {
    if (g_toStderr) { std::fprintf(stderr, "%s\n", line.c_str()); }
    // Copy: a sink may add or remove sinks while it runs.
    const std::vector<SinkEntry> snapshot = sinks();
    // A sink removed by an earlier one still gets this line; one added now starts with the next.
    for (const SinkEntry& entry : snapshot) { entry.sink(line); }
}

int addLogSink(LogSink sink) {
    const int id = g_nextSinkId++;
    sinks().push_back({id, std::move(sink)});
    return id;
}

void removeLogSink(int id) {
    auto& list = sinks();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Ids only count up, so the first match ends the search.
        if (it->id == id) {
            list.erase(it);
            return;
        }
    }
}

void setLogToStderr(bool enabled) { g_toStderr = enabled; }

} // namespace engine
