// Turning two copies of a picture into a pair with differences, thinning out the rest, and judging
// taps on zoomed, panned and mirrored copies.
#include <map>
#include <set>
#include <tuple>

#include "../level/LevelFixture.h"
#include "level/DifferenceGenerator.h"
#include "level/TapJudge.h"

namespace {

// Twelve items of falling size, one of them ("origami") placed twice, one with a companion, and a
// foreground over everything.
const std::vector<FixturePiece> kPieces = {
    {"background_back", 400, 300, 0x808080},
    {"foreground_back", 400, 20, 0x000000},
    {"i0", 90, 90, 0xFF0000},
    {"i1", 85, 85, 0xFF4000},
    {"i2", 80, 80, 0xFF8000},
    {"origami", 75, 75, 0xFFC000},
    {"i4", 70, 70, 0xFFFF00},
    {"i5", 65, 65, 0xC0FF00},
    {"i6", 60, 60, 0x80FF00},
    {"i7", 55, 55, 0x40FF00},
    {"i8", 50, 50, 0x00FF00},
    {"i9", 45, 45, 0x00FF40},
    {"i9_back", 50, 50, 0x00FF80},
};

const char* kScenes = R"(<scene name="0">
  <item name="background_back" x="0" y="0" type="background"/>
  <item name="i0" x="10" y="10" type="normal"/>
  <item name="i1" x="110" y="10" type="normal"/>
  <item name="i2" x="210" y="10" type="normal"/>
  <item name="origami" x="300" y="10" type="normal"/>
  <item name="i4" x="10" y="110" type="normal"/>
  <item name="i5" x="110" y="110" type="normal"/>
  <item name="origami" x="210" y="110" type="normal"/>
  <item name="i6" x="300" y="110" type="normal"/>
  <item name="i7" x="10" y="200" type="normal"/>
  <item name="i8" x="110" y="200" type="normal"/>
  <item name="i9_back" x="205" y="195" type="background"/>
  <item name="i9" x="210" y="200" type="normal"/>
  <item name="foreground_back" x="0" y="280" type="background"/>
</scene>
<scene name="1">
  <item name="background_back" x="0" y="0" type="background"/>
  <item name="i0" x="10" y="10" type="normal"/>
  <item name="origami" x="110" y="10" type="normal"/>
  <item name="origami" x="210" y="10" type="normal"/>
  <item name="i1" x="10" y="110" type="normal"/>
</scene>
)";

using Spot = std::tuple<std::string, float, float>;

/// Every named image the sheet shows, as (name, x, y).
std::set<Spot> shown(const Panel& a_panel) {
    std::set<Spot> out;
    for (const auto& child : a_panel.innerPanel()->children())
        if (!child->name().empty() && child->name() != "foreground")
            out.insert({child->name(), child->x(), child->y()});
    return out;
}

Spot spot(const engine::Image& a_image) { return {a_image.name(), a_image.x(), a_image.y()}; }

class DifferencesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        writeAtlas(0, kPieces);
        writeAtlas(1, kPieces);
        writeSceneFile(kScenes);
    }

    std::pair<std::shared_ptr<Panel>, std::shared_ptr<Panel>> pair(int a_scene = 0) {
        if (SceneData::level != a_scene) load(a_scene);
        auto first = std::make_shared<Panel>(true), second = std::make_shared<Panel>(false);
        stage().addChild(first);
        stage().addChild(second);
        return {first, second};
    }
};

TEST_F(DifferencesTest, EachDifferenceShowsInExactlyOneCopyAboveTheOrdinaryItems) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        engine::seedRandom(seed);
        auto [first, second] = pair();
        const auto made = DifferenceGenerator::generate(*first, *second, 6);
        ASSERT_EQ(made.size(), 6u);
        first->moveForegroundToFront();
        second->moveForegroundToFront();

        std::set<std::string> names;
        for (const auto& image : made) {
            names.insert(image->name());
            const bool inFirst = image->parent() == first->innerPanel().get();
            ASSERT_TRUE(inFirst || image->parent() == second->innerPanel().get());
            const Panel& keeper = inFirst ? *first : *second;
            const Panel& loser = inFirst ? *second : *first;
            EXPECT_TRUE(shown(keeper).count(spot(*image)));
            EXPECT_FALSE(shown(loser).count(spot(*image))) << image->name() << " shows in both copies";
            // Out of both lists: neither a candidate for the next difference nor for thinning out.
            for (const Panel* panel : {first.get(), second.get()})
                for (const auto& item : panel->items()) EXPECT_NE(spot(*item), spot(*image));
            // Above every ordinary item, under the foreground.
            const auto& sheet = *keeper.innerPanel();
            const int index = sheet.getChildIndex(image.get());
            for (const auto& item : keeper.items()) EXPECT_LT(sheet.getChildIndex(item.get()), index);
            EXPECT_EQ(sheet.getChildAt(-1)->name(), "foreground");
        }
        EXPECT_EQ(names.size(), 6u) << "two differences share a name";

        // Apart from the differences, the two pictures agree.
        auto a = shown(*first), b = shown(*second);
        for (const auto& image : made) a.erase(spot(*image)), b.erase(spot(*image));
        EXPECT_EQ(a, b);
        stage().removeChildren(0, -1, true);
    }
}

TEST_F(DifferencesTest, ThinningOutTakesTheSamePiecesOutOfBothCopies) {
    // "origami" stands twice: whichever of the two is drawn, the other copy loses that very one.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        engine::seedRandom(seed);
        auto [first, second] = pair();
        const auto made = DifferenceGenerator::generate(*first, *second, 2);
        const size_t before = first->items().size();
        ASSERT_EQ(before, 9u);
        EXPECT_EQ(DifferenceGenerator::declutter(*first, *second, 0.7), 6);
        EXPECT_EQ(first->items().size(), 3u);
        EXPECT_EQ(second->items().size(), 3u);
        auto a = shown(*first), b = shown(*second);
        for (const auto& image : made) a.erase(spot(*image)), b.erase(spot(*image));
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.size(), 3u + (a.count({"i9_back", 205, 195}) ? 1 : 0));
        stage().removeChildren(0, -1, true);
    }
    // A share of 0 leaves everything.
    auto [first, second] = pair();
    EXPECT_EQ(DifferenceGenerator::declutter(*first, *second, 0), 0);
    EXPECT_EQ(first->items().size(), 11u);
}

TEST_F(DifferencesTest, GenerationStopsWhenNoUntakenNameIsLeft) {
    // Three names among four items: asking for ten differences makes at most three, and returns.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::seedRandom(seed);
        logLines.clear();
        auto [first, second] = pair(1);
        const auto made = DifferenceGenerator::generate(*first, *second, 10);
        ASSERT_LE(made.size(), 3u);
        ASSERT_GE(made.size(), 1u);
        std::set<std::string> names;
        for (const auto& image : made) names.insert(image->name());
        EXPECT_EQ(names.size(), made.size());
        EXPECT_EQ(logsContaining("differences could be made"), 1);
        stage().removeChildren(0, -1, true);
    }
    // Enough names: no line.
    logLines.clear();
    auto [first, second] = pair(0);
    DifferenceGenerator::generate(*first, *second, 4);
    EXPECT_EQ(logsContaining("differences could be made"), 0);
}

TEST_F(DifferencesTest, TapsCountWithinTwentyUnitsOfTheCopyWhereverTheSheetIsAndWhereItemsAreSeen) {
    auto [first, second] = pair();
    for (auto* panel : {first.get(), second.get()}) panel->setScale(0.5f);
    first->setX(100);
    second->setX(320);
    first->finalPositionSet(second->innerPanel());
    second->finalPositionSet(first->innerPanel());

    // i5 (65 × 65 at 110, 110) stays in the second copy; i0 (90 × 90 at 10, 10) in the first.
    auto i5 = second->getItemByName("i5"), i0 = first->getItemByName("i0");
    ASSERT_TRUE(i5 && i0);
    second->removeItem(i5, true);
    first->removeItem(i0, true);
    const std::vector<engine::ImagePtr> items = {i0, i5};
    auto holder = [&](const engine::Image& a_image) -> const engine::DisplayObject* {
        return a_image.parent() == first->innerPanel().get() ? first.get() : second.get();
    };
    auto judge = [&](Panel& a_panel, engine::Point a_stage) {
        return TapJudge::hit(items, a_panel.globalToLocal(a_stage), 20, holder);
    };

    // Zoomed to 2 about the picture's middle and dragged: i5 now spans (20, 20)–(150, 150) in the
    // copy's own units. The margin stays 20 of those units, not 40.
    first->innerPanel()->setPivot(200, 150);
    first->innerPanel()->setZoom(2);
    first->innerPanel()->setPosition(200 + 0, 150 + 0);
    first->innerPanel()->checkLimits();
    const auto b = i5->getBounds(second.get());
    ASSERT_NEAR(b.width, 130, 1e-3);
    struct Case {
        float x, y;
        int expected;
    };
    const Case cases[] = {
        {b.x + b.width / 2, b.y + b.height / 2, 1}, // the middle
        {b.x - 19, b.y + 10, 1},                    // 19 left of its left edge
        {b.x - 21, b.y + 10, -1},                   // 21 left
        {b.x + b.width + 19.5f, b.y + b.height + 19.5f, 1},
        {b.x + b.width + 10, b.y + b.height + 21, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
        // The same spot counts in the copy that shows the item and in the copy that lacks it.
        EXPECT_EQ(judge(*second, second->localToGlobal({c.x, c.y})), c.expected);
        EXPECT_EQ(judge(*first, first->localToGlobal({c.x, c.y})), c.expected);
    }

    // Mirrored, the second copy shows i5 reversed: the tap counts where it is seen, not where it
    // would be unmirrored.
    first->innerPanel()->setZoom(1);
    second->mirror(0, true);
    const auto seen = i5->getBounds(&stage());
    const engine::Point seenMiddle{seen.x + seen.width / 2, seen.y + seen.height / 2};
    const engine::Point unmirrored = {320 - 100 + (110 + 32.5f) * 0.5f, (110 + 32.5f) * 0.5f};
    ASSERT_GT(std::abs(seenMiddle.x - unmirrored.x), 40) << "the copy is not mirrored";
    EXPECT_EQ(judge(*second, seenMiddle), 1);
    EXPECT_EQ(judge(*second, unmirrored), -1);
}

} // namespace
