// How hard each round is, and where a level puts its pictures and its bar on screens of every shape.
#include <gtest/gtest.h>

#include "level/LevelLayout.h"
#include "level/LevelParameters.h"

namespace {

TEST(LevelParametersTest, RoundsOfTwentyInBothModes) {
    struct Row {
        int round;
        bool hard;
        double difficulty;
        int target, generated;
        double share;
    };
    const Row rows[] = {
        {0, false, 0, 5, 10, 0.7},       {1, false, 0.0526, 5, 9, 0.663},   {2, false, 0.105, 6, 11, 0.626},
        {4, false, 0.211, 7, 12, 0.553}, {10, false, 0.526, 10, 14, 0.332}, {19, false, 1, 14, 14, 0},
        {0, true, 0.8, 5, 6, 0.14},      {1, true, 0.853, 6, 6, 0.103},     {2, true, 0.905, 7, 7, 0.066},
        {4, true, 1, 9, 9, 0},           {10, true, 1, 15, 15, 0},          {19, true, 1, 24, 24, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "round " << row.round << (row.hard ? " hard" : " normal"));
        const auto p = LevelParameters::forRound(row.round, 20, row.hard);
        EXPECT_NEAR(p.difficulty, row.difficulty, 6e-4);
        EXPECT_EQ(p.target, row.target);
        EXPECT_EQ(p.generated, row.generated);
        EXPECT_NEAR(p.declutterShare, row.share, 6e-4);
    }
}

TEST(LevelLayoutTest, PortraitPictureOnFourScreens) {
    // The shipped pictures are 728 × 999; the bar holds four real tiles.
    struct Row {
        int width;
        bool column;
        float scale;
        int margin;
        float panel1X, panel2X, itemSize;
        int items;
        float barX, barY;
    };
    const float rowTop1066 = 999 * 513.f / 728, rowTop1000 = 999 * 480.f / 728;
    const Row rows[] = {
        // 16:9: side by side at full height, a column of six square tiles in the 150-unit room at
        // the right, centred in it.
        {1422, true, 800.f / 999, 33, 324.49f, 947.47f, 800.f / 6, 6, 1239 + (150 - 800.f / 6) / 2, 0},
        // 16:10: exactly room for a column of 75 units: eleven tiles fill the height.
        {1280, true, 800.f / 999, 0, 291.49f, 914.47f, 800.f / 11, 11, 1205 + (75 - 800.f / 11) / 2, 0},
        // 4:3: too narrow for a column: the pictures shrink and twelve tiles run beneath them,
        // centred in the strip that is left.
        {1066, false, 513.f / 728, 0, 256.5f, 809.5f, 1066.f / 12, 12, 533,
         rowTop1066 + ((800 - rowTop1066) - 1066.f / 12) / 2},
        {1000, false, 480.f / 728, 0, 240, 760, 125, 8, 500, rowTop1000 + ((800 - rowTop1000) - 125) / 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " × 800");
        const auto l = LevelLayout::compute(728, 999, row.width, 800, 0, row.width, 4);
        EXPECT_EQ(l.isColumn, row.column);
        EXPECT_NEAR(l.scale, row.scale, 1e-5);
        EXPECT_EQ(l.margin, row.margin);
        EXPECT_NEAR(l.panel1X, row.panel1X, 0.01);
        EXPECT_NEAR(l.panel2X, row.panel2X, 0.01);
        EXPECT_NEAR(l.itemSize, row.itemSize, 0.01);
        EXPECT_EQ(l.itemCount, row.items);
        EXPECT_EQ(l.fillers(4), row.items - 4);
        EXPECT_NEAR(l.barX, row.barX, 0.01);
        EXPECT_NEAR(l.barY, row.barY, 0.01);
        // The square tiles fill the bar's whole length, and stay clear of the pictures.
        EXPECT_NEAR(l.itemCount * l.itemSize, row.column ? 800 : row.width, 0.01);
        if (row.column)
            EXPECT_GE(l.barX, l.panel2X + 364 * l.scale);
        else
            EXPECT_GE(l.barY, l.timerHeight);
        EXPECT_LE(row.column ? l.barX + l.itemSize : l.barY + l.itemSize, row.column ? row.width : 800 + 0.01);
        // The time bar fills the gap: from the first picture's right edge to the second's left edge.
        EXPECT_NEAR(l.timerX, l.panel1X + 364 * l.scale, 0.01);
        EXPECT_NEAR(l.panel2X - 364 * l.scale - l.timerX, 40, 0.01);
        EXPECT_NEAR(l.timerHeight, 999 * l.scale, 0.01);
        // Nothing leaves the screen.
        EXPECT_GE(l.panel1X - 364 * l.scale, 0);
        EXPECT_LE(l.panel2X + 364 * l.scale, row.width + 0.01);
    }
}

TEST(LevelLayoutTest, LandscapeExamplePictureAndVisibleBorders) {
    // A 768 × 1024 picture: column on 16:9 (middles 316 and 956, six tiles at 1256), row on 16:10.
    const auto wide = LevelLayout::compute(768, 1024, 1422, 800, 0, 1422, 4);
    EXPECT_TRUE(wide.isColumn);
    EXPECT_FLOAT_EQ(wide.scale, 0.78125f);
    EXPECT_EQ(wide.margin, 16);
    EXPECT_FLOAT_EQ(wide.panel1X, 316);
    EXPECT_FLOAT_EQ(wide.panel2X, 956);
    EXPECT_EQ(wide.itemCount, 6);
    EXPECT_FLOAT_EQ(wide.barX, 1256 + (150 - 800.f / 6) / 2);

    const auto narrow = LevelLayout::compute(768, 1024, 1280, 800, 0, 1280, 4);
    EXPECT_FALSE(narrow.isColumn);
    EXPECT_NEAR(narrow.scale, 725.f / 1024, 1e-6);
    EXPECT_EQ(narrow.margin, 76);
    EXPECT_EQ(narrow.itemCount, 18); // 1280 ÷ 75, rounded up: square tiles of 71.1 across the width
    EXPECT_NEAR(narrow.itemSize, 1280.f / 18, 1e-3);
    EXPECT_NEAR(narrow.barY, 725 + (75 - 1280.f / 18) / 2, 1e-3);

    // With a border left and right of the visible area, the pictures and the column move inside it.
    const auto bordered = LevelLayout::compute(768, 1024, 1422, 800, 10, 1412, 4);
    EXPECT_FLOAT_EQ(bordered.panel1X, 326);
    EXPECT_FLOAT_EQ(bordered.barX, 1246 + (150 - 800.f / 6) / 2);
}

} // namespace
