// The titles and the rising cauldron drawn by the GL painter offscreen over a dark level-coloured
// backdrop. The pictures are written beside the build for a look; the checks read the pixels where
// the texts must show.
#include "Cauldron.h"
#include "GameTitles.h"
#include "LevelUiFixture.h"
#include "engine/render/GLPainter.h"

class TitlesPictureTest : public LevelUiTest {
protected:
    std::unique_ptr<engine::GLPainter> gl;
    std::shared_ptr<engine::Sprite> scene = std::make_shared<engine::Sprite>();

    TitlesPictureTest() { game.gl = true; }
    void SetUp() override {
        if (!engine::OffscreenContext::available()) GTEST_SKIP() << "no GLES context";
        LevelUiTest::SetUp();
        stage().addChild(std::make_shared<engine::Quad>(1280, 800, Globals::COLOUR1_DARK));
        stage().addChild(scene);
    }
    void TearDown() override {
        gl.reset();
        LevelUiTest::TearDown();
    }
    std::vector<uint8_t> shoot(const std::string& a_name) {
        if (!gl) gl = std::make_unique<engine::GLPainter>();
        app->renderWith(*gl);
        gl->writeFramebufferPng(std::string(BRINDLEWICKS_BINARY_DIR) + "/titles-" + a_name + ".png");
        return gl->readFramebuffer();
    }
    /// Share of near-white pixels inside a stage rectangle.
    static double whiteShare(const std::vector<uint8_t>& a_px, const engine::Rectangle& a_r) {
        int white = 0, total = 0;
        for (int y = int(a_r.y); y < int(a_r.y + a_r.height); ++y)
            for (int x = int(a_r.x); x < int(a_r.x + a_r.width); ++x) {
                if (x < 0 || y < 0 || x >= 1280 || y >= 800) continue;
                const uint8_t* p = &a_px[(size_t(y) * 1280 + x) * 4];
                white += p[0] > 200 && p[1] > 200 && p[2] > 200;
                ++total;
            }
        return total ? double(white) / total : 0;
    }
};

TEST_F(TitlesPictureTest, OpeningTitlesAndModeLabelsShowOverTheGap) {
    auto titles = std::make_shared<GameTitles>();
    scene->addChild(titles);
    titles->normalStart(640, 12, true, true, true);
    advance(1.5);
    const auto px = shoot("opening");
    ASSERT_FALSE(px.empty());
    EXPECT_GT(whiteShare(px, titles->titleText()->getBounds(nullptr)), 0.05);
    EXPECT_GT(whiteShare(px, titles->numberText()->getBounds(nullptr)), 0.05);
    for (const auto& label : titles->modeLabels()) EXPECT_GT(whiteShare(px, label->getBounds(nullptr)), 0.05);
    // Nothing white far from the texts: the corners stay the level's colour.
    EXPECT_LT(whiteShare(px, {0, 700, 200, 100}), 0.01);
}

TEST_F(TitlesPictureTest, WinTitlesAndTheCauldronShow) {
    auto timer = std::make_shared<Time>(engine::Rectangle(620, 0, 40, 800), false);
    scene->addChild(timer);
    timer->start(60, {});
    auto titles = std::make_shared<GameTitles>();
    scene->addChild(titles);
    titles->win(1, timer);
    advance(3.5);
    const auto px = shoot("win");
    EXPECT_GT(whiteShare(px, titles->titleText()->getBounds(nullptr)), 0.05);
    scene->removeChildren(0, -1, true);

    auto cauldron = std::make_shared<Cauldron>();
    scene->addChild(cauldron);
    advance(1.2);
    shoot("cauldron-rising");
    advance(1.6);
    const auto beam = shoot("cauldron-beam");
    // The beam stands above the cauldron's mouth once it is let out.
    const auto b = cauldron->beam()->getBounds(nullptr);
    EXPECT_GT(whiteShare(beam, {b.x + b.width * 0.4f, 60, b.width * 0.2f, 100}), 0.3);
}
