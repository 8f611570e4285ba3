// What a level costs, measured on the real game started in this process (headless, virtual frames of
// 1/60 s run back to back, so wall time is pure work):
//   level_load_ms          wall time from setScene("game") to the end of the first frame drawn with
//                          both copies built and laid out (median over several levels and scenes);
//   level_frame_cpu_ms     one frame's update and batching (null painter) on a snowy level while the
//                          hint's beam sweeps both copies and a find's stars fly (median);
//   level_draw_calls       draw calls of such a frame (the most seen);
//   level_rss_growth_mb    growth of resident memory over 20 levels played and won in a row: the
//                          least-squares trend of its 21 samples times 20 (with the raw last-minus-
//                          first difference and the spread of the samples beside it);
//   level_scene_textures_* root textures alive at each level's start (the same count every time when
//                          only one scene's pictures stay loaded).
// The GL figures (load time with texture uploads, draw calls through the GL painter) come from a
// second run of this program with --gl on an offscreen context. That run also prices whole frames as
// a player's device pays them, each frame ended with glFinish so the rasteriser's work falls inside it:
//   *_fragments_per_screen  pixels shaded per frame over the screen's pixels (the painter's count:
//                           every drawn quad's area after clipping, plus filter passes), median of
//                           the frames, with the worst frame as *_max; for every scene, a normal
//                           level, a black-and-white one and a running hint sweep;
//   level_frame_whole_ms    wall time of a normal level's frame, update to glFinish (median);
//   level_frame_all_threads_ms  CPU time of every thread of the process (the rasteriser's included)
//                           per frame of that level (median);
//   bw_level_all_threads_ms and bw_level_cpu_ratio  the same for a black-and-white level, and its
//                           ratio to the normal level of the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "Cauldron.h"
#include "DisplayHelper.h"
#include "FullScreen.h"
#include "GameConfig.h"
#include "Globals.h"
#include "InterfaceItems/CauldronButton.h"
#include "Main.h"
#include "Panel.h"
#include "ProcessState.h"
#include "RoundsData.h"
#include "SceneData.h"
#include "Scenes/Game.h"
#include "StarParticlePool.h"
#include "Startup.h"
#include "TouchSheet.h"
#include "engine/core/Log.h"
#include "engine/render/GLPainter.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr double kFrame = 1.0 / 60;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double rssMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class Bench {
public:
    explicit Bench(bool a_gl) {
        engine::setLogToStderr(false);
        _storage = std::filesystem::temp_directory_path() /
                   ("bw-bench-level-" + std::to_string(::getpid()) + (a_gl ? "-gl" : ""));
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
        // Down as the bot takes the game down, so nothing process-wide outlives the application.
        _gl.reset();
        _startup.reset();
        resetProcessState();
        _app.reset();
        std::error_code ec;
        std::filesystem::remove_all(_storage, ec);
    }

    engine::Application& app() { return *_app; }

    /// One frame: update and batching through the null painter, then (with GL) the same tree drawn by
    /// the GL painter as the screen would be.
    void frame() {
        _app->runFrame(kFrame);
        if (_gl) _app->renderWith(*_gl);
    }
    /// What one whole frame costs: wall and all-thread CPU time up to the GPU's end of it, and the
    /// pixels it shaded over the screen's.
    struct FrameCost {
        double wallMs = 0, cpuMs = 0, fragmentsPerScreen = 0;
    };
    FrameCost measuredFrame() {
        const auto t0 = Clock::now();
        const double c0 = processCpuMs();
        frame();
        if (_gl) _gl->finish();
        FrameCost cost;
        cost.cpuMs = processCpuMs() - c0;
        cost.wallMs = ms(t0, Clock::now());
        const engine::Painter& painter = _gl ? static_cast<engine::Painter&>(*_gl) : _app->painter();
        cost.fragmentsPerScreen = static_cast<double>(painter.frameStats().fragments) /
                                  (static_cast<double>(_app->screenWidth()) * _app->screenHeight());
        return cost;
    }

    /// Draw calls of the last frame, through the GL painter when there is one.
    int drawCalls() const {
        return (_gl ? static_cast<engine::Painter&>(*_gl) : _app->painter()).frameStats().drawCalls;
    }

    /// Runs frames until `a_done` holds, at most `a_wallSeconds` of wall time.
    bool runUntil(const std::function<bool()>& a_done, double a_wallSeconds = 30) {
        const auto end = Clock::now() + std::chrono::duration<double>(a_wallSeconds);
        while (!a_done()) {
            if (Clock::now() > end) return false;
            frame();
        }
        return true;
    }
    void advance(double a_seconds) {
        for (double t = 0; t < a_seconds - 1e-9; t += kFrame) frame();
    }

    bool toMenu() {
        return runUntil([] { return Globals::main && Globals::main->isReady() && Globals::main->scene == "menu"; });
    }

    static Game* game() { return Globals::game; }
    static bool ready() { return game() && game()->isReady(); }
    static bool playing() { return ready() && !game()->locked(); }

    /// Starts level `a_level`; returns the wall milliseconds to the end of its first frame with both
    /// copies, or a negative value when it never got there.
    double openLevel(int a_level) {
        Globals::currentLevel = a_level;
        const auto frames0 = _app->frameCount();
        const auto t0 = Clock::now();
        Globals::main->setScene("game");
        if (!runUntil(ready)) return -1;
        const auto tReady = Clock::now();
        // The frame in which the copies were laid out may have drawn before they were: one more.
        frame();
        if (std::getenv("BENCH_LEVEL_TRACE"))
            std::fprintf(stderr, "level %d ready after %.1f ms and %d frames, drawn after %.1f ms\n", a_level,
                         ms(t0, tReady), static_cast<int>(_app->frameCount() - frames0 - 1), ms(t0, Clock::now()));
        return ms(t0, Clock::now());
    }

private:
    std::filesystem::path _storage;
    std::unique_ptr<engine::Application> _app;
    std::unique_ptr<Startup> _startup;
    std::unique_ptr<engine::GLPainter> _gl;
};

struct Costs {
    std::vector<double> wall, cpu, fragments;
    void add(const Bench::FrameCost& c) {
        wall.push_back(c.wallMs);
        cpu.push_back(c.cpuMs);
        fragments.push_back(c.fragmentsPerScreen);
    }
    double maxFragments() const {
        return fragments.empty() ? 0 : *std::max_element(fragments.begin(), fragments.end());
    }
};

Costs measureFrames(Bench& a_bench, int a_frames) {
    Costs costs;
    for (int i = 0; i < a_frames; ++i) costs.add(a_bench.measuredFrame());
    return costs;
}

int firstSnowLevel() {
    for (int level = 0; level < Globals::gameConfig->totalLevels; ++level)
        if (Globals::gameConfig->isSnowLevel(level)) return level;
    return -1;
}

/// Plays the heavy frame: snow, a running sweep and a find's stars. Fills the per-frame CPU times and
/// draw calls; false when the level never reached that state.
bool heavyFrames(Bench& a_bench, std::vector<double>& a_cpu, std::vector<int>& a_drawCalls, Costs* a_sweep) {
    const int level = firstSnowLevel();
    if (level < 0) {
        std::fprintf(stderr, "bench-level: the configuration has no snow level\n");
        return false;
    }
    if (a_bench.openLevel(level) < 0 || !a_bench.runUntil(Bench::playing)) return false;
    Game& game = *Bench::game();
    auto button = game.cauldronButton();
    if (!button) return false;
    button->onPress();
    a_bench.advance(Cauldron::DURATION + 0.2);
    const auto& items = game.unfoundDifferences();
    if (items.empty()) return false;
    // A find: its marks on both copies and its stars.
    const auto b = items.front()->getBounds(nullptr);
    game.judgeTap({b.x + b.width / 2, b.y + b.height / 2});
    a_bench.advance(0.1);
    const bool sweeping = game.panel1()->innerPanel()->getChildByName("hintbar") &&
                          game.panel2()->innerPanel()->getChildByName("hintbar");
    const bool snowing = game.panel1()->snowSystem() && game.panel2()->snowSystem();
    if (!sweeping || !snowing) {
        std::fprintf(stderr, "bench-level: no sweep (%d) or no snow (%d) on level %d\n", sweeping, snowing, level);
        return false;
    }
    // Whole frames of the running sweep first (the GL run).
    if (a_sweep) *a_sweep = measureFrames(a_bench, 30);
    for (int i = 0; i < 120; ++i) {
        const auto t = Clock::now();
        a_bench.frame();
        a_cpu.push_back(ms(t, Clock::now()));
        a_drawCalls.push_back(a_bench.drawCalls());
    }
    return game.panel1()->innerPanel()->getChildByName("hintbar") != nullptr;
}

void printFragments(const std::string& a_name, const Costs& a_costs) {
    std::printf("%s_fragments_per_screen=%.3f\n", a_name.c_str(), median(a_costs.fragments));
    std::printf("%s_fragments_per_screen_max=%.3f\n", a_name.c_str(), a_costs.maxFragments());
}

/// The first level of the plain kind (no black and white, mirror, clock or snow) from `a_from`, or a
/// black-and-white one.
int findLevel(bool a_blackAndWhite, int a_from) {
    GameConfig& config = *Globals::gameConfig;
    for (int level = a_from; level < config.totalLevels; ++level) {
        if (a_blackAndWhite) {
            if (config.isBlackAndWhiteLevel(level)) return level;
            continue;
        }
        if (!config.isBlackAndWhiteLevel(level) && !config.isMirrorLevel(level) && !config.isTimedLevel(level) &&
            !config.isSnowLevel(level))
            return level;
    }
    return -1;
}

/// A level played and settled (titles and fades over), then its frames priced.
bool levelFrames(Bench& a_bench, int a_level, Costs& a_costs) {
    if (a_level < 0 || a_bench.openLevel(a_level) < 0 || !a_bench.runUntil(Bench::playing)) return false;
    a_bench.advance(3);
    a_costs = measureFrames(a_bench, 120);
    return true;
}

/// Every scene's frames once its entrance has settled.
bool sceneFrames(Bench& a_bench) {
    for (const char* scene : {"menu", "roundselect", "progress", "pachinko", "prizes"}) {
        Globals::main->setScene(scene);
        if (!a_bench.runUntil([scene] { return Globals::main->isReady() && Globals::main->scene == scene; })) {
            std::fprintf(stderr, "bench-level: the scene %s never became ready\n", scene);
            return false;
        }
        a_bench.advance(3);
        printFragments(scene, measureFrames(a_bench, 60));
    }
    return true;
}

/// The whole-frame figures of the GL run.
bool wholeFrames(Bench& a_bench) {
    if (!sceneFrames(a_bench)) return false;
    Costs normal, blackAndWhite;
    const int plain = findLevel(false, 8), grey = findLevel(true, 8);
    if (!levelFrames(a_bench, plain, normal) || !levelFrames(a_bench, grey, blackAndWhite)) {
        std::fprintf(stderr, "bench-level: level %d or %d could not be priced\n", plain, grey);
        return false;
    }
    printFragments("level", normal);
    printFragments("bw_level", blackAndWhite);
    std::printf("level_frame_whole_ms=%.2f\n", median(normal.wall));
    std::printf("level_frame_all_threads_ms=%.2f\n", median(normal.cpu));
    std::printf("bw_level_frame_whole_ms=%.2f\n", median(blackAndWhite.wall));
    std::printf("bw_level_all_threads_ms=%.2f\n", median(blackAndWhite.cpu));
    std::printf("bw_level_cpu_ratio=%.3f\n", median(blackAndWhite.cpu) / median(normal.cpu));
    return true;
}

int run(bool a_gl) {
    Bench bench(a_gl);
    if (!bench.toMenu()) {
        std::fprintf(stderr, "bench-level: the game did not reach the menu\n");
        return 1;
    }
    RoundsData& record = *Globals::gameConfig->roundsData;
    // A returning player (no gesture lesson) with hints to spend.
    record.setLevelAsDone(Globals::gameConfig->totalLevels - 1);
    record.setCauldrons(1000);
    const char* tag = a_gl ? "_gl" : "_null";

    // Load times over the first eight levels (eight different scenes).
    std::vector<double> loads;
    for (int level = 0; level < 8; ++level) {
        const double t = bench.openLevel(level);
        if (t < 0) {
            std::fprintf(stderr, "bench-level: level %d never became ready\n", level);
            return 1;
        }
        loads.push_back(t);
        bench.advance(0.5);
    }
    std::printf("level_load%s_ms=%.1f\n", tag, median(loads));
    std::printf("level_load%s_max_ms=%.1f\n", tag, *std::max_element(loads.begin(), loads.end()));
    if (a_gl) std::printf("level_load_ms=%.1f\n", median(loads));

    if (a_gl && !wholeFrames(bench)) return 1;

    std::vector<double> cpu;
    std::vector<int> calls;
    Costs sweep;
    if (!heavyFrames(bench, cpu, calls, a_gl ? &sweep : nullptr)) {
        std::fprintf(stderr, "bench-level: the heavy level frame could not be set up\n");
        return 1;
    }
    const int maxCalls = *std::max_element(calls.begin(), calls.end());
    std::printf("level_draw_calls%s=%d\n", tag, maxCalls);
    if (a_gl) {
        std::printf("level_draw_calls=%d\n", maxCalls);
        std::printf("level_frame_gl_ms=%.3f\n", median(cpu));
        printFragments("hint", sweep);
        return 0;
    }
    std::printf("level_frame_cpu_ms=%.3f\n", median(cpu));

    // Twenty levels played in a row after a first one: each is won by tapping its differences and
    // left through its win titles.
    int minTextures = 1 << 30, maxTextures = 0;
    auto play = [&](int a_level) {
        if (bench.openLevel(a_level) < 0 || !bench.runUntil(Bench::playing)) return false;
        const int textures = engine::Texture::liveRootCount();
        minTextures = std::min(minTextures, textures);
        maxTextures = std::max(maxTextures, textures);
        Game& game = *Bench::game();
        while (!game.ended() && !game.unfoundDifferences().empty()) {
            const auto b = game.unfoundDifferences().front()->getBounds(nullptr);
            game.judgeTap({b.x + b.width / 2, b.y + b.height / 2});
            bench.advance(0.1);
        }
        if (!game.won()) return false;
        bench.advance(9);
        return true;
    };
    if (!play(20)) return 1;
    // Resident memory at the same point of every level (its end, on the progress screen).
    std::vector<double> rss{rssMb()};
    minTextures = 1 << 30, maxTextures = 0;
    const int extra = std::getenv("BENCH_LEVEL_COUNT") ? std::atoi(std::getenv("BENCH_LEVEL_COUNT")) : 20;
    for (int i = 0; i < extra; ++i) {
        if (!play(21 + i)) {
            std::fprintf(stderr, "bench-level: level %d could not be played\n", 21 + i);
            return 1;
        }
        rss.push_back(rssMb());
        if (std::getenv("BENCH_LEVEL_TRACE"))
            std::fprintf(stderr, "level %d rss %.2f MB, root textures %d\n", 21 + i, rss.back(),
                         engine::Texture::liveRootCount());
    }
    Globals::main->setScene("menu");
    bench.advance(1);
    // Least-squares slope over the levels: what a leak would show, apart from the allocator's noise.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = static_cast<double>(rss.size());
    for (size_t i = 0; i < rss.size(); ++i) { sx += i, sy += rss[i], sxx += double(i) * i, sxy += i * rss[i]; }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    // The fitted growth over the twenty levels; single samples scatter by several MB with whatever the
    // decoding workers and the progress screen hold at that moment.
    std::printf("level_rss_growth_mb=%.2f\n", slope * 20);
    std::printf("level_rss_last_minus_first_mb=%.2f\n", rss.back() - rss.front());
    std::printf("level_rss_spread_mb=%.2f\n",
                *std::max_element(rss.begin(), rss.end()) - *std::min_element(rss.begin(), rss.end()));
    std::printf("level_rss_trend_mb_per_level=%.3f\n", slope);
    std::printf("level_scene_textures_min=%d\n", minTextures);
    std::printf("level_scene_textures_max=%d\n", maxTextures);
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
