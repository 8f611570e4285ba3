/*
 * Cuts a sheet texture into named sub-textures once, on construction, and afterwards only looks
 * them up. The map is sorted by name, which both prefix searches depend on.
 */
#include "engine/assets/TextureAtlas.h"

#include "engine/assets/TextureNames.h"

namespace engine {

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> sheet, const AtlasDescription& description)
    : _sheet(std::move(sheet)) {
    for (const AtlasRegion& r : description.regions) {
        const Rectangle region(float(r.region.x), float(r.region.y), float(r.region.width), float(r.region.height));
        std::optional<Rectangle> frame;
        if (r.frame) {
            frame = Rectangle(float(r.frame->x), float(r.frame->y), float(r.frame->width), float(r.frame->height));
        }
        auto texture = Texture::fromTexture(_sheet, region, frame, r.rotated);
        // Must come before the move below, which leaves the local pointer empty. When two regions
        // share a name, the later one replaces the earlier in the map.
        rememberTextureName(texture, r.name);
        _textures[r.name] = std::move(texture);
    }
}

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const {
    const auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // Names with a common prefix sit next to each other in the sorted map, so the walk starts at
    // the first name not below the prefix and ends at the first mismatch. An empty prefix matches
    // everything.
    for (auto it = _textures.lower_bound(prefix);
         it != _textures.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        out.push_back(it->second);
    }
    return out;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> out;
    // Same walk as getTextures, so for one prefix the two lists line up index by index.
    for (auto it = _textures.lower_bound(prefix);
         it != _textures.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        out.push_back(it->first);
    }
    return out;
}

} // namespace engine
