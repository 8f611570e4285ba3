/*
 * Turns files of the cooked package into plain structs that the checks can inspect. Each reader
 * resolves its path through packagePath, decodes the file and copies the result, so the caller
 * owns what it gets. Failure to load or decode gives an empty value and no exception, so a check
 * has to test for that before it trusts the content.
 */
#include "PackageFiles.h"

#include <stb_image.h>

#include "engine/audio/OggDecoder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <cstdlib>
#include <cstring>

namespace packagecheck {

Picture readPicture(const std::string& a_relative) {
    Picture p;
    int n = 0;
    // The final 4 asks for RGBA whatever the file holds, as Picture::at counts four bytes per
    // pixel.
    unsigned char* data = stbi_load(packagePath(a_relative).c_str(), &p.width, &p.height, &n, 4);
    if (!data) return Picture{};
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

AtlasFile readAtlas(const std::string& a_relative) {
    AtlasFile atlas;
    pugi::xml_document doc;
    if (!doc.load_file(packagePath(a_relative).c_str())) return atlas;
    auto root = doc.child("TextureAtlas");
    atlas.imagePath = root.attribute("imagePath").as_string();
    for (auto s : root.children("SubTexture")) {
        Region r;
        r.name = s.attribute("name").as_string();
        r.x = s.attribute("x").as_int();
        r.y = s.attribute("y").as_int();
        r.width = s.attribute("width").as_int();
        r.height = s.attribute("height").as_int();
        if (s.attribute("frameWidth")) {
            r.hasFrame = true;
            r.frameX = s.attribute("frameX").as_int();
            r.frameY = s.attribute("frameY").as_int();
            r.frameWidth = s.attribute("frameWidth").as_int();
            r.frameHeight = s.attribute("frameHeight").as_int();
        }
        // Taken before push_back, the size is this region's index. emplace leaves an existing name
        // alone, so find() gives the first of two equals.
        atlas.byName.emplace(r.name, atlas.regions.size());
        atlas.regions.push_back(r);
    }
    return atlas;
}

Sound readSound(const std::string& a_relative) {
    // Through the game's own decoder, as the game hears it.
    std::ifstream in(packagePath(a_relative), std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> stereo;
    Sound s;
    if (!engine::decodeOggBytes(bytes.data(), bytes.size(), stereo, &s.rate)) return Sound{};
    s.channels = 2;
    s.samples.resize(stereo.size());
    // Full scale 1.0 becomes 32768, one more than a short holds, and is clamped to 32767.
    for (size_t i = 0; i < stereo.size(); ++i)
        s.samples[i] = static_cast<short>(std::clamp(std::lrint(stereo[i] * 32768.0f), -32768L, 32767L));
    return s;
}

} // namespace packagecheck
