// Packs named pictures into one sheet and describes them in the texture-atlas XML the game loads:
// <TextureAtlas imagePath="sheet.png"><SubTexture name x y width height [frameX frameY frameWidth
// frameHeight]/>…</TextureAtlas>. Trimmed pictures keep their untrimmed frame: frameX and frameY are
// the negated offsets of the kept part inside it, as the loader expects.
#pragma once

#include <string>
#include <vector>

#include "common/Image.h"

namespace artgen {

class CookContext;

struct AtlasOptions {
    int maxWidth = 2048;
    int maxHeight = 4096;
    int padding = 2;         // transparent pixels between pictures (edges are extruded into it)
    int fixedWidth = 0;      // > 0: the sheet has exactly this width
    bool powerOfTwo = false; // round both sides of the sheet up to powers of two
};

struct AtlasRegion {
    std::string name;
    Rect rect; // where the (possibly trimmed) picture sits on the sheet
    bool trimmed = false;
    Rect frame; // trimmed only: x, y = −offset of the kept part; width, height = original size
};

class Atlas {
public:
    explicit Atlas(AtlasOptions a_options = {}) : _options(a_options) {}

    // Adds a picture under a name (names must be distinct). With a_trim, fully transparent borders are
    // cut off and the frame records them.
    void add(std::string a_name, Image a_image, bool a_trim = false);
    size_t size() const { return _entries.size(); }

    // Packs the pictures; throws CookError when they do not fit the size limits.
    void pack();
    const Image& sheet() const { return _sheet; }
    const std::vector<AtlasRegion>& regions() const { return _regions; }
    const AtlasRegion* find(const std::string& a_name) const;

    // Writes the sheet and its XML (a_pngPath and a_xmlPath are package paths; imagePath is the
    // sheet's file name).
    void write(const CookContext& a_ctx, const std::string& a_pngPath, const std::string& a_xmlPath) const;
    std::string xml(const std::string& a_imagePath) const;

private:
    struct Entry {
        std::string name;
        Image image;
        bool trimmed = false;
        Rect frame;
    };
    bool tryPack(int a_width, int a_maxHeight, std::vector<Rect>& a_placed, int& a_usedHeight) const;

    AtlasOptions _options;
    std::vector<Entry> _entries;
    Image _sheet;
    std::vector<AtlasRegion> _regions;
};

} // namespace artgen
