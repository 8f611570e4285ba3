// The twinkling background: two 7 × 4 layers of tiles on the shared clock, the back one mirrored in
// place, slower and half a second ahead, both drifting on their own circles.
#include <cmath>

#include <gtest/gtest.h>

#include "Main.h"
#include "Scenes/Prizes/FlickerBackground.h"
#include "engine/events/Event.h"
#include "engine/render/Texture.h"

namespace {

std::vector<engine::TexturePtr> frames(int a_count) {
    std::vector<engine::TexturePtr> out;
    for (int i = 0; i < a_count; ++i) out.push_back(engine::Texture::fromColor(200, 200, 0xFF000000u | uint32_t(i)));
    return out;
}

engine::MovieClip& tile(const engine::SpritePtr& a_layer, int a_index) {
    return static_cast<engine::MovieClip&>(*a_layer->getChildAt(a_index));
}

} // namespace

TEST(FlickerBackground, TwoLayersOfTilesCoverTheirCellsAndDrift) {
    Main::juggler->purge();
    FlickerBackground background(frames(20));
    ASSERT_TRUE(background.layer1() && background.layer2());
    ASSERT_EQ(background.layer1()->numChildren(), 28);
    ASSERT_EQ(background.layer2()->numChildren(), 28);
    for (int k = 0; k < 28; ++k) {
        const int i = k / 4, j = k % 4;
        for (const auto& layer : {background.layer1(), background.layer2()}) {
            const engine::Rectangle b = tile(layer, k).getBounds(layer.get());
            EXPECT_NEAR(b.x, 200 * i, 1e-3) << k;
            EXPECT_NEAR(b.y, 200 * j, 1e-3) << k;
            EXPECT_NEAR(b.width, 200, 1e-3) << k;
        }
        EXPECT_LT(tile(background.layer1(), k).scaleX(), 0) << k; // the back layer is mirrored
        EXPECT_GT(tile(background.layer2(), k).scaleX(), 0) << k;
    }
    // The back layer runs at 20 frames a second, half a second ahead; the front one at 30.
    EXPECT_FLOAT_EQ(tile(background.layer1(), 0).fps(), 20);
    EXPECT_FLOAT_EQ(tile(background.layer2(), 0).fps(), 30);
    EXPECT_EQ(tile(background.layer1(), 0).currentFrame(), 10);
    EXPECT_EQ(tile(background.layer2(), 0).currentFrame(), 0);
    // Every tile plays on the shared clock.
    EXPECT_EQ(Main::juggler->size(), 56u);
    Main::juggler->advanceTime(0.11);
    EXPECT_EQ(tile(background.layer1(), 5).currentFrame(), 12);
    EXPECT_EQ(tile(background.layer2(), 5).currentFrame(), 3);

    for (double t : {0.0, 1.0, 2.5}) {
        if (t > 0) {
            engine::EnterFrameEvent e(t - background.elapsed());
            background.dispatchEvent(e);
        }
        EXPECT_NEAR(background.layer1()->x(), std::cos(t) * 20, 1e-4) << t;
        EXPECT_NEAR(background.layer1()->y(), std::sin(t) * 20, 1e-4) << t;
        EXPECT_NEAR(background.layer2()->x(), std::sin(t / 2) * 30, 1e-4) << t;
        EXPECT_EQ(background.layer2()->y(), 0) << t;
    }
    Main::juggler->purge();
}

TEST(FlickerBackground, WithoutFramesStaysEmpty) {
    FlickerBackground background(std::vector<engine::TexturePtr>{});
    EXPECT_EQ(background.numChildren(), 0);
    engine::EnterFrameEvent e(0.5);
    background.dispatchEvent(e); // nothing to move, nothing to crash
}
