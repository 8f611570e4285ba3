#pragma once
// The spend-coins question that every purchase goes through: a dimmed screen, a window with the
// player's coins, the item's picture, its price and the question. "YES" (once) takes the coins and
// gives what they buy at once, then counts the coins away; "NO"/"CLOSE" close; when the player is
// short of coins and the pumpkin game is ready, "WIN PRIZES" goes straight to it. The buyer's
// callback hears how it ended through `success`.
#include <functional>
#include <memory>
#include <string>

#include "CoinDisplay.h"
#include "Overlays/Window.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"

class BuyOverlay : public engine::Sprite {
public:
    using Callback = std::function<void(BuyOverlay&)>;

    BuyOverlay(Callback a_callback, int a_price, const engine::DisplayObjectPtr& a_item, const std::string& a_itemName,
               bool a_nameIsQuestion = false);
    ~BuyOverlay() override;

    /// The back key (or home button) while a question is up: the newest one not yet answered closes as
    /// "NO" would; one already answered keeps the key until its buyer has been called back, so that
    /// leaving the screen can never take the coins without delivering the purchase. True when an
    /// overlay took the key.
    static bool takeBackKey();

    /// True once the player has confirmed (and paid).
    bool success = false;

    /// What the purchase gives (cauldrons, a round, a pumpkin game, a wallpaper). It runs at "YES", and
    /// whatever it stores goes to disk in the same store write as the payment, so a game killed while
    /// the coins count away keeps both or neither. The buyer's callback then only shows it.
    std::function<void()> grant;

    /// Shrinks the window away, removes and disposes the overlay and calls the buyer back after 0.5 s.
    void close();
    void dispose() override;

    const WindowPtr& window() const { return _window; }
    const CoinDisplayPtr& playerCoins() const { return _playerCoins; }
    const CoinDisplayPtr& priceDisplay() const { return _priceDisplay; }

private:
    void onYes();
    void onWinPrizes();
    void disableButtons();

    Callback _callback;
    int _price;
    int _buttonCount = 0;
    bool _yesPressed = false;
    bool _closing = false;
    engine::QuadPtr _dim;
    WindowPtr _window;
    CoinDisplayPtr _playerCoins;
    CoinDisplayPtr _priceDisplay;
};

using BuyOverlayPtr = std::shared_ptr<BuyOverlay>;
