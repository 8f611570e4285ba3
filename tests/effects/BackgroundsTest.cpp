// The drifting paper, the blocky win board, the placeholder layer and the frozen blurred scene.
#include <cmath>
#include <numbers>

#include "Backdrop.h"
#include "Background.h"
#include "BlockyBackground.h"
#include "EffectsFixture.h"
#include "engine/display/Quad.h"
#include "engine/render/filters/BlurFilter.h"
#include "engine/render/filters/ColorMatrixFilter.h"

using engine::Quad;

TEST_F(EffectsTest, BlockyBoardRowsAndCheckerboard) {
    struct Case {
        int width, height;
        bool reverse;
        std::vector<float> rowTops; // in build order
        int columns;
    };
    const Case cases[] = {
        {300, 250, false, {0, 100, 200}, 3},
        {300, 250, true, {200, 100, 0}, 3},
        {250, 300, false, {0, 100, 200}, 3},
        {250, 300, true, {300, 200, 100}, 3}, // an exact multiple starts one row below the area
        {100, 100, false, {0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.reverse ? " reversed" : ""));
        BlockyBackground board(c.width, c.height, c.reverse);
        ASSERT_EQ(board.numChildren(), static_cast<int>(c.rowTops.size()) * c.columns);
        for (int i = 0; i < board.numChildren(); ++i) {
            auto* q = dynamic_cast<Quad*>(board.getChildAt(i).get());
            ASSERT_NE(q, nullptr);
            const int row = i / c.columns, column = i % c.columns;
            EXPECT_FLOAT_EQ(q->x(), column * 100 + 50);
            EXPECT_FLOAT_EQ(q->y(), c.rowTops[row] + 50);
            EXPECT_FLOAT_EQ(q->pivotX(), 50);
            EXPECT_EQ(q->color(), Globals::COLOUR1);
            EXPECT_FLOAT_EQ(q->alpha(), (row + column) % 2 == 0 ? 0.7f : 0.8f);
            EXPECT_FLOAT_EQ(q->scale(), 0);
        }
    }
}

TEST_F(EffectsTest, BlockyBoardGrowsInBuildOrder) {
    auto board = std::make_shared<BlockyBackground>(300, 250, true);
    stage().addChild(board);
    auto scaleOf = [&](int i) { return board->getChildAt(i)->scale(); };
    advance(0.1);
    // The first square has waited its 0.02 s (plus at most 0.2 s extra); the last one cannot have.
    EXPECT_FLOAT_EQ(scaleOf(8), 0);
    advance(0.02 * 9 + 0.2 + 0.2 + 0.05);
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(scaleOf(i), 1) << i;

    // Default size: the game's width by the design height.
    Globals::gameWidth = 1280;
    BlockyBackground full;
    EXPECT_EQ(full.numChildren(), 13 * 8);
}

TEST_F(EffectsTest, PaperSizeRepeatsAndPlace) {
    auto tile = s_assets->getTexture("seamless_paper_texture");
    ASSERT_TRUE(tile);
    ASSERT_TRUE(tile->repeat());
    const float tw = tile->width(), th = tile->height();

    Globals::gameWidth = 1280;
    Background normal(Globals::COLOUR1_DARK);
    EXPECT_FLOAT_EQ(normal.bg->quadWidth(), 1280);
    EXPECT_FLOAT_EQ(normal.bg->quadHeight(), 800);
    EXPECT_FLOAT_EQ(normal.bg->y(), 0);
    EXPECT_EQ(normal.bg->color(), Globals::COLOUR1_DARK);
    EXPECT_FLOAT_EQ(normal.bg->texCoords(3).x, std::trunc(1280 / tw));
    EXPECT_FLOAT_EQ(normal.bg->texCoords(3).y, std::trunc(800 / th));
    EXPECT_FLOAT_EQ(normal.bg->texCoords(1).y, 0);
    EXPECT_FLOAT_EQ(normal.bg->texCoords(2).x, 0);

    // However wide the game, the paper covers all of it.
    Globals::gameWidth = 1911;
    Background wide;
    EXPECT_FLOAT_EQ(wide.bg->quadWidth(), 1911);

    // Narrower than a tile: no whole repeat across, one column of texels stretched over it.
    Background narrow(0xFFFFFF, static_cast<int>(tw) - 1, 500);
    EXPECT_FLOAT_EQ(narrow.bg->texCoords(1).x, 0);
    EXPECT_FLOAT_EQ(narrow.bg->texCoords(3).x, 0);
    EXPECT_FLOAT_EQ(narrow.bg->y(), 300); // bottom-aligned with the design height
}

TEST_F(EffectsTest, PaperDriftsWhileOnTheStage) {
    auto paper = std::make_shared<Background>();
    engine::Point before[4];
    for (int c = 0; c < 4; ++c) before[c] = paper->bg->texCoords(c);
    advance(1.0 / 60); // not on the stage: no per-frame event
    EXPECT_FLOAT_EQ(paper->bg->texCoords(0).x, before[0].x);

    stage().addChild(paper);
    advance(1.0 / 60);
    const double a = 0.2 / 60;
    EXPECT_NEAR(paper->angle(), a, 1e-9);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(paper->bg->texCoords(c).x - before[c].x, 0.01 * std::cos(a), 1e-5);
        EXPECT_NEAR(paper->bg->texCoords(c).y - before[c].y, 0.01 * std::sin(a), 1e-5);
    }
    // By a quarter turn (about 7.85 s) it slides along y rather than x.
    advance(7.85);
    EXPECT_NEAR(paper->angle(), std::numbers::pi / 2, 0.01);
    const engine::Point x0 = paper->bg->texCoords(0);
    advance(1.0 / 60);
    EXPECT_NEAR(paper->bg->texCoords(0).x - x0.x, 0, 1e-4);
    EXPECT_NEAR(paper->bg->texCoords(0).y - x0.y, 0.01, 1e-4);
}

TEST_F(EffectsTest, BackdropIsAnEmptyLayer) {
    Backdrop backdrop;
    EXPECT_EQ(backdrop.numChildren(), 0);
    EXPECT_FLOAT_EQ(backdrop.bounds().width, 0);
}

TEST_F(EffectsTest, BlurFreezesAndShieldsTheSceneUntilUnblurred) {
    auto scene = std::make_shared<engine::Sprite>();
    auto button = std::make_shared<Quad>(200, 100, 0xFF0000);
    button->setPosition(100, 100);
    scene->addChild(button);
    stage().addChild(scene);
    EffectsHost::currentScene = [&] { return scene.get(); };

    EXPECT_EQ(scene->hitTest({150, 150}), button.get());
    BlurScene::blur();
    ASSERT_TRUE(BlurScene::isBlurred());
    auto chain = std::dynamic_pointer_cast<engine::FilterChain>(scene->filter());
    ASSERT_TRUE(chain);
    EXPECT_TRUE(chain->isCached());
    ASSERT_EQ(chain->filters().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::BlurFilter>(chain->filters()[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::ColorMatrixFilter>(chain->filters()[1]));

    const auto& shield = BlurScene::shield();
    EXPECT_EQ(scene->getChildAt(-1), shield);
    EXPECT_FLOAT_EQ(shield->alpha(), 0);
    EXPECT_FLOAT_EQ(shield->quadWidth(), static_cast<float>(Globals::gameWidth));
    EXPECT_FLOAT_EQ(shield->quadHeight(), 800);
    EXPECT_EQ(scene->hitTest({150, 150}), shield.get());

    BlurScene::unBlur();
    EXPECT_FALSE(BlurScene::isBlurred());
    EXPECT_EQ(scene->filter(), nullptr);
    EXPECT_EQ(scene->numChildren(), 1);
    EXPECT_EQ(scene->hitTest({150, 150}), button.get());
    BlurScene::unBlur(); // a second lift is harmless

    EffectsHost::currentScene = [] { return static_cast<engine::DisplayObjectContainer*>(nullptr); };
    BlurScene::blur(); // no scene on show: nothing to freeze
    EXPECT_FALSE(BlurScene::isBlurred());
    EffectsHost::currentScene = nullptr;
}

TEST_F(EffectsTest, ScreenPaperFollowsAWindowResizedIntoTheMarginsAroundTheStage) {
    auto paper = std::make_shared<Background>(Globals::COLOUR1);
    stage().addChild(paper);
    advance(1.0 / 60);
    EXPECT_FLOAT_EQ(paper->bg->quadWidth(), 1280);
    EXPECT_FLOAT_EQ(paper->bg->quadHeight(), 800);

    // A portrait window: the stage keeps its 1280 × 800 and is letterboxed; the paper grows over the
    // bands above and below it, and the next frame still drifts from where it was.
    const float u = paper->bg->texCoords(0).x;
    stage().setDeviceSize(800, 1280);
    advance(1.0 / 60);
    const engine::Rectangle screen = stage().screenArea();
    EXPECT_FLOAT_EQ(stage().stageWidth(), 1280);
    EXPECT_LT(screen.y, -600);
    EXPECT_NEAR(paper->bg->y(), screen.y, 1e-3);
    EXPECT_NEAR(paper->bg->quadHeight(), screen.height, 1e-3);
    EXPECT_NEAR(paper->bg->quadWidth(), 1280, 1e-3);
    EXPECT_NEAR(paper->bg->texCoords(0).x - u, 0.01 * std::cos(paper->angle()), 1e-4);
    stage().setDeviceSize(1280, 800);
}
