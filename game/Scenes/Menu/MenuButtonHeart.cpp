/*
 * Assembles an entry from a filtered caption and a spinning heart, both placed around the button's
 * own centre. A touch that begins on it plays a sound and goes to MenuButton::squeezeThenCall(),
 * which is given the clock to run on and the callback member. The touch event is not stopped on
 * the way.
 */
#include "Scenes/Menu/MenuButtonHeart.h"

#include <cstdlib>

#include "DisplayHelper.h"
#include "Main.h"
#include "MenuButton.h"
#include "engine/animation/Juggler.h"
#include "engine/events/TouchEvent.h"
#include "engine/render/filters/ColorMatrixFilter.h"
#include "sound/SoundController.h"
#include "utils/Translations.h"

MenuButtonHeart::MenuButtonHeart(const std::string& /*a_caption*/, Callback a_callback, double a_textSize,
                                 const std::string& /*a_nativeAction*/, bool a_worksInPause, double a_width,
                                 int a_lines)
    : _callback(std::move(a_callback)), _worksInPause(a_worksInPause) {
    const engine::TextFormat format = DisplayHelper::textFormat("font1_0", static_cast<float>(a_textSize), 0xFFFFFF);
    _textField =
        std::make_shared<engine::TextField>(static_cast<float>(a_width), static_cast<float>(a_textSize * 1.5 * a_lines),
                                            Translations::string("menu_love"), format);
    // Size 60 on one line gives a box 60 * 1.5 = 90 high; with the width of 600 the pivot is (300,
    // 45), so the caption is centred on the origin.
    _textField->setPivot(static_cast<float>(a_width / 2), static_cast<float>(a_textSize * 1.5 * a_lines / 2));
    engine::ColorMatrix matrix;
    matrix.adjustSaturation(-1);
    matrix.adjustContrast(1);
    // The caption never changes: recoloured once and then shown as it is, like the other filtered
    // captions (the outlined glyphs overlap, so the matrix cannot be applied letter by letter).
    auto look = std::make_shared<engine::ColorMatrixFilter>(matrix);
    look->cache();
    _textField->setFilter(look);
    addChild(_textField);

    // The heart is a child of the button and not of the caption, so the grey filter does not reach
    // it.
    _heart = std::make_shared<SpinningHeart>(SpinningHeart::MODE_SPINNING);
    _heart->setScale(0.5);
    // Each language leaves its own gap for the heart.
    _heart->setX(static_cast<float>(std::atof(Translations::string("menu_love_dist").c_str())));
    addChild(_heart);

    addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onTouch(e); });
}

void MenuButtonHeart::onTouch(engine::Event& e) {
    auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&e);
    if (!touchEvent || !enabled) return;
    // Reacting to the beginning of a touch alone gives one action per press; moves and releases
    // are ignored.
    if (!touchEvent->getTouch(this, engine::TouchPhase::Began)) return;

    SoundController::getInstance().playSound("snd_ping");
    // An entry that must work in a pause runs on the root clock, the others on the game's juggler.
    // The cast gives both branches the same type, so the reference binds to the juggler itself.
    engine::Juggler& clock = _worksInPause ? static_cast<engine::Juggler&>(engine::rootClock()) : *Main::juggler;
    MenuButton::squeezeThenCall(*this, clock, &MenuButtonHeart::_callback);
}

void MenuButtonHeart::dispose() {
    // The callback may capture its owner by bare pointer, as the menu's does, so it is dropped
    // here.
    _callback = nullptr;
    engine::Sprite::dispose();
}
