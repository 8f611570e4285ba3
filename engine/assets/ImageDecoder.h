#pragma once
// Decoding of packaged pictures (PNG, also JPEG) into CPU pixels, safe to call on any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A decoded picture: 8-bit RGBA rows, top row first, straight (not premultiplied) alpha.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// Decodes a PNG or JPEG held in memory. On failure returns nothing and, if `error` is given, sets a
/// short reason ("truncated", "not a picture", …).
std::optional<DecodedImage> decodeImage(std::string_view bytes, std::string* error = nullptr);

/// The smallest power of two not below `n` (1 for n <= 1).
int nextPowerOfTwo(int n);

/// Places the picture in the top-left corner of a transparent one whose sides are powers of two
/// (unchanged when they already are), so that it can repeat on GPUs that need such sizes.
DecodedImage padToPowerOfTwo(DecodedImage image);

/// Multiplies colour by alpha in place (what the renderer's blending expects), so that the frame
/// thread does not have to when the texture is made.
void premultiplyDecoded(DecodedImage& image);

} // namespace engine
