#pragma once
// The parts of the engine context, for the engine's own sources only: each subsystem reaches its part
// through context() and keeps no mutable state of its own beyond its id counters.
#include "engine/animation/Juggler.h"
#include "engine/runtime/Context.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/UncaughtErrors.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

struct Timer {
    int id;
    int64_t due;
    int interval;             // 0 for a one-shot
    uint64_t heldForPass = 0; // a zero-delay timer set during a pass waits for the next one
    std::function<void()> callback;
};

struct TimerState {
    int64_t now = 0;
    uint64_t nextSeq = 0;
    uint64_t pass = 0;
    bool inPass = false;
    // Ordered by due time, then by creation order, so timers due together fire in the order set.
    std::map<std::pair<int64_t, uint64_t>, std::shared_ptr<Timer>> queue;
    std::unordered_map<int, std::pair<int64_t, uint64_t>> keyOf;
};

struct UncaughtHandlerEntry {
    int id;
    UncaughtErrorHandler handler;
    bool removed = false;
};

struct UncaughtErrorState {
    std::vector<std::shared_ptr<UncaughtHandlerEntry>> handlers;
    int errorCount = 0;
    bool reporting = false;
};

/// Remembers everything; opens and keeps nothing outside the process.
class HeadlessPlatformBackend : public PlatformBackend {
public:
    std::string systemLanguage() override { return "en"; }
    void openUrl(const std::string& url) override { opened.push_back(url); }
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override { clipboard = text; }
    void keepScreenAwake(bool) override {}

    std::vector<std::string> opened;
    std::string clipboard;
};

struct PlatformState {
    HeadlessPlatformBackend headless;
    std::unique_ptr<PlatformBackend> installed;
    std::string languageOverride;
    std::string appIdOverride;
    std::string marketOverride;
    bool awake = false;
    bool quitRequested = false;
    std::function<void()> quitHandler;

    PlatformBackend& backend() { return installed ? *installed : static_cast<PlatformBackend&>(headless); }
};

/// Read on the frame thread only.
struct SystemClockState {
    bool isVirtual = false;
    int64_t virtualMs = 0;
};

struct Context {
    TimerState timers;
    RootClock rootClock;
    UncaughtErrorState errors;
    PlatformState platform;
    SystemClockState systemClock;
};

/// The current context, made on first use.
Context& context();

} // namespace engine
