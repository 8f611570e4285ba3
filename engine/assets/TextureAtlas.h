#pragma once
// A texture atlas: one sheet texture and the named pictures on it, made from an atlas description.
#include "engine/assets/AtlasDescription.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TextureAtlas {
public:
    /// Makes a sub-texture of `sheet` for every region of the description.
    TextureAtlas(std::shared_ptr<Texture> sheet, const AtlasDescription& description);

    const std::shared_ptr<Texture>& sheet() const { return _sheet; }

    /// The picture of that name, or nullptr.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;

    /// Every picture whose name begins with `prefix`, in name order ("coin0000", "coin0001", …).
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = "") const;
    std::vector<std::string> getNames(const std::string& prefix = "") const;

    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return _textures; }

private:
    std::shared_ptr<Texture> _sheet;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
};

} // namespace engine
