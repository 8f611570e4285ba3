/*
 * Drives one cauldron tile through presses, quiet waits and purchases on a clock that the tests
 * move by hand. A test normally sets up the progress record, lets `makeTile` put the tile in a
 * fresh scene, then advances time and reads back the tile's counter, sign or overlay. The fixture
 * hands the tile two callbacks that only record: one counts hint starts, the other logs each
 * switch of the level timer. The purchase tests find the window's buttons by walking its display
 * tree and tap them at their global position.
 */
#include "InterfaceItems/CauldronButton.h"
#include "BlurScene.h"
#include "Cauldron.h"
#include "InterfaceItems/Pause.h"
#include "LevelUiFixture.h"
#include "MenuButton.h"
#include "Overlays/BuyOverlay.h"
#include "RoundsData.h"
#include "Scenes/Scene.h"

namespace {

// Walks the tree depth first and appends in child order, so an index into the result follows the
// display order: in the purchase window 0 is NO and 1 is YES. The list is not cleared first.
void collectButtons(const engine::DisplayObjectContainer& a_parent, std::vector<std::shared_ptr<MenuButton>>& a_out) {
    for (const auto& child : a_parent.children()) {
        if (auto button = std::dynamic_pointer_cast<MenuButton>(child)) a_out.push_back(button);
        // This is not an `else`: a button that is itself a container is searched for nested
        // buttons too.
        if (auto container = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child))
            collectButtons(*container, a_out);
    }
}

} // namespace

class CauldronButtonTest : public LevelUiTest {
protected:
    std::shared_ptr<Scene> scene;
    CauldronButtonPtr tile;
    // Raised by the default starter; a test that passes its own starter has to raise it there.
    int starts = 0;
    // The arguments of `timeEnabled` in call order, so both a missing and a repeated switch show
    // up in a comparison.
    std::vector<bool> timerSwitches;

    /// A tile of item size 150 at (1100, 300) in a level scene.
    void makeTile(std::function<void()> starter = {}) {
        scene = std::make_shared<Scene>();
        stage().addChild(scene);
        // An empty `std::function` tests as false, which is how a call without arguments gets the
        // counting starter.
        tile = std::make_shared<CauldronButton>(starter ? starter : [this] { ++starts; });
        tile->timeEnabled = [this](bool on) { timerSwitches.push_back(on); };
        tile->setScale(0.5f);
        tile->setPosition(1100, 300);
        scene->addChild(tile);
    }
    void tapAt(engine::Point p) { tap(p.x, p.y); }
    std::vector<std::shared_ptr<MenuButton>> overlayButtons() {
        std::vector<std::shared_ptr<MenuButton>> out;
        if (auto o = tile->overlay()) collectButtons(*o->window(), out);
        return out;
    }
    // Counts the events for a pack purchase that carry no "el" entry. `value` falls back to an
    // empty string, so events without the other two keys simply do not match.
    int purchases() const {
        int n = 0;
        for (const auto& e : eventsOf("analytics")) {
            const auto& p = e["params"];
            n += p.value("ec", "") == "Purchase" && p.value("ea", "") == "Cauldron_5_pack" && !p.contains("el");
        }
        return n;
    }
};

TEST_F(CauldronButtonTest, PressRunsTheStarterThenShowsTheCount) {
    progress().setCauldrons(3);
    makeTile([this] {
        ++starts;
        progress().setCauldrons(progress().cauldrons() - 1);
    });
    EXPECT_EQ(tile->counter()->text(), "3");
    EXPECT_EQ(tile->counter()->format().color, Globals::COLOUR1);
    // The counter lies over the button, so it has to let the tap at (150, 150) through.
    EXPECT_FALSE(tile->counter()->touchable());
    // The icon fills 200 of the 300-unit frame, centred; the counter sits over it.
    const auto icon = tile->button()->getBounds(tile.get());
    EXPECT_NEAR(icon.x + icon.width / 2, 150, 0.5);
    EXPECT_NEAR(icon.width, 200, 0.5);
    EXPECT_GT(tile->getChildIndex(tile->counter().get()), tile->getChildIndex(tile->button().get()));

    tapAt(tile->localToGlobal({150, 150}));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(tile->counter()->text(), "2");
}

TEST_F(CauldronButtonTest, HintSignShowsOnceInTheFirstRoundAfterTwentyQuietSeconds) {
    struct Case {
        int level;
        bool shown;
    };
    for (const Case c : {Case{0, true}, Case{4, true}, Case{10, false}}) {
        SCOPED_TRACE(c.level);
        Globals::currentLevel = c.level;
        makeTile();
        // The reset after 15 s makes the wait start again: at 19.9 s after it, 34.9 s in all,
        // there is still no sign, and 0.2 s later the 20 s are over.
        advance(15);
        tile->resetAttentionTimer(); // a find
        advance(19.9);
        EXPECT_FALSE(tile->attentionSign());
        advance(0.2);
        ASSERT_EQ(static_cast<bool>(tile->attentionSign()), c.shown);
        if (c.shown) {
            auto sign = tile->attentionSign();
            EXPECT_EQ(sign->parent(), scene.get());
            // Just left of the tile, at its middle height: the tile's point (-20, 150) is (1090, 375).
            bool nudged = false;
            // Samples 36 frames, 0.6 s, because the sway can only be seen between its end points;
            // passing 1085 proves the sign moved at least half of the 10 units.
            for (int i = 0; i < 36; ++i) {
                advance(1.0 / 60);
                EXPECT_LE(sign->x(), 1090 + 1e-3);
                EXPECT_GE(sign->x(), 1080 - 1e-3);
                nudged = nudged || sign->x() < 1085;
            }
            EXPECT_TRUE(nudged);
            EXPECT_FLOAT_EQ(sign->y(), 375);
            advance(5);
            EXPECT_EQ(sign->parent(), nullptr);
            EXPECT_FALSE(tile->attentionSign());
            // At most once per level, however long the player waits.
            tile->resetAttentionTimer();
            advance(25);
            EXPECT_FALSE(tile->attentionSign());
        }
        scene->removeFromParent(true);
    }
}

TEST_F(CauldronButtonTest, NoSignWhileAHintRunsOrAfterTheEndAndPausedTimeDoesNotCount) {
    Globals::currentLevel = 0;
    makeTile();
    auto pause = std::make_shared<Pause>();
    stage().addChild(pause);
    // 10 s before the pause and 10.1 s after it make 20.1 s. Had the 30 paused seconds counted,
    // the sign would be up already.
    advance(10);
    pause->setIsPaused(true);
    advance(30);
    EXPECT_FALSE(tile->attentionSign());
    pause->setIsPaused(false);
    Cauldron::available = false; // a hint is on when the wait ends
    advance(10.1);
    EXPECT_FALSE(tile->attentionSign());
    // The missed chance does not use up the level's single showing, which is why the last wait
    // below can still bring the sign.
    EXPECT_FALSE(tile->signShown());
    Cauldron::available = true;
    bool ended = true; // a level won or lost meanwhile
    // Captures `ended` by reference, so changing the variable later is enough to put the level
    // back in play.
    tile->levelInPlay = [&] { return !ended; };
    tile->resetAttentionTimer();
    advance(20.1);
    EXPECT_FALSE(tile->attentionSign());
    ended = false;
    tile->resetAttentionTimer();
    advance(20.1);
    EXPECT_TRUE(tile->attentionSign());
}

TEST_F(CauldronButtonTest, BuyingAPackTakesTheCoinsAddsFiveAndGivesTheTimerBack) {
    progress().setCauldrons(0);
    // The pack costs 2000, so 500 coins must remain.
    progress().setCoins(2500);
    makeTile();
    tile->buy();
    ASSERT_TRUE(tile->overlay());
    EXPECT_TRUE(BlurScene::isBlurred());
    EXPECT_EQ(timerSwitches, std::vector<bool>{false});
    advance(0.6);
    auto buttons = overlayButtons();
    ASSERT_EQ(buttons.size(), 2u); // NO, YES
    tapAt(buttons[1]->localToGlobal({0, 0}));
    advance(1);
    EXPECT_EQ(progress().coins(), 500); // paid at the press; the window counts the coins away
    EXPECT_EQ(timerSwitches, std::vector<bool>{false});
    advance(3);
    EXPECT_FALSE(tile->overlay());
    EXPECT_FALSE(BlurScene::isBlurred());
    EXPECT_EQ(progress().coins(), 500);
    EXPECT_EQ(progress().cauldrons(), 5);
    EXPECT_EQ(tile->counter()->text(), "5");
    EXPECT_EQ(purchases(), 1);
    EXPECT_EQ(timerSwitches, (std::vector<bool>{false, true}));
    EXPECT_EQ(starts, 0); // the hint itself waits for the next press
}

TEST_F(CauldronButtonTest, TooFewCoinsExplainsAndKeepsTheCountAtZero) {
    progress().setCauldrons(0);
    // One coin short of the price.
    progress().setCoins(1999);
    progress().resetBobbin();
    makeTile();
    tile->buy();
    tile->buy(); // a second offer while one is open is ignored
    advance(0.6);
    auto buttons = overlayButtons();
    ASSERT_EQ(buttons.size(), 1u); // CLOSE
    tapAt(buttons[0]->localToGlobal({0, 0}));
    advance(3);
    EXPECT_FALSE(tile->overlay());
    EXPECT_EQ(progress().cauldrons(), 0);
    EXPECT_EQ(progress().coins(), 1999);
    EXPECT_EQ(purchases(), 0);
    // A single `false` although `buy` ran twice: the ignored call must not touch the timer either.
    EXPECT_EQ(timerSwitches, (std::vector<bool>{false, true}));
    EXPECT_FALSE(BlurScene::isBlurred());
}
