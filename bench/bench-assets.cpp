// Loading the shared assets of the cooked package through the asset store, the way the game does at
// start-up: how long until everything is in, and how much of each frame the frame thread spends on it
// (the rest of the frame must stay free for drawing the loading screen).
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/FrameTasks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    engine::setLogToStderr(false);
    engine::setPackageDir(argc > 1 ? argv[1] : BRINDLEWICKS_PACKAGE_DIR);
    if (!engine::isPackageFolder("gui")) {
        std::printf("# no cooked package at %s; build the cook target first\n", engine::packageDir().c_str());
        return 1;
    }
    std::vector<double> loadMs;
    std::vector<double> stepMs;
    int assets = 0;
    for (int run = 0; run < 5; ++run) {
        engine::AssetManager store;
        store.enqueue("gui");
        store.enqueue("art/thumbs.png");
        store.enqueue("art/thumbs.xml");
        store.enqueue("art/music.ogg");
        store.enqueue("config.xml");
        assets = store.numQueuedAssets();
        bool done = false;
        const auto start = Clock::now();
        store.loadQueue([&](double ratio) { done = done || ratio >= 1.0; });
        while (!done) {
            const auto frameStart = Clock::now();
            engine::runFrameTasks();
            stepMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
            // The rest of a 60 Hz frame goes to drawing; the workers go on meanwhile.
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        }
        loadMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(loadMs.begin(), loadMs.end());
    std::sort(stepMs.begin(), stepMs.end());
    std::printf("asset_shared_load_assets=%d\n", assets);
    std::printf("asset_shared_load_ms=%.1f\n", loadMs[loadMs.size() / 2]);
    std::printf("asset_frame_step_median_ms=%.2f\n", stepMs[stepMs.size() / 2]);
    std::printf("asset_frame_step_max_ms=%.2f\n", stepMs.back());
    return 0;
}
