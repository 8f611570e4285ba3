/*
 * Shows one short message at a time near the bottom of the stage and removes it again by itself.
 * showMessage() clears the previous box, builds the new one and schedules its fade on the root
 * clock; s_currentMessage links these steps without owning the box.
 */
#include "Popup.h"

#include "DisplayHelper.h"
#include "Globals.h"
#include "engine/animation/Juggler.h"
#include "engine/core/EventStream.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/runtime/Application.h"

namespace {
std::weak_ptr<engine::Sprite> s_currentMessage;

void removeCurrent() {
    if (auto box = s_currentMessage.lock()) {
        // Stops the pending fade first, so it does not go on running for a box that has been taken
        // away.
        engine::rootClock().removeTweens(box);
        box->removeFromParent(true);
    }
    s_currentMessage.reset();
}
} // namespace

std::shared_ptr<engine::Sprite> Popup::currentMessage() { return s_currentMessage.lock(); }

void Popup::reset() { removeCurrent(); }

void Popup::showMessage(const std::string& a_message) {
    engine::emitEvent({{"ev", "popup"}, {"text", a_message}});
    removeCurrent();
    engine::Application* app = engine::Application::current();
    if (!app) return;

    const engine::TextFormat format = DisplayHelper::textFormat("Roboto", 30, 0xFFFFFF);
    auto text = engine::TextField::create(10, 10, a_message + " ", format);
    // The field grows to fit the text, so its size is read only after this.
    text->setAutoSize(engine::AutoSize::Both);
    const float w = text->fieldWidth();
    const float h = text->fieldHeight();

    auto box = std::make_shared<engine::Sprite>();
    auto back = std::make_shared<engine::Quad>(w + 20, h + 20, 0x000000);
    back->setAlpha(0.4f);
    back->setPosition(-10, -10);
    box->addChild(back);
    box->addChild(text);
    // Pivot at the centre, so that the fade shrinks the box about its middle.
    box->setPivot(w / 2, h / 2);
    // The text's lower edge ends 30 above the bottom of the game area, and the dark backing
    // reaches 10 further.
    box->setPosition(float(Globals::center() + Globals::leftBorder()), Globals::gameHeight - 30 - h / 2);
    app->stage().addChild(box);
    s_currentMessage = box;

    std::weak_ptr<engine::Sprite> weak = box;
    engine::TweenOptions fade;
    fade.delay = 2;
    fade.onComplete = [weak] {
        if (auto b = weak.lock()) {
            // Clears the record only if it still points to this box, so a newer message is not
            // forgotten.
            if (s_currentMessage.lock() == b) s_currentMessage.reset();
            b->removeFromParent(true);
        }
    };
    engine::rootClock().tween(box, 0.2, fade).fadeTo(0).scaleTo(0.9);
}
