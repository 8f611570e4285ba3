/*
 * Checks the Mute tile from three sides: the stored state it reads when built, the picture on its
 * button, and the popup messages and sounds that presses leave in the event record. The helpers
 * turn a tile into a texture name and the record into a list of texts, so that whole sequences can
 * be compared at once.
 */
#include "InterfaceItems/Mute.h"
#include "WidgetFixture.h"

class MuteTest : public WidgetTest {
protected:
    std::shared_ptr<Mute> addMute(bool hideBackground = false) {
        auto m = std::make_shared<Mute>(hideBackground);
        m->setPosition(100, 100);
        stage().addChild(m);
        return m;
    }
    // Finds the name by comparing the button's texture with every "mute_" texture of the shared
    // sheet. A texture from elsewhere gives "?", which matches no expected name.
    std::string picture(const Mute& m) const {
        for (const auto& name : s_gui->getTextureNames("mute_"))
            if (s_gui->getTexture(name) == m.button()->image->texture()) return name;
        return "?";
    }
    std::vector<std::string> popups() const {
        // A popup without a text still adds an empty string, so it is counted rather than lost.
        std::vector<std::string> out;
        for (const auto& e : eventsOf("popup")) out.push_back(e.value("text", ""));
        return out;
    }
};

TEST_F(MuteTest, PictureFollowsTheStoredState) {
    struct Case {
        int stored; // 0: nothing stored
        const char* texture;
    };
    // The 0 case has to come first: it relies on nothing being stored, and every later case stores
    // a state that stays.
    const Case cases[] = {{0, "mute_none"}, {2, "mute_none"}, {1, "mute_all"}, {3, "mute_sfx"}, {4, "mute_sfx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored) Globals::setMuteState(c.stored);
        auto m = addMute();
        EXPECT_EQ(picture(*m), c.texture);
        EXPECT_TRUE(popups().empty()); // building says nothing
        m->removeFromParent(true);
    }
}

TEST_F(MuteTest, PressesStepThroughTheStatesWithTheirPicturesAndMessages) {
    Globals::setMuteState(4); // never produced by the button; the next press silences everything
    auto m = addMute();
    std::vector<std::string> pictures;
    std::vector<int> states;
    for (int press = 0; press < 4; ++press) {
        tap(250, 250); // the button's centre: (150, 150) in the tile
        pictures.push_back(picture(*m));
        states.push_back(Globals::muteState());
    }
    // Starting from 4, the fourth press returns to 1 and so shows that the cycle 1, 2, 3 closes.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"mute_all", "mute_none", "mute_sfx", "mute_all"}));
    EXPECT_EQ(popups(), (std::vector<std::string>{"All sounds disabled (Except ads)", "All sounds enabled",
                                                  "Music disabled (Except ads)", "All sounds disabled (Except ads)"}));
    EXPECT_EQ(soundsPlayed("snd_ping"), 4);
}

TEST_F(MuteTest, TileLayoutWithAndWithoutItsFrame) {
    auto tile = addMute();
    ASSERT_EQ(tile->numChildren(), 2); // the frame (its two squares drawn as one), then the button
    EXPECT_EQ(tile->getChildAt(1), tile->button());
    // The button is 200 square and the frame 300 wide, which leaves 50 on either side and puts the
    // centre at 150.
    const auto b = tile->button()->getBounds(tile.get());
    EXPECT_NEAR(b.x, 50, 0.01);
    EXPECT_NEAR(b.y, 50, 0.01);
    EXPECT_NEAR(b.width, 200, 0.01);
    EXPECT_NEAR(b.height, 200, 0.01);
    const auto frame = tile->getChildAt(0)->bounds();
    EXPECT_FLOAT_EQ(frame.width, 300);

    auto bare = addMute(true);
    ASSERT_EQ(bare->numChildren(), 1);
    EXPECT_EQ(bare->getChildAt(0), bare->button());

    // Built while a scene store is current: the pictures still come from the shared store, and the
    // scene's store is current again afterwards.
    auto sceneStore = std::make_shared<engine::AssetManager>();
    // Nothing has been loaded into this store, so a tile that looked for its pictures here would
    // not show the shared sheet's texture.
    DisplayHelper::assetManager = sceneStore;
    auto m = addMute();
    EXPECT_EQ(picture(*m), "mute_none");
    EXPECT_EQ(DisplayHelper::assetManager, sceneStore);
}
