// The scene file (art/scenes/sceneData.xml) through SceneData's bytes entry point: each scene is
// found, tidied and its items read as the level's panels read them.
#include "FuzzSupport.h"
#include "SceneData.h"

#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietScratch();
    if (!SceneData::loadSceneXml(fuzz::bytes(data, size))) return 0;
    for (int scene = 0; scene < 4; ++scene) {
        SceneData::trimScene(scene);
        for (auto item : SceneData::sceneNode(scene).children("item")) {
            SceneData::trim(item.attribute("name").as_string());
            SceneData::coordinate(item.attribute("x").as_string());
            SceneData::coordinate(item.attribute("y").as_string());
        }
    }
    SceneData::reset();
    return 0;
}
