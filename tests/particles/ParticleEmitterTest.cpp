// The particle simulation: .pex parsing, emission counts and lifetimes with a fixed random source,
// running ahead in large steps, both emitter kinds.
#include "engine/particles/ParticleEmitter.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleQuads.h"
#include "engine/runtime/Random.h"

#include "Snowfall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace engine::particles;

namespace {

// A complete gravity emitter as the designer tool writes it, with angles in degrees. 200 particles
// over 8 s make 25 a second, and lives range from 6 to 10 s; the tests below count on these
// numbers.
const char* SNOW_PEX = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="particle.png"/>
  <sourcePosition x="300.00" y="-20.00"/>
  <sourcePositionVariance x="250.00" y="0.00"/>
  <speed value="40.00"/>
  <speedVariance value="10.00"/>
  <particleLifeSpan value="8.0000"/>
  <particleLifespanVariance value="2.0000"/>
  <angle value="90.00"/>
  <angleVariance value="10.00"/>
  <gravity x="5.00" y="20.00"/>
  <radialAcceleration value="0.00"/>
  <tangentialAcceleration value="0.00"/>
  <radialAccelVariance value="0.00"/>
  <tangentialAccelVariance value="0.00"/>
  <startColor red="1.00" green="1.00" blue="1.00" alpha="0.90"/>
  <startColorVariance red="0.00" green="0.00" blue="0.00" alpha="0.10"/>
  <finishColor red="1.00" green="1.00" blue="1.00" alpha="0.20"/>
  <finishColorVariance red="0.00" green="0.00" blue="0.00" alpha="0.00"/>
  <maxParticles value="200"/>
  <startParticleSize value="12.00"/>
  <startParticleSizeVariance value="6.00"/>
  <finishParticleSize value="8.00"/>
  <FinishParticleSizeVariance value="2.00"/>
  <duration value="-1.00"/>
  <emitterType value="0"/>
  <maxRadius value="100.00"/>
  <maxRadiusVariance value="0.00"/>
  <minRadius value="0.00"/>
  <rotatePerSecond value="0.00"/>
  <rotatePerSecondVariance value="0.00"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
  <rotationStart value="0.00"/>
  <rotationStartVariance value="180.00"/>
  <rotationEnd value="90.00"/>
  <rotationEndVariance value="0.00"/>
</particleEmitterConfig>)";

// A repeating sequence: deterministic, and covers [0, 1) evenly.
RandomSource fixedRandom() {
    // The counter is shared, so copies of the returned function continue one sequence instead of
    // each starting over. A new call to fixedRandom begins again at 0, which lets two emitters
    // receive the same numbers.
    auto i = std::make_shared<int>(0);
    return [i] { return static_cast<float>((*i)++ % 97) / 97.0f; };
}

// A config with constant size and the rate maxParticles / life. Everything else keeps the defaults
// of ParticleConfig, and tests set only what they are about.
ParticleConfig plain(int maxParticles, float life) {
    ParticleConfig c;
    c.maxParticles = maxParticles;
    c.lifespan = life;
    c.startSize = c.endSize = 10;
    return c;
}

// Collects log lines during its lifetime and keeps expected errors out of the test output. The
// sink holds a pointer to this object, so the destructor has to remove it before lines is gone.
struct LogCapture {
    std::vector<std::string> lines;
    int id;
    LogCapture() {
        engine::setLogToStderr(false);
        id = engine::addLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() {
        engine::removeLogSink(id);
        engine::setLogToStderr(true);
    }
};

} // namespace

TEST(ParticleConfig, ReadsEveryPropertyOfAPexFile) {
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::parse(SNOW_PEX, c));
    EXPECT_EQ(c.emitterType, EmitterType::Gravity);
    EXPECT_EQ(c.maxParticles, 200);
    EXPECT_FLOAT_EQ(c.lifespan, 8);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 2);
    EXPECT_FLOAT_EQ(c.emitterX, 300);
    EXPECT_FLOAT_EQ(c.emitterY, -20);
    EXPECT_FLOAT_EQ(c.emitterXVariance, 250);
    // The file gives 90 degrees, the config holds radians.
    EXPECT_FLOAT_EQ(c.angle, std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(c.gravityX, 5);
    EXPECT_FLOAT_EQ(c.gravityY, 20);
    EXPECT_FLOAT_EQ(c.startColor.a, 0.9f);
    EXPECT_FLOAT_EQ(c.startColorVariance.a, 0.1f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0.2f);
    EXPECT_FLOAT_EQ(c.endSizeVariance, 2); // written with a capital F by the designer tool
    EXPECT_FLOAT_EQ(c.startRotationVariance, std::numbers::pi_v<float>);
    EXPECT_EQ(c.blendSource, 770u);
    EXPECT_EQ(c.blendDestination, 1u);
    EXPECT_EQ(c.textureName, "particle.png");
    // 200 particles / 8 s of life.
    EXPECT_FLOAT_EQ(c.emissionRate(), 25);
}

TEST(ParticleConfig, MalformedFilesLogOneLineAndGiveAnEmptyEmitter) {
    const char* bad[] = {"", "<particleEmitterConfig><maxParticles value='5'>", "<somethingElse/>",
                         "<particleEmitterConfig/>",
                         "<particleEmitterConfig><maxParticles value='-4'/></particleEmitterConfig>"};
    for (const char* xml : bad) {
        LogCapture log;
        ParticleConfig c;
        // A value that parse has to clear. If it survived the failure, the emitter below would
        // have room for 99 particles and could emit.
        c.maxParticles = 99;
        EXPECT_FALSE(ParticleConfig::parse(xml, c)) << xml;
        // Exactly one line: a bad file must neither fail silently nor flood the log.
        EXPECT_EQ(log.lines.size(), 1u) << xml;
        ParticleEmitter e(c);
        e.start();
        e.advanceTime(5);
        EXPECT_EQ(e.numParticles(), 0u) << xml;
    }
}

TEST(ParticleEmitter, EmitsAtMaxOverLifespanAndParticlesDieAtTheirLifetime) {
    ParticleEmitter e(plain(100, 2.0f)); // 50 per second
    e.setRandomSource(fixedRandom());
    e.start();
    for (int i = 0; i < 30; ++i) e.advanceTime(1.0 / 60); // half a second
    // 50 a second for half a second makes 25. One more or less is allowed, because the sum of many
    // 1/60 steps may fall just short of or past a birth.
    EXPECT_NEAR(static_cast<double>(e.numParticles()), 25, 1);
    for (const Particle& p : e.particles()) {
        EXPECT_FLOAT_EQ(p.totalTime, 2.0f);
        EXPECT_LT(p.currentTime, p.totalTime);
    }
    // Full after one lifespan, and it stays at the cap: births replace deaths.
    for (int i = 0; i < 150; ++i) e.advanceTime(1.0 / 60);
    EXPECT_NEAR(static_cast<double>(e.numParticles()), 100, 1);
    // The new limit is below the number alive. The 3 s step outlasts every particle's 2 s, so what
    // is left was born under the new limit.
    e.setCapacity(40);
    e.advanceTime(3);
    EXPECT_LE(e.numParticles(), 40u);

    // After stop no particle is born, and the last ones die within one lifespan.
    e.stop();
    EXPECT_FALSE(e.isEmitting());
    // One second after the stop, the particles born in the last second before it are still alive.
    e.advanceTime(1.0);
    EXPECT_GT(e.numParticles(), 0u);
    // Together 2.01 s since the stop, just over the lifespan of 2 s, so even the youngest must be
    // gone.
    e.advanceTime(1.01);
    EXPECT_EQ(e.numParticles(), 0u);
}

TEST(ParticleEmitter, DurationEndsEmission) {
    ParticleEmitter e(plain(10, 1.0f)); // 10 per second
    e.setRandomSource(fixedRandom());
    e.start(0.5);
    e.advanceTime(0.25);
    // 0.25 is exact in binary, so the two steps add up to precisely the duration of 0.5 s.
    e.advanceTime(0.25);
    EXPECT_FALSE(e.isEmitting());
    EXPECT_NEAR(static_cast<double>(e.numParticles()), 5, 1);
    // The count has to hold: emission is over, and at 1 s of age at most the very first particle
    // reaches its end.
    e.advanceTime(0.5);
    EXPECT_NEAR(static_cast<double>(e.numParticles()), 5, 1);
}

TEST(ParticleEmitter, RunningAheadInOneCallMatchesRunningFrameByFrame) {
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::parse(SNOW_PEX, c));
    // Both emitters get the same config and their own copy of the same number sequence, so any
    // difference comes from the step size alone.
    ParticleEmitter ahead(c), framed(c);
    ahead.setRandomSource(fixedRandom());
    framed.setRandomSource(fixedRandom());
    ahead.start();
    framed.start();
    ahead.advanceTime(7.0);
    // 210 steps of 1/30 s are the same 7 s.
    for (int i = 0; i < 210; ++i) framed.advanceTime(1.0 / 30);
    // Needed before the loop below, which pairs particles by index and would run past the end of
    // the shorter list.
    ASSERT_EQ(ahead.numParticles(), framed.numParticles());
    // 25 a second for 7 s, less the few short-lived ones (6 s at the least) born in the first second.
    EXPECT_LE(ahead.numParticles(), 176u);
    EXPECT_GE(ahead.numParticles(), 160u);
    for (std::size_t i = 0; i < ahead.numParticles(); ++i) {
        EXPECT_NEAR(ahead.particles()[i].y, framed.particles()[i].y, 0.05f);
    }
    // The snow is spread across the whole width and down the panel, not bunched at the emitter.
    float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Particle& p : ahead.particles()) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_LT(minX, 100);
    EXPECT_GT(maxX, 500);
    EXPECT_GT(maxY, 300);
}

TEST(ParticleEmitter, GravityMotionSizeColourAndSpinFollowTheirLaws) {
    ParticleConfig c = plain(1, 10.0f);
    c.speed = 100;
    c.angle = 0; // to the right
    c.gravityY = 50;
    c.startSize = 20;
    c.endSize = 10;
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0, 0, 1, 0};
    c.endRotation = 10;
    ParticleEmitter e(c);
    e.setRandomSource([] { return 0.5f; }); // variance factor 0: every value exact
    e.setEmitterPosition(100, 200);
    e.start();
    // A tiny first step gives birth to the particle with almost no age, so the next step brings it
    // to 2 s of its 10 and every expected value below is one fifth of the way from start to end.
    e.advanceTime(1e-4); // born
    ASSERT_EQ(e.numParticles(), 1u);
    e.advanceTime(2.0 - 1e-4);
    const Particle& p = e.particles()[0];
    EXPECT_NEAR(p.x, 100 + 100 * 2, 0.5f);
    EXPECT_NEAR(p.y, 200 + 0.5f * 50 * 4, 2.0f); // ½ g t², within the step's Euler error
    // 20 - (20 - 10) * 0.2.
    EXPECT_NEAR(p.size, 18, 0.01f);
    EXPECT_NEAR(p.color.r, 0.8f, 0.001f);
    EXPECT_NEAR(p.color.b, 0.2f, 0.001f);
    EXPECT_NEAR(p.color.a, 0.8f, 0.001f);
    // From the default start rotation to 10 radians, one fifth of the way.
    EXPECT_NEAR(p.rotation, 2.0f, 0.001f);
}

TEST(ParticleEmitter, RadialEmittersCircleTheMovingEmitter) {
    ParticleConfig c = plain(1, 10.0f);
    c.emitterType = EmitterType::Radial;
    c.maxRadius = 100;
    c.minRadius = 0;
    c.rotatePerSecond = std::numbers::pi_v<float> / 2; // a quarter turn per second
    ParticleEmitter e(c);
    e.setRandomSource([] { return 0.5f; });
    e.start();
    e.advanceTime(1e-5);
    // Stopped right after the birth, so the next step moves this one particle and cannot add
    // another.
    e.stop();
    e.setEmitterPosition(50, 50); // the circle follows the emitter
    e.advanceTime(1.0 - 1e-5);
    ASSERT_EQ(e.numParticles(), 1u);
    const Particle& p = e.particles()[0];
    // After 1 s of 10: radius 90, angle 0 + π/2 → straight above the emitter.
    EXPECT_NEAR(p.x, 50, 0.05f);
    EXPECT_NEAR(p.y, 50 - 90, 0.05f);
}

TEST(ParticleEmitter, SpreadAndMovedEmitterPlaceNewParticles) {
    ParticleEmitter e(plain(500, 1.0f));
    e.setRandomSource(fixedRandom());
    e.setEmitterPosition(400, 10);
    // The spread goes to both sides: 400 - 300 to 400 + 300, so from 100 to 700.
    e.setSpread(300, 0);
    e.start();
    e.advanceTime(0.5);
    float minX = 1e9f, maxX = -1e9f;
    for (const Particle& p : e.particles()) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        // No speed or gravity is set, so particles stay where they were born and their positions
        // show the spread itself.
        EXPECT_FLOAT_EQ(p.y, 10);
    }
    EXPECT_GE(minX, 100);
    EXPECT_LE(maxX, 700);
    // The number sequence covers its range evenly, so some births must come within 20 pixels of
    // either end.
    EXPECT_LT(minX, 120);
    EXPECT_GT(maxX, 680);
}

TEST(ParticleQuads, CornersFollowSizeAspectRotationAndClampedColour) {
    Particle p;
    p.x = 10;
    p.y = 20;
    p.size = 8;
    p.color = {1.5f, 0.5f, -0.2f, 0.25f};
    std::vector<ParticleVertex> v;
    buildParticleQuads({p}, 32, 16, v); // a texture twice as wide as high
    ASSERT_EQ(v.size(), 4u);
    // The size is the width, and the height follows the texture: 8 * 16 / 32 = 4. Around (10, 20)
    // that spans 6 to 14 and 18 to 22, with corner 0 at the top left and corner 3 at the bottom
    // right.
    EXPECT_FLOAT_EQ(v[0].x, 6);
    EXPECT_FLOAT_EQ(v[0].y, 18);
    EXPECT_FLOAT_EQ(v[3].x, 14);
    EXPECT_FLOAT_EQ(v[3].y, 22);
    // Colours outside 0 to 1 are cut to that range: 1.5 becomes 1 and -0.2 becomes 0.
    EXPECT_FLOAT_EQ(v[0].r, 1);
    EXPECT_FLOAT_EQ(v[0].b, 0);
    EXPECT_FLOAT_EQ(v[0].a, 0.25f);

    p.rotation = std::numbers::pi_v<float> / 2; // a quarter turn clockwise on screen (y down)
    // The same vector is passed again, so the call has to replace the old corners; if it appended,
    // v[0] would still be the unrotated one.
    buildParticleQuads({p}, 32, 16, v);
    // The top-left corner (-4, -2) turns to (2, -4).
    EXPECT_NEAR(v[0].x, 12, 1e-4f);
    EXPECT_NEAR(v[0].y, 16, 1e-4f);
    // The opposite corner (4, 2) turns to (-2, 4).
    EXPECT_NEAR(v[3].x, 8, 1e-4f);
    EXPECT_NEAR(v[3].y, 24, 1e-4f);
}

TEST(Snowfall, RunAheadSevenSecondsItFillsThePanelFromTheTop) {
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::parse(snowfallPex(), c));
    ParticleEmitter snow(c);
    snow.setRandomSource(fixedRandom());
    const float panelWidth = 728;
    // Centred above the panel, with a spread of half its width, so flakes start anywhere from 0 to
    // 728 and enter from beyond the top edge.
    snow.setEmitterPosition(panelWidth * 0.5f, -24);
    snow.setSpread(panelWidth * 0.5f, 0);
    snow.start();
    snow.advanceTime(7.0);
    ASSERT_GT(snow.numParticles(), 60u);
    int upper = 0, lower = 0;
    for (const Particle& p : snow.particles()) {
        EXPECT_GT(p.velocityY, 0) << "every flake falls";
        // Flakes may drift sideways, but no more than 60 pixels past either side.
        EXPECT_GT(p.x, -60);
        EXPECT_LT(p.x, panelWidth + 60);
        (p.y < 250 ? upper : lower)++;
    }
    // Flakes from the top edge down past the middle: the panel is already snowing, not starting to.
    EXPECT_GT(upper, 10);
    EXPECT_GT(lower, 10);
    float deepest = 0;
    for (const Particle& p : snow.particles()) deepest = std::max(deepest, p.y);
    EXPECT_GT(deepest, 450);
}

TEST(ParticleEmitter, SeedingTheGamesRandomSourceRepeatsARunExactly) {
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::parse(SNOW_PEX, c));
    // Seeds before the emitter is created, so that all the random numbers it draws come from the
    // new sequence. The x positions stand for the whole run, since they depend on the numbers
    // drawn at birth.
    auto run = [&](std::uint64_t seed) {
        engine::seedRandom(seed);
        ParticleEmitter e(c); // the default source: the game's ordinary random numbers
        e.start();
        e.advanceTime(3.0);
        std::vector<float> xs;
        for (const Particle& p : e.particles()) xs.push_back(p.x);
        return xs;
    };
    const auto a = run(42), b = run(42), other = run(43);
    // Without particles the two runs would be equal for no good reason.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Shows that the seed really reaches the emitter: a fixed built-in sequence would pass the
    // comparison above but fail here.
    EXPECT_NE(a, other);
}
