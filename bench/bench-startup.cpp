// Start-up of the real game. Cold: a fresh storage folder (atlas merge, PNG encode, store writes).
// Warm: the same folder again, with the atlas cached. Medians of several runs of each:
//   startup_loading_frame_{cold,warm}_ms  launch of the game's executable to its first frame on
//                          screen (the loading picture): window, GL context and first draw included;
//   startup_first_frame_{cold,warm}_ms    launch to the first menu frame on screen (texture uploads
//                          and the menu's first draw included);
//   loading_longest_frame_{cold,warm}_ms  the longest frame of the game's frame loop from its first
//                          frame on screen to the first menu frame (a frozen loading screen shows here);
//   menu_rss_{cold,warm}_mb, level_rss_{cold,warm}_mb  resident memory of the game 3 s after the menu
//                          is up, and 3 s after a level is; menu_rss_mb and level_rss_mb are the
//                          larger of cold and warm;
//   startup_window_made_{cold,warm}_ms, startup_gl_context_made_{cold,warm}_ms  launch to the
//                          window's making and to its GL context's (the platform's share of the
//                          loading frame);
//   startup_menu_texture_upload_{cold,warm}_mb, _ms  the pixels uploaded up to the first menu frame
//                          and the time the uploads took on the frame thread;
//   startup_headless_bot_to_menu_scene_{cold,warm}_ms  the bot's wall clock from process start to
//                          the "scene" event for "menu": no window, no GL context, no upload, no draw
//                          (the game's own start-up work only, not what a player waits for).
// The game runs in the X display of $DISPLAY when there is one, else on SDL's offscreen driver.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

std::optional<double> runToMenu(const std::filesystem::path& script, const std::filesystem::path& storage) {
    const std::string command = std::string("'") + BRINDLEWICKS_BOT + "' --package '" + BRINDLEWICKS_PACKAGE_DIR +
                                "' --storage '" + storage.string() + "' '" + script.string() + "' 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return std::nullopt;
    std::optional<double> wall;
    char line[65536];
    while (std::fgets(line, sizeof line, out)) {
        const auto ev = nlohmann::json::parse(line, nullptr, false);
        if (!wall && ev.is_object() && ev.value("ev", "") == "scene" && ev.value("name", "") == "menu")
            wall = ev.value("wall_ms", 0.0);
    }
    const int status = pclose(out);
    if (status != 0) return std::nullopt;
    return wall;
}

int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

/// One launch of the game's executable with its start-up report: the figures by name (moments in
/// milliseconds since the launch), or nothing when the game failed.
std::optional<std::map<std::string, double>> runGame(const std::filesystem::path& storage) {
    const std::string command = std::string("exec '") + BRINDLEWICKS_GAME + "' --package '" + BRINDLEWICKS_PACKAGE_DIR +
                                "' --storage '" + storage.string() +
                                "' --windowed 1280x800 --startup-report 12 2>/dev/null";
    const int64_t launched = monotonicNs();
    FILE* out = popen(command.c_str(), "r");
    if (!out) return std::nullopt;
    std::map<std::string, double> figures;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        const std::string text(line);
        const auto eq = text.find('=');
        if (eq == std::string::npos) continue;
        std::string name = text.substr(0, eq);
        const double value = std::atof(text.c_str() + eq + 1);
        const std::string suffix = "_mono_ns";
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            name = name.substr(0, name.size() - suffix.size()) + "_ms";
            figures[name] = (value - static_cast<double>(launched)) / 1e6;
        } else {
            figures[name] = value;
        }
    }
    if (pclose(out) != 0) return std::nullopt;
    for (const char* needed :
         {"first_frame_ms", "menu_frame_ms", "loading_longest_frame_ms", "menu_rss_mb", "level_rss_mb",
          "mark_window_made_ms", "mark_gl_context_made_ms", "menu_texture_upload_mb", "menu_texture_upload_ms"})
        if (!figures.count(needed)) return std::nullopt;
    return figures;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / ("bw-bench-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "startup.txt";
    std::ofstream(script) << "until scene menu 10\n";

    constexpr int RUNS = 5;
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::map<std::string, std::vector<double>> game; // figure name with _cold / _warm → runs
    for (int i = 0; i < RUNS; ++i) {
        const auto storage = dir / ("game" + std::to_string(i));
        std::filesystem::remove_all(storage);
        for (const char* start : {"cold", "warm"}) {
            const auto figures = runGame(storage);
            if (!figures) {
                std::fprintf(stderr, "bench-startup: the game (%s) did not report its start-up\n", BRINDLEWICKS_GAME);
                std::filesystem::remove_all(dir);
                return 1;
            }
            for (const auto& [name, value] : *figures) game[name + "_" + start].push_back(value);
        }
    }
    for (const char* start : {"cold", "warm"}) {
        const std::string s(start);
        std::printf("startup_loading_frame_%s_ms=%.0f\n", start, median(game["first_frame_ms_" + s]));
        std::printf("startup_first_frame_%s_ms=%.0f\n", start, median(game["menu_frame_ms_" + s]));
        std::printf("loading_longest_frame_%s_ms=%.0f\n", start, median(game["loading_longest_frame_ms_" + s]));
        std::printf("menu_rss_%s_mb=%.1f\n", start, median(game["menu_rss_mb_" + s]));
        std::printf("level_rss_%s_mb=%.1f\n", start, median(game["level_rss_mb_" + s]));
        std::printf("startup_window_made_%s_ms=%.0f\n", start, median(game["mark_window_made_ms_" + s]));
        std::printf("startup_gl_context_made_%s_ms=%.0f\n", start, median(game["mark_gl_context_made_ms_" + s]));
        std::printf("startup_menu_texture_upload_%s_mb=%.1f\n", start, median(game["menu_texture_upload_mb_" + s]));
        std::printf("startup_menu_texture_upload_%s_ms=%.1f\n", start, median(game["menu_texture_upload_ms_" + s]));
    }
    std::printf("menu_rss_mb=%.1f\n", std::max(median(game["menu_rss_mb_cold"]), median(game["menu_rss_mb_warm"])));
    std::printf("level_rss_mb=%.1f\n", std::max(median(game["level_rss_mb_cold"]), median(game["level_rss_mb_warm"])));

    std::vector<double> cold, warm;
    for (int i = 0; i < RUNS; ++i) {
        const auto storage = dir / ("storage" + std::to_string(i));
        std::filesystem::remove_all(storage);
        const auto c = runToMenu(script, storage);
        const auto w = runToMenu(script, storage);
        if (!c || !w) {
            std::fprintf(stderr, "bench-startup: the game did not reach the menu (bot %s)\n", BRINDLEWICKS_BOT);
            std::filesystem::remove_all(dir);
            return 1;
        }
        cold.push_back(*c);
        warm.push_back(*w);
    }
    std::filesystem::remove_all(dir);
    std::printf("startup_headless_bot_to_menu_scene_cold_ms=%.0f\n", median(cold));
    std::printf("startup_headless_bot_to_menu_scene_warm_ms=%.0f\n", median(warm));
    return 0;
}
