// Start-up time of the real game, as the bot's wall clock sees it: from process start to the first
// "scene" event for "menu". Cold: a fresh storage folder (atlas merge, PNG encode, store writes).
// Warm: the same folder again, with the atlas cached. Prints the median of several runs of each.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
    std::printf("startup_cold_ms=%.0f\n", median(cold));
    std::printf("startup_warm_ms=%.0f\n", median(warm));
    return 0;
}
