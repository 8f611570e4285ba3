// Text and particles through the GL painter into an offscreen framebuffer: glyph pixels land where
// the layout puts them, in the field's colour, for vector fonts and for the package's bitmap fonts.
#include "FontTestSupport.h"
#include "Snowfall.h"

#include "engine/assets/AssetManager.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GLPainter.h"
#include "engine/runtime/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEXT_PIXELS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TEXT_PIXELS_ASAN)
#include <sanitizer/lsan_interface.h>
// The GL driver keeps a few blocks for the life of the process and unloads the code that owns them,
// so the leak checker cannot even name them; they are not ours.
#define DRIVER_ALLOCATIONS_BEGIN __lsan_disable()
#define DRIVER_ALLOCATIONS_END __lsan_enable()
#else
#define DRIVER_ALLOCATIONS_BEGIN
#define DRIVER_ALLOCATIONS_END
#endif

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

class TextPixels : public textfixture::FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        DRIVER_ALLOCATIONS_BEGIN;
        const bool gl = OffscreenContext::available();
        DRIVER_ALLOCATIONS_END;
        if (!gl) GTEST_SKIP() << "no offscreen GL context on this machine";
        DRIVER_ALLOCATIONS_BEGIN;
        context = std::make_unique<OffscreenContext>(W, H);
        painter = std::make_unique<GLPainter>();
        DRIVER_ALLOCATIONS_END;
        stage = std::make_shared<Stage>(800, 400);
        stage->setDeviceSize(W, H);
        stage->setColor(0x000000);
    }
    void frame() {
        // Layout happens outside the driver's calls, under the leak checker's eye.
        for (const auto& child : stage->children()) child->bounds();
        DRIVER_ALLOCATIONS_BEGIN;
        stage->render(*painter);
        pixels = painter->readFramebuffer();
        DRIVER_ALLOCATIONS_END;
    }
    void TearDown() override {
        stage.reset();
        DRIVER_ALLOCATIONS_BEGIN;
        painter.reset();
        context.reset();
        DRIVER_ALLOCATIONS_END;
        FontTest::TearDown();
    }
    Rgb at(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * W + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // How many pixels of a rectangle are close to a colour.
    int count(int x0, int y0, int w, int h, Rgb want, int tolerance = 24) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(H, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(W, x0 + w); ++x) {
                const Rgb c = at(x, y);
                n += std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
                     std::abs(c.b - want.b) <= tolerance;
            }
        return n;
    }
    static constexpr int W = 800, H = 400;
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<GLPainter> painter;
    StagePtr stage;
    std::vector<uint8_t> pixels;
};

TextFormat fmt(const std::string& font, float size, std::uint32_t color) {
    TextFormat f;
    f.font = font;
    f.size = size;
    f.color = color;
    f.hAlign = HAlign::Left;
    f.vAlign = VAlign::Top;
    return f;
}

} // namespace

TEST_F(TextPixels, VectorGlyphsAppearInTheFieldColourWhereTheLayoutPutsThem) {
    auto tf = TextField::create(400, 200, "I", fmt("OpenSans", 160, 0x40BFBF));
    tf->setPosition(100, 50);
    stage->addChild(tf);
    frame();
    // The ink rectangle of the one glyph, in stage pixels (stage units = device pixels here).
    const auto& v = tf->glyphBatches().at(0).vertices;
    const int x0 = static_cast<int>(v[0].x + 100), y0 = static_cast<int>(v[0].y + 50);
    const int x1 = static_cast<int>(v[3].x + 100), y1 = static_cast<int>(v[3].y + 50);
    ASSERT_GT(x1 - x0, 10);
    ASSERT_GT(y1 - y0, 80);
    // The stem of the I is solid teal; beside the glyph the stage stays black.
    const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    EXPECT_EQ(count(cx - 3, cy - 20, 6, 40, {0x40, 0xBF, 0xBF}, 8), 6 * 40);
    EXPECT_EQ(count(x1 + 4, y0, 40, y1 - y0, {0, 0, 0}, 2), 40 * (y1 - y0));
    EXPECT_EQ(count(x0 - 44, y0, 40, y1 - y0, {0, 0, 0}, 2), 40 * (y1 - y0));
}

TEST_F(TextPixels, PackageCaptionsAndParticlesDraw) {
    const std::filesystem::path pkg = BRINDLEWICKS_PACKAGE_DIR;
    if (!std::filesystem::exists(pkg / "gui/font1.xml")) GTEST_SKIP() << "the package has not been cooked";
    setPackageDir(pkg);
    text::FontRegistry::reset();
    ASSERT_EQ(text::FontRegistry::registerFontManifest((pkg / "fonts/fonts.xml").string()), 4);
    AssetManager assets;
    assets.enqueue("gui");
    assets.loadQueueNow();
    ASSERT_TRUE(text::FontRegistry::find("font1_0"));
    ASSERT_TRUE(text::FontRegistry::find("font1_0")->page(0).texture);

    auto title = TextField::create(800, 130, "PLAY", fmt("font1_0", 110, 0xFFFFFF));
    title->setHAlign(HAlign::Center);
    stage->addChild(title);
    auto counter = TextField::create(380, 140, "12", fmt("font2_0", 120, 0xFFFFFF));
    counter->setPosition(20, 150);
    stage->addChild(counter);
    auto timer = TextField::create(380, 140, "09:59", fmt("font3_0", 100, 0xFFFFFF));
    timer->setPosition(420, 150);
    timer->setAutoScale(true);
    stage->addChild(timer);
    auto hint = TextField::create(760, 60, "Tap the differences in either picture", fmt("OpenSans", 34, 0xFFFFFF));
    hint->setBold(true);
    hint->setHAlign(HAlign::Center);
    hint->setPosition(20, 300);
    stage->addChild(hint);
    auto scroll = TextField::create(760, 40, "CAPTURED BALLS", fmt("Qokijo", 28, 0x774700));
    scroll->setHAlign(HAlign::Center);
    scroll->setPosition(20, 356);
    stage->addChild(scroll);

    auto particle = assets.getTexture("particle");
    if (particle) {
        auto ps = ParticleSystem::fromPex(snowfallPex(), particle);
        ps->setEmitterX(400);
        ps->setEmitterY(-10);
        ps->setEmitterXVariance(400);
        ps->start();
        ps->advanceTime(7);
        stage->addChild(ps);
    }
    frame();
    const std::string shot = std::string(BRINDLEWICKS_BINARY_DIR) + "/text-captions.png";
    painter->writeFramebufferPng(shot);

    // Every caption put ink inside its own box (the bitmap faces are white with a dark outline).
    auto inkIn = [&](const TextFieldPtr& f) {
        const Rectangle b = f->getBounds(stage.get());
        return count(static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.width),
                     static_cast<int>(b.height), {255, 255, 255}, 30);
    };
    EXPECT_GT(inkIn(title), 1500);
    EXPECT_GT(inkIn(counter), 1500);
    EXPECT_GT(inkIn(timer), 1000);
    EXPECT_GT(inkIn(hint), 1500);
    const Rectangle sb = scroll->getBounds(stage.get());
    EXPECT_GT(count(static_cast<int>(sb.x), static_cast<int>(sb.y), static_cast<int>(sb.width),
                    static_cast<int>(sb.height), {0x77, 0x47, 0x00}, 30),
              300);
    EXPECT_LT(timer->drawnFontSize(), 100.0f + 0.01f);
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(TextPixels, FieldsDrawInTheOverlayLayerAboveTheStage) {
    // The stage shows a white backdrop; the overlay (device pixels) puts the crash page's dark text on it.
    auto backdrop = std::make_shared<Quad>(800, 400, 0xFFFFFF);
    stage->addChild(backdrop);
    auto overlay = std::make_shared<Sprite>();
    TextFormat f = fmt("OpenSans", 30, 0x101010);
    f.bold = true;
    f.hAlign = HAlign::Center;
    auto page = TextField::create(W, H / 2.0f, "OOPS! SOMETHING WENT WRONG!\n\nSORRY ABOUT THAT :-(\n\n", f);
    page->setY(H / 2.0f);
    overlay->addChild(page);
    page->bounds();
    DRIVER_ALLOCATIONS_BEGIN;
    stage->render(*painter, overlay.get());
    pixels = painter->readFramebuffer();
    DRIVER_ALLOCATIONS_END;
    EXPECT_EQ(page->fieldWidth(), W);
    const Rectangle ink = page->textBounds();
    EXPECT_GT(count(static_cast<int>(ink.x), H / 2 + static_cast<int>(ink.y), static_cast<int>(ink.width),
                    static_cast<int>(ink.height), {0x10, 0x10, 0x10}, 30),
              1500);
    EXPECT_EQ(count(0, 0, W, H / 2, {255, 255, 255}, 2), W * H / 2); // the upper half is untouched
}
