#pragma once
// Remembers which name each loaded texture was given, so that tools (the bot's tree dump and its
// tap-texture command) can say which picture an image shows. Textures are not named themselves:
// the same picture may sit in several stores.
#include "engine/render/Texture.h"

#include <string>

namespace engine {

/// Records `name` for `texture` (the latest name wins).
void rememberTextureName(const std::shared_ptr<Texture>& texture, const std::string& name);

/// The name a texture was loaded under, or "" when it was never named (or has gone).
std::string textureNameOf(const Texture* texture);

} // namespace engine
