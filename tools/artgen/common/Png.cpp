/*
 * Writes PNG files by hand on top of zlib and reads pictures through stb_image. encodePng chooses
 * RGB or RGBA, filters each row, compresses all rows as one stream and wraps the result in chunks.
 */
#include "common/Png.h"

#include <stb_image.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace artgen {

namespace {

// PNG stores its numbers with the highest byte first.
void put32(std::vector<unsigned char>& a_out, uint32_t a_v) {
    a_out.push_back(static_cast<unsigned char>(a_v >> 24));
    a_out.push_back(static_cast<unsigned char>(a_v >> 16));
    a_out.push_back(static_cast<unsigned char>(a_v >> 8));
    a_out.push_back(static_cast<unsigned char>(a_v));
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length, which is why start is taken after the length is written.
void chunk(std::vector<unsigned char>& a_out, const char* a_type, const unsigned char* a_data, size_t a_size) {
    put32(a_out, static_cast<uint32_t>(a_size));
    const size_t start = a_out.size();
    a_out.insert(a_out.end(), a_type, a_type + 4);
    if (a_size) a_out.insert(a_out.end(), a_data, a_data + a_size);
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0L, a_out.data() + start, static_cast<uInt>(a_out.size() - start)));
    put32(a_out, crc);
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours, choosing the one
// nearest to a + b - c. For 10, 20 and 12 the estimate is 18, so b wins. Ties must go to a, then
// b, then c, because decoders repeat the same choice.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

} // namespace

std::vector<unsigned char> encodePng(const Image& a_image, int a_zlibLevel) {
    const int w = a_image.width(), h = a_image.height();
    if (w <= 0 || h <= 0) throw std::runtime_error("artgen: cannot encode an empty picture");
    bool opaque = true;
    for (size_t i = 3; i < a_image.byteSize() && opaque; i += 4) opaque = a_image.data()[i] == 255;
    const int bpp = opaque ? 3 : 4;
    const size_t rowBytes = static_cast<size_t>(w) * bpp;

    // Filtered scanlines: each row takes the filter with the smallest sum of absolute values.
    std::vector<unsigned char> raw(static_cast<size_t>(h) * (rowBytes + 1));
    // The row above the first one counts as zeros, as the format demands.
    std::vector<unsigned char> cur(rowBytes), prev(rowBytes, 0), trial(rowBytes), best(rowBytes);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = a_image.pixel(0, y);
        if (opaque) {
            for (int x = 0; x < w; ++x) std::memcpy(&cur[static_cast<size_t>(x) * 3], src + x * 4, 3);
        } else {
            std::memcpy(cur.data(), src, rowBytes);
        }
        long bestScore = -1;
        int bestFilter = 0;
        for (int f = 0; f < 5; ++f) {
            long score = 0;
            for (size_t i = 0; i < rowBytes; ++i) {
                // Neighbours are taken from the unfiltered rows, which a decoder has already
                // rebuilt when it reaches this byte. Left means one whole pixel back, so that red
                // is compared with red.
                const int a = i >= static_cast<size_t>(bpp) ? cur[i - bpp] : 0;
                const int b = prev[i];
                const int c = i >= static_cast<size_t>(bpp) ? prev[i - bpp] : 0;
                int v = cur[i];
                switch (f) {
                case 1: v -= a; break;
                case 2: v -= b; break;
                case 3: v -= (a + b) / 2; break;
                case 4: v -= paeth(a, b, c); break;
                default: break;
                }
                trial[i] = static_cast<unsigned char>(v & 255);
                // Counts the byte as a signed difference: 250 stands for -6 and adds 6. Small sums
                // tend to compress better.
                score += trial[i] < 128 ? trial[i] : 256 - trial[i];
            }
            // On a tie the lower filter number stays, so the choice is repeatable. After the swap
            // trial holds old bytes, which the next filter overwrites completely.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestFilter = f;
                best.swap(trial);
            }
        }
        unsigned char* dst = &raw[static_cast<size_t>(y) * (rowBytes + 1)];
        dst[0] = static_cast<unsigned char>(bestFilter);
        std::memcpy(dst + 1, best.data(), rowBytes);
        // The current row becomes the row above; cur is refilled in full on the next turn.
        prev.swap(cur);
    }

    // zsize goes in as the buffer's capacity and comes back as the number of bytes written, to
    // which z is then cut.
    uLongf zsize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> z(zsize);
    if (compress2(z.data(), &zsize, raw.data(), static_cast<uLong>(raw.size()), a_zlibLevel) != Z_OK)
        throw std::runtime_error("artgen: zlib failed to compress a picture");
    z.resize(zsize);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char ihdr[13];
    ihdr[0] = static_cast<unsigned char>(w >> 24);
    ihdr[1] = static_cast<unsigned char>(w >> 16);
    ihdr[2] = static_cast<unsigned char>(w >> 8);
    ihdr[3] = static_cast<unsigned char>(w);
    ihdr[4] = static_cast<unsigned char>(h >> 24);
    ihdr[5] = static_cast<unsigned char>(h >> 16);
    ihdr[6] = static_cast<unsigned char>(h >> 8);
    ihdr[7] = static_cast<unsigned char>(h);
    ihdr[8] = 8;              // bit depth
    ihdr[9] = opaque ? 2 : 6; // RGB or RGBA
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    chunk(out, "IHDR", ihdr, sizeof ihdr);
    chunk(out, "IDAT", z.data(), z.size());
    chunk(out, "IEND", nullptr, 0);
    return out;
}

Image readPng(const std::filesystem::path& a_path) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, so the buffer matches the picture's
    // byteSize in the copy below.
    unsigned char* data = stbi_load(a_path.c_str(), &w, &h, &n, 4);
    if (!data) throw std::runtime_error("cannot read picture " + a_path.string() + ": " + stbi_failure_reason());
    Image out(w, h);
    std::memcpy(out.data(), data, out.byteSize());
    stbi_image_free(data);
    return out;
}

} // namespace artgen
