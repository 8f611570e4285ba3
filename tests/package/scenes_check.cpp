// The scene part of the package: the scene file, every scene's atlas and depth map, the thumbnail
// sheet and the snowfall.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "PackageFiles.h"
#include "engine/particles/ParticleConfig.h"

using namespace packagecheck;

namespace {

constexpr int SCENES = 20;
// The size in pixels that background_back and the depth maps must have exactly, and of the canvas
// on which the thumbnail test composes each scene.
constexpr int PICTURE_W = 728, PICTURE_H = 999;

// One placed piece of a scene. x and y are the top-left corner of its texture in picture pixels;
// the size is not stored here but comes from the region of the same name in the scene's atlas.
struct Item {
    std::string name, type;
    double x = 0, y = 0;
};

// Reads the scene file into lists of items keyed by scene number, each list in document order. A
// file that cannot be loaded gives an empty map and leaves a_sceneNames untouched, so the failure
// shows up in the tests and not here.
std::map<int, std::vector<Item>> readScenes(std::vector<std::string>* a_sceneNames = nullptr) {
    pugi::xml_document doc;
    std::map<int, std::vector<Item>> out;
    if (!doc.load_file(packagePath("art/scenes/sceneData.xml").c_str())) return out;
    for (auto scene : doc.child("scenes").children("scene")) {
        const std::string name = scene.attribute("name").as_string();
        if (a_sceneNames) a_sceneNames->push_back(name);
        // atoi turns a name that is not a number into 0, and two scenes with the same number would
        // be joined in one list. The raw names are therefore collected separately, where a wrong
        // or repeated name stays visible.
        auto& items = out[std::atoi(name.c_str())];
        for (auto it : scene.children("item"))
            items.push_back({it.attribute("name").as_string(), it.attribute("type").as_string(),
                             it.attribute("x").as_double(), it.attribute("y").as_double()});
    }
    return out;
}

// Holds the parsed scene file and the atlases for the whole suite, so they are read from disk
// once. The tests only read them; a test that changed them would affect the ones that run after
// it.
class PackageScenes : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite. s_names has to exist before
    // readScenes runs, because that call fills it.
    static void SetUpTestSuite() {
        s_names = new std::vector<std::string>();
        s_scenes = new std::map<int, std::vector<Item>>(readScenes(s_names));
        s_atlases = new std::map<int, AtlasFile>();
        // Loads atlases 0 to 19 whatever the scene file lists. s_atlases->at(s) therefore always
        // finds its key, while s_scenes->at(s) throws when the scene file lacks that number.
        for (int s = 0; s < SCENES; ++s) (*s_atlases)[s] = readAtlas("art/scenes/" + std::to_string(s) + ".xml");
    }
    static void TearDownTestSuite() {
        delete s_names;
        delete s_scenes;
        delete s_atlases;
    }
    // Owned by the suite: allocated in SetUpTestSuite and deleted in TearDownTestSuite, so they
    // are valid only between those two calls.
    static std::vector<std::string>* s_names;
    static std::map<int, std::vector<Item>>* s_scenes;
    static std::map<int, AtlasFile>* s_atlases;
};
std::vector<std::string>* PackageScenes::s_names = nullptr;
std::map<int, std::vector<Item>>* PackageScenes::s_scenes = nullptr;
std::map<int, AtlasFile>* PackageScenes::s_atlases = nullptr;

} // namespace

TEST_F(PackageScenes, SceneFileListsTwentyScenesInOrder) {
    // This has to be an ASSERT, as the loop below indexes the list without a bounds check.
    ASSERT_EQ(s_names->size(), static_cast<size_t>(SCENES));
    // Names are compared as text, so "07" fails here although readScenes would file it under 7.
    for (int s = 0; s < SCENES; ++s) EXPECT_EQ((*s_names)[s], std::to_string(s));
}

TEST_F(PackageScenes, EveryPieceIsATextureOfItsSceneAndTheBackgroundComesFirst) {
    for (int s = 0; s < SCENES; ++s) {
        SCOPED_TRACE("scene " + std::to_string(s));
        const auto& items = s_scenes->at(s);
        const AtlasFile& atlas = s_atlases->at(s);
        // Stops the test before items[0] is read from an empty list.
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(atlas.imagePath, std::to_string(s) + ".png");
        // Pieces are painted in document order, so a background anywhere but first would cover the
        // pieces listed before it.
        EXPECT_EQ(items[0].name, "background_back");
        EXPECT_EQ(items[0].type, "background");
        EXPECT_EQ(items[0].x, 0);
        EXPECT_EQ(items[0].y, 0);
        const Region* bg = atlas.find("background_back");
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->width, PICTURE_W);
        EXPECT_EQ(bg->height, PICTURE_H);
        const Picture sheet = readPicture("art/scenes/" + atlas.imagePath);
        ASSERT_TRUE(sheet.ok());
        // Within what every phone GPU takes as one texture.
        EXPECT_LE(sheet.width, 2048);
        EXPECT_LE(sheet.height, 2048);
        for (const Item& it : items) {
            const Region* r = atlas.find(it.name);
            ASSERT_NE(r, nullptr) << it.name;
            // The checks in this suite put the region's own width and height straight at the
            // item's x and y. With a trimmed texture that would ignore the frame offset and give
            // the wrong box.
            EXPECT_FALSE(r->hasFrame) << it.name << ": scene pieces are stored untrimmed";
            EXPECT_LE(r->x + r->width, sheet.width);
            EXPECT_LE(r->y + r->height, sheet.height);
            // Every piece shows within the picture.
            EXPECT_GE(it.x + r->width / 2.0, 0) << it.name;
            // Only the centre has to lie inside, so a piece may overhang the edge by up to half
            // its size. One 100 wide passes at x = 678 (centre 728) and fails at 679.
            EXPECT_LE(it.x + r->width / 2.0, PICTURE_W) << it.name;
            EXPECT_GE(it.y + r->height / 2.0, 0) << it.name;
            EXPECT_LE(it.y + r->height / 2.0, PICTURE_H) << it.name;
            EXPECT_TRUE(it.type == "normal" || it.type == "background" || it.type == "ghost")
                << it.name << " " << it.type;
            // The background type is reserved for these two names, so a normal item marked as
            // background by mistake is caught here instead of dropping out of the item checks.
            if (it.type == "background") { EXPECT_TRUE(it.name == "background_back" || it.name == "foreground_back"); }
        }
    }
}

TEST_F(PackageScenes, ItemsAreManyDistinctAndOfEverySize) {
    // Both totals run over all scenes and are checked after the loop, because a single scene may
    // have neither a foreground nor a ghost.
    int withForeground = 0, withGhosts = 0;
    for (int s = 0; s < SCENES; ++s) {
        SCOPED_TRACE("scene " + std::to_string(s));
        std::map<std::string, int> count;
        std::vector<int> sides;
        for (const Item& it : s_scenes->at(s)) {
            // Counted before the type filter below, which would skip a foreground_back of type
            // background.
            if (it.name == "foreground_back") ++withForeground;
            if (it.type == "ghost") ++withGhosts;
            if (it.type != "normal") continue;
            ++count[it.name];
            const Region* r = s_atlases->at(s).find(it.name);
            ASSERT_NE(r, nullptr);
            // An item's size is its longer side, so a thin piece of 20 by 160 counts as large, not
            // small.
            sides.push_back(std::max(r->width, r->height));
        }
        // Copies count one by one here: two pieces with the same name add two sides.
        EXPECT_GE(sides.size(), 30u);
        int twice = 0;
        for (const auto& [name, n] : count) {
            EXPECT_LE(n, 2) << name;
            // A name may occur twice at most, and no more than two names per scene may do so. The
            // drawing test further down depends on this, since a second copy of a name already
            // taken cannot be drawn.
            if (n == 2) ++twice;
            EXPECT_NE(name, "foreground_back");
            EXPECT_EQ(name.find("_back"), std::string::npos) << name << " would read as another item's companion";
        }
        EXPECT_LE(twice, 2);
        // From small to large: a shadowed texture is a little larger than the thing drawn on it.
        std::sort(sides.begin(), sides.end());
        // After the sort, front is the smallest item and back the largest, so these two limits
        // hold for every item between them.
        EXPECT_GE(sides.front(), 36);
        EXPECT_LE(sides.back(), 240);
        EXPECT_GE(sides.back(), 150) << "no large piece";
        // Wants a real mix of sizes: at least three items of 130 or more and three of 80 or less,
        // so that one outlier at either end is not enough.
        EXPECT_GE(std::count_if(sides.begin(), sides.end(), [](int v) { return v >= 130; }), 3)
            << "too few large items";
        EXPECT_GE(std::count_if(sides.begin(), sides.end(), [](int v) { return v <= 80; }), 3) << "too few small items";
    }
    EXPECT_GE(withForeground, 3);
    EXPECT_GE(withGhosts, 3);
}

// Every item picture ends in clear pixels: no card or square of background is drawn with it.
TEST_F(PackageScenes, ItemPicturesHaveTransparentBorders) {
    for (int s = 0; s < SCENES; ++s) {
        SCOPED_TRACE("scene " + std::to_string(s));
        const AtlasFile& atlas = s_atlases->at(s);
        const Picture sheet = readPicture("art/scenes/" + atlas.imagePath);
        ASSERT_TRUE(sheet.ok());
        for (const Item& it : s_scenes->at(s)) {
            if (it.type != "normal") continue;
            const Region* r = atlas.find(it.name);
            ASSERT_NE(r, nullptr);
            // Counts border pixels with any alpha at all, even 1 of 255. The corners lie on both a
            // row and a column and are counted twice, which does no harm as the only accepted
            // total is 0.
            int opaque = 0;
            for (int x = 0; x < r->width; ++x)
                opaque += (sheet.at(r->x + x, r->y)[3] != 0) + (sheet.at(r->x + x, r->y + r->height - 1)[3] != 0);
            for (int y = 0; y < r->height; ++y)
                opaque += (sheet.at(r->x, r->y + y)[3] != 0) + (sheet.at(r->x + r->width - 1, r->y + y)[3] != 0);
            EXPECT_EQ(opaque, 0) << it.name;
        }
    }
}

// No item hides another: two items' pictures (shadows included) never share more than 60 % of the
// smaller one.
TEST_F(PackageScenes, NoItemHidesAnother) {
    for (int s = 0; s < SCENES; ++s) {
        SCOPED_TRACE("scene " + std::to_string(s));
        // An item's full texture rectangle in picture coordinates, clear border and shadow
        // included.
        struct Box {
            std::string name;
            double x, y, w, h;
        };
        std::vector<Box> boxes;
        for (const Item& it : s_scenes->at(s)) {
            if (it.type != "normal") continue;
            const Region* r = s_atlases->at(s).find(it.name);
            ASSERT_NE(r, nullptr);
            boxes.push_back({it.name, it.x, it.y, static_cast<double>(r->width), static_cast<double>(r->height)});
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &a = boxes[i], &b = boxes[j];
                // The overlap runs from the larger left edge to the smaller right edge. Boxes of
                // 100 by 100 at (0, 0) and 50 by 50 at (60, 60) share 40 by 40, which is 1600 of
                // the smaller one's 2500, or 0.64, and fail.
                const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
                const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
                // Boxes apart in both directions have a negative w and a negative h, whose product
                // would be positive and look like an overlap.
                if (w <= 0 || h <= 0) continue;
                EXPECT_LE(w * h / std::min(a.w * a.h, b.w * b.h), 0.6) << a.name << " and " << b.name;
            }
    }
}

// The level draws its differences among the largest 30 % of the loser's remaining items and needs a
// name not taken yet; with the hardest 24 differences this must never run dry, whatever the coin flips.
TEST_F(PackageScenes, TwentyFourDifferencesCanAlwaysBeDrawn) {
    for (int s = 0; s < SCENES; ++s) {
        SCOPED_TRACE("scene " + std::to_string(s));
        struct Entry {
            std::string name;
            int area;
        };
        // Holds one entry per placed piece, so an item that occurs twice has two entries with the
        // same name and area.
        std::vector<Entry> base;
        for (const Item& it : s_scenes->at(s)) {
            if (it.type != "normal") continue;
            const Region* r = s_atlases->at(s).find(it.name);
            ASSERT_NE(r, nullptr);
            base.push_back({it.name, r->width * r->height});
        }
        // Largest first, so the front of the list is the part that is drawn from. The stable sort
        // keeps equal areas in document order, which makes the trials repeatable.
        std::stable_sort(base.begin(), base.end(), [](const Entry& a, const Entry& b) { return a.area > b.area; });
        // A fixed seed per scene gives the same sequence on each run, so a failing trial can be
        // reproduced from its number.
        std::mt19937 rng(1234 + s);
        for (int trial = 0; trial < 300; ++trial) {
            // Each trial starts with two full panels. Every difference removes one entry of the
            // drawn name from both, so the two lists stay equal in length.
            std::vector<Entry> panels[2] = {base, base};
            std::set<std::string> taken;
            for (int d = 0; d < 24; ++d) {
                const int loser = static_cast<int>(rng() % 2);
                auto& list = panels[loser];
                // Rounded up, so a list that is not empty always offers a candidate: 41 entries
                // give 13. With the minimum of 30 items the 24th draw sees 7 entries and n = 3,
                // one more than the two names that may still have a taken second copy in the list.
                const size_t n = static_cast<size_t>(std::ceil(list.size() * 0.3));
                bool possible = false;
                for (size_t i = 0; i < n; ++i) possible |= !taken.count(list[i].name);
                // Must come before the loop below, which redraws until it finds a free name and
                // would never end if there were none.
                ASSERT_TRUE(possible) << "difference " << d << " of trial " << trial;
                size_t pick;
                do pick = rng() % n;
                while (taken.count(list[pick].name));
                // Copied before the erase, which shifts the later entries and would leave a
                // reference pointing at another item.
                const std::string name = list[pick].name;
                taken.insert(name);
                list.erase(list.begin() + static_cast<long>(pick));
                auto& keeper = panels[1 - loser];
                // Finds the first copy of the name. It does not matter which copy goes, since both
                // come from the same region and have the same area.
                auto it = std::find_if(keeper.begin(), keeper.end(), [&](const Entry& e) { return e.name == name; });
                // Erasing end() is undefined, so a name missing from the other panel has to stop
                // the test here.
                ASSERT_NE(it, keeper.end());
                keeper.erase(it);
            }
        }
    }
}

TEST_F(PackageScenes, DepthMapsAreSmoothGreyAndFollowTheLayout) {
    int maps = 0;
    for (int s = 0; s < SCENES; ++s) {
        const std::string file = "art/scenes/" + std::to_string(s) + "map.png";
        // A scene may go without a depth map. The minimum at the end of the test keeps this skip
        // from letting a package with hardly any maps pass.
        if (!std::filesystem::exists(packagePath(file))) continue;
        ++maps;
        SCOPED_TRACE(file);
        const Picture m = readPicture(file);
        ASSERT_EQ(m.width, PICTURE_W);
        ASSERT_EQ(m.height, PICTURE_H);
        // sum and sum2 give the mean and the deviation, while step adds up the differences between
        // each pixel and its left neighbour.
        double sum = 0, sum2 = 0, step = 0;
        int notGrey = 0, jumps = 0;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const uint8_t* p = m.at(x, y);
                if (p[0] != p[2] || p[1] != p[2]) ++notGrey;
                sum += p[2];
                sum2 += p[2] * p[2];
                // The first pixel of a row has no left neighbour; without this test x - 1 would
                // leave the row.
                if (x > 0) {
                    const int d = std::abs(p[2] - m.at(x - 1, y)[2]);
                    step += d;
                    if (d > 24) ++jumps;
                }
            }
        const double count = static_cast<double>(m.width) * m.height;
        // The deviation is the root of the mean square less the squared mean. Half the pixels at
        // 100 and half at 200 give 25000 - 150 * 150 = 2500, so 50; a flat map gives 0.
        const double mean = sum / count, sd = std::sqrt(sum2 / count - mean * mean);
        EXPECT_EQ(notGrey, 0);
        EXPECT_GT(sd, 30) << "the blue channel hardly varies";
        EXPECT_LT(step / count, 3.0) << "not smooth";
        EXPECT_EQ(jumps, 0) << "hard edges";
        // Items stand nearer than what lies just above them (the wall, the ground further back).
        int nearer = 0, items = 0;
        for (const Item& it : s_scenes->at(s)) {
            if (it.type != "normal") continue;
            const Region* r = s_atlases->at(s).find(it.name);
            const int cx = static_cast<int>(it.x + r->width / 2.0), cy = static_cast<int>(it.y + r->height / 2.0);
            // A point 12 pixels over the item's top edge, where the map should show what is behind
            // it.
            const int above = static_cast<int>(it.y) - 12;
            // Drops items whose sample points fall outside the map. cy needs no test against 0:
            // above is not negative here, and the centre lies below it.
            if (above < 0 || cx < 0 || cx >= PICTURE_W || cy >= PICTURE_H) continue;
            ++items;
            // A higher value means nearer to the viewer.
            if (m.at(cx, cy)[2] > m.at(cx, above)[2]) ++nearer;
        }
        // A quarter of the items may miss, as another item can stand right above. The integer
        // division rounds down, so 33 items need 24.
        EXPECT_GE(nearer, items * 3 / 4) << nearer << " of " << items;
    }
    EXPECT_GE(maps, 12);
}

TEST_F(PackageScenes, ThumbnailSheetShowsEveryComposedScene) {
    const AtlasFile thumbs = readAtlas("art/thumbs.xml");
    const Picture sheet = readPicture("art/thumbs.png");
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(thumbs.imagePath, "thumbs.png");
    EXPECT_EQ(sheet.width, 2048);
    EXPECT_LE(sheet.height, 1024);
    // A coarse colour grid of the disc inscribed in a square region, to recognise a scene at
    // thumbnail size (the level icons show thumbnails round, cut from the picture's middle square).
    auto grid = [](const Picture& p, int x0, int y0, int side) {
        // Sixteen cells of three channel sums, and the number of pixels that fell into each cell.
        std::vector<double> g(4 * 4 * 3, 0.0), n(4 * 4, 0.0);
        // Leaves out the outer 5 % of the radius, so a softened rim on the thumbnail does not
        // count against it.
        const double c = side / 2.0, inner = c * 0.95;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                if (std::hypot(x + 0.5 - c, y + 0.5 - c) > inner) continue;
                const uint8_t* px = p.at(x0 + x, y0 + y);
                // Multiplying before dividing keeps the integer result in 0 to 3. With side 120, y
                // = 59 gives row 1 and x = 90 gives column 3, so cell 7.
                const int cell = (y * 4 / side) * 4 + x * 4 / side;
                n[cell] += 1;
                for (int k = 0; k < 3; ++k) g[cell * 3 + k] += px[k];
            }
        // The lower bound of 1 avoids dividing by zero for a cell without pixels, which then stays
        // black.
        for (size_t i = 0; i < g.size(); ++i) g[i] /= std::max(1.0, n[i / 3]);
        return g;
    };
    // Every scene composed as the level builds it: the pieces in document order over the background.
    std::vector<std::vector<double>> composed;
    for (int s = 0; s < SCENES; ++s) {
        const AtlasFile& atlas = s_atlases->at(s);
        const Picture p = readPicture("art/scenes/" + atlas.imagePath);
        ASSERT_TRUE(p.ok());
        Picture scene;
        scene.width = PICTURE_W;
        scene.height = PICTURE_H;
        scene.rgba.assign(static_cast<size_t>(PICTURE_W) * PICTURE_H * 4, 0);
        for (const Item& it : s_scenes->at(s)) {
            const Region* r = atlas.find(it.name);
            ASSERT_NE(r, nullptr);
            for (int y = 0; y < r->height; ++y)
                for (int x = 0; x < r->width; ++x) {
                    const int dx = static_cast<int>(it.x) + x, dy = static_cast<int>(it.y) + y;
                    // Pieces may overhang the picture, so the part outside is cut off before it is
                    // used as an index into the canvas.
                    if (dx < 0 || dy < 0 || dx >= PICTURE_W || dy >= PICTURE_H) continue;
                    const uint8_t* src = p.at(r->x + x, r->y + y);
                    uint8_t* dst = &scene.rgba[(static_cast<size_t>(dy) * PICTURE_W + dx) * 4];
                    const double a = src[3] / 255.0;
                    // Plain alpha blending with colours that are not premultiplied: 200 at alpha
                    // 128 over 100 gives 150. The order of the items matters, as each one covers
                    // what is already there.
                    for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(src[c] * a + dst[c] * (1 - a));
                    dst[3] = 255;
                }
        }
        // The middle square is 728 wide and starts at (0, 135), the same cut that the thumbnails
        // show.
        const int side = std::min(PICTURE_W, PICTURE_H);
        composed.push_back(grid(scene, (PICTURE_W - side) / 2, (PICTURE_H - side) / 2, side));
    }
    // A second loop, because each thumbnail is compared with all composed scenes and not just with
    // its own.
    for (int s = 0; s < SCENES; ++s) {
        SCOPED_TRACE("thumb" + std::to_string(s));
        const Region* t = thumbs.find("thumb" + std::to_string(s));
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->height, t->width) << "a round thumbnail is square";
        EXPECT_GE(t->width, 120) << "the level grid shows thumbnails 120 wide";
        // The grid always has 48 values, so a small thumbnail can be compared with a square of 728
        // pixels.
        const auto g = grid(sheet, t->x, t->y, t->width);
        int closest = -1;
        double best = 1e18;
        for (int b = 0; b < SCENES; ++b) {
            double d = 0;
            for (size_t i = 0; i < g.size(); ++i) d += (g[i] - composed[b][i]) * (g[i] - composed[b][i]);
            if (d < best) best = d, closest = b;
        }
        EXPECT_EQ(closest, s) << "the thumbnail looks like another scene";
        // The root mean square difference per grid value, in colour levels. If each of the 48
        // values were off by 10, best would be 4800 and the result 10, which passes.
        EXPECT_LT(std::sqrt(best / g.size()), 12.0) << "the thumbnail is not the composed scene";
        // Opaque inside the disc, see-through in the corners, so nothing shows outside the ring.
        const int last = t->width - 1;
        EXPECT_EQ(sheet.at(t->x + t->width / 2, t->y + t->height / 2)[3], 255);
        EXPECT_EQ(sheet.at(t->x + t->width / 2, t->y + 2)[3], 255);
        EXPECT_EQ(sheet.at(t->x + 2, t->y + t->height / 2)[3], 255);
        // The last point lies on the diagonal just outside the disc. For a width of 120 it is
        // pixel 14, about 64 from the centre where the radius is 60.
        for (auto [cx, cy] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}, {last / 8, last / 8}})
            EXPECT_EQ(sheet.at(t->x + cx, t->y + cy)[3], 0) << "corner " << cx << "," << cy;
    }
}

TEST(PackageSnow, IsAGentleSnowfallOverTheWholePicture) {
    engine::particles::ParticleConfig c;
    ASSERT_TRUE(engine::particles::ParticleConfig::fromFile(packagePath("art/scenes/snow.pex").string(), c));
    EXPECT_EQ(c.emitterType, engine::particles::EmitterType::Gravity);
    EXPECT_GT(c.maxParticles, 40);
    EXPECT_LE(c.maxParticles, 400);
    // The angle is in radians with y pointing down, so straight down has a sine of 1. The limit
    // allows about 37 degrees to either side.
    EXPECT_GT(std::sin(c.angle), 0.8) << "flakes start downwards";
    EXPECT_GE(c.gravityY, 0);
    EXPECT_LE(c.speed + c.speedVariance, 120) << "gentle";
    // Starting above the top edge, a flake lives long enough to reach the bottom.
    EXPECT_LE(c.emitterY, 0);
    // Takes the shortest life a flake can have, with the nominal speed and only its downward part.
    const double life = c.lifespan - c.lifespanVariance, v = c.speed * std::sin(c.angle);
    // Distance fallen is v t + ½ g t². At 100 pixels a second, gravity 25 and 6 s, that is 600 +
    // 450 = 1050, enough for a picture 999 high.
    EXPECT_GT(v * life + 0.5 * c.gravityY * life * life, PICTURE_H);
    // The variance reaches to both sides of the emitter, so twice its value is the width on which
    // flakes start.
    EXPECT_GE(c.emitterXVariance * 2, PICTURE_W * 0.95);
    EXPECT_GE(c.startSize - c.startSizeVariance, 2);
    EXPECT_LE(c.startSize + c.startSizeVariance, 30);
    EXPECT_GT(c.startColor.a, 0.5);
}

TEST(PackageSnow, SnowScenesOfTheConfigurationExist) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(packagePath("config.xml").c_str()));
    // pugixml gives an empty text if one of these nodes is missing. The list then stays empty and
    // the assertion below reports it.
    const std::string text = doc.child("data").child("sceneConfig").child("snow").text().as_string();
    std::vector<int> scenes;
    size_t pos = 0;
    while (pos <= text.size()) {
        // Without a further comma find returns npos, which min turns into the end of the text. pos
        // then becomes size + 1 and ends the loop.
        const size_t comma = std::min(text.find(',', pos), text.size());
        const std::string piece = text.substr(pos, comma - pos);
        // Empty pieces, as between the commas of "10,,3", are skipped because atoi would read them
        // as scene 0.
        if (!piece.empty()) scenes.push_back(std::atoi(piece.c_str()));
        pos = comma + 1;
    }
    // Snow falls only on the outdoor winter scene; the frozen cabin is indoors.
    ASSERT_FALSE(scenes.empty());
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), 10), scenes.end());
    EXPECT_EQ(std::find(scenes.begin(), scenes.end(), 18), scenes.end());
    for (int s : scenes) {
        EXPECT_GE(s, 0);
        EXPECT_LT(s, SCENES);
    }
}
