/*
 * Builds the level grid of one round and, when the level just won finished that round, plays a
 * timed celebration over it. The constructor lays out the whole screen first and only then chooses
 * between plain background music and the celebration, which dims the grid built before it. From
 * there the shared juggler drives everything: two lines slide in, a fanfare sounds, stars fly and
 * the music follows. Touches on the backdrop count only while celebrating, and the first one that
 * misses the corner controls switches to the round carousel.
 */
#include "Scenes/RoundProgressScreen.h"

#include "BobbinPumkinIcon.h"
#include "Globals.h"
#include "ImageButton.h"
#include "InterfaceItems/InterfaceItem.h"
#include "Main.h"
#include "Scenes/RoundSelectScreen.h"
#include "StarParticlePool.h"
#include "engine/core/Log.h"
#include "engine/events/TouchEvent.h"
#include "engine/runtime/Random.h"
#include "sound/SoundController.h"
#include "utils/Translations.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The pivot sits in the middle, so positions given to the line are its centre and the 1.5 scale
// grows it evenly: a 700 wide line covers 1050.
std::shared_ptr<TextfieldWithFilters> makeLine(int a_width, int a_height, const std::string& a_text, double a_size) {
    auto line = std::make_shared<TextfieldWithFilters>(a_width, a_height, a_text, "OpenSans", a_size, 4);
    line->setAutoScale(true);
    line->setPivot(float(a_width) / 2, float(a_height) / 2);
    line->setScale(1.5f);
    line->setTouchable(false);
    return line;
}

} // namespace

// Any negative round falls back to the last one shown. Rounds count from 0, so with 10 rounds in
// total index 9 is the last, and its caption reads 10.
RoundProgressScreen::RoundProgressScreen(Main& /*a_main*/, int a_round)
    : _round(RoundProgress::clampRound(a_round < 0 ? _lastRoundShown : a_round, "RoundProgressScreen")) {
    setName("progress");
    _lastRoundShown = _round;
    GameConfig* config = Globals::gameConfig.get();
    _isLastRound = config && _round + 1 == config->totalRounds;

    _background = std::make_shared<Background>(Globals::COLOUR1);
    addChild(_background);
    // Heard on the screen itself: a touch on the backdrop may land on a flying star or a line first.
    addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onBackdropTouch(e); });
    auto picture = addGameMenuScreen();
    picture->setAlpha(0.1f);
    picture->setTouchable(false);
    fillBesideMenuScreen(*picture);

    // The pumpkin game's icon joins this holder; the holder keeps its place in the layout.
    _pumpkinIconHolder = std::make_shared<engine::Sprite>();
    _pumpkinIconHolder->setName("pumpkinIcon");
    _pumpkinIconHolder->setPosition(float(Globals::gameWidth - 110), float(Globals::gameHeight - 110));
    addChild(_pumpkinIconHolder);

    _caption = std::make_shared<TextfieldWithFilters>(1024, 160, Translations::string("roundprogress", _round + 1),
                                                      "OpenSans", 135, 4);
    _caption->setAutoScale(true);
    _caption->setPivot(512, 80);
    _caption->setPosition(float(Globals::gameWidth) / 2, 150);
    _caption->setTouchable(false);
    addChild(_caption);

    _grid = std::make_shared<RoundProgress>(_round, Globals::isWallpaperPromoAvailable);
    _grid->setPosition(float(Globals::gameWidth) / 2, 400);
    // One tap on a level is enough: the whole screen then stops taking touches, so a second tap
    // can't choose another.
    _grid->onLevelTapped = [this] { setTouchable(false); };
    addChild(_grid);

    showCoins();
    showMute();
    back("menu");

    RoundsData* progress = Globals::roundsData();
    auto pumpkin = std::make_shared<BobbinPumkinIcon>();
    _pumpkinIconHolder->addChild(pumpkin);
    if (progress && progress->isCurrentRoundComplete() && Globals::justCompletedLevel) {
        roundComplete();
    } else {
        playBackgroundMusic();
        // The round's own celebration has the stage to itself.
        pumpkin->setUseAttentionSign(true);
    }
    // Cleared on both paths, so opening the screen again without a new win doesn't repeat the
    // celebration.
    Globals::justCompletedLevel = false;
}

RoundProgressScreen::~RoundProgressScreen() = default;

void RoundProgressScreen::dispose() {
    _alive.reset();
    // This also drops the fanfare sound, the one delayed call here that isn't tied to the token.
    Main::juggler->purge();
    Scene::dispose();
}

void RoundProgressScreen::roundComplete() {
    _celebrating = true;
    _grid->setTouchable(false);
    _grid->setAlpha(0.8f);
    engine::Juggler& clock = *Main::juggler;

    _line1 = makeLine(700, 70, Translations::string("roundcomplete1"), 60);
    // Starts below the stage and slides up to 580 between 1.5 and 2.0 seconds; the second line
    // follows 0.2 seconds later.
    _line1->setPosition(float(Globals::gameWidth) / 2, 1000);
    addChild(_line1);
    clock.tween(_line1, 0.5, {.transition = "easeOut", .delay = 1.5})
        .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, 580);

    std::string second;
    // The last round is tested first, so the lock of a round past the end is never asked for. If
    // the next round is already open, the second line stays empty.
    if (_isLastRound) {
        second = Translations::string("roundcomplete3");
    } else if (Globals::gameConfig->roundsData->isRoundLocked(_round + 1)) {
        second = Translations::string("roundcomplete2");
    }
    _line2 = makeLine(600, 70, second, 45);
    _line2->setPosition(float(Globals::gameWidth) / 2, 1000);
    addChild(_line2);
    clock.tween(_line2, 0.5, {.transition = "easeOut", .delay = 1.7})
        .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, 650);

    clock.delayCall([] { SoundController::getInstance().playSound("snd_short_fanfare"); }, 1.5);
    // This runs while the screen is being made, before anything holds it: the calls hang on the
    // screen's own token instead.
    clock.delayCall(
        std::weak_ptr<void>(_alive), [this] { launchFanfare(); }, 1.7);
    clock.delayCall(
        std::weak_ptr<void>(_alive), [this] { playBackgroundMusic(); }, 4.0);
}

void RoundProgressScreen::launchFanfare() {
    // 99 rockets from the bottom edge, one after another at random intervals of up to 0.01 s.
    engine::Juggler& clock = *Main::juggler;
    std::weak_ptr<void> self = _alive;
    double at = 0;
    for (int i = 0; i < 99; ++i) {
        // Delays add up, so the last star starts after about half a second on average and always
        // before 0.99.
        at += engine::randomUnit() * 0.01;
        clock.delayCall(
            self,
            [this] {
                const double x = engine::randomUnit() * Globals::gameWidth;
                const double life = 0.8 + engine::randomUnit();
                const double distance = 1 + engine::randomUnit() * 4;
                // A star that can't be had is logged and skipped; the others still fly.
                try {
                    addChild(StarParticlePool::getParticle(x, Globals::gameHeight, life, distance, -kPi / 2));
                } catch (const std::exception& e) { engine::log(std::string("RoundProgressScreen - ") + e.what()); }
            },
            at);
    }
}

void RoundProgressScreen::onBackdropTouch(engine::Event& e) {
    if (!_celebrating || _leaving) return;
    auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&e);
    if (!touchEvent || !touchEvent->getTouch(this, engine::TouchPhase::Began)) return;
    // The corner buttons keep their own meaning.
    for (auto* target = dynamic_cast<engine::DisplayObject*>(e.target()); target && target != this;
         target = target->parent()) {
        if (dynamic_cast<ImageButton*>(target) || dynamic_cast<InterfaceItem*>(target) ||
            target == _pumpkinIconHolder.get())
            return;
    }
    // Set before the switch, so further touches can't request the scene twice.
    _leaving = true;
    RoundSelectScreen::lastFocusedRound = Globals::gameConfig->roundsData->highestRoundComplete();
    if (Globals::main) Globals::main->setScene("roundselect");
}
