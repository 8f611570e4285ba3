#include <cmath>
#include <map>

#include "PachinkoFixture.h"
#include "Scenes/Pachinko/Slots.h"

namespace {

struct Turn {
    int from, direction, to, extraRounds;
    int steps; // icons walked plus four per extra round
};

// One icon is a quarter of the strip; a wheel takes 0.05 s per icon it turns by.
TEST_F(PachinkoTest, WheelTurnsTheStepsOfItsWalkAndTakesTheirTime) {
    const Turn turns[] = {
        {0, -1, 1, 4, 19}, // 0 → 3 → 2 → 1
        {3, +1, 1, 2, 10}, // 3 → 0 → 1
        {2, -1, 1, 6, 25}, // 2 → 1
        {1, +1, 1, 0, 0},  // already there, no rounds: done on the next frame
        {2, +1, 1, 1, 7},  // wraps 2 → 3 → 0 → 1
    };
    auto strip = Pachinko::assets->getTexture("pachinko_roll");
    ASSERT_TRUE(strip);
    for (const auto& turn : turns) {
        SCOPED_TRACE(::testing::Message() << turn.from << " to " << turn.to << " dir " << turn.direction);
        auto wheel = std::make_shared<Wheel>(0, 0, 43.2f, 0, 15, 153.6f, 58.2f, 153.6f, strip);
        wheel->currentIndex = turn.from;
        double start = wheel->offset();
        bool finished = false;
        wheel->moveTo(turn.direction, turn.to, false, turn.extraRounds, [&] {
            finished = true;
            EXPECT_NEAR(wheel->offset(), start + turn.direction * turn.steps * 0.25, 1e-6);
        });
        EXPECT_EQ(wheel->currentIndex, turn.to); // set at once, while it still turns
        double duration = turn.steps * 0.05;
        if (duration > 0) {
            Main::juggler->advanceTime(duration - 0.02);
            EXPECT_FALSE(finished);
            EXPECT_TRUE(wheel->isMoving());
            // A second order while turning is ignored.
            wheel->moveTo(turn.direction, (turn.to + 1) % 4, false, 3);
            EXPECT_EQ(wheel->currentIndex, turn.to);
            Main::juggler->advanceTime(0.04);
        } else {
            Main::juggler->advanceTime(1.0 / 60);
        }
        EXPECT_TRUE(finished);
        EXPECT_FALSE(wheel->isMoving());
        // Reduced to one strip height afterwards; the picture (offset mod 1) is unchanged.
        double expected = std::fmod(start + turn.direction * turn.steps * 0.25, 1.0);
        EXPECT_NEAR(wheel->offset(), expected, 1e-6);
        EXPECT_NEAR(wheel->texCoords(engine::Quad::BOTTOM_LEFT).y, expected + 1, 1e-5);
    }
}

TEST_F(PachinkoTest, WheelRefusesDirectionZero) {
    auto wheel = std::make_shared<Wheel>(0, 0, 43, 0, 0, 153, 43, 153, Pachinko::assets->getTexture("pachinko_roll"));
    try {
        wheel->moveTo(0, 2);
        FAIL() << "direction 0 was accepted";
    } catch (const std::invalid_argument& e) { EXPECT_STREQ(e.what(), "direction can't be 0"); }
    EXPECT_FALSE(wheel->isMoving());
}

TEST_F(PachinkoTest, SlotsGreetWithCherryOrangeLemonAndAWitchOnTheNextFrame) {
    int wins = 0;
    auto slots = Slots::create([&] { ++wins; });
    EXPECT_TRUE(slots->isMoving());
    EXPECT_EQ(soundsPlayed("snd_pachinko_witch"), 0);
    Main::juggler->advanceTime(1.0 / 60);
    EXPECT_FALSE(slots->isMoving());
    EXPECT_EQ(slots->wheel(0)->currentIndex, Slots::ICON_CHERRY);
    EXPECT_EQ(slots->wheel(1)->currentIndex, Slots::ICON_ORANGE);
    EXPECT_EQ(slots->wheel(2)->currentIndex, Slots::ICON_LEMON);
    EXPECT_EQ(soundsPlayed("snd_pachinko_witch"), 1);
    EXPECT_EQ(wins, 0);
    // Only the slot window shows.
    ASSERT_TRUE(slots->mask());
    EXPECT_FLOAT_EQ(slots->mask()->bounds().width, 165);
    EXPECT_FLOAT_EQ(slots->mask()->bounds().height, 31);
}

TEST_F(PachinkoTest, FirstRollEverWinsWithFourRingsAndStopsMiddleLeftRight) {
    int wins = 0;
    auto slots = Slots::create([&] { ++wins; });
    Main::juggler->advanceTime(1.0 / 60);
    events.clear();
    // Odds that would lose a normal roll: the first roll wins regardless.
    engine::seedRandom(7);
    slots->start();
    EXPECT_EQ(soundsPlayed("snd_pachinko_slot"), 1);
    slots->start(); // ignored while rolling
    EXPECT_EQ(soundsPlayed("snd_pachinko_slot"), 1);
    int icon = slots->wheel(0)->currentIndex;
    EXPECT_EQ(slots->wheel(1)->currentIndex, icon);
    EXPECT_EQ(slots->wheel(2)->currentIndex, icon);

    advance(0.56);
    EXPECT_FALSE(slots->wheel(1)->isMoving());
    EXPECT_TRUE(slots->wheel(0)->isMoving());
    advance(0.40);
    EXPECT_FALSE(slots->wheel(0)->isMoving());
    EXPECT_TRUE(slots->wheel(2)->isMoving());
    EXPECT_EQ(wins, 0);
    advance(0.40);
    EXPECT_FALSE(slots->isMoving());
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(soundsPlayed("snd_pachinko_slot"), 2); // the start ring and the first win ring
    advance(0.51);
    EXPECT_EQ(soundsPlayed("snd_pachinko_slot"), 4);
    advance(1);
    EXPECT_EQ(soundsPlayed("snd_pachinko_slot"), 4);
    EXPECT_EQ(soundsPlayed("snd_pachinko_witch"), 0);
    for (const auto& e : events)
        if (e.value("id", "") == "snd_pachinko_slot") { EXPECT_EQ(e.value("volume", 0.0), 2.0); }

    // The first roll is spent for good.
    EXPECT_FALSE(Globals::gameConfig->roundsData->isFirstPachinkoRoll());
}

TEST_F(PachinkoTest, LaterRollsWinAboutOneInSevenAndLossesNeverShowThreeEqual) {
    int wins = 0;
    auto slots = Slots::create([&] { ++wins; });
    Main::juggler->advanceTime(1.0 / 60);
    Globals::gameConfig->roundsData->isFirstPachinkoRoll();
    std::map<int, int> winsPerFruit;
    const int rolls = 2000;
    int witches = 0;
    for (int i = 0; i < rolls; ++i) {
        int before = wins;
        events.clear(); // count this roll's sounds only, so the check stays linear in the rolls
        slots->start();
        for (int k = 0; k < 3; ++k) Main::juggler->advanceTime(0.5);
        for (auto& c : sound->live()) c->finish(); // the sounds have played out by the next roll
        ASSERT_FALSE(slots->isMoving());
        int a = slots->wheel(0)->currentIndex, b = slots->wheel(1)->currentIndex, c = slots->wheel(2)->currentIndex;
        bool equal = a == b && b == c;
        EXPECT_EQ(equal, wins == before + 1);
        if (equal)
            ++winsPerFruit[a];
        else
            witches += soundsPlayed("snd_pachinko_witch");
    }
    EXPECT_GT(wins, rolls * 0.15 - 60);
    EXPECT_LT(wins, rolls * 0.15 + 60);
    EXPECT_EQ(witches, rolls - wins);
    ASSERT_EQ(winsPerFruit.size(), 4u);
    for (auto [fruit, n] : winsPerFruit) EXPECT_GT(n, wins / 4 - 35) << "fruit " << fruit;
}

TEST_F(PachinkoTest, SlotsWithoutTheStripStayEmpty) {
    Pachinko::assets = std::make_shared<engine::AssetManager>();
    auto slots = Slots::create({});
    EXPECT_EQ(slots->numChildren(), 0);
    slots->start();
    EXPECT_FALSE(slots->isMoving());
    EXPECT_EQ(soundsPlayed("snd_pachinko_slot"), 0);
}

} // namespace
