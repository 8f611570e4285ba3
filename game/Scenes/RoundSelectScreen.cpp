/*
 * Runs a sideways carousel of rounds in which the x of _strip decides where the cards stand, how
 * large they are and what the caption shows. Card i sits at i * 600 on the strip, so x = _maxX - i
 * * 600 brings it to the middle of the screen. Drags, the per-frame glide and the tweens write x
 * through setRoundSpritesPos, which ends in updateScales. A release leads to tweenToNearest, at
 * once or after the glide, and snapTo marks the chosen card. _locked shuts out touches and further
 * choices while a round is being opened or bought.
 */
#include "Scenes/RoundSelectScreen.h"

#include <algorithm>
#include <cmath>

#include "BlurScene.h"
#include "DisplayHelper.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Main.h"
#include "Overlays/BuyOverlay.h"
#include "RoundProgress.h"
#include "Shake.h"
#include "StarParticlePool.h"
#include "engine/core/Log.h"
#include "engine/events/TouchEvent.h"
#include "utils/Translations.h"

RoundSelectScreen::RoundSelectScreen(Main& /*a_main*/) {
    setName("roundselect");
    // The focus is static and outlives the screen: progress picks the starting round while it is
    // still -1, and later visits open on the round last looked at.
    if (lastFocusedRound == -1 && Globals::gameConfig)
        lastFocusedRound = Globals::gameConfig->roundsData->highestRoundComplete();
}

RoundSelectScreen::~RoundSelectScreen() = default;

std::shared_ptr<RoundSelectScreen> RoundSelectScreen::create(Main& a_main) {
    auto screen = std::make_shared<RoundSelectScreen>(a_main);
    // build() calls sharedFromThis(), which needs a shared_ptr that already owns the screen, so
    // this work cannot move into the constructor.
    screen->build();
    return screen;
}

void RoundSelectScreen::build() {
    if (_built) return;
    _built = true;
    GameConfig* config = Globals::gameConfig.get();
    // At least one round, even without a config: _minX then never exceeds _maxX, which std::clamp
    // requires. With 3 rounds and a game width of 1200, _maxX is 600 and _minX is 600 - 2 * 600 =
    // -600.
    _numberOfRounds = config ? std::max(1, config->totalRounds) : 1;
    _maxX = Globals::gameWidth / 2.0;
    _minX = _maxX - (_numberOfRounds - 1) * _spaceBetweenRounds;

    _background = std::make_shared<Background>(Globals::COLOUR1);
    addChild(_background);
    auto picture = addGameMenuScreen();
    picture->setAlpha(0.1f);
    picture->setTouchable(false);
    // Comes after setAlpha, since the mirrored edges copy the picture's alpha at the time of this
    // call.
    fillBesideMenuScreen(*picture);

    _caption = std::make_shared<TextfieldWithFilters>(700, 180, "", "OpenSans", 150, 4);
    _caption->setAutoScale(true);
    _caption->setPivot(350, 90);
    _caption->setPosition(float(Globals::gameWidth) / 2, 90);
    _caption->setTouchable(false);
    addChild(_caption);

    const engine::TextFormat messageFormat = DisplayHelper::textFormat("OpenSans", 30, 0xFFFFFF, true);
    _unlockMessage = engine::TextField::create(700, 160, Translations::string("round_unlock_message"), messageFormat);
    _unlockMessage->setWordWrap(true);
    _unlockMessage->setPivot(350, 80);
    _unlockMessage->setPosition(float(Globals::gameWidth) / 2, 760);
    _unlockMessage->setTouchable(false);
    _unlockMessage->setAlpha(0);
    addChild(_unlockMessage);

    _strip = std::make_shared<engine::Sprite>();
    _strip->setName("strip");
    for (int i = 0; i < _numberOfRounds; ++i) {
        auto card = std::make_shared<Round>(
            i, [this] { showUnlockMessage(); },
            [this](std::function<void()> a_callback, int a_id) { centerRound(std::move(a_callback), a_id); });
        card->setX(float(i * _spaceBetweenRounds));
        card->onPlay = [this](Round& r) { playRound(r); };
        card->onBuy = [this](Round& r) { buyRound(r); };
        _strip->addChild(card);
        _rounds.push_back(card);
    }
    addChild(_strip);
    _strip->setY(450);
    // A focus beyond the last round (every round complete, or a stale value) ends up on the last
    // round through the clamp.
    if (lastFocusedRound < -1 || lastFocusedRound > _numberOfRounds)
        engine::log("RoundSelectScreen - round " + std::to_string(lastFocusedRound) +
                    " is not in the game, showing the nearest round");
    _strip->setX(float(_maxX - _spaceBetweenRounds * std::max(0, lastFocusedRound)));
    // Needs the cards in _rounds and the strip in place. _closest is still -1 here, so this first
    // call fills the caption, which was created empty.
    updateScales();
    tweenToNearest();

    showMute();
    playBackgroundMusic();
    back("menu");
    showCoins();

    RoundsData* progress = Globals::roundsData();
    if (progress && !progress->roundSelectDemoShown()) {
        // Stored before the lesson starts, so that leaving midway never shows it again.
        progress->setRoundSelectDemoShown(true);
        auto self = std::static_pointer_cast<RoundSelectScreen>(sharedFromThis());
        if (self) {
            _dragDemo = std::make_shared<DragDemo>(self);
            addChild(_dragDemo);
            // No enable() yet: touches and the glide stay off until dragDemoEnded() is called.
            return;
        }
    }
    enable();
}

void RoundSelectScreen::dragDemoEnded() {
    if (_dragDemo) {
        _dragDemo->removeFromParent(true);
        _dragDemo.reset();
    }
    enable();
}

void RoundSelectScreen::enable() {
    // A second pair of listeners would move the strip twice per drag event and twice per frame.
    if (_enabled || isDisposed()) return;
    _enabled = true;
    addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onTouch(e); });
    addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event&) { onEnterFrame(); });
}

void RoundSelectScreen::dispose() {
    _rounds.clear();
    _dragDemo.reset();
    Scene::dispose();
}

double RoundSelectScreen::roundSpritesPos() const { return _strip ? _strip->x() : 0; }

void RoundSelectScreen::setRoundSpritesPos(double a_x) {
    if (!_strip) return;
    _strip->setX(float(a_x));
    updateScales();
}

void RoundSelectScreen::updateScales() {
    if (!_strip) return;
    _strip->setX(float(std::clamp<double>(_strip->x(), _minX, _maxX)));
    const double centre = _maxX - _strip->x();
    int closest = -1;
    double smallest = 0;
    for (const RoundPtr& card : _rounds) {
        const double d = std::fabs(card->x() - centre);
        // Full size in the middle, falling evenly to 0.8 at 300 units, half the card spacing: a
        // card 150 units off gets 1 - 0.5 * 0.2 = 0.9.
        card->setScale(float(d > 300 ? 0.8 : 1 - (d / 300) * 0.2));
        // Strictly smaller, so exactly halfway between two cards the earlier one keeps the
        // caption, while tweenToNearest() picks the later one.
        if (closest < 0 || d < smallest) {
            closest = card->id;
            smallest = d;
        }
    }
    if (closest < 0) return;
    if (closest != _closest) {
        _closest = closest;
        _caption->setText(Translations::string("roundcaption", closest + 1));
        lastFocusedRound = closest;
    }
    const double r = smallest / 300;
    // Opacity reaches 0 at r = 1 / 1.2, which is 250 units from the card, so the text is already
    // invisible when the closest card changes at 300.
    _caption->setAlpha(float(std::clamp(1 - r * 1.2, 0.0, 1.0)));
    _caption->setScale(float(0.9 - r / 4));
}

void RoundSelectScreen::tweenToNearest() {
    // An offset of 900 is 1.5 card spacings and gives floor(1.5 + 0.5) = 2, while 899 still gives
    // 1.
    const double offset = _maxX - roundSpritesPos();
    // Halves go to the later round.
    const int index = std::clamp(int(std::floor(offset / _spaceBetweenRounds + 0.5)), 0, _numberOfRounds - 1);
    Main::juggler->tween(std::static_pointer_cast<RoundSelectScreen>(sharedFromThis()), 0.2)
        .animate(&RoundSelectScreen::roundSpritesPos, &RoundSelectScreen::setRoundSpritesPos,
                 _maxX - index * _spaceBetweenRounds);
    snapTo(index);
}

void RoundSelectScreen::snapTo(int a_index) {
    _selectedRound = a_index;
    for (const RoundPtr& card : _rounds) {
        if (card->id == a_index)
            card->startRotating();
        else
            card->stopRotating();
    }
}

void RoundSelectScreen::onTouch(engine::Event& e) {
    auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&e);
    if (!touchEvent || _locked) return;
    // While _dragging is set, onEnterFrame() does nothing, so a touch holds a gliding strip.
    // _speed is kept: when the finger lifts without a drag, the strip glides on, unless
    // centerRound() has zeroed the speed.
    if (auto began = touchEvent->getTouch(this, engine::TouchPhase::Began)) {
        _dragging = true;
        _dragMoved = false;
        _dragStart = {began->globalX(), began->globalY()};
    }
    if (auto moved = touchEvent->getTouch(this, engine::TouchPhase::Moved); moved && _dragging) {
        const double dx = moved->globalX() - _dragStart.x;
        const double dy = moved->globalY() - _dragStart.y;
        if (std::hypot(dx, dy) > Globals::clickDragDistance) {
            // The finger holds the strip: a snap still on its way gives up.
            Main::juggler->removeTweens(weak_from_this());
            _dragMoved = true;
            // The movement of this one event shifts the strip now and, after release, is the
            // distance onEnterFrame() starts from.
            _speed = moved->getMovement(this).x;
            setRoundSpritesPos(roundSpritesPos() + _speed);
        }
    }
    if (touchEvent->getTouch(this, engine::TouchPhase::Ended)) {
        _dragging = false;
        // A finger that came to rest (or last moved only up or down) leaves too little speed to
        // glide: the strip settles on the nearest card at once instead of stopping between two.
        if (_dragMoved && std::fabs(_speed) < SNAP_SPEED) {
            _speed = 0;
            tweenToNearest();
        }
        _dragMoved = false;
    }
}

// A speed of 40 falls below 10 after 28 frames, by when the strip has gone about 610 units if
// neither end stopped it. At an end the clamp holds the strip while the speed runs down, and the
// snap follows after that.
void RoundSelectScreen::onEnterFrame() {
    if (_dragging || _speed == 0) return;
    setRoundSpritesPos(roundSpritesPos() + _speed);
    _speed *= FRICTION;
    if (std::fabs(_speed) < SNAP_SPEED) {
        _speed = 0;
        tweenToNearest();
    }
}

void RoundSelectScreen::centerRound(std::function<void()> a_callback, int a_id) {
    if (_locked) return;
    const int index = std::clamp(a_id, 0, _numberOfRounds - 1);
    // The glide and any running tween are stopped first; otherwise they would go on writing the
    // strip's x against the new tween.
    _speed = 0;
    engine::Juggler& clock = *Main::juggler;
    clock.removeTweens(weak_from_this());
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    clock
        .tween(std::static_pointer_cast<RoundSelectScreen>(sharedFromThis()), 0.3,
               {.transition = "easeInOut",
                .onComplete =
                    [weak, a_callback] {
                        auto self = weak.lock();
                        if (!self || self->isDisposed()) return;
                        if (a_callback) a_callback();
                    }})
        .animate(&RoundSelectScreen::roundSpritesPos, &RoundSelectScreen::setRoundSpritesPos,
                 _maxX - index * _spaceBetweenRounds);
    snapTo(index);
}

void RoundSelectScreen::showUnlockMessage() {
    engine::Juggler& clock = *Main::juggler;
    // A hide still due from an earlier call would cut the repeated message short, and a fade still
    // running would pull against the new one.
    if (_messageHide) clock.removeByID(_messageHide);
    clock.removeTweens(_unlockMessage);
    _unlockMessage->setY(860);
    clock.tween(_unlockMessage, 0.3, {.transition = "easeOut"})
        .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, 740)
        .fadeTo(1);
    Shake::start(0.4);
    std::weak_ptr<engine::TextField> message = _unlockMessage;
    _messageHide = clock.delayCall(
        [message] {
            auto m = message.lock();
            if (!m || m->alpha() < 1) return;
            Main::juggler->tween(m, 0.3, {.transition = "easeIn"})
                .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, 860)
                .fadeTo(0);
        },
        6.0);
}

void RoundSelectScreen::playRound(Round& a_round) {
    if (_locked) return;
    _locked = true;
    _strip->setTouchable(false);
    // Later children are drawn on top: the card rises above its neighbours, then the strip above
    // the rest of the screen, before select() runs. _locked stays set, as the scene change 1.2
    // seconds later ends this screen.
    _strip->setChildIndex(&a_round, _strip->numChildren() - 1);
    setChildIndex(_strip.get(), numChildren() - 1);
    a_round.select();
    const int id = a_round.id;
    Main::juggler->delayCall(
        weak_from_this(),
        [id] {
            if (Globals::main) Globals::main->setScene("progress", id);
        },
        1.2);
}

void RoundSelectScreen::buyRound(Round& a_round) {
    if (_locked || !Globals::gameConfig) return;
    _locked = true;
    const int id = a_round.id;
    BlurScene::blur(*this);
    std::weak_ptr<engine::DisplayObject> weakScreen = weak_from_this();
    std::weak_ptr<engine::DisplayObject> weakRound = a_round.weak_from_this();
    auto overlay = std::make_shared<BuyOverlay>(
        [weakScreen, weakRound, id](BuyOverlay& a_overlay) {
            // The blur is lifted before the checks, so it goes even if the screen no longer
            // exists. _locked is released whether or not the purchase succeeded.
            BlurScene::unBlur();
            auto screen = std::static_pointer_cast<RoundSelectScreen>(weakScreen.lock());
            if (!screen || screen->isDisposed()) return;
            screen->_locked = false;
            if (!a_overlay.success) return;
            if (screen->coins) screen->coins->setValue(Globals::gameConfig->roundsData->coins());
            GoogleAnalytics::trackEvent("Purchase", "Unlock_round", std::to_string(id));
            auto card = std::static_pointer_cast<Round>(weakRound.lock());
            if (!card || card->isDisposed()) return;
            card->unlock();
            for (int i = 0; i < 5; ++i) {
                try {
                    card->addChild(StarParticlePool::getParticle(0, 0));
                } catch (const std::exception& e) {
                    engine::log(std::string("RoundSelectScreen - ") + e.what());
                    break;
                }
            }
        },
        1000 + 100 * id, std::make_shared<RoundProgress>(id), Translations::string("round_store_name", id + 1));
    // Captures the id alone, so recording the unlocked round does not depend on the screen or the
    // card still existing.
    overlay->grant = [id] {
        if (RoundsData* progress = Globals::roundsData()) progress->unlockRound(id);
    };
    if (Globals::main)
        Globals::main->addChild(overlay);
    else
        addChild(overlay);
}
