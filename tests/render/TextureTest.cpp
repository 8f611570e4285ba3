#include "engine/render/Texture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// 4 × 2 pixels, each with a distinct red value (x + 4y) × 10, alpha 255.
TexturePtr numbered() {
    std::vector<uint8_t> px(4 * 2 * 4, 0);
    for (int i = 0; i < 8; ++i) {
        px[i * 4] = static_cast<uint8_t>(i * 10);
        px[i * 4 + 3] = 255;
    }
    return Texture::fromPixels(4, 2, px);
}

int red(uint32_t rgba) { return static_cast<int>(rgba >> 24); }

} // namespace

TEST(Texture, SubTexturesMapToTheRightPixels) {
    auto root = numbered();
    // Region x 1…3, y 0…2; its own pixel (0, 1) is root pixel (1, 1).
    auto sub = Texture::fromTexture(root, Rectangle(1, 0, 2, 2));
    EXPECT_EQ(red(sub->pixelAt(0.5f, 1.5f)), 50);
    // A region of the region.
    auto subsub = Texture::fromTexture(sub, Rectangle(1, 1, 1, 1));
    EXPECT_EQ(red(subsub->pixelAt(0.5f, 0.5f)), 60);
    EXPECT_EQ(&subsub->root(), root.get());

    // A picture stored turned 90° clockwise in a 2 (wide) × 1 region: the picture is 1 × 2, its
    // top pixel stored at the region's right end.
    auto turned = Texture::fromTexture(root, Rectangle(0, 0, 2, 1), std::nullopt, true);
    EXPECT_FLOAT_EQ(turned->width(), 1);
    EXPECT_FLOAT_EQ(turned->height(), 2);
    EXPECT_EQ(red(turned->pixelAt(0.5f, 0.5f)), 10);
    EXPECT_EQ(red(turned->pixelAt(0.5f, 1.5f)), 0);

    // Trimmed: the frame is larger; the margins are transparent.
    auto trimmed = Texture::fromTexture(root, Rectangle(2, 0, 2, 2), Rectangle(-1, -1, 4, 4));
    EXPECT_FLOAT_EQ(trimmed->width(), 4);
    EXPECT_EQ(trimmed->pixelAt(0.5f, 0.5f), 0u);
    EXPECT_EQ(red(trimmed->pixelAt(1.5f, 1.5f)), 20);
    EXPECT_EQ(red(trimmed->pixelAt(2.5f, 2.5f)), 70);
}

TEST(Texture, PixelsArePremultipliedAndSizesChecked) {
    auto t = Texture::fromPixels(1, 1, {200, 100, 50, 128});
    EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{100, 50, 25, 128}));
    auto same = Texture::fromPixels(1, 1, {100, 50, 25, 128}, TextureOptions{.premultiplied = true});
    EXPECT_EQ(same->pixels(), t->pixels());
    uint32_t v = t->version();
    t->setPixels({255, 255, 255, 0});
    EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_NE(t->version(), v);
    EXPECT_THROW(Texture::fromPixels(2, 2, {1, 2, 3, 4}), std::invalid_argument);
    EXPECT_THROW(Texture::fromPixels(0, 2, {}), std::invalid_argument);
    EXPECT_THROW(Texture::fromTexture(nullptr, Rectangle(0, 0, 1, 1)), std::invalid_argument);
    EXPECT_THROW(t->setPixels({1, 2, 3}), std::invalid_argument);
}

TEST(Texture, TheRootLivesAsLongAsItsLastSubTexture) {
    int before = Texture::liveRootCount();
    TexturePtr sub;
    {
        auto root = Texture::fromColor(4, 4, 0xFFFFFFFF);
        sub = Texture::fromTexture(root, Rectangle(0, 0, 2, 2));
    }
    EXPECT_EQ(Texture::liveRootCount(), before + 1);
    sub.reset();
    EXPECT_EQ(Texture::liveRootCount(), before);
}

TEST(Texture, APictureIsOpaqueWhenItAndTheRingOfPixelsAroundItAre) {
    // A 4 × 1101 sheet with a picture in its top 999 rows: 999 / 1101 as a float lands a hair past
    // row 999, which must not pull row 1000 (the next picture's transparent margin) into the ring.
    struct Case {
        const char* what;
        int transparentRow;
        bool opaque;
    } cases[] = {
        {"two rows below the picture", 1000, true},
        {"the row just below it, which filtering reaches", 999, false},
        {"a row of the picture", 500, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> px(4 * 1101 * 4, 255);
        for (int x = 0; x < 4; ++x) px[(size_t(c.transparentRow) * 4 + x) * 4 + 3] = 0;
        auto sheet = Texture::fromPixels(4, 1101, px);
        EXPECT_EQ(Texture::fromTexture(sheet, Rectangle(0, 0, 4, 999))->isOpaque(), c.opaque) << c.what;
    }
}
