// What a frame of the prize screen costs while the player chooses: the real game started headless on
// the cooked package (null painter), the prize screen built with three picks owed, then frames of
// 1/60 s timed end to end (clocks, the 56 twinkling tiles, the roaming lights, enter-frame work and
// batching). Also the draw calls of such a frame and of a frame with a prize card out. Prints
// name=value lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

#include "AdWrapper.h"
#include "Globals.h"
#include "Main.h"
#include "ProcessState.h"
#include "Scenes/Prizes/Prizes.h"
#include "Startup.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/render/Painter.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/UncaughtErrors.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kRounds = 5;
constexpr int kMeasuredFrames = 300;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool runUntil(engine::Application& a_app, const std::function<bool()>& a_done, double a_seconds = 30) {
    const auto limit = Clock::now() + std::chrono::duration<double>(a_seconds);
    while (!a_done()) {
        if (Clock::now() > limit || engine::uncaughtErrorCount() > 0) return false;
        a_app.runFrame(1e-6);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

int countFlickerTiles(const engine::DisplayObjectContainer& a_background) {
    int tiles = 0;
    for (const auto& layer : a_background.children())
        if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(layer.get())) tiles += c->numChildren();
    return tiles;
}

} // namespace

int main() {
    const auto storage = std::filesystem::temp_directory_path() / ("bw-bench-prizes-" + std::to_string(::getpid()));
    engine::setLogToStderr(false);
    engine::setEventSink([](const nlohmann::json&) {});
    engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
    engine::setStorageDir(storage);
    engine::seedRandom(11);
    AdWrapper::setService(std::make_shared<RecordingAdService>());

    engine::ApplicationOptions options;
    options.headless = true;
    options.audio = false;
    options.screenWidth = 1280;
    options.screenHeight = 800;
    int status = 0;
    {
        engine::Application app(options);
        auto startup = std::make_unique<Startup>(app);
        if (!runUntil(app, [] { return Globals::main && Globals::main->isReady(); })) {
            std::fprintf(stderr, "bench-prizes: the game did not start\n");
            return 1;
        }

        std::vector<double> ms;
        int drawCalls = 0, cardDrawCalls = 0, tiles = 0;
        for (int round = 0; round < kRounds && status == 0; ++round) {
            Prizes::prizesLeft = 3;
            Globals::main->setScene("prizes");
            std::shared_ptr<Prizes> scene;
            if (!runUntil(app, [&] {
                    scene = std::dynamic_pointer_cast<Prizes>(Globals::main->currentScene());
                    return scene && scene->isBuilt();
                })) {
                std::fprintf(stderr, "bench-prizes: the prize screen did not stand\n");
                status = 1;
                break;
            }
            // Let the fade-in from black end.
            for (int i = 0; i < 60; ++i) app.runFrame(kFrame);
            if (auto background = scene->getChildByName("flickerbackground"))
                tiles = countFlickerTiles(static_cast<engine::DisplayObjectContainer&>(*background));
            for (int i = 0; i < kMeasuredFrames; ++i) {
                const auto t = Clock::now();
                app.runFrame(kFrame);
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                drawCalls = std::max(drawCalls, app.painter().frameStats().drawCalls);
            }
            // A gift opened and its card grown in the middle of the screen.
            const engine::Rectangle b = scene->gifts()[4]->getBounds(&app.stage());
            const engine::Point at = app.stage().stageToDevice({b.x + b.width / 2, b.y + b.height / 2});
            app.injectFinger({0, engine::FingerPhase::Began, at.x, at.y});
            app.runFrame(kFrame);
            app.injectFinger({0, engine::FingerPhase::Ended, at.x, at.y});
            for (int i = 0; i < 6 * 60; ++i) app.runFrame(kFrame);
            cardDrawCalls = std::max(cardDrawCalls, app.painter().frameStats().drawCalls);
            Globals::main->setScene("menu");
            for (int i = 0; i < 30; ++i) app.runFrame(kFrame);
        }
        if (status == 0) {
            std::printf("prizes_frame_cpu_ms=%.4f\n", median(ms));
            std::printf("prizes_draw_calls=%d\n", drawCalls);
            std::printf("prizes_card_draw_calls=%d\n", cardDrawCalls);
            std::printf("prizes_flicker_tiles=%d\n", tiles);
        }
        startup.reset();
        resetProcessState(); // before the statics go
    }
    std::error_code ec;
    std::filesystem::remove_all(storage, ec);
    return status;
}
