#pragma once
#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace audiotest {

// Collects the debug log while it lives (and keeps stderr quiet).
struct LogCapture {
    std::vector<std::string> lines;
    int id;
    LogCapture() {
        engine::setLogToStderr(false);
        id = engine::addLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() {
        engine::removeLogSink(id);
        engine::setLogToStderr(true);
    }
    int countContaining(const std::string& s) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(s) != std::string::npos;
        return n;
    }
};

} // namespace audiotest
