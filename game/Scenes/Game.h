#pragma once
// The level scene: loads the level's picture, builds its two copies, takes items out of one copy or
// the other (the differences) and thins out the rest on easy rounds, lays the copies and the bar of
// tiles out for the screen, applies the level's special modes, shows the gesture demonstration to a
// new player and the opening titles, judges taps, and ends with a win (the time left is paid out) or
// a loss, then goes on to the round's progress screen. It also owns the pause menu.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "InterfaceItems/CauldronButton.h"
#include "InterfaceItems/InterfaceItem.h"
#include "InterfaceItems/ItemsLeft.h"
#include "InterfaceItems/Mute.h"
#include "InterfaceItems/Pause.h"
#include "InterfaceItems/Time.h"
#include "MenuButton.h"
#include "Panel.h"
#include "Scenes/Scene.h"
#include "ZoomDemo.h"
#include "engine/core/Geometry.h"
#include "level/LevelLayout.h"
#include "level/LevelParameters.h"

class Background;
class HintStarter;
class Main;
namespace engine {
class TouchEvent;
}

class Game : public Scene {
public:
    /// The gap between the two copies, where the time bar stands.
    static constexpr float _spaceBetweenPanels = LevelLayout::SPACE_BETWEEN_PANELS;
    /// How far outside a difference's bounds (in the copy's own units) a tap still finds it.
    static constexpr float TAP_MARGIN = 20;
    static constexpr double LEVEL_TIME = 60;
    /// Seconds a find adds on a timed level, and a wrong tap takes on every level.
    static constexpr double FIND_BONUS_TIME = 10;
    static constexpr double WRONG_TAP_PENALTY = 10;
    /// For this long after a find, a tap that would be wrong but lies on the found item is let go.
    static constexpr int64_t DOUBLE_TAP_MS = 1000;

    /// Builds the level Globals::currentLevel; the picture arrives a few frames later.
    static std::shared_ptr<Game> create(Main& a_main);
    explicit Game(Main& a_main);
    ~Game() override;

    // The level as it stands.
    int level() const { return _level; }
    int round() const { return _round; }
    const LevelParameters& parameters() const { return _parameters; }
    int targetDifferences() const { return _targetDifferences; }
    int generatedDifferences() const { return _generatedDifferences; }
    int foundDifferences() const { return _foundDifferences; }
    /// The differences not yet found: the copy that shows each, in the order they were made.
    const std::vector<engine::ImagePtr>& unfoundDifferences() const { return _items; }
    bool isMirrored() const { return _mirrored; }
    bool isBlackAndWhite() const { return _blackAndWhite; }
    bool isTimed() const { return _timed; }
    bool isSnow() const { return _snow; }
    /// True once the copies are built and laid out.
    bool isReady() const { return _ready; }
    /// True once the level has been won or lost: nothing starts its timer again.
    bool ended() const { return _ended; }
    bool won() const { return _won; }

    /// While true, taps are not judged.
    bool locked() const { return _locked; }
    /// Resumes (true) or stops (false) the level timer; never restarts it once the level has ended.
    void setTimeEnabled(bool a_enabled);
    bool isPaused() const { return _pause && _pause->isPaused(); }

    const std::shared_ptr<Panel>& panel1() const { return _panel1; }
    const std::shared_ptr<Panel>& panel2() const { return _panel2; }
    const TimePtr& timer() const { return _timer; }
    const LevelLayout& layout() const { return _layout; }
    const std::shared_ptr<engine::Sprite>& bar() const { return _bar; }
    const ItemsLeftPtr& itemsLeft() const { return _itemsLeft; }
    const InterfaceItemPtr& cauldronTile() const { return _cauldronTile; }
    /// The hint's tile (the cauldron tile as what it is) and the hint's flow.
    CauldronButtonPtr cauldronButton() const { return std::dynamic_pointer_cast<CauldronButton>(_cauldronTile); }
    const std::shared_ptr<HintStarter>& hint() const { return _hint; }
    const PausePtr& pauseButton() const { return _pause; }
    const MenuButtonPtr& resumeButton() const { return _resumeButton; }
    const MenuButtonPtr& exitButton() const { return _exitButton; }
    const std::unique_ptr<ZoomDemo>& zoomDemo() const { return _zoomDemo; }
    /// The copy a difference is shown in (null when it is in neither).
    std::shared_ptr<Panel> panelOf(const engine::DisplayObject& a_image) const;

    /// Judges a tap at `a_stagePoint` (stage units), as a finished touch that did not move does.
    void judgeTap(engine::Point a_stagePoint);

    /// Titles and the hint plug in here: the opening titles' object (hidden while paused), and what
    /// runs the titles. Each runner gets the level's callback to call when its sequence has ended.
    engine::DisplayObjectPtr titles;
    std::function<void(Game&, std::function<void()>)> runOpeningTitles;
    std::function<void(Game&, std::function<void()>)> runWinTitles;
    std::function<void(Game&, std::function<void()>)> runLoseTitles;

    void dispose() override;

private:
    void onSceneLoaded();
    void buildPanels();
    void layOut();
    void applyModes();
    void startTitles();
    void startLevel();
    void onTouch(engine::TouchEvent& a_event);
    void judgeOn(Panel& a_panel, engine::Point a_stagePoint);
    void guessCorrect(const engine::ImagePtr& a_image);
    void guessWrong(Panel& a_panel, engine::Point a_sheetPoint);
    void win();
    void gameOver();
    void endLevel();
    /// Where the 3D view of the scene opens once the level is over (the scene has a depth map).
    void openThreeDeeView();
    void goToProgress();
    void onPause();
    void pauseMenu();
    void closePauseMenu();
    /// Shows or hides (alpha) the two copies and the time bar, as the pause menu does.
    void showPlayfield(bool a_shown);
    void exitToMenu();
    void setSheetsLocked(bool a_locked);
    std::shared_ptr<Game> self();

    Main& _main;
    int _level = 0;
    int _round = 0;
    LevelParameters _parameters;
    double _difficulty = 0;
    int _targetDifferences = 0;
    int _generatedDifferences = 0;
    int _foundDifferences = 0;
    std::vector<engine::ImagePtr> _items;
    /// Differences found lately, with the time of the find (runtime ms).
    struct RecentFind {
        engine::ImagePtr image;
        int64_t ms = 0;
    };
    std::vector<RecentFind> _recentFinds;
    std::shared_ptr<Panel> _panel1;
    std::shared_ptr<Panel> _panel2;
    bool _isColumnLayout = false;
    float _panelWidth = 0;
    LevelLayout _layout;
    bool _mirrored = false, _blackAndWhite = false, _timed = false, _snow = false;

    bool _locked = true;
    bool _lockedBeforePause = true;
    bool _timerRanBeforePause = false;
    bool _sheetsLockedBeforePause = true;
    bool _ready = false;
    bool _started = false;
    bool _ended = false;
    bool _won = false;
    bool _disposed = false;

    TimePtr _timer;
    std::shared_ptr<Background> _background;
    std::shared_ptr<engine::Sprite> _bar;
    ItemsLeftPtr _itemsLeft;
    InterfaceItemPtr _cauldronTile;
    std::shared_ptr<HintStarter> _hint;
    MutePtr _mute;
    PausePtr _pause;
    MenuButtonPtr _resumeButton;
    MenuButtonPtr _exitButton;
    std::unique_ptr<ZoomDemo> _zoomDemo;
    engine::Point _touchBegan;
    bool _touchListening = false;
};

using GamePtr = std::shared_ptr<Game>;
