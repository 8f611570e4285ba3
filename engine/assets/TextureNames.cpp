#include "engine/assets/TextureNames.h"

#include <unordered_map>

namespace engine {
namespace {
struct Entry {
    std::weak_ptr<Texture> texture; // guards against a reused address of a texture that has gone
    std::string name;
};
std::unordered_map<const Texture*, Entry>& table() {
    static std::unordered_map<const Texture*, Entry> t;
    return t;
}
} // namespace

void rememberTextureName(const std::shared_ptr<Texture>& texture, const std::string& name) {
    if (!texture) { return; }
    auto& t = table();
    // Sweep dead entries now and then so the table does not grow with every level's pictures.
    if (t.size() > 4096) {
        for (auto it = t.begin(); it != t.end();) { it = it->second.texture.expired() ? t.erase(it) : std::next(it); }
    }
    t[texture.get()] = Entry{texture, name};
}

std::string textureNameOf(const Texture* texture) {
    const auto& t = table();
    const auto it = t.find(texture);
    if (it == t.end() || it->second.texture.expired() || it->second.texture.lock().get() != texture) { return ""; }
    return it->second.name;
}

} // namespace engine
