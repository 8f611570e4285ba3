// The spend-coins overlay, a coin counter and the sound button drawn through the GL painter: the
// pixels that show each piece is where it belongs. The frame is also written to widgets-buy.png in
// the build folder for a look.
#include <cstdlib>

#include "CoinDisplay.h"
#include "InterfaceItems/Mute.h"
#include "Overlays/BuyOverlay.h"
#include "SharedClockFixture.h"
#include "engine/display/Quad.h"
#include "engine/render/GLPainter.h"

namespace {
struct Rgb {
    int r, g, b;
};
} // namespace

class WidgetPixelTest : public SharedClockTest {
protected:
    WidgetPixelTest() { game.gl = true; }
    void SetUp() override {
        SharedClockTest::SetUp();
        if (!app->hasGl()) GTEST_SKIP() << "no offscreen GL context on this machine";
        gl = std::make_unique<engine::GLPainter>();
    }
    void TearDown() override {
        gl.reset(); // while the context is still there
        SharedClockTest::TearDown();
    }
    std::unique_ptr<engine::GLPainter> gl;
    std::vector<uint8_t> pixels;
    Rgb at(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * app->screenWidth() + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

TEST_F(WidgetPixelTest, BuyOverlayOverAScene) {
    // A bright scene below: the overlay must dim it to about half.
    auto scene = std::make_shared<engine::Quad>(1280, 800, 0xF0C080);
    stage().addChild(scene);
    auto counter = std::make_shared<CoinDisplay>(50, true, 4321.0);
    counter->setPosition(20, 20);
    stage().addChild(counter);
    auto mute = std::make_shared<Mute>(true);
    mute->setWidth(60);
    mute->setHeight(60);
    mute->setPosition(20, 700);
    stage().addChild(mute);
    progress().setCoins(2500);
    auto item = std::make_shared<engine::Quad>(400, 200, 0x8040C0);
    auto overlay = std::make_shared<BuyOverlay>([](BuyOverlay&) {}, 2000, item, "the Cauldron of Wisdom 5 pack");
    stage().addChild(overlay);
    advance(0.6);
    app->renderWith(*gl);
    pixels = gl->readFramebuffer();
    ASSERT_EQ(pixels.size(), size_t(1280) * 800 * 4);
    gl->writeFramebufferPng(std::string(BRINDLEWICKS_BINARY_DIR) + "/widgets-buy.png");

    // Dimmed scene at the far left (outside the window, x < 240).
    const Rgb dim = at(100, 400);
    EXPECT_NEAR(dim.r, 0xF0 / 2, 6);
    EXPECT_NEAR(dim.g, 0xC0 / 2, 6);
    EXPECT_NEAR(dim.b, 0x80 / 2, 6);
    // The white frame: the window spans 240…1040 × 50…750, the frame is 15 wide.
    const Rgb frame = at(247, 400);
    EXPECT_GT(frame.r, 240);
    EXPECT_GT(frame.g, 240);
    EXPECT_GT(frame.b, 240);
    // The item picture, scaled to 600 × 300 and centred at (640, 250).
    const Rgb purple = at(640, 250);
    EXPECT_NEAR(purple.r, 0x80, 8);
    EXPECT_NEAR(purple.g, 0x40, 8);
    EXPECT_NEAR(purple.b, 0xC0, 8);
    // Inside the panel near its bottom-left corner the teal paper shows (more green and blue than red).
    const Rgb panel = at(270, 730);
    EXPECT_LT(panel.r + 30, panel.g);
    EXPECT_LT(panel.r + 30, panel.b);
}
