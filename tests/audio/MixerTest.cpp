#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/Sound.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

using engine::Mixer;
using engine::NullAudioBackend;
using engine::Sound;

namespace {

std::shared_ptr<Sound> constant(const char* name, float left, float right, long frames, int rate = 44100) {
    std::vector<float> data(static_cast<std::size_t>(frames) * 2);
    for (long i = 0; i < frames; ++i) {
        data[i * 2] = left;
        data[i * 2 + 1] = right;
    }
    return Sound::fromFrames(name, std::move(data), rate);
}

// One step of a 16-bit sample.
constexpr float LSB = 1.0f / 32768.0f;

// A ramp 0, 1, 2, … steps in both channels, to check where playback reads from.
std::shared_ptr<Sound> ramp(long frames, int rate = 44100) {
    std::vector<float> data(static_cast<std::size_t>(frames) * 2);
    for (long i = 0; i < frames; ++i) data[i * 2] = data[i * 2 + 1] = static_cast<float>(i % 32768) * LSB;
    return Sound::fromFrames("ramp", std::move(data), rate);
}

struct NullMixer {
    NullAudioBackend* backend;
    Mixer mixer;
    NullMixer() : NullMixer(new NullAudioBackend(44100, true)) {}
    explicit NullMixer(NullAudioBackend* b) : backend(b), mixer(std::unique_ptr<NullAudioBackend>(b)) {}
    const std::vector<float>& out() const { return backend->recorded(); }
};

} // namespace

TEST(Mixer, PositionFollowsTheGameClockAndTheEndIsReportedOnceOnUpdate) {
    NullMixer m;
    auto s = constant("snd_one", 0.25f, 0.25f, 44100); // one second
    auto ch = m.mixer.play(s, 0, 1.0);
    ASSERT_NE(ch, nullptr);
    int ends = 0;
    ch->setOnEnd([&] { ++ends; });
    for (int i = 0; i < 30; ++i) m.mixer.update(1.0 / 60);
    EXPECT_NEAR(ch->position(), 500.0, 0.05);
    EXPECT_TRUE(ch->isPlaying());
    for (int i = 0; i < 29; ++i) m.mixer.update(1.0 / 60);
    EXPECT_EQ(ends, 0);
    m.mixer.update(1.0 / 60);
    m.mixer.update(1.0 / 60);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_NEAR(ch->position(), 1000.0, 1e-9);
    EXPECT_EQ(m.mixer.channelCount(), 0u);
    m.mixer.update(1.0 / 60);
    EXPECT_EQ(ends, 1);
    // The sound itself was heard at its level, then silence.
    EXPECT_FLOAT_EQ(m.out()[2 * 1000], 0.25f);
    EXPECT_FLOAT_EQ(m.out()[2 * 44100 + 10], 0.0f);
}

TEST(Mixer, StartOffsetStopAndRelevelling) {
    NullMixer m;
    auto r = ramp(44100);
    auto ch = m.mixer.play(r, 200.0, 1.0); // 200 ms = frame 8820
    m.backend->clearRecorded();
    m.mixer.update(10.0 / 44100);
    EXPECT_FLOAT_EQ(m.out()[0], 8820 * LSB);
    EXPECT_NEAR(ch->position(), 200.0 + 10 * 1000.0 / 44100, 1e-9);

    // A stopped channel never calls back, and falls silent within a few milliseconds, without a
    // click: the level slides down to 0 over its last frames.
    bool called = false;
    ch->setOnEnd([&] { called = true; });
    ch->stop();
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_EQ(m.mixer.channelCount(), 0u);
    m.backend->clearRecorded();
    m.mixer.update(1.0);
    EXPECT_FALSE(called);
    const float first = m.out()[0], mid = m.out()[2 * 128];
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(mid, first);
    EXPECT_GT(mid, 0.0f);
    for (std::size_t i = 2 * 256; i < m.out().size(); ++i) ASSERT_EQ(m.out()[i], 0.0f) << i;
    // …and the mixer lets go of it: nothing keeps a stopped sound alive.
    std::weak_ptr<Sound> released;
    {
        auto tmp = constant("tmp", 0.1f, 0.1f, 44100);
        released = tmp;
        m.mixer.play(tmp)->stop();
    }
    m.mixer.update(0.01);
    EXPECT_TRUE(released.expired());

    // Re-levelling ramps over one block to the new level, then holds it.
    auto c = m.mixer.play(constant("c", 0.5f, 0.5f, 44100));
    m.mixer.update(512.0 / 44100);
    c->setVolume(0.5);
    m.backend->clearRecorded();
    m.mixer.update(512.0 / 44100);
    m.mixer.update(512.0 / 44100);
    EXPECT_GT(m.out()[2 * 100], 0.25f);
    EXPECT_LT(m.out()[2 * 100], 0.5f);
    EXPECT_FLOAT_EQ(m.out()[2 * 600], 0.25f);

    // Starting at or past the end ends at the next update.
    bool ended = false;
    auto late = m.mixer.play(r, 5000.0);
    late->setOnEnd([&] { ended = true; });
    m.mixer.update(0.0);
    EXPECT_TRUE(ended);
}

TEST(Mixer, ChannelsSumAndLoudMixesAreLimitedBelowFullScale) {
    NullMixer m;
    m.mixer.play(constant("a", 0.3f, -0.3f, 4410), 0, 1.0);
    m.mixer.play(constant("b", 0.2f, -0.1f, 4410), 0, 1.0);
    m.mixer.update(0.01);
    EXPECT_NEAR(m.out()[0], 0.5f, 2 * LSB);
    EXPECT_NEAR(m.out()[1], -0.4f, 2 * LSB);

    m.mixer.stopAll();
    m.backend->clearRecorded();
    // Level 4 (legal) on a loud sound: far beyond the range, held at the limiter's threshold with
    // its sign, never wrapped and never at full scale.
    m.mixer.play(constant("loud", 0.9f, -0.9f, 4410), 0, 4.0);
    m.mixer.play(constant("loud2", 0.9f, -0.9f, 4410), 0, 4.0);
    m.mixer.update(0.01);
    for (std::size_t i = 0; i < m.out().size(); i += 2) {
        ASSERT_NEAR(m.out()[i], Mixer::LIMIT, 1e-6) << i;
        ASSERT_NEAR(m.out()[i + 1], -Mixer::LIMIT, 1e-6) << i;
    }

    // Once the loud mix is over the limiter lets go, slowly: a tenth of a second later it still
    // holds a quiet sound down; two seconds later that sound passes untouched.
    m.mixer.stopAll();
    auto quiet = constant("quiet", 0.5f, 0.5f, 44100 * 3);
    m.mixer.play(quiet);
    m.backend->clearRecorded();
    m.mixer.update(0.1);
    EXPECT_LT(m.out()[2 * 4400 - 2], 0.45f);
    EXPECT_GT(m.out()[2 * 4400 - 2], m.out()[0]);
    m.mixer.update(2.0);
    EXPECT_EQ(m.mixer.limiterGain(), 1.0f);
    m.backend->clearRecorded();
    m.mixer.update(0.01);
    EXPECT_EQ(m.out()[0], 0.5f);

    // Pan moves a centred sound to one side.
    m.mixer.stopAll();
    m.backend->clearRecorded();
    auto p = m.mixer.play(constant("p", 0.5f, 0.5f, 4410), 0, 1.0, -1.0);
    m.mixer.update(0.001);
    EXPECT_FLOAT_EQ(m.out()[0], 0.5f);
    EXPECT_FLOAT_EQ(m.out()[1], 0.0f);
    EXPECT_DOUBLE_EQ(p->pan(), -1.0);
}

TEST(Mixer, SoundsAtAnotherRateAreResampledAndKeepTheirTiming) {
    NullMixer m;
    auto r = ramp(22050, 22050); // one second at half the output rate
    bool ended = false;
    auto ch = m.mixer.play(r);
    ch->setOnEnd([&] { ended = true; });
    m.mixer.update(0.5);
    EXPECT_NEAR(ch->position(), 500.0, 0.1);
    // Every second output frame lies halfway between two source frames.
    const auto& out = m.out();
    EXPECT_FLOAT_EQ(out[2 * 2000], 1000 * LSB);
    EXPECT_FLOAT_EQ(out[2 * 2001], 1000.5f * LSB);
    m.mixer.update(0.51);
    EXPECT_TRUE(ended);
}

TEST(Mixer, GeneratedSoundsAreFedInBlocksAheadAndEndAfterAShortBlock) {
    NullMixer m;
    std::vector<std::int64_t> positions;
    int blocks = 0;
    auto gen = Sound::generated("dyn", [&](engine::SampleDataRequest& req) {
        positions.push_back(req.position);
        const int frames = ++blocks < 6 ? Sound::BLOCK_FRAMES : 100; // the sixth block is short
        for (int i = 0; i < frames; ++i) req.write(0.1f * blocks, -0.1f * blocks);
    });
    bool ended = false;
    auto ch = m.mixer.play(gen);
    ch->setOnEnd([&] { ended = true; });
    EXPECT_EQ(blocks, 4); // ready before the device asks for anything
    EXPECT_EQ(positions[1], Sound::BLOCK_FRAMES);
    m.mixer.update(Sound::BLOCK_FRAMES / 44100.0);
    EXPECT_FLOAT_EQ(m.out()[0], 0.1f);
    EXPECT_FLOAT_EQ(m.out()[2 * (Sound::BLOCK_FRAMES - 1) + 1], -0.1f);
    for (int i = 0; i < 6 && !ended; ++i) m.mixer.update(Sound::BLOCK_FRAMES / 44100.0);
    EXPECT_TRUE(ended);
    EXPECT_EQ(blocks, 6); // nothing asked for after the short block
    EXPECT_FLOAT_EQ(m.out()[2 * (5 * Sound::BLOCK_FRAMES + 99)], 0.6f);
    EXPECT_NEAR(ch->position(), (5.0 * Sound::BLOCK_FRAMES + 100) * 1000.0 / 44100, 1e-9);
    EXPECT_EQ(m.mixer.starvedFrames(), 0);
}

TEST(Mixer, NoOutputGivesNoChannels) {
    struct NoDevice : engine::AudioBackend {
        int open(Mixer&) override { return 0; }
        void close() override {}
        const char* name() const override { return "none"; }
    };
    audiotest::LogCapture log;
    Mixer mixer(std::make_unique<NoDevice>());
    EXPECT_FALSE(mixer.hasOutput());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(mixer.play(constant("x", 0.1f, 0.1f, 100)), nullptr);
    mixer.update(0.1);
}

TEST(Mixer, CallbacksMayPlayAndStopFromInsideTheEndNotification) {
    NullMixer m;
    auto s = constant("loop", 0.1f, 0.1f, 441); // 10 ms
    int passes = 0;
    std::function<void()> again;
    std::shared_ptr<engine::SoundChannel> current;
    again = [&] {
        if (++passes < 5) {
            current = m.mixer.play(s);
            current->setOnEnd(again);
        }
    };
    current = m.mixer.play(s);
    current->setOnEnd(again);
    for (int i = 0; i < 10; ++i) m.mixer.update(0.011);
    EXPECT_EQ(passes, 5);
    EXPECT_EQ(m.mixer.channelCount(), 0u);
}

TEST(SdlAudioBackend, OpensADeviceOrTheDummyAndFeedsGeneratedSoundWithoutStarving) {
    // ctest sets SDL_AUDIODRIVER=dummy; a desktop run may use its real device instead.
    if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    audiotest::LogCapture log;
    Mixer mixer(std::make_unique<engine::SdlAudioBackend>());
    ASSERT_TRUE(mixer.hasOutput()) << (log.lines.empty() ? "" : log.lines.back());
    EXPECT_GT(mixer.sampleRate(), 0);

    long produced = 0;
    auto gen = Sound::generated("tone", [&](engine::SampleDataRequest& req) {
        for (int i = 0; i < Sound::BLOCK_FRAMES; ++i) req.write(0.01f, 0.01f);
        produced += Sound::BLOCK_FRAMES;
    });
    auto decoded = mixer.play(constant("c", 0.1f, 0.1f, mixer.sampleRate() * 10, mixer.sampleRate()));
    auto ch = mixer.play(gen);
    ASSERT_NE(ch, nullptr);
    // Frames of 16 ms, one of them stalling for 120 ms, as a loading frame might. A busy machine
    // stretches every gap, so the longest one is measured.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double longestGapMs = 0;
    auto last = start;
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(i == 20 ? 120 : 16));
        const auto now = Clock::now();
        longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
        mixer.update(0.016);
        last = Clock::now();
    }
    const double elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // After each update the generated sound has its blocks ahead; the device cannot pull faster than
    // real time, so a gap shorter than that lead, less the device's own block, never starves it. The
    // 120 ms stall is well inside; only a machine that held this thread back far longer may starve it.
    const double leadMs = 1000.0 * (engine::Sound::BLOCK_FRAMES * engine::MixerOptions{}.generatedBlocksAhead - 1024) /
                          mixer.sampleRate();
    ASSERT_GT(leadMs, 120.0);
    if (longestGapMs < leadMs) {
        EXPECT_EQ(mixer.starvedFrames(), 0) << "longest gap between frames " << longestGapMs << " ms";
    } else {
        std::cout << "[ NOTE ] this thread was held back " << longestGapMs << " ms, past the " << leadMs
                  << " ms lead: starvation is not judged\n";
    }
    EXPECT_GT(ch->position(), 0.0);
    // The device pulls in real time: the decoded channel has moved about as far as the wall clock.
    EXPECT_GT(decoded->position(), elapsedMs * 0.5);
    EXPECT_LT(decoded->position(), elapsedMs * 1.5 + 100);
    EXPECT_GE(produced, static_cast<long>(ch->position() * mixer.sampleRate() / 1000));
}

TEST(SdlAudioBackend, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen) {
    const char* previous = SDL_getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    SDL_setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    {
        audiotest::LogCapture log;
        auto* backend = new engine::SdlAudioBackend();
        Mixer mixer{std::unique_ptr<engine::SdlAudioBackend>(backend)};
        EXPECT_TRUE(mixer.hasOutput());
        EXPECT_TRUE(backend->isDummy());
        EXPECT_EQ(log.countContaining("dummy"), 1);
        auto ch = mixer.play(constant("c", 0.1f, 0.1f, 44100));
        ASSERT_NE(ch, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        mixer.update(0.1);
        EXPECT_GT(ch->position(), 0.0);
    }
    if (previous)
        SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
