/*
 * Turns packaged picture bytes into RGBA pixels with stb_image and prepares them for becoming
 * textures. decodeImage does the reading; padToPowerOfTwo and premultiplyDecoded are separate
 * steps on its result, in either order, since the padding is all zeros. Premultiplying must happen
 * only once per picture, because a second pass would darken translucent pixels again.
 */
#include "engine/assets/ImageDecoder.h"

#include <stb_image.h>

#include <cstring>
#include <limits>

namespace engine {

std::optional<DecodedImage> decodeImage(std::string_view bytes, std::string* error) {
    // stb_image takes the length as an int, so a bigger size must be refused before the cast
    // below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        if (error) { *error = bytes.empty() ? "empty file" : "file too large"; }
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the header, which gives the size without decoding any pixels.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        if (error) { *error = "not a picture"; }
        return std::nullopt;
    }
    // Refuse absurd headers before allocating for them (a damaged file must not take the memory).
    constexpr int64_t kMaxPixels = int64_t{16384} * 16384;
    // The limit is on the area, not on each side: 32768x8192 just passes. At four bytes a pixel it
    // caps the decoded picture at 1 GiB. The product is taken in 64 bits because two large ints
    // could overflow.
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPixels) {
        if (error) { *error = "unsupported size " + std::to_string(width) + "x" + std::to_string(height); }
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file stores, so the size arithmetic below holds for
    // grey and RGB pictures too; channels still receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        if (error) {
            const char* reason = stbi_failure_reason();
            *error = reason ? reason : "cannot decode";
        }
        return std::nullopt;
    }
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return image;
}

// Doubles from 1, so 100 gives 128 and 128 stays. It stops at 2^30, as one more shift would not
// fit an int; a larger n gets 2^30 back.
int nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) { p <<= 1; }
    return p;
}

DecodedImage padToPowerOfTwo(DecodedImage image) {
    const int w = nextPowerOfTwo(image.width);
    const int h = nextPowerOfTwo(image.height);
    if (w == image.width && h == image.height) { return image; }
    DecodedImage padded;
    padded.width = w;
    padded.height = h;
    padded.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    const size_t rowBytes = size_t(image.width) * 4;
    // Copied row by row because the strides differ: going from 100 to 128 pixels wide, row 1
    // starts at byte 400 in the source and at byte 512 in the padded picture.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&padded.rgba[size_t(y) * size_t(w) * 4], &image.rgba[size_t(y) * rowBytes], rowBytes);
    }
    return padded;
}

void premultiplyDecoded(DecodedImage& image) {
    // Through a plain pointer: indexing the vector is a call per byte in a debug build.
    uint8_t* px = image.rgba.data();
    const size_t n = image.rgba.size() / 4 * 4;
    for (size_t i = 0; i < n; i += 4) {
        const unsigned a = px[i + 3];
        if (a == 255) { continue; }
        // Adding 127 rounds to the nearest value instead of down: colour 10 at alpha 200 is 2000 /
        // 255 = 7.84 and becomes 8.
        px[i] = static_cast<uint8_t>((px[i] * a + 127) / 255);
        px[i + 1] = static_cast<uint8_t>((px[i + 1] * a + 127) / 255);
        px[i + 2] = static_cast<uint8_t>((px[i + 2] * a + 127) / 255);
    }
}

} // namespace engine
