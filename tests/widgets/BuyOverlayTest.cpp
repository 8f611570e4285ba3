/*
 * Drives a BuyOverlay with taps and simulated time, and checks what it charges, when it calls back
 * and how it is laid out. Each test sets the coin balance first, since the question and the
 * buttons depend on it, then calls open(), which stages the overlay and waits until its window has
 * grown. press() taps a button and advance() moves the shared clock on. The callback installed by
 * open() writes its result into the fixture, where the tests read it.
 */
#include "Overlays/BuyOverlay.h"
#include "SharedClockFixture.h"
#include "engine/runtime/SystemClock.h"
#include "utils/LocalCookie.h"

#include <fstream>

class BuyOverlayTest : public SharedClockTest {
protected:
    // Shared by every overlay opened in one test, so a second overlay adds to the same count.
    int calls = 0;
    bool lastSuccess = false;
    // The callback records into this fixture. The returned pointer keeps the overlay alive after
    // it has left the stage, so a test can still read parent() and success.
    std::shared_ptr<BuyOverlay> open(int price, const std::string& name = "this wallpaper") {
        auto picture = std::make_shared<engine::Quad>(1200, 300, 0x336699);
        auto overlay = std::make_shared<BuyOverlay>(
            [this](BuyOverlay& o) {
                ++calls;
                lastSuccess = o.success;
            },
            price, picture, name);
        stage().addChild(overlay);
        advance(0.6); // the window has grown
        return overlay;
    }
    // Looks up button0 to button2 by name and skips the missing ones, so the size of the result
    // also tells how many buttons there are.
    std::vector<std::string> captions(const BuyOverlay& o) const {
        std::vector<std::string> out;
        for (int i = 0; i < 3; ++i)
            if (auto b =
                    std::dynamic_pointer_cast<MenuButton>(o.window()->getChildByName("button" + std::to_string(i))))
                out.push_back(b->text());
        return out;
    }
    // Returns the first text field in child order that is not a button, or an empty string if
    // there is none.
    std::string question(const BuyOverlay& o) const {
        for (const auto& c : o.window()->children())
            if (auto t = std::dynamic_pointer_cast<engine::TextField>(c);
                t && !std::dynamic_pointer_cast<MenuButton>(c))
                return t->text();
        return "";
    }
    /// Taps a window button by its index, in stage coordinates.
    void press(const BuyOverlay& o, int index) {
        auto b = o.window()->getChildByName("button" + std::to_string(index));
        // A failed assertion leaves only press(); the calling test goes on without the tap.
        ASSERT_TRUE(b);
        const auto r = b->getBounds(&stage());
        tap(r.x + r.width / 2, r.y + r.height / 2);
    }
};

TEST_F(BuyOverlayTest, CoinsEqualToThePriceBuyAndTheBuyerHearsOfItThreeAndAHalfSecondsLater) {
    progress().setCoins(200);
    auto o = open(200);
    EXPECT_EQ(question(*o), "Would you like to purchase this wallpaper for 200 coins?");
    EXPECT_EQ(captions(*o), (std::vector<std::string>{"NO", "YES"}));
    EXPECT_FLOAT_EQ(o->window()->scaleX(), 1);
    EXPECT_EQ(o->playerCoins()->value(), 200);
    EXPECT_EQ(o->priceDisplay()->value(), 200);
    EXPECT_EQ(o->priceDisplay()->spinningCoin()->mode(), SpinningCoin::MODE_STATIC);

    press(*o, 1); // the press acts after its 0.2 s squeeze
    int frames = 0;
    // Steps single frames, at most half a second, so that the waits below are measured from the
    // frame in which the purchase succeeded.
    while (!o->success && frames < 30) {
        app->runFrame(1.0 / 60);
        ++frames;
    }
    ASSERT_TRUE(o->success);
    EXPECT_EQ(progress().coins(), 0); // taken at once
    advance(1);
    EXPECT_GT(o->priceDisplay()->value(), 0);
    EXPECT_LT(o->priceDisplay()->value(), 200);
    advance(1.05); // the counting has ended; the window closes a second later
    EXPECT_EQ(o->priceDisplay()->value(), 0);
    EXPECT_EQ(o->playerCoins()->value(), 0);
    // At 2.05 s the counting is over but the window still has its full size, because closing has
    // not begun.
    EXPECT_FLOAT_EQ(o->window()->scaleX(), 1);
    advance(1.35); // 3.4 s after the press
    EXPECT_EQ(calls, 0);
    advance(0.12);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(lastSuccess);
    EXPECT_EQ(o->parent(), nullptr);
    EXPECT_TRUE(o->isDisposed());
}

TEST_F(BuyOverlayTest, ASecondYesBeforeTheFirstSqueezeEndsSpendsOnce) {
    // The balance covers two purchases, so a double charge would show as 1000 coins instead of
    // 3000 and could not be hidden by a lack of money.
    progress().setCoins(5000);
    auto o = open(2000);
    press(*o, 1);
    // 0.05 s is well inside the 0.2 s squeeze, so the first press has not acted yet when the
    // second arrives.
    advance(0.05);
    press(*o, 1);
    advance(5);
    EXPECT_EQ(progress().coins(), 3000);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(lastSuccess);
}

TEST_F(BuyOverlayTest, YesGivesThePurchaseAtOnceInTheSameStoreWriteAsThePayment) {
    progress().setCoins(2500);
    progress().setCauldrons(1);
    auto onDisk = [] {
        std::ifstream in(LocalCookie::storePath());
        // With exceptions turned off, a file that cannot be parsed gives a discarded value instead
        // of throwing.
        return nlohmann::json::parse(in, nullptr, false);
    };
    auto o = open(2000, "the Cauldron of Wisdom 5 pack");
    nlohmann::json diskDuringGrant;
    int grants = 0;
    // Must be set before the press, as it runs when "YES" acts. Payment and goods are expected
    // together: 2500 − 2000 = 500 coins and 1 + 5 = 6 cauldrons.
    o->grant = [&] {
        ++grants;
        progress().setCauldrons(progress().cauldrons() + 5);
        diskDuringGrant = onDisk();
    };
    press(*o, 1);
    advance(0.3);
    EXPECT_EQ(grants, 1);
    EXPECT_TRUE(o->success);
    // While the purchase was being made the disk held neither half; right after "YES" it holds both,
    // long before the buyer hears of it.
    EXPECT_EQ(diskDuringGrant["coins"], 2500);
    EXPECT_EQ(diskDuringGrant["cauldrons"], 1);
    const nlohmann::json disk = onDisk();
    EXPECT_EQ(disk["coins"], 500);
    EXPECT_EQ(disk["cauldrons"], 6);
    EXPECT_EQ(calls, 0);
    advance(4);
    EXPECT_EQ(calls, 1);
    // The late callback must not hand out the goods a second time.
    EXPECT_EQ(grants, 1);
}

TEST_F(BuyOverlayTest, NoClosesWithoutSpending) {
    progress().setCoins(5000);
    auto o = open(1300, "Round 4");
    bool granted = false;
    o->grant = [&] { granted = true; };
    press(*o, 0);
    // The 0.2 s squeeze plus 0.45 s of closing: the callback is still due, and comes within the
    // next 0.1 s.
    advance(0.2 + 0.45);
    EXPECT_EQ(calls, 0);
    advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(lastSuccess);
    EXPECT_FALSE(granted);
    EXPECT_EQ(progress().coins(), 5000);
    EXPECT_EQ(o->parent(), nullptr);
}

TEST_F(BuyOverlayTest, TooFewCoinsOffersPrizesOnlyWhenThePumpkinGameIsReady) {
    // One coin short of the price of 500; the first test covers the other side of the limit, a
    // balance equal to the price.
    progress().setCoins(499);
    progress().resetBobbin(); // the pumpkin game is waiting
    auto waiting = open(500, "a Bobbin' Pumkin game");
    EXPECT_EQ(
        question(*waiting),
        "Sorry, you don't have enough coins to purchase a Bobbin' Pumkin game. Complete more levels to earn coins!");
    EXPECT_EQ(captions(*waiting), (std::vector<std::string>{"CLOSE"}));
    EXPECT_FLOAT_EQ(waiting->window()->getChildByName("button0")->x(), 0);
    press(*waiting, 0);
    advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(lastSuccess);

    progress().buyBobbinPumpkin();
    auto ready = open(500, "a Bobbin' Pumkin game");
    EXPECT_EQ(captions(*ready), (std::vector<std::string>{"WIN PRIZES", "CLOSE"}));
    press(*ready, 0);
    // Just past the 0.2 s squeeze, which leaves no time for a closing animation like the one after
    // "NO".
    advance(0.21);
    EXPECT_EQ(ready->parent(), nullptr); // gone at once, without its closing animation
    EXPECT_EQ(lastSceneAsked(), "pachinko");
    advance(1);
    // Still the one call made by the first overlay.
    EXPECT_EQ(calls, 1); // the buyer is not called back
    EXPECT_EQ(progress().coins(), 499);
}

TEST_F(BuyOverlayTest, LayoutOfTheDimmedScreenAndTheWindow) {
    // The two widths differ on purpose: the dimming must span the full 1280, while the overlay
    // itself starts at the left border.
    Globals::gameWidth = 1280;
    Globals::visibleGameWidth = 1066;
    progress().setCoins(10);
    auto o = open(2000, "the Cauldron of Wisdom 5 pack");
    EXPECT_FLOAT_EQ(o->x(), Globals::leftBorder());
    auto dim = std::dynamic_pointer_cast<engine::Quad>(o->getChildAt(0));
    ASSERT_TRUE(dim);
    EXPECT_FLOAT_EQ(dim->quadWidth(), 1280);
    EXPECT_FLOAT_EQ(dim->quadHeight(), 800);
    EXPECT_FLOAT_EQ(dim->alpha(), 0.5f);
    EXPECT_EQ(o->window()->name(), "buy");
    EXPECT_FLOAT_EQ(o->window()->x(), 640);
    EXPECT_FLOAT_EQ(o->window()->y(), 400);
    // The 1200 × 300 picture fits 600 × 300: scale 0.5, centred at (0, −150).
    const auto item = o->window()->getChildAt(3)->getBounds(o->window().get());
    EXPECT_NEAR(item.width, 600, 0.01);
    EXPECT_NEAR(item.x + item.width / 2, 0, 0.01);
    EXPECT_NEAR(item.y + item.height / 2, -150, 0.01);
    const auto inner = o->window()->innerWindowRect();
    EXPECT_FLOAT_EQ(o->playerCoins()->x(), inner.x + 10);
    EXPECT_FLOAT_EQ(o->playerCoins()->y(), inner.y + 10);
    const auto price = o->priceDisplay()->getBounds(o->window().get());
    EXPECT_NEAR(price.x + price.width / 2, 0, 0.01);
    EXPECT_NEAR(price.y + price.height / 2, -20, 0.01);
}
