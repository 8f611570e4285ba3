// Filters on the GPU, checked pixel by pixel on tiny pictures through a real GLES context.
#include "engine/render/GLPainter.h"
#include "engine/render/Texture.h"
#include "engine/render/filters/BlurFilter.h"
#include "engine/render/filters/ColorMatrixFilter.h"
#include "engine/render/filters/DisplacementMapFilter.h"
#include "engine/render/filters/FilterRenderer.h"
#include "engine/render/filters/GlowFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

struct Rgba {
    int r, g, b, a;
};

/// Stands in for the painter: the "object" is a picture at the origin of its own coordinates,
/// shown at one device pixel per unit; results are kept for reading back.
class PictureHost : public FilterHost {
public:
    PictureHost(int w, int h, std::vector<uint8_t> premultiplied) : _w(w), _h(h), _pixels(std::move(premultiplied)) {}

    Rectangle contentBounds() override { return {0, 0, float(_w), float(_h)}; }
    Point pixelScale() override { return {1, 1}; }
    void drawContent(RenderTexture& target, const Rectangle& area) override {
        ++contentDraws;
        if (_w == 0 || _h == 0) return;
        // Nearest sampling of the picture into the target's pixels (exact at one pixel a unit).
        std::vector<uint8_t> px(size_t(target.width()) * target.height() * 4, 0);
        for (int ty = 0; ty < target.height(); ++ty)
            for (int tx = 0; tx < target.width(); ++tx) {
                int x = int(std::floor(area.x + (tx + 0.5f) * area.width / target.width()));
                int y = int(std::floor(area.y + (ty + 0.5f) * area.height / target.height()));
                if (x < 0 || y < 0 || x >= _w || y >= _h) continue;
                std::copy_n(&_pixels[(size_t(y) * _w + x) * 4], 4, &px[(size_t(ty) * target.width() + tx) * 4]);
            }
        glBindTexture(GL_TEXTURE_2D, target.glTexture());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    void drawResult(const FilterImage& result) override {
        ++resultDraws;
        last = result;
        lastPixels = result.texture->readPixels();
    }

    /// The result's pixel under the middle of the object's unit square at (x, y).
    Rgba at(int x, int y) const {
        int px = int(std::floor((x + 0.5f - last.area.x) * last.scaleX));
        int py = int(std::floor((y + 0.5f - last.area.y) * last.scaleY));
        EXPECT_TRUE(px >= 0 && py >= 0 && px < last.texture->width() && py < last.texture->height());
        px = std::clamp(px, 0, last.texture->width() - 1);
        py = std::clamp(py, 0, last.texture->height() - 1);
        const uint8_t* p = &lastPixels[(size_t(py) * last.texture->width() + px) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    int contentDraws = 0, resultDraws = 0;
    FilterImage last;
    std::vector<uint8_t> lastPixels;

private:
    int _w, _h;
    std::vector<uint8_t> _pixels;
};

/// Each test gets a fresh GLES context (the offscreen one the painter tests use too).
class FilterPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OffscreenContext::available()) << "no GLES context (SDL_VIDEODRIVER=offscreen)";
        context = std::make_unique<OffscreenContext>(16, 16);
        renderer = std::make_unique<FilterRenderer>();
    }
    void TearDown() override { renderer.reset(); }
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<FilterRenderer> renderer;
};

void expectRgba(Rgba got, Rgba want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
    EXPECT_NEAR(got.a, want.a, tolerance) << where;
}

/// An opaque picture whose every pixel tells where it came from: red = 20·x + 10, green = 40·y + 10.
std::vector<uint8_t> coordinatePicture(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(20 * x + 10);
            p[1] = uint8_t(40 * y + 10);
            p[2] = 0;
            p[3] = 255;
        }
    return px;
}

} // namespace

TEST_F(FilterPixels, DisplacementShowsTheSourcePixelTheMapPointsAt) {
    const int W = 8, H = 5;
    // Map columns: blue 0 (pull from 2 to the left), 128 (still), 255 (pull from 2 to the right),
    // with both directions read from blue as the parallax view does.
    std::vector<uint8_t> map(size_t(W) * H * 4);
    const int blueOfColumn[W] = {128, 128, 255, 255, 0, 0, 128, 128};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* p = &map[(size_t(y) * W + x) * 4];
            p[0] = p[1] = 77; // red and green are noise the filter must not read
            p[2] = uint8_t(blueOfColumn[x]);
            p[3] = 255;
        }
    auto mapTexture = Texture::fromPixels(W, H, map);

    struct Case {
        float scaleX, scaleY;
    } cases[] = {{4, 0}, {-4, 0}, {0, 2}, {4, 2}};
    for (const auto& c : cases) {
        PictureHost host(W, H, coordinatePicture(W, H));
        DisplacementMapFilter filter(mapTexture, ColorChannel::Blue, ColorChannel::Blue, c.scaleX, c.scaleY);
        filter.render(*renderer, host);
        ASSERT_EQ(host.resultDraws, 1);
        for (int y = 1; y < H - 1; ++y)
            for (int x = 0; x < W; ++x) {
                float b = blueOfColumn[x] / 255.0f;
                float sx = x + (b - 0.5f) * c.scaleX, sy = y + (b - 0.5f) * c.scaleY;
                int ex = std::clamp(int(std::lround(sx)), 0, W - 1), ey = std::clamp(int(std::lround(sy)), 0, H - 1);
                expectRgba(host.at(x, y), {20 * ex + 10, 40 * ey + 10, 0, 255}, 3,
                           "scale " + std::to_string(c.scaleX) + "," + std::to_string(c.scaleY) + " at " +
                               std::to_string(x) + "," + std::to_string(y));
            }
    }
}

TEST_F(FilterPixels, DisplacementMapPlacedAndScaledOverTheObject) {
    const int W = 8, H = 4;
    // A 2 x 1 map (sampled without smoothing here), blue on the left pixel and grey on the right, laid over object x 4…8 at two
    // units per map pixel: only object x 4 and 5 move; outside the map nothing does.
    std::vector<uint8_t> map = {0, 0, 255, 255, 128, 128, 128, 255};
    auto mapTexture = Texture::fromPixels(2, 1, map, {.smoothing = false});
    DisplacementMapFilter filter(mapTexture, ColorChannel::Blue, ColorChannel::Blue, 4, 0);
    filter.setMapPoint({4, 0});
    filter.setMapScale(2, 4);
    PictureHost host(W, H, coordinatePicture(W, H));
    filter.render(*renderer, host);
    for (int x = 0; x < W; ++x) {
        int from = (x == 4 || x == 5) ? x + 2 : x;
        expectRgba(host.at(x, 1), {20 * from + 10, 50, 0, 255}, 3, "x " + std::to_string(x));
    }
}

TEST_F(FilterPixels, ColorMatrixTurnsThePictureGreyKeepingAlpha) {
    // red, green, blue opaque, and red at half opacity (premultiplied 128)
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 128, 0, 0, 128};
    PictureHost host(4, 1, px);
    ColorMatrixFilter filter;
    filter.adjustSaturation(-1);
    filter.render(*renderer, host);
    expectRgba(host.at(0, 0), {76, 76, 76, 255}, 2, "red");
    expectRgba(host.at(1, 0), {150, 150, 150, 255}, 2, "green");
    expectRgba(host.at(2, 0), {29, 29, 29, 255}, 2, "blue");
    expectRgba(host.at(3, 0), {38, 38, 38, 128}, 2, "half red");

    // "Brightness raised fully": white where the picture is, still clear where it is not.
    PictureHost holes(2, 1, {40, 80, 20, 255, 0, 0, 0, 0});
    ColorMatrixFilter white;
    white.adjustBrightness(1);
    white.render(*renderer, holes);
    expectRgba(holes.at(0, 0), {255, 255, 255, 255}, 1, "opaque");
    expectRgba(holes.at(1, 0), {0, 0, 0, 0}, 1, "transparent");
}

TEST_F(FilterPixels, BlurSpreadsEachDirectionByItsOwnStrength) {
    // One opaque white pixel in the middle of a clear 9 x 9 picture.
    std::vector<uint8_t> px(9 * 9 * 4, 0);
    for (int i = 0; i < 4; ++i) px[(4 * 9 + 4) * 4 + i] = 255;
    BlurFilter filter(1, 0);
    PictureHost host(9, 9, px);
    filter.render(*renderer, host);
    // Room was made for the spread on the left and right only.
    EXPECT_LT(host.last.area.x, -5);
    EXPECT_EQ(host.last.area.y, 0);
    int total = 0;
    for (int x = int(host.last.area.x); x < int(host.last.area.right()); ++x) total += host.at(x, 4).a;
    EXPECT_NEAR(total, 255, 12); // the light is spread, not lost
    EXPECT_EQ(host.at(4, 3).a, 0);
    EXPECT_EQ(host.at(4, 5).a, 0);
    // symmetric, falling off with distance; sigma = 2 units for strength 1
    for (int d = 1; d <= 4; ++d) {
        EXPECT_NEAR(host.at(4 - d, 4).a, host.at(4 + d, 4).a, 2) << d;
        EXPECT_GT(host.at(4 - d + 1, 4).a, host.at(4 - d, 4).a) << d;
    }
    EXPECT_NEAR(host.at(4, 4).a, 255 * 0.199, 6);
    // premultiplied white stays white where it is spread
    Rgba side = host.at(5, 4);
    EXPECT_NEAR(side.r, side.a, 1);
}

TEST_F(FilterPixels, WideBlurTakesSeveralPassesAndStaysNormalised) {
    std::vector<uint8_t> px(40 * 40 * 4, 255); // opaque white 40 x 40
    BlurFilter filter(8, 8);
    PictureHost host(40, 40, px);
    long before = renderer->passCount();
    filter.render(*renderer, host);
    EXPECT_GT(renderer->passCount() - before, 2) << "several passes a direction";
    EXPECT_EQ(host.last.scaleX, 0.5f) << "a strong blur runs at half the resolution";
    long sum = 0;
    for (size_t i = 3; i < host.lastPixels.size(); i += 4) sum += host.lastPixels[i];
    sum = long(sum / (host.last.scaleX * host.last.scaleY));
    EXPECT_NEAR(sum / 255.0, 1600.0, 1600 * 0.015) << "the light is spread, not lost";
}

TEST_F(FilterPixels, StrongGlowMakesASolidOutline) {
    // A white 6 x 6 square with a black glow of alpha factor 20 and blur 1: the outlined caption.
    std::vector<uint8_t> px(6 * 6 * 4, 255);
    GlowFilter filter(0x000000, 20, 1);
    PictureHost host(6, 6, px);
    filter.render(*renderer, host);
    expectRgba(host.at(2, 2), {255, 255, 255, 255}, 1, "inside stays white");
    expectRgba(host.at(-1, 2), {0, 0, 0, 255}, 2, "just outside: solid black");
    expectRgba(host.at(7, 3), {0, 0, 0, 255}, 2, "just outside on the right");
    expectRgba(host.at(2, -2), {0, 0, 0, 255}, 2, "two above");
    EXPECT_EQ(host.at(int(host.last.area.x), 2).a, 0) << "the outline fades before the padding ends";

    GlowFilter red(0xFF0000, 1, 1);
    PictureHost host2(6, 6, px);
    red.render(*renderer, host2);
    Rgba halo = host2.at(-1, 2);
    EXPECT_GT(halo.a, 40);
    EXPECT_LT(halo.a, 200);
    EXPECT_NEAR(halo.r, halo.a, 1);
    EXPECT_EQ(halo.g, 0);
}

TEST_F(FilterPixels, CachedChainRendersOnceUntilReleased) {
    std::vector<uint8_t> px(80 * 60 * 4, 255);
    for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = px[i + 2] = 0; // opaque red
    auto blur = std::make_shared<BlurFilter>(3, 3);
    auto dim = std::make_shared<ColorMatrixFilter>();
    dim->adjustBrightness(-0.1f);
    dim->adjustSaturation(-0.5f);
    FilterChain chain({blur, dim});
    FilterPadding pad = chain.padding();
    EXPECT_EQ(pad.left, blur->padding().left);

    PictureHost host(80, 60, px);
    chain.cache();
    chain.render(*renderer, host);
    long passes = renderer->passCount();
    EXPECT_GT(passes, 0);
    // the dimmed backdrop colour in the middle: red 0.5495, green and blue 0.0495
    expectRgba(host.at(40, 30), {140, 13, 13, 255}, 3, "middle");
    int targetsWhileCached = RenderTexture::liveCount();
    for (int frame = 0; frame < 3; ++frame) chain.render(*renderer, host);
    EXPECT_EQ(renderer->passCount(), passes) << "a cached result runs no passes";
    EXPECT_EQ(host.contentDraws, 1) << "nor draws the object again";
    EXPECT_EQ(host.resultDraws, 4);
    EXPECT_EQ(RenderTexture::liveCount(), targetsWhileCached);

    chain.clearCache();
    chain.render(*renderer, host);
    EXPECT_GT(renderer->passCount(), passes);
    EXPECT_EQ(host.contentDraws, 2);
}

TEST_F(FilterPixels, ZeroSizedObjectIsLeftAlone) {
    int targets = RenderTexture::liveCount();
    auto grey = std::make_unique<ColorMatrixFilter>();
    grey->adjustSaturation(-1);
    std::vector<std::unique_ptr<FragmentFilter>> filters;
    filters.push_back(std::make_unique<BlurFilter>(3, 3));
    filters.push_back(std::make_unique<GlowFilter>(0, 20, 1));
    filters.push_back(std::move(grey));
    for (auto& filter : filters) {
        PictureHost host(0, 0, {});
        filter->cache();
        filter->render(*renderer, host);
        EXPECT_EQ(host.contentDraws, 0);
        EXPECT_EQ(host.resultDraws, 0);
        EXPECT_FALSE(filter->hasCachedResult());
    }
    EXPECT_EQ(renderer->passCount(), 0);
    EXPECT_EQ(RenderTexture::liveCount(), targets);
}
