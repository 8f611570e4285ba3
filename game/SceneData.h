#pragma once
// The pictures of the scene a level shows: loads one scene's atlas (and its depth map, when the scene
// has one) into the scene store, and tidies that scene's entry of the shared scene file. Only one
// scene is in memory at a time: every load empties the store first.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {
class AssetManager;
}
namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

class SceneData {
public:
    /// The scene number loaded last (−1 before the first load).
    static inline int level = -1;
    /// The scene store: made on first use, emptied at every load.
    static std::shared_ptr<engine::AssetManager> assets;
    /// The depth map of the loaded scene, or null.
    static inline engine::TexturePtr mapTexture;
    static inline bool hasMap = false;

    /// Loads scene `a_level`'s pictures and calls `a_callback` once they are in the store. A scene
    /// without a depth-map file simply has no map; one without picture files logs a line and still
    /// calls back (the store then holds nothing of it).
    static void loadLevel(int a_level, std::function<void()> a_callback);

    /// The shared scene file: the shared store's "sceneData" document, else read once from the
    /// package. Null (after one log line) when neither exists.
    static std::shared_ptr<pugi::xml_document> sceneXml();
    /// Makes the scene file from its bytes, in place of the package's copy; false (and one log line)
    /// when they are not readable XML.
    static bool loadSceneXml(std::string_view a_bytes);
    /// The `scene` element of scene `a_level` (an empty node when there is none).
    static pugi::xml_node sceneNode(int a_level);
    /// Removes leading and trailing spaces from every item's `name` and `type` of scene `a_level`.
    static void trimScene(int a_level);
    /// An item's coordinate: a finite number within the picture's reach (±100000), else nothing.
    static std::optional<float> coordinate(const char* a_text);
    /// Spaces trimmed from both ends (only spaces).
    static std::string trim(const std::string& a_text);

    /// Forgets the loaded scene and the store (part of resetProcessState()).
    static void reset();

private:
    static inline std::function<void()> _callback;
    static inline std::shared_ptr<pugi::xml_document> _packagedXml;
};
