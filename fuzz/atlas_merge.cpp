// The merged atlas's description: the interface sheet's pictures moved below the thumbnails, then
// read back as the game reads the cached copy.
#include "AtlasMerger.h"
#include "FuzzSupport.h"
#include "engine/assets/AtlasDescription.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietScratch();
    // The thumbnail sheet's height, its description and the interface sheet's description.
    const auto in = fuzz::parts(data, size, 3);
    const int thumbHeight = static_cast<int>(std::strtol(in[0].c_str(), nullptr, 10));
    const std::string& thumbs = in[1];
    const std::string& gui = in[2];
    const std::string merged = AtlasMerger::mergeDescriptions(thumbs, gui, thumbHeight);
    engine::parseAtlasXml(merged, "atlas.xml");
    return 0;
}
