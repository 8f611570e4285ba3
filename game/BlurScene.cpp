/*
 * Puts a darkening, desaturating blur on a scene with a transparent quad over it, and takes both
 * off again. The quad and the link to the scene are static, so one blur serves the whole program
 * and unBlur needs no argument.
 */
#include "BlurScene.h"

#include "EffectsHost.h"
#include "Globals.h"
#include "engine/core/Log.h"
#include "engine/render/filters/BlurFilter.h"
#include "engine/render/filters/ColorMatrixFilter.h"
#include "engine/render/filters/FragmentFilter.h"

void BlurScene::blur() {
    engine::DisplayObjectContainer* scene = EffectsHost::shownScene();
    if (!scene) {
        engine::log("BlurScene: no scene to blur");
        return;
    }
    blur(*scene);
}

void BlurScene::blur(engine::DisplayObjectContainer& a_scene) {
    // One blur at a time: a second one first lifts the first.
    if (_shield) unBlur();

    auto colours = std::make_shared<engine::ColorMatrixFilter>();
    colours->adjustBrightness(-0.1f);
    colours->adjustSaturation(-0.5f);
    auto chain = std::make_shared<engine::FilterChain>(
        std::vector<engine::FragmentFilterPtr>{std::make_shared<engine::BlurFilter>(3, 3), colours});
    chain->cache();
    a_scene.setFilter(chain);

    _shield = std::make_shared<engine::Quad>(static_cast<float>(Globals::gameWidth),
                                             static_cast<float>(Globals::gameHeight), 0x000000);
    _shield->setAlpha(0);
    a_scene.addChild(_shield);
    // Held weakly so that the blur does not keep a replaced scene alive; unBlur then skips the
    // filter.
    _scene = a_scene.sharedFromThis();
}

void BlurScene::unBlur() {
    if (_shield) {
        _shield->removeFromParent(true);
        _shield.reset();
    }
    if (auto scene = _scene.lock()) {
        // Disposed while the scene still holds it, since setFilter(nullptr) may drop the last
        // reference.
        if (const auto& filter = scene->filter()) filter->dispose();
        scene->setFilter(nullptr);
    }
    _scene.reset();
}
