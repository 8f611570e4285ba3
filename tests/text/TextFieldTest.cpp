// Text fields in the display tree: batching per font page, bounds and touches, tinting, bitmap
// pages inside a sheet, and laying out only after a change.
#include "FontTestSupport.h"
#include "RecordingPainter.h"

#include "engine/display/TextField.h"

using namespace engine;
using textfixture::FontTest;
using textfixture::RecordingPainter;

namespace {

TextFormat fmt(const std::string& font, float size, std::uint32_t color = 0xFFFFFF) {
    TextFormat f;
    f.font = font;
    f.size = size;
    f.color = color;
    return f;
}

// The tiny bitmap font's page, 64 × 32, placed at (64, 32) of a 128 × 64 sheet.
TexturePtr sheetPage() {
    auto sheet = Texture::fromColor(128, 64, 0xFFFFFFFF);
    return Texture::fromTexture(sheet, Rectangle(64, 32, 64, 32));
}

} // namespace

TEST_F(FontTest, FieldsBatchIntoOneDrawCallPerFontPage) {
    auto page = sheetPage();
    text::FontRegistry::find("font9_0")->page(0).texture = page;
    auto root = std::make_shared<Sprite>();
    for (int i = 0; i < 10; ++i) {
        auto tf = TextField::create(300, 60, "PLAY " + std::to_string(i), fmt("OpenSans", 30));
        tf->setPosition(10, 60.0f * i);
        root->addChild(tf);
    }
    RecordingPainter painter;
    EXPECT_EQ(painter.frame(*root), 1);
    EXPECT_EQ(painter.frameStats().vertices, 10 * 5 * 4); // "PLAY n": 5 glyphs each, the blank draws nothing

    // Bitmap fields share their page too; a field of another page interrupts the batch.
    for (int i = 0; i < 3; ++i) root->addChild(TextField::create(100, 20, "AB1", fmt("font9_0", 10)));
    EXPECT_EQ(painter.frame(*root), 2);
    root->addChild(TextField::create(300, 60, "BACK", fmt("OpenSans", 30)));
    EXPECT_EQ(painter.frame(*root), 3);
    ASSERT_EQ(painter.batches.size(), 3u);
    EXPECT_EQ(painter.batches[1].texture, &page->root());
}

TEST_F(FontTest, FieldBoundsAndTouchesCoverTheWholeBox) {
    auto root = std::make_shared<Sprite>();
    auto tf = TextField::create(200, 50, "HINT", fmt("OpenSans", 20));
    tf->setPosition(100, 100);
    tf->setScale(2);
    root->addChild(tf);
    EXPECT_EQ(tf->getBounds(root.get()), Rectangle(100, 100, 400, 100));
    // A point in the box but far from the glyphs (which are centred) still hits the field.
    EXPECT_EQ(root->hitTest({105, 105}), tf.get());
    EXPECT_EQ(root->hitTest({99, 105}), nullptr);
    tf->setTouchable(false);
    EXPECT_EQ(root->hitTest({105, 105}), nullptr);

    // Resizing the field changes its box, not its scale; auto-sizing makes the box the text's.
    tf->setWidth(300);
    EXPECT_EQ(tf->scaleX(), 2);
    EXPECT_EQ(tf->fieldWidth(), 300);
    tf->setAutoSize(AutoSize::Both);
    EXPECT_FLOAT_EQ(tf->fieldWidth(), tf->textBounds().width);
    EXPECT_FLOAT_EQ(tf->getBounds(tf.get()).height, tf->textBounds().height);
    EXPECT_LT(tf->fieldWidth(), 100);
}

TEST_F(FontTest, GlyphsAreTintedAndMappedIntoTheSheetRegion) {
    auto page = sheetPage();
    text::FontRegistry::find("font9_0")->page(0).texture = page;
    TextFormat f = fmt("font9_0", 10, 0x40BFBF);
    f.hAlign = HAlign::Left;
    f.vAlign = VAlign::Top;
    auto tf = TextField::create(100, 20, "B", f);
    RecordingPainter painter;
    ASSERT_EQ(painter.frame(*tf), 1);
    const auto& v = painter.batches[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // B sits at (8, 0, 7, 10) on the page, the page at (64, 32) of the 128 × 64 sheet.
    EXPECT_FLOAT_EQ(v[0].u, (64 + 8) / 128.0f);
    EXPECT_FLOAT_EQ(v[0].v, 32 / 64.0f);
    EXPECT_FLOAT_EQ(v[3].u, (64 + 15) / 128.0f);
    EXPECT_FLOAT_EQ(v[3].v, (32 + 10) / 64.0f);
    EXPECT_EQ(v[0].r, 0x40);
    EXPECT_EQ(v[0].g, 0xBF);
    EXPECT_EQ(v[0].b, 0xBF);
    EXPECT_EQ(v[0].a, 0xFF);
    // Position: xoffset 0, yoffset 2 of the glyph.
    EXPECT_FLOAT_EQ(v[0].x, 0);
    EXPECT_FLOAT_EQ(v[0].y, 2);
}

TEST_F(FontTest, FieldsAreLaidOutOnlyAfterAChangeAndNewGlyphsReachTheTexture) {
    auto tf = TextField::create(400, 100, "SCORE 10", fmt("OpenSans", 40));
    RecordingPainter painter;
    for (int i = 0; i < 5; ++i) painter.frame(*tf);
    EXPECT_EQ(tf->layoutCount(), 1);
    auto texture = painter.batches.at(0).texture;
    const auto versionBefore = texture->version();

    tf->setText("SCORE 10"); // unchanged
    painter.frame(*tf);
    EXPECT_EQ(tf->layoutCount(), 1);
    tf->setText("SCORE 789"); // new digits: rasterised into the same page, its texture refreshed
    painter.frame(*tf);
    EXPECT_EQ(tf->layoutCount(), 2);
    EXPECT_EQ(painter.batches.at(0).texture, texture);
    EXPECT_GT(texture->version(), versionBefore);
    EXPECT_EQ(painter.frameStats().vertices, 8 * 4);

    // A new colour reaches the vertices without a new layout.
    tf->setColor(0xBF40BF);
    painter.frame(*tf);
    EXPECT_EQ(tf->layoutCount(), 2);
    EXPECT_EQ(painter.batches.at(0).vertices.at(0).r, 0xBF);
    EXPECT_EQ(painter.batches.at(0).vertices.at(0).g, 0x40);
}

TEST_F(FontTest, FieldWithAnUnknownFontStillShowsItsText) {
    auto tf = TextField::create(400, 100, "TREASURE", fmt("NoSuchFont", 30));
    RecordingPainter painter;
    EXPECT_EQ(painter.frame(*tf), 1);
    EXPECT_EQ(painter.frameStats().vertices, 8 * 4);
    painter.frame(*tf);
    EXPECT_EQ(logLines.size(), 1u);

    // A bitmap font whose page texture is absent draws nothing, and does not crash.
    auto bm = TextField::create(100, 20, "AB", fmt("font9_0", 10));
    EXPECT_EQ(painter.frame(*bm), 0);
}

TEST_F(FontTest, BitmapFontsRegisterWithTheirPageTextureFromTheStore) {
    auto page = sheetPage();
    std::vector<std::string> asked;
    auto store = [&](const std::string& name) -> TexturePtr {
        asked.push_back(name);
        return name == "font9_0" ? page : nullptr;
    };
    text::FontRegistry::reset();
    auto font = text::FontRegistry::registerBitmapFont(textfixture::TINY_BMFONT, store, "gui/font9.xml");
    ASSERT_TRUE(font);
    EXPECT_EQ(asked, std::vector<std::string>{"font9_0"});
    EXPECT_EQ(font->page(0).texture, page);
    EXPECT_EQ(text::FontRegistry::find("font9_0"), font);

    // A font whose page the store lacks is not registered: fields fall back to a visible face.
    std::string other = textfixture::TINY_BMFONT;
    other.replace(other.find("font9_0"), 7, "font8_0");
    EXPECT_FALSE(text::FontRegistry::registerBitmapFont(other, store, "gui/font8.xml"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("font8_0"), std::string::npos);
    EXPECT_FALSE(text::FontRegistry::isRegistered("font8_0"));
}
