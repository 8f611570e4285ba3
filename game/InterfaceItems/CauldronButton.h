#pragma once
// The bar tile of the hint, the Cauldron of Wisdom: the cauldron icon with the number of cauldrons
// the player owns over it. Pressing it asks the level for a hint; with none left it offers a pack of
// five for coins. On the first round a "HINT" sign points at it once when the player has found
// nothing for a while.
#include <functional>
#include <memory>

#include "ImageButton.h"
#include "InterfaceItems/InterfaceItem.h"
#include "engine/animation/Juggler.h"
#include "engine/display/TextField.h"

class BuyOverlay;

class CauldronButton : public InterfaceItem {
public:
    /// Price of the five-pack, and how many it holds.
    static constexpr int PACK_PRICE = 2000;
    static constexpr int PACK_SIZE = 5;
    /// Seconds without a find before the sign shows (first round only).
    static constexpr double ATTENTION_DELAY = 20;
    static constexpr double SIGN_TIME = 5;
    /// Height of the sign's arrow, in scene units.
    static constexpr float ARROW_SIZE = 20;

    /// `a_hintStarter` runs on every press (the counter is updated after it).
    explicit CauldronButton(std::function<void()> a_hintStarter = {});
    ~CauldronButton() override;

    /// Stops (false) or resumes (true) the level's timer around the shop; set by the level.
    std::function<void(bool)> timeEnabled;
    /// False once the level is over: no sign then (set by the level; unset means always).
    std::function<bool()> levelInPlay;

    /// Shows the number of cauldrons owned.
    void updateCounter();
    /// Waits the full delay again before the sign may show.
    void resetAttentionTimer();
    /// Offers five cauldrons through the spend-coins question.
    void buy();

    /// The press: the hint starter, then the counter.
    void onPress();

    const ImageButtonPtr& button() const { return _button; }
    const engine::TextFieldPtr& counter() const { return _counter; }
    /// The sign, while it is shown (null before and after).
    engine::DisplayObjectPtr attentionSign() const;
    bool signShown() const { return _signMade; }
    /// The spend-coins question while it is open.
    std::shared_ptr<BuyOverlay> overlay() const { return _overlay.lock(); }

    void dispose() override;

private:
    void onAttention();
    void showSign();
    void onBuyClosed(bool a_success);

    std::function<void()> _hintStarter;
    ImageButtonPtr _button;
    engine::TextFieldPtr _counter;
    engine::TextFieldPtr _counterShadow;
    engine::Juggler::Id _attentionId = 0;
    std::weak_ptr<engine::DisplayObject> _sign;
    std::weak_ptr<BuyOverlay> _overlay;
    bool _signMade = false;
};

using CauldronButtonPtr = std::shared_ptr<CauldronButton>;
