#pragma once
// Looking at the display tree from the bot: the `dump` summary and finding what to tap.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Stage;
} // namespace engine

namespace bot {

/// One entry per visible object on the stage (depth first, bottom to top): name, class, texture
/// (images), text (text fields), bounds [x, y, width, height] in stage units, alpha.
nlohmann::json dumpTree(engine::Stage& stage);
/// The same for another root, such as the native overlay layer (bounds in that root's units).
nlohmann::json dumpTree(engine::DisplayObjectContainer& root);

/// The object found by a name path ("menu/play"): each name is looked for among the visible
/// descendants of the previous match, the first in drawing order (depth first, bottom to top).
engine::DisplayObject* findByNamePath(engine::Stage& stage, const std::string& path);

/// The first visible image on the stage that shows the texture of that name.
engine::DisplayObject* findImageWithTexture(engine::Stage& stage, const std::string& textureName);

/// The first visible text field on the stage whose text is exactly `text`.
engine::DisplayObject* findTextField(engine::Stage& stage, const std::string& text);

/// The class name of a display object without its namespace ("Image", "Sprite").
std::string className(const engine::DisplayObject& object);

/// The centre of an object's bounds in stage units.
std::optional<std::pair<double, double>> centreOnStage(engine::Stage& stage, engine::DisplayObject& object);

} // namespace bot
