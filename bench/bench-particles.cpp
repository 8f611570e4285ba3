// Frame cost of a 500-particle system: advancing it by one frame and batching its quads through
// the painter (null backend). Prints name=value lines.
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

// Fills one particle system before any timing starts, then takes 2000 separate frame samples and
// reports their median, so a few slow frames do not sway the figure. The lowest particle count
// seen is printed beside it, to show how full the system stayed while it was measured. A second
// system, made from the same config and texture, then times the run-ahead from empty.
int main() {
    setLogToStderr(false);
    particles::ParticleConfig c;
    c.maxParticles = 500;
    c.lifespan = 4;
    c.lifespanVariance = 1;
    // Half the stage width with an equal variance: 711 ± 711 spans 0 to 1422.
    c.emitterX = 711;
    c.emitterY = -10;
    c.emitterXVariance = 711;
    c.speed = 60;
    c.speedVariance = 20;
    c.angle = 1.5708f;
    c.angleVariance = 0.3f;
    c.gravityX = 10;
    c.gravityY = 40;
    c.tangentialAcceleration = 5;
    c.tangentialAccelerationVariance = 5;
    c.startSize = 14;
    c.startSizeVariance = 6;
    c.endSize = 8;
    c.startRotationVariance = 3.14159f;
    c.endRotation = 3;
    c.startColor = {1, 1, 1, 0.9f};
    c.endColor = {1, 1, 1, 0.1f};

    auto sheet = Texture::fromColor(256, 256, 0xFFFFFFFF);
    auto dot = Texture::fromTexture(sheet, Rectangle(128, 0, 32, 32));
    auto stage = std::make_shared<Stage>(1422, 800);
    stage->setDeviceSize(1422, 800);
    auto ps = std::make_shared<ParticleSystem>(c, dot);
    ps->setCapacity(500);
    stage->addChild(ps);
    ps->start();
    // 7 s outlasts the longest configured life, 4 + 1 = 5 s.
    ps->advanceTime(7.0); // run ahead until the system is full, as the snow does

    NullPainter painter;
    std::vector<double> ms;
    // Starts above the capacity of 500, so the first frame's count replaces it.
    std::size_t minCount = 100000;
    for (int i = 0; i < 2000; ++i) {
        const auto t = Clock::now();
        ps->advanceTime(1.0 / 60);
        painter.beginFrame(stage->deviceWidth(), stage->deviceHeight());
        stage->renderStage(painter);
        painter.endFrame();
        // The clock is read before push_back runs, so growing the vector stays outside the sample.
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        minCount = std::min(minCount, ps->numParticles());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("particles500_frame_cpu_ms=%.4f\n", ms[ms.size() / 2]);
    std::printf("particles500_min_live_particles=%zu\n", minCount);
    std::printf("particles500_draw_calls=%d\n", painter.frameStats().drawCalls);

    // Started before construction, so the figure includes creating the system.
    const auto t = Clock::now();
    auto ahead = std::make_shared<ParticleSystem>(c, dot);
    ahead->start();
    ahead->advanceTime(7.0);
    std::printf("particles500_run_ahead_7s_ms=%.3f\n",
                std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    return 0;
}
