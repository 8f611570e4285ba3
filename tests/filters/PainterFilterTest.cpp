// Filters and the 3D container through the GL painter into an offscreen framebuffer, probed pixel
// by pixel: what the player sees of a black-and-white panel, a mirrored panel, the parallax
// displacement and the blurred backdrop.
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite3D.h"
#include "engine/display/Stage.h"
#include "engine/render/GLPainter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/filters/BlurFilter.h"
#include "engine/render/filters/ColorMatrixFilter.h"
#include "engine/render/filters/DisplacementMapFilter.h"
#include "engine/render/filters/GlowFilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

/// A stage of W × H units shown one device pixel per unit.
class PainterFilters : public ::testing::Test {
protected:
    static constexpr int W = 160, H = 100;
    void SetUp() override {
        ASSERT_TRUE(OffscreenContext::available()) << "no GLES context (SDL_VIDEODRIVER=offscreen)";
        context = std::make_unique<OffscreenContext>(W, H);
        painter = std::make_unique<GLPainter>();
        stage = std::make_shared<Stage>(W, H);
        stage->setDeviceSize(W, H);
    }
    void TearDown() override {
        stage.reset();
        painter.reset();
    }
    int frame() {
        stage->render(*painter);
        pixels = painter->readFramebuffer();
        return painter->frameStats().drawCalls;
    }
    Rgb at(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * W + x) * 4];
        return {p[0], p[1], p[2]};
    }
    void expectRgb(int x, int y, Rgb want, int tolerance = 3) const {
        Rgb c = at(x, y);
        EXPECT_NEAR(c.r, want.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(c.g, want.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(c.b, want.b, tolerance) << "at " << x << "," << y;
    }
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<GLPainter> painter;
    StagePtr stage;
    std::vector<uint8_t> pixels;
};

/// A picture split in two halves: red on the left, green on the right (w × h pixels).
TexturePtr halves(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = x < w / 2 ? 255 : 0;
            p[1] = x < w / 2 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    return Texture::fromPixels(w, h, px);
}

/// A picture of w × h pixels whose colour runs through strong hues and whose alpha is `alpha(x, y)`.
TexturePtr colourful(int w, int h, const std::function<int(int, int)>& alpha) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(255 * x / (w - 1));
            p[1] = uint8_t(255 * y / (h - 1));
            p[2] = uint8_t((x * 37 + y * 11) % 256);
            p[3] = uint8_t(alpha(x, y));
        }
    return Texture::fromPixels(w, h, px, {.smoothing = false});
}

/// Draws a filter's object through its passes whatever the filter (a chain is never drawn layer by
/// layer), to compare with the same object drawn through the filter itself.
FragmentFilterPtr throughPasses(const FragmentFilterPtr& filter) {
    return std::make_shared<FilterChain>(std::vector<FragmentFilterPtr>{filter});
}

} // namespace

TEST_F(PainterFilters, ColourMatrixDrawnLayerByLayerLooksAsThroughItsPasses) {
    // A panel of an opaque picture under see-through pieces, pixel-aligned; each case recolours it,
    // once through the filter as the painter chooses to draw it and once through the filter's passes.
    struct Case {
        const char* name;
        std::function<void(ColorMatrixFilter&)> matrix;
        int passes; ///< filter passes of the frame as the painter draws it (0: layer by layer)
        std::function<void(Sprite& panel, Image& piece)> change = [](Sprite&, Image&) {};
        bool filterOnPiece = false; ///< the filter recolours the piece alone
    };
    const Case cases[] = {
        {"grey", [](ColorMatrixFilter& f) { f.adjustSaturation(-1); }, 0},
        {"half grey", [](ColorMatrixFilter& f) { f.adjustSaturation(-0.5f); }, 0},
        {"natural colour", [](ColorMatrixFilter& f) { f.adjustSaturation(0); }, 0},
        // Above natural saturation the matrix clamps, and clamping where layers overlap does not
        // commute with blending.
        {"flash of strong colour", [](ColorMatrixFilter& f) { f.adjustSaturation(0.5f); }, 1},
        {"grey over an additive piece", [](ColorMatrixFilter& f) { f.adjustSaturation(-1); }, 1,
         [](Sprite&, Image& piece) { piece.setBlendMode(BlendMode::Add); }},
        {"grey panel fading out", [](ColorMatrixFilter& f) { f.adjustSaturation(-1); }, 1,
         [](Sprite& panel, Image&) { panel.setAlpha(0.5f); }},
        // The panel layer by layer; the piece's own filter inside it through its pass, so that its
        // clamp stays between the two matrices.
        {"brightened piece in a grey panel", [](ColorMatrixFilter& f) { f.adjustSaturation(-1); }, 1,
         [](Sprite&, Image& piece) {
             auto inner = std::make_shared<ColorMatrixFilter>();
             inner->adjustBrightness(0.3f);
             piece.setFilter(inner);
         }},
        // One picture draws each pixel once: any matrix recolours it alike.
        {"white flash of one piece", [](ColorMatrixFilter& f) { f.adjustBrightness(1); }, 0, {}, true},
        {"contrast over overlapping layers", [](ColorMatrixFilter& f) { f.adjustContrast(1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->removeChildren();
        auto panel = std::make_shared<Sprite>();
        panel->setPosition(10, 10);
        stage->addChild(panel);
        panel->addChild(std::make_shared<Image>(colourful(100, 60, [](int, int) { return 255; })));
        auto piece = std::make_shared<Image>(colourful(40, 30, [](int x, int) { return x * 255 / 39; }));
        piece->setPosition(20, 10);
        panel->addChild(piece);
        auto veil = std::make_shared<Quad>(50, 20, 0x3060F0);
        veil->setAlpha(0.6f);
        veil->setPosition(40, 30);
        panel->addChild(veil);
        if (c.change) c.change(*panel, *piece);
        DisplayObject& filtered = c.filterOnPiece ? static_cast<DisplayObject&>(*piece) : *panel;

        auto filter = std::make_shared<ColorMatrixFilter>();
        c.matrix(*filter);
        filtered.setFilter(filter);
        frame();
        const std::vector<uint8_t> drawn = pixels;
        EXPECT_EQ(painter->frameStats().filterPasses, c.passes);
        filtered.setFilter(throughPasses(filter));
        frame();
        // Both round to 8 bits, at different steps (the passes keep the blended picture, the layers
        // every blend), so they part by 2 now and then where a faint layer lies over the picture; a
        // wrong matrix parts by far more, and everywhere.
        int worst = 0, offByTwo = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const int d = std::abs(int(pixels[i]) - int(drawn[i]));
            worst = std::max(worst, d);
            offByTwo += d > 1;
        }
        EXPECT_LE(worst, 2);
        EXPECT_LE(offByTwo, int(pixels.size() / 1000));
    }
    // And the grey itself is the luminance of each pixel (a plain opaque pixel of the picture).
    stage->removeChildren();
    auto picture = std::make_shared<Image>(colourful(100, 60, [](int, int) { return 255; }));
    auto grey = std::make_shared<ColorMatrixFilter>();
    grey->adjustSaturation(-1);
    picture->setFilter(grey);
    stage->addChild(picture);
    frame();
    EXPECT_EQ(painter->frameStats().filterPasses, 0);
    const int r = 255 * 80 / 99, g = 255 * 20 / 59, b = (80 * 37 + 20 * 11) % 256;
    const int lum = int(0.299 * r + 0.587 * g + 0.114 * b + 0.5);
    expectRgb(80, 20, {lum, lum, lum}, 1);
}

TEST_F(PainterFilters, SeeThroughPictureOverAnOpaqueOneIsDrawnWithItInOnePass) {
    // A faded picture over an opaque one (a backdrop over the paper, a gradient over the menu
    // picture): drawn with the picture beneath in one pass where they overlap, it looks the same as
    // drawn over it, and each of those pixels is shaded once.
    struct Case {
        const char* name;
        float x, y, w, h;
        int64_t shadedOnce; // pixels the picture beneath no longer shades
    };
    const Case cases[] = {
        {"inside the picture", 30, 20, 100, 60, 100 * 60},
        {"over all of it", 0, 0, 130, H, 130 * H},
        {"reaching past its edge", 100, 20, 100, 60, 0},
        // The rows and columns its edges run through may go either way: the picture keeps them.
        {"edges through pixel centres", 30.5f, 20.5f, 99, 60, 98 * 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frameWith = [&](bool speckBetween, int64_t& fragments) {
            stage->removeChildren();
            auto picture = std::make_shared<Image>(colourful(130, H, [](int, int) { return 255; }));
            stage->addChild(picture);
            // Anything drawn between the two keeps them apart.
            if (speckBetween) {
                auto speck = std::make_shared<Quad>(1, 1, 0xFFFFFF);
                speck->setPosition(-5, -5);
                stage->addChild(speck);
            }
            auto faded = std::make_shared<Image>(colourful(40, 30, [](int x, int) { return x * 255 / 39; }));
            faded->setPosition(c.x, c.y);
            faded->setSize(c.w, c.h);
            faded->setAlpha(0.6f);
            faded->setVertexColor(3, 0x00FFFF);
            faded->setVertexAlpha(3, 0);
            stage->addChild(faded);
            frame();
            fragments = painter->frameStats().fragments;
            return pixels;
        };
        int64_t folded = 0, apart = 0;
        const std::vector<uint8_t> one = frameWith(false, folded), two = frameWith(true, apart);
        int worst = 0;
        for (size_t i = 0; i < one.size(); ++i) worst = std::max(worst, std::abs(int(one[i]) - int(two[i])));
        EXPECT_LE(worst, 1);
        EXPECT_EQ(apart - folded, c.shadedOnce);
    }
}

TEST_F(PainterFilters, AnOpaqueCoverWhoseEdgesRunThroughPixelCentresLeavesNoGap) {
    // The background is cut around the cover; the rows and columns the cover's edges run through
    // are drawn by one of the two, whichever way the rasteriser settles them.
    for (const float offset : {0.0f, 0.5f, 0.25f}) {
        SCOPED_TRACE(offset);
        stage->removeChildren();
        auto background = std::make_shared<Quad>(float(W), float(H), 0x0000FF);
        stage->addChild(background);
        auto cover = std::make_shared<Quad>(90, 60, 0xFF0000);
        cover->setPosition(20 + offset, 15 + offset);
        stage->addChild(cover);
        frame();
        int gaps = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Rgb c = at(x, y);
                const bool inside = x >= 21 && x < 110 && y >= 16 && y < 75;
                const bool outside = x < 20 || x > 110 || y < 15 || y > 75;
                if (c.g != 0 || (c.r != 255 && c.b != 255) || (inside && c.r != 255) || (outside && c.b != 255)) ++gaps;
            }
        EXPECT_EQ(gaps, 0);
    }
}

TEST_F(PainterFilters, BlackAndWhitePanelInAScaledLayer) {
    auto layer = std::make_shared<Sprite>();
    layer->setScale(2);
    layer->setPosition(10, 10);
    stage->addChild(layer);
    auto panel = std::make_shared<Sprite>();
    panel->setPosition(5, 5);
    layer->addChild(panel);
    auto red = std::make_shared<Quad>(20, 20, 0xFF0000);
    auto blue = std::make_shared<Quad>(20, 20, 0x0000FF);
    blue->setX(20);
    panel->addChild(red);
    panel->addChild(blue);
    auto filter = std::make_shared<ColorMatrixFilter>();
    filter->adjustSaturation(-1);
    panel->setFilter(filter);
    auto outside = std::make_shared<Quad>(10, 10, 0x00FF00);
    outside->setPosition(140, 80);
    stage->addChild(outside);

    frame();
    // The panel covers stage 20…100 × 20…60 at two pixels a unit.
    expectRgb(30, 40, {76, 76, 76});
    expectRgb(90, 40, {29, 29, 29});
    expectRgb(15, 40, {0, 0, 0});    // nothing spills out of the panel
    expectRgb(145, 85, {0, 255, 0}); // the rest of the stage keeps its colours

    // A flash of colour: saturation back to natural shows the picture as it is.
    filter->reset();
    frame();
    expectRgb(30, 40, {255, 0, 0});
    expectRgb(90, 40, {0, 0, 255});
}

TEST_F(PainterFilters, ZoomedInPanelFiltersOnlyWhatShowsAtFullDensity) {
    // A picture zoomed far beyond any texture size, filtered through passes: the grey panel still
    // shows a one-unit column.
    auto panel = std::make_shared<Sprite>();
    stage->addChild(panel);
    auto backdrop = std::make_shared<Quad>(40000, 40000, 0x0000FF);
    backdrop->setPosition(-20000, -20000);
    panel->addChild(backdrop);
    auto column = std::make_shared<Quad>(1, H, 0xFFFFFF);
    column->setX(80);
    panel->addChild(column);
    auto filter = std::make_shared<ColorMatrixFilter>();
    filter->adjustSaturation(-1);
    panel->setFilter(throughPasses(filter));
    frame();
    expectRgb(80, 50, {255, 255, 255});
    expectRgb(79, 50, {29, 29, 29});
    expectRgb(81, 50, {29, 29, 29});
    expectRgb(0, 0, {29, 29, 29});
    expectRgb(W - 1, H - 1, {29, 29, 29});
}

TEST_F(PainterFilters, MirroredPanelShowsThePictureReversed) {
    auto panel = std::make_shared<Sprite3D>();
    panel->addChild(std::make_shared<Image>(halves(80, 60)));
    panel->setPivotX(40);
    panel->setPosition(80, 20);
    stage->addChild(panel);

    frame();
    expectRgb(50, 50, {255, 0, 0});
    expectRgb(110, 50, {0, 255, 0});

    panel->setRotationY(-5 * std::numbers::pi_v<float>); // where the spin ends
    frame();
    expectRgb(50, 50, {0, 255, 0});
    expectRgb(110, 50, {255, 0, 0});

    // Half-way through a turn the picture is seen in perspective: its nearer edge is taller than
    // its farther one, and the picture is narrower than flat.
    panel->setRotationY(0.8f);
    frame();
    auto columnHeight = [&](int x) {
        int n = 0;
        for (int y = 0; y < H; ++y) {
            Rgb c = at(x, y);
            n += (c.r > 128 || c.g > 128);
        }
        return n;
    };
    int left = -1, right = -1;
    for (int x = 0; x < W; ++x)
        if (columnHeight(x) > 0) {
            if (left < 0) left = x;
            right = x;
        }
    ASSERT_GE(left, 0);
    EXPECT_LT(right - left, 70);
    EXPECT_NE(columnHeight(left + 1), columnHeight(right - 1));
    auto leftEdge = panel->localToStage3D({0, 30});
    auto rightEdge = panel->localToStage3D({80, 30});
    ASSERT_TRUE(leftEdge && rightEdge);
    EXPECT_NEAR(std::min(leftEdge->x, rightEdge->x), left, 1.5);
    EXPECT_NEAR(std::max(leftEdge->x, rightEdge->x), right + 1, 1.5);
}

TEST_F(PainterFilters, TurnedPanelIsTexturedInPerspective) {
    // A picture with one white column in its middle (u = 0.5), turned a radian in front of the
    // camera: in perspective the middle of the picture is not the middle of its projected edges.
    std::vector<uint8_t> px(80 * 40 * 4, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            uint8_t* p = &px[(size_t(y) * 80 + x) * 4];
            bool stripe = x == 39 || x == 40;
            p[0] = stripe ? 255 : 0;
            p[1] = stripe ? 255 : 0;
            p[2] = stripe ? 255 : 120;
            p[3] = 255;
        }
    auto panel = std::make_shared<Sprite3D>();
    panel->addChild(std::make_shared<Image>(Texture::fromPixels(80, 40, px, {.smoothing = false})));
    panel->setPivot(40, 20);
    panel->setPosition(W / 2.0f, H / 2.0f);
    panel->setRotationY(1.0f);
    stage->addChild(panel);
    frame();
    auto middle = panel->localToStage3D({40, 20});
    auto leftEdge = panel->localToStage3D({0, 20});
    auto rightEdge = panel->localToStage3D({80, 20});
    ASSERT_TRUE(middle && leftEdge && rightEdge);
    float affineMiddle = (leftEdge->x + rightEdge->x) / 2;
    ASSERT_GT(std::fabs(middle->x - affineMiddle), 3.0f) << "the turn must be strong enough to tell";
    int stripeAt = -1;
    for (int x = 0; x < W; ++x) {
        Rgb c = at(x, H / 2);
        if (c.r > 200 && c.g > 200) {
            stripeAt = x;
            break;
        }
    }
    ASSERT_GE(stripeAt, 0);
    EXPECT_NEAR(stripeAt + 0.5f, middle->x, 1.5f);
}

TEST_F(PainterFilters, DisplacementThroughThePainterFollowsTheFormula) {
    // An 8 x 4 picture whose pixels tell their column (red = 30·x + 15), shown at (40, 30) at
    // scale 1, with a map that reads blue: 255 pulls from two pixels right, 0 from two left.
    std::vector<uint8_t> px(8 * 4 * 4), map(8 * 4 * 4);
    const int blue[8] = {128, 128, 255, 255, 0, 0, 128, 128};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &px[(y * 8 + x) * 4];
            p[0] = uint8_t(30 * x + 15);
            p[1] = 0;
            p[2] = 0;
            p[3] = 255;
            uint8_t* m = &map[(y * 8 + x) * 4];
            m[0] = m[1] = 200;
            m[2] = uint8_t(blue[x]);
            m[3] = 255;
        }
    auto picture = std::make_shared<Image>(Texture::fromPixels(8, 4, px));
    picture->setPosition(40, 30);
    stage->addChild(picture);
    auto filter = std::make_shared<DisplacementMapFilter>(Texture::fromPixels(8, 4, map), ColorChannel::Blue,
                                                          ColorChannel::Blue, 4.0f, 0.0f);
    picture->setFilter(filter);
    frame();
    for (int x = 0; x < 8; ++x) {
        float from = x + (blue[x] / 255.0f - 0.5f) * 4;
        int source = std::clamp(int(std::lround(from)), 0, 7);
        expectRgb(40 + x, 31, {30 * source + 15, 0, 0});
    }
    // The parallax view turns the scales round a circle; at scale 0 the picture stands still.
    filter->setScaleX(0);
    frame();
    for (int x = 0; x < 8; ++x) expectRgb(40 + x, 31, {30 * x + 15, 0, 0});
}

TEST_F(PainterFilters, CachedBlurredBackdropIsOneQuadAFrame) {
    // A scene of many pictures, blurred and dimmed once behind an overlay.
    auto scene = std::make_shared<Sprite>();
    stage->addChild(scene);
    auto atlas = halves(64, 64);
    for (int i = 0; i < 30; ++i) {
        auto img = std::make_shared<Image>(Texture::fromTexture(atlas, {float(i % 4) * 16, 0, 16, 64}));
        img->setPosition(float(i % 10) * 16, float(i / 10) * 30);
        scene->addChild(img);
        auto q = std::make_shared<Quad>(5, 5, 0xFFFFFF);
        q->setPosition(float(i) * 5, 95);
        scene->addChild(q);
    }
    int plain = frame();
    EXPECT_GT(plain, 1);

    auto blur = std::make_shared<BlurFilter>(3, 3);
    auto dim = std::make_shared<ColorMatrixFilter>();
    dim->adjustBrightness(-0.1f);
    dim->adjustSaturation(-0.5f);
    auto chain = std::make_shared<FilterChain>(std::vector<FragmentFilterPtr>{blur, dim});
    chain->cache();
    scene->setFilter(chain);
    frame();
    int targets = RenderTexture::liveCount();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), 1);
    EXPECT_EQ(painter->frameStats().quads, 1);
    EXPECT_EQ(RenderTexture::liveCount(), targets);
    // Dimmed and half grey: the red half of the first picture, well inside it.
    Rgb c = at(4, 30);
    EXPECT_LT(c.r, 200);
    EXPECT_GT(c.g, 20);
    // The cached result stands still even when the scene changes underneath.
    scene->getChildAt(0)->setVisible(false);
    frame();
    Rgb still = at(4, 30);
    EXPECT_EQ(still.r, c.r);

    scene->getChildAt(0)->setVisible(true);
    // Disposing the scene lets go of the kept picture; the filter works again if the scene is reused.
    scene->dispose();
    EXPECT_LT(RenderTexture::liveCount(), targets);
    frame();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(at(4, 30).r, c.r);

    scene->setFilter(nullptr);
    EXPECT_EQ(frame(), plain) << "without the filter the scene draws as before";
}

TEST_F(PainterFilters, OutlinedCaptionInsideABlurredScene) {
    // Filters inside filtered objects draw into their own targets and come back to the enclosing one.
    auto scene = std::make_shared<Sprite>();
    stage->addChild(scene);
    auto caption = std::make_shared<Quad>(20, 10, 0xFFFFFF);
    caption->setPosition(60, 40);
    auto glow = std::make_shared<GlowFilter>(0x000000, 20, 1);
    glow->cache();
    caption->setFilter(glow);
    auto back = std::make_shared<Quad>(W, H, 0x4080C0);
    scene->addChild(back);
    scene->addChild(caption);
    auto grey = std::make_shared<ColorMatrixFilter>();
    grey->adjustSaturation(-1);
    scene->setFilter(throughPasses(grey));
    frame();
    expectRgb(70, 45, {255, 255, 255}, 4); // the caption
    expectRgb(58, 45, {0, 0, 0}, 6);       // its dark outline
    int lum = int(0.299 * 0x40 + 0.587 * 0x80 + 0.114 * 0xC0 + 0.5);
    expectRgb(20, 20, {lum, lum, lum}, 3); // the rest of the scene, grey
    expectRgb(150, 90, {lum, lum, lum}, 3);
}

TEST_F(PainterFilters, FilterOnAnEmptyObjectDrawsNothing) {
    auto empty = std::make_shared<Sprite>();
    empty->setFilter(std::make_shared<BlurFilter>(3, 3));
    stage->addChild(empty);
    auto flat = std::make_shared<Sprite>();
    flat->addChild(std::make_shared<Quad>(0, 30, 0xFFFFFF));
    flat->setFilter(std::make_shared<GlowFilter>(0xFF0000, 20, 2));
    stage->addChild(flat);
    int targets = RenderTexture::liveCount();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(RenderTexture::liveCount(), targets);
    expectRgb(W / 2, H / 2, {0, 0, 0});
}

TEST_F(PainterFilters, MaskedContentClipsInsideTheFilter) {
    // A turned picture clipped by a rectangle (stencil) inside a filtered panel.
    auto panel = std::make_shared<Sprite>();
    stage->addChild(panel);
    auto sheet = std::make_shared<Sprite>();
    sheet->setPosition(80, 50);
    panel->addChild(sheet);
    auto big = std::make_shared<Quad>(200, 200, 0xFF0000);
    big->setPivot(100, 100);
    big->setRotation(0.3f);
    sheet->addChild(big);
    auto mask = std::make_shared<Quad>(40, 30);
    mask->setPosition(-20, -15);
    mask->setRotation(0.2f);
    sheet->setMask(mask);
    auto filter = std::make_shared<ColorMatrixFilter>();
    filter->adjustSaturation(-1);
    // Drawn layer by layer (the stencil test under the matrix) and into the filter's target.
    for (const FragmentFilterPtr& drawnThrough : {FragmentFilterPtr(filter), throughPasses(filter)}) {
        panel->setFilter(drawnThrough);
        frame();
        expectRgb(80, 50, {76, 76, 76});
        expectRgb(80 + 30, 50, {0, 0, 0});
        expectRgb(80, 50 - 25, {0, 0, 0});
    }
}
