// How long building the main menu takes in the real game: the bot switches to "menu" a hundred times
// in a row (each followed by one frame) between two echoes, and the wall time between the echoes,
// divided by a hundred, is one build (the old menu's disposal included). The bot's wall clock counts
// whole milliseconds, hence the blocks. Prints the median of several blocks.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

constexpr int BLOCKS = 7;
constexpr int SWITCHES = 100;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / ("bw-bench-menu-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "menu.txt";
    {
        std::ofstream out(script);
        out << "until scene menu 10\nadvance 1\n";
        for (int b = 0; b < BLOCKS; ++b) {
            out << "echo start\n";
            // One frame after each switch, so that whatever the menu defers to its first frame counts too.
            for (int i = 0; i < SWITCHES; ++i) out << "goto menu\nadvance 0.0166\n";
            out << "echo end\nadvance 0.5\n";
        }
    }
    const std::string command = std::string("'") + BRINDLEWICKS_BOT + "' --package '" + BRINDLEWICKS_PACKAGE_DIR +
                                "' --storage '" + (dir / "storage").string() + "' '" + script.string() +
                                "' 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    std::vector<double> builds;
    double startAt = -1;
    int scenes = 0;
    char line[1 << 16];
    while (out && std::fgets(line, sizeof line, out)) {
        const auto ev = nlohmann::json::parse(line, nullptr, false);
        if (!ev.is_object()) continue;
        const std::string kind = ev.value("ev", "");
        if (kind == "echo" && ev.value("text", "") == "start") {
            startAt = ev.value("wall_ms", 0.0);
            scenes = 0;
        } else if (kind == "scene" && startAt >= 0 && ev.value("name", "") == "menu") {
            ++scenes;
        } else if (kind == "echo" && startAt >= 0 && scenes == SWITCHES) {
            builds.push_back((ev.value("wall_ms", 0.0) - startAt) / SWITCHES);
            startAt = -1;
        }
    }
    const int status = out ? pclose(out) : -1;
    std::filesystem::remove_all(dir);
    if (status != 0 || builds.size() != BLOCKS) {
        std::fprintf(stderr, "bench-menu: %zu of %d blocks of menu switches seen (bot %s)\n", builds.size(), BLOCKS,
                     BRINDLEWICKS_BOT);
        return 1;
    }
    std::printf("scene_build_ms_menu=%.2f\n", median(builds));
    return 0;
}
