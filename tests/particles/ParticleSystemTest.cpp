// The particle system as a display object: one draw call, never touched, harmless when broken.
#include "engine/particles/ParticleSystem.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Log.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Keeps a copy of every batch handed to the backend hook, so a test can examine the vertices and
// blend modes once the frame is over.
class RecordingPainter : public NullPainter {
public:
    std::vector<std::vector<Vertex>> batches;
    std::vector<BlendMode> blends;
    int frame(DisplayObject& root) {
        // Cleared first, so the lists describe the latest frame only and one painter can serve
        // several frames.
        batches.clear();
        blends.clear();
        beginFrame(1000, 1000);
        renderTree(root, Rectangle(0, 0, 1000, 1000), PixelRect{0, 0, 1000, 1000});
        endFrame();
        return frameStats().drawCalls;
    }

protected:
    int backendDraw(const BatchState& s, const Vertex* v, size_t quads) override {
        // Each quad has four vertices; copying them lets the test read them after this call
        // returns.
        batches.emplace_back(v, v + quads * 4);
        blends.push_back(s.blendMode);
        return 0;
    }
};

// Particles live 2 s and fade from opaque to transparent. The emission rate follows from count and
// lifespan: 50 particles over 2 s make 25 a second.
particles::ParticleConfig burst(int count) {
    particles::ParticleConfig c;
    c.maxParticles = count;
    c.lifespan = 2;
    c.speed = 50;
    c.angleVariance = 3.14159f;
    c.startSize = 16;
    c.endSize = 4;
    c.startColor = {1, 1, 1, 1};
    c.endColor = {1, 1, 1, 0};
    c.blendSource = 770;
    c.blendDestination = 1; // additive, as glows are
    return c;
}

} // namespace

TEST(ParticleSystem, FiveHundredParticlesDrawInOneCallAndTakeNoTouches) {
    auto sheet = Texture::fromColor(64, 64, 0xFFFFFFFF);
    // On the 64 × 64 sheet this region spans u from 32/64 = 0.5 to 48/64 = 0.75 and v from 0 to
    // 16/64 = 0.25, the limits checked below.
    auto dot = Texture::fromTexture(sheet, Rectangle(32, 0, 16, 16));
    auto root = std::make_shared<Sprite>();
    auto ps = std::make_shared<ParticleSystem>(burst(500), dot);
    auto n = std::make_shared<int>(0);
    // A repeatable sequence 0/101, 1/101 … 100/101 that stays below 1 and then starts over. The
    // counter is shared, so copies of the lambda continue the same sequence.
    ps->emitter().setRandomSource([n] { return static_cast<float>((*n)++ % 101) / 101.0f; });
    ps->setPosition(500, 500);
    root->addChild(ps);
    ps->start();
    // Longer than the 2 s lifespan, so the system has had time to fill up to its maximum of 500.
    ps->advanceTime(3.0);
    ASSERT_EQ(ps->numParticles(), 500u);

    RecordingPainter painter;
    EXPECT_EQ(painter.frame(*root), 1);
    // 500 particles × 4 vertices.
    EXPECT_EQ(painter.frameStats().vertices, 2000);
    EXPECT_EQ(painter.blends.at(0), BlendMode::Add);
    // Texture coordinates stay inside the dot's region of the sheet.
    for (const Vertex& v : painter.batches.at(0)) {
        EXPECT_GE(v.u, 0.5f - 1e-6f);
        EXPECT_LE(v.u, 0.75f + 1e-6f);
        EXPECT_LE(v.v, 0.25f + 1e-6f);
    }
    // Switched on explicitly, so that the missed hit below cannot be put down to the touchable
    // flag.
    ps->setTouchable(true);
    EXPECT_EQ(root->hitTest({500, 500}), nullptr);
    const Rectangle b = ps->getBounds(root.get());
    EXPECT_GT(b.width, 50);
    EXPECT_TRUE(b.contains(500, 500));
}

TEST(ParticleSystem, MalformedPexGivesAnEmptyHarmlessSystem) {
    std::vector<std::string> lines;
    setLogToStderr(false);
    const int sink = addLogSink([&](const std::string& l) { lines.push_back(l); });
    auto ps = ParticleSystem::fromPex("<particleEmitterConfig><broken", Texture::fromColor(8, 8, 0xFFFFFFFF));
    // The sink refers to the local vector, so it has to go before the test can return; the
    // assertion below may do that early.
    removeLogSink(sink);
    setLogToStderr(true);
    ASSERT_TRUE(ps);
    EXPECT_EQ(lines.size(), 1u);
    ps->start();
    ps->advanceTime(7.0);
    EXPECT_EQ(ps->numParticles(), 0u);
    RecordingPainter painter;
    EXPECT_EQ(painter.frame(*ps), 0);
    // No texture at all is harmless too.
    auto bare = std::make_shared<ParticleSystem>(burst(10), nullptr);
    // The configuration is a valid one here, so the absent texture is the only thing wrong.
    bare->start();
    bare->advanceTime(1);
    EXPECT_EQ(painter.frame(*bare), 0);
}

TEST(ParticleSystem, NumbersOutOfRangeNeverReachACast) {
    using engine::particles::ParticleConfig;
    ParticleConfig c;
    setLogToStderr(false);
    // A count beyond int's range (the shared fuzzer find), negative or beyond any file: refused.
    for (const char* count : {"1e20", "-1", "100001", "3e9"}) {
        // 1e20 and 3e9 exceed the largest 32-bit int, 2147483647; 100001 would fit, yet must be
        // refused too.
        EXPECT_FALSE(ParticleConfig::parse(
            std::string("<particleEmitterConfig><maxParticles value='") + count + "'/></particleEmitterConfig>", c))
            << count;
    }
    // Blend factors that are no GL constant, and colours that are no number, fall back.
    ASSERT_TRUE(
        ParticleConfig::parse("<particleEmitterConfig><maxParticles value='50'/><blendFuncSource value='-1'/>"
                              "<blendFuncDestination value='1e30'/><startColor red='inf' green='0.5' blue='nan' "
                              "alpha='1'/></particleEmitterConfig>",
                              c));
    setLogToStderr(true);
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_EQ(c.blendSource, 1u);
    EXPECT_EQ(c.blendDestination, 0x303u);
    // The fallback works per channel: red and blue take the default while green keeps its parsed
    // 0.5.
    EXPECT_EQ(c.startColor.r, ParticleConfig{}.startColor.r);
    EXPECT_EQ(c.startColor.g, 0.5f);
    EXPECT_EQ(c.startColor.b, ParticleConfig{}.startColor.b);
}

TEST(ParticleSystem, FadesWithItsParticlesAndStopsCleanly) {
    auto ps = std::make_shared<ParticleSystem>(burst(20), Texture::fromColor(8, 8, 0xFFFFFFFF));
    ps->emitter().setRandomSource([] { return 0.5f; });
    ps->start(0.5);
    ps->advanceTime(1.5); // born in the first half second, 1 to 1.5 s old now: alpha 0.5…0.25
    RecordingPainter painter;
    ASSERT_EQ(painter.frame(*ps), 1);
    for (const Vertex& v : painter.batches[0]) {
        // Alpha 0.5 to 0.25 is 127.5 to 63.75 in bytes; the bounds leave a little room for
        // rounding and step size.
        EXPECT_LE(v.a, 128);
        EXPECT_GE(v.a, 62);
    }
    // The particles still have at least half a second to live, so a count of zero shows that this
    // call removes them at once.
    ps->stop(true);
    EXPECT_EQ(ps->numParticles(), 0u);
    EXPECT_EQ(painter.frame(*ps), 0);
}

TEST(ParticleSystem, RunsOnAClockWithoutBeingKeptAliveByIt) {
    Juggler clock;
    auto ps = std::make_shared<ParticleSystem>(burst(50), Texture::fromColor(8, 8, 0xFFFFFFFF));
    // Handed over as a weak pointer, which leaves the test as the only owner.
    clock.add(std::weak_ptr<Animatable>(ps));
    ps->start();
    clock.advanceTime(0.5);
    // 25 a second × 0.5 s = 12.5, hence the tolerance of one.
    EXPECT_NEAR(static_cast<double>(ps->numParticles()), 12, 1); // 25 a second
    std::weak_ptr<ParticleSystem> gone = ps;
    ps.reset();
    EXPECT_TRUE(gone.expired());
    clock.advanceTime(0.5); // the clock lets go of a system that is gone
}
