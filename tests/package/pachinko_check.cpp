// The pumpkin pachinko table: its shape data in the repository (read by the game and the cooker
// alike), the table atlas drawn from it, the slot strip, and the prize screen's gifts.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "PackageFiles.h"

using namespace packagecheck;

namespace {

// Checks the pinball-like table's shape data and the pictures that have to agree with it.
// readShapeFile loads named sets of polygons and circles, and convex, inside, solid and hasVertex
// answer geometric questions about them. The shape tests hold the data to fixed points and limits
// and look for ledges, and the atlas test samples the drawn table on both sides of the same edges.
// frames and expectFrameSet do the same service for numbered animation frames. Table coordinates
// have y growing downwards, so an edge that faces up has a normal with negative y.
struct Pt {
    double x, y;
    bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};
// The points are kept in file order, and the outline closes from the last point back to the first.
// The part name decides which polygons a test leaves out or groups, such as the cauldrons and the
// house.
struct Poly {
    std::string part;
    std::vector<Pt> pts;
};
struct Circ {
    double x, y, r;
};
struct Set {
    std::vector<Poly> polys;
    std::vector<Circ> circles;
};

// A file that does not load gives an empty map, so the tests assert that a set is present before
// they call at(), which would throw.
std::map<std::string, Set> readShapeFile() {
    std::map<std::string, Set> sets;
    pugi::xml_document doc;
    if (!doc.load_file((std::filesystem::path(BRINDLEWICKS_SOURCE_DIR) / "data/pachinko_shapes.xml").c_str()))
        return sets;
    for (auto s : doc.child("shapes").children("set")) {
        // operator[] creates the set on first use, so two elements with the same name would be
        // merged into one set.
        Set& set = sets[s.attribute("name").as_string()];
        for (auto p : s.children("polygon")) {
            Poly poly{p.attribute("part").as_string(), {}};
            std::istringstream in(p.attribute("points").as_string());
            std::string pair;
            double x, y;
            // The points are separated by white space and written as x,y: "240,307 187,258" gives
            // two points. A piece that does not hold two numbers is left out, which changes the
            // outline and shows up in the checks of vertices and counts.
            while (in >> pair)
                if (std::sscanf(pair.c_str(), "%lf,%lf", &x, &y) == 2) poly.pts.push_back({x, y});
            set.polys.push_back(poly);
        }
        for (auto c : s.children("circle"))
            set.circles.push_back(
                {c.attribute("x").as_double(), c.attribute("y").as_double(), c.attribute("radius").as_double()});
    }
    return sets;
}

// Walks the corners and compares the turning direction at each through the sign of a cross
// product. For (0,0), (4,0), (4,4) the first product is 4 * 4 - 0 * 0 = 16, a positive turn, and
// each later one must be positive too. Either winding is accepted, as long as it does not change.
bool convex(const std::vector<Pt>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt &a = p[i], &b = p[(i + 1) % p.size()], &c = p[(i + 2) % p.size()];
        const double cr = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Three points on one line do not turn at all and say nothing about the direction.
        if (cr == 0) continue;
        if (sign == 0)
            sign = cr > 0 ? 1 : -1;
        else if ((cr > 0 ? 1 : -1) != sign)
            return false;
    }
    // Still zero if no corner turned, so points that all lie on one line do not count as a convex
    // polygon.
    return sign != 0;
}

// Follows a ray from the point to the right and flips the answer at each edge it crosses. In a
// square from 0 to 10 the point (5,5) crosses only the right side, so it is inside. An edge counts
// only if its ends lie on different sides of y, which also keeps level edges, and with them a
// division by zero, out of the formula.
bool inside(const std::vector<Pt>& p, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
    return in;
}

// The shapes of a set act as one body: a point in any polygon or on any disc, rim included, is
// solid.
bool solid(const Set& s, double x, double y) {
    for (const auto& p : s.polys)
        if (inside(p.pts, x, y)) return true;
    for (const auto& c : s.circles)
        if (std::hypot(x - c.x, y - c.y) <= c.r) return true;
    return false;
}

// Compares coordinates exactly, which works because the table's vertices are whole numbers.
bool hasVertex(const Set& s, Pt v) {
    for (const auto& p : s.polys)
        if (std::find(p.pts.begin(), p.pts.end(), v) != p.pts.end()) return true;
    return false;
}

// Frames of a set in name order, named by the prefix and a four-digit index from 0000.
std::vector<const Region*> frames(const AtlasFile& a, const std::string& prefix) {
    // The pointers lead into a.regions, so the atlas must outlive the result.
    std::vector<const Region*> out;
    for (const auto& r : a.regions)
        if (r.name.rfind(prefix, 0) == 0) out.push_back(&r);
    // Sorting by text gives the numeric order only because the indices have leading zeros: 0010
    // comes after 0009, whereas 10 would come before 9.
    std::sort(out.begin(), out.end(), [](auto x, auto y) { return x->name < y->name; });
    return out;
}

void expectFrameSet(const AtlasFile& a, const std::string& prefix, size_t minCount) {
    SCOPED_TRACE(prefix);
    const auto f = frames(a, prefix);
    // An assertion in a helper leaves only the helper; the calling test goes on with its next set.
    // It also guarantees, as long as minCount is not zero, that f[0] exists.
    ASSERT_GE(f.size(), minCount);
    for (size_t i = 0; i < f.size(); ++i) {
        char want[24];
        std::snprintf(want, sizeof want, "%04zu", i);
        // The sorted position must equal the index in the name, so a gap is noticed: with 0000,
        // 0001 and 0003 the third name is expected to end in 0002.
        EXPECT_EQ(f[i]->name, prefix + want);
        // A region with a frame was trimmed, and its own size covers only the part kept in the
        // sheet. The frame size is the one that has to agree throughout the set.
        const int w = f[i]->hasFrame ? f[i]->frameWidth : f[i]->width,
                  h = f[i]->hasFrame ? f[i]->frameHeight : f[i]->height;
        const int w0 = f[0]->hasFrame ? f[0]->frameWidth : f[0]->width,
                  h0 = f[0]->hasFrame ? f[0]->frameHeight : f[0]->height;
        EXPECT_EQ(w, w0);
        EXPECT_EQ(h, h0);
    }
}

} // namespace

TEST(PachinkoShapes, TableSetHoldsTheConvexPolygonsAndPinsWithinTheTable) {
    const auto sets = readShapeFile();
    ASSERT_TRUE(sets.count("table") && sets.count("closed") && sets.count("clips"));
    const Set& t = sets.at("table");
    EXPECT_EQ(t.polys.size(), 47u);
    for (const auto& p : t.polys) {
        SCOPED_TRACE(p.part);
        EXPECT_GE(p.pts.size(), 3u);
        EXPECT_LE(p.pts.size(), 6u);
        EXPECT_TRUE(convex(p.pts));
        for (const Pt& v : p.pts) {
            // Whole numbers are what allow the exact comparisons of vertices and spans further
            // down.
            EXPECT_EQ(v.x, std::round(v.x));
            EXPECT_EQ(v.y, std::round(v.y));
            EXPECT_GE(v.x, 162);
            EXPECT_LE(v.x, 902);
            EXPECT_GE(v.y, -2);
            EXPECT_LE(v.y, 798);
        }
    }
    // The order counts, since pin i in the file is compared with entry i here. The tolerance of
    // 0.005 matches the two decimals given.
    const Pt pins[17] = {{330.10, 494.78}, {781.79, 213.46}, {769.32, 388.88}, {771.06, 578.77}, {702.74, 484.62},
                         {657.05, 574.04}, {424.16, 576.20}, {282.42, 594.31}, {289.63, 293.89}, {375.52, 358.25},
                         {308.58, 197.57}, {684.58, 327.57}, {649.79, 172.46}, {566.79, 188.46}, {471.79, 198.46},
                         {582.11, 528.48}, {476.16, 520.20}};
    ASSERT_EQ(t.circles.size(), 17u);
    for (size_t i = 0; i < 17; ++i) {
        EXPECT_NEAR(t.circles[i].x, pins[i].x, 0.005);
        EXPECT_NEAR(t.circles[i].y, pins[i].y, 0.005);
        EXPECT_EQ(t.circles[i].r, 10);
    }
    // The fixed points of the walls, arch, lanes, floors and house.
    for (Pt v : std::vector<Pt>{{163, -2},  {181, 162}, {190, 117}, {210, 81},  {231, 57},  {257, 38},  {308, 21},
                                {746, 20},  {902, 1},   {785, 28},  {832, 57},  {864, 96},  {885, 144}, {231, 302},
                                {216, 305}, {216, 794}, {235, 750}, {830, 304}, {851, 794}, {850, 302}, {492, 796},
                                {494, 790}, {571, 796}, {570, 792}, {784, 756}, {435, 319}, {435, 508}, {476, 424},
                                {507, 506}, {631, 316}, {632, 505}, {611, 370}, {560, 507}})
        EXPECT_TRUE(hasVertex(t, v)) << v.x << "," << v.y;
    // Three cauldrons of six to nine polygons over their spans.
    const double spans[3][2] = {{296, 404}, {475, 583}, {654, 762}};
    // A polygon belongs to a cauldron if its first point lies within that span, give or take 1.
    // The spans are far enough apart for this to be unambiguous: a first point at x = 480 can only
    // belong to the second.
    for (const auto& span : spans) {
        int count = 0;
        // Start values far outside the table, so the first vertex replaces them. If no polygon
        // matches, they remain and the checks of the span fail.
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const auto& p : t.polys) {
            if (p.part != "cauldron" || p.pts[0].x < span[0] - 1 || p.pts[0].x > span[1] + 1) continue;
            ++count;
            for (const Pt& v : p.pts)
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        EXPECT_GE(count, 6);
        EXPECT_LE(count, 9);
        // Left and right must fit the span exactly, while the top and bottom below may vary by two
        // units around 619 and 695.
        EXPECT_EQ(x0, span[0]);
        EXPECT_EQ(x1, span[1]);
        EXPECT_GE(y0, 617);
        EXPECT_LE(y0, 621);
        EXPECT_GE(y1, 693);
        EXPECT_LE(y1, 697);
    }
    const Set& closed = sets.at("closed");
    ASSERT_EQ(closed.polys.size(), 1u);
    // Points are compared in sequence, so the same outline written from another starting corner
    // would fail.
    EXPECT_EQ(closed.polys[0].pts,
              (std::vector<Pt>{{633, 502}, {636, 311}, {534, 250}, {533, 250}, {436, 311}, {436, 500}}));
    const Set& clips = sets.at("clips");
    ASSERT_EQ(clips.polys.size(), 2u);
    EXPECT_EQ(clips.polys[0].pts, (std::vector<Pt>{{240, 307}, {187, 258}, {187, 298}}));
    EXPECT_EQ(clips.polys[1].pts, (std::vector<Pt>{{874, 309}, {874, 262}, {823, 312}}));
}

// A ball must never come to rest on the table outside a cauldron: no exposed edge facing up may be
// (nearly) level.
TEST(PachinkoShapes, NoLedgeWhereABallCouldRest) {
    const auto sets = readShapeFile();
    ASSERT_TRUE(sets.count("table"));
    Set all = sets.at("table");
    // The clips lie on the table and may cover edges of it, so they take part both as obstacles
    // and as candidates for a ledge.
    for (const auto& p : sets.at("clips").polys) all.polys.push_back(p);
    for (const auto& p : all.polys) {
        if (p.part == "cauldron") continue; // their bowls are meant to catch balls
        // The mean of the corners lies inside a convex polygon and serves below to tell which side
        // of an edge is outside, whatever the winding.
        double cx = 0, cy = 0;
        for (const Pt& v : p.pts) cx += v.x / p.pts.size(), cy += v.y / p.pts.size();
        for (size_t i = 0; i < p.pts.size(); ++i) {
            const Pt a = p.pts[i], b = p.pts[(i + 1) % p.pts.size()];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            // Very short edges are not examined as ledges.
            if (len < 4) continue;
            double nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
            const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
            if ((mx - cx) * nx + (my - cy) * ny < 0) nx = -nx, ny = -ny; // outward
            // 0.9986 is the cosine of 3 degrees. An edge that drops 5 units over 100 has a normal
            // with y of about -0.9988 and counts as level, while one that drops 6 has about
            // -0.9982 and passes.
            if (ny > -0.9986) continue;                                  // not facing straight up (3°)
            if (my + ny * 3 < 0) continue;                               // above the table: no ball gets there
            // Probes 3 units above the middle of the edge; solid also searches the other polygons
            // and the pins there.
            if (solid(all, mx + nx * 3, my + ny * 3)) continue;          // covered by a neighbour
            ADD_FAILURE() << p.part << " has a level edge " << a.x << "," << a.y << " – " << b.x << "," << b.y;
        }
    }
}

TEST(PachinkoAtlas, HoldsEveryPictureAndFrameSet) {
    const AtlasFile a = readAtlas("pachinko/pachinko.xml");
    EXPECT_EQ(a.imagePath, "pachinko.png");
    for (const char* name : {"table_lower", "table_upper", "button_down", "window0", "window1", "window2", "door",
                             "ball", "arrow", "scroll_upper", "scroll_lower", "pachinko_logo"})
        EXPECT_NE(a.find(name), nullptr) << name;
    // Both halves must span the full 1066 by 800 picture, counting the frame if the region was
    // trimmed.
    for (const char* name : {"table_lower", "table_upper"}) {
        const Region* r = a.find(name);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->hasFrame ? r->frameWidth : r->width, 1066) << name;
        EXPECT_EQ(r->hasFrame ? r->frameHeight : r->height, 800) << name;
    }
    expectFrameSet(a, "WalkingPumpkin/pumpkin", 4);
    expectFrameSet(a, "bat/bat", 3);
    expectFrameSet(a, "bubbles/bubbles", 4);
    expectFrameSet(a, "boom/boom", 4);
    expectFrameSet(a, "lcd/number", 11);
    const auto lcd = frames(a, "lcd/number");
    // expectFrameSet only sets a lower limit, so the exact number is checked separately.
    EXPECT_EQ(lcd.size(), 11u);
    for (const Region* r : lcd) EXPECT_EQ(r->hasFrame ? r->frameWidth : r->width, 40) << r->name;
    // Frame-set prefixes belong to their frames only.
    for (const auto& r : a.regions)
        for (const char* prefix : {"WalkingPumpkin/pumpkin", "bat/bat", "bubbles/bubbles", "boom/boom", "lcd/number"})
            if (r.name.rfind(prefix, 0) == 0) { EXPECT_EQ(r.name.size(), std::string(prefix).size() + 4) << r.name; }
    // The digits differ from one another and from the blank frame.
    const Picture sheet = readPicture("pachinko/pachinko.png");
    ASSERT_TRUE(sheet.ok());
    std::set<std::vector<uint8_t>> seen;
    for (const Region* r : lcd) {
        // Collects the four bytes of each pixel row by row. The set refuses a vector it already
        // holds, so insert reports false as soon as two frames have identical pixels.
        std::vector<uint8_t> px;
        for (int y = 0; y < r->height; ++y)
            for (int x = 0; x < r->width; ++x)
                px.insert(px.end(), sheet.at(r->x + x, r->y + y), sheet.at(r->x + x, r->y + y) + 4);
        EXPECT_TRUE(seen.insert(px).second) << r->name;
    }
}

// The table picture shows wood where the shapes are solid and the dark field where balls fly.
TEST(PachinkoAtlas, TableArtFollowsTheCollisionShapes) {
    const auto sets = readShapeFile();
    ASSERT_TRUE(sets.count("table"));
    Set all = sets.at("table");
    for (const auto& p : sets.at("clips").polys) all.polys.push_back(p);
    const AtlasFile a = readAtlas("pachinko/pachinko.xml");
    const Region* lower = a.find("table_lower");
    ASSERT_NE(lower, nullptr);
    // Without trimming, a table coordinate is simply an offset from the region's corner, and px
    // relies on that.
    ASSERT_FALSE(lower->hasFrame);
    const Picture sheet = readPicture("pachinko/pachinko.png");
    ASSERT_TRUE(sheet.ok());
    auto px = [&](double x, double y) {
        return sheet.at(lower->x + static_cast<int>(x), lower->y + static_cast<int>(y));
    };
    // Wood is recognised by red exceeding blue by more than 30: a colour of (120, 80, 60) counts,
    // (40, 30, 50) does not.
    auto woody = [&](double x, double y) {
        const uint8_t* p = px(x, y);
        return p[0] > p[2] + 30;
    };
    int checked = 0;
    for (const auto& p : all.polys) {
        if (p.part == "house" || p.part == "cauldron") continue; // hidden behind the house front and pots
        double cx = 0, cy = 0;
        for (const Pt& v : p.pts) cx += v.x / p.pts.size(), cy += v.y / p.pts.size();
        for (size_t i = 0; i < p.pts.size(); ++i) {
            const Pt v0 = p.pts[i], v1 = p.pts[(i + 1) % p.pts.size()];
            const double len = std::hypot(v1.x - v0.x, v1.y - v0.y);
            // Shorter edges are skipped, as the probes around their middle could land in the
            // drawing of a neighbouring edge.
            if (len < 12) continue;
            double nx = -(v1.y - v0.y) / len, ny = (v1.x - v0.x) / len;
            const double mx = (v0.x + v1.x) / 2, my = (v0.y + v1.y) / 2;
            if ((mx - cx) * nx + (my - cy) * ny < 0) nx = -nx, ny = -ny;
            // One probe lies 2.5 units inside the middle of the edge and one 4 units outside,
            // which leaves the drawn outline some tolerance on both sides.
            const double ix = mx - nx * 2.5, iy = my - ny * 2.5, ox = mx + nx * 4, oy = my + ny * 4;
            // Keeps the probes within the playfield, and so within the picture that px reads
            // without a range check of its own.
            if (ox < 163 || ox > 901 || oy < 0 || oy > 799 || iy < 0 || iy > 799) continue;
            if (solid(all, ox, oy)) continue;     // an inner edge between two pieces
            if (!inside(p.pts, ix, iy)) continue; // a sliver thinner than the probe
            ++checked;
            EXPECT_TRUE(woody(ix, iy)) << p.part << ": no wall just inside " << mx << "," << my << " ("
                                       << int(px(ix, iy)[0]) << "," << int(px(ix, iy)[1]) << "," << int(px(ix, iy)[2])
                                       << " at " << ix << "," << iy << ")";
            EXPECT_FALSE(woody(ox, oy)) << p.part << ": wall drawn outside " << mx << "," << my;
        }
    }
    // A pin must show wood at its centre and none 4 units beyond its rim, which for a radius of 10
    // is 14 to the right of the centre.
    for (const auto& c : all.circles) {
        ++checked;
        EXPECT_TRUE(woody(c.x, c.y)) << "pin at " << c.x << "," << c.y;
        EXPECT_FALSE(woody(c.x + c.r + 4, c.y)) << "pin at " << c.x << "," << c.y << " drawn too large";
    }
    // Guards against a test that passes because the conditions above skipped nearly everything.
    // With the 17 pins counted, at least 24 edges must have been sampled.
    EXPECT_GT(checked, 40);
}

TEST(PachinkoRoll, IsAPowerOfTwoStripOfFourFruitsInOrder) {
    const Picture roll = readPicture("pachinko/pachinko_roll.png");
    ASSERT_TRUE(roll.ok());
    // A power of two has a single bit set, so subtracting 1 clears it: 64 & 63 is 0, but 48 & 47
    // is 32.
    auto pow2 = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    EXPECT_TRUE(pow2(roll.width));
    EXPECT_TRUE(pow2(roll.height));
    // The average colour of the strongly coloured pixels of each quarter.
    auto fruit = [&](int q, double& r, double& g, double& b) {
        r = g = b = 0;
        int n = 0;
        // Quarter q covers the rows from q to q + 1 fourths of the height: for a height of 256,
        // quarter 1 runs from 64 to 127.
        for (int y = q * roll.height / 4; y < (q + 1) * roll.height / 4; ++y)
            for (int x = 0; x < roll.width; ++x) {
                const uint8_t* p = roll.at(x, y);
                const int mx = std::max({p[0], p[1], p[2]}), mn = std::min({p[0], p[1], p[2]});
                // Pale, grey and dark pixels have channels close together and would dull the
                // average, so (200, 180, 170) with a difference of 30 is left out.
                if (mx - mn < 90) continue;
                r += p[0], g += p[1], b += p[2], ++n;
            }
        // Requires a tenth of the quarter's pixels to be strongly coloured, and stands before the
        // division so that n cannot be zero there.
        ASSERT_GT(n, roll.width * roll.height / 4 / 10) << "quarter " << q << " is nearly empty";
        r /= n, g /= n, b /= n;
    };
    double r, g, b;
    fruit(0, r, g, b);
    EXPECT_GT(r, g * 1.6) << "cherry";
    fruit(1, r, g, b);
    EXPECT_GT(g, r) << "melon";
    EXPECT_GT(g, b) << "melon";
    fruit(2, r, g, b);
    // Kept aside because the next call overwrites r and g, and the orange is judged against this
    // ratio: with 0.85 here, its own must stay below 0.765.
    const double lemon = g / r;
    EXPECT_GT(g, r * 0.7) << "lemon";
    EXPECT_GT(g, b * 1.6) << "lemon";
    fruit(3, r, g, b);
    EXPECT_LT(g / r, lemon * 0.9) << "orange is redder than lemon";
    EXPECT_GT(g, b * 1.3) << "orange";
}

TEST(PrizeAtlas, GiftsOpenOverTheirFramesOnAFlickeringBackground) {
    const AtlasFile a = readAtlas("prizes/gifts.xml");
    EXPECT_EQ(a.imagePath, "gifts.png");
    // The prefix takes in each region whose name begins with gift, so any other picture of that
    // kind in this atlas would upset the numbering check.
    expectFrameSet(a, "gift", 6);
    expectFrameSet(a, "flicker", 2);
    for (const Region* r : frames(a, "flicker")) {
        EXPECT_EQ(r->hasFrame ? r->frameWidth : r->width, 200);
        EXPECT_EQ(r->hasFrame ? r->frameHeight : r->height, 200);
    }
    const auto gifts = frames(a, "gift");
    ASSERT_GE(gifts.size(), 2u);
    const Picture sheet = readPicture("prizes/gifts.png");
    ASSERT_TRUE(sheet.ok());
    // Closed and open differ; the gift fits its 200 × 220 cell.
    const Region *first = gifts.front(), *last = gifts.back();
    // Counts the pixels whose opacity differs by more than 64 between the first and the last
    // frame, over the area both regions share. Changes of colour alone do not count.
    int differ = 0;
    for (int y = 0; y < std::min(first->height, last->height); ++y)
        for (int x = 0; x < std::min(first->width, last->width); ++x)
            differ += std::abs(sheet.at(first->x + x, first->y + y)[3] - sheet.at(last->x + x, last->y + y)[3]) > 64;
    EXPECT_GT(differ, 500);
    EXPECT_LE(first->width, 200);
    EXPECT_LE(first->height, 220);
}
