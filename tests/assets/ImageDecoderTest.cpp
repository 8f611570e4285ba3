/*
 * Checks decodeImage on PNGs built in memory, where each pixel stores its own coordinates in red
 * and green, so a flipped or shifted row shows up as a wrong value. The same pictures then go
 * through padToPowerOfTwo to see where pixels land once the row width changes.
 */
#include "engine/assets/ImageDecoder.h"
#include "PngFixture.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ImageDecoder, DecodesPixelsTopRowFirst) {
    const auto image = decodeImage(fixture::pngBytes(5, 3));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    const uint8_t* p = &image->rgba[(2 * 5 + 4) * 4]; // pixel (4, 2)
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 7);
    EXPECT_EQ(p[3], 255);
}

TEST(ImageDecoder, RejectsDamagedInputWithAReason) {
    const std::string png = fixture::pngBytes(64, 64);
    // The 40-byte case keeps the PNG signature and the whole IHDR chunk (8 + 25 = 33 bytes) but no
    // pixel data, so a readable size alone must not count as success.
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a picture", "<TextureAtlas/>"},
        {"header only", png.substr(0, 40)},
        {"truncated data", png.substr(0, png.size() / 2)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeImage(c.bytes, &error)) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
}

TEST(ImageDecoder, PadsToPowerOfTwoKeepingPixelsInTheCorner) {
    const auto image = decodeImage(fixture::pngBytes(5, 3));
    ASSERT_TRUE(image);
    const DecodedImage padded = padToPowerOfTwo(*image);
    EXPECT_EQ(padded.width, 8);
    EXPECT_EQ(padded.height, 4);
    // The row stride is now 8, not 5, so pixel (4, 2) moves from byte 56 to byte 80.
    EXPECT_EQ(padded.rgba[(2 * 8 + 4) * 4 + 0], 4); // (4, 2) kept
    EXPECT_EQ(padded.rgba[(2 * 8 + 4) * 4 + 1], 2);
    EXPECT_EQ(padded.rgba[(2 * 8 + 5) * 4 + 3], 0); // (5, 2) is padding: transparent
    EXPECT_EQ(padded.rgba[(3 * 8 + 0) * 4 + 3], 0);

    const auto square = decodeImage(fixture::pngBytes(16, 8));
    // 16 by 8 is already a power of two each way, so the bytes must come back unchanged.
    EXPECT_EQ(padToPowerOfTwo(*square).rgba, square->rgba);
    EXPECT_EQ(nextPowerOfTwo(1), 1);
    EXPECT_EQ(nextPowerOfTwo(1025), 2048);
}
