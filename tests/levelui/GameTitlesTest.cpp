/*
 * Checks the title sequences for the opening, the win and the loss of a level against a clock
 * moved by hand. `addTitles` places a new object in the shared scene with an end callback that
 * counts into `calls`; the test then starts one sequence and steps through it with `until`,
 * reading texts, positions and coins on the way. Times given to `until` count from the start of
 * the sequence and must not go backwards, so a test that runs a second sequence first sets
 * `elapsed` and `calls` back to zero.
 */
#include "GameTitles.h"
#include "InterfaceItems/Pause.h"
#include "LevelUiFixture.h"
#include "RoundsData.h"

class GameTitlesTest : public LevelUiTest {
protected:
    std::shared_ptr<engine::Sprite> scene = std::make_shared<engine::Sprite>();
    int calls = 0;
    double elapsed = 0;

    GameTitlesPtr addTitles() {
        stage().addChild(scene);
        auto titles = std::make_shared<GameTitles>([this] { ++calls; });
        scene->addChild(titles);
        return titles;
    }
    /// Runs frames up to `t` seconds after the sequence started.
    void until(double t) {
        // Only the difference is played: `until(2.98)` after `until(2.0)` runs 0.98 s.
        advance(t - elapsed);
        elapsed = t;
    }
    // The strip is 40 wide from x = 620, so its middle is 640. `setTime` comes after `start`, so
    // that the given seconds replace the 60 the timer was started with.
    std::shared_ptr<Time> makeTimer(double seconds) {
        auto timer = std::make_shared<Time>(engine::Rectangle(620, 0, 40, 800), false);
        scene->addChild(timer);
        timer->start(60, {});
        timer->setTime(seconds);
        return timer;
    }
};

TEST_F(GameTitlesTest, OpeningTitlesShowOneLabelPerModeAndLastTheirTime) {
    struct Case {
        bool bw, mirrored, timed;
        std::vector<std::string> labels;
        double duration;
    };
    // Each mode adds one label and 0.2 s to the basic 3.2 s, so all three together give 3.8 s.
    const Case cases[] = {
        {false, false, false, {}, 3.2},
        {false, true, false, {"MIRRORED"}, 3.4},
        {true, false, true, {"BLACK AND WHITE", "LIMITED TIME"}, 3.6},
        {true, true, true, {"BLACK AND WHITE", "MIRRORED", "LIMITED TIME"}, 3.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        calls = 0;
        elapsed = 0;
        EXPECT_DOUBLE_EQ(GameTitles::openingDuration(c.bw, c.mirrored, c.timed), c.duration);
        auto titles = addTitles();
        titles->normalStart(640, 7, c.bw, c.mirrored, c.timed);
        ASSERT_EQ(titles->modeLabels().size(), c.labels.size());
        for (size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(titles->modeLabels()[i]->text(), c.labels[i]);
        EXPECT_EQ(titles->numberText()->text(), "7");
        // The end is bracketed by 0.05 s on both sides; the two further seconds below would reveal
        // a second callback.
        until(c.duration - 0.05);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(titles->parent(), scene.get());
        until(c.duration + 0.05);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(titles->parent(), nullptr);
        until(c.duration + 2);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(GameTitlesTest, OpeningTitlesBounceInStackTheLabelsFlipThemAndSlideAway) {
    auto titles = addTitles();
    titles->normalStart(640, 12, true, true, true);
    const auto& title = titles->titleText();
    const auto& number = titles->numberText();
    EXPECT_EQ(title->text(), "BRINDLEWICKS");
    // The title starts 600 to the right of its resting place, which is 540, or 100 left of the
    // centre at 640.
    EXPECT_FLOAT_EQ(title->x(), 540 + 600);
    EXPECT_FLOAT_EQ(title->y(), 100);
    ASSERT_EQ(soundsPlayed("snd_magic"), 1);
    EXPECT_EQ(eventsOf("sound").back().value("volume", 0.0), 2);

    // Labels stand one under the other below the title, centred on the gap, and start unseen 300 lower.
    const auto& labels = titles->modeLabels();
    float expectedY = 100 + title->fieldHeight() + 100;
    for (const auto& label : labels) {
        EXPECT_FLOAT_EQ(label->x(), 640);
        EXPECT_FLOAT_EQ(label->y(), expectedY + 300);
        EXPECT_FLOAT_EQ(label->alpha(), 0);
        EXPECT_FLOAT_EQ(label->scaleX(), 1.5f);
        // Labels are shown at 1.5 times their size, so a field 40 high would push the next label
        // down by 60.
        expectedY += label->fieldHeight() * 1.5f;
    }

    until(1.0);
    // The title's left edge 100 left of the centre; the number's right edge 15 left of the title.
    EXPECT_NEAR(title->x(), 540, 0.5);
    EXPECT_NEAR(number->x() + number->fieldWidth(), 540 - 15, 0.5);
    // The labels arrived at 0.5, 0.7 and 0.9 s.
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_NEAR(labels[i]->alpha(), 1, 0.01) << i;
    // Stars burst behind the texts.
    int stars = 0;
    // A failed cast adds 0 and a star adds 1. Child 0 is drawn first, so a star there lies behind
    // the texts.
    for (int i = 0; i < titles->numChildren(); ++i)
        stars += dynamic_cast<StarParticle*>(titles->getChildAt(i).get()) != nullptr;
    EXPECT_EQ(stars, 10);
    EXPECT_TRUE(dynamic_cast<StarParticle*>(titles->getChildAt(0).get()));

    until(2.4);
    for (const auto& label : labels) EXPECT_NEAR(label->scaleY(), 1.5, 1e-3); // flips are over
    EXPECT_NEAR(title->alpha(), 1, 1e-3);
    until(3.0);
    // The title leaves to the point it came from, well before the callback, which with three modes
    // is due at 3.8 s.
    EXPECT_NEAR(title->x(), 540 + 600, 0.5);
    EXPECT_NEAR(number->alpha(), 0, 1e-3);
    for (const auto& label : labels) EXPECT_NEAR(label->alpha(), 0, 1e-3);
    EXPECT_EQ(calls, 0);
}

TEST_F(GameTitlesTest, ModeLabelRisesThenFlipsUpsideDownAndBack) {
    auto titles = addTitles();
    titles->normalStart(640, 5, false, true, false);
    const auto& label = titles->modeLabels().at(0);
    // Read before the clock moves, while the label still stands 300 below its place.
    const float target = label->y() - 300;
    until(0.35);
    // At 0.35 s the fade has run 0.15 of its 0.3 s, hence one half. One frame changes the alpha by
    // about 0.056, which the tolerance covers.
    EXPECT_NEAR(label->alpha(), 0.5, 0.06); // 0.2 s delay, 0.3 s linear fade
    until(0.5);
    EXPECT_NEAR(label->y(), target, 0.01);
    bool upsideDown = false;
    // Looks at every frame from 0.5 to about 0.82 s, since the negative scale exists only in the
    // middle of the flip.
    for (int i = 0; i < 20; ++i) {
        until(0.5 + i / 60.0);
        upsideDown = upsideDown || label->scaleY() < 0;
    }
    EXPECT_TRUE(upsideDown);
    until(0.9);
    EXPECT_NEAR(label->scaleY(), 1.5, 1e-3);
}

TEST_F(GameTitlesTest, PauseFreezesTheTitlesAndTearingThemDownNeverCallsBack) {
    auto pause = std::make_shared<Pause>();
    stage().addChild(pause);
    auto titles = addTitles();
    titles->normalStart(640, 5, false, false, true);
    until(1.0);
    pause->setIsPaused(true);
    // Calls `advance` directly so that the paused seconds stay out of `elapsed`; the end is still
    // due at 3.4 s of unpaused time, the length for one mode.
    advance(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(titles->parent(), scene.get());
    pause->setIsPaused(false);
    elapsed = 1.0;
    until(3.35);
    EXPECT_EQ(calls, 0);
    until(3.45);
    EXPECT_EQ(calls, 1);

    // A second sequence torn down with its scene before the end stays silent.
    calls = 0;
    elapsed = 0;
    auto other = addTitles();
    other->lose(1, nullptr);
    until(2);
    scene->removeFromParent(true);
    // Goes well past 5.5 s, when losing titles left in place would have called back.
    until(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(GameTitlesTest, WinTitlesPayTheBonusFirstThenCountItUpAndEnd) {
    struct Case {
        double timeLeft;
        // 60 s left pay 400 coins and 30 s pay 200; at that rate 0.1 s is worth less than one coin
        // and pays nothing.
        int bonus;
        double end; // 1 + 2 + time / 25 + 1.2 + 0.5
    };
    for (const Case c : {Case{60, 400, 7.1}, Case{30, 200, 5.9}, Case{0.1, 0, 4.704}}) {
        SCOPED_TRACE(c.timeLeft);
        calls = 0;
        elapsed = 0;
        // Without this the victory sound of the previous case would be counted again.
        events.clear();
        progress().setCoins(1000);
        auto titles = addTitles();
        auto timer = makeTimer(c.timeLeft);
        titles->win(1, timer);
        EXPECT_EQ(titles->titleText()->text(), "LEVEL\nCOMPLETE");
        EXPECT_EQ(soundsPlayed("snd_victory"), 1);
        const float x = timer->x() + timer->width() / 2;
        EXPECT_FLOAT_EQ(titles->titleText()->x(), x);
        EXPECT_FLOAT_EQ(titles->titleText()->scaleX(), 0);
        EXPECT_FLOAT_EQ(titles->counter()->y(), 1000);
        EXPECT_DOUBLE_EQ(titles->counter()->value(), 1000);

        until(2.0);
        EXPECT_NEAR(titles->titleText()->scaleX(), 1, 1e-3);
        // The payment falls at 3 s, between these two checks: the record is unchanged at 2.98 s
        // and holds the full bonus at 3.02 s.
        until(2.98);
        EXPECT_EQ(progress().coins(), 1000);
        until(3.02);
        EXPECT_NEAR(titles->counter()->y(), 400, 0.5);
        // The coins are in the record at once; the counter only catches up.
        EXPECT_EQ(progress().coins(), 1000 + c.bonus);
        until(c.end - 0.05);
        EXPECT_EQ(calls, 0);
        EXPECT_NEAR(titles->counter()->value(), 1000 + c.bonus, 1e-6);
        until(c.end + 0.05);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(titles->parent(), nullptr);
        // The titles remove themselves at the end but the timer does not, so the scene is emptied
        // before the next case.
        scene->removeChildren(0, -1, true);
    }
}

TEST_F(GameTitlesTest, LoseTitlesBounceTryAgainPlayTheJingleLateAndEnd) {
    auto titles = addTitles();
    titles->lose(1, makeTimer(0));
    EXPECT_EQ(titles->titleText()->text(), "GAME OVER");
    EXPECT_EQ(titles->secondText()->text(), "TRY AGAIN!");
    // Starts below the 800-high screen and has bounced up to 400 by 3 s.
    EXPECT_FLOAT_EQ(titles->secondText()->y(), 1000);
    EXPECT_EQ(soundsPlayed("snd_gameover"), 0);
    until(1.05);
    EXPECT_EQ(soundsPlayed("snd_gameover"), 1);
    until(3.0);
    EXPECT_NEAR(titles->secondText()->y(), 400, 0.5);
    until(5.0);
    EXPECT_NEAR(titles->titleText()->y(), 200, 0.5);
    until(5.45);
    EXPECT_EQ(calls, 0);
    until(5.55);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(titles->parent(), nullptr);
}
