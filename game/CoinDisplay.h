#pragma once
// A turning coin with an amount beside it, on an optional teal strip. The amount can count smoothly
// from one value to another (whole numbers shown, a clink now and then while it counts); transfers
// between two displays only animate the numbers, the balance itself is changed by whoever starts them.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SpinningCoin.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"

class CoinDisplay : public engine::Sprite {
public:
    /// Without `a_value` the display shows the player's coins at the moment it is made (it does not
    /// follow later changes).
    explicit CoinDisplay(double a_height = 50, bool a_backdrop = true, std::optional<double> a_value = std::nullopt);

    double value() const { return _value; }
    /// Shows the whole part; from the second write on, a change of the whole part clinks with
    /// chance 0.1.
    void setValue(double a_value);

    /// Over 2 s: `a_target` counts up by this display's value while this one counts down to 0.
    /// `a_callback` runs 2 + `a_callbackDelay` s later.
    void transferTo(const std::shared_ptr<CoinDisplay>& a_target, std::function<void()> a_callback = {},
                    double a_callbackDelay = 0);
    /// Over 2 s: `a_donor` counts down by this display's value while this one counts down to 0.
    void transferFrom(const std::shared_ptr<CoinDisplay>& a_donor, std::function<void()> a_callback = {},
                      double a_callbackDelay = 0);

    const SpinningCoinPtr& spinningCoin() const { return _spinningCoin; }
    const engine::TextFieldPtr& textField() const { return _text; }
    /// The teal strip behind coin and number, if there is one.
    engine::QuadPtr backgroundQuad;

private:
    void countTogether(const std::shared_ptr<CoinDisplay>& a_other, double a_otherEnd, std::function<void()> a_callback,
                       double a_callbackDelay);

    double _value = 0;
    long long _shown = 0;
    bool _hasShown = false;
    bool _makeSound = false;
    SpinningCoinPtr _spinningCoin;
    engine::TextFieldPtr _text;
    // The number's text, kept between writes so that counting reuses its storage.
    std::string _digits;
};

using CoinDisplayPtr = std::shared_ptr<CoinDisplay>;
