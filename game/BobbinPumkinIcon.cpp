/*
 * Shows a round button with a countdown that opens the "pachinko" scene when the wait is over and
 * otherwise offers to buy the wait away. The progress data decides which, and it is asked afresh
 * at every press. When the countdown ends, the icon turns opaque and, if asked to, shows a moving
 * sign that later gives way to a pulse. Tweens and delayed calls run on the shared juggler, so
 * dispose has to take them off it.
 */
#include "BobbinPumkinIcon.h"

#include "BlurScene.h"
#include "DisplayHelper.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Main.h"
#include "Overlays/BuyOverlay.h"
#include "RoundsData.h"
#include "engine/animation/Juggler.h"
#include "engine/display/TextField.h"
#include "engine/events/TouchEvent.h"
#include "sound/SoundController.h"
#include "utils/Translations.h"

namespace {

// Without progress data the game counts as playable; otherwise the wait must have reached 0
// seconds.
bool playableNow() {
    RoundsData* progress = Globals::roundsData();
    return !progress || progress->secondsRemainingUntilBobbin() == 0;
}

engine::ImagePtr pictureOfWidth(const std::string& a_texture, float a_width) {
    auto image = DisplayHelper::createAndCenterImage(a_texture);
    image->setWidth(a_width);
    // Setting the width changed only the horizontal scale; copying it keeps the picture's
    // proportions.
    image->setScaleY(image->scaleX());
    return image;
}

} // namespace

BobbinPumkinIcon::BobbinPumkinIcon() {
    setName("bobbinPumkinIcon");

    // A soft shadow, the round plate, and the pumpkin on it.
    auto shadow = DisplayHelper::createAndCenterImage("blast");
    shadow->setWidth(150);
    shadow->setHeight(150);
    shadow->setColor(0x000000);
    shadow->setAlpha(0.3f);
    addChild(shadow);
    auto circle = DisplayHelper::createAndCenterImage("circle");
    circle->setWidth(156);
    circle->setHeight(156);
    addChild(circle);
    addChild(pictureOfWidth("pumpkin_button", 140));

    // The ready callback reaches the icon through a weak reference: a timer never keeps it alive.
    _timer = std::make_shared<BobbinPumpkinTimer>(156 / 2.0, nullptr);
    _timer->setY(0.22f * 156);
    addChild(_timer);

    setAlpha(playableNow() ? 1.0f : WAITING_ALPHA);
    addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onTouch(e); });
    // The callback is set here and not in the constructor, where weak_from_this() would still be
    // empty because no shared pointer owns the icon yet. After dispose the timer is null and
    // nothing is set.
    addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
        if (!_timer) return;
        std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
        _timer->setReadyCallback([weak] {
            if (auto self = std::static_pointer_cast<BobbinPumkinIcon>(weak.lock())) self->onReady();
        });
    });
}

BobbinPumkinIcon::~BobbinPumkinIcon() = default;

// removeSign keeps the pointer after taking the sign off, so only a sign that still has a parent
// counts as showing.
engine::DisplayObjectPtr BobbinPumkinIcon::attentionSign() const {
    return _attentionSign && _attentionSign->parent() ? _attentionSign : nullptr;
}

void BobbinPumkinIcon::onTouch(engine::Event& a_event) {
    auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&a_event);
    if (!touchEvent || !touchEvent->getTouch(this, engine::TouchPhase::Began)) return;
    SoundController::getInstance().playSound("snd_ping");
    if (playableNow()) {
        if (Globals::main) Globals::main->setScene("pachinko");
        return;
    }
    makeOffer();
}

void BobbinPumkinIcon::onReady() {
    if (isDisposed()) return;
    setAlpha(1);
    if (_useAttentionSign) drawAttention();
}

// Before the wait is over this only records the wish, and onReady draws the sign later. Passing
// false leaves a sign that is already up.
void BobbinPumkinIcon::setUseAttentionSign(bool a_value) {
    _useAttentionSign = a_value;
    if (a_value) drawAttention();
}

void BobbinPumkinIcon::drawAttention() {
    // The pointer stays set after the sign has gone, so an icon shows its sign only once.
    if (!playableNow() || _attentionSign || isDisposed()) return;

    _attentionSign = std::make_shared<engine::Sprite>();
    _attentionSign->setName("attentionSign");
    _attentionSign->setTouchable(false);
    const engine::TextFormat format = DisplayHelper::textFormat("OpenSans", 20, 0xFFFFFF, true, engine::HAlign::Right);
    auto text = std::make_shared<engine::TextField>(10.f, 10.f, Translations::string("win_prizes"), format);
    text->setAutoSize(engine::AutoSize::Both);
    // Anchors the text at the middle of its right edge, so it ends at the sign's origin and longer
    // translations grow to the left. The size is read after auto-sizing is switched on, as the
    // field starts at 10 by 10.
    text->setPivot(text->fieldWidth(), text->fieldHeight() / 2);
    text->setTouchable(false);
    _attentionSign->addChild(text);
    auto play = DisplayHelper::createAndCenterImage("button_play");
    // Our play button is drawn large for the pause menu; beside the sign it is a small arrow that
    // just touches the end of the text.
    play->setPosition(10, 0);
    play->setWidth(PLAY_SIGN_WIDTH);
    play->setScaleY(play->scaleX());
    play->setTouchable(false);
    _attentionSign->addChild(play);
    _attentionSign->setPosition(-100, 0);
    addChild(_attentionSign);

    engine::Juggler& clock = *Main::juggler;
    engine::TweenOptions bob;
    bob.transition = "easeOut";
    bob.repeatCount = 0;
    bob.reverse = true;
    // Swings the sign between x -100 and -120 until removeSign or dispose takes the tween off.
    clock.tween(_attentionSign, 0.3, std::move(bob))
        .animate(&engine::DisplayObject::x, &engine::DisplayObject::setX, -120);

    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    // Tied to the icon so that dispose can cancel it through removeDelayedCalls.
    clock.delayCall(
        engine::ClockTarget(weak),
        [weak] {
            if (auto self = std::static_pointer_cast<BobbinPumkinIcon>(weak.lock())) {
                self->removeSign();
                self->startPulse();
            }
        },
        SIGN_SECONDS);
}

void BobbinPumkinIcon::removeSign() {
    if (!_attentionSign) return;
    Main::juggler->removeTweens(_attentionSign);
    _attentionSign->removeFromParent(true);
}

void BobbinPumkinIcon::startPulse() {
    // The flag is not cleared again, so a second call cannot stack another scale tween on the
    // first.
    if (_pulsing || isDisposed()) return;
    _pulsing = true;
    engine::TweenOptions pulse;
    pulse.transition = "easeInOut";
    pulse.repeatCount = 0;
    pulse.reverse = true;
    Main::juggler->tween(std::static_pointer_cast<BobbinPumkinIcon>(sharedFromThis()), 0.5, std::move(pulse))
        .scaleTo(1.1);
}

void BobbinPumkinIcon::makeOffer() {
    // The pumpkin with the same live countdown on it.
    auto item = std::make_shared<engine::Sprite>();
    auto timer = std::make_shared<BobbinPumpkinTimer>(200, nullptr);
    timer->setY(-70);
    item->addChild(pictureOfWidth("pumpkin_button", 600));
    item->addChild(timer);

    // Comes before the overlay is added, and the closing callback lifts it first, whether or not
    // the purchase succeeded, so the scene is clear again before any scene change.
    BlurScene::blur();
    auto overlay = std::make_shared<BuyOverlay>(
        [](BuyOverlay& a_overlay) {
            BlurScene::unBlur();
            if (!a_overlay.success) return;
            GoogleAnalytics::trackEvent("Purchase", "Pumpkin_game");
            if (Globals::main) Globals::main->setScene("pachinko");
        },
        OFFER_PRICE, item, Translations::string("bobbin_pumkin_store_description", std::to_string(OFFER_PRICE)));
    overlay->setName("pumpkinOffer");
    overlay->grant = [] {
        if (RoundsData* progress = Globals::roundsData()) progress->buyBobbinPumpkin();
    };
    // When the wait runs out while the offer is open, it closes by itself and spends nothing.
    std::weak_ptr<engine::DisplayObject> weakOverlay = overlay->weak_from_this();
    // The timer sits inside the item handed to the overlay, so a strong pointer here could make
    // the two keep each other alive.
    timer->setReadyCallback([weakOverlay] {
        if (auto o = std::static_pointer_cast<BuyOverlay>(weakOverlay.lock())) o->close();
    });
    if (Globals::main)
        Globals::main->addChild(overlay);
    else if (engine::DisplayObjectContainer* p = parent())
        p->addChild(overlay);
}

void BobbinPumkinIcon::dispose() {
    if (_attentionSign) Main::juggler->removeTweens(_attentionSign);
    // Stops the pulse, and the next line the pending switch from sign to pulse, before the base
    // class tears the icon down.
    Main::juggler->removeTweens(weak_from_this());
    Main::juggler->removeDelayedCalls(weak_from_this());
    _timer.reset();
    engine::Sprite::dispose();
}
