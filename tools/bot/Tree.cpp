/*
 * Walks the display tree depth first for the bot, either to describe what is showing as JSON or to
 * find one object to act on. One recursive walk serves both: the dump's callback keeps returning
 * true to see the whole tree, while a search returns false at its first hit. Hidden objects are
 * skipped along with their subtrees, so neither use can reach them. Found objects come back as raw
 * pointers that the tree still owns, so use them before the tree changes.
 */
#include "Tree.h"

#include "engine/assets/TextureNames.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/events/Event.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace bot {
namespace {

using engine::DisplayObject;
using engine::DisplayObjectContainer;

double rounded(double v) { return std::round(v * 100.0) / 100.0; }

/// Visits visible objects depth first, bottom to top. The visitor returns false to stop.
bool visit(DisplayObject& object, const std::function<bool(DisplayObject&)>& fn) {
    // Returning true here skips the hidden object's subtree but lets its siblings still be
    // visited; false would end the whole walk.
    if (!object.visible()) { return true; }
    if (!fn(object)) { return false; }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) {
            // A stop deep in the tree has to pass up through each level of the recursion.
            if (!visit(*container->getChildAt(i), fn)) { return false; }
        }
    }
    return true;
}

/// The first match in drawing order (depth first, bottom to top).
DisplayObject* firstMatch(DisplayObject& root, const std::function<bool(DisplayObject&)>& pred) {
    DisplayObject* found = nullptr;
    visit(root, [&](DisplayObject& o) {
        // The root never matches itself, so a path such as "a/a" needs one "a" inside another.
        if (&o != &root && pred(o)) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

} // namespace

std::string className(const DisplayObject& object) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string full = (status == 0 && name) ? name.get() : typeid(object).name();
    // For "engine::Image" the last "::" is at 6, so the name starts at 8: "Image".
    const size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

// The cast picks the container overload; without it this function would call itself forever.
nlohmann::json dumpTree(engine::Stage& stage) { return dumpTree(static_cast<DisplayObjectContainer&>(stage)); }

nlohmann::json dumpTree(DisplayObjectContainer& stage) {
    nlohmann::json tree = nlohmann::json::array();
    for (int i = 0; i < stage.numChildren(); ++i) {
        visit(*stage.getChildAt(i), [&](DisplayObject& o) {
            nlohmann::json entry;
            entry["name"] = o.name();
            entry["class"] = className(o);
            if (auto* image = dynamic_cast<engine::Image*>(&o)) {
                entry["texture"] = engine::textureNameOf(image->texture().get());
            }
            if (auto* field = dynamic_cast<engine::TextField*>(&o)) { entry["text"] = field->text(); }
            const engine::Rectangle b = o.getBounds(&stage);
            entry["bounds"] = {rounded(b.x), rounded(b.y), rounded(b.width), rounded(b.height)};
            entry["alpha"] = rounded(o.alpha());
            // Objects that take touches themselves (buttons, icons, areas that listen).
            if (o.hasEventListener(engine::Event::TOUCH)) {
                // One untouchable ancestor blocks touches to everything below it, so the whole
                // parent chain is checked, even above the dumped root.
                bool touchable = true;
                for (const DisplayObject* at = &o; at && touchable; at = at->parent()) touchable = at->touchable();
                if (touchable) entry["touch"] = true;
            }
            tree.push_back(std::move(entry));
            return true;
        });
    }
    return tree;
}

// There is no backtracking: if the first "menu" holds no "play", "menu/play" gives null even when
// a later "menu" has one. Empty parts are skipped, so "/menu//play" means the same, and an empty
// path gives null.
DisplayObject* findByNamePath(engine::Stage& stage, const std::string& path) {
    DisplayObject* at = &stage;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty()) { continue; }
        at = firstMatch(*at, [&](DisplayObject& o) { return o.name() == part; });
        if (at == nullptr) { return nullptr; }
    }
    return at == &stage ? nullptr : at;
}

DisplayObject* findImageWithTexture(engine::Stage& stage, const std::string& textureName) {
    return firstMatch(stage, [&](DisplayObject& o) {
        auto* image = dynamic_cast<engine::Image*>(&o);
        return image && engine::textureNameOf(image->texture().get()) == textureName;
    });
}

DisplayObject* findTextField(engine::Stage& stage, const std::string& text) {
    return firstMatch(stage, [&](DisplayObject& o) {
        auto* field = dynamic_cast<engine::TextField*>(&o);
        return field && field->text() == text;
    });
}

std::optional<std::pair<double, double>> centreOnStage(engine::Stage& stage, DisplayObject& object) {
    const engine::Rectangle b = object.getBounds(&stage);
    if (!std::isfinite(b.x) || !std::isfinite(b.y)) { return std::nullopt; }
    return std::make_pair(double(b.x + b.width / 2), double(b.y + b.height / 2));
}

} // namespace bot
