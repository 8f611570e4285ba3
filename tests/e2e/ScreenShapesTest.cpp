// Every screen of the real game on screens of every shape: portrait phones and tablets, 4:3, 16:10,
// 16:9, a 20:9 phone and a 21:9 monitor. A frame of each screen must be painted out to all four edges
// of the screen (a stage of another shape is letterboxed, and its margins show the screen's own
// backdrop, never black), and everything the player touches must lie on the stage.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Shape {
    int width, height;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};
void PrintTo(const Shape& a_shape, std::ostream* a_out) { *a_out << a_shape.text(); }

// The frames the script takes, in order; each is followed by a dump of the display tree.
const std::vector<std::string> SHOTS = {"menu",  "roundselect",     "progress", "game",
                                        "pause", "pachinko-scroll", "pachinko", "prizes"};

class ScreenShapes : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("bw-shapes-" + GetParam().text() + "-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "storage");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(_dir);
    }

    int runBot(const std::string& a_script, bool a_gl) {
        const std::string bot = std::string(BRINDLEWICKS_BINARY_DIR) + "/tools/bot/brindlewicks-bot";
        const std::string command = "cd '" + _dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                    bot + "'" + (a_gl ? " --gl" : "") + " --screen " + GetParam().text() +
                                    " --random-seed 3 --package '" + BRINDLEWICKS_PACKAGE_DIR +
                                    "' --storage storage '" + a_script + "' > bot.out 2>&1";
        return std::system(command.c_str());
    }

    // A player with a few levels done and the carousel's lesson seen, so that every screen shows
    // its ordinary face.
    void prepareStore() {
        const fs::path warm = _dir / "warm.txt";
        std::ofstream(warm) << "until scene menu 20\n";
        ASSERT_EQ(runBot(warm.string(), false), 0);
        fs::path store;
        for (const auto& entry : fs::recursive_directory_iterator(_dir / "storage"))
            if (entry.path().extension() == ".store") store = entry.path();
        ASSERT_FALSE(store.empty()) << "the first start left no store";
        std::ofstream(store) << R"({"completed_levels":[0,1,2,5],"roundSelectDemoShown":true,"coins":1200})"
                             << "\n";
    }

    fs::path _dir;
};

struct Picture {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    explicit Picture(const fs::path& a_file) { pixels = stbi_load(a_file.c_str(), &width, &height, nullptr, 3); }
    ~Picture() { stbi_image_free(pixels); }
    bool unpainted(int x, int y) const {
        const unsigned char* p = pixels + (size_t(y) * width + x) * 3;
        return p[0] + p[1] + p[2] <= 6;
    }
};

// The share of black pixels along a line one pixel in from an edge; a letterbox margin or a backdrop
// that stops short leaves a black band that crosses it.
double unpaintedShare(const Picture& a_picture, const std::string& a_edge) {
    int black = 0, count = 0;
    const int w = a_picture.width, h = a_picture.height;
    const bool horizontal = a_edge == "top" || a_edge == "bottom";
    const int fixed = a_edge == "top" ? 1 : a_edge == "bottom" ? h - 2 : a_edge == "left" ? 1 : w - 2;
    for (int i = 0; i < (horizontal ? w : h); i += 2, ++count)
        if (horizontal ? a_picture.unpainted(i, fixed) : a_picture.unpainted(fixed, i)) ++black;
    return count ? double(black) / count : 1;
}

TEST_P(ScreenShapes, EveryScreenIsPaintedToItsEdgesWithItsControlsOnTheStage) {
    prepareStore();
    if (HasFatalFailure()) return;
    const int exitCode = runBot(std::string(BRINDLEWICKS_SOURCE_DIR) + "/tests/e2e/scripts/screen-shapes.txt", true);
    ASSERT_EQ(exitCode, 0) << "see " << (_dir / "bot.out");

    std::vector<nlohmann::json> dumps;
    std::ifstream out(_dir / "bot.out");
    for (std::string line; std::getline(out, line);) {
        if (line.find("\"ev\":\"dump\"") == std::string::npos) continue;
        dumps.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(dumps.size(), SHOTS.size());

    for (size_t i = 0; i < SHOTS.size(); ++i) {
        SCOPED_TRACE(SHOTS[i] + " on " + GetParam().text());
        const Picture shot(_dir / (SHOTS[i] + ".png"));
        ASSERT_NE(shot.pixels, nullptr);
        ASSERT_EQ(shot.width, GetParam().width);
        ASSERT_EQ(shot.height, GetParam().height);
        for (const char* edge : {"top", "bottom", "left", "right"})
            EXPECT_LT(unpaintedShare(shot, edge), 0.25) << "an unpainted band at the " << edge << " edge";

        const nlohmann::json& dump = dumps[i];
        const double stageWidth = dump["tree_size"][0], stageHeight = dump["tree_size"][1];
        // The stage keeps a shape the screens are laid out for.
        EXPECT_GE(stageWidth, 1066);
        EXPECT_LE(stageWidth, 1920);
        EXPECT_EQ(stageHeight, 800);
        const auto onStage = [&](const nlohmann::json& a_bounds, bool a_acrossOnly) {
            const double x = a_bounds[0], y = a_bounds[1], w = a_bounds[2], h = a_bounds[3];
            const bool across = y >= -1 && y + h <= stageHeight + 1;
            return a_acrossOnly ? across : across && x >= -1 && x + w <= stageWidth + 1;
        };
        for (const nlohmann::json& entry : dump["tree"]) {
            const std::string what =
                entry["class"].get<std::string>() + " \"" + entry["name"].get<std::string>() + "\"";
            const nlohmann::json& b = entry["bounds"];
            // The table's counters must be readable where they are.
            if (entry["class"] == "LedCounter") { EXPECT_TRUE(onStage(b, false)) << what << " at " << b.dump(); }
            if (!entry.contains("touch")) continue;
            // Whole screens and areas that hear touches anywhere on them are no buttons.
            if (double(b[2]) >= stageWidth || double(b[3]) >= stageHeight) continue;
            // The carousel's cards scroll past the screen's sides: they need only stand within its height.
            const bool scrolls = entry["name"] == "centerButton";
            EXPECT_TRUE(onStage(b, scrolls)) << what << " lies off the stage at " << b.dump();
        }
    }
}

const auto shapeName = [](const ::testing::TestParamInfo<Shape>& info) { return info.param.text(); };
// On every run: a portrait phone, the narrowest stage, and a 20:9 phone and a 21:9 monitor at half
// their size (the same stages, a quarter of the pixels to draw). In the deep checks: the portrait
// tablet, 16:10, 16:9, and the two wide screens at their full size.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{800, 1280}, Shape{1024, 768}, Shape{1200, 540}, Shape{1720, 720}),
                         shapeName);
INSTANTIATE_TEST_SUITE_P(DISABLED_MoreShapes, ScreenShapes,
                         ::testing::Values(Shape{768, 1024}, Shape{1280, 800}, Shape{1280, 720}, Shape{2400, 1080},
                                           Shape{3440, 1440}),
                         shapeName);

} // namespace
