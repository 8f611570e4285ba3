// Draws a small scene through the GL painter into an offscreen framebuffer and checks the pixels
// that matter: an atlas image, a quad with a colour per corner, masked containers (scissor and
// stencil), a movie clip's frame, blend modes.
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/GLPainter.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb at(const std::vector<uint8_t>& px, int width, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ")";
}

/// A 64 × 64 atlas: four 32 × 32 cells in red, green, blue and yellow.
TexturePtr makeAtlas() {
    std::vector<uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[(y * 64 + x) * 4];
            int cell = (y / 32) * 2 + x / 32;
            const uint8_t colors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
            p[0] = colors[cell][0];
            p[1] = colors[cell][1];
            p[2] = colors[cell][2];
            p[3] = 255;
        }
    return Texture::fromPixels(64, 64, std::move(px));
}

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OffscreenContext::available()) GTEST_SKIP() << "no offscreen GL context on this machine";
        context = std::make_unique<OffscreenContext>(W, H);
        painter = std::make_unique<GLPainter>();
        stage = std::make_shared<Stage>(400, 200); // drawn at 2 device pixels a unit
        stage->setDeviceSize(W, H);
        stage->setColor(0x202020);
    }
    std::vector<uint8_t> frame() {
        stage->render(*painter);
        return painter->readFramebuffer();
    }
    static constexpr int W = 800, H = 400;
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<GLPainter> painter;
    StagePtr stage;
};

} // namespace

TEST_F(Screenshot, SceneOfAtlasImageCornerColoursMasksAndMovieClip) {
    auto atlas = makeAtlas();
    auto green = Texture::fromTexture(atlas, Rectangle(32, 0, 32, 32));
    auto blue = Texture::fromTexture(atlas, Rectangle(0, 32, 32, 32));
    auto yellow = Texture::fromTexture(atlas, Rectangle(32, 32, 32, 32));

    // Atlas image at (10, 10), 32 units = 64 device pixels.
    auto img = std::make_shared<Image>(green);
    img->setPosition(10, 10);
    stage->addChild(img);

    // Quad 100 × 50 at (60, 10): red top-left, green top-right, blue bottom-left, white bottom-right.
    auto q = std::make_shared<Quad>(100, 50);
    q->setVertexColor(Quad::TOP_LEFT, 0xFF0000);
    q->setVertexColor(Quad::TOP_RIGHT, 0x00FF00);
    q->setVertexColor(Quad::BOTTOM_LEFT, 0x0000FF);
    q->setVertexColor(Quad::BOTTOM_RIGHT, 0xFFFFFF);
    q->setPosition(60, 10);
    stage->addChild(q);

    // A container turned by 45° and masked by a square in its own coordinates: the stencil path.
    auto turned = std::make_shared<Sprite>();
    turned->setPosition(220, 60);
    turned->setRotation(PI / 4);
    auto big = std::make_shared<Quad>(200, 200, 0xFFFFFF);
    big->setPivot(100, 100);
    turned->addChild(big);
    auto m = std::make_shared<Quad>(40, 40);
    m->setPivot(20, 20);
    turned->setMask(m);
    stage->addChild(turned);

    // An axis-aligned masked container (the scissor path) holding a nested, stencil-masked child.
    auto panel = std::make_shared<Sprite>();
    panel->setPosition(300, 10);
    auto panelFill = std::make_shared<Quad>(300, 300, 0xFF00FF);
    panelFill->setPosition(-100, -100);
    panel->addChild(panelFill);
    panel->setMask(std::make_shared<Quad>(80, 80));
    stage->addChild(panel);
    // Inside it, a turned stencil mask: only the part inside both masks shows.
    auto inner = std::make_shared<Sprite>();
    inner->setPosition(80, 40);
    inner->setRotation(PI / 4);
    auto innerFill = std::make_shared<Quad>(100, 100, 0x00FFFF);
    innerFill->setPivot(50, 50);
    inner->addChild(innerFill);
    auto innerMask = std::make_shared<Quad>(40, 40);
    innerMask->setPivot(20, 20);
    inner->setMask(innerMask);
    panel->addChild(inner);

    // A movie clip showing its second frame.
    auto mc = std::make_shared<MovieClip>(std::vector<TexturePtr>{green, blue, yellow}, 10);
    mc->advanceTime(0.15);
    mc->setPosition(10, 120);
    stage->addChild(mc);

    auto px = frame();
    const FrameStats& st = painter->frameStats();
    EXPECT_GE(st.stencilMasks, 1);
    EXPECT_GE(st.scissorMasks, 1);

    // Background and image.
    EXPECT_TRUE(near(at(px, W, 4, 4), {0x20, 0x20, 0x20}));
    EXPECT_TRUE(near(at(px, W, 2 * 26, 2 * 26), {0, 255, 0}));
    EXPECT_TRUE(near(at(px, W, 2 * 43 + 1, 2 * 26), {0x20, 0x20, 0x20}));
    // Corner colours near each corner of the quad (device pixels 120…320 × 20…120); the centre lies
    // on the diagonal from the top-right to the bottom-left corner, half green and half blue.
    EXPECT_TRUE(near(at(px, W, 121, 21), {255, 0, 0}, 12));
    EXPECT_TRUE(near(at(px, W, 318, 21), {0, 255, 0}, 12));
    EXPECT_TRUE(near(at(px, W, 121, 118), {0, 0, 255}, 12));
    EXPECT_TRUE(near(at(px, W, 318, 118), {255, 255, 255}, 12));
    EXPECT_TRUE(near(at(px, W, 220, 70), {0, 128, 128}, 12));
    // The turned mask: a diamond round (440, 120) with half-diagonal 2·20·√2 ≈ 56 device pixels.
    EXPECT_TRUE(near(at(px, W, 440, 120), {255, 255, 255}));
    EXPECT_TRUE(near(at(px, W, 440 + 50, 120), {255, 255, 255}));
    EXPECT_TRUE(near(at(px, W, 440 + 38, 120 - 38), {0x20, 0x20, 0x20})); // corner of the unturned square
    EXPECT_TRUE(near(at(px, W, 440 + 62, 120), {0x20, 0x20, 0x20}));
    // Scissor-masked panel: device 600…760 × 20…180.
    EXPECT_TRUE(near(at(px, W, 601, 21), {255, 0, 255}));
    EXPECT_TRUE(near(at(px, W, 758, 178), {255, 0, 255}));
    EXPECT_TRUE(near(at(px, W, 598, 21), {0x20, 0x20, 0x20}));
    EXPECT_TRUE(near(at(px, W, 700, 183), {0x20, 0x20, 0x20}));
    // The nested diamond round panel (80, 40) = device (760, 100), cut off at the panel's right edge.
    EXPECT_TRUE(near(at(px, W, 750, 100), {0, 255, 255}));
    EXPECT_TRUE(near(at(px, W, 710, 100), {0, 255, 255}));
    EXPECT_TRUE(near(at(px, W, 700, 100), {255, 0, 255}));      // beyond the diamond's left tip (≈ 703)
    EXPECT_TRUE(near(at(px, W, 770, 100), {0x20, 0x20, 0x20})); // outside the panel
    EXPECT_TRUE(near(at(px, W, 720, 60), {255, 0, 255}));       // above the diamond
    // Movie clip at frame 1: blue.
    EXPECT_TRUE(near(at(px, W, 2 * 26, 2 * 136), {0, 0, 255}));

    if (const char* dir = std::getenv("BRINDLEWICKS_SHOT_DIR"))
        painter->writeFramebufferPng(std::string(dir) + "/render-scene.png");
}

TEST_F(Screenshot, BlendModesAlphaAndRepeatingTexture) {
    auto under = std::make_shared<Quad>(100, 100, 0x800000);
    stage->addChild(under);
    auto add = std::make_shared<Quad>(50, 50, 0x008000);
    add->setBlendMode(BlendMode::Add);
    stage->addChild(add);
    auto half = std::make_shared<Quad>(50, 50, 0x0000FF);
    half->setPosition(50, 0);
    half->setAlpha(0.5f);
    stage->addChild(half);
    auto opaque = std::make_shared<Quad>(50, 50, 0x00FF00);
    opaque->setPosition(0, 50);
    opaque->setAlpha(0.5f); // blend mode none replaces what lies below instead of mixing with it
    opaque->setBlendMode(BlendMode::None);
    stage->addChild(opaque);

    // A 2 × 2 checker repeated 4 times across a 40-unit image, nearest filtering.
    std::vector<uint8_t> checker = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    auto tex = Texture::fromPixels(2, 2, checker, TextureOptions{.repeat = true, .smoothing = false});
    auto tiled = std::make_shared<Image>(tex);
    tiled->setSize(40, 40);
    tiled->setRepeat(4, 4);
    tiled->setPosition(200, 0);
    stage->addChild(tiled);

    auto px = frame();
    EXPECT_TRUE(near(at(px, W, 20, 20), {0x80, 0x80, 0}));
    EXPECT_TRUE(near(at(px, W, 150, 20), {0x40, 0, 0x80}));
    EXPECT_TRUE(near(at(px, W, 20, 150), {0, 128, 0}));
    // Each texel is 40 / 8 = 5 units = 10 device pixels; cell (0,0) white, (1,0) black, (8,0) white again.
    EXPECT_TRUE(near(at(px, W, 405, 5), {255, 255, 255}));
    EXPECT_TRUE(near(at(px, W, 415, 5), {0, 0, 0}));
    EXPECT_TRUE(near(at(px, W, 405 + 20, 5), {255, 255, 255}));
    EXPECT_TRUE(near(at(px, W, 405 + 70, 5 + 10), {255, 255, 255}));
}

TEST_F(Screenshot, MaskInTheTreeHoldsOnScreenAndInsideARenderTarget) {
    auto scene = std::make_shared<Sprite>();
    scene->setPosition(100, 0);
    stage->addChild(scene);
    auto fill = std::make_shared<Quad>(200, 200, 0xFF0000);
    scene->addChild(fill);
    auto window = std::make_shared<Quad>(50, 50);
    window->setPosition(25, 25);
    scene->addChild(window); // in the tree: placed by its own position
    fill->setMask(window);

    auto px = frame();
    // Device pixels: the window covers (250…350) × (50…150).
    EXPECT_TRUE(near(at(px, W, 260, 60), {255, 0, 0}));
    EXPECT_TRUE(near(at(px, W, 340, 140), {255, 0, 0}));
    EXPECT_TRUE(near(at(px, W, 240, 60), {0x20, 0x20, 0x20}));
    EXPECT_TRUE(near(at(px, W, 360, 60), {0x20, 0x20, 0x20}));

    // The scene drawn into a 100 × 100 target, one pixel a unit from its own origin.
    auto target = RenderTexture::create(100, 100); // transparent
    context->makeCurrent();                        // the frame draws into the context's own buffer
    painter->beginFrame(W, H);
    painter->renderToTarget(*target, *scene, Matrix());
    painter->endFrame();
    auto tp = target->readPixels();
    auto alphaAt = [&](int x, int y) { return tp[(static_cast<size_t>(y) * 100 + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(30, 30), 255);
    EXPECT_EQ(tp[(30 * 100 + 30) * 4], 255);
    EXPECT_EQ(alphaAt(70, 70), 255);
    EXPECT_EQ(alphaAt(20, 30), 0);
    EXPECT_EQ(alphaAt(80, 30), 0);
}

TEST_F(Screenshot, LetterboxMarginsShowOnlyTheMarginArt) {
    // A 400 × 100 stage on the 800 × 400 screen: 2 pixels a unit, bands of 100 pixels above and below.
    stage->setStageSize(400, 100);
    ASSERT_EQ(stage->viewport(), (PixelRect{0, 100, 800, 200}));
    const Rectangle screen = stage->screenArea();
    EXPECT_NEAR(screen.y, -50, 1e-3f);
    EXPECT_NEAR(screen.height, 200, 1e-3f);

    // The backdrop covers the screen from inside a moved, half-transparent layer; a red sheet of the
    // same size lies over it but is no margin art, so it is cut at the stage's edges.
    auto layer = std::make_shared<Sprite>();
    layer->setPosition(10, 0);
    layer->setAlpha(0.5f);
    auto backdrop = std::make_shared<Quad>(400, 200, 0x0000FF);
    backdrop->setPosition(-10, -50);
    layer->addChild(backdrop);
    stage->addChild(layer);
    auto sheet = std::make_shared<Quad>(400, 200, 0xFF0000);
    sheet->setPosition(0, -50);
    stage->addChild(sheet);
    stage->paintInMargins(backdrop);

    auto px = frame();
    EXPECT_TRUE(near(at(px, W, 400, 50), {0, 0, 0x80})) << "the top margin shows the backdrop, at its layer's alpha";
    EXPECT_TRUE(near(at(px, W, 5, 395), {0, 0, 0x80})) << "so does the bottom one, to its corner";
    EXPECT_TRUE(near(at(px, W, 400, 200), {255, 0, 0})) << "the stage shows its whole tree";

    // Gone from the stage, the backdrop leaves the margins black.
    layer->removeFromParent();
    px = frame();
    EXPECT_TRUE(near(at(px, W, 400, 50), {0, 0, 0}));
    // A screen of the stage's own shape has no margins: the stage fills it.
    stage->setStageSize(400, 200);
    EXPECT_TRUE(stage->marginBands().empty());
    EXPECT_TRUE(near(at(frame(), W, 400, 50), {255, 0, 0}));
}
