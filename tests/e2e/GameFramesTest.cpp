// The real game's frames through the offscreen GL painter: what a player sees while it loads, and
// the crash page drawn above everything.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

class GameFrames : public ::testing::Test {
protected:
    static constexpr int W = 1024, H = 768;

    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("bw-game-frames-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir / "storage");
        const std::string bot = std::string(BRINDLEWICKS_BINARY_DIR) + "/tools/bot/brindlewicks-bot";
        const std::string command = "cd '" + s_dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                    bot + "' --gl --screen 1024x768 --package '" + BRINDLEWICKS_PACKAGE_DIR +
                                    "' --storage storage '" + BRINDLEWICKS_SOURCE_DIR +
                                    "/tests/e2e/scripts/gl-frames.txt' > bot.out 2>&1";
        s_exit = std::system(command.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    struct Picture {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        explicit Picture(const std::string& name) {
            pixels = stbi_load((s_dir / name).c_str(), &width, &height, nullptr, 3);
        }
        ~Picture() { stbi_image_free(pixels); }
        Rgb at(int x, int y) const {
            const unsigned char* p = pixels + (size_t(y) * width + x) * 3;
            return {p[0], p[1], p[2]};
        }
    };

    static void expectNear(const Picture& p, int x, int y, Rgb want, int tolerance = 12) {
        const Rgb got = p.at(x, y);
        EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
    }

    static inline fs::path s_dir;
    static inline int s_exit = -1;
};

TEST_F(GameFrames, LoadingShowsTheTealGradientWithThePictureBelowTheMiddle) {
    ASSERT_NE(s_exit, -1);
    const Picture shot("loading.png");
    ASSERT_NE(shot.pixels, nullptr) << "no loading frame";
    ASSERT_EQ(shot.width, W);
    ASSERT_EQ(shot.height, H);
    // Black at the top, deep teal (0x007979) at the bottom, away from the picture.
    expectNear(shot, 20, 2, {0, 0, 0});
    expectNear(shot, 20, H - 2, {0x00, 0x79, 0x79});
    expectNear(shot, 20, H / 2, {0x00, 0x3C, 0x3C});
    // The loading picture stands centred, its top at 70 % of the screen height: something other
    // than the gradient shows there, and nothing but the gradient above it.
    int differing = 0;
    for (int y = int(H * 0.7) + 4; y < H - 4; y += 4) {
        const Rgb c = shot.at(W / 2, y);
        const int gradientG = int(std::lround(0x79 * double(y) / H));
        if (std::abs(c.g - gradientG) > 30 || c.r > 30) ++differing;
    }
    EXPECT_GT(differing, 5) << "the loading picture is missing";
    expectNear(shot, W / 2, int(H * 0.7) - 8,
               {0x00, int(std::lround(0x79 * (H * 0.7 - 8) / H)), int(std::lround(0x79 * (H * 0.7 - 8) / H))});
}

TEST_F(GameFrames, TheMenuFrameIsDrawnAndTheCrashPageCoversIt) {
    const Picture menu("menu.png");
    ASSERT_NE(menu.pixels, nullptr) << "no frame after the start-up";
    int lit = 0;
    for (int y = 0; y < H; y += 16)
        for (int x = 0; x < W; x += 16) {
            const Rgb c = menu.at(x, y);
            if (c.r + c.g + c.b > 60) ++lit;
        }
    EXPECT_GT(lit, 100) << "the first scene's frame is (nearly) black";

    const Picture crash("crash.png");
    ASSERT_NE(crash.pixels, nullptr);
    expectNear(crash, 5, 5, {0x00, 0x71, 0xE1}, 4);
    expectNear(crash, W - 5, H - 5, {0x00, 0x71, 0xE1}, 4);
    // The white cross is centred at half the width and a quarter of the height.
    expectNear(crash, W / 2, H / 4, {255, 255, 255}, 4);
    expectNear(crash, W / 2 + 50, H / 4 + 50, {255, 255, 255}, 4);
    expectNear(crash, W / 2 + 50, H / 4, {0x00, 0x71, 0xE1}, 4);
}

} // namespace
