/*
 * Builds two sprites full of animated tiles and slides them about. The shared clock advances the
 * frames of the tiles, while an ENTER_FRAME listener adds the passed time to _a and sets both
 * layers' positions from it. With no frames the constructor stops early, both layers stay null and
 * no listener is added.
 */
#include "Scenes/Prizes/FlickerBackground.h"

#include <cmath>

#include "Main.h"
#include "Scenes/Prizes/Prizes.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/events/Event.h"

namespace {

std::vector<engine::TexturePtr> flickerFrames() {
    // An unset store counts as one without frames and leads to the constructor's early exit.
    return Prizes::assets ? Prizes::frameSet(*Prizes::assets, "flicker") : std::vector<engine::TexturePtr>{};
}

} // namespace

FlickerBackground::FlickerBackground() : FlickerBackground(flickerFrames()) {}

FlickerBackground::FlickerBackground(const std::vector<engine::TexturePtr>& a_frames) {
    setName("flickerbackground");
    setTouchable(false);
    if (a_frames.empty()) {
        engine::log("FlickerBackground: no \"flicker\" frames in the prize store.");
        return;
    }
    build(a_frames);
    // Registered after build(), because onEnterFrame() uses both layers without a null check.
    addEventListener(engine::Event::ENTER_FRAME,
                     [this](engine::Event& e) { onEnterFrame(static_cast<engine::EnterFrameEvent&>(e).passedTime()); });
    // Places the layers before the first frame: with _a at 0, the first starts at (20, 0) and the
    // second at (0, 0).
    onEnterFrame(0);
}

void FlickerBackground::build(const std::vector<engine::TexturePtr>& a_frames) {
    // Half a second at 20 frames a second starts this layer 10 frames' worth ahead. It is added
    // first, so it lies behind the other.
    _layer1 = makeLayer(a_frames, 20, true, 0.5);
    _layer2 = makeLayer(a_frames, 30, false, 0);
    addChild(_layer1);
    addChild(_layer2);
}

engine::SpritePtr FlickerBackground::makeLayer(const std::vector<engine::TexturePtr>& a_frames, float a_fps,
                                               bool a_mirrored, double a_advance) {
    auto layer = std::make_shared<engine::Sprite>();
    const auto& juggler = Main::juggler;
    for (int i = 0; i < COLUMNS; ++i) {
        for (int j = 0; j < ROWS; ++j) {
            auto tile = std::make_shared<engine::MovieClip>(a_frames, a_fps);
            tile->setWidth(PITCH);
            tile->setHeight(PITCH);
            if (a_mirrored) {
                // Mirrored about its left edge, then shifted back over its own cell.
                tile->setScaleX(-tile->scaleX());
                // A flipped tile extends to the left of its x, so column 0 stands at x 200 to
                // cover 0 to 200.
                tile->setPosition(PITCH * static_cast<float>(i + 1), PITCH * static_cast<float>(j));
            } else {
                tile->setPosition(PITCH * static_cast<float>(i), PITCH * static_cast<float>(j));
            }
            if (a_advance > 0) tile->advanceTime(a_advance);
            tile->play();
            // The clock holds the tile weakly; its place in the layer keeps it alive.
            juggler->add(std::weak_ptr<engine::Animatable>(tile));
            layer->addChild(tile);
        }
    }
    return layer;
}

void FlickerBackground::onEnterFrame(double a_seconds) {
    _a += a_seconds;
    // The first layer circles with radius 20 in about 6.3 s (2 pi); the second sways 30 units to
    // either side in about 12.6 s, as its angle grows half as fast.
    _layer1->setPosition(static_cast<float>(std::cos(_a) * 20), static_cast<float>(std::sin(_a) * 20));
    _layer2->setPosition(static_cast<float>(std::sin(_a / 2) * 30), 0);
}
