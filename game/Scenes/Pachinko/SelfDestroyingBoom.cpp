/*
 * Plays a burst once at 30 frames a second. create() fetches the frames on first use and puts the
 * clip on the clock, whose ticks drive advanceTime() until it takes the clip off the clock and out
 * of its parent.
 */
#include "SelfDestroyingBoom.h"

#include <cmath>

#include "Main.h"
#include "Pachinko.h"
#include "engine/assets/AssetManager.h"
#include "engine/runtime/Random.h"

std::shared_ptr<SelfDestroyingBoom> SelfDestroyingBoom::create(float x, float y) {
    if (_frames.empty() && Pachinko::assets) _frames = Pachinko::assets->getTextures("boom/boom");
    if (_frames.empty()) return nullptr;
    auto boom = std::make_shared<SelfDestroyingBoom>(_frames, x, y);
    // The clock gets only a weak pointer, so the caller must keep the returned burst alive, for
    // instance under a parent.
    Main::juggler->add(std::weak_ptr<engine::Animatable>(boom));
    return boom;
}

SelfDestroyingBoom::SelfDestroyingBoom(std::vector<engine::TexturePtr> a_frames, float x, float y)
    : engine::MovieClip(std::move(a_frames), 30) {
    setLoop(false);
    setPivot(quadWidth() / 2, quadHeight() / 2);
    setPosition(x, y);
    setRotation(static_cast<float>(2 * M_PI * engine::randomUnit()));
    setTouchable(false);
}

void SelfDestroyingBoom::advanceTime(double seconds) {
    if (_gone) return;
    engine::MovieClip::advanceTime(seconds);
    if (!isComplete()) return;
    // Set before the removal, so that a further tick returns at once.
    _gone = true;
    // Keep this alive until the end of the call: the parent may hold the last reference.
    auto self = shared_from_this();
    Main::juggler->remove(this);
    removeFromParent(true);
}
