/*
 * Measures the running game from within and steers it through the screens to be measured. The
 * frame task times the gaps between passes of the loop, while the presented listener moves _step
 * forward and prints the figures. The steps go from the first frame (0) to waiting for the menu
 * (1), the menu settling (2), waiting for the level (3) and the level settling (4). A memory walk
 * then alternates between a level (6) and the menu (7). Steps 5 and 8 are the ends, without and
 * with a walk, where further frames do nothing.
 */
#include "StartupReport.h"

#include "Globals.h"
#include "Main.h"
#include "Scenes/Game.h"
#include "engine/core/StartupTimeline.h"
#include "engine/render/GLPainter.h"
#include "engine/runtime/FrameTasks.h"
#include "engine/runtime/Platform.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

/// How long each screen settles (its loads, fades and first animations) before its memory counts.
constexpr int64_t SETTLE_NS = 3'000'000'000;
/// How long each level of the memory walk, and the menu after it, is shown.
constexpr int64_t WALK_SETTLE_NS = 1'000'000'000;

using engine::monotonicNs;

// The second field of statm counts resident pages, so it is multiplied by the page size: 25600
// pages of 4096 bytes give 100.0. A file that cannot be opened or read gives 0, not an error.
double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

StartupReport::StartupReport(engine::Application& a_app, int a_level, int a_walkLevels)
    : _app(a_app), _level(a_level), _walkLevels(a_walkLevels) {
    // Output to a pipe or file is normally buffered in blocks; line buffering lets a waiting
    // script see each figure as soon as it is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    _app.setPresentedListener([this] { onPresented(); });
    _frameTask = engine::addFrameTask([this] { onFrame(); });
}

// Both callbacks hold this object's address, so they are removed before it goes. This uses _app,
// so the report must be destroyed before the application.
StartupReport::~StartupReport() {
    _app.setPresentedListener(nullptr);
    engine::removeFrameTask(_frameTask);
}

void StartupReport::onFrame() {
    // From frame to frame of the loop, whether or not a frame was drawn: a stall shows as a long one.
    const int64_t now = monotonicNs();
    // Counts only while step 1 lasts, so gaps after the menu has appeared do not enter the figure.
    if (_step == 1) _longestGapNs = std::max(_longestGapNs, now - _lastFrameNs);
    _lastFrameNs = now;
}

// Used for the first level of the walk and for each one after a menu stop. Clearing _walkReady
// makes the settling time start afresh for this level.
void StartupReport::openWalkLevel() {
    Globals::currentLevel = _walkIndex;
    _walkReady = false;
    _step = 6;
    Globals::main->setScene("game");
}

void StartupReport::printTimeline() {
    // The start-up taken apart: each moment as the game marked it, on the same clock.
    for (const engine::StartupMark& mark : engine::startupMarks())
        std::printf("mark_%s_mono_ns=%lld\n", mark.name.c_str(), static_cast<long long>(mark.monotonicNs));
    // With any other kind of painter the cast gives null and the upload lines are left out.
    if (auto* gl = dynamic_cast<engine::GLPainter*>(&_app.painter())) {
        const auto& uploads = gl->uploadTotals();
        std::printf("menu_texture_uploads=%lld\n", static_cast<long long>(uploads.textures));
        std::printf("menu_texture_upload_mb=%.1f\n", static_cast<double>(uploads.bytes) / (1024.0 * 1024.0));
        std::printf("menu_texture_upload_ms=%.1f\n", static_cast<double>(uploads.ns) / 1e6);
    }
}

void StartupReport::onPresented() {
    const int64_t now = monotonicNs();
    Main* main = Globals::main;
    switch (_step) {
    // Falls through because the first frame presented may already show the menu; the same moment
    // then serves both figures.
    case 0:
        std::printf("first_frame_mono_ns=%lld\n", static_cast<long long>(now));
        _step = 1;
        [[fallthrough]];
    case 1:
        if (main && main->isReady() && main->scene == "menu") {
            std::printf("menu_frame_mono_ns=%lld\n", static_cast<long long>(now));
            std::printf("loading_longest_frame_ms=%.1f\n", static_cast<double>(_longestGapNs) / 1e6);
            printTimeline();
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
        // Settling is timed from the moment the level is ready, so a slow load does not shorten
        // it.
        if (Globals::game && Globals::game->isReady()) {
            _stepStartNs = now;
            _step = 4;
        }
        break;
    case 4:
        if (now - _stepStartNs >= SETTLE_NS) {
            std::printf("level_rss_mb=%.1f\n", residentMb());
            // Has no case of its own, so frames presented after quit() print nothing;
            // openWalkLevel() replaces it with 6 at once.
            _step = 5;
            if (_walkLevels <= 0)
                engine::quit();
            else
                openWalkLevel();
        }
        break;
    case 6:
        // A level of the walk: its memory once it has settled, then back to the menu.
        if (!_walkReady && Globals::game && Globals::game->isReady()) {
            // Set once per level. Without it every later frame would restart the settling time and
            // the level would never be measured.
            _walkReady = true;
            _stepStartNs = now;
        }
        if (_walkReady && now - _stepStartNs >= WALK_SETTLE_NS) {
            std::printf("walk_level_%d_rss_mb=%.1f\n", _walkIndex, residentMb());
            main->setScene("menu");
            _stepStartNs = now;
            _step = 7;
        }
        break;
    case 7:
        if (now - _stepStartNs >= WALK_SETTLE_NS) {
            std::printf("walk_menu_%d_rss_mb=%.1f\n", _walkIndex, residentMb());
            // Increments first: with 3 levels the index runs through 0, 1 and 2, and the walk ends
            // when it becomes 3.
            if (++_walkIndex >= _walkLevels) {
                _step = 8;
                engine::quit();
            } else {
                openWalkLevel();
            }
        }
        break;
    default: break;
    }
}
