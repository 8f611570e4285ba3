// Scene loading and the picture a panel builds from the scene file: trimming, the foreground, the
// item list by size, companions, the random pick, removal, the marks and the special modes.
#include <cmath>
#include <numbers>
#include <set>

#include <pugixml.hpp>

#include "HintBar.h"
#include "LevelFixture.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// The widths and heights are picked so that sizes never tie: as areas, lamp is 2400, vase 1200,
// cup_back 576, cup 400 and foreground_back 100. The order checks rely on these gaps, so a changed
// size can reorder the expected item list.
const std::vector<FixturePiece> kPieces = {
    {"background_back", 200, 100, 0x808080},
    {"lamp", 60, 40, 0xFF0000},
    {"vase", 40, 30, 0x00FF00},
    {"cup", 20, 20, 0x0000FF},
    {"cup_back", 24, 24, 0xFFFF00},
    {"FOREGROUND_BACK", 200, 10, 0x000000},
    {"mist", 30, 30, 0xFFFFFF},
    {"foreground_back", 10, 10, 0x00FFFF},
};

// Ten entries, of which eight become children. "nosuch" has no picture in the atlas and the second
// vase has no y, so both are dropped with a log line. The padded vase tests trimming, the lamp at
// x = -10 sticks out past the picture's left edge, and cup_back stands before cup so that it is
// drawn beneath it.
const char* kScene3 = R"(<scene name="3">
  <item name="background_back" x="0" y="0" type="background"/>
  <item name="cup_back" x="98" y="48" type="normal"/>
  <item name="cup" x="100" y="50" type="normal"/>
  <item name="  vase " x="10" y="10" type=" normal  "/>
  <item name="lamp" x="-10" y="60" type="normal"/>
  <item name="nosuch" x="0" y="0" type="normal"/>
  <item name="vase" x="5" type="normal"/>
  <item name="FOREGROUND_BACK" x="0" y="90" type="background"/>
  <item name="foreground_back" x="150" y="0" type="normal"/>
  <item name="mist" x="120" y="10" type="ghost"/>
</scene>
)";

class PanelTest : public LevelTest {
protected:
    // Three scenes with different shortfalls: 3 has all its files and a map, 4 has an atlas but no
    // map, and 5 is listed in the scene file while no atlas is written for it.
    void SetUp() override {
        LevelTest::SetUp();
        writeAtlas(3, kPieces, true);
        writeAtlas(4, {{"background_back", 50, 50, 0x123456}});
        writeSceneFile(std::string(kScene3) +
                       R"(<scene name="4"><item name="background_back" x="0" y="0" type="background"/></scene>
<scene name="5"><item name="background_back" x="0" y="0" type="background"/></scene>
)");
    }

    // The scene has to be loaded first, because the Panel constructor is given only its side and
    // takes the pictures from what SceneData holds at that moment. A test that wants a second copy
    // can therefore construct another Panel without loading again.
    std::shared_ptr<Panel> build(int a_scene = 3, bool a_left = true) {
        load(a_scene);
        auto panel = std::make_shared<Panel>(a_left);
        stage().addChild(panel);
        return panel;
    }

    // Keeps the order of the panel's list, so comparing the result with a literal list checks the
    // sorting as well as the contents.
    static std::vector<std::string> names(const Panel& a_panel) {
        std::vector<std::string> out;
        for (const auto& i : a_panel.items()) out.push_back(i->name());
        return out;
    }
};

// Loads a scene with a map and then one without, so that anything left over from the first load
// would show up in the checks after the second.
TEST_F(PanelTest, SceneLoadTrimsEntriesFindsTheMapAndEmptiesTheStoreOnTheNextLoad) {
    load(3);
    EXPECT_EQ(SceneData::level, 3);
    EXPECT_TRUE(SceneData::hasMap);
    ASSERT_NE(SceneData::mapTexture, nullptr);
    const auto lamp = SceneData::assets->getTexture("lamp");
    ASSERT_NE(lamp, nullptr);
    // Two entries are called vase once trimmed, so the padded one is picked out by its x of 10;
    // the other has x = 5.
    auto vase = SceneData::sceneNode(3).find_child_by_attribute("item", "x", "10");
    EXPECT_STREQ(vase.attribute("name").as_string(), "vase");
    EXPECT_STREQ(vase.attribute("type").as_string(), "normal");

    load(4);
    EXPECT_FALSE(SceneData::hasMap);
    EXPECT_EQ(SceneData::mapTexture, nullptr);
    EXPECT_EQ(SceneData::assets->getTexture("lamp"), nullptr) << "the previous scene's pictures stay loaded";
    EXPECT_EQ(logsContaining("map"), 0) << "a scene without a depth map is not an error";
}

TEST_F(PanelTest, SceneWithoutPictureFilesLogsOnceAndStillCallsBack) {
    load(5);
    EXPECT_EQ(logsContaining("scene 5 has no picture files"), 1);
    EXPECT_FALSE(SceneData::hasMap);
    // An atlas description without its picture: the same single line.
    std::filesystem::copy_file(package / "art/scenes/4.xml", package / "art/scenes/8.xml");
    // Drops the lines logged for scene 5, so that the count below covers the load of scene 8
    // alone.
    logLines.clear();
    load(8);
    // The message text guards against an empty log, since the check also fails when nothing was
    // logged and there would be no first line to print.
    EXPECT_EQ(logLines.size(), 1u) << (logLines.empty() ? "" : logLines[0]);
    EXPECT_EQ(logsContaining("8.png is missing"), 1);
    // A panel of it is empty but harmless.
    auto panel = std::make_shared<Panel>(true);
    EXPECT_TRUE(panel->items().empty());
    EXPECT_EQ(panel->getRandomItem(1), nullptr);
}

// Checks one build against the scene file from several sides: the panel's size, the sorted item
// list, the special layers, the log lines for dropped entries and the sheet's placement.
TEST_F(PanelTest, BuildsThePictureFromTheSceneFile) {
    auto panel = build();
    EXPECT_FLOAT_EQ(panel->panelWidth, 200);
    EXPECT_FLOAT_EQ(panel->panelHeight, 100);
    EXPECT_FLOAT_EQ(panel->pivotX(), 100);
    // Largest first; the padded "vase" is found after trimming; "foreground_back" of type normal is an
    // ordinary item, while the capitalised one of type background is the foreground.
    EXPECT_EQ(names(*panel), (std::vector<std::string>{"lamp", "vase", "cup_back", "cup", "foreground_back"}));
    ASSERT_NE(panel->foreground(), nullptr);
    // The layer gets a fixed name in place of the one in the scene file, so later lookups must use
    // "foreground".
    EXPECT_EQ(panel->foreground()->name(), "foreground");
    EXPECT_FLOAT_EQ(panel->foreground()->y(), 90);
    EXPECT_EQ(logsContaining("nosuch"), 1);
    EXPECT_EQ(logsContaining("without name, x, y or type"), 1);

    auto& sheet = *panel->innerPanel();
    EXPECT_EQ(sheet.numChildren(), 8) << "background, 5 items, foreground, ghost";
    ASSERT_NE(sheet.mask(), nullptr);
    // The lamp reaches 10 left of the picture: the pivot is the middle of everything, and the
    // position equals it, so nothing moved.
    EXPECT_FLOAT_EQ(sheet.pivotX(), 95);
    // Lamp, background and foreground all end at y = 100 (60 + 40, 0 + 100, 90 + 10), and nothing
    // starts above 0, so the vertical middle stays 50. Across, the span is -10 to 200, which gives
    // the 95 above.
    EXPECT_FLOAT_EQ(sheet.pivotY(), 50);
    EXPECT_FLOAT_EQ(sheet.x(), 95);
    EXPECT_FLOAT_EQ(sheet.y(), 50);
    // Item 0 is the lamp, the largest. Its bounds in panel units equal its x in the scene file
    // only because the sheet's position and pivot match.
    EXPECT_FLOAT_EQ(panel->items()[0]->getBounds(panel.get()).x, -10);
    // A fresh sheet starts locked; a test that wants to drag it has to unlock it first.
    EXPECT_TRUE(sheet.locked());
}

// The checks fall at 9.9, 15.1, 19.8, 25.1 and 35.1 s. That fits a 10 s wait, a 5 s fade out, a 5
// s rest and a 5 s fade in ending at 25 s. Being gone again by 35.1 s leaves room for another 5 s
// rest and 5 s fade, but not for a second 10 s wait.
TEST_F(PanelTest, GhostFadesOutAfterTenSecondsAndBackInForEver) {
    auto panel = build();
    auto& sheet = *panel->innerPanel();
    engine::DisplayObject* ghost = nullptr;
    // The ghost is not in the item list, so it is found among the sheet's children by its
    // position, which no other entry shares.
    for (const auto& c : sheet.children())
        if (c->x() == 120 && c->y() == 10) ghost = c.get();
    ASSERT_NE(ghost, nullptr);
    advance(9.9);
    EXPECT_FLOAT_EQ(ghost->alpha(), 1);
    advance(5.2);
    EXPECT_NEAR(ghost->alpha(), 0, 1e-3);
    advance(4.7);
    EXPECT_NEAR(ghost->alpha(), 0, 1e-3) << "rests 5 s";
    advance(5.3);
    EXPECT_NEAR(ghost->alpha(), 1, 1e-3);
    advance(10);
    EXPECT_NEAR(ghost->alpha(), 0, 1e-3) << "and out again";
}

// Covers the two depths of removal: taking an item off the list while its picture stays, and
// taking it off the screen together with its companion.
TEST_F(PanelTest, RemovingItemsAndTheirCompanions) {
    auto panel = build();
    auto& sheet = *panel->innerPanel();
    const int children = sheet.numChildren();
    auto cup = panel->getItemByName("cup");
    // The companion is looked up while cup is still listed. The local pointers keep both objects
    // usable after the removal below.
    auto companion = panel->getBackgroundItem(*cup);
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->name(), "cup_back");

    // Out of the list only: both stay on screen.
    EXPECT_TRUE(panel->removeItem(cup, true));
    EXPECT_EQ(sheet.numChildren(), children);
    EXPECT_EQ(panel->getItemByName("cup"), nullptr);
    // Not in the list any more: false, nothing changes on screen.
    EXPECT_FALSE(panel->removeItem(cup));
    EXPECT_EQ(sheet.numChildren(), children);
    EXPECT_FALSE(panel->removeItemByName("nosuch"));

    // A full removal takes the companion along, out of the list as well.
    auto panel2 = std::make_shared<Panel>(false);
    EXPECT_TRUE(panel2->removeItemByName("cup"));
    EXPECT_EQ(panel2->innerPanel()->getChildByName("cup"), nullptr);
    EXPECT_EQ(panel2->innerPanel()->getChildByName("cup_back"), nullptr);
    EXPECT_EQ(panel2->getItemByName("cup_back"), nullptr);
    // The count comes from the first panel, which is valid because both were built from the same
    // scene. Two fewer means that cup and cup_back went and nothing else did.
    EXPECT_EQ(panel2->innerPanel()->numChildren(), children - 2);
}

// Negative indexes count from the top of the drawing order, so -1 is the top-most child. The snow
// has to hold that place however often something else is brought forward.
TEST_F(PanelTest, MovingToTheFrontKeepsTheCompanionOrderAndTheSnowOnTop) {
    auto panel = build();
    panel->snow();
    auto& sheet = *panel->innerPanel();
    panel->moveItemToFront(*panel->getItemByName("cup"));
    // cup_back was drawn below cup: it stays below it.
    EXPECT_EQ(sheet.getChildAt(-1)->name(), "snow");
    EXPECT_EQ(sheet.getChildAt(-2)->name(), "cup");
    EXPECT_EQ(sheet.getChildAt(-3)->name(), "cup_back");
    panel->moveForegroundToFront();
    EXPECT_EQ(sheet.getChildAt(-2)->name(), "foreground");
    EXPECT_EQ(sheet.getChildAt(-1)->name(), "snow");
}

// The number of stars sets how much of the size-sorted list takes part in the draw: with 30 items,
// 9, 18 and 30 are 30 %, 60 % and all of it. Zero stars draws from the whole list too.
TEST_F(PanelTest, RandomPickAmongTheLargestItems) {
    // 30 items of falling size.
    std::vector<FixturePiece> pieces = {{"background_back", 400, 400, 0x808080}};
    std::string scene = "<scene name=\"6\"><item name=\"background_back\" x=\"0\" y=\"0\" type=\"background\"/>";
    for (int i = 0; i < 30; ++i) {
        // Widths fall from 40 to 11 at a constant height, so item number and rank by size are the
        // same, and the expected set can be built from the numbers alone.
        pieces.push_back({"item" + std::to_string(i), 40 - i, 10, 0xFF0000});
        scene += "<item name=\"item" + std::to_string(i) + "\" x=\"0\" y=\"0\" type=\"normal\"/>";
    }
    writeAtlas(6, pieces);
    writeSceneFile(scene + "</scene>");
    auto panel = build(6);
    ASSERT_EQ(panel->items().size(), 30u);
    EXPECT_EQ(panel->items()[0]->name(), "item0");

    struct Case {
        int stars;
        int largest;
    };
    for (const Case c : {Case{1, 9}, Case{2, 18}, Case{3, 30}, Case{0, 30}}) {
        std::set<std::string> seen;
        // With at most 30 candidates, 3000 draws give each about 100 chances under an even pick,
        // so a missing name points to the pool and not to bad luck.
        for (int i = 0; i < 3000; ++i) seen.insert(panel->getRandomItem(c.stars)->name());
        std::set<std::string> expected;
        for (int i = 0; i < c.largest; ++i) expected.insert("item" + std::to_string(i));
        EXPECT_EQ(seen, expected) << c.stars << " stars";
    }
    while (panel->items().size() > 1) panel->removeItem(panel->items().back());
    // With a single item left, 30 % would be 0.3 of an item; the pool must still hold that one.
    for (int stars : {1, 2, 3}) EXPECT_EQ(panel->getRandomItem(stars)->name(), "item0");
    panel->removeItem(panel->items().back());
    EXPECT_EQ(panel->getRandomItem(1), nullptr);
}

// The grey state and its filter are there at once, while the colour drains only after the 1 s
// delay: saturation is still 0 at 1.0 s and reaches -1 by 3.05 s.
TEST_F(PanelTest, BlackAndWhiteFadesAndMarksFlashColourForTwoSeconds) {
    auto panel = build();
    panel->desaturate(1);
    EXPECT_TRUE(panel->isBlackAndWhite());
    EXPECT_NE(panel->filter(), nullptr);
    advance(1.0);
    EXPECT_NEAR(panel->saturation(), 0, 1e-3);
    advance(2.05);
    EXPECT_FLOAT_EQ(panel->saturation(), -1);

    panel->addErrorCircle({50, 50});
    EXPECT_FLOAT_EQ(panel->saturation(), 0) << "a wrong tap shows full colour at once";
    // The mark is the top-most child right after the tap. Holding it here keeps the object alive
    // after it leaves the sheet, so its missing parent can be checked.
    auto blast = panel->innerPanel()->getChildAt(-1);
    EXPECT_FLOAT_EQ(blast->x(), 50);
    EXPECT_FLOAT_EQ(blast->scaleX(), 0.5f);
    advance(1.0);
    EXPECT_GT(panel->saturation(), -1);
    EXPECT_LT(panel->saturation(), 0);
    advance(1.05);
    EXPECT_FLOAT_EQ(panel->saturation(), -1);
    EXPECT_EQ(blast->parent(), nullptr) << "the error mark is gone after 2 s";

    panel->addCircle(100, 50, 200.0f / 6);
    EXPECT_FLOAT_EQ(panel->saturation(), 0.5f) << "a find bursts into strong colour";
    advance(2.05);
    EXPECT_FLOAT_EQ(panel->saturation(), -1);
    // Asking again on a panel that is already grey must leave it grey, with no jump back to
    // colour.
    panel->desaturate(0, true);
    EXPECT_FLOAT_EQ(panel->saturation(), -1);
}

// The pool is filled before the mark is added, as the mark brings 20 stars with it.
TEST_F(PanelTest, FoundMarkGrowsToItsWidthAndLeavesWithItsStars) {
    StarParticlePool::init();
    auto panel = build();
    auto& sheet = *panel->innerPanel();
    const int before = sheet.numChildren();
    panel->addCircle(100, 50, 40);
    EXPECT_EQ(sheet.numChildren(), before + 22) << "ring, circle and 20 stars";
    // Ring first, circle next: the old child count is the ring's index, so the circle is one above
    // it.
    auto circle = sheet.getChildAt(before + 1);
    advance(1.6);
    EXPECT_NEAR(circle->width(), 40, 0.5);
    EXPECT_FLOAT_EQ(panel->saturation(), 0) << "a colour panel keeps its colour";
    advance(3.5);
    EXPECT_EQ(circle->parent(), nullptr);
    EXPECT_EQ(sheet.numChildren(), before) << "marks and stars all leave";
}

// The delay is 1 s and the turn takes 2 s. Five half turns end at -5π, which faces the same way as
// -π because the two differ by two full turns.
TEST_F(PanelTest, MirroredPanelSpinsAfterItsDelayAndEndsReversed) {
    auto panel = build(3, false);
    panel->setX(300);
    panel->mirror(1);
    advance(1.0);
    EXPECT_NEAR(panel->rotationY(), 0, 1e-4);
    advance(1.0);
    EXPECT_LT(panel->rotationY(), -std::numbers::pi);
    advance(1.05);
    EXPECT_NEAR(panel->rotationY(), -5 * std::numbers::pi, 1e-4);
    // The picture's left edge now shows on the right: the panel's middle stays put.
    const auto left = panel->localToGlobal({0, 50});
    const auto right = panel->localToGlobal({200, 50});
    // The panel's pivot is 100 and it stands at x = 300. Reversed, picture point 0 lands at 300 +
    // 100 = 400 and point 200 at 300 - 100 = 200.
    EXPECT_NEAR(left.x, 400, 0.01);
    EXPECT_NEAR(right.x, 200, 0.01);
    auto forced = std::make_shared<Panel>(true);
    forced->mirror(0, true);
    EXPECT_FLOAT_EQ(forced->rotationY(), -std::numbers::pi_v<float>);
}

TEST_F(PanelTest, SnowAlreadyFillsThePanelAndWinBlocksCoverIt) {
    auto panel = build();
    panel->snow();
    auto snow = panel->snowSystem();
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->name(), "snow");
    EXPECT_FALSE(snow->touchable());
    // A centre of 100 with a variance of 100 spreads the flakes over 0 to 200, the full width of
    // the picture.
    EXPECT_FLOAT_EQ(snow->emitterX(), 100);
    EXPECT_FLOAT_EQ(snow->emitterXVariance(), 100);
    EXPECT_GT(snow->numParticles(), 0u) << "advanced by 7 s at once";
    EXPECT_GT(snow->getBounds(panel->innerPanel().get()).bottom(), 50) << "flakes already reach down the picture";

    panel->addBlocks();
    // Added after the snow, the blocks end up as the top-most child and so cover the flakes as
    // well.
    auto blocks = panel->innerPanel()->getChildAt(-1);
    EXPECT_EQ(blocks->name(), "blockybackground");
    EXPECT_FLOAT_EQ(blocks->x(), 0);
}

} // namespace

namespace {

// The beam's run is followed to 10.6 s: the foreground is gone by 2.55 s, the beam is halfway at 4
// s, it leaves and calls back between 7.95 and 8.05 s, and the foreground is back by 10.6 s.
TEST_F(PanelTest, HintBeamPassesBeneathTheDifferencesThisCopyShows) {
    auto panel = build();
    panel->snow();
    auto& sheet = *panel->innerPanel();
    auto lamp = panel->getItemByName("lamp");
    auto cup = panel->getItemByName("cup");
    // cup_back lies below cup: the beam goes beneath the companion too.
    const int lowest = sheet.getChildIndex(sheet.getChildByName("cup_back").get());
    int calls = 0;
    panel->paidHint({lamp, cup}, [&] { ++calls; });
    auto bar = std::dynamic_pointer_cast<HintBar>(sheet.getChildAt(lowest));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(sheet.getChildAt(lowest + 1)->name(), "cup_back");
    EXPECT_FLOAT_EQ(bar->x(), 80 - HintBar::barWidth);
    EXPECT_FLOAT_EQ(bar->barHeight(), 100);
    EXPECT_EQ(sheet.getChildAt(-1)->name(), "snow");

    advance(2.55);
    EXPECT_NEAR(panel->foreground()->alpha(), 0, 1e-3);
    advance(1.45);
    EXPECT_NEAR(bar->x(), (80 - HintBar::barWidth + 280) / 2, 3) << "constant speed";
    advance(3.95);
    EXPECT_EQ(calls, 0);
    advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bar->parent(), nullptr);
    advance(2.55);
    EXPECT_NEAR(panel->foreground()->alpha(), 1, 1e-3);
    EXPECT_EQ(calls, 1);

    // A copy that shows none of them still gets its beam, just beneath its top-most child.
    auto other = std::make_shared<Panel>(false);
    auto& otherSheet = *other->innerPanel();
    // The other copy is built with all three children, so they are renamed to make lookups by
    // their old names fail.
    for (const char* name : {"lamp", "cup", "cup_back"}) otherSheet.getChildByName(name)->setName("");
    const int top = otherSheet.numChildren() - 1;
    other->paidHint({lamp, cup});
    EXPECT_NE(std::dynamic_pointer_cast<HintBar>(otherSheet.getChildAt(top)), nullptr);
    // The sheet had top + 1 children and gains just the beam, which takes index top and lifts the
    // former top-most child above it.
    EXPECT_EQ(otherSheet.numChildren(), top + 2);
}

} // namespace
