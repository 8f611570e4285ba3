// The round progress screen and its level grid: layout, marks, done marks and their celebration,
// playing a level, the round-complete sequence, the round remembered between visits, disposal.
#include "RoundsFixture.h"

#include <cmath>

#include "LevelIcon.h"
#include "RoundProgress.h"
#include "StarParticle.h"
#include "StarParticlePool.h"

class ProgressTest : public RoundsTest {
protected:
    /// What the level scene leaves behind after a win.
    void wonLevel(int a_level) {
        // Worked out before the level is marked as done; the other way round the flag would be
        // false every time.
        Globals::justCompletedLevel = !progress().isLevelDone(a_level);
        progress().setLevelAsDone(a_level);
        Globals::currentLevel = a_level;
    }
};

TEST_F(ProgressTest, GridLaysLevelsOnTheBarWithThumbnailsRingsAndModeMarks) {
    Globals::setIsHardMode(true); // more special levels to look at
    // The level with the most modes of the first rounds.
    int best = 0, bestMarks = -1;
    for (int level = 0; level < config().totalLevels; ++level) {
        const int marks =
            config().isBlackAndWhiteLevel(level) + config().isMirrorLevel(level) + config().isTimedLevel(level);
        // bestMarks starts at -1 so that level 0 is taken even with no marks, and the strict
        // comparison keeps the earliest level on a tie. The comma puts both assignments under the
        // if.
        if (marks > bestMarks) best = level, bestMarks = marks;
    }
    const int round = config().getRoundForLevel(best);
    RoundProgress grid(round);
    const int n = config().levelsPerRound;
    // n icons 200 apart leave n - 1 gaps: with 5 levels per round the bar is 800 wide and the
    // pivot sits at its middle, 400.
    EXPECT_FLOAT_EQ(grid.bar()->width(), float((n - 1) * 200));
    EXPECT_FLOAT_EQ(grid.bar()->height(), 40);
    // Half the height of 40 above zero, which centres the bar on the grid's own y of 0.
    EXPECT_FLOAT_EQ(grid.bar()->y(), -20);
    EXPECT_FLOAT_EQ(grid.bar()->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(grid.pivotX(), float((n - 1) * 100));
    ASSERT_EQ(grid.icons().size(), size_t(n));
    for (int i = 0; i < n; ++i) {
        const auto& icon = grid.icons()[i];
        EXPECT_EQ(icon->level, round * n + i);
        EXPECT_FLOAT_EQ(icon->x(), float(i * 200));
        const auto scene = config().getSceneIdForLevel(icon->level);
        EXPECT_EQ(icon->thumbnail()->texture(), DisplayHelper::getTexture("thumb" + std::to_string(scene)));
        EXPECT_NEAR(icon->thumbnail()->width(), 120, 1e-3);
        EXPECT_NEAR(icon->ring()->width(), 156, 1e-3);
        EXPECT_NEAR(icon->ring()->height(), 156, 1e-3);
    }

    LevelIcon icon(best);
    std::vector<std::string> expected;
    // Modes that are absent are left out, so the marks close up: expected holds them in the order
    // in which they take places along the ring.
    if (config().isBlackAndWhiteLevel(best)) expected.push_back("blackwhite");
    if (config().isMirrorLevel(best)) expected.push_back("mirror");
    if (config().isTimedLevel(best)) expected.push_back("timed");
    ASSERT_EQ(icon.modeMarks().size(), expected.size());
    ASSERT_GE(expected.size(), 2u);
    for (size_t k = 0; k < expected.size(); ++k) {
        const auto& mark = icon.modeMarks()[k];
        EXPECT_EQ(mark->texture(), DisplayHelper::getTexture(expected[k]));
        EXPECT_FLOAT_EQ(mark->scaleX(), 0.4f);
        // The first mark sits at 135 degrees, about (-49.5, 49.5), and each further one 0.4
        // radians on, so the second is near (-64.9, 26.3).
        const double angle = 3 * M_PI / 4 + 0.4 * double(k);
        EXPECT_NEAR(mark->x(), std::cos(angle) * 70, 1e-3) << expected[k];
        EXPECT_NEAR(mark->y(), std::sin(angle) * 70, 1e-3) << expected[k];
    }
    EXPECT_FALSE(icon.touchable()); // no callback, no button
}

TEST_F(ProgressTest, OnlyTheLevelJustWonForTheFirstTimeIsCelebrated) {
    // Level 0 is done without passing through wonLevel, so its mark must already be at rest while
    // that of level 1 arrives.
    progress().setLevelAsDone(0);
    wonLevel(1);
    auto screen = open<RoundProgressScreen>("progress", 0);
    ASSERT_TRUE(screen);
    const auto& icons = screen->grid()->icons();
    EXPECT_FLOAT_EQ(icons[0]->greenDot()->scaleX(), 0.27f);
    EXPECT_FLOAT_EQ(icons[0]->greenDot()->alpha(), 1);
    EXPECT_EQ(icons[0]->greenDot()->color(), 0x00FF00u);
    EXPECT_FLOAT_EQ(icons[0]->greenDot()->x(), 50);
    // The new mark starts large and faint and shrinks to 0.27. open has already run two frames, so
    // only bounds can be checked.
    EXPECT_GT(icons[1]->greenDot()->scaleX(), 1.5f);
    EXPECT_LT(icons[1]->greenDot()->alpha(), 0.2f);
    EXPECT_FALSE(icons[2]->isDone());
    // The screen uses up the flag, so a later visit does not celebrate the same win again.
    EXPECT_FALSE(Globals::justCompletedLevel);
    advance(1.1);
    EXPECT_FLOAT_EQ(icons[1]->greenDot()->scaleX(), 0.27f);
    EXPECT_EQ(soundsPlayed("snd_great"), 1);
    EXPECT_TRUE(Shake::isShaking());
    EXPECT_FALSE(screen->isCelebrating());

    // Winning the same level again shows every mark at once.
    wonLevel(1);
    // wonLevel has left the flag false this time, as level 1 was already done; the count of
    // snd_great below therefore stays at 1.
    auto again = open<RoundProgressScreen>("progress", 0);
    ASSERT_TRUE(again);
    EXPECT_FLOAT_EQ(again->grid()->icons()[1]->greenDot()->scaleX(), 0.27f);
    advance(1.1);
    EXPECT_EQ(soundsPlayed("snd_great"), 1);
}

TEST_F(ProgressTest, TappingALevelFliesItAwayAndStartsIt) {
    auto screen = open<RoundProgressScreen>("progress", 3);
    ASSERT_TRUE(screen);
    const auto icon = screen->grid()->icons()[2];
    // Only the press is sent here: the checks that follow show that the level is chosen on touch
    // down, without waiting for the lift.
    finger(engine::FingerPhase::Began, icon->localToGlobal({0, 0}).x, icon->localToGlobal({0, 0}).y);
    EXPECT_FALSE(screen->touchable());
    EXPECT_EQ(soundsPlayed("snd_ping"), 1);
    EXPECT_EQ(screen->getChildIndex(screen->grid().get()), screen->numChildren() - 1);
    finger(engine::FingerPhase::Ended, 0, 0);
    advance(0.6);
    EXPECT_FLOAT_EQ(icon->scaleX(), 2);
    EXPECT_FLOAT_EQ(icon->alpha(), 0);
    EXPECT_EQ(soundsPlayed("snd_woosh"), 1);
    EXPECT_EQ(main().scene, "progress");
    advance(0.5);
    EXPECT_EQ(main().scene, "game");
    // Round 3 with 5 levels per round starts at level 15, so icon 2 is level 17.
    EXPECT_EQ(Globals::currentLevel, 17);
}

TEST_F(ProgressTest, CompletingARoundCelebratesWithTheRightSecondLine) {
    struct Case {
        int round;
        const char* second;
    };
    const int last = config().totalRounds - 1;
    for (const Case c : {Case{0, ""}, {1, "NEXT ROUND AVAILABLE"}, {last, "WELL DONE!"}}) {
        progress().resetProgress();
        for (int r = 1; r <= c.round; ++r) progress().unlockRound(r);
        const auto levels = config().getLevelsInRound(c.round);
        // The bound i + 1 < size() leaves out the last level, which wonLevel adds below: the round
        // is then completed by a first win, which is what sets off the celebration.
        for (size_t i = 0; i + 1 < levels.size(); ++i) progress().setLevelAsDone(levels[i]);
        wonLevel(levels.back());
        // The sound count runs on across the cases, so each case compares with its own starting
        // value.
        const int fanfares = soundsPlayed("snd_short_fanfare");

        auto screen = open<RoundProgressScreen>("progress", c.round);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->isCelebrating()) << c.round;
        EXPECT_EQ(screen->isLastRound(), c.round == last);
        EXPECT_FALSE(screen->grid()->touchable());
        EXPECT_FLOAT_EQ(screen->grid()->alpha(), 0.8f);
        EXPECT_EQ(screen->completeLine1()->text(), "ALL LEVELS COMPLETED!");
        EXPECT_EQ(screen->completeLine2()->text(), c.second) << c.round;
        // 1000 is below the 800 high stage; the line then slides up to 580.
        EXPECT_FLOAT_EQ(screen->completeLine1()->y(), 1000);
        advance(2.3);
        EXPECT_FLOAT_EQ(screen->completeLine1()->y(), 580);
        EXPECT_FLOAT_EQ(screen->completeLine2()->y(), 650);
        EXPECT_EQ(soundsPlayed("snd_short_fanfare"), fanfares + 1);
        // The rockets went up from the bottom edge: with 99 launches every pooled star is on the screen.
        int rockets = 0;
        for (int i = 0; i < screen->numChildren(); ++i)
            if (auto star = std::dynamic_pointer_cast<StarParticle>(screen->getChildAt(i))) {
                ++rockets;
                EXPECT_LE(star->y(), 820);
            }
        EXPECT_EQ(rockets, StarParticlePool::_totalParticles);

        // The next touch anywhere leads to the carousel, focused after the highest complete round.
        tapAt({40, 700});
        frames(2);
        EXPECT_EQ(main().scene, "roundselect") << c.round;
        EXPECT_EQ(RoundSelectScreen::lastFocusedRound,
                  std::min(progress().highestRoundComplete(), config().totalRounds - 1));
        main().setScene("menu");
        frames(2);
    }
}

TEST_F(ProgressTest, ReplayingALevelOfACompleteRoundShowsTheOrdinaryScreen) {
    completeRound(0);
    wonLevel(2); // already done
    auto screen = open<RoundProgressScreen>("progress", 0);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->isCelebrating());
    // The line exists only when there is a celebration; otherwise the pointer is null.
    EXPECT_EQ(screen->completeLine1(), nullptr);
    tapAt({40, 700});
    frames(2);
    EXPECT_EQ(main().scene, "progress");
}

TEST_F(ProgressTest, RoundLastShownIsUsedWithoutARoundAndBadRoundsAreClamped) {
    EXPECT_EQ(open<RoundProgressScreen>("progress")->round(), 0);
    EXPECT_EQ(open<RoundProgressScreen>("progress", 4)->round(), 4);
    // open passes -1 when no round is named, and the screen then falls back to the round last
    // shown, here 4.
    auto screen = open<RoundProgressScreen>("progress");
    EXPECT_EQ(screen->round(), 4);
    EXPECT_EQ(screen->caption()->text(), "ROUND 5 PROGRESS");

    const int last = config().totalRounds - 1;
    RoundProgressScreen::_lastRoundShown = last + 5; // a stale value
    EXPECT_EQ(open<RoundProgressScreen>("progress")->round(), last);
    EXPECT_TRUE(logged("round " + std::to_string(last + 5) + " is not in the game"));
    EXPECT_EQ(open<RoundProgressScreen>("progress", 1000)->round(), last);
    // The clamped round is stored back, so the stale value is gone for later visits.
    EXPECT_EQ(RoundProgressScreen::_lastRoundShown, last);
    EXPECT_EQ(RoundProgress(-3).round(), 0);
}

TEST_F(ProgressTest, DisposalClearsTheSharedClock) {
    auto screen = std::make_shared<RoundProgressScreen>(main(), 0);
    int fired = 0;
    // This call belongs to the test and not to the screen, yet disposal drops it: the whole shared
    // juggler is emptied. Anything meant to outlast a screen has to be scheduled after its
    // disposal.
    Main::juggler->delayCall([&fired] { ++fired; }, 0.1);
    screen->dispose();
    EXPECT_EQ(Main::juggler->size(), 0u);
    advance(0.2);
    EXPECT_EQ(fired, 0);
}

TEST_F(ProgressTest, ZoomButtonsForWonScenesWhenThePromotionIsOn) {
    progress().setLevelAsDone(0);
    progress().setLevelAsDone(2);
    auto grid = std::make_shared<RoundProgress>(0, true);
    grid->setPosition(640, 400);
    main().addChild(grid);
    // The list holds only won levels, so its index is not the icon's: entry 1 belongs to icon 2,
    // at x = 2 × 200.
    ASSERT_EQ(grid->zoomButtons().size(), 2u);
    EXPECT_FLOAT_EQ(grid->zoomButtons()[0]->x(), 0);
    EXPECT_FLOAT_EQ(grid->zoomButtons()[0]->y(), 140);
    EXPECT_FLOAT_EQ(grid->zoomButtons()[1]->x(), 400);
    // Not yet a wallpaper: a coin on the button.
    EXPECT_EQ(grid->zoomButtons()[1]->numChildren(), 2);
    grid->removeFromParent(true);
    RoundProgress plain(0, false);
    EXPECT_TRUE(plain.zoomButtons().empty());
}
