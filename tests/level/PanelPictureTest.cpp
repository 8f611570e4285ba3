// A real scene pair drawn by the GL painter offscreen: plain, mid-spin, mirrored, black and white and
// snowing. The pictures are written beside the build for a look; the checks read the pixels that
// matter.
#include <cmath>
#include <numbers>

#include "HintBar.h"
#include "LevelFixture.h"
#include "engine/particles/ParticleSystem.h"

namespace {

class PanelPictureTest : public LevelTest {
protected:
    PanelPictureTest() { game.gl = true; }

    std::shared_ptr<Panel> left, right;
    std::unique_ptr<engine::GLPainter> gl;
    float s = 1;

    void TearDown() override {
        gl.reset();
        LevelTest::TearDown();
    }

    void SetUp() override {
        if (!engine::OffscreenContext::available()) GTEST_SKIP() << "no GLES context";
        LevelTest::SetUp();
        engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
        StarParticlePool::init();
        load(0);
        left = std::make_shared<Panel>(true);
        right = std::make_shared<Panel>(false);
        s = 800 / left->panelHeight;
        for (auto& p : {left, right}) {
            p->setScale(s);
            stage().addChild(p);
        }
        left->setX(20 + left->panelWidth * s / 2);
        right->setX(left->x() + left->panelWidth * s + 40);
        left->finalPositionSet(right->innerPanel());
        right->finalPositionSet(left->innerPanel());
    }

    std::vector<uint8_t> shoot(const std::string& a_name) {
        if (!gl) gl = std::make_unique<engine::GLPainter>();
        app->renderWith(*gl);
        gl->writeFramebufferPng(std::string(BRINDLEWICKS_BINARY_DIR) + "/level-" + a_name + ".png");
        return gl->readFramebuffer();
    }

    /// The colour at a stage point (the framebuffer is 1280 × 800, one pixel a unit, top row first).
    std::array<int, 3> at(const std::vector<uint8_t>& a_pixels, float a_x, float a_y) {
        const size_t i = (size_t(a_y) * 1280 + size_t(a_x)) * 4;
        return {a_pixels[i], a_pixels[i + 1], a_pixels[i + 2]};
    }
    /// Where a picture point of a panel shows on the stage.
    engine::Point seen(const Panel& a_panel, float a_px, float a_py) {
        return a_panel.innerPanel()->localToGlobal({a_px, a_py});
    }
};

TEST_F(PanelPictureTest, MirroredCopyShowsThePictureReversedAndGreyCopyHasNoColour) {
    auto plain = shoot("plain");
    ASSERT_FALSE(plain.empty());
    // Both copies identical at rest.
    int same = 0, colourful = 0;
    for (float py = 50; py < 950; py += 90)
        for (float px = 40; px < 700; px += 66) {
            const auto l = seen(*left, px, py), r = seen(*right, px, py);
            const auto cl = at(plain, l.x, l.y), cr = at(plain, r.x, r.y);
            same += std::abs(cl[0] - cr[0]) + std::abs(cl[1] - cr[1]) + std::abs(cl[2] - cr[2]) < 12;
            colourful += std::max({cl[0], cl[1], cl[2]}) - std::min({cl[0], cl[1], cl[2]}) > 20;
        }
    EXPECT_GT(same, 121 * 3 / 4) << "bricks shift by a fraction of a pixel between the copies";
    EXPECT_GT(colourful, 30) << "the scene is painted in colour";

    right->mirror(0);
    left->desaturate(0);
    advance(0.5);
    shoot("spinning");
    EXPECT_LT(right->rotationY(), -std::numbers::pi);
    advance(1.6);
    auto mirrored = shoot("mirrored-grey");
    int reversed = 0, grey = 0, total = 0;
    for (float py = 50; py < 950; py += 90)
        for (float px = 40; px < 700; px += 66) {
            const auto l = seen(*left, px, py), r = seen(*right, px, py);
            // Picture point px shows as far right of the mirrored copy's middle as it shows left of
            // the plain copy's middle.
            EXPECT_NEAR(r.x - right->x(), -(l.x - left->x()), 0.5f);
            const auto cl = at(mirrored, l.x, l.y);
            grey += std::max({cl[0], cl[1], cl[2]}) - std::min({cl[0], cl[1], cl[2]}) <= 6;
            // What the right copy shows at its picture point px is what the plain left copy showed
            // there.
            const auto cr = at(mirrored, r.x, r.y), orig = at(plain, l.x, l.y);
            reversed += std::abs(cr[0] - orig[0]) + std::abs(cr[1] - orig[1]) + std::abs(cr[2] - orig[2]) < 24;
            ++total;
        }
    EXPECT_EQ(grey, total) << "the black-and-white copy is grey everywhere";
    EXPECT_GT(reversed, total * 8 / 10);
}

TEST_F(PanelPictureTest, SnowFallsOverBothCopies) {
    left->snow();
    right->snow();
    right->mirror(0, true);
    advance(0.1);
    shoot("snow");
    // Snow, a mirror and a grey copy must not break the pair into many batches: each copy is its
    // atlas plus its flakes, clipped by a scissor, and the grey one one filter pass more.
    left->desaturate(0, true);
    shoot("snow-grey");
    const int drawCalls = gl->frameStats().drawCalls;
    std::cerr << "panel_pair_draw_calls=" << drawCalls << "\n";
    EXPECT_LE(drawCalls, 12);

    // The hint's beam, 3 s into its sweep: its middle lights the picture up.
    const auto before = shoot("before-hint");
    right->paidHint({});
    advance(3.0);
    const auto during = shoot("hint");
    const float beamMiddle = 80 - HintBar::barWidth + (right->panelWidth + HintBar::barWidth) * 3 / 8 + 175;
    const auto p = seen(*right, beamMiddle, 500);
    const auto b = at(before, p.x, p.y), d = at(during, p.x, p.y);
    EXPECT_GT(d[0] + d[1] + d[2], b[0] + b[1] + b[2] + 150) << "the beam lights the picture up";
    EXPECT_GT(left->snowSystem()->numParticles(), 20u);
    // The flakes lie inside the picture's width, from the top edge well down the picture.
    const auto bounds = left->snowSystem()->getBounds(left->innerPanel().get());
    EXPECT_GT(bounds.bottom(), left->panelHeight / 2);
    EXPECT_LT(bounds.x, left->panelWidth * 0.2f);
    EXPECT_GT(bounds.right(), left->panelWidth * 0.8f);
}

} // namespace
