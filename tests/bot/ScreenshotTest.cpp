// Runs the bot on the test scene with the offscreen GL painter and checks pixels that matter.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

class TestSceneShot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path dir = fs::temp_directory_path() / ("bw-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const std::string bot = std::string(BRINDLEWICKS_BINARY_DIR) + "/tools/bot/brindlewicks-bot";
        const std::string source = BRINDLEWICKS_SOURCE_DIR;
        const std::string command = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen '" + bot +
                                    "' --gl --root test --screen 1280x800 --package '" + source +
                                    "/tests/fixtures' '" + source + "/tests/bot/scripts/test-scene-shot.txt' > bot.out";
        s_exit = std::system(command.c_str());
        s_pixels = stbi_load((dir / "test-scene.png").c_str(), &s_width, &s_height, nullptr, 3);
        s_dir = dir;
    }
    static void TearDownTestSuite() {
        stbi_image_free(s_pixels);
        fs::remove_all(s_dir);
    }
    static Rgb at(int x, int y) {
        const unsigned char* p = s_pixels + (size_t(y) * s_width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    static void expectNear(int x, int y, Rgb want, int tolerance = 12) {
        ASSERT_NE(s_pixels, nullptr);
        const Rgb got = at(x, y);
        EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
    }

    static inline int s_exit = -1;
    static inline unsigned char* s_pixels = nullptr;
    static inline int s_width = 0;
    static inline int s_height = 0;
    static inline fs::path s_dir;
};

constexpr Rgb kBackground{0x20, 0x20, 0x40};

} // namespace

TEST_F(TestSceneShot, BotWritesTheFrameAtScreenSize) {
    EXPECT_EQ(s_exit, 0);
    ASSERT_NE(s_pixels, nullptr);
    EXPECT_EQ(s_width, 1280);
    EXPECT_EQ(s_height, 800);
    expectNear(1200, 700, kBackground);
}

TEST_F(TestSceneShot, QuadCornersKeepTheirOwnColours) {
    expectNear(41, 41, {255, 0, 0}, 16);
    expectNear(338, 41, {0, 255, 0}, 16);
    expectNear(41, 238, {0, 0, 255}, 16);
    expectNear(338, 238, {255, 255, 255}, 16);
    // The middle lies on the diagonal the two triangles share: half green, half blue.
    expectNear(190, 140, {0, 128, 128}, 24);
}

TEST_F(TestSceneShot, AtlasPicturesAndTheMovieClipFrameShowTheirTexels) {
    expectNear(410, 50, {255, 128, 0});  // lantern border
    expectNear(464, 104, {255, 255, 0}); // lantern centre
    expectNear(832, 72, {0, 0, 255});    // the clip's third frame, not its first (red)
    expectNear(980, 70, {255, 0, 255});  // trimmed picture, inside its frame's offset
    expectNear(953, 43, kBackground);    // the trimmed margin stays empty
}

TEST_F(TestSceneShot, MasksClipUnderScaleAndRotation) {
    expectNear(640, 80, {255, 128, 0});  // inside the 100 × 100 mask
    expectNear(690, 130, {255, 255, 0}); // the picture's yellow, still inside
    expectNear(760, 80, kBackground);    // the 256-wide picture is cut at 700
    expectNear(640, 200, kBackground);
    expectNear(200, 500, {255, 170, 0}); // the turned square's centre
    expectNear(200, 440, {255, 170, 0}); // a corner of the turned mask
    expectNear(140, 440, kBackground);   // inside the unturned content, outside the turned mask
}
