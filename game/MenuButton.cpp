/*
 * Turns a text field into a button that answers the start of a touch. The constructor capitalises
 * the caption, centres the pivot and registers onTouch, which plays the ping and hands over to
 * squeezeThenCall. The callback therefore runs only after the squeeze, about 0.2 seconds later, on
 * the clock chosen at the press.
 */
#include "MenuButton.h"

#include "DisplayHelper.h"
#include "Globals.h"
#include "Main.h"
#include "Startup.h"
#include "engine/animation/Juggler.h"
#include "engine/events/TouchEvent.h"
#include "sound/SoundController.h"

namespace {

engine::TextFormat captionFormat(double a_textSize) {
    return DisplayHelper::textFormat("font1_0", static_cast<float>(a_textSize), 0xFFFFFF, true);
}

} // namespace

std::string MenuButton::toUpperCase(const std::string& a_text) {
    std::string out = a_text;
    for (size_t i = 0; i < out.size(); ++i) {
        // Plain char may be signed, which would make 0xC3 negative and the comparisons below fail.
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // Latin-1 letters à…þ (but not ÷) have their capitals 0x20 lower: "sí" → "SÍ", "ñ" → "Ñ".
            const auto d = static_cast<unsigned char>(out[i + 1]);
            // "é" is C3 A9 and becomes C3 89. The upper bound leaves out ÿ (C3 BF), whose capital
            // lies outside this block.
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
            ++i;
        }
    }
    return out;
}

MenuButton::MenuButton(const std::string& a_caption, Callback a_callback, double a_textSize,
                       const std::string& a_nativeAction, bool a_worksInPause, double a_width, int a_lines)
    : engine::TextField(static_cast<float>(a_width), static_cast<float>(a_textSize * 1.5 * a_lines),
                        toUpperCase(a_caption), captionFormat(a_textSize)),
      _callback(std::move(a_callback)), _nativeAction(a_nativeAction), _worksInPause(a_worksInPause) {
    // With the pivot in the middle, the button is positioned by its centre and squeezes towards
    // it.
    setPivot(fieldWidth() / 2, fieldHeight() / 2);
    addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onTouch(e); });
}

void MenuButton::onTouch(engine::Event& e) {
    e.stopPropagation();
    auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&e);
    if (!touchEvent || !enabled) return;
    if (!touchEvent->getTouch(this, engine::TouchPhase::Began)) return;

    if (Globals::startUp) Globals::startUp->mouseAction = _nativeAction;
    SoundController::getInstance().playSound("snd_ping");

    // Main::juggler is purged at a scene switch, which drops a squeeze and its callback still
    // pending there.
    engine::Juggler& clock = _worksInPause ? static_cast<engine::Juggler&>(engine::rootClock()) : *Main::juggler;
    squeezeThenCall(*this, clock, &MenuButton::_callback);
}
