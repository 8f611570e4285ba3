// The cooker's shared toolbox: atlas packing and trimming, PNG output, per-job random sources.
#include <gtest/gtest.h>

#include "common/Atlas.h"
#include "common/Png.h"
#include "common/Random.h"

using namespace artgen;

namespace {

// Paints only a_opaque, with full alpha; the rest stays as Image creates it, which the trimming
// test needs to be transparent. The red value tells one picture from another on the sheet.
Image filled(int a_w, int a_h, uint8_t a_r, Rect a_opaque) {
    Image img(a_w, a_h);
    for (int y = a_opaque.y; y < a_opaque.y + a_opaque.height; ++y)
        for (int x = a_opaque.x; x < a_opaque.x + a_opaque.width; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = a_r, p[1] = 10, p[2] = 20, p[3] = 255;
        }
    return img;
}

} // namespace

TEST(PackageCookerToolbox, TrimmedPicturesKeepTheirFrameAndTheirPixels) {
    Atlas atlas(AtlasOptions{256, 256, 2, 0, false});
    atlas.add("trimmed", filled(40, 30, 200, {5, 7, 10, 12}), true);
    atlas.add("whole", filled(16, 16, 90, {0, 0, 16, 16}), true);
    atlas.pack();
    const AtlasRegion* t = atlas.find("trimmed");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->trimmed);
    EXPECT_EQ(t->rect.width, 10);
    EXPECT_EQ(t->rect.height, 12);
    // The loader draws the kept part at (−frameX, −frameY) inside a frame of the original size.
    EXPECT_EQ(t->frame, (Rect{-5, -7, 40, 30}));
    // The corner of the packed rect is the picture's own pixel (5, 7), so red 200 here shows that
    // only the empty margin was cut.
    EXPECT_EQ(atlas.sheet().pixel(t->rect.x, t->rect.y)[0], 200);
    // Last column and row of the 10 x 12 part, (14, 18) in the original.
    EXPECT_EQ(atlas.sheet().pixel(t->rect.x + 9, t->rect.y + 11)[3], 255);
    EXPECT_FALSE(atlas.find("whole")->trimmed) << "nothing to trim: no frame";
    const std::string xml = atlas.xml("s.png");
    EXPECT_NE(xml.find("frameX=\"-5\" frameY=\"-7\" frameWidth=\"40\" frameHeight=\"30\""), std::string::npos) << xml;
}

TEST(PackageCookerToolbox, PackingKeepsPicturesApartAndFailsWhenTheyCannotFit) {
    Atlas atlas(AtlasOptions{128, 128, 2, 0, false});
    // Widths run from 20 to 31, 306 in all: more than one row of 128 can hold, so pictures must
    // also go below each other.
    for (int i = 0; i < 12; ++i)
        atlas.add("p" + std::to_string(i), filled(20 + i, 18, static_cast<uint8_t>(i), {0, 0, 20 + i, 18}));
    atlas.pack();
    const auto& rs = atlas.regions();
    for (size_t i = 0; i < rs.size(); ++i) {
        EXPECT_LE(rs[i].rect.x + rs[i].rect.width, atlas.sheet().width());
        EXPECT_LE(rs[i].rect.y + rs[i].rect.height, atlas.sheet().height());
        for (size_t j = i + 1; j < rs.size(); ++j) {
            const Rect &a = rs[i].rect, &b = rs[j].rect;
            // At least the padding between any two pictures.
            const bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x || a.y + a.height + 2 <= b.y ||
                               b.y + b.height + 2 <= a.y;
            EXPECT_TRUE(apart) << rs[i].name << " and " << rs[j].name;
        }
    }
    // At 80 the picture is wider than the 64 x 64 limit even without padding. add() accepts it;
    // the throw is expected from pack().
    Atlas tooSmall(AtlasOptions{64, 64, 2, 0, false});
    tooSmall.add("big", Image(80, 10));
    EXPECT_THROW(tooSmall.pack(), std::runtime_error);
    Atlas twice;
    twice.add("same", Image(4, 4));
    // A repeated name is refused by add() itself, without waiting for pack(), since find() looks
    // pictures up by name.
    EXPECT_THROW(twice.add("same", Image(4, 4)), std::runtime_error);
}

TEST(PackageCookerToolbox, PngIsTheSameBytesEachTimeAndDecodesToThePicture) {
    Image img(33, 17);
    Random rnd("png");
    // Noise from a named source is the same in every run, so a failure can be repeated.
    for (size_t i = 0; i < img.byteSize(); ++i) img.data()[i] = static_cast<uint8_t>(rnd.between(0, 255));
    for (int y = 0; y < img.height(); ++y) img.pixel(0, y)[3] = 0; // transparent pixels keep RGBA output
    // Colour under zero alpha is cleared so that the comparison after decoding does not hinge on
    // how hidden colour is treated.
    for (int y = 0; y < img.height(); ++y) img.pixel(0, y)[0] = img.pixel(0, y)[1] = img.pixel(0, y)[2] = 0;
    const auto a = encodePng(img), b = encodePng(img);
    EXPECT_EQ(a, b);
    const std::string path = std::string(BRINDLEWICKS_BINARY_DIR) + "/toolbox-test.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(a.data(), 1, a.size(), f);
    std::fclose(f);
    EXPECT_EQ(readPng(path), img);
    std::remove(path.c_str());
}

TEST(PackageCookerToolbox, EachNamedJobDrawsItsOwnNumbers) {
    Random a("scene 3"), b("scene 3"), c("scene 4");
    const uint64_t first = a.next();
    EXPECT_EQ(first, b.next());
    EXPECT_NE(first, c.next());
    // A fresh generator of the same name always starts over, whatever others drew meanwhile.
    EXPECT_EQ(Random("scene 3").next(), first);
    for (int i = 0; i < 1000; ++i) {
        const double u = a.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        // Both ends belong to the range, whereas uniform() leaves out 1.0.
        const int k = a.between(-3, 3);
        ASSERT_GE(k, -3);
        ASSERT_LE(k, 3);
    }
}
