// Sprite benchmark: N images from one atlas, each moving and rotating every frame, drawn through
// the painter (the null painter: everything up to the GL calls; and the GL painter offscreen when
// a context can be made). Prints one line per N:
//   sprites=N draw_calls=D vertices=V cpu_ms_per_frame=M
// M is the median, over the measured frames, of the frame thread's CPU time for updating the
// sprites, walking the tree and batching. The GL run adds, per N (medians over the frames):
//   spritesN_gl_frame_whole_ms       wall time of update, batching and drawing until glFinish returns
//   spritesN_gl_frame_all_threads_ms CPU time of every thread of the process over the same span (the
//                                    rasteriser's threads too, when GL draws on the CPU)
//   spritesN_fragments_per_screen    pixels shaded per frame (the painter's count) / the screen's pixels
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/render/GLPainter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

using namespace engine;

namespace {

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double wallMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Sprite {
    std::shared_ptr<Image> image;
    float vx, vy, spin;
};

/// A 256 × 256 atlas cut into 16 cells of 64 × 64, each its own colour.
std::vector<TexturePtr> makeAtlas() {
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &px[(y * 256 + x) * 4];
            int cell = (y / 64) * 4 + x / 64;
            p[0] = static_cast<uint8_t>(cell * 16);
            p[1] = static_cast<uint8_t>(255 - cell * 12);
            p[2] = static_cast<uint8_t>((x % 64) * 4);
            p[3] = 255;
        }
    auto atlas = Texture::fromPixels(256, 256, std::move(px));
    std::vector<TexturePtr> cells;
    for (int i = 0; i < 16; ++i)
        cells.push_back(Texture::fromTexture(
            atlas, Rectangle(static_cast<float>((i % 4) * 64), static_cast<float>((i / 4) * 64), 64, 64)));
    return cells;
}

struct Result {
    int drawCalls = 0;
    int64_t vertices = 0;
    double cpuMs = 0;
    double wallMs = 0;
    double wholeMs = 0;      // to glFinish (GL only)
    double allThreadsMs = 0; // GL only
    double fragmentsPerScreen = 0;
};

Result run(int n, Painter& painter, int warmup, int frames) {
    auto cells = makeAtlas();
    auto stage = std::make_shared<Stage>(1422, 800);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> ux(0, 1422), uy(0, 800), uv(-200, 200), us(-3, 3);
    std::vector<Sprite> sprites;
    sprites.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto img = std::make_shared<Image>(cells[i % cells.size()]);
        img->setPivot(32, 32);
        img->setScale(0.25f);
        img->setPosition(ux(rng), uy(rng));
        stage->addChild(img);
        sprites.push_back({img, uv(rng), uv(rng), us(rng)});
    }
    const float dt = 1.0f / 60;
    std::vector<double> cpu, wall, whole, allThreads, fragments;
    Result r;
    auto* gl = dynamic_cast<GLPainter*>(&painter);
    for (int f = 0; f < warmup + frames; ++f) {
        double c0 = threadCpuMs(), w0 = wallMs(), p0 = processCpuMs();
        for (auto& s : sprites) {
            Image& img = *s.image;
            float x = img.x() + s.vx * dt, y = img.y() + s.vy * dt;
            if (x < 0 || x > 1422) s.vx = -s.vx;
            if (y < 0 || y > 800) s.vy = -s.vy;
            img.setPosition(x, y);
            img.setRotation(img.rotation() + s.spin * dt);
        }
        stage->advanceTime(dt);
        stage->render(painter);
        double c1 = threadCpuMs(), w1 = wallMs();
        if (gl) gl->finish();
        const double w2 = wallMs(), p2 = processCpuMs();
        if (f >= warmup) {
            cpu.push_back(c1 - c0);
            wall.push_back(w1 - w0);
            whole.push_back(w2 - w0);
            allThreads.push_back(p2 - p0);
            fragments.push_back(static_cast<double>(painter.frameStats().fragments) / (1422.0 * 800.0));
        }
    }
    r.drawCalls = painter.frameStats().drawCalls;
    r.vertices = painter.frameStats().vertices;
    r.cpuMs = median(cpu);
    r.wallMs = median(wall);
    r.wholeMs = median(whole);
    r.allThreadsMs = median(allThreads);
    r.fragmentsPerScreen = median(fragments);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 120, warmup = 20;
    bool gl = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--no-gl"))
            gl = false;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::max(100, std::atoi(argv[++i]));
    }
    const int counts[] = {1000, 10000, 50000};
    NullPainter null;
    for (int n : counts) {
        Result r = run(n, null, warmup, frames);
        std::printf("sprites=%d draw_calls=%d vertices=%lld cpu_ms_per_frame=%.3f\n", n, r.drawCalls,
                    static_cast<long long>(r.vertices), r.cpuMs);
        std::printf("sprites%d_cpu_us_per_sprite=%.4f\n", n, r.cpuMs * 1000.0 / n);
        std::fflush(stdout);
    }
    if (gl && OffscreenContext::available()) {
        OffscreenContext context(1422, 800);
        GLPainter painter;
        for (int n : counts) {
            Result r = run(n, painter, warmup, frames);
            std::printf(
                "sprites=%d painter=gl draw_calls=%d vertices=%lld cpu_ms_per_frame=%.3f wall_ms_per_frame=%.3f\n", n,
                r.drawCalls, static_cast<long long>(r.vertices), r.cpuMs, r.wallMs);
            std::printf("sprites%d_gl_frame_whole_ms=%.3f\n", n, r.wholeMs);
            std::printf("sprites%d_gl_frame_all_threads_ms=%.3f\n", n, r.allThreadsMs);
            std::printf("sprites%d_fragments_per_screen=%.3f\n", n, r.fragmentsPerScreen);
            std::fflush(stdout);
        }
    } else if (gl) {
        std::printf("# no GL context: GL lines skipped\n");
    }
    return 0;
}
