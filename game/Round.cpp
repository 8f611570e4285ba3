/*
 * Builds a round's card from the stored progress, turns its ring of thumbnails frame by frame and
 * plays the closing animation. The shared juggler drives advanceTime once the card has been added
 * to a parent, and dispose takes it off again. A tap on the middle button hands a callback to the
 * carousel instead of acting at once; play, buy or lock message is settled at the tap. After
 * select the frame step does nothing more, so the tweens alone move the thumbnails.
 */
#include "Round.h"

#include <cmath>

#include "DisplayHelper.h"
#include "Globals.h"
#include "Main.h"
#include "StarParticlePool.h"
#include "engine/core/Log.h"
#include "engine/events/Event.h"
#include "sound/SoundController.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
} // namespace

// The ring starts at -90 degrees, which puts the first thumbnail at the top because y grows
// downwards. Without a progress record the card counts as open and not for sale.
Round::Round(int a_id, LockButton a_onLockButton, CenterRound a_onCenterRound)
    : id(a_id), _onLockButton(std::move(a_onLockButton)), _onCenterRound(std::move(a_onCenterRound)), _a(-kPi / 2) {
    setName("round" + std::to_string(a_id));
    RoundsData* progress = Globals::roundsData();
    _isLocked = progress && progress->isRoundLocked(a_id);
    _isForSale = progress && progress->isRoundForSale(a_id);

    // A picture that cannot be made costs only the blast: the error is logged and the rest of the
    // card is still built.
    try {
        auto blast = DisplayHelper::createCenterAddImage("blast", *this, 0, 0, 2.7, 2.7);
        blast->setAlpha(0.5f);
        blast->setTouchable(false);
    } catch (const std::exception& e) { engine::log(std::string("Round - ") + e.what()); }

    if (Globals::gameConfig) {
        for (int level : Globals::gameConfig->getLevelsInRound(a_id)) {
            auto icon = std::make_shared<LevelIcon>(level);
            if (progress && progress->isLevelDone(level)) icon->done(true);
            addChild(icon);
            _thumbnails.push_back(icon);
        }
    }
    placeThumbnails();
    buildButton();

    // The shared clock holds the card weakly; it joins once something holds the card.
    addEventListener(engine::Event::ADDED, [this](engine::Event& e) {
        // An event that comes from a child is ignored, and a nonzero id means the card is already
        // on the clock, so adding it again does not register it twice.
        if (e.target() != this || _clockId) return;
        if (auto self = std::dynamic_pointer_cast<Round>(sharedFromThis()))
            _clockId = Main::juggler->add(std::weak_ptr<engine::Animatable>(self));
    });
}

Round::~Round() = default;

void Round::dispose() {
    if (_clockId) {
        Main::juggler->removeByID(_clockId);
        _clockId = 0;
    }
    // Dropping the callbacks releases whatever they captured, and a tap that still arrives finds
    // no _onCenterRound and returns.
    onPlay = nullptr;
    onBuy = nullptr;
    _onLockButton = nullptr;
    _onCenterRound = nullptr;
    engine::Sprite::dispose();
}

// Runs at construction and again from unlock, so the old button is taken away first. The coin
// hangs from that button, so only the reference to it has to be dropped here.
void Round::buildButton() {
    if (_button) _button->removeFromParent(true);
    if (_coin) _coin.reset();
    const bool locked = _isLocked;
    _button = std::make_shared<ImageButton>(locked ? "lock" : "play2", [this] { onButton(); });
    _button->setScale(locked ? 1.2f : 1.6f);
    _button->setName("centerButton");
    addChild(_button);
    if (locked && _isForSale && _button->image) {
        _coin = std::make_shared<SpinningCoin>(SpinningCoin::MODE_SPINNING);
        _coin->setScale(0.7f);
        // At the lock's upper right; the button's own scale applies to the coin as well.
        _coin->setPosition(_button->image->width() / 3, -_button->image->height() / 3);
        _button->addChild(_coin);
    }
}

void Round::onButton() {
    if (_selected || !_onCenterRound) return;
    // The carousel may run the callback after the card is gone, so it holds the card weakly.
    // onPlay and onBuy are looked up only when it runs.
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    std::function<void()> then;
    if (!_isLocked) {
        then = [weak] {
            auto self = std::static_pointer_cast<Round>(weak.lock());
            if (self && self->onPlay) self->onPlay(*self);
        };
    } else if (_isForSale) {
        then = [weak] {
            auto self = std::static_pointer_cast<Round>(weak.lock());
            if (self && self->onBuy) self->onBuy(*self);
        };
    } else {
        then = [weak] {
            auto self = std::static_pointer_cast<Round>(weak.lock());
            if (self && self->_onLockButton) self->_onLockButton();
        };
    }
    _onCenterRound(then, id);
}

// Changes this card only; the stored progress is not touched here.
void Round::unlock() {
    _isLocked = false;
    _isForSale = false;
    buildButton();
}

void Round::startRotating() {
    if (_isLocked) return;
    _rotating = true;
}

void Round::stopRotating() { _rotating = false; }

void Round::placeThumbnails() {
    const size_t n = _thumbnails.size();
    for (size_t k = 0; k < n; ++k) {
        // Spreads the n thumbnails evenly over the circle: four of them at the starting angle sit
        // at the top, right, bottom and left. With none the loop does not run, so there is no
        // division by zero.
        const double angle = _a + double(k) * kTwoPi / double(n);
        _thumbnails[k]->setPosition(float(std::cos(angle) * _radius), float(std::sin(angle) * _radius));
    }
}

void Round::advanceTime(double a_seconds) {
    if (_selected || isDisposed()) return;
    if (_rotating) {
        // Speed climbs from 0 to 1 radian per second and radius from 170 to 200, both within half
        // a second.
        _rotatingSpeed = std::min(MAX_SPEED, _rotatingSpeed + 2 * a_seconds);
        _radius = std::min(MAX_RADIUS, _radius + 60 * a_seconds);
    } else {
        // The ring shrinks at half the rate it grew, taking a full second from 200 to 170, while
        // it coasts to a stop.
        _radius = std::max(START_RADIUS, _radius - 30 * a_seconds);
        if (_rotatingSpeed > 0) {
            _rotatingSpeed -= a_seconds;
            // This also catches a step that went below zero, so the ring does not turn backwards:
            // 0.3 less a 0.5 second frame gives -0.2, which becomes 0.
            if (_rotatingSpeed < 0.1) _rotatingSpeed = 0;
        }
    }
    _a += _rotatingSpeed * a_seconds;
    if (_a > kTwoPi) _a -= kTwoPi;
    placeThumbnails();
}

void Round::select() {
    // Set before the tweens start, because advanceTime would otherwise put the thumbnails back on
    // the ring in each frame.
    _selected = true;
    engine::Juggler& clock = *Main::juggler;
    for (const LevelIconPtr& thumb : _thumbnails) {
        std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
        clock
            .tween(thumb, 0.5,
                   {.transition = "easeIn",
                    .onComplete =
                        [weak] {
                            // The card can be disposed during the half-second flight. This block
                            // runs once per thumbnail, so five levels ask for five blasts and
                            // fifty star particles.
                            auto self = std::static_pointer_cast<Round>(weak.lock());
                            if (!self || self->isDisposed()) return;
                            engine::Juggler& c = *Main::juggler;
                            try {
                                auto blast = DisplayHelper::createCenterAddImage("blast", *self, 0, 0, 0, 0);
                                blast->setTint(0x000000);
                                blast->setTouchable(false);
                                c.tween(blast, 0.3, {.transition = "easeIn", .delay = 0.3}).scaleTo(15);
                            } catch (const std::exception& e) { engine::log(std::string("Round - ") + e.what()); }
                            // Held back by the same 0.3 seconds as the blast, so that sound and
                            // picture start together.
                            c.delayCall([] { SoundController::getInstance().playSound("snd_woosh", 1, 0.5); }, 0.3);
                            for (int i = 0; i < 10; ++i) {
                                try {
                                    self->addChild(StarParticlePool::getParticle(0, 0));
                                } catch (const std::exception& e) {
                                    engine::log(std::string("Round - ") + e.what());
                                    break;
                                }
                            }
                        }})
            .moveTo(0, 0)
            .scaleTo(0);
    }
    if (_button) clock.tween(_button, 0.4, {.transition = "easeOut"}).scaleTo(0).rotateTo(3);
}
