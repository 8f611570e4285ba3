// PNG pictures (the package's sheets, scene pictures, depth maps, the merged atlas cache).
#include "FuzzSupport.h"
#include "engine/assets/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietScratch();
    std::string why;
    auto image = engine::decodeImage(fuzz::bytes(data, size), &why);
    if (image) {
        // What the loaders do next with a decoded picture.
        if (image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) __builtin_trap();
        engine::premultiplyDecoded(*image);
    }
    return 0;
}
