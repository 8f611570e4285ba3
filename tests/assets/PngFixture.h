#pragma once
// Small pictures made on the fly for the asset tests.
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

/// A w × h RGBA picture whose pixel (x, y) is (x, y, 7, 255), encoded as PNG.
inline std::string pngBytes(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 7;
            p[3] = 255;
        }
    }
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

} // namespace fixture
