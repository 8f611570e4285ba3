// The interface sheet, its bitmap fonts, the paper tile and the loading picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PackageFiles.h"

using namespace packagecheck;

namespace {

// Names that must each be on the sheet. The numbered star, heart and coin frames are not listed,
// as their own test checks them by prefix.
const std::vector<std::string> SHARED_TEXTURES = {
    "home",   "button_pause", "button_play", "mute_all", "mute_none",     "mute_sfx", "blast",         "blastring",
    "circle", "particle",     "fire",        "finger",   "cauldron_icon", "cauldron", "cauldron_back", "lock",
    "play2",  "zoom",         "close",       "share",    "rate",          "mail",     "facebook",      "pumpkin_button",
    "bones",  "blackwhite",   "mirror",      "timed",    "menu-rotated",  "font1_0",  "font2_0",       "font3_0"};

// Picks the regions whose name starts with a_prefix, in name order; with zero-padded numbers that
// is also frame order. The pointers lead into a_atlas.regions, so the atlas must outlive them and
// stay unchanged.
std::vector<const Region*> frames(const AtlasFile& a_atlas, const std::string& a_prefix) {
    std::vector<const Region*> out;
    for (const auto& r : a_atlas.regions)
        if (r.name.rfind(a_prefix, 0) == 0) out.push_back(&r);
    std::sort(out.begin(), out.end(), [](auto a, auto b) { return a->name < b->name; });
    return out;
}

// Width of the opaque part of a picture on the sheet.
int opaqueWidth(const Picture& a_sheet, const Region& a_r) {
    // The limits start crossed over, so the first opaque pixel sets both. Opaque columns 3 to 9
    // give 9 - 3 + 1 = 7; a picture without any leaves x1 at -1 and gives 0.
    int x0 = a_r.width, x1 = -1;
    for (int y = 0; y < a_r.height; ++y)
        for (int x = 0; x < a_r.width; ++x)
            if (a_sheet.at(a_r.x + x, a_r.y + y)[3] > 128) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
    return x1 < 0 ? 0 : x1 - x0 + 1;
}

// Reads the sheet and its description once for the whole suite, as decoding them for each test
// would be wasted work. The tests share both objects and must only read them.
class PackageGui : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A file that cannot be read gives an empty atlas or a picture of size 0, not an error;
        // the first test therefore checks ok() and imagePath.
        s_atlas = new AtlasFile(readAtlas("gui/gui.xml"));
        s_sheet = new Picture(readPicture("gui/gui.png"));
    }
    static void TearDownTestSuite() {
        delete s_atlas;
        delete s_sheet;
    }
    static AtlasFile* s_atlas;
    static Picture* s_sheet;
};
AtlasFile* PackageGui::s_atlas = nullptr;
Picture* PackageGui::s_sheet = nullptr;

} // namespace

TEST_F(PackageGui, FitsUnderTheThumbnailSheetAndHoldsEveryName) {
    ASSERT_TRUE(s_sheet->ok());
    EXPECT_EQ(s_atlas->imagePath, "gui.png");
    EXPECT_LE(s_sheet->width, 2048);
    EXPECT_LE(s_sheet->height, 3072) << "thumbnails (up to 1024) and interface must stay within 4096";
    for (const auto& name : SHARED_TEXTURES) EXPECT_NE(s_atlas->find(name), nullptr) << name;
    // byName keeps one entry per name while regions keeps each element, so a repeated name makes
    // the map the smaller of the two.
    EXPECT_EQ(s_atlas->byName.size(), s_atlas->regions.size()) << "a name is used twice";
}

TEST_F(PackageGui, MergedUnderTheThumbnailsItStaysWithinTheAtlasLimit) {
    // The game stacks the thumbnail sheet over this one into one atlas of at most 2048 x 4096.
    const Picture thumbs = readPicture("art/thumbs.png");
    ASSERT_TRUE(thumbs.ok());
    EXPECT_LE(s_sheet->width, thumbs.width) << "no wider than the thumbnail sheet";
    EXPECT_LE(std::max(s_sheet->width, thumbs.width), 2048);
    // Stacking adds the heights, while the width is that of the wider sheet.
    EXPECT_LE(thumbs.height + s_sheet->height, 4096);
}

TEST_F(PackageGui, PicturesLieOnTheSheetWithoutOverlapping) {
    const auto& rs = s_atlas->regions;
    for (const auto& r : rs) {
        EXPECT_GT(r.width, 0) << r.name;
        EXPECT_GT(r.height, 0) << r.name;
        EXPECT_GE(r.x, 0) << r.name;
        EXPECT_GE(r.y, 0) << r.name;
        EXPECT_LE(r.x + r.width, s_sheet->width) << r.name;
        EXPECT_LE(r.y + r.height, s_sheet->height) << r.name;
    }
    for (size_t i = 0; i < rs.size(); ++i)
        for (size_t j = i + 1; j < rs.size(); ++j) {
            // Two rectangles overlap only if their ranges cross on both axes. The strict
            // comparison lets them touch: one at x 0 with width 10 and another at x 10 are apart.
            const bool overlap = rs[i].x < rs[j].x + rs[j].width && rs[j].x < rs[i].x + rs[i].width &&
                                 rs[i].y < rs[j].y + rs[j].height && rs[j].y < rs[i].y + rs[i].height;
            EXPECT_FALSE(overlap) << rs[i].name << " overlaps " << rs[j].name;
        }
}

TEST_F(PackageGui, FrameSetsRunFromZeroAndNothingElseSharesTheirPrefix) {
    struct Set {
        const char* prefix;
        size_t atLeast;
    };
    for (const Set& set : {Set{"star", 8}, Set{"heart/heart", 10}, Set{"coin/coin", 10}}) {
        const auto fs = frames(*s_atlas, set.prefix);
        ASSERT_GE(fs.size(), set.atLeast) << set.prefix;
        for (size_t i = 0; i < fs.size(); ++i) {
            char expected[64];
            // The name at place i must carry the number i, as in "star0003" for i = 3. A gap, a
            // start at 1 or a stray name with the same prefix breaks the match.
            std::snprintf(expected, sizeof expected, "%s%04zu", set.prefix, i);
            EXPECT_EQ(fs[i]->name, expected);
            EXPECT_EQ(fs[i]->width, fs[0]->width) << "frames of a set share one size";
            EXPECT_EQ(fs[i]->height, fs[0]->height);
        }
    }
}

TEST_F(PackageGui, TheHeartAndTheCoinAreFaceOnAtFrameFive) {
    for (const char* prefix : {"heart/heart", "coin/coin"}) {
        const auto fs = frames(*s_atlas, prefix);
        // Also guards the fixed index 5 used below.
        ASSERT_GT(fs.size(), 6u);
        std::vector<int> widths;
        for (auto f : fs) widths.push_back(opaqueWidth(*s_sheet, *f));
        const int widest = *std::max_element(widths.begin(), widths.end());
        // Other frames may be as wide as frame 5, but none wider.
        EXPECT_EQ(widths[5], widest) << prefix;
        // And it really turns: some frame is seen nearly edge-on.
        EXPECT_LT(*std::min_element(widths.begin(), widths.end()), widest / 3) << prefix;
    }
}

TEST_F(PackageGui, MenuPictureCoversAWideScreen) {
    const Region* menu = s_atlas->find("menu-rotated");
    ASSERT_NE(menu, nullptr);
    // Shown 800 high: it must be at least 16:9 wide so that no border shows on such a screen.
    EXPECT_GE(static_cast<double>(menu->width) / menu->height, 16.0 / 9.0 - 1e-3);
    // Shown 800 high, a picture of 600 rows is enlarged by no more than a third.
    EXPECT_GE(menu->height, 600);
}

TEST_F(PackageGui, WindowPicturesLeaveRoomForWhatIsDrawnBelowThem) {
    // The spend-coins window fits its picture into 600 x 300 centred 150 above the price, whose
    // strip reaches 55 above that centre line; the prize card scales its picture to 115 high just
    // above the CLAIM button, which needs some 16 units of air. Each picture's frame therefore ends in an empty band: its visible
    // part (soft shadows included) must stop at the share of the frame's height given here.
    struct Limit {
        const char* name;
        double share;
    };
    for (const Limit& l :
         {Limit{"cauldron", 0.8}, Limit{"cauldron_back", 0.8}, Limit{"bones", 0.85}, Limit{"pumpkin_button", 0.85}}) {
        const Region* r = s_atlas->find(l.name);
        ASSERT_NE(r, nullptr) << l.name;
        // An untrimmed picture is its own frame. For a trimmed one frameY is zero or negative, so
        // -7 means that 7 empty rows were cut off above the kept part.
        const int frameHeight = r->hasFrame ? r->frameHeight : r->height;
        const int top = r->hasFrame ? -r->frameY : 0;
        // Rows are scanned downwards, so the last hit is the lowest visible one. The alpha limit
        // of 40, below the 128 of opaqueWidth, lets soft shadows count too.
        int lowest = -1;
        for (int y = 0; y < r->height; ++y)
            for (int x = 0; x < r->width; ++x)
                if (s_sheet->at(r->x + x, r->y + y)[3] > 40) lowest = y;
        ASSERT_GE(lowest, 0) << l.name << " is empty";
        // With a frame 200 high, 10 rows cut off above and the lowest visible row at 149, the
        // share is (10 + 149 + 1) / 200 = 0.8, just within the cauldron's limit.
        EXPECT_LE(static_cast<double>(top + lowest + 1) / frameHeight, l.share) << l.name;
    }
}

TEST_F(PackageGui, BitmapFontsNameTheirPagesAndStayOnThem) {
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "font" + std::to_string(n);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(packagePath("gui/" + name + ".xml").c_str())) << name;
        auto font = doc.child("font");
        EXPECT_STREQ(font.child("pages").child("page").attribute("file").as_string(), (name + "_0.png").c_str());
        EXPECT_GT(font.child("info").attribute("size").as_int(), 0);
        // Character positions count from the corner of the font's own page, so they are held
        // against this region's size and not that of the whole sheet.
        const Region* page = s_atlas->find(name + "_0");
        ASSERT_NE(page, nullptr);
        int chars = 0;
        for (auto c : font.child("chars").children("char")) {
            ++chars;
            EXPECT_LE(c.attribute("x").as_int() + c.attribute("width").as_int(), page->width)
                << name << " " << c.attribute("id").as_int();
            EXPECT_LE(c.attribute("y").as_int() + c.attribute("height").as_int(), page->height)
                << name << " " << c.attribute("id").as_int();
            EXPECT_GT(c.attribute("xadvance").as_int(), 0);
        }
        EXPECT_EQ(chars, font.child("chars").attribute("count").as_int());
        // Every digit, and in the caption fonts every letter the two tables use.
        const std::u32string needed =
            n == 3 ? U"0123456789"
                   : U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?:#'ÁÉÍÓÚÑáéíóúñ¡¿";
        // A char id is compared as a Unicode code point, hence the 32-bit string: accented letters
        // are one element each.
        for (char32_t cp : needed) {
            bool found = false;
            for (auto c : font.child("chars").children("char")) found |= c.attribute("id").as_uint() == cp;
            EXPECT_TRUE(found) << name << " lacks U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
}

TEST_F(PackageGui, TheMenuHeartSitsInTheGapOfItsCaption) {
    // The heart's offset from the caption's centre (a centred "font1_0" line at size 60) comes from the
    // string tables; the middle of the six blanks must be there, within a few units.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(packagePath("gui/font1.xml").c_str()));
    auto font = doc.child("font");
    const double size = font.child("info").attribute("size").as_double();
    std::map<unsigned, int> advance;
    std::map<std::pair<unsigned, unsigned>, int> kerning;
    for (auto c : font.child("chars").children("char"))
        advance[c.attribute("id").as_uint()] = c.attribute("xadvance").as_int();
    for (auto k : font.child("kernings").children("kerning"))
        kerning[{k.attribute("first").as_uint(), k.attribute("second").as_uint()}] = k.attribute("amount").as_int();
    struct Caption {
        std::string text;
        double offset;
    };
    for (const Caption& c : {Caption{"I      THIS APP", -93}, Caption{"YO      ESTA APP", -72}}) {
        // pen[i] is where character i starts, in font units and with kerning applied; after the
        // loop x is the length of the whole line.
        std::vector<double> pen;
        double x = 0;
        unsigned prev = 0;
        for (unsigned char ch : c.text) {
            // A pair without an entry reads as 0, which is no kerning. prev is 0 only before the
            // first character.
            if (prev) x += kerning[{prev, ch}];
            pen.push_back(x);
            x += advance[ch];
            prev = ch;
        }
        // Index of the first blank: 1 in "I      THIS APP", so pen[gap + 6] is the start of the T.
        const size_t gap = c.text.find("      ");
        const double scale = 60 / size;
        // Middle of the gap less middle of the line, so negative means left of centre. At font
        // size 60, a gap from 20 to 80 in a line of 300 gives 50 - 150 = -100, which is within 8
        // of -93.
        const double centre = ((pen[gap] + pen[gap + 6]) / 2 - x / 2) * scale;
        const double gapWidth = (pen[gap + 6] - pen[gap]) * scale;
        EXPECT_NEAR(centre, c.offset, 8) << c.text;
        EXPECT_GE(gapWidth, 40) << "room for the half-size heart in " << c.text;
    }
}

TEST(PackagePictures, PaperTileIsAPowerOfTwoAndSeamless) {
    const Picture p = readPicture("gui/seamless_paper_texture.png");
    ASSERT_TRUE(p.ok());
    // A power of two has a single bit set, so v & (v - 1) clears it to 0: 256 & 255 is 0, but 96 &
    // 95 is 64.
    auto pow2 = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    EXPECT_TRUE(pow2(p.width) && pow2(p.height)) << p.width << " x " << p.height;
    // The step across the wrap (last column to first) must look like any other step between neighbours.
    auto columnStep = [&](int a, int b) {
        double d = 0;
        for (int y = 0; y < p.height; ++y) d += std::abs(p.at(a, y)[0] - p.at(b, y)[0]);
        return d / p.height;
    };
    auto rowStep = [&](int a, int b) {
        double d = 0;
        for (int x = 0; x < p.width; ++x) d += std::abs(p.at(x, a)[0] - p.at(x, b)[0]);
        return d / p.width;
    };
    double inside = 0, insideRows = 0;
    for (int i = 0; i + 1 < p.width; ++i) inside += columnStep(i, i + 1);
    for (int i = 0; i + 1 < p.height; ++i) insideRows += rowStep(i, i + 1);
    // A row of width pixels has width - 1 neighbouring pairs.
    inside /= p.width - 1;
    insideRows /= p.height - 1;
    // The added 0.5 keeps the limit usable on a nearly flat paper, where the mean step is close to
    // 0. A mean of 2 allows a wrap step below 3.5.
    EXPECT_LT(columnStep(p.width - 1, 0), inside * 1.5 + 0.5);
    EXPECT_LT(rowStep(p.height - 1, 0), insideRows * 1.5 + 0.5);
    for (size_t i = 3; i < p.rgba.size(); i += 4) ASSERT_EQ(p.rgba[i], 255) << "the paper is opaque";
}

TEST(PackagePictures, LoadingPictureIsSmallAndVisible) {
    const Picture p = readPicture("gui/loading.png");
    ASSERT_TRUE(p.ok());
    EXPECT_LE(p.width, 1024);
    EXPECT_LE(p.height, 512);
    size_t visible = 0;
    for (size_t i = 3; i < p.rgba.size(); i += 4) visible += p.rgba[i] > 128;
    // Four bytes make a pixel, so more than a tenth of the pixels must be over half opaque: at
    // 1024 x 512, more than 52428.
    EXPECT_GT(visible, p.rgba.size() / 4 / 10);
}
