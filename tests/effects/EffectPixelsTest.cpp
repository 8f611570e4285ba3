// What the effects look like through the GL painter (offscreen): the frozen blurred scene, and a
// screen of paper, win board, stars and hearts. BRINDLEWICKS_SHOT_DIR keeps the pictures.
#include <cstdlib>
#include <string>
#include <vector>

#include "Background.h"
#include "BlockyBackground.h"
#include "EffectsFixture.h"
#include "SelfDestroyingHeartParticle2.h"
#include "engine/display/Quad.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/GLPainter.h"

namespace {
constexpr int W = 640, H = 400; // half the design size: one device pixel is two units
struct Rgb {
    int r, g, b;
};
} // namespace

class EffectPixels : public EffectsTest {
protected:
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::GLPainter> painter;
    std::shared_ptr<engine::Stage> screen;
    std::vector<uint8_t> pixels;

    // The pictures are drawn on a stage of the test's own through the GL painter, not on an application.
    EffectPixels() { game.makeApp = false; }

    void SetUp() override {
        HeadlessGameTest::SetUp();
        hangSharedClock();
        Globals::assets = s_assets;
        Globals::gameWidth = Globals::visibleGameWidth = 1280;
        engine::seedRandom(99);
        bool gl = false;
        {
            engine::DriverAllocationScope driver;
            gl = engine::OffscreenContext::available();
        }
        if (!gl) GTEST_SKIP() << "no offscreen GL context on this machine";
        engine::DriverAllocationScope driver;
        context = std::make_unique<engine::OffscreenContext>(W, H);
        painter = std::make_unique<engine::GLPainter>();
        screen = std::make_shared<engine::Stage>(1280, 800);
        screen->setDeviceSize(W, H);
        screen->setColor(0x000000);
    }
    void TearDown() override {
        if (screen) screen->removeChildren(0, -1, true);
        HeadlessGameTest::TearDown(); // while the GL context stands, so the cached frames release on it
        screen.reset();
        engine::DriverAllocationScope driver;
        painter.reset();
        context.reset();
    }
    void frame(double seconds = 1.0 / 60) {
        engine::rootClock().advanceFrame(seconds);
        screen->advanceTime(seconds);
        engine::DriverAllocationScope driver;
        screen->render(*painter);
        pixels = painter->readFramebuffer();
    }
    Rgb at(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * W + x) * 4];
        return {p[0], p[1], p[2]};
    }
    void keep(const std::string& name) {
        if (const char* dir = std::getenv("BRINDLEWICKS_SHOT_DIR")) {
            engine::DriverAllocationScope driver;
            painter->writeFramebufferPng(std::string(dir) + "/" + name);
        }
    }
};

TEST_F(EffectPixels, BlurredSceneIsSofterDarkerGreyerAndStandsStill) {
    auto scene = std::make_shared<engine::Sprite>();
    auto white = std::make_shared<engine::Quad>(640, 800, 0xFFFFFF); // left half white, right half black
    auto red = std::make_shared<engine::Quad>(200, 200, 0xFF0000);
    red->setPosition(800, 300);
    scene->addChild(white);
    scene->addChild(red);
    screen->addChild(scene);

    frame();
    const Rgb sharpEdge = at(319, 200), sharpWhite = at(100, 200), sharpRed = at(450, 200);
    EXPECT_EQ(sharpEdge.r, 255);
    EXPECT_EQ(at(321, 200).r, 0);
    EXPECT_EQ(sharpRed.r, 255);
    EXPECT_EQ(sharpRed.g, 0);

    BlurScene::blur(*scene);
    frame();
    keep("effects-blur.png");
    const Rgb softEdge = at(319, 200), soft = at(321, 200), dimWhite = at(100, 200), greyRed = at(450, 200);
    EXPECT_LT(softEdge.r, 250); // the edge is smeared both ways
    EXPECT_GT(soft.r, 5);
    EXPECT_LT(dimWhite.r, sharpWhite.r - 10); // brightness lowered
    EXPECT_GT(dimWhite.r, 180);
    EXPECT_LT(greyRed.r, 250); // saturation halved: red greys towards its luminance
    EXPECT_GT(greyRed.g, 5);   // half the saturation, less the brightness step

    // Frozen: changes to the scene do not show until the blur is lifted.
    red->setColor(0x0000FF);
    frame();
    EXPECT_EQ(at(450, 200).g, greyRed.g);
    EXPECT_EQ(at(450, 200).b, greyRed.b);

    BlurScene::unBlur();
    frame();
    EXPECT_EQ(at(319, 200).r, 255);
    EXPECT_EQ(at(321, 200).r, 0);
    EXPECT_EQ(at(450, 200).b, 255);
}

TEST_F(EffectPixels, AScreenFullOfEffects) {
    screen->addChild(std::make_shared<Background>(Globals::COLOUR1));
    auto board = std::make_shared<BlockyBackground>(600, 500, true);
    board->setPosition(60, 150);
    screen->addChild(board);
    StarParticlePool::init();
    auto stars = std::make_shared<engine::Sprite>();
    screen->addChild(stars);
    for (int i = 0; i < 40; ++i) stars->addChild(StarParticlePool::getParticle(900, 250));
    auto ring = std::make_shared<engine::Sprite>();
    ring->setPosition(900, 550);
    screen->addChild(ring);
    for (int i = 0; i < 30; ++i) ring->addChild(std::make_shared<SelfDestroyingHeartParticle2>(800));
    for (int i = 0; i < 24; ++i) frame();
    keep("effects-screen.png");

    // The paper is tinted cyan-green: its green and blue channels lead red.
    const Rgb paper = at(20, 20);
    EXPECT_GT(paper.g, paper.r + 30);
    // The board's squares have grown in from the bottom: its bottom-left square is there.
    const Rgb square = at((60 + 50) / 2, (150 + 450) / 2);
    EXPECT_NE(square.r, paper.r);
    // Hearts and stars show somewhere in their areas: look for pixels that differ from plain paper.
    auto differing = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = at(x, y);
                if (std::abs(p.r - paper.r) + std::abs(p.g - paper.g) + std::abs(p.b - paper.b) > 60) ++n;
            }
        return n;
    };
    EXPECT_GT(differing(400, 50, 560, 200), 50);  // the star burst round (900, 250)
    EXPECT_GT(differing(330, 150, 570, 400), 50); // the heart ring round (900, 550)
}
