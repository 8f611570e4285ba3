// The whole table on a headless application: the real scene with its own store, the world, taps
// through the touch processor, and the shared clock hung from the root clock as the game does.
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include "InterfaceItems/Mute.h"
#include "MenuButton.h"
#include "PachinkoFixture.h"
#include "RoundsData.h"
#include "Scenes/Pachinko/Ball.h"
#include "Scenes/Pachinko/PhysicsScale.h"
#include "Scenes/Pachinko/Pumpkin.h"
#include "Scenes/Pachinko/Slots.h"
#include "Scenes/Pachinko/Window.h"
#include "Scenes/Prizes/Prizes.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/events/TouchEvent.h"
#include "engine/runtime/SystemClock.h"
#include "engine/runtime/UncaughtErrors.h"

namespace {

class TableTest : public PachinkoTest {
protected:
    std::shared_ptr<Pachinko> table;
    int64_t clockId = 0;
    double now = 0;

    static inline std::shared_ptr<engine::AssetManager> s_gui;

    static void SetUpTestSuite() {
        PachinkoTest::SetUpTestSuite();
        // The home and sound buttons, the fonts and the paper come from the shared store.
        s_gui = loadStore({"gui/gui.xml", "gui/gui.png", "gui/font1.xml", "gui/font2.xml", "gui/font3.xml"},
                          {"gui/seamless_paper_texture.png"});
    }
    static void TearDownTestSuite() {
        s_gui.reset();
        PachinkoTest::TearDownTestSuite();
    }

    void SetUp() override {
        PachinkoTest::SetUp();
        Globals::assets = s_gui;
        clockId = engine::rootClock().add(std::weak_ptr<engine::Animatable>(Main::juggler));
    }
    void TearDown() override {
        closeTable();
        engine::rootClock().removeByID(clockId);
        Globals::assets.reset();
        PachinkoTest::TearDown();
    }

    void closeTable() {
        if (!table) return;
        table->removeFromParent();
        table->dispose();
        table.reset();
        Main::juggler->purge();
    }

    /// A fresh table, loaded, on the stage; started unless asked otherwise.
    void openTable(bool a_start = true) {
        closeTable();
        table = Pachinko::create();
        app->stage().addChild(table);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!table->ready() && engine::uncaughtErrorCount() == 0 && std::chrono::steady_clock::now() < limit) {
            app->runFrame(1e-6);
            if (!table->ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(table->ready()) << (engine::uncaughtErrorCount() ? "an error was raised" : "still loading");
        if (a_start) table->start();
    }

    void frames(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            app->runFrame(1.0 / 60);
            now += 1.0 / 60;
        }
    }
    /// A finger down and up on the launcher, one frame apart.
    void tap() {
        const auto p = app->stage().stageToDevice({1200, 700});
        app->injectFinger({0, engine::FingerPhase::Began, p.x, p.y});
        frames(1.0 / 60);
        app->injectFinger({0, engine::FingerPhase::Ended, p.x, p.y});
        frames(1.0 / 60);
    }

    Ball* ballInPlay() {
        for (const auto& b : table->allBalls())
            if (b->inGame()) return b.get();
        return nullptr;
    }
    /// Launches one ball and moves it at once to a table point, at rest.
    Ball* place(float x, float y) {
        const int before = table->ballsInPlay();
        table->onLaunchBall(true);
        EXPECT_EQ(table->ballsInPlay(), before + 1);
        Ball* ball = nullptr;
        for (const auto& b : table->allBalls())
            if (b->inGame() && b->_body->GetPosition().y > pachinko::toMetres(800.0f)) ball = b.get();
        EXPECT_NE(ball, nullptr);
        ball->_body->SetTransform(pachinko::toMetres(engine::Point{Pachinko::tableX + x, y}), 0);
        ball->_body->SetLinearVelocity(b2Vec2_zero);
        return ball;
    }
    engine::Point tablePoint(const Ball& ball) const {
        auto p = ball.position();
        return {p.x - Pachinko::tableX, p.y};
    }
    int eventsWith(const std::string& ev, const std::string& key, const std::string& value) const {
        int n = 0;
        for (const auto& e : events)
            if (e.value("ev", "") == ev && e.contains(key) && e[key].is_string() && e[key] == value) ++n;
        return n;
    }
    nlohmann::json lastAnalytics() const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->value("ev", "") == "analytics") return (*it)["params"];
        return {};
    }
    /// Drops a ball into cauldron i and waits for the catch.
    void catchIn(int i) {
        Ball* ball = place(353 + 180.0f * i, 600);
        for (int f = 0; f < 120 && ball->inGame(); ++f) frames(1.0 / 60);
        ASSERT_FALSE(ball->inGame()) << "cauldron " << i << " caught nothing";
    }
};

// Taps at random moments until the game is over: every game ends, with the game-over scroll up and
// every ball home, however the taps fall.
TEST_F(TableTest, EveryGameEndsWhateverTheTapTiming) {
    std::mt19937 rng(20261223);
    std::uniform_real_distribution<double> gap(0.05, 1.5);
    int opened = 0, bonusRounds = 0;
    for (int game = 0; game < 40; ++game) {
        SCOPED_TRACE(::testing::Message() << "game " << game);
        engine::seedRandom(1000 + game);
        openTable();
        bool bonusSeen = false;
        double t = 0;
        while (!table->getChildByName("pend") && t < 600) {
            if (table->ballsLeft() > 0) tap();
            double wait = gap(rng);
            frames(wait);
            t += wait + 2.0 / 60;
            bonusSeen = bonusSeen || table->bonusMode();
        }
        ASSERT_TRUE(table->getChildByName("pend")) << "no game-over scroll after " << t << " s";
        EXPECT_TRUE(table->isGameOver());
        EXPECT_EQ(table->ballsLeft(), 0);
        EXPECT_EQ(table->ballsInPlay(), 0);
        if (table->isHouseOpen()) { EXPECT_EQ(table->freeBallsLeft(), 0); }
        opened += table->isHouseOpen();
        bonusRounds += bonusSeen;
    }
    std::printf("[ games ] 40 ended, house opened in %d, bonus round in %d\n", opened, bonusRounds);
}

// Whole games as a restless player plays them: START pressed on the intro scroll, then taps at any
// rhythm on the launcher and anywhere on the table, on through the bonus round and the scrolls.
// Every game reaches the game-over scroll with nothing left in play, and leaving it reports
// "PachinkoEnd" with the score. BRINDLEWICKS_PACHINKO_SOAK sets the number of games and
// BRINDLEWICKS_PACHINKO_SOAK_SEED the first seed (scripts/check-deep plays hundreds).
TEST_F(TableTest, SoakEveryGameReachesTheGameOverScroll) {
    int games = 5;
    uint32_t firstSeed = 9100;
    if (const char* env = std::getenv("BRINDLEWICKS_PACHINKO_SOAK")) games = std::max(1, std::atoi(env));
    if (const char* env = std::getenv("BRINDLEWICKS_PACHINKO_SOAK_SEED"))
        firstSeed = uint32_t(std::strtoul(env, nullptr, 10));
    auto tapAt = [this](float x, float y) {
        const auto p = app->stage().stageToDevice({x, y});
        app->injectFinger({0, engine::FingerPhase::Began, p.x, p.y});
        frames(1.0 / 60);
        app->injectFinger({0, engine::FingerPhase::Ended, p.x, p.y});
        frames(1.0 / 60);
    };
    auto centreOf = [this](const engine::DisplayObject& o) {
        const auto b = o.getBounds(&app->stage());
        return engine::Point{b.x + b.width / 2, b.y + b.height / 2};
    };
    int opened = 0, bonusRounds = 0, scored = 0;
    for (int game = 0; game < games; ++game) {
        const uint32_t seed = firstSeed + uint32_t(game);
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        engine::seedRandom(seed);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        openTable(false);
        events.clear();

        // START, once the scroll has unrolled.
        frames(3.2);
        std::shared_ptr<MenuButton> startButton;
        std::function<void(const engine::DisplayObjectContainer&)> findButton =
            [&](const engine::DisplayObjectContainer& c) {
                for (int i = 0; i < c.numChildren(); ++i) {
                    const auto& child = c.getChildAt(i);
                    if (auto b = std::dynamic_pointer_cast<MenuButton>(child)) startButton = b;
                    if (auto sub = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child)) findButton(*sub);
                }
            };
        auto intro = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(table->getChildByName("ptut"));
        ASSERT_TRUE(intro);
        findButton(*intro);
        ASSERT_TRUE(startButton);
        const auto start = centreOf(*startButton);
        tapAt(start.x, start.y);
        frames(0.3);
        ASSERT_FALSE(table->locked()) << "START did not start the game";

        bool bonusSeen = false;
        double t = 0;
        while (!table->getChildByName("pend") && t < 900) {
            // Mostly the launcher, often anywhere on the table (clear of the home and sound buttons
            // in the lower left corner, since leaving is not playing a game to its end).
            if (unit(rng) < 0.7) {
                tapAt(1200, 700);
            } else {
                const float x = float(120 + unit(rng) * 1150), y = float(10 + unit(rng) * 780);
                tapAt(x, y);
            }
            const double wait = unit(rng) < 0.3 ? 0.03 + unit(rng) * 0.2 : 0.2 + unit(rng) * 1.3;
            frames(wait);
            t += wait + 2.0 / 60;
            bonusSeen = bonusSeen || table->bonusMode();
        }
        ASSERT_TRUE(table->getChildByName("pend"))
            << "no game-over scroll after " << t << " s: balls left " << table->ballsLeft() << ", saved "
            << table->freeBallsLeft() << ", in play " << table->ballsInPlay() << ", house " << table->isHouseOpen()
            << ", bonus " << table->bonusMode() << ", over " << table->isGameOver();
        EXPECT_TRUE(table->isGameOver());
        EXPECT_EQ(table->ballsInPlay(), 0);
        if (table->isHouseOpen()) { EXPECT_EQ(table->freeBallsLeft(), 0) << "saved balls left unshot"; }
        const int score = table->score();
        opened += table->isHouseOpen();

        // The player touches the scroll, and the table is left.
        frames(1.5);
        tapAt(640, 450);
        frames(1.2);
        closeTable();
        int hits = 0;
        for (const auto& e : events) {
            if (e.value("ev", "") != "analytics" || e["params"].value("ec", "") != "PachinkoEnd") continue;
            ++hits;
            EXPECT_EQ(e["params"].value("el", ""), std::to_string(score));
            EXPECT_EQ(e["params"].value("ea", "").find("player quit"), std::string::npos);
        }
        EXPECT_EQ(hits, 1);
        bonusRounds += bonusSeen;
        scored += score > 0;
    }
    std::printf("[ soak ] %d games ended, house opened in %d, bonus round in %d, a prize in %d\n", games, opened,
                bonusRounds, scored);
}

// However a ball leaves play, the table decides; a ball that no hop can free is lifted off. Here the
// last normal ball lands in a pocket built into the world, deeper than a hop can lift it, and in the
// second case a ball is taken out of play without the table hearing of it: both games still end.
TEST_F(TableTest, AGameEndsEvenWhenItsLastBallWedgesOrSlipsAway) {
    for (const bool wedge : {true, false}) {
        SCOPED_TRACE(wedge ? "a wedged ball" : "a ball gone without word");
        openTable();
        // Spend all but one normal ball straight down the drain.
        while (table->ballsLeft() > 1) {
            tap();
            Ball* ball = ballInPlay();
            ASSERT_NE(ball, nullptr);
            ball->_body->SetTransform(pachinko::toMetres(engine::Point{Pachinko::tableX + 533, 830}), 0);
            ball->_body->SetLinearVelocity(b2Vec2_zero);
            frames(0.6);
        }
        ASSERT_EQ(table->ballsInPlay(), 0);
        if (wedge) {
            // A narrow pocket on the left floor: walls 40 high either side of a ball at rest.
            b2BodyDef def;
            def.position = pachinko::toMetres(engine::Point{Pachinko::tableX + 260, 420});
            b2Body* pocket = table->world()->CreateBody(&def);
            for (float dx : {-18.0f, 18.0f}) {
                b2PolygonShape wall;
                wall.SetAsBox(pachinko::toMetres(2.0f), pachinko::toMetres(20.0f), b2Vec2(pachinko::toMetres(dx), 0),
                              0);
                pocket->CreateFixture(&wall, 0);
            }
            b2PolygonShape floor;
            floor.SetAsBox(pachinko::toMetres(20.0f), pachinko::toMetres(2.0f), b2Vec2(0, pachinko::toMetres(22.0f)),
                           0);
            pocket->CreateFixture(&floor, 0);
            // The last normal ball, dropped into it.
            tap();
            Ball* ball = ballInPlay();
            ASSERT_NE(ball, nullptr);
            ball->_body->SetTransform(pachinko::toMetres(engine::Point{Pachinko::tableX + 260, 420}), 0);
            ball->_body->SetLinearVelocity(b2Vec2_zero);
        } else {
            tap();
            Ball* ball = ballInPlay();
            ASSERT_NE(ball, nullptr);
            frames(0.5);
            ball->setInGame(false);
        }
        double t = 0;
        while (!table->getChildByName("pend") && t < 60) {
            frames(0.5);
            t += 0.5;
        }
        EXPECT_TRUE(table->getChildByName("pend"))
            << "no game-over scroll after " << t << " s, " << table->ballsInPlay() << " in play, " << table->ballsLeft()
            << " left";
        EXPECT_EQ(table->ballsInPlay(), 0);
        EXPECT_EQ(table->ballsLeft(), 0);
    }
}

// The same taps at the same moments give the same table, to the last bit.
TEST_F(TableTest, SameTapsGiveTheSameBallsAfterThirtySeconds) {
    auto play = [this] {
        engine::seedRandom(77);
        openTable();
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> gap(0.3, 1.1);
        double t = 0;
        while (t < 30) {
            tap();
            double wait = gap(rng);
            frames(wait);
            t += wait + 2.0 / 60;
        }
        return table->ballPositions();
    };
    const auto first = play();
    const auto second = play();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
    }
}

TEST_F(TableTest, LaunchRuleSpacingAndTheEmptyCounter) {
    openTable(false);
    tap(); // locked until the game starts
    EXPECT_EQ(table->ballsInPlay(), 0);
    table->start();
    tap(); // the first tap always launches
    EXPECT_EQ(table->ballsInPlay(), 1);
    EXPECT_EQ(table->ballsLeft(), 14);
    frames(0.2);
    tap(); // within 0.5 s of the last launch
    EXPECT_EQ(table->ballsLeft(), 14);
    frames(0.3);
    tap();
    EXPECT_EQ(table->ballsLeft(), 13);
    EXPECT_EQ(soundsPlayed("snd_pachinko_launch"), 2);
    // A launched ball climbs the lane at 1500 units/s and passes the clip into the field.
    frames(0.5);
    int inField = 0;
    for (const auto& p : table->ballPositions()) inField += (p.x - Pachinko::tableX) < 850 && p.y < 700;
    EXPECT_GE(inField, 1);
}

TEST_F(TableTest, ABallFallingBackOutOfTheLaunchLaneIsGivenBack) {
    openTable();
    tap();
    EXPECT_EQ(table->ballsLeft(), 14);
    Ball* ball = ballInPlay();
    ASSERT_NE(ball, nullptr);
    ball->_body->SetTransform(pachinko::toMetres(engine::Point{Pachinko::tableX + 868, 760}), 0);
    ball->_body->SetLinearVelocity(b2Vec2(0, pachinko::toMetres(300.0f)));
    frames(0.5);
    EXPECT_FALSE(ball->inGame());
    EXPECT_EQ(table->ballsLeft(), 15);
    EXPECT_FALSE(table->isGameOver());
}

// A ball dropping onto the launch lane's clip from above is turned into the field; one shot up the
// lane passes it from below.
TEST_F(TableTest, TheClipIsOneWay) {
    openTable();
    Ball* ball = place(862, 220);
    bool enteredLane = false;
    for (int f = 0; f < 90; ++f) {
        frames(1.0 / 60);
        if (!ball->inGame()) break;
        auto p = tablePoint(*ball);
        enteredLane = enteredLane || (p.x > 851 && p.y > 330);
    }
    EXPECT_FALSE(enteredLane);
    if (ball->inGame()) { EXPECT_LT(tablePoint(*ball).x, 850); }
}

TEST_F(TableTest, CatchesOpenTheShuttersAndTheThirdOpensTheHouse) {
    openTable();
    ASSERT_TRUE(table->getChildByName("window0"));
    ASSERT_TRUE(table->homeButton());
    catchIn(0);
    EXPECT_EQ(table->cauldronsActivated(), (std::array<bool, 3>{true, false, false}));
    EXPECT_FALSE(table->getChildByName("window0"));
    EXPECT_EQ(soundsPlayed("snd_pachinko_bubbles"), 1);
    EXPECT_EQ(table->freeBallsLeft(), 0); // counted 0.4 s after the catch
    frames(0.45);
    EXPECT_EQ(table->freeBallsLeft(), 1);
    // A second catch in the same cauldron is one more saved ball and nothing else.
    catchIn(0);
    frames(0.45);
    EXPECT_EQ(table->freeBallsLeft(), 2);
    EXPECT_TRUE(table->getChildByName("window1"));
    catchIn(1);
    EXPECT_FALSE(table->isHouseOpen());
    EXPECT_TRUE(table->houseBacksideInWorld());
    catchIn(2);
    EXPECT_TRUE(table->isHouseOpen());
    EXPECT_FALSE(table->houseBacksideInWorld());
    EXPECT_FALSE(table->getChildByName("door"));
    EXPECT_FALSE(table->homeButton());
    EXPECT_EQ(soundsPlayed("snd_pachinko_music_2"), 1);

    // A ball through the open house passes the slot sensor: the first roll ever wins.
    Ball* ball = place(533, 300);
    frames(1.2);
    EXPECT_FALSE(ball->inGame() && tablePoint(*ball).y < 450) << "the ball did not fall through the house";
    EXPECT_TRUE(table->slots()->isMoving());
    Prizes::prizesLeft = 0;
    frames(1.5);
    EXPECT_EQ(table->score(), 1);
    EXPECT_EQ(Prizes::prizesLeft, 1);
}

// With the house open and balls saved, the last normal ball starts the bonus round: the pumpkin
// glides to the middle, saved balls rise in the left lane every 1.4 s, and the game ends 1 s after
// the last of them has left the table.
TEST_F(TableTest, BonusRoundShootsTheSavedBallsThenEnds) {
    openTable();
    for (int i = 0; i < 3; ++i) catchIn(i);
    frames(0.5);
    ASSERT_TRUE(table->isHouseOpen());
    ASSERT_EQ(table->freeBallsLeft(), 3);
    // Spend the normal balls straight down the drain.
    while (table->ballsLeft() > 0) {
        tap();
        Ball* ball = ballInPlay();
        ASSERT_NE(ball, nullptr);
        ball->_body->SetTransform(pachinko::toMetres(engine::Point{Pachinko::tableX + 533, 830}), 0);
        ball->_body->SetLinearVelocity(b2Vec2_zero);
        frames(0.5);
    }
    EXPECT_TRUE(table->bonusMode());
    frames(1.1);
    EXPECT_NEAR(table->pumpkin()->x(), Pachinko::tableX + 533, 0.5);
    int lastSeen = 3, shots = 0;
    bool inBonusLane = false;
    double t = 0;
    while (!table->isGameOver() && t < 60) {
        frames(0.1);
        t += 0.1;
        EXPECT_LE(table->freeBallsLeft(), lastSeen);
        shots += lastSeen - table->freeBallsLeft();
        lastSeen = table->freeBallsLeft();
        for (const auto& p : table->ballPositions())
            inBonusLane = inBonusLane || (p.x - Pachinko::tableX < 216 && p.y > 320);
    }
    EXPECT_EQ(shots, 3);
    EXPECT_TRUE(inBonusLane);
    EXPECT_EQ(table->freeBallsLeft(), 0);
    frames(2.2);
    auto scroll = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(table->getChildByName("pend"));
    ASSERT_TRUE(scroll);
    // The score on the scroll is drawn at its full size 80, centred where it belongs, even in a face
    // whose line is taller than 80 (this suite's default face is such a one).
    std::shared_ptr<engine::TextField> figure;
    std::function<void(const engine::DisplayObjectContainer&)> find = [&](const engine::DisplayObjectContainer& c) {
        for (int i = 0; i < c.numChildren(); ++i) {
            const auto& child = c.getChildAt(i);
            if (auto f = std::dynamic_pointer_cast<engine::TextField>(child);
                f && f->text() == std::to_string(table->score()))
                figure = f;
            if (auto sub = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child)) find(*sub);
        }
    };
    find(*scroll);
    ASSERT_TRUE(figure);
    EXPECT_FLOAT_EQ(figure->drawnFontSize(), 80);
    EXPECT_FLOAT_EQ(figure->y(), 20);
    EXPECT_FLOAT_EQ(figure->pivotY(), figure->fieldHeight() / 2);
}

// The sloping floors carry every ball to the drain without stopping on a join between their pieces
// (no nudge needed).
TEST_F(TableTest, FloorsRollEveryBallToTheDrain) {
    openTable();
    const engine::Point drops[] = {{250, 735}, {450, 770}, {640, 760}, {760, 745}, {787.5f, 740.5f}, {815, 725}};
    for (const auto& d : drops) {
        SCOPED_TRACE(::testing::Message() << d.x << "," << d.y);
        Ball* ball = place(d.x, d.y);
        frames(6);
        EXPECT_FALSE(ball->inGame());
        EXPECT_EQ(ball->nudges, 0);
    }
}

// A ball dropped 100 units onto the top of a pin meets it at about 346 units/s; with mass 100 and
// the slight bounce the normal impulse is about 47000, so the hit sounds at about 0.23.
TEST_F(TableTest, HitVolumeIsTheImpulseInStageUnitsOver200000) {
    openTable();
    events.clear();
    place(330.10f, 494.78f - 25 - 100);
    frames(0.8); // it falls for 0.58 s
    double volume = -1;
    for (const auto& e : events)
        if (e.value("ev", "") == "sound" && e.value("id", "") == "snd_pachinko_hit") {
            volume = e.value("volume", -1.0);
            break;
        }
    EXPECT_GT(volume, 0.17);
    EXPECT_LT(volume, 0.30);
}

// The pumpkin walks left first, turns 200 units either side of the middle, and keeps walking.
TEST_F(TableTest, PumpkinWalksToAndFroWithinTwoHundredOfTheMiddle) {
    openTable();
    const float centre = Pachinko::tableX + 533;
    EXPECT_LT(table->pumpkin()->velocityX(), 0);
    float lo = centre, hi = centre;
    for (int f = 0; f < 60 * 12; ++f) {
        frames(1.0 / 60);
        lo = std::min(lo, table->pumpkin()->x());
        hi = std::max(hi, table->pumpkin()->x());
    }
    EXPECT_NEAR(lo, centre - 200, 2);
    EXPECT_NEAR(hi, centre + 200, 2);
}

// A ball balanced on the very top of a pin would stay there for ever; it gets a small hop instead.
TEST_F(TableTest, ABallThatStopsIsNudgedOnAfterThreeSeconds) {
    openTable();
    Ball* ball = place(330.10f, 494.78f - 25);
    frames(2.5);
    ASSERT_TRUE(ball->inGame());
    EXPECT_NEAR(tablePoint(*ball).x, 330.10, 0.5); // balanced, not moving
    frames(2);
    EXPECT_TRUE(!ball->inGame() || std::abs(tablePoint(*ball).x - 330.10f) > 10);
}

TEST_F(TableTest, LeavingBeforeTheStartSendsTheQuitAndStartsTheWait) {
    openTable(false);
    const int64_t before = Globals::gameConfig->roundsData->lastBobbinPlayed();
    engine::advanceVirtualNowMs(5000);
    ASSERT_TRUE(table->homeButton());
    // The home button (there is no scene manager here to switch).
    const auto b = table->homeButton()->getBounds(&app->stage());
    const auto p = app->stage().stageToDevice({b.x + b.width / 2, b.y + b.height / 2});
    app->injectFinger({0, engine::FingerPhase::Began, p.x, p.y});
    frames(1.0 / 60);
    app->injectFinger({0, engine::FingerPhase::Ended, p.x, p.y});
    frames(0.3); // the button bounces first
    table->dispose();
    auto hit = lastAnalytics();
    EXPECT_EQ(hit.value("ec", ""), "PachinkoEnd");
    EXPECT_EQ(hit.value("ea", ""), "000 (player quit)");
    EXPECT_EQ(hit.value("el", ""), "0");
    EXPECT_GT(Globals::gameConfig->roundsData->lastBobbinPlayed(), before);
    EXPECT_EQ(Pachinko::assets, nullptr);
    auto led = LedCounter::create(2); // the frame lists are gone: a counter renders nothing
    led->setValue(57);
    EXPECT_EQ(led->digitFrame(1), 10);
    table.reset();
}

// The home button keeps clear of the counters, their labels and the sound button, and stays on the
// screen, on a 4:3 screen (where the table fills the width), on 3:2 and on 16:10.
TEST_F(TableTest, HomeButtonClearsTheCountersOnEveryScreenShape) {
    for (int width : {1066, 1200, 1280}) {
        SCOPED_TRACE("game width " + std::to_string(width));
        Globals::gameWidth = Globals::visibleGameWidth = width;
        openTable(false);
        ASSERT_TRUE(table->homeButton());
        const auto home = table->homeButton()->getBounds(&app->stage());
        EXPECT_TRUE(engine::Rectangle(0, 0, float(width), float(Globals::gameHeight)).containsRect(home));
        int counters = 0, labels = 0;
        for (int i = 0; i < table->numChildren(); ++i) {
            auto child = table->getChildAt(i);
            const bool counter = std::dynamic_pointer_cast<LedCounter>(child) != nullptr;
            const bool label = std::dynamic_pointer_cast<engine::TextField>(child) != nullptr;
            const bool mute = child == std::static_pointer_cast<engine::DisplayObject>(table->muteButton);
            if (!counter && !label && !mute) continue;
            counters += counter;
            labels += label;
            EXPECT_FALSE(home.intersects(child->getBounds(&app->stage())))
                << (child->name().empty() ? "a counter" : child->name());
        }
        EXPECT_EQ(counters, 3);
        EXPECT_EQ(labels, 3);
    }
}

TEST_F(TableTest, AMissingAtlasLogsOneLineAndBuildsNothing) {
    int lines = 0;
    const int sink =
        engine::addLogSink([&lines](const std::string& line) { lines += line.rfind("Pachinko:", 0) == 0; });
    engine::setPackageDir(storage); // an empty folder
    table = Pachinko::create();
    app->stage().addChild(table);
    for (int i = 0; i < 200 && table->loading(); ++i) {
        app->runFrame(1e-6);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(table->ready());
    EXPECT_FALSE(table->loading());
    engine::removeLogSink(sink);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(table->numChildren(), 0);
}

// A fixed tap script gives the same balls on every build of this game for one machine type: a change
// to the physics, the table's rules or its random draws changes this value and fails here, so it is
// made on purpose and the value updated with it.
TEST_F(TableTest, AFixedTapScriptGivesThePinnedBallPositions) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the value is pinned for x86-64";
#endif
    engine::seedRandom(4242);
    openTable();
    for (int i = 0; i < 12; ++i) {
        tap();
        frames(0.6);
    }
    const auto balls = table->ballPositions();
    ASSERT_FALSE(balls.empty());
    uint64_t hash = 1469598103934665603ull; // FNV-1a over the coordinates' bits
    for (const auto& p : balls)
        for (float v : {p.x, p.y}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            for (int b = 0; b < 4; ++b) {
                hash ^= (bits >> (8 * b)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    EXPECT_EQ(balls.size(), 6u);
    EXPECT_EQ(hash, 0x101e537278e5fbd3ull) << std::hex << "0x" << hash;
}

} // namespace
