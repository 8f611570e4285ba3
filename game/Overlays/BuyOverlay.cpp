/*
 * Asks the player to confirm a purchase in a window over a dimmed screen, or says that the coins
 * do not suffice. "Yes" grants the item, takes the price, shows the coins moving and then closes;
 * "no" and the back key close directly. Closing shrinks the window, disposes the overlay and only
 * then calls the buyer. The flags _yesPressed and _closing keep these paths from running twice or
 * crossing each other.
 */
#include "Overlays/BuyOverlay.h"
#include "ScreenArea.h"

#include <algorithm>

#include "Globals.h"
#include "Main.h"
#include "RoundsData.h"
#include "utils/LocalCookie.h"
#include "utils/Translations.h"

namespace {

/// The questions on screen, oldest first; each leaves when it is disposed (just before its buyer hears).
std::vector<BuyOverlay*>& openOverlays() {
    // These pointers own nothing, so an overlay has to be taken out before it is destroyed; both
    // dispose() and the destructor see to that.
    static std::vector<BuyOverlay*> overlays;
    return overlays;
}

// Does nothing for an overlay that is no longer listed, so the destructor may call it again after
// dispose().
void forget(BuyOverlay* a_overlay) {
    auto& open = openOverlays();
    open.erase(std::remove(open.begin(), open.end(), a_overlay), open.end());
}

} // namespace

BuyOverlay::BuyOverlay(Callback a_callback, int a_price, const engine::DisplayObjectPtr& a_item,
                       const std::string& a_itemName, bool a_nameIsQuestion)
    : _callback(std::move(a_callback)), _price(a_price) {
    openOverlays().push_back(this);
    setX(static_cast<float>(Globals::leftBorder()));
    _dim = std::make_shared<engine::Quad>(static_cast<float>(Globals::gameWidth),
                                          static_cast<float>(Globals::gameHeight), 0x000000);
    _dim->setAlpha(0.5f);
    addChild(_dim);
    ScreenArea::cover(_dim);

    _window = std::make_shared<Window>(800, 700, "buy");
    _window->setPosition(Globals::gameWidth / 2.0f, 400);
    addChild(_window);
    const engine::Rectangle inner = _window->innerWindowRect();

    _playerCoins = std::make_shared<CoinDisplay>(40, true);
    _playerCoins->setPosition(inner.x + 10, inner.y + 10);
    _window->addChild(_playerCoins);

    if (a_item) {
        const engine::Rectangle own = a_item->getBounds(a_item.get());
        a_item->setPivot(own.x + own.width / 2, own.y + own.height / 2);
        // The item is fitted into 600 by 300 without distortion: one of 300 by 200 gets min(2,
        // 1.5) = 1.5 and shows at 450 by 300. An item without extent keeps its scale, which avoids
        // a division by zero.
        if (own.width > 0 && own.height > 0) a_item->setScale(std::min(600 / own.width, 300 / own.height));
        a_item->setPosition(0, -150);
        _window->addChild(a_item);
    }

    _priceDisplay = std::make_shared<CoinDisplay>(70, true, a_price);
    const engine::Rectangle priceBounds = _priceDisplay->getBounds(_priceDisplay.get());
    _priceDisplay->setPivot(priceBounds.x + priceBounds.width / 2, priceBounds.y + priceBounds.height / 2);
    _priceDisplay->setPosition(0, -20);
    _priceDisplay->spinningCoin()->setMode(SpinningCoin::MODE_STATIC);
    _window->addChild(_priceDisplay);

    // The buttons live inside this overlay's window, so they never outlive it; while one acts, the
    // overlay is kept alive (an action may remove it).
    auto act = [this](void (BuyOverlay::*action)()) {
        return [this, action] {
            auto keep = sharedFromThis();
            (this->*action)();
        };
    };
    // Without rounds data the player counts as having no coins, so any price above zero leads to
    // the refusal.
    const int coins = Globals::roundsData() ? Globals::roundsData()->coins() : 0;
    // Having exactly the price is enough to buy.
    if (coins < a_price) {
        _window->addBasicTextField(Translations::string("notenoughcoins", a_itemName), 150, 100);
        std::vector<Window::Button> buttons;
        if (Globals::roundsData() && Globals::roundsData()->secondsRemainingUntilBobbin() == 0)
            buttons.emplace_back(Translations::string("buy_button_pumkin"), act(&BuyOverlay::onWinPrizes));
        buttons.emplace_back(Translations::string("close"), act(&BuyOverlay::close));
        // disableButtons() walks this count, which differs between the branches: one or two
        // buttons here, two in the question.
        _buttonCount = static_cast<int>(_window->addBasicButtons(buttons).size());
    } else {
        const std::string question =
            a_nameIsQuestion ? a_itemName : Translations::string("purchase", a_itemName, std::to_string(a_price));
        _window->addBasicTextField(question, 150, 100);
        _buttonCount = static_cast<int>(_window
                                            ->addBasicButtons({{Translations::string("no"), act(&BuyOverlay::close)},
                                                               {Translations::string("yes"), act(&BuyOverlay::onYes)}})
                                            .size());
    }

    _window->setScale(0);
    engine::TweenOptions grow;
    grow.transition = "easeOutBack";
    Main::juggler->tween(_window, 0.5, grow).scaleTo(1);
}

BuyOverlay::~BuyOverlay() { forget(this); }

void BuyOverlay::dispose() {
    forget(this);
    engine::Sprite::dispose();
}

bool BuyOverlay::takeBackKey() {
    auto& open = openOverlays();
    if (open.empty()) return false;
    BuyOverlay* newest = open.back();
    // While a purchase or a closing is under way the key is still consumed, so it reaches nothing
    // behind the question.
    if (!newest->_yesPressed && !newest->_closing) {
        auto keep = newest->sharedFromThis();
        newest->close();
    }
    return true;
}

void BuyOverlay::disableButtons() {
    for (int i = 0; i < _buttonCount; ++i) _window->disableButton(i);
}

// Sets _yesPressed but not _closing, because close() has to get through its own guard once the
// coins have arrived.
void BuyOverlay::onYes() {
    if (_yesPressed || _closing) return;
    _yesPressed = true;
    disableButtons();
    {
        // The purchase first: should it fail, nothing is paid.
        LocalCookie::Batch oneWrite;
        if (grant) grant();
        // The balance is read after the grant, so a change of coins made by the grant itself is
        // kept.
        if (RoundsData* rd = Globals::roundsData()) rd->setCoins(rd->coins() - _price);
    }
    success = true;
    // A weak pointer, so the coin animation does not keep the overlay alive; if it is gone by
    // then, nothing is closed.
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    _priceDisplay->transferFrom(
        _playerCoins,
        [weak] {
            if (auto self = std::static_pointer_cast<BuyOverlay>(weak.lock())) self->close();
        },
        1);
}

// Only starts the closing: the overlay stays in the display tree until the shrink ends half a
// second later.
void BuyOverlay::close() {
    if (_closing) return;
    _closing = true;
    disableButtons();
    engine::Juggler& clock = *Main::juggler;
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();

    engine::TweenOptions shrink;
    shrink.transition = "easeInBack";
    shrink.onComplete = [weak] {
        auto self = std::static_pointer_cast<BuyOverlay>(weak.lock());
        if (!self) return;
        // Disposal takes this overlay off the open list before the buyer hears, so a question
        // opened in the callback is not mixed up with this one. `self` keeps the object valid for
        // the call.
        self->removeFromParent(true);
        if (self->_callback) {
            auto callback = self->_callback;
            callback(*self);
        }
    };
    clock.tween(_window, 0.5, std::move(shrink)).scaleTo(0);

    engine::TweenOptions fade;
    fade.transition = "easeIn";
    // The dimming is gone after 0.3 seconds, before the window has finished shrinking.
    clock.tween(_dim, 0.3, fade).fadeTo(0);
}

// Leaves without the shrink of close(): setScene purges Main::juggler, so a tween started here
// would never reach its end. Setting _closing first blocks the other buttons' actions and the back
// key.
void BuyOverlay::onWinPrizes() {
    if (_closing) return;
    _closing = true;
    // Keep the overlay alive until the switch is under way; the buyer is not called back.
    auto self = sharedFromThis();
    removeFromParent(true);
    if (Globals::main) Globals::main->setScene("pachinko");
}
