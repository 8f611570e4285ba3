// Text layout with the fonts the game ships: alignment, wrapping, line breaks, auto-scaling and
// auto-sizing.
#include "FontTestSupport.h"

#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace engine::text;
using textfixture::FontTest;

namespace {

TextLayoutResult lay(const std::string& text, const TextFormat& f, const LayoutBox& box) {
    auto font = FontRegistry::resolve(f.font, f.bold);
    EXPECT_TRUE(font);
    return layoutText(decodeUtf8(text), f, *font, box);
}

// Ink extent of the laid-out glyphs of one line (or all lines with line = -1).
TextRect ink(const TextLayoutResult& r, int line = -1) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const GlyphQuad& q : r.quads) {
        if (line >= 0 && q.line != line) continue;
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x + q.width);
        y1 = std::max(y1, q.y + q.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TextFormat openSans(float size, HAlign h = HAlign::Center, VAlign v = VAlign::Center) {
    TextFormat f;
    f.font = "OpenSans";
    f.size = size;
    f.hAlign = h;
    f.vAlign = v;
    return f;
}

} // namespace

TEST_F(FontTest, AlignmentPlacesTheLineInsideTheBox) {
    struct Case {
        HAlign h;
        VAlign v;
        float expectLeft;   // where the line box starts (x)
        float expectTopMin; // lower bound of the line's top
    };
    const LayoutBox box{400, 200};
    const auto probe = lay("HELLO", openSans(40), {0, 0, false, AutoSize::Both});
    const float w = probe.width, h = probe.height;
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 0, 0},
        {HAlign::Center, VAlign::Center, (400 - w) / 2, (200 - h) / 2},
        {HAlign::Right, VAlign::Bottom, 400 - w, 200 - h},
    };
    for (const Case& c : cases) {
        const auto r = lay("HELLO", openSans(40, c.h, c.v), box);
        ASSERT_EQ(r.lineCount, 1);
        EXPECT_NEAR(r.textBounds.x, c.expectLeft, 0.01f);
        EXPECT_NEAR(r.textBounds.y, c.expectTopMin, 0.01f);
        EXPECT_NEAR(r.textBounds.width, w, 0.01f);
        // The ink lies inside the line box, and the box inside the field.
        const TextRect i = ink(r);
        EXPECT_GE(i.x, r.textBounds.x - 4);
        EXPECT_LE(i.x + i.width, r.textBounds.x + r.textBounds.width + 4);
        EXPECT_GE(i.y, r.textBounds.y);
        EXPECT_LE(i.y + i.height, r.textBounds.y + r.textBounds.height);
        EXPECT_EQ(r.fontSize, 40);
    }
}

TEST_F(FontTest, WrapsAtBlanksInsideTheWidthAndBreaksAtNewlines) {
    const std::string caption = "COMPLETE ALL LEVELS OF THE PREVIOUS ROUND TO UNLOCK THIS ONE";
    const auto r = lay(caption, openSans(30, HAlign::Left, VAlign::Top), {300, 400});
    ASSERT_GE(r.lineCount, 3);
    for (int l = 0; l < r.lineCount; ++l) {
        const TextRect i = ink(r, l);
        EXPECT_LE(i.x + i.width, 300.5f) << "line " << l;
        EXPECT_GE(i.x, -2.0f);
    }
    // Each line starts with a whole word: the first glyph of every line is a capital, never the tail of
    // a word (checked by the count: the glyphs of all words are present, blanks draw nothing).
    std::size_t letters = std::count_if(caption.begin(), caption.end(), [](char c) { return c != ' '; });
    EXPECT_EQ(r.quads.size(), letters);

    // A "\n" always starts a new line, even when the text would fit on one.
    const auto two = lay("CAPTURED\nBALLS", openSans(14), {400, 100});
    EXPECT_EQ(two.lineCount, 2);
    const auto font = FontRegistry::resolve("OpenSans");
    EXPECT_NEAR(two.textBounds.height, 2 * font->lineHeight(14), 0.01f);

    // Leading moves the second line down by that much.
    TextFormat spaced = openSans(14, HAlign::Left, VAlign::Top);
    spaced.leading = 7;
    const auto loose = lay("CAPTURED\nBALLS", spaced, {400, 100});
    EXPECT_NEAR(ink(loose, 1).y - ink(two, 1).y - (loose.textBounds.y - two.textBounds.y), 7.0f, 0.01f);
    EXPECT_NEAR(loose.textBounds.height, two.textBounds.height + 7, 0.01f);
}

TEST_F(FontTest, AutoScaleShrinksALongCaptionIntoItsBox) {
    const std::string caption = "ROUND 12 PROGRESS";
    TextFormat f = openSans(135);
    const auto big = lay(caption, f, {1024, 160, true});
    // It fits at 135 on one line? It must not: it would be wider than 1024 at that size.
    ASSERT_GT(lay(caption, f, {0, 0, false, AutoSize::Both}).width, 1024);
    EXPECT_LT(big.fontSize, 135);
    EXPECT_LE(big.textBounds.height, 160.01f);
    EXPECT_LE(big.textBounds.width, 1024.01f);
    EXPECT_EQ(big.lineCount, 1); // two lines of 135-size text cannot fit 160 units
    // One size larger would not have fitted: the shrink stops at the first size that fits.
    const auto larger = lay(caption, openSans(big.fontSize + 1), {0, 0, false, AutoSize::Both});
    EXPECT_GT(larger.width, 1024);

    // A text that fits keeps its size; without autoScale an oversized text keeps its size too.
    EXPECT_EQ(lay("HINT", openSans(20), {500, 50, true}).fontSize, 20);
    EXPECT_EQ(lay(caption, f, {1024, 160, false}).fontSize, 135);

    // A word longer than the box is never broken while the text can still shrink.
    const auto word = lay("CONGRATULATIONS", openSans(90), {150, 100, true});
    EXPECT_EQ(word.lineCount, 1);
    EXPECT_LE(word.textBounds.width, 150.01f);
}

TEST_F(FontTest, AutoSizeFollowsTheText) {
    const std::string text = "YOU CAN HAVE THIS BEAUTIFUL ARTWORK";
    const auto both = lay(text, openSans(28), {100, 10, false, AutoSize::Both});
    EXPECT_EQ(both.lineCount, 1);
    EXPECT_NEAR(both.width, both.textBounds.width, 0.01f);
    EXPECT_NEAR(both.height, both.textBounds.height, 0.01f);
    EXPECT_NEAR(both.textBounds.x, 0, 0.01f);
    EXPECT_NEAR(both.textBounds.y, 0, 0.01f);

    const auto horizontal = lay(text, openSans(28), {100, 300, false, AutoSize::Horizontal});
    EXPECT_EQ(horizontal.lineCount, 1);
    EXPECT_NEAR(horizontal.width, both.width, 0.01f);
    EXPECT_EQ(horizontal.height, 300);

    const auto vertical = lay(text, openSans(28), {200, 10, false, AutoSize::Vertical});
    EXPECT_GT(vertical.lineCount, 1);
    EXPECT_EQ(vertical.width, 200);
    EXPECT_NEAR(vertical.height, vertical.textBounds.height, 0.01f);
    EXPECT_LE(vertical.textBounds.width, 200.01f);
}

TEST_F(FontTest, BoldUsesTheFamilysBoldFace) {
    const auto regular = FontRegistry::resolve("OpenSans", false);
    const auto bold = FontRegistry::resolve("OpenSans", true);
    ASSERT_TRUE(regular && bold);
    EXPECT_NE(regular.get(), bold.get());
    EXPECT_GT(bold->advance(U'W', 40), regular->advance(U'W', 40));
    EXPECT_EQ(bold.get(), FontRegistry::resolve("OpenSans", true).get());

    // A family without a bold face thickens its regular face instead.
    const auto robotoBold = FontRegistry::resolve("Roboto", true);
    const auto roboto = FontRegistry::resolve("Roboto", false);
    EXPECT_NE(robotoBold.get(), roboto.get());
    EXPECT_GT(robotoBold->advance(U'W', 40), roboto->advance(U'W', 40));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(FontTest, UnknownFontLogsOnceAndFallsBackToAVisibleFace) {
    TextFormat f = openSans(30);
    f.font = "Qokijo";
    const auto r1 = lay("TREASURE", f, {400, 100});
    const auto r2 = lay("TREASURE", f, {400, 100});
    EXPECT_EQ(r1.quads.size(), 8u);
    EXPECT_EQ(r2.quads.size(), 8u);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("Qokijo"), std::string::npos);
    // Once the family is registered, it is used.
    ASSERT_TRUE(FontRegistry::registerVectorFont("Qokijo", textfixture::ROBOTO));
    EXPECT_TRUE(FontRegistry::find("Qokijo"));
}

TEST_F(FontTest, GlyphsAreRasterisedOncePerSizeAndKerningApplies) {
    auto font = std::dynamic_pointer_cast<VectorFont>(FontRegistry::resolve("OpenSans"));
    ASSERT_TRUE(font);
    const TextFormat f = openSans(40);
    lay("ABBA", f, {400, 100});
    const std::size_t afterFirst = font->rasterisedGlyphCount();
    EXPECT_EQ(afterFirst, 2u);
    lay("BAAB", f, {400, 100});
    EXPECT_EQ(font->rasterisedGlyphCount(), afterFirst);
    // Shrinking measures at many sizes but only draws the final one.
    lay("AAAAAAAAAAAAAAAAAAAAAAAAAA", openSans(100), {200, 50, true});
    EXPECT_EQ(font->rasterisedGlyphCount(), afterFirst + 1);
    // The atlas page holds the glyph coverage that the quads point at.
    const auto r = lay("A", f, {400, 100});
    ASSERT_EQ(r.quads.size(), 1u);
    const GlyphQuad& q = r.quads[0];
    const GlyphPage& page = font->page(static_cast<std::size_t>(q.page));
    int covered = 0;
    for (int y = static_cast<int>(q.v0); y < static_cast<int>(q.v1); ++y)
        for (int x = static_cast<int>(q.u0); x < static_cast<int>(q.u1); ++x)
            covered += page.alpha[static_cast<std::size_t>(y) * page.width + x] > 128;
    EXPECT_GT(covered, 40);

    ASSERT_TRUE(font->hasKerningTable());
    TextFormat nk = f;
    nk.kerning = false;
    EXPECT_LT(lay("AV", f, {0, 0, false, AutoSize::Both}).width, lay("AV", nk, {0, 0, false, AutoSize::Both}).width);
}

TEST_F(FontTest, FontManifestRegistersFamiliesWithTheirBoldFaces) {
    FontRegistry::reset();
    const std::string dir = std::string(BRINDLEWICKS_BINARY_DIR) + "/tests/text-manifest";
    std::filesystem::create_directories(dir);
    // The manifest names files beside it, as the package's fonts folder does.
    std::filesystem::copy_file(textfixture::OPEN_SANS, dir + "/OpenSans-Regular.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(textfixture::OPEN_SANS_BOLD, dir + "/OpenSans-Bold.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    {
        std::ofstream m(dir + "/fonts.xml");
        m << "<fonts><font family='OpenSans' weight='regular' file='OpenSans-Regular.ttf'/>"
          << "<font family='OpenSans' weight='bold' file='OpenSans-Bold.ttf'/>"
          << "<font family='Qokijo' weight='regular' file='missing.ttf'/></fonts>";
    }
    EXPECT_EQ(FontRegistry::registerFontManifest(dir + "/fonts.xml"), 2);
    EXPECT_EQ(logLines.size(), 1u); // the missing file
    const auto regular = FontRegistry::find("OpenSans");
    const auto bold = FontRegistry::find("OpenSans", true);
    ASSERT_TRUE(regular && bold);
    EXPECT_GT(bold->advance(U'm', 30), regular->advance(U'm', 30));
    EXPECT_FALSE(FontRegistry::find("Qokijo"));
    EXPECT_EQ(FontRegistry::defaultFamily(), "OpenSans");

    logLines.clear();
    EXPECT_EQ(FontRegistry::registerFontManifest(dir + "/nothing.xml"), 0);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(FontTest, OddTextsAndBoxesNeverBreakTheLayout) {
    // Empty texts, blank lines, zero and negative boxes, broken UTF-8, huge and tiny sizes: the layout
    // ends, draws only real glyphs, and every number it gives is finite.
    const std::string texts[] = {"",
                                 "\n",
                                 "\n\n\n",
                                 "   ",
                                 "A\n\nB",
                                 "\xC3",
                                 "\xE2\x82",
                                 "caf\xC3\xA9 \xC2\xBFqu\xC3\xA9?",
                                 std::string(300, 'W'),
                                 "a b c d e f g h i j k l m n o p"};
    const LayoutBox boxes[] = {{0, 0},
                               {-10, -10},
                               {1, 1},
                               {50, 1000, true},
                               {0, 0, true},
                               {300, 40, false, AutoSize::Vertical},
                               {0, 0, false, AutoSize::Both}};
    const float sizes[] = {0, 0.5f, 12, 400};
    for (const std::string& t : texts)
        for (const LayoutBox& b : boxes)
            for (float s : sizes)
                for (const char* font : {"OpenSans", "font9_0"}) {
                    TextFormat f = openSans(s);
                    f.font = font;
                    const auto r = lay(t, f, b);
                    EXPECT_LE(r.quads.size(), t.size());
                    for (const GlyphQuad& q : r.quads) {
                        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && q.width > 0 && q.height > 0);
                    }
                    ASSERT_TRUE(std::isfinite(r.textBounds.x) && std::isfinite(r.textBounds.y) &&
                                std::isfinite(r.width) && std::isfinite(r.height));
                    EXPECT_GE(r.fontSize, 0);
                }
    EXPECT_TRUE(logLines.empty());
}
