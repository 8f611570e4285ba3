#include "StartupReport.h"

#include "Globals.h"
#include "Main.h"
#include "Scenes/Game.h"
#include "engine/runtime/FrameTasks.h"
#include "engine/runtime/Platform.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

/// How long each screen settles (its loads, fades and first animations) before its memory counts.
constexpr int64_t SETTLE_NS = 3'000'000'000;

int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

StartupReport::StartupReport(engine::Application& a_app, int a_level) : _app(a_app), _level(a_level) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    _app.setPresentedListener([this] { onPresented(); });
    _frameTask = engine::addFrameTask([this] { onFrame(); });
}

StartupReport::~StartupReport() {
    _app.setPresentedListener(nullptr);
    engine::removeFrameTask(_frameTask);
}

void StartupReport::onFrame() {
    // From frame to frame of the loop, whether or not a frame was drawn: a stall shows as a long one.
    const int64_t now = monotonicNs();
    if (_step == 1) _longestGapNs = std::max(_longestGapNs, now - _lastFrameNs);
    _lastFrameNs = now;
}

void StartupReport::onPresented() {
    const int64_t now = monotonicNs();
    Main* main = Globals::main;
    switch (_step) {
    case 0:
        std::printf("first_frame_mono_ns=%lld\n", static_cast<long long>(now));
        _step = 1;
        [[fallthrough]];
    case 1:
        if (main && main->isReady() && main->scene == "menu") {
            std::printf("menu_frame_mono_ns=%lld\n", static_cast<long long>(now));
            std::printf("loading_longest_frame_ms=%.1f\n", static_cast<double>(_longestGapNs) / 1e6);
            _stepStartNs = now;
            _step = 2;
        }
        break;
    case 2:
        if (now - _stepStartNs >= SETTLE_NS) {
            std::printf("menu_rss_mb=%.1f\n", residentMb());
            Globals::currentLevel = _level;
            main->setScene("game");
            _step = 3;
        }
        break;
    case 3:
        if (Globals::game && Globals::game->isReady()) {
            _stepStartNs = now;
            _step = 4;
        }
        break;
    case 4:
        if (now - _stepStartNs >= SETTLE_NS) {
            std::printf("level_rss_mb=%.1f\n", residentMb());
            _step = 5;
            engine::quit();
        }
        break;
    default:
        break;
    }
}
