// A field's text is laid out again only when something that shapes it changes, and its glyphs are
// grouped per page for drawing.
#include "FontTestSupport.h"

#include "engine/text/TextBlock.h"

using namespace engine::text;
using textfixture::FontTest;

TEST_F(FontTest, TextBlockLaysOutOnlyAfterAChange) {
    TextFormat f;
    f.font = "OpenSans";
    f.size = 40;
    TextBlock block(300, 100, "PLAY", f);
    EXPECT_EQ(block.layoutCount(), 0); // nothing until asked
    ASSERT_EQ(block.batches().size(), 1u);
    EXPECT_EQ(block.batches()[0].vertices.size(), 16u);
    block.width();
    block.textBounds();
    EXPECT_EQ(block.layoutCount(), 1);

    // Setting equal values costs nothing; each real change one layout, however many reads follow.
    block.setText("PLAY");
    block.setFormat(f);
    block.setBoxSize(300, 100);
    block.batches();
    EXPECT_EQ(block.layoutCount(), 1);
    f.color = 0x40BFBF; // tints, moves nothing
    block.setFormat(f);
    block.batches();
    EXPECT_EQ(block.layoutCount(), 1);
    EXPECT_EQ(block.format().color, 0x40BFBFu);
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"text", [&] { block.setText("PLAY AGAIN"); }},
        {"size",
         [&] {
             f.size = 30;
             block.setFormat(f);
         }},
        {"box", [&] { block.setBoxSize(120, 100); }},
        {"autoScale", [&] { block.setAutoScale(true); }},
        {"autoSize", [&] { block.setAutoSize(AutoSize::Vertical); }},
        {"wordWrap", [&] { block.setWordWrap(false); }},
    };
    int expected = 1;
    for (const auto& c : changes) {
        c.change();
        block.batches();
        block.height();
        EXPECT_EQ(block.layoutCount(), ++expected) << c.what;
    }
}

TEST_F(FontTest, TextBlockGroupsGlyphsByPageAndKeepsTheBoxForAnEmptyText) {
    TextFormat f;
    f.font = "font9_0";
    f.size = 10;
    TextBlock block(100, 40, "AB1", f);
    ASSERT_EQ(block.batches().size(), 1u);
    const auto& v = block.batches()[0].vertices;
    ASSERT_EQ(v.size(), 12u);
    // The B glyph's corners map to its rectangle on the page.
    EXPECT_FLOAT_EQ(v[4].u, 8);
    EXPECT_FLOAT_EQ(v[5].u, 15);
    EXPECT_FLOAT_EQ(v[6].v, 10);

    block.setText("");
    EXPECT_TRUE(block.batches().empty());
    EXPECT_EQ(block.width(), 100);
    EXPECT_EQ(block.height(), 40);
}
