/*
 * Shows an additive glow that glides from gift to gift while circling slightly. start() puts it on
 * a random gift and calls roam(), whose glide calls roam() again when it ends; the chain runs
 * until stopAt() or dispose() removes the tween, or fewer than two gifts are left. Tweens move the
 * position and the frame listener moves the pivot, so gliding and circling do not disturb each
 * other.
 */
#include "Scenes/Prizes/LimeLight.h"

#include <cmath>

#include "DisplayHelper.h"
#include "Globals.h"
#include "Main.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/events/Event.h"
#include "engine/runtime/Random.h"

namespace {

// The "blast" glow is small; the light is drawn large enough to bathe a whole gift.
constexpr float LIGHT_SCALE = 3.2f;

} // namespace

std::shared_ptr<LimeLight> LimeLight::create(std::shared_ptr<const GiftList> a_gifts, double a_phaseOffset) {
    engine::TexturePtr texture = Globals::assets ? Globals::assets->getTexture("blast") : nullptr;
    if (!texture) {
        engine::log("LimeLight: the shared store has no \"blast\" texture.");
        return nullptr;
    }
    return std::make_shared<LimeLight>(std::move(texture), std::move(a_gifts), a_phaseOffset);
}

LimeLight::LimeLight(engine::TexturePtr a_texture, std::shared_ptr<const GiftList> a_gifts, double a_phaseOffset)
    : engine::Image(std::move(a_texture)), _prizes(std::move(a_gifts)), _a(a_phaseOffset) {
    setName("limelight");
    setAlpha(0.1f);
    setBlendMode(engine::BlendMode::Add);
    setTouchable(false);
    setScale(LIGHT_SCALE);
    // Kept as the fixed middle of the circle, since the pivot itself changes with each frame.
    _center = {quadWidth() / 2, quadHeight() / 2};
    setPivot(_center.x, _center.y);
    addEventListener(engine::Event::ENTER_FRAME,
                     [this](engine::Event& e) { onEnterFrame(static_cast<engine::EnterFrameEvent&>(e).passedTime()); });
}

void LimeLight::onEnterFrame(double a_seconds) {
    // Four radians a second make a full circle in about 1.6 s. The pivot's radius of 10 is scaled
    // by 3.2, so the light swings 32 units in its parent's space.
    _a += a_seconds * 4;
    setPivot(_center.x + static_cast<float>(std::cos(_a) * 10), _center.y + static_cast<float>(std::sin(_a) * 10));
}

engine::Point LimeLight::aimPoint(engine::MovieClip& a_gift) {
    // A gift 200 high standing at y 400 gives 400 - 100 + 30 = 330.
    return {a_gift.x(), a_gift.y() - a_gift.height() / 2 + 30};
}

int LimeLight::drawIndex() const {
    const int n = static_cast<int>(_prizes->size());
    // A list of one with _lastIndex 0 would keep the loop below running forever, hence the size
    // checks in start() and roam(). After gifts are removed _lastIndex may lie past the end, which
    // does no harm because it is only compared here.
    int index = _lastIndex;
    while (index == _lastIndex) index = static_cast<int>(engine::randomUnit() * n);
    return index;
}

void LimeLight::start() {
    // With a single gift left there is nowhere else to go (the scene builds anew before that).
    if (!_prizes || _prizes->size() < 2) return;
    _lastIndex = drawIndex();
    // Removed before the jump, or a glide still under way would drag the light off its new place.
    Main::juggler->removeTweens(weak_from_this());
    const engine::Point aim = aimPoint(*(*_prizes)[_lastIndex]);
    setPosition(aim.x, aim.y);
    roam();
}

void LimeLight::roam() {
    // Checked at each hop, because the shared list can shrink while a glide is running.
    if (!_prizes || _prizes->size() < 2) return;
    _lastIndex = drawIndex();
    glideTo(*(*_prizes)[_lastIndex], 1.5 + engine::randomUnit(), true);
}

// Replaces the current glide together with its call to roam(), so the wandering ends here until
// start() is called again.
void LimeLight::stopAt(engine::MovieClip& a_gift) { glideTo(a_gift, 0.5, false); }

void LimeLight::glideTo(engine::MovieClip& a_gift, double a_time, bool a_roamAfter) {
    const auto& juggler = Main::juggler;
    juggler->removeTweens(weak_from_this());
    const engine::Point aim = aimPoint(a_gift);
    auto self = std::static_pointer_cast<LimeLight>(shared_from_this());
    // The callback holds the light weakly, so it does not keep it alive by itself.
    std::weak_ptr<LimeLight> weak = self;
    juggler
        ->tween(self, a_time,
                {.transition = "easeInOut",
                 .onComplete =
                     [weak, a_roamAfter] {
                         if (auto light = weak.lock(); light && a_roamAfter) light->roam();
                     }})
        .moveTo(aim.x, aim.y);
}

void LimeLight::dispose() {
    // Stops the glide, and with it the next roam(), before the base class is disposed. Unlike
    // shared_from_this(), weak_from_this() does not throw when no shared_ptr owns the object.
    Main::juggler->removeTweens(weak_from_this());
    engine::Image::dispose();
}
