// Bitmap fonts: parsing BMFont XML, scaling to the asked size, kerning and missing glyphs.
#include "FontTestSupport.h"
#include "engine/runtime/Files.h"

#include "engine/text/TextLayout.h"

using namespace engine::text;
using textfixture::FontTest;

TEST_F(FontTest, BitmapFontIsNamedAfterItsPageAndScalesToTheAskedSize) {
    auto font = FontRegistry::find("font9_0");
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->isBitmap());
    ASSERT_EQ(font->pageCount(), 1u);
    EXPECT_EQ(font->page(0).textureName, "font9_0");
    EXPECT_EQ(font->lineHeight(10), 12);
    EXPECT_EQ(font->lineHeight(20), 24);
    EXPECT_EQ(font->baseline(20), 20);

    TextFormat f;
    f.font = "font9_0";
    f.size = 20; // twice the drawn size
    f.hAlign = HAlign::Left;
    f.vAlign = VAlign::Top;
    f.bold = true; // bitmap fonts have no bold face; the same font serves
    const auto r = layoutText(decodeUtf8("AB 1"), f, *FontRegistry::resolve(f.font, f.bold), {200, 100});
    ASSERT_EQ(r.quads.size(), 3u); // the blank draws nothing
    const GlyphQuad& a = r.quads[0];
    EXPECT_FLOAT_EQ(a.x, 2);      // xoffset 1 × 2
    EXPECT_FLOAT_EQ(a.y, 4);      // yoffset 2 × 2
    EXPECT_FLOAT_EQ(a.width, 16); // 8 × 2
    EXPECT_FLOAT_EQ(a.height, 20);
    EXPECT_FLOAT_EQ(a.u0, 0);
    EXPECT_FLOAT_EQ(a.u1, 8);
    // B follows A's advance (10) less the kerning pair (−2), both doubled.
    EXPECT_FLOAT_EQ(r.quads[1].x, 16);
    EXPECT_FLOAT_EQ(r.quads[1].u0, 8);
    // "1" after B (advance 8) and the blank (advance 5): (10 − 2 + 8 + 5) × 2.
    EXPECT_FLOAT_EQ(r.quads[2].x, 42);
    EXPECT_FLOAT_EQ(r.textBounds.width, 54); // … plus the advance of "1": 6 × 2
    EXPECT_TRUE(logLines.empty());
}

TEST_F(FontTest, GlyphsMissingFromABitmapFontAreSkipped) {
    auto font = FontRegistry::find("font9_0");
    TextFormat f;
    f.font = "font9_0";
    f.size = 10;
    f.hAlign = HAlign::Left;
    const auto with = layoutText(decodeUtf8("AZ¿B"), f, *font, {0, 0, false, AutoSize::Both});
    const auto without = layoutText(decodeUtf8("AB"), f, *font, {0, 0, false, AutoSize::Both});
    ASSERT_EQ(with.quads.size(), 2u);
    // Nothing is drawn and no room is taken for the missing glyphs; only the kerning pair, which
    // no longer touches, is lost.
    EXPECT_FLOAT_EQ(with.width, without.width + 2);
}

TEST_F(FontTest, MalformedBitmapFontsAreRejectedWithOneLine) {
    const char* bad[] = {
        "<font><info size='10'/>",                                 // cut short
        "<notafont/>",                                             // wrong root
        "<font><info size='10'/><common lineHeight='12'/></font>", // no pages
    };
    for (const char* xml : bad) {
        logLines.clear();
        EXPECT_FALSE(BitmapFont::parse(xml)) << xml;
        EXPECT_EQ(logLines.size(), 1u) << xml;
    }
    EXPECT_EQ(BitmapFont::textureNameOf("gui/font1_0.png"), "font1_0");
}

TEST_F(FontTest, MetricsBeyondAnyPageAreLeftOutWithOneLine) {
    // A glyph at x = 2^31 - 1 would overflow the atlas arithmetic: it goes, its neighbour stays.
    const std::string head = "<font><info size='32'/><common lineHeight='40' base='30' scaleW='256' scaleH='256'/>"
                             "<pages><page id='0' file='f_0.png'/></pages><chars>";
    const std::string good = "<char id='66' x='0' y='0' width='10' height='12' xadvance='11'/>";
    for (const std::string bad : {"<char id='65' x='2147483647' y='0' width='274' height='10' xadvance='10'/>",
                                  "<char id='65' x='1' y='0' width='4' height='10' xoffset='-2147483648'/>",
                                  "<char id='65' x='1' y='0' width='4' height='10' xadvance='99999999999'/>"}) {
        logLines.clear();
        auto font = BitmapFont::parse(head + bad + good + "</chars></font>");
        ASSERT_TRUE(font) << bad;
        EXPECT_EQ(font->find(U'A'), nullptr) << bad;
        ASSERT_NE(font->find(U'B'), nullptr);
        EXPECT_EQ(font->find(U'B')->xAdvance, 11);
        EXPECT_EQ(logLines.size(), 1u) << bad;
    }
    // A line height out of range leaves no usable font at all.
    logLines.clear();
    EXPECT_FALSE(BitmapFont::parse("<font><info size='32'/><common lineHeight='2147483647' scaleW='1' scaleH='1'/>"
                                   "<pages><page id='0' file='f_0.png'/></pages></font>"));
    EXPECT_EQ(logLines.size(), 1u);
    // The shared fuzzer find.
    logLines.clear();
    auto found =
        BitmapFont::parse(*engine::readFile(BRINDLEWICKS_SOURCE_DIR "/fuzz/regressions/bmfont/bmfont-overflow.xml"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->find(U'A'), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
}
