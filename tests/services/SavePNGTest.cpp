/*
 * Checks the PNG writer by comparing bytes and by decoding its output with two independent
 * libraries, libpng and stb_image. Both helpers turn a file into plain RGBA pixels that can be
 * compared with the bitmap directly, and give an empty result when decoding fails. The tests look
 * at the chunk layout and checksums, at pictures of many shapes, and at writing to disk.
 */
#include <png.h>
#include <stb_image.h>

#include "ServiceFixture.h"
#include "utils/SavePNG.h"

namespace {

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

Decoded decodeWithLibpng(const std::string& bytes) {
    // libpng's simplified interface needs a zeroed structure with its version set before reading
    // begins.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded d;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
    // The format has to be chosen between the two read calls: it sets the conversion and also the
    // buffer size computed on the next line.
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) return {};
    d.width = int(image.width);
    d.height = int(image.height);
    return d;
}

Decoded decodeWithStb(const std::string& bytes) {
    Decoded d;
    int channels = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                              &d.width, &d.height, &channels, 4);
    if (!px) return {};
    // Copies the pixels into the vector so the library's own buffer can be freed at once. The
    // size_t cast keeps the product out of int arithmetic.
    d.rgba.assign(px, px + size_t(d.width) * d.height * 4);
    stbi_image_free(px);
    return d;
}

// Reads four bytes, highest first, so 0, 0, 0, 13 gives 13. Going through uint8_t stops bytes from
// 0x80 up being sign-extended where char is signed.
uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

} // namespace

class SavePNGTest : public ServiceTest {};

TEST_F(SavePNGTest, ChunkLayoutAndIendCrc) {
    Bitmap one(1, 1); // fully transparent
    const std::string png = SavePNG::encode(one);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(be32(png, 8), 13u);
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // Width 1, height 1, 8 bits per channel and colour type 6, which is RGBA. The explicit length
    // is needed because the literal contains zero bytes.
    EXPECT_EQ(png.substr(16, 13), std::string("\0\0\0\1\0\0\0\1\x08\x06\0\0\0", 13));
    EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
    EXPECT_EQ(SavePNG::chunkCrc("IEND", nullptr, 0), 0xAE426082u);
    EXPECT_TRUE(SavePNG::crcTableComputed());
    EXPECT_EQ(SavePNG::crcTable()[1], 0x77073096u);
    for (const Decoded& d : {decodeWithLibpng(png), decodeWithStb(png)}) {
        ASSERT_EQ(d.width, 1);
        EXPECT_EQ(d.rgba, (std::vector<uint8_t>{0, 0, 0, 0}));
    }
}

TEST_F(SavePNGTest, PicturesRoundTripThroughLibpngAndStb) {
    struct Case {
        int w, h;
        bool opaque;
    } cases[] = {{1, 1, true},
                 {7, 3, false},
                 {256, 129, false},
                 {333, 200, true},
                 // big enough to be compressed in several bands, wide and narrow
                 {1024, 700, false},
                 {2, 140000, true}};
    for (const Case& c : cases) {
        Bitmap b(c.w, c.h);
        uint32_t x = 12345;
        for (size_t i = 0; i < b.rgba.size(); ++i) {
            // A fixed generator makes the same noise on every run. The unsigned product wraps by
            // design, and bits 16 to 23 are taken because the low bits repeat quickly.
            x = x * 1103515245u + 12345u;
            b.rgba[i] = (c.opaque && i % 4 == 3) ? 255 : uint8_t(x >> 16);
        }
        const std::string png = SavePNG::encode(b, 6);
        const Decoded viaPng = decodeWithLibpng(png);
        const Decoded viaStb = decodeWithStb(png);
        EXPECT_EQ(viaPng.width, c.w);
        EXPECT_EQ(viaPng.height, c.h);
        EXPECT_EQ(viaPng.rgba, b.rgba) << c.w << "x" << c.h;
        EXPECT_EQ(viaStb.rgba, b.rgba) << c.w << "x" << c.h;
    }
}

TEST_F(SavePNGTest, SavePngReplacesTheFileAndReportsFailures) {
    const auto file = storage / "out.png";
    // The old file is far longer than a 4 by 4 picture, so leftover bytes would show in the
    // comparison.
    std::ofstream(file) << std::string(100000, 'x');
    Bitmap b(4, 4);
    b.rgba[0] = 200;
    SavePNG::SavePng(b, file);
    const std::string bytes = engine::readFile(file).value();
    EXPECT_EQ(bytes, SavePNG::encode(b));
    EXPECT_EQ(decodeWithStb(bytes).rgba, b.rgba);
    std::ofstream(storage / "plainfile") << "x";
    // A regular file stands where a folder is needed, so the path cannot be opened.
    EXPECT_THROW(SavePNG::SavePng(b, storage / "plainfile" / "out.png"), std::runtime_error);
}
