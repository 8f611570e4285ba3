#include "Scenes/Prizes/Prizes.h"
#include "ScreenArea.h"

#include <algorithm>
#include <cmath>

#include "CoinDisplay.h"
#include "DisplayHelper.h"
#include "GameConfig.h"
#include "Globals.h"
#include "Main.h"
#include "RoundProgress.h"
#include "RoundsData.h"
#include "ShakeObject.h"
#include "sound/SoundController.h"
#include "utils/Translations.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/display/Quad.h"
#include "engine/events/TouchEvent.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Random.h"

namespace {

constexpr const char* GIFT_ATLAS = "prizes/gifts.xml";
constexpr const char* GIFT_PICTURE = "prizes/gifts.png";
constexpr float GIFT_COLUMN_PITCH = 200;
constexpr float GIFT_ROW_PITCH = 220;

/// Points the display helpers at the shared store while the card borrows its pictures.
class SharedStoreScope {
public:
    SharedStoreScope() : _saved(DisplayHelper::assetManager) {
        if (Globals::assets) DisplayHelper::assetManager = Globals::assets;
    }
    ~SharedStoreScope() { DisplayHelper::assetManager = _saved; }
    SharedStoreScope(const SharedStoreScope&) = delete;
    SharedStoreScope& operator=(const SharedStoreScope&) = delete;

private:
    std::shared_ptr<engine::AssetManager> _saved;
};

/// A centred picture of the shared store scaled to a height, or null (one log line) when it is missing.
engine::ImagePtr sharedPicture(const std::string& a_texture) {
    if (!DisplayHelper::getTexture(a_texture)) {
        engine::log("Prizes: the shared store has no \"" + a_texture + "\" picture for the prize card.");
        return nullptr;
    }
    auto picture = DisplayHelper::createAndCenterImage(a_texture);
    picture->setTouchable(false); // the card's pictures never stand in the way of its button
    return picture;
}

} // namespace

std::vector<engine::TexturePtr> Prizes::frameSet(const engine::AssetManager& a_store, const std::string& a_prefix) {
    std::vector<engine::TexturePtr> frames;
    for (const std::string& name : a_store.getTextureNames(a_prefix)) {
        const std::string rest = name.substr(a_prefix.size());
        if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            continue;
        frames.push_back(a_store.getTexture(name));
    }
    return frames;
}

namespace {

/// One of the card's captions; like its pictures it takes no touches.
engine::TextFieldPtr addCardText(Window& a_card, const std::string& a_text, double a_height, double a_y) {
    auto field = a_card.addBasicTextField(a_text, a_height, a_y);
    field->setTouchable(false);
    // One line, shrunk to fit, so a long caption never runs down over the picture.
    field->setWordWrap(false);
    return field;
}

/// Puts a picture on the card beneath its captions and its button (right over the card's panel).
void addCardPicture(Window& a_card, const engine::DisplayObjectPtr& a_picture) {
    a_card.addChildAt(a_picture, std::min(2, a_card.numChildren()));
}

void scaleToHeight(engine::DisplayObject& a_object, float a_height) {
    const float h = a_object.height();
    if (h > 0) a_object.setScale(a_object.scaleX() * a_height / h);
}

} // namespace

const std::vector<std::string>& Prizes::fullPrizeBag() {
    static const std::vector<std::string> bag = {"round",  "coins",    "coins",    "coins",  "bobbin",
                                                 "bobbin", "cauldron", "cauldron", "nothing"};
    return bag;
}

const std::vector<int>& Prizes::coinBag() {
    static const std::vector<int> bag = {50, 100, 100, 100, 500};
    return bag;
}

std::vector<std::string> Prizes::prizeBag(bool a_bobbinPlayable, int a_nextRound, int a_levelsDone) {
    std::vector<std::string> bag = fullPrizeBag();
    if (a_bobbinPlayable) std::erase(bag, std::string("bobbin"));
    if (a_nextRound == -1 || a_levelsDone == 0) std::erase(bag, std::string("round"));
    return bag;
}

std::vector<std::string> Prizes::prizeBag() {
    RoundsData* data = Globals::roundsData();
    if (!data) return prizeBag(false, -1, 0);
    return prizeBag(data->secondsRemainingUntilBobbin() == 0, data->nextRoundToUnlock(), data->totalLevelsDone());
}

Prizes::Prizes() {
    setName("prizes");
    _assets = std::make_shared<engine::AssetManager>();
    assets = _assets;
    DisplayHelper::assetManager = _assets;
    if (prizesLeft <= 0) {
        // Nothing is owed (the picks were forfeited or all claimed): no free prize, and the music
        // of the screen the player comes back to plays on.
        leave("Prizes: no prizes left to pick; back to the previous scene.");
        return;
    }
    // Half an atlas is no atlas: load the pair only when both files are there.
    const bool hasAtlas = engine::packageFileExists(GIFT_ATLAS);
    const bool hasPicture = engine::packageFileExists(GIFT_PICTURE);
    if (!hasAtlas || !hasPicture) {
        leave(std::string("Prizes: the prize atlas is missing (") + (hasAtlas ? GIFT_PICTURE : GIFT_ATLAS) +
              "); back to the previous scene.");
        return;
    }
    _assets->enqueue(GIFT_ATLAS);
    _assets->enqueue(GIFT_PICTURE);
    // The store belongs to this scene and stops calling back when the scene purges it.
    _assets->loadQueue([this](double a_ratio) { onLoadProgress(a_ratio); });
    startDrumRoll();
}

void Prizes::startDrumRoll() {
    SoundController& sound = SoundController::getInstance();
    sound.stopGroupSounds("all", 0);
    sound.playSound("snd_drumroll1", 0, -1, 1000);
}

void Prizes::leave(const std::string& a_line) {
    if (_leaving) return;
    _leaving = true;
    if (!a_line.empty()) engine::log(a_line);
    // Never switch from inside the scene maker or the loader's callback: wait for the next frame.
    // The shared clock is purged at every switch, so the call dies with this scene.
    Main::juggler->delayCall(
        [] {
            if (Globals::main) Globals::main->setScene(Globals::main->previousScene);
        },
        0);
}

void Prizes::onLoadProgress(double a_ratio) {
    if (a_ratio < 1 || _built || _leaving) return;
    const auto giftFrames = frameSet(*_assets, "gift");
    const auto flickerFrames = frameSet(*_assets, "flicker");
    if (giftFrames.empty() || flickerFrames.empty()) {
        leave(std::string("Prizes: the prize atlas has no \"") + (giftFrames.empty() ? "gift" : "flicker") +
              "\" frames; back to the previous scene.");
        return;
    }
    buildScreen(giftFrames, flickerFrames);
}

void Prizes::buildScreen(const std::vector<engine::TexturePtr>& a_giftFrames,
                         const std::vector<engine::TexturePtr>& a_flickerFrames) {
    _built = true;
    // The tiles cover 1400 × 800, centred on the screen and drawn a little larger so that the
    // drifting layers never bare an edge of the screen.
    _background = std::make_shared<FlickerBackground>(a_flickerFrames);
    _background->setPivot(FlickerBackground::COLUMNS * FlickerBackground::PITCH / 2,
                          FlickerBackground::ROWS * FlickerBackground::PITCH / 2);
    // On a screen of another shape the tiles grow until they cover the whole screen, the margins
    // around the stage included (with room for the layers' drift of up to 30 units).
    const engine::Rectangle screen = ScreenArea::rect();
    const float coverWidth = FlickerBackground::COLUMNS * FlickerBackground::PITCH - 60;
    const float coverHeight = FlickerBackground::ROWS * FlickerBackground::PITCH - 60;
    _background->setPosition(screen.x + screen.width / 2, screen.y + screen.height / 2);
    _background->setScale(std::max({1.08f, screen.width / coverWidth, screen.height / coverHeight}));
    addChild(_background);
    ScreenArea::paintInMargins(_background);

    _prizesSprite = std::make_shared<engine::Sprite>();
    _prizesSprite->setName("giftholder");
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            auto gift = std::make_shared<engine::MovieClip>(a_giftFrames, 24);
            gift->setName("gift" + std::to_string(3 * c + r));
            gift->setLoop(false);
            gift->pause();
            gift->setPivot(gift->quadWidth() / 2, gift->quadHeight());
            gift->setPosition(GIFT_COLUMN_PITCH * static_cast<float>(c) + gift->quadWidth() / 2,
                              GIFT_ROW_PITCH * static_cast<float>(r) + gift->quadHeight());
            _prizesSprite->addChild(gift);
            _allGifts.push_back(gift);
            _prizes->push_back(gift);
        }
    }
    _prizesSprite->addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onGiftTouch(e); });

    const int width = static_cast<int>(std::lround(_prizesSprite->width()));
    {
        auto heading = std::make_shared<TextfieldWithFilters>(width, 80, Translations::string("pick_prize"), "", 90, 1);
        heading->setName("heading");
        heading->setAutoScale(true);
        heading->setTouchable(false);
        // The gifts' bows reach up to the top of their frames: both captions stand clear above them.
        heading->setY(-95);
        _prizesSprite->addChildAt(heading, 0);

        _countText = std::make_shared<TextfieldWithFilters>(width, 45, "", "", 45, 2);
        _countText->setName("countText");
        _countText->setAutoScale(true);
        _countText->setTouchable(false);
        _countText->setY(-15);
        _prizesSprite->addChildAt(_countText, 0);
    }
    const engine::Rectangle b = _prizesSprite->bounds();
    _prizesSprite->setPivot(b.x + b.width / 2, b.y + b.height / 2);
    updateCountText();

    // A margin on both sides keeps the outer gifts off the window's white frame.
    _mainWindow = std::make_shared<Window>(width + 2 * (Window::BORDER_WIDTH + 15), 840, "mainwindow");
    _mainWindow->setPosition(static_cast<float>(Globals::gameWidth) / 2, 400);
    addChildAt(_mainWindow, getChildIndex(_background.get()) + 1);

    _light1 = LimeLight::create(_prizes, 0);
    _light2 = LimeLight::create(_prizes, M_PI);
    for (const auto& light : {_light1, _light2}) {
        if (!light) continue;
        _prizesSprite->addChild(light);
        light->start();
    }
    _mainWindow->addChild(_prizesSprite);

    auto menuPicture = addGameMenuScreen();
    menuPicture->setAlpha(0.5f);
    menuPicture->setTouchable(false);
    setChildIndex(menuPicture.get(), 0);
    mirrorMenuPicture(*menuPicture);

    back(Action([this] { onBack(); }));
}

void Prizes::mirrorMenuPicture(engine::Image& a_picture) {
    // The menu picture has its house on the right, so behind the centred gift window the faded
    // house showed on one side only. The picture's right half keeps its place and its mirror image
    // fills the left half; the seam lies behind the window, and the two sides match.
    const float centre = static_cast<float>(Globals::gameWidth) / 2;
    const float left = a_picture.x(), width = a_picture.width(), height = a_picture.height();
    const float half = left + width - centre;
    if (width <= 0 || half <= 0) return;
    const float u0 = (centre - left) / width;
    a_picture.setTexCoords(0, {u0, 0});
    a_picture.setTexCoords(1, {1, 0});
    a_picture.setTexCoords(2, {u0, 1});
    a_picture.setTexCoords(3, {1, 1});
    a_picture.setWidth(half);
    a_picture.setX(centre);

    auto mirror = std::make_shared<engine::Image>(a_picture.texture());
    mirror->setTexCoords(0, {1, 0});
    mirror->setTexCoords(1, {u0, 0});
    mirror->setTexCoords(2, {1, 1});
    mirror->setTexCoords(3, {u0, 1});
    mirror->setWidth(half);
    mirror->setHeight(height);
    mirror->setPosition(centre - half, a_picture.y());
    mirror->setAlpha(a_picture.alpha());
    mirror->setTouchable(false);
    addChildAt(mirror, 0);
}

void Prizes::updateCountText() {
    if (!_countText) return;
    if (prizesLeft <= 1) {
        _countText->setVisible(false);
        return;
    }
    _countText->setText(Translations::string("pick_prize_sub", prizesLeft - 1));
    _countText->setVisible(true);
}

void Prizes::onGiftTouch(engine::Event& a_event) {
    auto& touchEvent = static_cast<engine::TouchEvent&>(a_event);
    const engine::TouchPtr touch = touchEvent.getTouch(_prizesSprite.get(), engine::TouchPhase::Began);
    if (!touch || _prizeChosen || _leaving) return;
    engine::DisplayObject* target = touch->target();
    const auto it = std::find_if(_prizes->begin(), _prizes->end(),
                                 [target](const engine::MovieClipPtr& gift) { return gift.get() == target; });
    if (it == _prizes->end()) return;
    chooseGift(*it);
}

void Prizes::chooseGift(engine::MovieClipPtr a_gift) {
    // Held by value: the list entry it came from goes below.
    _prizeChosen = true;
    const ShakeObject shake(a_gift, 1.5, 5, 0.1); // runs on by itself until it ends
    if (_light1) _light1->stopAt(*a_gift);
    if (_light2) _light2->stopAt(*a_gift);
    std::erase(*_prizes, a_gift);

    std::weak_ptr<engine::MovieClip> weakGift = a_gift;
    Main::juggler->delayCall(
        engine::ClockTarget(weak_from_this()),
        [this, weakGift] {
            if (auto gift = weakGift.lock()) openGift(gift);
        },
        2.0);
}

void Prizes::openGift(const engine::MovieClipPtr& a_gift) {
    const auto& juggler = Main::juggler;
    juggler->add(std::weak_ptr<engine::Animatable>(a_gift));
    a_gift->play();
    juggler->delayCall(
        [] {
            SoundController& sound = SoundController::getInstance();
            sound.stopSound("snd_drumroll1", 100);
            sound.playSound("snd_drumroll2", 1, -1, 100);
        },
        0.5);
    std::weak_ptr<engine::MovieClip> weakGift = a_gift;
    juggler->delayCall(
        engine::ClockTarget(weak_from_this()),
        [this, weakGift] {
            if (auto gift = weakGift.lock()) pullOutPrize(gift);
        },
        1.5);
}

void Prizes::pullOutPrize(const engine::MovieClipPtr& a_gift) {
    auto holder = std::make_shared<engine::Sprite>();
    holder->setName("prizewindow");
    auto clip = std::make_shared<engine::Quad>(400, 250);
    clip->setPosition(-200, -200);
    holder->setMask(clip);
    holder->setPosition(a_gift->x(), a_gift->y() - a_gift->height() + 75);
    _prizesSprite->addChild(holder);
    _holder = holder;

    auto card = std::make_shared<Window>(600, 300, "innerprizewindow", Globals::COLOUR2);
    card->setScale(0.18f);
    card->setY(70);
    holder->addChild(card);
    fillPrize(*card);

    const auto& juggler = Main::juggler;
    std::weak_ptr<engine::Sprite> weakHolder = holder;
    std::weak_ptr<Window> weakCard = card;
    juggler
        ->tween(card, 0.5,
                {.transition = "easeOutBack",
                 .onComplete =
                     [this, weakHolder, weakCard] {
                         auto holder = weakHolder.lock();
                         auto card = weakCard.lock();
                         // Claimed while still rising: the screen has moved on already.
                         if (!holder || !card || isDisposed() || holder != _holder) return;
                         holder->setMask(nullptr);
                         DisplayHelper::changeParent(holder, *this);
                         const auto& juggler = Main::juggler;
                         juggler->tween(holder, 0.5, {.transition = "easeOutBack"})
                             .moveTo(static_cast<double>(Globals::gameWidth) / 2, 400);
                         juggler->tween(card, 0.5, {.transition = "easeOutBack"}).scaleTo(1);
                         juggler->tween(_mainWindow, 0.5, {.transition = "easeOut", .delay = 0.5})
                             .animate(&engine::DisplayObject::scaleX, &engine::DisplayObject::setScaleX, 0);
                     }})
        .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, 0);
}

void Prizes::fillPrize(Window& a_card) {
    const std::vector<std::string> bag = prizeBag();
    RoundsData* data = Globals::roundsData();
    const int nextRound = data ? data->nextRoundToUnlock() : -1;

    std::weak_ptr<engine::Sprite> weakHolder = _holder;
    a_card.addBasicButtons({{Translations::string("claim"), [this, weakHolder] { claim(weakHolder); }}});

    _prizeKind = drawFrom(bag, engine::randomUnit());
    _prizeCoins = 0;
    SharedStoreScope shared;
    if (_prizeKind == "coins") {
        _prizeCoins = drawFrom(coinBag(), engine::randomUnit());
        addCardText(a_card, Translations::string("you_won"), 150, -90)->setFontSize(60);
        auto coins = std::make_shared<CoinDisplay>(50, true, _prizeCoins);
        if (coins->backgroundQuad) coins->backgroundQuad->setColor(0xFFFFFF);
        coins->setTouchable(false);
        const engine::Rectangle b = coins->bounds();
        coins->setPosition(-b.x - b.width / 2, -30 - b.y - b.height / 2);
        addCardPicture(a_card, coins);
        if (data) data->setCoins(data->coins() + _prizeCoins);
    } else if (_prizeKind == "round") {
        auto grid = std::make_shared<RoundProgress>(nextRound);
        grid->setName("roundgrid");
        grid->setScale(0.5f);
        // A picture of the round, not a way into its levels.
        grid->setTouchable(false);
        addCardPicture(a_card, grid);
        addCardText(a_card, Translations::string("unlock_round", nextRound + 1), 150, -90);
        if (data) data->unlockRound(nextRound);
    } else if (_prizeKind == "bobbin") {
        if (auto pumpkin = sharedPicture("pumpkin_button")) {
            // Sized like the card's other pictures: the button art is drawn large.
            scaleToHeight(*pumpkin, 115);
            pumpkin->setPosition(0, -10);
            addCardPicture(a_card, pumpkin);
        }
        addCardText(a_card, Translations::string("unlock_bobbin"), 80, -80);
        if (data) data->buyBobbinPumpkin();
    } else if (_prizeKind == "cauldron") {
        auto back = sharedPicture("cauldron_back");
        auto front = sharedPicture("cauldron");
        if (back && front) {
            auto pair = std::make_shared<engine::Sprite>();
            pair->addChild(back);
            pair->addChild(front);
            pair->setTouchable(false);
            scaleToHeight(*pair, 115);
            pair->setY(-10);
            addCardPicture(a_card, pair);
        }
        addCardText(a_card, Translations::string("unlock_cauldron"), 90, -80);
        if (data) data->setCauldrons(data->cauldrons() + 1);
    } else {
        if (auto bones = sharedPicture("bones")) {
            scaleToHeight(*bones, 115);
            bones->setY(-15);
            addCardPicture(a_card, bones);
        }
        addCardText(a_card, Translations::string("unlock_nothing"), 90, -100);
    }
}

void Prizes::claim(const std::weak_ptr<engine::Sprite>& a_holder) {
    auto holder = a_holder.lock();
    // A second press while the button's animation runs claims nothing more.
    if (!holder || holder != _holder || _leaving) return;
    _holder.reset();
    --prizesLeft;

    const auto& juggler = Main::juggler;
    std::weak_ptr<engine::Sprite> weakHolder = holder;
    juggler
        ->tween(holder, 0.5,
                {.transition = "easeIn",
                 .onComplete =
                     [weakHolder] {
                         if (auto h = weakHolder.lock()) h->removeFromParent(true);
                     }})
        .scaleTo(0.8);
    if (auto card = std::dynamic_pointer_cast<Window>(holder->getChildByName("innerprizewindow")))
        card->disableButton(0);

    if (Globals::main && prizesLeft <= 0) {
        Globals::main->setScene(Globals::main->previousScene);
        return;
    }
    if (Globals::main && _prizes->size() < 2) {
        // The lights need two gifts to roam between: nine fresh ones for the picks still owed.
        Globals::main->setScene("prizes");
        return;
    }
    // A fold still waiting for its turn (a claim during the card's growth) must not win.
    juggler->removeTweens(_mainWindow);
    juggler->tween(_mainWindow, 0.5, {.transition = "easeOut"})
        .animate(&engine::DisplayObject::scaleX, &engine::DisplayObject::setScaleX, 1);
    if (_light1) _light1->start();
    if (_light2) _light2->start();
    _prizeChosen = false;
    _prizeKind.clear();
    _prizeCoins = 0;
    updateCountText();
    startDrumRoll();
}

void Prizes::onBack() {
    prizesLeft = 0;
    if (Globals::main) Globals::main->setScene("menu");
}

Prizes::~Prizes() {
    if (_assets) _assets->purgeQueue();
}

void Prizes::dispose() {
    if (isDisposed()) return;
    SoundController::getInstance().stopSound("snd_drumroll1", 100);
    removeChildren(0, -1, true);
    _light1.reset();
    _light2.reset();
    _holder.reset();
    _prizes->clear();
    _allGifts.clear();
    if (_assets) {
        _assets->purge();
        if (assets == _assets) assets.reset();
        if (DisplayHelper::assetManager == _assets) DisplayHelper::assetManager = Globals::assets;
        _assets.reset();
    }
    Scene::dispose();
}
