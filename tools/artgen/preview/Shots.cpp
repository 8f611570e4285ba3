// Contact sheets of screenshots taken through the bot (shoot-screens.sh): the screens a player sees,
// each scene's first and last level, and close-ups of the interface details, labelled from the
// shooting list shots.txt.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/Png.h"
#include "preview/Preview.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> split(const std::string& a_line, char a_separator) {
    std::vector<std::string> parts;
    std::stringstream in(a_line);
    std::string part;
    while (std::getline(in, part, a_separator)) parts.push_back(part);
    return parts;
}

// The loading picture as the game shows it before its first frame: centred, its top at 70 % of the
// screen's height, on the black of a window that has drawn nothing yet.
PreviewTile loadingTile(const fs::path& a_package) {
    const fs::path file = a_package / "gui/loading.png";
    if (!fs::exists(file)) return {};
    const Image loading = readPng(file);
    Canvas screen(1280, 800);
    cairo_set_source_rgb(screen.cr(), 0, 0, 0);
    cairo_paint(screen.cr());
    screen.drawImage(loading, 640 - loading.width() / 2, 800 * 0.7);
    return {"loading", "start-up picture on 1280 x 800", screen.image()};
}

struct Sheet {
    std::string title;
    int cellW, cellH, columns;
};

} // namespace

int writeShotSheets(const fs::path& a_package, const fs::path& a_shots, const fs::path& a_out) {
    std::ifstream list(a_shots / "shots.txt");
    if (!list) {
        std::fprintf(stderr, "artgen: no shooting list %s\n", (a_shots / "shots.txt").c_str());
        return 0;
    }
    std::vector<std::string> order;
    std::map<std::string, std::vector<PreviewTile>> tiles;
    std::string line;
    while (std::getline(list, line)) {
        const auto f = split(line, '|');
        if (f.size() < 4) continue;
        const fs::path file = a_shots / f[1];
        if (!fs::exists(file)) {
            std::fprintf(stderr, "artgen: screenshot %s is missing\n", file.c_str());
            continue;
        }
        Image image = readPng(file);
        if (f.size() > 4) {
            // A close-up: x, y, width, height of the part and the enlargement.
            const auto c = split(f[4], ',');
            if (c.size() == 5) {
                const Rect r{std::stoi(c[0]), std::stoi(c[1]), std::stoi(c[2]), std::stoi(c[3])};
                const double zoom = std::stod(c[4]);
                const Image part = image.crop(r);
                Canvas big(static_cast<int>(r.width * zoom), static_cast<int>(r.height * zoom));
                big.drawImage(part, 0, 0, r.width * zoom, r.height * zoom);
                image = big.image();
            }
        }
        if (!tiles.count(f[0])) order.push_back(f[0]);
        tiles[f[0]].push_back({f[2], f[3], std::move(image)});
    }
    if (tiles.count("screens")) tiles["screens"].insert(tiles["screens"].begin(), loadingTile(a_package));
    const std::map<std::string, Sheet> sheets = {
        {"screens", {"screens", 800, 500, 3}},
        {"levels-first", {"each scene's first level (both panels)", 800, 500, 3}},
        {"levels-last", {"each scene's last level (both panels)", 800, 500, 3}},
        {"close-ups", {"interface close-ups", 600, 600, 4}},
    };
    int written = 0;
    for (const auto& name : order) {
        auto it = sheets.find(name);
        const Sheet sheet = it != sheets.end() ? it->second : Sheet{name, 800, 500, 3};
        writeContactSheet(sheet.title, tiles[name], a_out / ("shots_" + name + ".png"), sheet.cellW, sheet.cellH,
                          sheet.columns);
        ++written;
    }
    return written;
}

} // namespace artgen
