/*
 * Flies one star outwards from a point while it turns, shrinks and twinkles. Each start cancels
 * the flight before it, picks new random values and hands the movement to a tween on Main's
 * juggler. The same juggler also advances the star's frames, until the tween's completion takes
 * the star off both its parent and the clock. A shared_ptr must own the star before start is
 * called, because start uses sharedFromThis.
 */
#include "StarParticle.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "Globals.h"
#include "Main.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/runtime/Random.h"

namespace {
std::vector<engine::TexturePtr> starFrames() {
    if (!Globals::assets) throw std::invalid_argument("StarParticle: the shared assets are not loaded");
    auto frames = Globals::assets->getTextures("star");
    if (frames.empty()) throw std::invalid_argument("StarParticle: no \"star\" textures in the shared assets");
    return frames;
}
} // namespace

StarParticle::StarParticle() : engine::MovieClip(starFrames(), 30) {
    setTouchable(false);
    setPivot(texture()->width() / 2, texture()->height() / 2);
    setName("starparticle");
}

void StarParticle::start(double a_x, double a_y, double a_ttlMultiplier, double a_distanceMultiplier, double a_a) {
    using engine::randomUnit;
    constexpr double twoPi = 2 * std::numbers::pi;
    engine::Juggler& clock = *Main::juggler;
    auto self = std::static_pointer_cast<StarParticle>(sharedFromThis());
    // A leftover tween would fight the new one over position, and its completion would take the
    // star off the screen in mid-flight.
    clock.removeTweens(self);

    // With a multiplier of 1 a flight lasts 1 to 3 seconds.
    _ttl = (1 + 2 * randomUnit()) * a_ttlMultiplier;
    setScale(static_cast<float>(1 + 0.8 * randomUnit()));
    setRotation(static_cast<float>(twoPi * randomUnit()));
    // Since 0 asks for a random direction, a flight straight to the right needs a full turn, 2 pi,
    // instead.
    const double direction = a_a != 0 ? a_a : twoPi * randomUnit();
    const double x = a_x + std::cos(a_a) * randomUnit() * 20;
    const double y = a_y + std::cos(a_a) * randomUnit() * 20;
    setPosition(static_cast<float>(x), static_cast<float>(y));

    // The reach is 100 to 200 units before the multiplier; a random value of 0.5 and a multiplier
    // of 2 give 300.
    const double distance = (100 + 100 * randomUnit()) * a_distanceMultiplier;
    const double targetX = x + distance * std::cos(direction);
    const double targetY = y + distance * std::sin(direction);
    // The completion callback must not keep the star alive by itself.
    std::weak_ptr<StarParticle> weak = self;
    clock.tween(self, _ttl, {.transition = "easeOut"})
        .rotateTo(20 * randomUnit() - 10)
        .scaleTo(0)
        .moveTo(targetX, targetY)
        .onComplete([weak] {
            if (auto s = weak.lock()) {
                // Landed: out of sight, so its frames need not turn until its next flight.
                s->removeFromParent();
                Main::juggler->remove(s.get());
            }
        });

    // A random first frame and 5 to 15 frames a second, in place of the constructor's 30, keep
    // stars of one burst from twinkling in step.
    setCurrentFrame(engine::randomInt(numFrames()));
    setFps(static_cast<float>(5 + 10 * randomUnit()));
    play();
    // A star restarted in mid-flight is still on the clock; a landed one has to be put back.
    if (!clock.contains(this)) clock.add(std::weak_ptr<engine::Animatable>(self));
}
