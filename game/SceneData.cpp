/*
 * Loads one level's scene at a time and reads its entry in the scene XML. loadLevel empties the
 * asset store, queues the files the package holds, and on completion trims the XML, looks up the
 * map and only then runs the caller's callback. The state is static, so a newer load takes over
 * from an older one. The XML comes from the shared assets if they have it, otherwise from a
 * packaged copy kept after its first successful read.
 */
#include "SceneData.h"

#include <cmath>
#include <cstdlib>

#include <pugixml.hpp>

#include "Globals.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Platform.h"

std::shared_ptr<engine::AssetManager> SceneData::assets;

void SceneData::loadLevel(int a_level, std::function<void()> a_callback) {
    level = a_level;
    _callback = std::move(a_callback);
    if (!assets) assets = std::make_shared<engine::AssetManager>(1.0f, false);
    assets->purge();
    mapTexture.reset();
    hasMap = false;

    // Files are named by level number: level 7 uses 7.png, 7.xml and, if present, 7map.png.
    const std::string base = "art/scenes/" + std::to_string(a_level);
    const bool hasPicture = engine::packageFileExists(base + ".png");
    const bool hasAtlas = engine::packageFileExists(base + ".xml");
    if (!hasPicture || !hasAtlas)
        engine::log("SceneData: scene " + std::to_string(a_level) + " has no picture files (" + base +
                    (hasPicture ? ".xml" : ".png") + " is missing)");
    // Half an atlas is no atlas: queue the pair only when both are there (one log line, not three).
    if (hasPicture && hasAtlas) {
        assets->enqueue(base + ".png");
        assets->enqueue(base + ".xml");
    }
    if (engine::packageFileExists(base + "map.png")) assets->enqueue(base + "map.png");

    const int loading = a_level;
    assets->loadQueue([loading](double a_ratio) {
        // Progress reports below 1 are ignored, and so is the end of a load whose level is no
        // longer the current one.
        if (a_ratio < 1.0 || loading != level) return;
        engine::requestGarbageCollection();
        // Must come before the callback, so that the caller reads types and names without padding.
        trimScene(loading);
        mapTexture = assets->getTexture(std::to_string(loading) + "map");
        hasMap = mapTexture != nullptr;
        // The callback may start another load: take it out first.
        auto callback = std::move(_callback);
        _callback = nullptr;
        if (callback) callback();
    });
}

std::shared_ptr<pugi::xml_document> SceneData::sceneXml() {
    if (Globals::assets)
        if (auto doc = Globals::assets->getXml("sceneData")) return doc;
    if (_packagedXml) return _packagedXml;
    const auto text = engine::readPackageFile("art/scenes/sceneData.xml");
    // A failed read is not remembered, so the next call tries again.
    if (!text) return nullptr;
    return loadSceneXml(*text) ? _packagedXml : nullptr;
}

bool SceneData::loadSceneXml(std::string_view a_bytes) {
    // The old copy goes first, so unreadable input leaves no document behind. load_buffer makes
    // its own copy, so the caller's bytes need not outlive the call.
    _packagedXml.reset();
    auto doc = std::make_shared<pugi::xml_document>();
    if (!doc->load_buffer(a_bytes.data(), a_bytes.size())) {
        engine::log("SceneData: art/scenes/sceneData.xml is not readable XML");
        return false;
    }
    _packagedXml = doc;
    return true;
}

// The returned node does not own its document and is valid only while the shared assets or
// _packagedXml keep that alive. Names are compared as text: " 7 " matches level 7, "07" does not.
pugi::xml_node SceneData::sceneNode(int a_level) {
    auto doc = sceneXml();
    if (!doc) return {};
    const std::string wanted = std::to_string(a_level);
    for (auto scene : doc->child("scenes").children("scene"))
        if (trim(scene.attribute("name").as_string()) == wanted) return scene;
    return {};
}

void SceneData::trimScene(int a_level) {
    // For an unknown level the node is empty and the loop does nothing.
    for (auto item : sceneNode(a_level).children("item"))
        for (const char* key : {"type", "name"})
            if (auto attribute = item.attribute(key)) {
                const std::string trimmed = trim(attribute.as_string());
                if (trimmed != attribute.as_string()) attribute.set_value(trimmed.c_str());
            }
}

// The whole text must be one finite number within 100000 either way, with spaces allowed around
// it. "12.5 " gives 12.5, while "12px", an empty text and "200000" give no value.
std::optional<float> SceneData::coordinate(const char* a_text) {
    char* end = nullptr;
    const double v = std::strtod(a_text, &end);
    while (end && *end == ' ') ++end;
    if (end == a_text || (end && *end) || !std::isfinite(v) || std::fabs(v) > 100000) return std::nullopt;
    return static_cast<float>(v);
}

// Strips spaces only, so tabs and line breaks stay; a text of nothing but spaces becomes empty.
std::string SceneData::trim(const std::string& a_text) {
    const auto first = a_text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = a_text.find_last_not_of(' ');
    return a_text.substr(first, last - first + 1);
}

void SceneData::reset() {
    if (assets) assets->purge();
    assets.reset();
    // No longer matches a load still under way, so its completion handler returns before using the
    // dropped store.
    level = -1;
    mapTexture.reset();
    hasMap = false;
    _callback = nullptr;
    _packagedXml.reset();
}
