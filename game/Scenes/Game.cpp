/*
 * Runs a level as a chain of steps in which each one hands over by callback: create() asks for the
 * picture, onSceneLoaded() builds the copies and time bar, the titles lead to startLevel(), and
 * judged taps or the timer lead to win() or gameOver(), which share endLevel(). Three flags steer
 * it: _locked keeps taps from being judged, _ended lets the first result stand, and _disposed
 * turns late callbacks into nothing. Callbacks that wait on a clock or on titles hold a weak
 * pointer, so they never keep a level alive. The pause menu can open at any step, even before the
 * copies exist, so it saves the locks and timer state and puts them back on closing.
 */
#include "Scenes/Game.h"

#include <algorithm>
#include <cmath>

#include "AdWrapper.h"
#include "Background.h"
#include "Cauldron.h"
#include "CoinDisplay.h"
#include "GameConfig.h"
#include "GameTitles.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Main.h"
#include "RoundsData.h"
#include "SceneData.h"
#include "Shake.h"
#include "StarParticlePool.h"
#include "TextfieldWithFilters.h"
#include "ThreeDeeView.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/display/Image.h"
#include "engine/events/TouchEvent.h"
#include "engine/render/filters/ColorMatrixFilter.h"
#include "engine/runtime/Timers.h"
#include "level/DifferenceGenerator.h"
#include "level/HintStarter.h"
#include "level/TapJudge.h"
#include "sound/SoundController.h"
#include "utils/Translations.h"

namespace {

void playSound(const std::string& a_id, double a_volume = -1) {
    SoundController::getInstance().playSound(a_id, 1, a_volume);
}

} // namespace

// The wiring that needs a weak pointer is done here and not in the constructor, because the
// shared_ptr that owns the level exists only after make_shared has returned.
std::shared_ptr<Game> Game::create(Main& a_main) {
    auto game = std::make_shared<Game>(a_main);
    // The picture loads on workers and calls back on a later frame; a level left before then
    // ignores it.
    std::weak_ptr<Game> weak = game;
    // The cauldron tile may outlive the level for a moment (its shop closes later): it reaches the
    // level only while that level still exists and is the one on screen.
    if (auto cauldron = game->cauldronButton()) {
        cauldron->timeEnabled = [weak](bool a_on) {
            if (auto g = weak.lock(); g && Globals::game == g.get()) g->setTimeEnabled(a_on);
        };
        // True from construction until the level is won or lost, so also during loading, titles
        // and pause; it does not tell whether the timer is running.
        cauldron->levelInPlay = [weak] {
            auto g = weak.lock();
            return g && Globals::game == g.get() && !g->_ended;
        };
    }
    // Scenes and levels are numbered apart, and the configuration maps one to the other. Without a
    // configuration, scene 0 is loaded.
    const int scene = Globals::gameConfig ? Globals::gameConfig->getSceneIdForLevel(game->_level) : 0;
    SceneData::loadLevel(scene, [weak] {
        // A live pointer is not enough: something may still hold the level after dispose(), and
        // building copies then would fill a scene that has already been emptied.
        if (auto g = weak.lock(); g && !g->_disposed) g->onSceneLoaded();
    });
    return game;
}

// Sets up all that does not depend on the picture: the modes, the tiles, the hint and the title
// runners. The copies, the layout and the time bar stay null or empty until onSceneLoaded(), so
// whatever can run earlier, such as the pause menu, has to test for them.
Game::Game(Main& a_main) : _main(a_main) {
    setName("game");
    // A plain pointer that owns nothing. The latest level built takes it over, which is why
    // dispose() and the destructor clear it only when it still points at this level.
    Globals::game = this;
    _level = Globals::currentLevel;
    GameConfig* config = Globals::gameConfig.get();
    // Without a configuration the level counts as round 0 of 20 and keeps all four special modes
    // off.
    _round = config ? config->getRoundForLevel(_level) : 0;
    _parameters = LevelParameters::forRound(_round, config ? config->totalRounds : 20, Globals::isHardMode());
    _difficulty = _parameters.difficulty;
    _targetDifferences = _parameters.target;
    if (config) {
        _mirrored = config->isMirrorLevel(_level);
        _blackAndWhite = config->isBlackAndWhiteLevel(_level);
        _timed = config->isTimedLevel(_level);
        _snow = config->isSnowLevel(_level);
    }

    // The bar's tiles, in bar order (the fillers go in after the counter once the layout is known).
    _itemsLeft = std::make_shared<ItemsLeft>();
    _itemsLeft->setName("itemsLeft");
    HintStarter::Level hintLevel;
    hintLevel.locked = [this] { return _locked; };
    hintLevel.ended = [this] { return _ended; };
    hintLevel.setTimeEnabled = [this](bool a_on) { setTimeEnabled(a_on); };
    // The lambda returns its own copy of the list as it stands at the call, so a later find does
    // not change what the hint received.
    hintLevel.unfoundDifferences = [this] { return _items; };
    hintLevel.scene = this;
    _hint = std::make_shared<HintStarter>(std::move(hintLevel));
    auto cauldron = std::make_shared<CauldronButton>(_hint->starter());
    _hint->setButton(cauldron);
    // Kept as a plain bar tile so that it fits the list in layOut(); cauldronButton() casts it
    // back when the button's own functions are needed.
    _cauldronTile = cauldron;
    _cauldronTile->setName("cauldronButton");
    _mute = std::make_shared<Mute>();
    _mute->setName("mute");
    _pause = std::make_shared<Pause>([this] { onPause(); });
    _pause->setName("pause");

    // The back key takes the same route as a tap on the pause tile, so both toggle one paused
    // state and end up in onPause().
    back(Action([this] { _pause->onClick(); }), false);
    playBackgroundMusic();
    Cauldron::available = true;

    // The titles stand over the gap between the copies, where the time bar is.
    runOpeningTitles = [](Game& a_game, std::function<void()> a_done) {
        auto t = std::make_shared<GameTitles>(std::move(a_done));
        a_game.addChild(t);
        // Kept so that the pause menu can hide the opening titles and show them again;
        // startLevel() lets go of them.
        a_game.titles = t;
        // Reads the time bar's position, so this runner must not be called before onSceneLoaded()
        // has made the bar.
        t->normalStart(a_game._timer->x(), a_game._targetDifferences, a_game._blackAndWhite, a_game._mirrored,
                       a_game._timed);
    };
    runWinTitles = [](Game& a_game, std::function<void()> a_done) {
        auto t = std::make_shared<GameTitles>(std::move(a_done));
        a_game.addChild(t);
        t->win(1, a_game._timer);
    };
    runLoseTitles = [](Game& a_game, std::function<void()> a_done) {
        auto t = std::make_shared<GameTitles>(std::move(a_done));
        a_game.addChild(t);
        t->lose(1, a_game._timer);
    };
}

Game::~Game() {
    // By now a newer level may have registered itself, and clearing without the test would wipe
    // out its entry.
    if (Globals::game == this) Globals::game = nullptr;
}

// Works only once a shared_ptr owns the level, so it must not be called from the constructor.
std::shared_ptr<Game> Game::self() { return std::static_pointer_cast<Game>(sharedFromThis()); }

// The order matters: the copies must exist before they can be measured, layOut() needs their size,
// and the time bar is placed from the layout. Both early returns leave _ready false and go to the
// progress screen without counting the level as played.
void Game::onSceneLoaded() {
    buildPanels();
    if (!_panel1 || _panel1->panelWidth <= 0 || _panel1->panelHeight <= 0) {
        engine::log("Game: scene " + std::to_string(SceneData::level) + " has no picture; the level cannot be played");
        goToProgress();
        return;
    }
    // With no differences the target would drop to 0, and no find could ever come to trigger the
    // win.
    if (_generatedDifferences == 0) {
        engine::log("Game: scene " + std::to_string(SceneData::level) +
                    " has no findable items; the level cannot be played");
        goToProgress();
        return;
    }
    layOut();

    // The time bar stands in the gap between the copies.
    const engine::Rectangle area(_layout.timerX, 0, _spaceBetweenPanels, _layout.timerHeight);
    // Made only now because its place and height come from the layout; until then setTimeEnabled()
    // and the pause menu find it null and skip it.
    _timer = std::make_shared<Time>(area, _timed);
    _timer->setName("timer");
    addChild(_timer);

    _background = std::make_shared<Background>(Globals::COLOUR1_DARK);
    _background->setX(static_cast<float>(Globals::leftBorder()));
    if (_background->bg) _background->bg->setBlendMode(engine::BlendMode::None);
    _background->setTouchable(false);
    // Index 0 puts it behind the copies, the bar and the time bar, which were added before it.
    addChildAt(_background, 0);

    applyModes();
    // Paused while the picture was loading: the level comes up paused, exactly as if it had been
    // paused now (copies and time bar hidden, sheets held, the menu above everything).
    if (_resumeButton) {
        // pauseMenu() found no copies or time bar to lock and hide, so both calls are repeated now
        // that they exist. Its buttons joined the scene before the copies did and would lie
        // beneath them, hence the move to the top.
        setSheetsLocked(true);
        showPlayfield(false);
        for (auto* button : {_resumeButton.get(), _exitButton.get()}) setChildIndex(button, numChildren() - 1);
    }
    _ready = true;
    engine::emitEvent({{"ev", "level_ready"}, {"level", _level}});

    std::weak_ptr<Game> weak = self();
    Main::juggler->delayCall(
        [weak] {
            auto g = weak.lock();
            if (!g || g->_disposed) return;
            RoundsData* record = Globals::roundsData();
            // Depends on levels won, not levels played: a loss marks no level as done, so a player
            // who loses the first level gets the demonstration again. Without a record the titles
            // start straight away.
            if (record && record->totalLevelsDone() == 0) {
                g->_zoomDemo = std::make_unique<ZoomDemo>(g->_panel1, [weak] {
                    if (auto game = weak.lock(); game && !game->_disposed) game->startTitles();
                });
                // The caption stands on the second copy: on a mirrored level it is written in
                // mirror writing, so that it reads right once the copy has turned.
                if (g->_mirrored && g->_zoomDemo->caption())
                    g->_zoomDemo->caption()->setScaleX(-g->_zoomDemo->caption()->scaleX());
            } else {
                g->startTitles();
            }
        },
        1.0);
}

// Differences are generated first, while the pictures still hold all their items, and the rest is
// thinned out afterwards. The foreground is brought forward once both have finished, and the hint
// then receives the finished copies.
void Game::buildPanels() {
    _panel1 = std::make_shared<Panel>(true);
    _panel1->setName("panel1");
    _panel2 = std::make_shared<Panel>(false);
    _panel2->setName("panel2");

    _items = DifferenceGenerator::generate(*_panel1, *_panel2, _parameters.generated);
    // More differences may be generated than the target asks for. With 8 generated and a target of
    // 5, the fifth find wins and three stay unfound; with 3 generated and a target of 5, the
    // target drops to 3.
    _generatedDifferences = static_cast<int>(_items.size());
    // A scene that cannot offer enough distinct items still plays, with the differences it has.
    if (_generatedDifferences < _targetDifferences) _targetDifferences = _generatedDifferences;
    _foundDifferences = 0;
    _itemsLeft->update(_foundDifferences, _targetDifferences);

    DifferenceGenerator::declutter(*_panel1, *_panel2, _parameters.declutterShare);
    _panel1->moveForegroundToFront();
    _panel2->moveForegroundToFront();
    _hint->setPanels(_panel1, _panel2);
}

// Computes the layout from the unscaled picture size and the number of real tiles, then applies it
// to the copies and the bar. It needs buildPanels() to have run and sets the values that the time
// bar is placed by.
void Game::layOut() {
    const std::vector<InterfaceItemPtr> tiles = {_itemsLeft, _cauldronTile, _mute, _pause};
    _layout = LevelLayout::compute(_panel1->panelWidth, _panel1->panelHeight, Globals::gameWidth, Globals::gameHeight,
                                   Globals::leftBorder(), Globals::rightBorder(), static_cast<int>(tiles.size()));
    _isColumnLayout = _layout.isColumn;
    _panelWidth = _layout.panelWidth;

    for (auto* panel : {_panel1.get(), _panel2.get()}) {
        panel->setScale(_layout.scale);
        panel->setY(0);
    }
    _panel1->setX(_layout.panel1X);
    _panel2->setX(_layout.panel2X);

    // The bar: the counter, the fillers, then the cauldron, sound and pause tiles.
    std::vector<InterfaceItemPtr> barItems = {_itemsLeft};
    // With four tiles and two fillers the bar reads counter, filler, filler, cauldron, sound,
    // pause.
    for (int i = 0; i < _layout.fillers(static_cast<int>(tiles.size())); ++i) {
        auto filler = std::make_shared<InterfaceItem>();
        filler->setTouchable(false);
        // An ornament on the empty tiles, where the interface sheet has one.
        if (engine::TexturePtr ornament = Globals::assets ? Globals::assets->getTexture("bar_filler") : nullptr) {
            auto image = std::make_shared<engine::Image>(ornament);
            image->setSize(InterfaceItem::SIZE, InterfaceItem::SIZE);
            filler->addChild(image);
        }
        barItems.push_back(filler);
    }
    // Starts at the second tile because the counter already stands at the head of the list.
    barItems.insert(barItems.end(), tiles.begin() + 1, tiles.end());

    _bar = std::make_shared<engine::Sprite>();
    _bar->setName("bar");
    const float size = _layout.itemSize;
    for (size_t i = 0; i < barItems.size(); ++i) {
        auto& item = barItems[i];
        // Tiles are drawn SIZE units wide, so this factor makes each one exactly itemSize wide,
        // the same step that spaces them along the bar.
        item->setScale(size / InterfaceItem::SIZE);
        if (_isColumnLayout)
            item->setPosition(0, size * i);
        else
            item->setPosition(size * i, 0);
        _bar->addChild(item);
    }
    // A row is centred on barX: six tiles of 100 units give a pivot of 300. A column keeps its
    // pivot, so there barX is where the tiles' own x of 0 falls.
    if (!_isColumnLayout) _bar->setPivotX(size * barItems.size() / 2);
    _bar->setPosition(_layout.barX, _layout.barY);

    addChild(_panel1);
    addChild(_panel2);
    addChild(_bar);
    // Each copy is given the other's inner sheet, and only after both have their scale, position
    // and parent.
    _panel1->finalPositionSet(_panel2->innerPanel());
    _panel2->finalPositionSet(_panel1->innerPanel());
}

// Black and white changes only the first copy and mirroring only the second, so the two differ in
// look on such levels; snow goes on both.
void Game::applyModes() {
    if (_blackAndWhite) _panel1->desaturate(1);
    if (_mirrored) _panel2->mirror(1);
    if (_snow) {
        _panel1->snow();
        _panel2->snow();
    }
}

// The level starts only when the runner calls back. A runner that drops the callback leaves taps
// locked and the timer unstarted; with no runner set, the level starts at once.
void Game::startTitles() {
    std::weak_ptr<Game> weak = self();
    auto done = [weak] {
        if (auto g = weak.lock(); g && !g->_disposed) g->startLevel();
    };
    if (runOpeningTitles)
        runOpeningTitles(*this, done);
    else
        done();
}

void Game::startLevel() {
    // Makes a repeated callback from the titles harmless: the time is not set back and the touch
    // listener is not added twice.
    if (_started || _ended) return;
    _started = true;
    titles.reset();
    std::weak_ptr<Game> weak = self();
    _timer->start(LEVEL_TIME, [weak] {
        if (auto g = weak.lock(); g && !g->_disposed) g->gameOver();
    });
    // Opened during the titles, the pause menu gives the level its start back when it closes.
    if (isPaused()) {
        // These are the values closePauseMenu() will restore: taps judged, timer running, sheets
        // free to move. The timer has been started just above and is stopped again, so that
        // resume() can carry it on.
        _lockedBeforePause = false;
        _timerRanBeforePause = true;
        _sheetsLockedBeforePause = false;
        _timer->stop();
    } else {
        _locked = false;
        setSheetsLocked(false);
    }
    engine::emitEvent({{"ev", "level_started"}, {"level", _level}});
    if (!_touchListening) {
        _touchListening = true;
        addEventListener(engine::Event::TOUCH,
                         [this](engine::Event& a_event) { onTouch(static_cast<engine::TouchEvent&>(a_event)); });
    }
}

void Game::setSheetsLocked(bool a_locked) {
    for (auto* panel : {_panel1.get(), _panel2.get()})
        if (panel) panel->innerPanel()->setLocked(a_locked);
}

// Stopping is obeyed at once, but a request to resume is dropped before the start, after the end
// and while paused; it is not remembered for later.
void Game::setTimeEnabled(bool a_enabled) {
    if (!_timer) return;
    if (!a_enabled)
        _timer->stop();
    else if (_started && !_ended && !isPaused())
        _timer->resume();
}

std::shared_ptr<Panel> Game::panelOf(const engine::DisplayObject& a_image) const {
    // Compares the direct parent only, so an image nested deeper or already taken off its sheet
    // belongs to neither copy.
    if (_panel1 && a_image.parent() == _panel1->innerPanel().get()) return _panel1;
    if (_panel2 && a_image.parent() == _panel2->innerPanel().get()) return _panel2;
    return nullptr;
}

void Game::onTouch(engine::TouchEvent& a_event) {
    if (_locked) return;
    if (auto began = a_event.getTouch(this, engine::TouchPhase::Began))
        _touchBegan = {began->globalX(), began->globalY()};
    auto ended = a_event.getTouch(this, engine::TouchPhase::Ended);
    if (!ended) return;
    // Measures the straight line from start to end, not the path: 6 units across and 8 down count
    // as 10. A distance equal to the limit is still a tap.
    const float dx = ended->globalX() - _touchBegan.x, dy = ended->globalY() - _touchBegan.y;
    // A finger that travelled was dragging or pinching the picture.
    if (std::hypot(dx, dy) > Globals::clickDragDistance) return;
    judgeTap({ended->globalX(), ended->globalY()});
}

void Game::judgeTap(engine::Point a_stagePoint) {
    // Tested again because judgeTap() can be called directly, without passing through onTouch().
    if (_locked || !_panel1 || !_panel2) return;
    for (auto* panel : {_panel1.get(), _panel2.get()}) {
        // A tap outside both areas, on the bar or in the gap, matches neither copy and costs
        // nothing.
        if (panel->innerPanel()->lockRect().contains(a_stagePoint.x, a_stagePoint.y)) {
            judgeOn(*panel, a_stagePoint);
            return;
        }
    }
}

// Tries three outcomes in order: a find, a repeat on an item just found, and only then a mistake.
// The order keeps a real find from being swallowed by a recent one close to it.
void Game::judgeOn(Panel& a_panel, engine::Point a_stagePoint) {
    // In the copy's own units, so a mirrored copy counts where the item is seen, and the margin does
    // not grow with the zoom.
    const engine::Point pos = a_panel.globalToLocal(a_stagePoint);
    const engine::Point sheetPos = a_panel.innerPanel()->globalToLocal(a_stagePoint);
    // Only the position goes in, not which copy was tapped, so the same spot counts on either
    // copy, the one showing the item or the one lacking it.
    const int index = TapJudge::hit(_items, pos, TAP_MARGIN, [this](const engine::Image& a_image) {
        return static_cast<const engine::DisplayObject*>(panelOf(a_image).get());
    });
    if (index >= 0) {
        auto image = _items[index];
        // Taken off the list before the find is handled, so the item cannot be found twice and is
        // no longer among the unfound ones when win() runs.
        _items.erase(_items.begin() + index);
        _recentFinds.push_back({image, engine::runtimeMs()});
        guessCorrect(image);
        return;
    }
    // A quick second tap of a double tap lands where the item just was: it is neither a find nor a
    // mistake.
    const int64_t now = engine::runtimeMs();
    // A find made at 5000 ms still shields its spot at 6000 and is dropped from 6001 on.
    std::erase_if(_recentFinds, [now](const RecentFind& a_find) { return now - a_find.ms > DOUBLE_TAP_MS; });
    std::vector<engine::ImagePtr> recent;
    for (const RecentFind& find : _recentFinds) recent.push_back(find.image);
    if (TapJudge::hit(recent, pos, TAP_MARGIN, [this](const engine::Image& a_image) {
            return static_cast<const engine::DisplayObject*>(panelOf(a_image).get());
        }) >= 0) {
        engine::emitEvent({{"ev", "tap_ignored"}, {"panel", &a_panel == _panel1.get() ? 1 : 2}});
        return;
    }
    // The mark uses the inner sheet's units, while the hit test above used those of the copy
    // around it.
    guessWrong(a_panel, sheetPos);
}

void Game::guessCorrect(const engine::ImagePtr& a_image) {
    // The item's centre serves for both copies, since they share one coordinate system inside;
    // this is what puts the mark at the matching place in the copy that lacks the item.
    const float cx = a_image->x() + a_image->width() / 2, cy = a_image->y() + a_image->height() / 2;
    // A sixth of the picture's own width: a picture 600 units wide gets marks of 100.
    const float markWidth = _panel1->panelWidth / 6;
    _panel1->addCircle(cx, cy, markWidth);
    _panel2->addCircle(cx, cy, markWidth);

    // The found item flashes white, then fades until both pictures agree.
    auto white = std::make_shared<engine::ColorMatrixFilter>();
    white->adjustBrightness(1);
    a_image->setFilter(white);
    // The fade waits one second and lasts one more, so the item is gone two seconds after the
    // find.
    Main::juggler->tween(a_image, 1.0, {.delay = 1.0}).fadeTo(0);

    ++_foundDifferences;
    _itemsLeft->update(_foundDifferences, _targetDifferences);
    engine::emitEvent({{"ev", "find"}, {"name", a_image->name()}, {"found", _foundDifferences}});
    if (_foundDifferences >= _targetDifferences) win();

    if (_timed) {
        // The bonus never lifts the time above the maximum: if that is 60, then 45 becomes 55, but
        // 55 becomes 60.
        _timer->setTime(std::min(_timer->time() + FIND_BONUS_TIME, _timer->maxTime()));
        std::weak_ptr<Game> weak = self();
        const float x = _timer->x();
        // Twenty stars climb the time bar from the bottom edge in steps of a twentieth of the
        // screen height, the first after 0.3 seconds and the last after 0.68.
        for (int i = 0; i < 20; ++i) {
            const float y = Globals::gameHeight - i * Globals::gameHeight / 20.0f;
            Main::juggler->delayCall(
                [weak, x, y] {
                    auto g = weak.lock();
                    // The pool is tested when the star is due, not when it is scheduled, because
                    // it may have been emptied in between.
                    if (!g || g->_disposed || StarParticlePool::particles().empty()) return;
                    g->addChild(StarParticlePool::getParticle(x, y));
                },
                0.3 + 0.02 * i);
        }
    }
    playSound("snd_great");
    if (auto button = cauldronButton()) button->resetAttentionTimer();
}

void Game::guessWrong(Panel& a_panel, engine::Point a_sheetPoint) {
    playSound("snd_wrong");
    Shake::start(0.5);
    a_panel.addErrorCircle(a_sheetPoint);
    engine::emitEvent({{"ev", "wrong_tap"}, {"panel", &a_panel == _panel1.get() ? 1 : 2}});
    // The result is not clamped here: with 4 seconds left, setTime() receives −6. Nothing in this
    // function ends the level; a loss comes only through the callback given to the timer in
    // startLevel().
    _timer->setTime(_timer->time() - WRONG_TAP_PENALTY);
}

void Game::win() {
    // Whichever of win() and gameOver() comes first decides the level; the other then returns
    // without recording anything.
    if (_ended) return;
    _ended = _won = true;
    _timer->stop();
    // The saved lock is set too, since closing a pause menu opened before or after this point
    // would otherwise bring back an unlocked state.
    _locked = _lockedBeforePause = true;
    GoogleAnalytics::trackEvent("LevelEnd", "win", "level " + std::to_string(_level));
    if (RoundsData* record = Globals::roundsData()) {
        // Must be asked before the level is marked as done, or the answer would be yes each time.
        // Winning a level again therefore does not raise the flag.
        if (!record->isLevelDone(_level)) Globals::justCompletedLevel = true;
        record->setLevelAsDone(_level);
    }
    _panel1->addBlocks();
    _panel2->addBlocks();
    std::weak_ptr<Game> weak = self();
    auto done = [weak] {
        if (auto g = weak.lock(); g && !g->_disposed) g->endLevel();
    };
    if (runWinTitles)
        runWinTitles(*this, done);
    else
        done();
    _panel1->innerPanel()->resetZoom(1);
    _panel2->innerPanel()->resetZoom(1);
}

// Mirrors win() but leaves the player's record of done levels untouched.
void Game::gameOver() {
    if (_ended) return;
    _ended = true;
    GoogleAnalytics::trackEvent("LevelEnd", "lose", "level " + std::to_string(_level));
    _timer->stop();
    _locked = _lockedBeforePause = true;
    std::weak_ptr<Game> weak = self();
    auto done = [weak] {
        if (auto g = weak.lock(); g && !g->_disposed) g->endLevel();
    };
    if (runLoseTitles)
        runLoseTitles(*this, done);
    else
        done();
}

void Game::endLevel() {
    RoundsData* record = Globals::roundsData();
    if (record) {
        // Wins and losses both count as played. The count is raised before the report below, so
        // the reported number includes this level.
        record->setTotalLevelsPlayed(record->totalLevelsPlayed() + 1);
        GoogleAnalytics::trackEvent("CoinsPerLevelsPlayed", "levels " + std::to_string(record->totalLevelsPlayed()),
                                    std::to_string(record->coins()));
    }
    std::weak_ptr<Game> weak = self();
    Main::juggler->delayCall(
        [weak] {
            auto g = weak.lock();
            if (!g || g->_disposed) return;
            if (SceneData::hasMap)
                g->openThreeDeeView();
            else
                g->goToProgress();
        },
        0.5);
}

void Game::openThreeDeeView() {
    // Over everything (it outlives this scene by a moment); closing it leads to the progress screen.
    const int round = _round;
    // Captures the round by value and reaches the main object through Globals, so closing the view
    // works even when this level is already gone.
    auto view = ThreeDeeView::show(_level, [round] {
        if (Globals::main) Globals::main->setScene("progress", round);
    });
    // The level is over: the back key now closes the view instead of pausing the level beneath it
    // (a pause would stop the shared clock, and with it the view's closing, leaving the player stuck).
    std::weak_ptr<ThreeDeeView> weakView = view;
    back(Action([weakView] {
             // A second press while the view is closing does nothing, so close() is not started
             // twice from here.
             if (auto v = weakView.lock(); v && !v->isClosing()) v->close();
         }),
         false);
}

void Game::goToProgress() { _main.setScene("progress", _round); }

// Relies on the tile having changed its state before calling: the new state, not the press itself,
// decides whether the menu opens or closes.
void Game::onPause() {
    if (_pause->isPaused())
        pauseMenu();
    else
        closePauseMenu();
}

void Game::pauseMenu() {
    // Opening twice would save the locked state as the one to restore, and the level would stay
    // locked after the menu closed.
    if (_resumeButton) return;
    _lockedBeforePause = _locked;
    _timerRanBeforePause = _timer && _timer->isRunning();
    _locked = true;
    if (_timer) _timer->stop();
    if (titles) titles->setVisible(false);
    // The copies only fade out: keep fingers on the menu from dragging them unseen. Sheets not built
    // yet are locked until the level starts, like every sheet before its titles.
    _sheetsLockedBeforePause = !_panel1 || _panel1->innerPanel()->locked();
    setSheetsLocked(true);

    std::weak_ptr<Game> weak = self();
    _resumeButton = std::make_shared<MenuButton>(
        Translations::string("pause_resume"),
        [weak] {
            // onClick() toggles, so a press that arrives after the menu has closed must be
            // ignored, or it would pause the level again.
            if (auto g = weak.lock(); g && g->isPaused()) g->_pause->onClick();
        },
        120, "", true);
    _resumeButton->setName("pause_resume");
    _exitButton = std::make_shared<MenuButton>(
        Translations::string("pause_exit"),
        [weak] {
            if (auto g = weak.lock()) g->exitToMenu();
        },
        80, "", true);
    _exitButton->setName("pause_exit");
    // The menu rises on the root clock: the level's own clock is stopped.
    const float cx = Globals::gameWidth / 2.0f;
    double delay = 0;
    // Each button starts transparent 100 units below its place and rises into it, from 380 to 280
    // and from 500 to 400, the second 0.2 seconds after the first.
    for (auto [button, y] : {std::pair{_resumeButton, 280.0f}, std::pair{_exitButton, 400.0f}}) {
        button->setPosition(cx, y + 100);
        button->setAlpha(0);
        addChild(button);
        engine::rootClock().tween(button, 1.0, {.transition = "easeOut", .delay = delay}).moveTo(cx, y).fadeTo(1);
        delay += 0.2;
    }
    if (Globals::adWrapper) Globals::adWrapper->showCrossPromo();
    showPlayfield(false);
}

// Skips what has not been built yet. The bar of tiles is left visible, so the pause tile stays in
// reach while the menu is open.
void Game::showPlayfield(bool a_shown) {
    for (auto* piece :
         {static_cast<engine::DisplayObject*>(_panel1.get()), static_cast<engine::DisplayObject*>(_panel2.get()),
          static_cast<engine::DisplayObject*>(_timer.get())})
        if (piece) piece->setAlpha(a_shown ? 1 : 0);
}

void Game::closePauseMenu() {
    if (!_resumeButton) return;
    // Taps and the timer come back exactly as they were: still locked during the gesture
    // demonstration or the titles, and never again once the level is over.
    _locked = _lockedBeforePause;
    // The level may have ended since the pause began, so the saved state alone must not set the
    // timer going.
    if (_timer && _timerRanBeforePause && !_ended) _timer->resume();
    setSheetsLocked(_sheetsLockedBeforePause);
    if (titles) titles->setVisible(true);
    for (auto* button : {_resumeButton.get(), _exitButton.get()}) {
        // The rise may still be under way on the root clock; its tweens are removed first so that
        // they do not go on moving a button that has left the scene.
        engine::rootClock().removeTweens(button->sharedFromThis());
        button->removeFromParent(true);
    }
    // An empty pointer is what marks the menu as closed, both for the next pauseMenu() and for
    // onSceneLoaded().
    _resumeButton.reset();
    _exitButton.reset();
    if (Globals::adWrapper) Globals::adWrapper->hideCrossPromo();
    showPlayfield(true);
}

void Game::exitToMenu() {
    disposeBack();
    // No tap may be judged between this request and the end of the scene. The pause itself is
    // lifted in dispose().
    _locked = true;
    _main.setScene("menu");
}

void Game::dispose() {
    if (_disposed) return;
    // Set before anything is torn down, so that a callback arriving during or after the clean-up
    // sees it and returns.
    _disposed = true;
    disposeBack();
    if (_hint) _hint->dispose();
    // A pause holds the shared clock, so it must not outlast the level.
    if (_pause) _pause->setIsPaused(false);
    if (Globals::adWrapper) Globals::adWrapper->hideCrossPromo();
    if (Globals::game == this) Globals::game = nullptr;
    _zoomDemo.reset();
    // Drops the level's own references to the item images before the display tree is emptied; the
    // base class finishes last.
    _items.clear();
    _recentFinds.clear();
    removeChildren(0, -1, true);
    Scene::dispose();
}
