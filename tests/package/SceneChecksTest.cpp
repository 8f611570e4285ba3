// The checks a scene must pass before it is cooked: each fault fails the cook with a message that
// names the scene and the item.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/CookContext.h"
#include "scenes/SceneBuilder.h"

using namespace artgen;
using namespace artgen::scenes;

namespace {

constexpr uint32_t TEAPOT = 0x1FAD6, CUP = 0x2615, FROG_FACE = 0x1F438, SKI_ON_CARD = 0x1F3BF, BAT = 0x1F987,
                   RING = 0x1F48D, CAT = 0x1F408, BOOK = 0x1F4D5;

class SceneChecks : public ::testing::Test {
protected:
    std::filesystem::path out = std::filesystem::temp_directory_path() / "scene-checks-test";
    CookContext ctx{out, BRINDLEWICKS_SOURCE_DIR, 1};

    // A wall with one long shelf, a floor band and a patch of air, as the indoor places have.
    struct Room {
        int shelf, floor, air;
    };
    static Room room(SceneBuilder& b) {
        return {b.addShelf(20, 700, 400, 200, 0.4), b.addGround(20, 700, 800, 980, 0.8, 0.95, 0.95, 1.05),
                b.addAir(20, 20, 700, 300, 0.2)};
    }
    // The message the cook fails with, or "" when the scene passes.
    std::string cook(const std::vector<ItemSpec>& a_items, double a_unit = 24) {
        SceneBuilder b(ctx, 7);
        const Room r = room(b);
        std::vector<ItemSpec> items = a_items;
        for (ItemSpec& it : items) it.surface = it.surface == 0 ? r.shelf : it.surface == 1 ? r.floor : r.air;
        b.unit = a_unit;
        try {
            b.place(items);
            b.finish();
        } catch (const CookError& e) { return e.what(); }
        return "";
    }
};

} // namespace

TEST_F(SceneChecks, AWellMadeSceneCooks) {
    EXPECT_EQ(cook({{"teapot", TEAPOT, 0}, {"cup", CUP, 0}, {"cat", CAT, 1}, {"book", BOOK, 1}, {"bat", BAT, 2}}), "");
}

TEST_F(SceneChecks, EachFaultFailsTheCookNamingSceneAndItem) {
    struct Case {
        const char* what;
        std::vector<ItemSpec> items;
        double unit;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a face for an animal", {{"frog", FROG_FACE, 1, 8}}, 24, "scene 7: item frog: its picture shows a face alone"},
        {"a card behind the object",
         {{"skis", SKI_ON_CARD, 1, 160}},
         24,
         "scene 7: item skis: its picture carries a baked background"},
        {"a teapot in the air", {{"teapot", TEAPOT, 2}}, 24, "scene 7: item teapot: floats in the air"},
        {"a ring too small to find", {{"ring", RING, 0}}, 24, "scene 7: item ring: is drawn"},
        {"no size for the name", {{"gizmo", CUP, 0}}, 24, "scene 7: item gizmo: has no real-world size"},
        {"standing on a missing item", {{"cup", CUP, 0, 0, true, "saucer"}}, 24, "scene 7: item cup: stands on saucer"},
        {"a shelf loaded past its length",
         {{"teapot", TEAPOT, 0, 80},
          {"cat", CAT, 0, 80},
          {"book", BOOK, 0, 80},
          {"cup", CUP, 0, 80},
          {"bucket", 0x1FAA3, 0, 80},
          {"basket", 0x1F9FA, 0, 80}},
         24,
         "stands on an overfull shelf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = cook(c.items, c.unit);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// An item's shadows and its string are part of its own picture: the panel that lacks the item must
// show nothing of it, so the background comes out the same with or without the items (the nails of
// hanging things apart, which belong to the wall).
TEST_F(SceneChecks, ItemsCarryTheirShadowsAndStringsInTheirOwnPictures) {
    auto build = [&](bool a_withItems) {
        SceneBuilder b(ctx, 7);
        const Room r = room(b);
        const int rail = b.addRail(20, 700, 520, 0.3);
        b.unit = 24;
        std::vector<ItemSpec> items;
        if (a_withItems)
            items = {{"teapot", TEAPOT, r.shelf, 0, true, ""},
                     {"cat", CAT, r.floor, 0, true, ""},
                     {"lantern", 0x1F3EE, rail, 0, true, ""}};
        b.place(items);
        return b.finish();
    };
    const SceneResult with = build(true), without = build(false);
    ASSERT_EQ(with.background.width(), without.background.width());
    int changed = 0;
    for (int y = 0; y < with.background.height(); ++y)
        for (int x = 0; x < with.background.width(); ++x) {
            const bool nail = y >= 515 && y <= 525;
            if (!nail && std::memcmp(with.background.pixel(x, y), without.background.pixel(x, y), 4) != 0) ++changed;
        }
    EXPECT_EQ(changed, 0) << "pixels of the background changed by the items";
    for (const Piece& p : with.pieces) {
        if (p.type != "normal") continue;
        SCOPED_TRACE(p.name);
        // The drawn thing lies inside its picture, which reaches beyond it: below for what stands
        // (its contact shadow), up to the rail for what hangs (its string).
        const int top = p.box.y - p.y, bottom = p.box.y + p.box.height - p.y;
        ASSERT_GE(top, 0);
        ASSERT_LE(bottom, p.image.height());
        auto opaqueRows = [&](int a_y0, int a_y1) {
            int rows = 0;
            for (int y = a_y0; y < a_y1; ++y) {
                bool any = false;
                for (int x = 0; x < p.image.width(); ++x) any |= p.image.pixel(x, y)[3] > 8;
                rows += any;
            }
            return rows;
        };
        if (p.name == "lantern") {
            EXPECT_GE(p.box.y, 520);
            EXPECT_GE(opaqueRows(0, top), p.box.y - 521);
        } else {
            EXPECT_GE(opaqueRows(bottom, p.image.height()), 2);
        }
    }
}

// The key light models every item: the side that faces it is the brighter one.
TEST_F(SceneChecks, TheSideOfAnItemFacingTheLightIsBrighter) {
    auto litLeft = [&](double a_lightX) {
        SceneBuilder b(ctx, 7);
        const Room r = room(b);
        b.unit = 24;
        b.keyLight(a_lightX, 400, Colour(1, 1, 1), 0);
        b.place({{"cheese", 0x1F9C0, r.shelf, 0, false, ""}});
        const SceneResult res = b.finish();
        const Piece& p = res.pieces.front();
        double left = 0, right = 0;
        for (int y = p.box.y - p.y; y < p.box.y + p.box.height - p.y; ++y)
            for (int x = p.box.x - p.x; x < p.box.x + p.box.width - p.x; ++x) {
                const uint8_t* px = p.image.pixel(x, y);
                if (px[3] < 250) continue;
                (x < p.box.x - p.x + p.box.width / 2 ? left : right) += px[0] + px[1] + px[2];
            }
        return left / std::max(1.0, right);
    };
    EXPECT_GT(litLeft(-2000), litLeft(3000) * 1.05);
}
