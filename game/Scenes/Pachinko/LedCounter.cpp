/*
 * Turns a number into one picture per digit. Setting a value, switching the display on and the
 * last step of a blink all end in render(), which picks a frame for each digit, while switching
 * off shows blanks and keeps the value. The frames are shared by the counters, and blinking runs
 * as a chain of delayed calls on the juggler.
 */
#include "LedCounter.h"

#include <string>

#include "Main.h"
#include "Pachinko.h"
#include "engine/assets/AssetManager.h"

std::shared_ptr<LedCounter> LedCounter::create(int digitCount, float spaceBetweenDigits, bool useLeadingZeros) {
    auto counter = std::make_shared<LedCounter>(digitCount, spaceBetweenDigits, useLeadingZeros);
    // The digits are made only here; a counter built through the constructor alone has none to
    // draw.
    counter->build(spaceBetweenDigits);
    return counter;
}

// A negative count becomes 0, and each digit starts as blank.
LedCounter::LedCounter(int digitCount, float, bool useLeadingZeros)
    : _digitCount(digitCount < 0 ? 0 : digitCount), _useLeadingZeros(useLeadingZeros),
      _digitFrames(_digitCount, BLANK) {}

void LedCounter::build(float spaceBetweenDigits) {
    if (_textures.empty() && Pachinko::assets) _textures = Pachinko::assets->getTextures("lcd/number");
    // Without the whole set (ten digits and the blank) the counter draws nothing.
    if (_textures.size() <= BLANK) {
        _textures.clear();
        return;
    }
    for (int i = 0; i < _digitCount; ++i) {
        auto digit = std::make_shared<engine::Image>(_textures[BLANK]);
        // Digits are spaced 40 units plus the gap: with a gap of 2 the second sits at x = 42.
        digit->setPosition(i * (40 + spaceBetweenDigits), 0);
        digit->setTouchable(false);
        addChild(digit);
        _digits.push_back(digit);
    }
    setValue(0);
}

void LedCounter::setValue(int a_value) {
    _value = a_value;
    render();
}

void LedCounter::render() {
    if (_textures.empty() || _digits.empty()) return;
    // Pads on the left, then keeps the last _digitCount characters. With two digits, 7 gives "*7",
    // shown as a blank and 7, or "07" with leading zeros; 123 shows 23. Characters other than
    // digits, a minus sign included, become blanks.
    std::string text = std::string(20, _useLeadingZeros ? '0' : '*') + std::to_string(_value);
    text = text.substr(text.size() - _digitCount);
    for (int i = 0; i < _digitCount; ++i) {
        char ch = text[i];
        showFrame(i, ch >= '0' && ch <= '9' ? ch - '0' : BLANK);
    }
}

void LedCounter::showFrame(int a_digit, int a_frame) {
    _digitFrames[a_digit] = a_frame;
    if (a_digit < static_cast<int>(_digits.size()) && a_frame < static_cast<int>(_textures.size()))
        _digits[a_digit]->setTexture(_textures[a_frame]);
}

void LedCounter::setDisplayEnabled(bool a_value) {
    _displayEnabled = a_value;
    if (_displayEnabled) {
        render();
    } else {
        if (_textures.empty()) return;
        for (int i = 0; i < static_cast<int>(_digits.size()); ++i) showFrame(i, BLANK);
    }
}

void LedCounter::flash(int times) {
    // A new blink restarts the count: the step still pending from the old one is dropped.
    Main::juggler->removeDelayedCalls(weak_from_this());
    // flashStep() counts down before it acts: flash(2) goes dark at once and is lit again 0.2 s
    // later, while flash(1) just switches the display on.
    _flashes = times;
    flashStep();
}

void LedCounter::flashStep() {
    --_flashes;
    if (_flashes > 0) {
        setDisplayEnabled(!_displayEnabled);
        auto self = shared_from_this();
        // The pending step holds only a weak pointer, so it does nothing once the counter is gone.
        std::weak_ptr<LedCounter> weak = std::static_pointer_cast<LedCounter>(self);
        Main::juggler->delayCall(
            self,
            [weak] {
                if (auto c = weak.lock()) c->flashStep();
            },
            0.2);
    } else {
        _flashes = 0;
        // Ends lit whatever state the blink began in, even when it replaced another halfway.
        setDisplayEnabled(true);
    }
}
