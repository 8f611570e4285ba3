// Filters and the 3D container through the GL painter on an offscreen context (Mesa llvmpipe here):
// what a blurred, dimmed backdrop costs once cached, and what mirroring a level panel costs in draw
// calls. Prints name=value lines.
#include "engine/core/Log.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite3D.h"
#include "engine/display/Stage.h"
#include "engine/render/GLPainter.h"
#include "engine/render/Texture.h"
#include "engine/render/filters/BlurFilter.h"
#include "engine/render/filters/ColorMatrixFilter.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <numbers>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

/// A noisy atlas so that nothing is trivially uniform.
TexturePtr makeAtlas(int size) {
    // Widening to size_t comes before the multiplication, so the product is not computed in int. A
    // size of 1024 gives 4,194,304 bytes, four per pixel.
    std::vector<uint8_t> px(size_t(size) * size * 4);
    uint32_t seed = 12345;
    for (size_t i = 0; i < px.size(); i += 4) {
        // The unsigned product wraps at 32 bits, and the fixed seed makes every run, and every
        // atlas of one size, the same. The channels come from the upper bytes because the low bits
        // of such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        px[i] = uint8_t(seed >> 24);
        px[i + 1] = uint8_t(seed >> 16);
        px[i + 2] = uint8_t(seed >> 8);
        px[i + 3] = 255;
    }
    return Texture::fromPixels(size, size, px);
}

// Rendering alone may only queue commands. glFinish blocks until they are done, so the time
// includes the rasterising. Callers read the painter's frame statistics straight afterwards,
// before another frame replaces them.
double frameMs(Stage& stage, GLPainter& painter) {
    auto t0 = Clock::now();
    stage.render(painter);
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

} // namespace

int main() {
    setLogToStderr(false);
    if (!OffscreenContext::available()) {
        std::printf("# no offscreen GL context (set SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    const int W = 1422, H = 800;
    // The context has to exist before the painter and the textures. Locals are destroyed in
    // reverse order, so atlas and painter are also released while it is still there.
    OffscreenContext context(W, H);
    GLPainter painter;
    auto atlas = makeAtlas(1024);

    // --- the blurred backdrop: a full stage of pictures behind an overlay ---------------------------
    {
        auto stage = std::make_shared<Stage>(W, H);
        stage->setDeviceSize(W, H);
        auto scene = std::make_shared<Sprite>();
        stage->addChild(scene);
        // The 711 x 400 region at scale 2 covers the 1422 x 800 stage exactly.
        auto back = std::make_shared<Image>(Texture::fromTexture(atlas, {0, 0, 711, 400}));
        back->setScale(2);
        scene->addChild(back);
        for (int i = 0; i < 60; ++i) {
            // The tiles cycle through eight regions of the atlas row at y 512. Integer division
            // lays them out in five rows of twelve: i = 59 lands at x 1298, y 640, still inside
            // the stage.
            auto img = std::make_shared<Image>(Texture::fromTexture(atlas, {float(i % 8) * 64, 512, 64, 64}));
            img->setPosition(float(i % 12) * 118, float(i / 12) * 160);
            scene->addChild(img);
            auto q = std::make_shared<Quad>(40, 20, 0x40BFBF);
            q->setPosition(float(i % 12) * 118 + 10, float(i / 12) * 160 + 100);
            scene->addChild(q);
        }
        // This frame's time is dropped, so work done only once does not count in the plain figure.
        frameMs(*stage, painter);
        double plainMs = frameMs(*stage, painter);
        int plainCalls = painter.frameStats().drawCalls;

        auto blur = std::make_shared<BlurFilter>(3, 3);
        auto dim = std::make_shared<ColorMatrixFilter>();
        dim->adjustBrightness(-0.1f);
        dim->adjustSaturation(-0.5f);
        auto chain = std::make_shared<FilterChain>(std::vector<FragmentFilterPtr>{blur, dim});
        chain->cache();
        scene->setFilter(chain);
        // No warm-up frame here: the first filtered frame is meant to include its one-off costs.
        double firstMs = frameMs(*stage, painter);
        int firstCalls = painter.frameStats().drawCalls;
        double cachedMs = 0;
        int cachedCalls = 0;
        const int N = 20;
        for (int i = 0; i < N; ++i) {
            cachedMs += frameMs(*stage, painter);
            // Times are summed for a mean, but draw calls keep their maximum, so a single frame
            // that redid the passes would show.
            cachedCalls = std::max(cachedCalls, painter.frameStats().drawCalls);
        }
        // The same passes again with the programs already compiled: what each later blur() costs.
        chain->clearCache();
        chain->cache();
        double warmMs = frameMs(*stage, painter);
        std::printf("blur_scene_plain_draw_calls=%d\n", plainCalls);
        std::printf("blur_scene_plain_frame_ms=%.2f\n", plainMs);
        std::printf("blur_first_frame_draw_calls=%d\n", firstCalls);
        std::printf("blur_first_frame_ms=%.2f\n", firstMs);
        std::printf("blur_second_first_frame_ms=%.2f\n", warmMs);
        std::printf("blur_cached_draw_calls=%d\n", cachedCalls);
        std::printf("blur_cached_frame_ms=%.2f\n", cachedMs / N);
        scene->setFilter(nullptr);
    }

    // --- a mirrored level panel: a 728 x 999 picture with 30 items, clipped to its rectangle -------
    {
        auto stage = std::make_shared<Stage>(W, H);
        stage->setDeviceSize(W, H);
        auto picture = makeAtlas(1024);
        auto panel = std::make_shared<Sprite3D>();
        // The pivot at half the width makes the panel turn about its vertical centre line, which
        // sits at x 1066.5. At scale 0.8 it spans about 775 to 1358 and is 799 high, so it stays
        // on the stage.
        panel->setPivotX(728 / 2.0f);
        panel->setPosition(W * 0.75f, 0);
        panel->setScale(0.8f);
        stage->addChild(panel);
        auto sheet = std::make_shared<Sprite>();
        panel->addChild(sheet);
        sheet->addChild(std::make_shared<Image>(Texture::fromTexture(picture, {0, 0, 728, 999})));
        for (int i = 0; i < 30; ++i) {
            // Item regions start at x 730, just right of the picture's 728, and end at 1004 x 940
            // within the 1024 atlas.
            auto item = std::make_shared<Image>(
                Texture::fromTexture(picture, {730.0f + (i % 4) * 70, float(i / 4) * 120, 64, 100}));
            item->setPosition(40.0f + (i % 6) * 110, 60.0f + (i / 6) * 180);
            sheet->addChild(item);
        }
        // The mask matches the picture and the items lie inside it, so it costs a clip without
        // hiding anything.
        sheet->setMask(std::make_shared<Quad>(728, 999));
        frameMs(*stage, painter);
        double flatMs = frameMs(*stage, painter);
        int flat = painter.frameStats().drawCalls;
        // Half a turn swaps left and right but keeps the panel's edges upright, unlike the oblique
        // angle measured next. Each new angle gets one untimed frame first.
        panel->setRotationY(-std::numbers::pi_v<float>);
        frameMs(*stage, painter);
        double mirroredMs = frameMs(*stage, painter);
        int mirrored = painter.frameStats().drawCalls;
        panel->setRotationY(-2.2f);
        frameMs(*stage, painter);
        double spinningMs = frameMs(*stage, painter);
        int spinning = painter.frameStats().drawCalls;
        std::printf("sprite3d_flat_draw_calls=%d\n", flat);
        // Printed as a difference from the flat panel: 0 means mirroring adds no draw calls.
        std::printf("sprite3d_extra_draw_calls=%d\n", mirrored - flat);
        // While it spins the rectangular clip cannot use the scissor: the stencil costs two draws.
        std::printf("sprite3d_spinning_extra_draw_calls=%d\n", spinning - flat);
        std::printf("sprite3d_flat_frame_ms=%.2f\n", flatMs);
        std::printf("sprite3d_mirrored_frame_ms=%.2f\n", mirroredMs);
        std::printf("sprite3d_spinning_frame_ms=%.2f\n", spinningMs);
    }
    return 0;
}
