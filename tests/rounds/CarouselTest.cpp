// The round carousel: glide and snap, the cards' scales and caption, the centre buttons, buying a
// round, the one-time drag lesson and the focus between visits.
#include "RoundsFixture.h"

#include "MenuButton.h"
#include "Overlays/BuyOverlay.h"

namespace {

// Looks only at the direct children of the game root and returns the first match. The purchase
// tests treat a null result as proof that the overlay has closed.
std::shared_ptr<BuyOverlay> findOverlay(Main& a_main) {
    for (const auto& child : a_main.children())
        if (auto overlay = std::dynamic_pointer_cast<BuyOverlay>(child)) return overlay;
    return nullptr;
}

// Appends the buttons below the container depth first, a parent before its children, so the result
// follows display-list order. The purchase test depends on this order when it picks index 1. The
// vector is not cleared, so callers pass an empty one.
void collectButtons(const engine::DisplayObjectContainer& a_parent, std::vector<std::shared_ptr<MenuButton>>& a_out) {
    for (const auto& child : a_parent.children()) {
        if (auto button = std::dynamic_pointer_cast<MenuButton>(child)) a_out.push_back(button);
        if (auto container = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child))
            collectButtons(*container, a_out);
    }
}

} // namespace

class CarouselTest : public RoundsTest {
protected:
    /// A returning player: the lesson was seen, so the carousel takes touches at once.
    std::shared_ptr<RoundSelectScreen> openCarousel() {
        // Must be stored before the scene opens: a screen opened without it starts the lesson and
        // stays disabled until that ends.
        progress().setRoundSelectDemoShown(true);
        auto screen = open<RoundSelectScreen>("roundselect");
        EXPECT_TRUE(screen && screen->isEnabled());
        advance(0.5);
        return screen;
    }
    // Cards stand 600 apart and the strip moves left to reach later rounds: round 0 is centred at
    // maxX, round 2 at maxX - 1200.
    double centredOn(const RoundSelectScreen& s, int a_round) { return s.maxX() - 600.0 * a_round; }
};

TEST_F(CarouselTest, ReleasedStripSnapsToNearestCardWithHalvesGoingToTheLaterRound) {
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    struct Case {
        double offset; // how far the strip was pulled towards later rounds
        int round;
    };
    // The nearest card is offset / 600 with halves rounded up: 299 stays on 0, 300 is exactly half
    // and goes on to 1, 899.9 falls back to 1 and 900 reaches 2.
    for (const Case c : {Case{0, 0}, {299, 0}, {300, 1}, {301, 1}, {899.9, 1}, {900, 2}, {1500, 3}}) {
        screen->setRoundSpritesPos(screen->maxX() - c.offset);
        screen->tweenToNearest();
        advance(0.3);
        EXPECT_EQ(screen->selectedRound(), c.round) << "offset " << c.offset;
        EXPECT_FLOAT_EQ(float(screen->roundSpritesPos()), float(centredOn(*screen, c.round))) << "offset " << c.offset;
        for (const auto& card : screen->rounds()) {
            // The card in the centre turns only if its round is open. With a locked round there,
            // no card turns at all.
            const bool open = !progress().isRoundLocked(card->id);
            EXPECT_EQ(card->isRotating(), open && card->id == c.round) << "card " << card->id;
        }
    }
}

TEST_F(CarouselTest, StripStaysBetweenFirstAndLastRound) {
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->numberOfRounds(), config().totalRounds);
    screen->setRoundSpritesPos(screen->maxX() + 500);
    EXPECT_FLOAT_EQ(float(screen->roundSpritesPos()), float(screen->maxX()));
    screen->setRoundSpritesPos(screen->minX() - 5000);
    EXPECT_FLOAT_EQ(float(screen->roundSpritesPos()), float(screen->minX()));
    // Placing the strip is enough to move the shared focus; no snap has run since it was put at
    // minX, where the last round is centred.
    EXPECT_EQ(RoundSelectScreen::lastFocusedRound, config().totalRounds - 1);

    // Dragging right at round 0 cannot go before it.
    screen->setRoundSpritesPos(screen->maxX());
    finger(engine::FingerPhase::Began, 300, 300);
    for (int x = 340; x <= 900; x += 40) finger(engine::FingerPhase::Moved, x, 300);
    finger(engine::FingerPhase::Ended, 900, 300);
    advance(2);
    EXPECT_FLOAT_EQ(float(screen->roundSpritesPos()), float(screen->maxX()));
    EXPECT_EQ(screen->selectedRound(), 0);
}

TEST_F(CarouselTest, ShortTouchLeavesStripWhileFlickGlidesAndSnaps) {
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    const double start = screen->roundSpritesPos();
    // 30 units is still a tap.
    finger(engine::FingerPhase::Began, 640, 300);
    finger(engine::FingerPhase::Moved, 610, 300);
    finger(engine::FingerPhase::Ended, 610, 300);
    advance(1);
    EXPECT_DOUBLE_EQ(screen->roundSpritesPos(), start);
    EXPECT_EQ(screen->speed(), 0);

    // A flick to the left: the last movement of 60 units becomes the per-frame glide.
    finger(engine::FingerPhase::Began, 900, 300);
    finger(engine::FingerPhase::Moved, 840, 300);
    finger(engine::FingerPhase::Moved, 780, 300);
    finger(engine::FingerPhase::Ended, 780, 300);
    EXPECT_FALSE(screen->isDragging());
    const double released = screen->roundSpritesPos();
    EXPECT_LT(released, start - 100);
    frames(1);
    // Two dampings are expected by now: 60 × 0.95 × 0.95 = 54.15. The sign is negative because the
    // strip moves left, towards later rounds.
    EXPECT_NEAR(screen->speed(), -60 * 0.95 * 0.95, 1e-6);
    advance(3);
    EXPECT_EQ(screen->speed(), 0);
    // 60 per frame × 0.95ⁿ until below 10: the strip glides about 950 further, then snaps.
    const double offset = screen->maxX() - screen->roundSpritesPos();
    EXPECT_NEAR(std::fmod(offset, 600.0), 0.0, 1e-3);
    // About 120 dragged and 950 glided put the strip near 1070, closest to round 2, but the check
    // asks only that it has left round 0.
    EXPECT_GE(screen->selectedRound(), 1);
    EXPECT_EQ(RoundSelectScreen::lastFocusedRound, screen->selectedRound());
}

TEST_F(CarouselTest, ReleaseWithTooLittleSpeedToGlideSettlesOnTheNearestCard) {
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    struct Case {
        const char* what;
        engine::Point last; // the last sample before the finger lifts, after a drag 400 to the left
        int round;
    };
    // From round 0: 400 to the left is nearest round 1; a slow last step of 4 adds no glide worth
    // the name either.
    for (const Case c : {Case{"last sample moved only down", {500, 360}, 1},
                         Case{"last sample moved 4 to the right", {504, 300}, 1}}) {
        screen->setRoundSpritesPos(screen->maxX());
        screen->tweenToNearest();
        advance(0.5);
        finger(engine::FingerPhase::Began, 900, 300);
        // These steps grow to 200 units. If the glide took its speed from them rather than from
        // the last sample, the strip would run on past round 1.
        for (float x : {840.0f, 700.0f, 500.0f}) finger(engine::FingerPhase::Moved, x, 300);
        // The final step is 0 or 4 units sideways, which leaves the strip 400 or 396 from round 0.
        // Both are more than half of 600, so round 1 is nearest.
        finger(engine::FingerPhase::Moved, c.last.x, c.last.y);
        finger(engine::FingerPhase::Ended, c.last.x, c.last.y);
        advance(0.5);
        EXPECT_EQ(screen->speed(), 0) << c.what;
        EXPECT_EQ(screen->selectedRound(), c.round) << c.what;
        EXPECT_FLOAT_EQ(float(screen->roundSpritesPos()), float(centredOn(*screen, c.round))) << c.what;
        EXPECT_FLOAT_EQ(screen->caption()->alpha(), 1) << c.what;
        EXPECT_EQ(screen->caption()->text(), "ROUND " + std::to_string(c.round + 1)) << c.what;
    }
}

TEST_F(CarouselTest, CardsShrinkAwayFromTheCentreAndTheCaptionFades) {
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    const auto& cards = screen->rounds();
    screen->setRoundSpritesPos(screen->maxX() - 150); // round 0 150 left of the centre line
    EXPECT_FLOAT_EQ(cards[0]->scaleX(), 0.9f);
    // A card 450 away has the same 0.8 as one 600 away further down, so 0.8 is the floor of the
    // shrinking.
    EXPECT_FLOAT_EQ(cards[1]->scaleX(), 0.8f); // 450 away
    EXPECT_EQ(screen->caption()->text(), "ROUND 1");
    // The factor 0.5 is the distance over half the card spacing, 150 / 300. It gives an alpha of 1
    // - 0.6 = 0.4 and a scale of 0.9 - 0.125 = 0.775.
    EXPECT_NEAR(screen->caption()->alpha(), 1 - 0.5 * 1.2, 1e-5);
    EXPECT_NEAR(screen->caption()->scaleX(), 0.9 - 0.5 / 4, 1e-5);

    // The caption settles a tie the other way from the snap, which takes an offset of 300 to the
    // later round.
    screen->setRoundSpritesPos(screen->maxX() - 300); // exactly between: the first card wins the tie
    EXPECT_EQ(screen->caption()->text(), "ROUND 1");
    // At 300 the fade factor is 1, and 1 - 1.2 would be -0.2, so the alpha is held at 0.
    EXPECT_FLOAT_EQ(screen->caption()->alpha(), 0);
    screen->setRoundSpritesPos(screen->maxX() - 600);
    EXPECT_EQ(screen->caption()->text(), "ROUND 2");
    EXPECT_FLOAT_EQ(screen->caption()->alpha(), 1);
    EXPECT_FLOAT_EQ(cards[1]->scaleX(), 1);
    EXPECT_FLOAT_EQ(cards[0]->scaleX(), 0.8f);
}

TEST_F(CarouselTest, CentreButtonsFollowTheRoundsState) {
    // Finishing rounds 0 and 1 puts round 2 up for sale without unlocking it. Round 3 comes after
    // a round that is not done, so it is locked and carries no coin yet.
    completeRound(0);
    completeRound(1);
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    const auto& cards = screen->rounds();
    struct Case {
        int round;
        bool locked, forSale;
        const char* texture;
        float scale;
    };
    for (const Case c : {Case{0, false, false, "play2", 1.6f},
                         {1, false, false, "play2", 1.6f},
                         {2, true, true, "lock", 1.2f},
                         {3, true, false, "lock", 1.2f}}) {
        const auto& card = cards[c.round];
        EXPECT_EQ(card->isLocked(), c.locked) << c.round;
        EXPECT_EQ(card->isForSale(), c.forSale) << c.round;
        ASSERT_TRUE(card->centerButton());
        EXPECT_EQ(card->centerButton()->image->texture(), DisplayHelper::getTexture(c.texture)) << c.round;
        EXPECT_FLOAT_EQ(card->centerButton()->scaleX(), c.scale) << c.round;
        EXPECT_EQ(card->coin() != nullptr, c.forSale) << c.round;
        EXPECT_EQ(card->thumbnails().size(), size_t(config().levelsPerRound));
        for (const auto& thumb : card->thumbnails())
            EXPECT_EQ(thumb->isDone(), progress().isLevelDone(thumb->level)) << thumb->level;
    }
    // Locked cards never turn, even when centred.
    cards[3]->startRotating();
    EXPECT_FALSE(cards[3]->isRotating());
}

TEST_F(CarouselTest, RingTurnsAroundTheCentredCardAndSettlesWhenLeft) {
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    const auto& card = screen->rounds()[0];
    ASSERT_TRUE(card->isRotating());
    advance(1.5);
    EXPECT_DOUBLE_EQ(card->rotatingSpeed(), 1.0);
    EXPECT_DOUBLE_EQ(card->radius(), 200.0);
    // The first thumbnail sits at the ring's angle.
    const auto& first = card->thumbnails()[0];
    EXPECT_NEAR(first->x(), std::cos(card->angle()) * 200, 1e-3);
    EXPECT_NEAR(first->y(), std::sin(card->angle()) * 200, 1e-3);
    const double before = card->angle();
    advance(0.5);
    // remainder folds the difference into the range -π to π, so an angle that wraps round during
    // the wait does no harm. At 1 radian per second, half a second gives 0.5.
    EXPECT_NEAR(std::remainder(card->angle() - before, 2 * M_PI), 0.5, 0.02);

    card->stopRotating();
    advance(1.0);
    EXPECT_EQ(card->rotatingSpeed(), 0);
    EXPECT_NEAR(card->radius(), 170, 1e-9);
}

TEST_F(CarouselTest, PlayingAnOpenRoundLeadsToItsLevelGrid) {
    completeRound(0);
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    const auto& card = screen->rounds()[1];
    tap(*card->centerButton()); // off centre: it centres first
    advance(0.4);
    EXPECT_FLOAT_EQ(float(screen->roundSpritesPos()), float(centredOn(*screen, 1)));
    EXPECT_TRUE(card->isSelected());
    EXPECT_FALSE(screen->strip()->touchable());
    advance(0.5);
    // The first thumbnail has shrunk away 0.9 seconds after the tap, while the scene stays until
    // later: the checks at 1.3 and 1.8 seconds lie on either side of the switch.
    EXPECT_NEAR(card->thumbnails()[0]->scaleX(), 0, 1e-6);
    advance(0.4);
    EXPECT_EQ(main().scene, "roundselect");
    EXPECT_GE(soundsPlayed("snd_woosh"), int(config().levelsPerRound));
    advance(0.5);
    EXPECT_EQ(main().scene, "progress");
    EXPECT_EQ(RoundProgressScreen::_lastRoundShown, 1);
}

TEST_F(CarouselTest, LockedRoundShowsTheUnlockMessageAndHidesItLater) {
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    const auto& card = screen->rounds()[2];
    tap(*card->centerButton());
    advance(0.35);
    EXPECT_EQ(screen->selectedRound(), 2);
    EXPECT_TRUE(Shake::isShaking());
    advance(0.35);
    EXPECT_FLOAT_EQ(screen->unlockMessage()->alpha(), 1);
    EXPECT_FLOAT_EQ(screen->unlockMessage()->y(), 740);
    EXPECT_EQ(screen->unlockMessage()->text(), Translations::string("round_unlock_message"));
    advance(6);
    EXPECT_FLOAT_EQ(screen->unlockMessage()->alpha(), 0);
    // The stage is 800 high, so at 860 the message has slid out below the edge as well as faded.
    EXPECT_FLOAT_EQ(screen->unlockMessage()->y(), 860);
    EXPECT_EQ(main().scene, "roundselect");
}

TEST_F(CarouselTest, BuyingARoundThroughTheSpendCoinsOverlay) {
    completeRound(0);
    completeRound(1);
    progress().setCoins(5000);
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    const auto card = screen->rounds()[2];
    tap(*card->centerButton());
    advance(0.4);
    auto overlay = findOverlay(main());
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(BlurScene::isBlurred());
    advance(0.6);
    std::vector<std::shared_ptr<MenuButton>> buttons;
    collectButtons(*overlay->window(), buttons);
    ASSERT_EQ(buttons.size(), 2u); // NO, YES
    tap(*buttons[1]);
    advance(4);
    EXPECT_FALSE(findOverlay(main()));
    EXPECT_FALSE(BlurScene::isBlurred());
    EXPECT_EQ(progress().coins(), 5000 - 1200);
    EXPECT_FALSE(progress().isRoundLocked(2));
    EXPECT_FALSE(card->isLocked());
    EXPECT_EQ(card->coin(), nullptr);
    EXPECT_EQ(card->centerButton()->image->texture(), DisplayHelper::getTexture("play2"));
    int purchases = 0;
    for (const auto& e : events) {
        // Skipping other events comes first: e is constant, and operator[] on a constant json
        // object must not be given a key that is absent, as params may be there.
        if (e.value("ev", "") != "analytics") continue;
        const auto& p = e["params"];
        // The comparison adds 1 only when all three fields match. The text 2 is the zero-based
        // index of the round, not the number on its caption.
        purchases += p.value("ec", "") == "Purchase" && p.value("ea", "") == "Unlock_round" && p.value("el", "") == "2";
    }
    EXPECT_EQ(purchases, 1);
}

TEST_F(CarouselTest, TooFewCoinsOffersCloseAndLeavesTheRoundLocked) {
    completeRound(0);
    completeRound(1);
    // One coin short of the price of 1200, the closest case that must still be refused.
    progress().setCoins(1199);
    progress().resetBobbin(); // the pumpkin game is not ready: no "WIN PRIZES"
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    tap(*screen->rounds()[2]->centerButton());
    advance(1.0);
    auto overlay = findOverlay(main());
    ASSERT_TRUE(overlay);
    std::vector<std::shared_ptr<MenuButton>> buttons;
    collectButtons(*overlay->window(), buttons);
    ASSERT_EQ(buttons.size(), 1u);
    tap(*buttons[0]);
    advance(1.5);
    EXPECT_FALSE(findOverlay(main()));
    EXPECT_FALSE(BlurScene::isBlurred());
    EXPECT_TRUE(progress().isRoundLocked(2));
    EXPECT_TRUE(screen->rounds()[2]->isLocked());
    EXPECT_EQ(progress().coins(), 1199);
}

TEST_F(CarouselTest, DragLessonRunsOnceAndThenEnablesTheCarousel) {
    ASSERT_FALSE(progress().roundSelectDemoShown());
    auto screen = open<RoundSelectScreen>("roundselect");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(progress().roundSelectDemoShown()); // stored before it starts
    EXPECT_TRUE(LocalCookie::readBool("roundSelectDemoShown", false));
    EXPECT_FALSE(screen->isEnabled());
    ASSERT_TRUE(screen->dragDemo());
    advance(1.2);
    ASSERT_TRUE(screen->dragDemo()->finger());
    EXPECT_FLOAT_EQ(screen->dragDemo()->finger()->y(), 660);
    EXPECT_EQ(screen->dragDemo()->text()->text(), "Swipe left and right to navigate");
    // Halfway through the first sweep the strip has moved towards round 2.
    advance(0.8 + DragDemo::SWEEP);
    // By now 1.2 + 0.8 seconds plus one sweep have passed. A strip 400 left of maxX is two thirds
    // of the way to the next card.
    EXPECT_NEAR(screen->roundSpritesPos(), screen->maxX() - 400, 1);
    // At round 0 the sweep to the right stops at round 0.
    advance(0.1 + 2 * DragDemo::SWEEP);
    EXPECT_NEAR(screen->roundSpritesPos(), screen->maxX(), 1);
    // The waits so far add up to 2.1 seconds and three sweeps; this one fills the rest, so the
    // clock has covered totalTime when the lesson must be over.
    advance(DragDemo::totalTime() - 2.0 - 3 * DragDemo::SWEEP - 0.1);
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_FALSE(screen->dragDemo());

    main().setScene("menu");
    frames(2);
    auto again = open<RoundSelectScreen>("roundselect");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isEnabled());
    EXPECT_FALSE(again->dragDemo());
}

TEST_F(CarouselTest, FirstVisitFocusesTheRoundAfterTheHighestCompleteOne) {
    completeRound(0);
    completeRound(1);
    auto screen = openCarousel();
    ASSERT_TRUE(screen);
    // highestRoundComplete serves directly as a card index, with no 1 added: it already names the
    // round after the complete ones.
    EXPECT_EQ(screen->selectedRound(), progress().highestRoundComplete());
    EXPECT_EQ(RoundSelectScreen::lastFocusedRound, progress().highestRoundComplete());

    // Every round complete: the focus lands on the last round; so does a stale focus beyond it.
    for (int r = 0; r < config().totalRounds; ++r) {
        // Finishing a round's levels does not unlock later ones, as the purchase tests show, so
        // each round is unlocked by hand.
        progress().unlockRound(r);
        completeRound(r);
    }
    for (int focus : {-1, config().totalRounds + 7}) {
        // The focus is static and outlives the screens. With -1 it is worked out from the
        // progress; a number past the end is pulled back to the last round.
        RoundSelectScreen::lastFocusedRound = focus;
        auto s = open<RoundSelectScreen>("roundselect");
        ASSERT_TRUE(s);
        advance(0.3);
        EXPECT_EQ(s->selectedRound(), config().totalRounds - 1) << focus;
        EXPECT_FLOAT_EQ(float(s->roundSpritesPos()), float(s->minX())) << focus;
    }
}
