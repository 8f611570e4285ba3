// Shared helpers of the package checks: paths into the cooked package, picture and atlas reading.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace packagecheck {

inline std::filesystem::path packagePath(const std::string& a_relative) {
    return std::filesystem::path(BRINDLEWICKS_PACKAGE_DIR) / a_relative;
}

inline std::string readText(const std::string& a_relative) {
    std::ifstream in(packagePath(a_relative), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool ok() const { return width > 0 && height > 0; }
    const uint8_t* at(int a_x, int a_y) const { return &rgba[(static_cast<size_t>(a_y) * width + a_x) * 4]; }
};
Picture readPicture(const std::string& a_relative);

struct Region {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool hasFrame = false;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

struct AtlasFile {
    std::string imagePath;
    std::vector<Region> regions;
    std::map<std::string, size_t> byName;
    const Region* find(const std::string& a_name) const {
        auto it = byName.find(a_name);
        return it == byName.end() ? nullptr : &regions[it->second];
    }
};
// Reads a texture-atlas description; an unreadable file gives an empty description.
AtlasFile readAtlas(const std::string& a_relative);

// Decoded Ogg Vorbis: interleaved 16-bit samples.
struct Sound {
    int channels = 0, rate = 0;
    std::vector<short> samples;
    bool ok() const { return channels > 0 && !samples.empty(); }
    double seconds() const { return ok() ? static_cast<double>(samples.size()) / channels / rate : 0; }
};
Sound readSound(const std::string& a_relative);

} // namespace packagecheck
