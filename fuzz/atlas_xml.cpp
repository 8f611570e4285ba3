// Texture atlas descriptions (gui.xml, thumbs.xml, each scene's atlas, the merged atlas cache).
#include "FuzzSupport.h"
#include "engine/assets/AtlasDescription.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietScratch();
    const auto atlas = engine::parseAtlasXml(fuzz::bytes(data, size), "fuzz.xml");
    if (atlas)
        for (const auto& region : atlas->regions)
            if (!std::isfinite(region.region.x) || region.region.width < 0) __builtin_trap();
    return 0;
}
