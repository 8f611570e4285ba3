/*
 * Lays out a coin and a number from one height and sends each change of the number, tween steps
 * included, through setValue(). Both transfers end in countTogether(), which runs this display to
 * 0 and the other one to an end value worked out when the transfer starts.
 */
#include "CoinDisplay.h"

#include <charconv>
#include <cmath>

#include "DisplayHelper.h"
#include "Globals.h"
#include "Main.h"
#include "RoundsData.h"
#include "engine/runtime/Random.h"
#include "sound/SoundController.h"

CoinDisplay::CoinDisplay(double a_height, bool a_backdrop, std::optional<double> a_value) {
    const float h = static_cast<float>(a_height);
    _spinningCoin = std::make_shared<SpinningCoin>(SpinningCoin::MODE_SPINNING, false);
    _spinningCoin->gotoRandomFrame();
    _spinningCoin->setScale(h / _spinningCoin->quadHeight());
    _spinningCoin->setPosition(0, 0);

    const engine::TextFormat format =
        DisplayHelper::textFormat("OpenSans", 0.8f * h, 0xFFFFFF, true, engine::HAlign::Left);
    // (width() of an object without a parent ignores its own scale: compute the coin's width here.)
    const float textX = _spinningCoin->quadWidth() * _spinningCoin->scaleX() + 0.1f * h;
    _text = engine::TextField::create(3 * h, h, "", format);
    _text->setPosition(textX, -3);

    if (a_backdrop) {
        // Reaches exactly to the right end of the text field, which starts at textX and is 3 * h
        // wide.
        backgroundQuad = std::make_shared<engine::Quad>(textX + 3 * h, h, Globals::COLOUR1);
        backgroundQuad->setVertexAlpha(engine::Quad::TOP_LEFT, 0.1f);
        backgroundQuad->setVertexAlpha(engine::Quad::BOTTOM_LEFT, 0.1f);
        backgroundQuad->setVertexAlpha(engine::Quad::TOP_RIGHT, 0.5f);
        backgroundQuad->setVertexAlpha(engine::Quad::BOTTOM_RIGHT, 0.5f);
        addChild(backgroundQuad);
    }
    addChild(_spinningCoin);
    addChild(_text);

    _digits.reserve(24);
    // Screenshot mode wins over a given value, and that over the player's coins; with none of them
    // the display starts at 0.
    double start = 0;
    if (Globals::screenShotMode)
        start = 50.0 * engine::randomInt(40);
    else if (a_value)
        start = *a_value;
    else if (const RoundsData* progress = Globals::roundsData())
        start = progress->coins();
    setValue(start);
}

void CoinDisplay::setValue(double a_value) {
    _value = a_value;
    // Cuts towards zero, so 12.9 shows as 12 and a tween step from 12.2 to 12.9 changes nothing on
    // screen.
    const auto whole = static_cast<long long>(std::trunc(a_value));
    // _shown starts at 0, so without _hasShown a first value of 0 would count as already shown and
    // leave the text empty.
    if (_hasShown && whole == _shown) return;
    _shown = whole;
    _hasShown = true;
    char buf[24];
    // to_chars writes no terminating null, hence the end pointer; a long long needs at most 20
    // characters with its sign.
    const auto end = std::to_chars(buf, buf + sizeof buf, whole).ptr;
    _digits.assign(buf, end);
    _text->setText(_digits);
    if (_makeSound) {
        if (engine::randomUnit() > 0.9) {
            SoundController& sc = SoundController::getInstance();
            sc.stopSound("snd_coin");
            sc.playSound("snd_coin");
        }
    }
    // Set after the first text is written, which keeps the constructor's own call silent.
    _makeSound = true;
}

void CoinDisplay::countTogether(const std::shared_ptr<CoinDisplay>& a_other, double a_otherEnd,
                                std::function<void()> a_callback, double a_callbackDelay) {
    engine::Juggler& clock = *Main::juggler;
    engine::TweenOptions counting;
    counting.transition = "easeIn";
    auto self = std::static_pointer_cast<CoinDisplay>(sharedFromThis());
    clock.tween(self, 2, counting).animate(&CoinDisplay::value, &CoinDisplay::setValue, 0);
    if (a_other) clock.tween(a_other, 2, counting).animate(&CoinDisplay::value, &CoinDisplay::setValue, a_otherEnd);
    // Timed from now, not tied to the tweens, so it also comes when there is no other display.
    if (a_callback) clock.delayCall(std::move(a_callback), 2 + a_callbackDelay);
}

void CoinDisplay::transferTo(const std::shared_ptr<CoinDisplay>& a_target, std::function<void()> a_callback,
                             double a_callbackDelay) {
    // With 30 here and 100 in the target, the target counts to 130.
    countTogether(a_target, a_target ? a_target->value() + _value : 0, std::move(a_callback), a_callbackDelay);
}

void CoinDisplay::transferFrom(const std::shared_ptr<CoinDisplay>& a_donor, std::function<void()> a_callback,
                               double a_callbackDelay) {
    // With 30 here and 100 in the donor, the donor counts down to 70.
    countTogether(a_donor, a_donor ? a_donor->value() - _value : 0, std::move(a_callback), a_callbackDelay);
}
