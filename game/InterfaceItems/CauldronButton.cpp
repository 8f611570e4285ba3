/*
 * Runs three separate flows around one tile. A press calls the hint starter and then refreshes the
 * count. A delayed call on the shared clock may put up a caption with an arrow beside the tile,
 * once in the tile's life. buy() opens an overlay, stops the level's time and blurs the scene, and
 * onBuyClosed() undoes both when the overlay closes. The sign and the overlay live elsewhere in
 * the display tree, so the tile holds them only weakly.
 */
#include "InterfaceItems/CauldronButton.h"

#include <string>

#include "BlurScene.h"
#include "Cauldron.h"
#include "DisplayHelper.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Main.h"
#include "Overlays/BuyOverlay.h"
#include "RoundsData.h"
#include "Scenes/Scene.h"
#include "StarParticlePool.h"
#include "TextfieldWithFilters.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Geometry.h"
#include "utils/Translations.h"

namespace {

/// The level scene the tile sits in, or null.
Scene* sceneOf(engine::DisplayObject& a_tile) {
    for (auto* p = a_tile.parent(); p; p = p->parent())
        if (auto* scene = dynamic_cast<Scene*>(p)) return scene;
    return nullptr;
}

// Climbs to the topmost ancestor; the result is null when the object has no parent.
engine::DisplayObjectContainer* rootOf(engine::DisplayObject& a_object) {
    engine::DisplayObjectContainer* top = nullptr;
    for (auto* p = a_object.parent(); p; p = p->parent()) top = p;
    return top;
}

} // namespace

CauldronButton::CauldronButton(std::function<void()> a_hintStarter) : _hintStarter(std::move(a_hintStarter)) {
    _button = addTileButton("cauldron_icon", [this] { onPress(); });

    const engine::TextFormat format = DisplayHelper::textFormat("OpenSans", 90, Globals::COLOUR1, true);
    // The count in the game's teal over the dark cauldron, lifted off it by a soft dark shadow.
    auto makeCounter = [&](uint32_t a_colour, float a_offset) {
        // The field is 150 by 100 with its pivot in the middle, so at scale 1.5 it covers 225 by
        // 150 units around the tile's centre. It is untouchable so that presses reach the button
        // beneath.
        engine::TextFormat f = format;
        f.color = a_colour;
        auto field = engine::TextField::create(150, 100, "", f);
        field->setAutoScale(true);
        field->setPivot(75, 50);
        field->setPosition(SIZE / 2 + a_offset, SIZE / 2 + a_offset);
        field->setScale(1.5f);
        field->setTouchable(false);
        addChild(field);
        return field;
    };
    // The shadow is added before the count and so lies under it, 8 units right and down.
    _counterShadow = makeCounter(0x000000, 8);
    _counterShadow->setAlpha(0.7f);
    _counter = makeCounter(Globals::COLOUR1, 0);

    updateCounter();
    resetAttentionTimer();
}

CauldronButton::~CauldronButton() {
    // The waiting call captures a bare `this` and must leave the clock before the tile is gone.
    if (_attentionId) Main::juggler->removeByID(_attentionId);
}

void CauldronButton::onPress() {
    // The hint starter may remove the tile, and updateCounter() still needs it afterwards.
    auto keep = sharedFromThis();
    if (_hintStarter) _hintStarter();
    updateCounter();
}

void CauldronButton::updateCounter() {
    const RoundsData* data = Globals::roundsData();
    // Without a player record the tile shows 0.
    const std::string count = std::to_string(data ? data->cauldrons() : 0);
    _counter->setText(count);
    _counterShadow->setText(count);
}

void CauldronButton::resetAttentionTimer() {
    auto& clock = *Main::juggler;
    // Dropping the call still waiting keeps a single one on the clock, so the delay counts from
    // the latest reset.
    if (_attentionId) clock.removeByID(_attentionId);
    // Runs from the constructor too, before anyone holds the tile: the call is taken off the clock
    // by id when the tile goes, and a scene switch drops it with everything else.
    _attentionId = clock.delayCall([this] { onAttention(); }, ATTENTION_DELAY);
}

void CauldronButton::onAttention() {
    // The call has fired, so its id is spent. When one of the checks below turns the sign down,
    // nothing here starts another wait; that takes a new resetAttentionTimer().
    _attentionId = 0;
    if (!Cauldron::available) return; // a hint is running
    if (Globals::currentRound() > 0) return;
    if (_signMade) return;
    // A level already won or lost has nothing left to hint at.
    if (levelInPlay && !levelInPlay()) return;
    showSign();
}

void CauldronButton::showSign() {
    engine::DisplayObjectContainer* scene = sceneOf(*this);
    // Outside a level scene the sign goes on the top of the tile's tree; a tile with no parent
    // shows none, and `_signMade` stays false.
    if (!scene) scene = rootOf(*this);
    if (!scene) return;
    _signMade = true;
    DisplayHelper::SharedStoreScope shared;

    auto sign = std::make_shared<engine::Sprite>();
    sign->setName("cauldron_hint");
    sign->setTouchable(false);
    const engine::TextFormat format = DisplayHelper::textFormat("OpenSans", 20, 0xFFFFFF, true, engine::HAlign::Right);
    auto text = engine::TextField::create(500, 50, Translations::string("game_cauldron_hint"), format);
    text->setAutoScale(true);
    // With the pivot at the right end, half way down, the caption runs leftwards from the sign's
    // origin and ends at the arrow.
    text->setPivot(500, 25);
    sign->addChild(text);
    // The arrow is as tall as the caption's letters, just right of its end, pointing at the tile.
    auto arrow = DisplayHelper::createCenterAddImage("button_play", *sign, 10, 0);
    // A picture 80 units high would get the scale 20 / 80 = 0.25.
    arrow->setScale(ARROW_SIZE / arrow->quadHeight());

    // The sign is a child of the scene, not of the tile, so the point 20 units left of the tile's
    // edge at half height is converted by way of stage coordinates.
    const engine::Point at = scene->globalToLocal(localToGlobal({-20, SIZE / 2}));
    sign->setPosition(at.x, at.y);
    scene->addChild(sign);
    _sign = sign;

    auto& clock = *Main::juggler;
    engine::TweenOptions nudge;
    nudge.transition = engine::Transition::EaseOut;
    // A repeat count of 0 goes on without end; with `reverse` the sign swings 10 units left and
    // back, 0.3 seconds each way.
    nudge.repeatCount = 0;
    nudge.reverse = true;
    clock.tween(sign, 0.3, nudge).animate(&engine::DisplayObject::x, &engine::DisplayObject::setX, at.x - 10);
    clock.delayCall(
        sign,
        [s = std::weak_ptr<engine::Sprite>(sign)] {
            if (auto p = s.lock()) p->removeFromParent(true);
        },
        SIGN_TIME);
}

engine::DisplayObjectPtr CauldronButton::attentionSign() const {
    auto sign = _sign.lock();
    // A sign already taken off its parent counts as gone, even if something still holds it.
    return sign && sign->parent() ? sign : nullptr;
}

void CauldronButton::buy() {
    // One overlay at a time: while the last one is still alive, a further call does nothing.
    if (_overlay.lock()) return;
    DisplayHelper::SharedStoreScope shared;
    auto& clock = *Main::juggler;

    auto picture = std::make_shared<engine::Sprite>();
    DisplayHelper::createCenterAddImage("cauldron_back", *picture);
    auto fire1 = DisplayHelper::createCenterAddImage("fire", *picture, 0, -10, 0.6, 0.6);
    auto fire2 = DisplayHelper::createCenterAddImage("fire", *picture, 0, 0, 0.6, 0.6);
    fire1->setAlpha(0.5f);
    fire2->setAlpha(0.5f);
    DisplayHelper::createCenterAddImage("cauldron", *picture);
    auto five = std::make_shared<TextfieldWithFilters>(10, 10, "5", "", 160, 3);
    five->setAutoSize(engine::AutoSize::Both);
    five->setPosition(80, -110);
    five->setTouchable(false);
    picture->addChild(five);
    // The two flames turn for ever, one each way, at different speeds.
    engine::TweenOptions forever;
    forever.repeatCount = 0;
    clock.tween(fire1, 20, forever)
        .animate(
            &engine::DisplayObject::rotation, [](engine::DisplayObject& o, double v) { o.setRotation(float(v)); },
            2 * engine::PI);
    clock.tween(fire2, 30, forever)
        .animate(
            &engine::DisplayObject::rotation, [](engine::DisplayObject& o, double v) { o.setRotation(float(v)); },
            -2 * engine::PI);

    // The overlay may outlive the tile, so its closing callback holds the tile weakly and, if it
    // is gone, only lifts the blur.
    std::weak_ptr<CauldronButton> weak = std::static_pointer_cast<CauldronButton>(sharedFromThis());
    auto overlay = std::make_shared<BuyOverlay>(
        [weak](BuyOverlay& o) {
            const bool bought = o.success;
            if (auto self = weak.lock())
                self->onBuyClosed(bought);
            else
                BlurScene::unBlur();
        },
        PACK_PRICE, picture, Translations::string("cauldron_store_name"));
    // The pack is added straight to the player's record without touching the tile: 3 cauldrons
    // become 8.
    overlay->grant = [] {
        if (RoundsData* data = Globals::roundsData()) data->setCauldrons(data->cauldrons() + PACK_SIZE);
    };
    _overlay = overlay;
    // Over everything: on the game's root, or on the top of this tile's tree outside the game.
    if (Globals::main)
        Globals::main->addChild(overlay);
    else if (auto* top = rootOf(*this))
        top->addChild(overlay);

    // Whatever stops here is started again in onBuyClosed(), whether or not the pack was bought.
    if (timeEnabled) timeEnabled(false);
    if (auto* scene = sceneOf(*this)) BlurScene::blur(*scene);
}

void CauldronButton::onBuyClosed(bool a_success) {
    BlurScene::unBlur();
    if (a_success) {
        GoogleAnalytics::trackEvent("Purchase", "Cauldron_5_pack");
        updateCounter();
        // One star for each cauldron in the pack, all from the centre of the tile.
        for (int i = 0; i < PACK_SIZE; ++i) addChild(StarParticlePool::getParticle(SIZE / 2, SIZE / 2, 1.5, 1.5));
    }
    if (timeEnabled) timeEnabled(true);
}

void CauldronButton::dispose() {
    if (_attentionId) Main::juggler->removeByID(_attentionId);
    _attentionId = 0;
    // The sign hangs on the scene, so disposing of the tile's own children would leave it
    // standing.
    if (auto sign = _sign.lock()) sign->removeFromParent(true);
    InterfaceItem::dispose();
}
