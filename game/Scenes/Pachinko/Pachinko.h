#pragma once
// The pumpkin pachinko table: balls shot up the launch lane fall through a field of pins past a
// walking pumpkin; a ball in each of the three cauldrons opens the witch's house, and balls
// falling through the open house spin the slot machine. Balls caught in the cauldrons are saved
// and shot again in the bonus round once the normal balls are spent.
#include <array>
#include <memory>
#include <vector>

#include "Scenes/Scene.h"
#include "engine/core/Geometry.h"

namespace engine {
class AssetManager;
class TextField;
} // namespace engine
class b2Body;
class b2World;
class Arrows;
class Ball;
class Bat;
class CauldronBubbles;
class LedCounter;
class Pumpkin;
class Slots;
namespace pachinko {
class TableContacts;
class Window;
} // namespace pachinko

class Pachinko : public Scene {
public:
    /// The scene's own store (the table atlas and the icon strip), emptied when the scene ends.
    static inline std::shared_ptr<engine::AssetManager> assets;
    /// Where the table's left edge sits on the stage (the table is centred on the stage).
    static inline float tableX = 0;

    /// The world advances in steps of this length however long a frame is, so the table plays the
    /// same at any frame rate; at most MAX_STEPS of them per frame.
    static constexpr double STEP = 1.0 / 120;
    static constexpr int MAX_STEPS = 12;
    static constexpr int _maxBalls = 20;
    /// A ball hopped this many times in a row without getting clear of the spot where it stuck is
    /// lifted off the table, as if it had dropped out of it.
    static constexpr int MAX_HOPS = 6;

    /// Starts loading the table; the scene is empty until it has loaded.
    static std::shared_ptr<Pachinko> create();
    Pachinko();
    ~Pachinko() override;

    /// Three equal fruits: a burst over the house and one more prize won.
    void slotWin();
    void dispose() override;

    // What the bot and the checks read.
    int ballsLeft() const;
    int freeBallsLeft() const;
    int score() const;
    bool isHouseOpen() const { return _isHouseOpen; }
    bool bonusMode() const { return _bonusMode; }
    bool locked() const { return _locked; }
    bool isGameOver() const { return _gameOver; }
    const std::array<bool, 3>& cauldronsActivated() const { return _cauldronsActivated; }
    int ballsInPlay() const;
    /// Stage positions of the balls in play.
    std::vector<engine::Point> ballPositions() const;
    bool ready() const { return _ready; }
    /// Every ball of the pool, in play or not; the pumpkin; the slot machine (for checks).
    const std::vector<std::unique_ptr<Ball>>& allBalls() const { return _allBalls; }
    Pumpkin* pumpkin() const { return _pumpkin.get(); }
    const std::shared_ptr<Slots>& slots() const { return _slots; }
    bool houseBacksideInWorld() const { return houseBackside != nullptr; }
    b2World* world() const { return space.get(); }
    /// True while the table's store is still loading (nothing has failed and the scene lives).
    bool loading() const { return !_ready && !_failed && !_disposed && _store; }

    /// Starts the game (the intro's button and the intro scroll's touch do this).
    void start();
    /// A tap on the table: a normal launch.
    void onLaunchBall(bool isBonus);
    /// Runs one frame of the table (what the per-frame event does).
    void onEnterFrame(double a_seconds);

private:
    /// Moves the scene's home button to where it clears the table's counters on any screen.
    void placeHomeButton();
    friend class pachinko::TableContacts;
    void load();
    void setUp();
    void addLabels();
    void showIntro();
    void onTouch(engine::Event& e);
    void onBackPressed();
    void stepWorld(double a_seconds);
    void handleContacts();
    void nudgeIfStuck(Ball& a_ball, double a_seconds);
    bool allBallsHome() const;
    void decideEnd();
    void startBonusRound();
    void cupBonusHandler(Ball* a_ball, int a_cup);
    void openHouse();
    void removeBall(Ball* a_ball);
    void launchBall();
    void gameOver();
    void showGameOver();
    void removeNamed(const std::string& a_name);
    void removeArrowsHouse();
    void addBoom(float x, float y, float scale = 1, int index = -1);
    void failLoading(const std::string& a_what);

    std::unique_ptr<b2World> space;
    std::unique_ptr<pachinko::TableContacts> _contacts;
    b2Body* table = nullptr;
    b2Body* houseBackside = nullptr;
    b2Body* _clips = nullptr;
    std::array<b2Body*, 3> _cups{};
    b2Body* _slotSensor = nullptr;
    std::unique_ptr<Pumpkin> _pumpkin;
    std::shared_ptr<Slots> _slots;
    std::shared_ptr<LedCounter> _ballsLeft, _freeBallsLeft, _score;
    std::vector<std::unique_ptr<Ball>> _allBalls;
    std::vector<Ball*> _balls;
    std::vector<std::shared_ptr<Bat>> _batPool;
    int _batIndex = 0;
    std::shared_ptr<Arrows> _arrowsHouse;
    std::array<std::shared_ptr<Arrows>, 3> _arrowsCauldrons;
    std::array<std::shared_ptr<CauldronBubbles>, 3> _cauldronBubbles;
    engine::ImagePtr _downButton, _upperLayer, _tableImage;
    std::array<bool, 3> _cauldronsActivated{};
    double _timeSinceLastBall = 100;
    double _accumulator = 0;
    bool _locked = true;
    bool _bonusMode = false;
    bool _isHouseOpen = false;
    bool _exitByBackButton = false;
    bool _ready = false;
    bool _running = false;
    bool _gameOver = false;
    bool _disposed = false;
    bool _failed = false;
    /// Saved balls caught but not yet counted (they count 0.4 s after the catch).
    int _pendingCredits = 0;
    std::shared_ptr<pachinko::Window> _gameOverWindow;
    std::shared_ptr<engine::AssetManager> _store;
};
