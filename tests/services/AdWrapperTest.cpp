/*
 * Checks which calls AdWrapper passes on to its ad service and which it holds back. The fixture
 * puts a recording service behind the static service slot, so a test drives a wrapper and then
 * compares the recorded calls, in order, with the list it expects. The global error handler gives
 * a second trace: its state names show which promotion calls took effect.
 */
#include "ServiceFixture.h"

class AdWrapperTest : public ServiceTest {
protected:
    std::shared_ptr<RecordingAdService> service = std::make_shared<RecordingAdService>();
    void SetUp() override {
        ServiceTest::SetUp();
        AdWrapper::setService(service);
        // A new handler for each test, so stateNames() starts out empty.
        Globals::globalErrorHandler = std::make_shared<GlobalErrorHandler>([] { return int64_t{0}; });
    }
    std::string stateNames() const {
        std::string s;
        for (const auto& st : Globals::globalErrorHandler->states()) s += st.name + ",";
        return s;
    }
};

TEST_F(AdWrapperTest, ScreensSentPerScene) {
    AdWrapper w;
    w.allowOverlays = false;
    // Names are translated on the way: menu becomes main_menu, progress becomes level_select. The
    // last two scenes give no service call.
    for (const char* scene : {"menu", "game", "roundselect", "progress", "pachinko", "prizes"}) w.setGameScreen(scene);
    EXPECT_EQ(service->calls,
              (std::vector<std::string>{"enterGameScreen main_menu false", "enterGameScreen game false",
                                        "enterGameScreen round_select false", "enterGameScreen level_select false"}));
    EXPECT_TRUE(logged("ERROR:-----------------------------> NO SWITCH CASE FOR pachinko "
                       "<----------------------------- AdWrapper.setGameScreen"));
    EXPECT_EQ(logLines.size(), 2u);
    w.allowOverlays = true;
    w.setGameScreen("menu");
    EXPECT_EQ(service->calls.back(), "enterGameScreen main_menu true");
}

TEST_F(AdWrapperTest, CrossPromoAndMoreGamesFollowTheirSwitches) {
    AdWrapper w;
    w.showCrossPromo();
    w.hideCrossPromo();
    w.showMoreGames();
    EXPECT_EQ(service->calls,
              (std::vector<std::string>{"showOverlay 0.3 0.5 0.8 0.9 0 false", "hideOverlay 0", "showMoreGames"}));
    EXPECT_EQ(stateNames(), "scpa,hcpa,");
    service->calls.clear();
    w.allowCrossPromo = false;
    w.allowShowMoreGames = false;
    w.showCrossPromo();
    w.showMoreGames();
    // Hiding is passed on even with the switch off, while the blocked show leaves neither a call
    // nor a state.
    w.hideCrossPromo();
    EXPECT_EQ(service->calls, std::vector<std::string>{"hideOverlay 0"});
    EXPECT_EQ(stateNames(), "scpa,hcpa,hcpa,");
}

TEST_F(AdWrapperTest, DesktopHasNoMarket) {
    AdWrapper::setService(nullptr);
    AdWrapper w;
    EXPECT_FALSE(w.getMarket().has_value());
    // No page of more games there: the menu offers none.
    EXPECT_FALSE(w.allowShowMoreGames);
    // With no service these calls must simply return.
    w.setGameScreen("menu");
    w.showCrossPromo();
    service->market = "amazon";
    AdWrapper::setService(service);
    EXPECT_EQ(AdWrapper().getMarket(), "amazon");
}
