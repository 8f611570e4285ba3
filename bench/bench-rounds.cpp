// What the round screens and the 3D view cost, measured on the real game started in this process
// (headless, virtual frames of 1/60 s run back to back, so wall time is pure work), on a player with
// two rounds done and round 2 for sale:
//   scene_build_ms_roundselect  wall time of setScene("roundselect") and the first frame after it (the
//                               old screen's disposal included), median of 30 builds;
//   scene_build_ms_progress     the same for the progress screen of round 1 (done marks, bar, icons);
//   carousel_frame_cpu_ms       CPU time of one frame (update and batching through the null painter)
//                               while the strip glides after a flick and the centred ring turns;
//   threedee_frame_cpu_ms       the same with the 3D view open over the progress screen, its depth
//                               map turning.
// With --gl (run as a second process) the two frame figures again with the tree also drawn by the GL
// painter on an offscreen context: the frame thread's CPU time, filter passes submitted included (the
// software rasteriser's own threads are not counted), and the 3D view once more with its filter taken
// off, whose difference is the displacement's own share.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "DisplayHelper.h"
#include "FullScreen.h"
#include "Globals.h"
#include "Main.h"
#include "ProcessState.h"
#include "RoundsData.h"
#include "SceneData.h"
#include "Scenes/RoundSelectScreen.h"
#include "StarParticlePool.h"
#include "Startup.h"
#include "ThreeDeeView.h"
#include "engine/core/Log.h"
#include "engine/render/GLPainter.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kBuilds = 30;

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

class Bench {
public:
    explicit Bench(bool a_gl) {
        engine::setLogToStderr(false);
        _storage = std::filesystem::temp_directory_path() /
                   ("bw-bench-rounds-" + std::to_string(::getpid()) + (a_gl ? "-gl" : ""));
        std::filesystem::remove_all(_storage);
        std::filesystem::create_directories(_storage);
        engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
        engine::setStorageDir(_storage);
        engine::ApplicationOptions options;
        options.headless = true;
        options.offscreenGl = a_gl;
        options.audio = false;
        options.screenWidth = 1280;
        options.screenHeight = 800;
        _app = std::make_unique<engine::Application>(options);
        _startup = std::make_unique<Startup>(*_app);
        if (a_gl) _gl = std::make_unique<engine::GLPainter>();
    }
    ~Bench() {
        _gl.reset();
        _startup.reset();
        resetProcessState();
        _app.reset();
        std::error_code ec;
        std::filesystem::remove_all(_storage, ec);
    }

    void frame() {
        _app->runFrame(kFrame);
        if (_gl) _app->renderWith(*_gl);
    }
    /// CPU milliseconds of one frame on this thread.
    double measuredFrame() {
        const double t0 = threadCpuMs();
        frame();
        return threadCpuMs() - t0;
    }
    bool runUntil(const std::function<bool()>& a_done, double a_wallSeconds = 30) {
        const auto end = Clock::now() + std::chrono::duration<double>(a_wallSeconds);
        while (!a_done()) {
            if (Clock::now() > end) return false;
            frame();
            usleep(200); // pictures decode on the workers
        }
        return true;
    }
    void advance(double a_seconds) {
        for (double t = 0; t < a_seconds - 1e-9; t += kFrame) frame();
    }
    void finger(engine::FingerPhase a_phase, double a_x, double a_y) {
        _app->injectFinger({0, a_phase, a_x, a_y});
        frame();
    }

    /// Wall milliseconds of a switch to `a_scene` and the frame after it.
    double build(const std::string& a_scene, int a_extra = -1) {
        const auto t0 = Clock::now();
        Globals::main->setScene(a_scene, a_extra);
        frame();
        return ms(t0, Clock::now());
    }

private:
    std::filesystem::path _storage;
    std::unique_ptr<engine::Application> _app;
    std::unique_ptr<Startup> _startup;
    std::unique_ptr<engine::GLPainter> _gl;
};

int run(bool a_gl) {
    Bench bench(a_gl);
    if (!bench.runUntil([] { return Globals::main && Globals::main->isReady(); })) {
        std::fprintf(stderr, "bench-rounds: the game did not start\n");
        return 1;
    }
    RoundsData& progress = *Globals::gameConfig->roundsData;
    for (int level = 0; level < 2 * Globals::gameConfig->levelsPerRound; ++level) progress.setLevelAsDone(level);
    progress.setRoundSelectDemoShown(true);
    progress.setCoins(500);
    bench.advance(1);
    const char* tag = a_gl ? "_gl" : "";

    if (!a_gl) {
        std::vector<double> carousel, grid;
        for (int i = 0; i < kBuilds; ++i) {
            carousel.push_back(bench.build("roundselect"));
            grid.push_back(bench.build("progress", 1));
        }
        std::printf("scene_build_ms_roundselect=%.2f\n", median(carousel));
        std::printf("scene_build_ms_progress=%.2f\n", median(grid));
    }

    // Flicks back and forth; the frames of each glide (and the turning ring) are measured.
    bench.build("roundselect");
    bench.advance(1);
    auto screen = std::dynamic_pointer_cast<RoundSelectScreen>(Globals::main->currentScene());
    if (!screen) return 1;
    std::vector<double> glide;
    for (int flick = 0; flick < 12; ++flick) {
        const double dir = flick % 2 == 0 ? -1 : 1;
        bench.finger(engine::FingerPhase::Began, 640, 300);
        bench.finger(engine::FingerPhase::Moved, 640 + dir * 60, 300);
        bench.finger(engine::FingerPhase::Moved, 640 + dir * 120, 300);
        bench.finger(engine::FingerPhase::Ended, 640 + dir * 120, 300);
        while (screen->speed() != 0) glide.push_back(bench.measuredFrame());
        bench.advance(0.3);
    }
    std::printf("carousel_frame_cpu_ms%s=%.3f\n", tag, median(glide));

    bench.build("progress", 1);
    bench.advance(1);
    auto view = ThreeDeeView::show(3);
    if (!bench.runUntil([&view] { return view->isBuilt(); })) return 1;
    bench.advance(1);
    if (!view->hasDisplacementMap()) std::fprintf(stderr, "bench-rounds: the scene has no depth map\n");
    std::vector<double> moving;
    for (int i = 0; i < 300; ++i) moving.push_back(bench.measuredFrame());
    std::printf("threedee_frame_cpu_ms%s=%.3f\n", tag, median(moving));
    if (a_gl) {
        // The same view with its picture still: the difference is what the displacement itself costs.
        view->pictureHolder()->setFilter(nullptr);
        bench.advance(0.5);
        std::vector<double> still;
        for (int i = 0; i < 300; ++i) still.push_back(bench.measuredFrame());
        std::printf("threedee_frame_cpu_ms_gl_still=%.3f\n", median(still));
        std::printf("threedee_displacement_cpu_ms_gl=%.3f\n", median(moving) - median(still));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc > 1 && std::string(argv[1]) == "--gl") return run(true);
    const int status = run(false);
    if (status != 0) return status;
    // The GL half in a process of its own: one application per process.
    const std::string command = std::string("'") + argv[0] + "' --gl";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return 1;
    char line[512];
    while (std::fgets(line, sizeof line, out)) std::fputs(line, stdout);
    return pclose(out) == 0 ? 0 : 1;
}
