/*
 * Makes a looping bubble animation at 30 frames a second from frames shared until cleanTextures(),
 * and puts it on the clock through a weak pointer, so the caller must keep the result alive.
 */
#include "CauldronBubbles.h"

#include "Main.h"
#include "Pachinko.h"
#include "engine/assets/AssetManager.h"
#include "engine/runtime/Random.h"

std::shared_ptr<CauldronBubbles> CauldronBubbles::create() {
    if (_frames.empty() && Pachinko::assets) _frames = Pachinko::assets->getTextures("bubbles/bubbles");
    if (_frames.empty()) return nullptr;
    auto bubbles = std::make_shared<CauldronBubbles>(_frames);
    Main::juggler->add(std::weak_ptr<engine::Animatable>(bubbles));
    return bubbles;
}

CauldronBubbles::CauldronBubbles(std::vector<engine::TexturePtr> a_frames)
    : engine::MovieClip(std::move(a_frames), 30) {
    // The pivot is the bottom centre, so stretching scaleY from 0 makes the bubbles rise from
    // their base.
    setPivot(quadWidth() / 2, quadHeight());
    setLoop(true);
    advanceTime(2 * engine::randomUnit());
    setTouchable(false);
}
