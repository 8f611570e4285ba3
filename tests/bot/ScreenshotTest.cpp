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
    /// Runs the shot script at a screen size; returns the bot's exit status and loads the picture.
    static int shoot(const std::string& screen, unsigned char*& pixels, int& width, int& height) {
        const fs::path dir = fs::temp_directory_path() / ("bw-shot-" + std::to_string(::getpid()) + "-" + screen);
        fs::create_directories(dir);
        const std::string bot = std::string(BRINDLEWICKS_BINARY_DIR) + "/tools/bot/brindlewicks-bot";
        const std::string source = BRINDLEWICKS_SOURCE_DIR;
        const std::string command = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen '" + bot +
                                    "' --gl --root test --screen " + screen + " --package '" + source +
                                    "/tests/fixtures' '" + source + "/tests/bot/scripts/test-scene-shot.txt' > bot.out";
        const int status = std::system(command.c_str());
        pixels = stbi_load((dir / "test-scene.png").c_str(), &width, &height, nullptr, 3);
        fs::remove_all(dir);
        return status;
    }
    static void SetUpTestSuite() {
        s_exit = shoot("1280x800", s_pixels, s_width, s_height);
        s_smallExit = shoot("640x400", s_small, s_smallWidth, s_smallHeight);
    }
    static void TearDownTestSuite() {
        stbi_image_free(s_pixels);
        stbi_image_free(s_small);
    }
    static Rgb at(const unsigned char* pixels, int width, int x, int y) {
        const unsigned char* p = pixels + (size_t(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    static void expectNear(int x, int y, Rgb want, int tolerance = 12, bool small = false) {
        const unsigned char* pixels = small ? s_small : s_pixels;
        ASSERT_NE(pixels, nullptr);
        const Rgb got = at(pixels, small ? s_smallWidth : s_width, x, y);
        EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
    }

    static inline int s_exit = -1;
    static inline unsigned char* s_pixels = nullptr;
    static inline int s_width = 0;
    static inline int s_height = 0;
    static inline int s_smallExit = -1;
    static inline unsigned char* s_small = nullptr;
    static inline int s_smallWidth = 0;
    static inline int s_smallHeight = 0;
};

constexpr Rgb kBackground{0x20, 0x20, 0x40};

} // namespace

TEST_F(TestSceneShot, BotWritesTheFrameAtScreenSize) {
    EXPECT_EQ(s_exit, 0);
    ASSERT_NE(s_pixels, nullptr);
    EXPECT_EQ(s_width, 1280);
    EXPECT_EQ(s_height, 800);
    expectNear(1000, 700, kBackground);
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

TEST_F(TestSceneShot, OverlayIsDrawnAfterTheStageInDevicePixels) {
    EXPECT_EQ(s_smallExit, 0);
    ASSERT_NE(s_small, nullptr);
    EXPECT_EQ(s_smallWidth, 640);
    EXPECT_EQ(s_smallHeight, 400);
    // The stage is scaled to half; the overlay's square keeps its 40 device pixels.
    expectNear(610, 370, {0, 255, 255}, 12, true);
    expectNear(585, 370, {255, 0, 0}, 12, true);  // the stage's red corner, left of the square
    expectNear(232, 52, {255, 255, 0}, 12, true); // lantern centre at half scale
    expectNear(1250, 770, {0, 255, 255});         // and at full size, at the same distance in
    expectNear(1210, 770, {255, 0, 0});
}
