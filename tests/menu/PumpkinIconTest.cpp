// The pumpkin game's countdown and its icon on the widget world, with the wall clock moved by hand.
#include "BlurScene.h"
#include "BobbinPumkinIcon.h"
#include "BobbinPumpkinTimer.h"
#include "MenuFixture.h"
#include "Overlays/BuyOverlay.h"
#include "engine/runtime/SystemClock.h"

class PumpkinIconTest : public MenuTest {
protected:
    static constexpr int64_t START_MS = 1767225600000;

    void SetUp() override {
        MenuTest::SetUp();
        engine::setVirtualNowMs(START_MS);
    }
    void TearDown() override {
        if (icon) icon->removeFromParent(true);
        icon.reset();
        for (int i = stage().numChildren() - 1; i >= 0; --i) stage().getChildAt(i)->removeFromParent(true);
        MenuTest::TearDown();
    }

    /// Wall clock and frames move together, a second at a time.
    void wait(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            engine::advanceVirtualNowMs(1000);
            advance(1.0);
        }
    }
    void justPlayed() { progress().resetBobbin(); }

    BobbinPumkinIcon& makeIcon(bool attention = false) {
        icon = std::make_shared<BobbinPumkinIcon>();
        icon->setPosition(1170, 690);
        stage().addChild(icon);
        if (attention) icon->setUseAttentionSign(true);
        return *icon;
    }
    std::string iconText() const { return icon->timer()->textField()->text(); }
    std::shared_ptr<BuyOverlay> offer() {
        return std::dynamic_pointer_cast<BuyOverlay>(stage().getChildByName("pumpkinOffer"));
    }
    void tapIcon() { tap(1170, 690); }

    std::shared_ptr<BobbinPumkinIcon> icon;
};

TEST_F(PumpkinIconTest, TimeIsMinutesAndSecondsWithTwoDigitsEach) {
    const std::pair<int, const char*> cases[] = {{600, "10:00"}, {599, "09:59"}, {61, "01:01"}, {60, "01:00"},
                                                 {9, "00:09"},   {1, "00:01"},   {0, ""}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(BobbinPumpkinTimer::formatTime(seconds), text) << seconds;
}

TEST_F(PumpkinIconTest, CountdownRunsFromTenMinutesToReadyAndReportsOnce) {
    justPlayed();
    int ready = 0;
    auto timer = std::make_shared<BobbinPumpkinTimer>(78, [&] { ++ready; });
    stage().addChild(timer);
    EXPECT_EQ(timer->textField()->text(), "10:00");
    EXPECT_TRUE(timer->autoUpdate());
    wait(1);
    EXPECT_EQ(timer->textField()->text(), "09:59");
    wait(538);
    EXPECT_EQ(timer->textField()->text(), "01:01");
    wait(60);
    EXPECT_EQ(timer->textField()->text(), "00:01");
    EXPECT_EQ(ready, 0);
    wait(1);
    EXPECT_EQ(timer->textField()->text(), "");
    EXPECT_FALSE(timer->autoUpdate());
    wait(5);
    EXPECT_EQ(ready, 1) << "the countdown reports the end once and stops";
    timer->setAutoUpdate(false);
    EXPECT_EQ(ready, 1) << "setting the present value does nothing";
}

TEST_F(PumpkinIconTest, OnAFreshInstallTheIconIsReadyAfterOneSecond) {
    makeIcon();
    EXPECT_EQ(iconText(), "");
    EXPECT_FALSE(icon->attentionSign());
    icon->setUseAttentionSign(true);
    EXPECT_TRUE(icon->attentionSign()) << "a ready game calls for attention at once";
    int ready = 0;
    auto timer = std::make_shared<BobbinPumpkinTimer>(78, [&] { ++ready; });
    stage().addChild(timer);
    advance(0.9);
    EXPECT_EQ(ready, 0);
    advance(0.2);
    EXPECT_EQ(ready, 1);
}

TEST_F(PumpkinIconTest, WaitingIconIsDimUntilReadyThenSignBobsForTenSecondsAndTheIconPulses) {
    justPlayed();
    makeIcon(true);
    EXPECT_EQ(iconText(), "10:00");
    EXPECT_FLOAT_EQ(icon->alpha(), 0.8f);
    EXPECT_FALSE(icon->attentionSign()) << "no sign while the player must wait";
    wait(599);
    EXPECT_FLOAT_EQ(icon->alpha(), 0.8f);
    wait(1);
    EXPECT_EQ(iconText(), "");
    EXPECT_FLOAT_EQ(icon->alpha(), 1.0f);
    auto sign = icon->attentionSign();
    ASSERT_TRUE(sign);
    EXPECT_FALSE(sign->touchable());
    float leftmost = 0, rightmost = -1000;
    for (int i = 0; i < 40; ++i) {
        advance(1.0 / 60);
        leftmost = std::min(leftmost, sign->x());
        rightmost = std::max(rightmost, sign->x());
    }
    EXPECT_NEAR(leftmost, -120, 1);
    EXPECT_NEAR(rightmost, -100, 1);
    EXPECT_FALSE(icon->isPulsing());
    advance(9.5);
    EXPECT_FALSE(icon->attentionSign()) << "the sign goes after 10 s";
    EXPECT_TRUE(icon->isPulsing());
    float biggest = 1;
    for (int i = 0; i < 60; ++i) {
        advance(1.0 / 60);
        biggest = std::max(biggest, icon->scaleX());
    }
    EXPECT_NEAR(biggest, 1.1f, 0.01f);
    icon->setUseAttentionSign(true);
    EXPECT_FALSE(icon->attentionSign()) << "the sign is shown once per icon";
}

TEST_F(PumpkinIconTest, WithoutTheSignAReadyIconJustLightsUp) {
    justPlayed();
    makeIcon(false);
    wait(600);
    EXPECT_FLOAT_EQ(icon->alpha(), 1.0f);
    EXPECT_FALSE(icon->attentionSign());
    advance(11);
    EXPECT_FALSE(icon->isPulsing());
}

TEST_F(PumpkinIconTest, TheCoinOfferNeedsFiveHundredCoinsAndThenMakesTheGameReady) {
    justPlayed();
    makeIcon();
    progress().setCoins(499);
    tapIcon();
    EXPECT_EQ(soundsPlayed("snd_ping"), 1);
    auto poor = offer();
    ASSERT_TRUE(poor);
    EXPECT_EQ(poor->window()->getChildByName("button1"), nullptr) << "short of coins: only CLOSE";
    poor->close();
    advance(0.6);
    EXPECT_FALSE(offer());
    EXPECT_EQ(progress().coins(), 499);

    progress().setCoins(600);
    tapIcon();
    auto rich = offer();
    ASSERT_TRUE(rich);
    advance(0.6);
    auto yes = rich->window()->getChildByName("button1");
    ASSERT_TRUE(yes);
    const auto b = yes->getBounds(&stage());
    tap(b.x + b.width / 2, b.y + b.height / 2);
    for (int i = 0; i < 10 && offer(); ++i) advance(1);
    EXPECT_FALSE(offer());
    EXPECT_EQ(progress().coins(), 100);
    EXPECT_EQ(progress().secondsRemainingUntilBobbin(), 0);
    bool purchase = false;
    for (const auto& [category, action] : analyticsEvents())
        purchase |= category == "Purchase" && action == "Pumpkin_game";
    EXPECT_TRUE(purchase);
}

TEST_F(PumpkinIconTest, AnOfferStillOpenWhenTheWaitEndsClosesBySpendingNothing) {
    justPlayed();
    engine::advanceVirtualNowMs(595 * 1000);
    makeIcon();
    progress().setCoins(800);
    tapIcon();
    ASSERT_TRUE(offer());
    wait(4);
    EXPECT_TRUE(offer());
    wait(2);
    EXPECT_FALSE(offer());
    EXPECT_EQ(progress().coins(), 800);
    EXPECT_FALSE(BlurScene::isBlurred());
}
