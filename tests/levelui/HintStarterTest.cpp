#include <chrono>
#include <thread>

#include "Cauldron.h"
#include "InterfaceItems/CauldronButton.h"
#include "LevelUiFixture.h"
#include "Panel.h"
#include "RoundsData.h"
#include "SceneData.h"
#include "Scenes/Scene.h"
#include "TouchSheet.h"
#include "level/HintStarter.h"

// Two copies of the first packaged scene side by side in a level scene, with three differences
// that the first copy shows and the second lacks, and a hint starter wired to a stand-in level.
class HintStarterTest : public LevelUiTest {
protected:
    std::shared_ptr<Scene> scene;
    std::shared_ptr<Panel> panel1, panel2;
    std::vector<engine::ImagePtr> unfound;
    std::shared_ptr<HintStarter> hint;
    CauldronButtonPtr tile;
    bool locked = false;
    bool ended = false;
    std::vector<bool> timer;

    void SetUp() override {
        LevelUiTest::SetUp();
        Globals::stage = app.get();
        bool ready = false;
        SceneData::loadLevel(0, [&] { ready = true; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!ready && std::chrono::steady_clock::now() < until) {
            app->runFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(ready);

        scene = std::make_shared<Scene>();
        stage().addChild(scene);
        panel1 = std::make_shared<Panel>(true);
        panel2 = std::make_shared<Panel>(false);
        const float s = 800 / panel1->panelHeight;
        for (auto [panel, x] : {std::pair{panel1, 320.0f}, std::pair{panel2, 960.0f}}) {
            panel->setScale(s);
            panel->setPosition(x, 0);
            scene->addChild(panel);
        }
        panel1->finalPositionSet(panel2->innerPanel());
        panel2->finalPositionSet(panel1->innerPanel());
        for (int i = 0; i < 3; ++i) {
            auto item = panel1->getRandomItem(1);
            ASSERT_TRUE(item);
            const std::string name = item->name();
            panel1->removeItemByName(name, true);
            panel1->moveItemToFront(*item);
            panel2->removeItemByName(name);
            unfound.push_back(item);
        }

        HintStarter::Level level;
        level.locked = [this] { return locked; };
        level.ended = [this] { return ended; };
        level.setTimeEnabled = [this](bool on) { timer.push_back(on); };
        level.unfoundDifferences = [this] { return unfound; };
        level.scene = scene.get();
        hint = std::make_shared<HintStarter>(level);
        hint->setPanels(panel1, panel2);
        tile = std::make_shared<CauldronButton>(hint->starter());
        tile->timeEnabled = level.setTimeEnabled;
        hint->setButton(tile);
        scene->addChild(tile);
        Cauldron::available = true;
    }

    void TearDown() override {
        LevelUiTest::TearDown();
        SceneData::reset();
    }

    static engine::DisplayObjectPtr beamOf(const Panel& a_panel) {
        return a_panel.innerPanel()->getChildByName("hintbar");
    }
    int indexIn(const Panel& a_panel, const engine::DisplayObjectPtr& a_child) const {
        return a_panel.innerPanel()->getChildIndex(a_child.get());
    }
    std::shared_ptr<RecordingChannel> music() {
        SoundController::getInstance().playSound("music", 0);
        return sound->last();
    }
};

TEST_F(HintStarterTest, CauldronThenEightSecondSweepBehindEveryUnfoundDifference) {
    progress().setCauldrons(2);
    panel1->innerPanel()->setZoom(2);
    tile->onPress();
    EXPECT_EQ(progress().cauldrons(), 1);
    EXPECT_EQ(tile->counter()->text(), "1");
    EXPECT_TRUE(hint->running());
    EXPECT_EQ(timer, std::vector<bool>{false});
    EXPECT_EQ(soundsPlayed("snd_chimes"), 1);
    // The cauldron rises on top of the level.
    auto cauldron = std::dynamic_pointer_cast<Cauldron>(scene->getChildAt(scene->numChildren() - 1));
    ASSERT_TRUE(cauldron);

    // A second press while it runs changes nothing.
    tile->onPress();
    EXPECT_EQ(progress().cauldrons(), 1);

    advance(1.05);
    EXPECT_NEAR(panel1->innerPanel()->zoom(), 1, 1e-3);
    EXPECT_NEAR(panel2->innerPanel()->zoom(), 1, 1e-3);
    EXPECT_FALSE(beamOf(*panel1));
    advance(3.05);
    EXPECT_EQ(cauldron->parent(), nullptr);

    // The copy that shows the differences: the beam sits directly beneath the lowest of them.
    auto beam1 = beamOf(*panel1);
    ASSERT_TRUE(beam1);
    int lowest = panel1->innerPanel()->numChildren();
    for (const auto& item : unfound) {
        lowest = std::min(lowest, indexIn(*panel1, panel1->innerPanel()->getChildByName(item->name())));
        if (auto back = panel1->getBackgroundItem(*item)) lowest = std::min(lowest, indexIn(*panel1, back));
    }
    EXPECT_EQ(indexIn(*panel1, beam1), lowest - 1);
    // The copy that lacks them all still gets a beam, just beneath its top-most child.
    auto beam2 = beamOf(*panel2);
    ASSERT_TRUE(beam2);
    EXPECT_GE(indexIn(*panel2, beam2), panel2->innerPanel()->numChildren() - 3);

    // Across the picture at constant speed.
    const float x0 = beam1->x();
    advance(4);
    EXPECT_NEAR(beam1->x() - x0, (panel1->panelWidth + HintBar::barWidth) / 2, 15);
    EXPECT_EQ(timer, std::vector<bool>{false});
    EXPECT_TRUE(hint->running());
    advance(4.1);
    EXPECT_FALSE(beamOf(*panel1));
    EXPECT_FALSE(beamOf(*panel2));
    EXPECT_EQ(timer, (std::vector<bool>{false, true}));
    EXPECT_FALSE(hint->running());

    // A difference found meanwhile is left out of the next hint.
    unfound.erase(unfound.begin());
    tile->onPress();
    advance(4.1);
    beam1 = beamOf(*panel1);
    ASSERT_TRUE(beam1);
    lowest = panel1->innerPanel()->numChildren();
    for (const auto& item : unfound)
        lowest = std::min(lowest, indexIn(*panel1, panel1->innerPanel()->getChildByName(item->name())));
    EXPECT_EQ(indexIn(*panel1, beam1), lowest - 1);
    EXPECT_EQ(progress().cauldrons(), 0);
}

TEST_F(HintStarterTest, NothingStartsOutOfPlayAndNoCauldronOpensTheShop) {
    progress().setCauldrons(1);
    locked = true; // paused, before the start or after the end
    tile->onPress();
    EXPECT_EQ(progress().cauldrons(), 1);
    EXPECT_FALSE(hint->running());
    EXPECT_TRUE(timer.empty());

    locked = false;
    progress().setCauldrons(0);
    progress().setCoins(100);
    tile->onPress();
    EXPECT_FALSE(hint->running());
    EXPECT_TRUE(tile->overlay());
    EXPECT_EQ(timer, std::vector<bool>{false}); // the shop holds the timer, not a hint
}

TEST_F(HintStarterTest, LevelEndedDuringTheSweepKeepsItsTimerStopped) {
    progress().setCauldrons(1);
    tile->onPress();
    advance(6);
    ended = true; // the last difference found under the beam
    advance(7);
    EXPECT_EQ(timer, std::vector<bool>{false});
    EXPECT_FALSE(hint->running()); // the next level may hint again
}

TEST_F(HintStarterTest, MusicDipsDuringTheCauldronAndComesBackTenSecondsLater) {
    auto channel = music();
    ASSERT_TRUE(channel);
    const double full = channel->level;
    ASSERT_GT(full, 0);
    progress().setCauldrons(1);
    tile->onPress();
    advance(1);
    EXPECT_NEAR(channel->level, full * 0.5, full * 0.02);
    advance(8.9);
    EXPECT_NEAR(channel->level, full * 0.5, full * 0.02);
    advance(1.2);
    EXPECT_NEAR(channel->level, full, full * 0.02);
}

TEST_F(HintStarterTest, LeavingTheLevelMidHintGivesTheMusicItsVolumeBack) {
    auto channel = music();
    const double full = channel->level;
    progress().setCauldrons(1);
    tile->onPress();
    advance(2);
    // The scene switch drops every pending call of the level, the music's return among them.
    Main::juggler->purge();
    hint->dispose();
    advance(1.2);
    EXPECT_NEAR(channel->level, full, full * 0.02);
    progress().setCauldrons(3);
    tile->onPress();
    EXPECT_EQ(progress().cauldrons(), 3); // a disposed starter starts nothing
}
