// The mixer as a sound card hears it: blocks pulled in a loop between the game's frames, at the rates
// devices really give (44.1 and 48 kHz), through the sound controller the game uses.
#include "Assets.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/core/EventStream.h"
#include "engine/runtime/Context.h"
#include "engine/runtime/Timers.h"
#include "sound/DynamicSound.h"
#include "sound/MixerSoundOutput.h"
#include "sound/SoundController.h"

#include "LogCapture.h"
#include "PullBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

using audiotest::PullBackend;
using engine::Mixer;
using engine::Sound;

namespace {

std::shared_ptr<Sound> sineSound(const char* name, double hz, int rate, long frames, float amplitude = 0.5f) {
    std::vector<float> data(static_cast<std::size_t>(frames) * 2);
    for (long i = 0; i < frames; ++i)
        data[i * 2] = data[i * 2 + 1] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
    return Sound::fromFrames(name, std::move(data), rate);
}

std::shared_ptr<Sound> constantSound(const char* name, float value, long frames, int rate) {
    return Sound::fromFrames(name, std::vector<float>(static_cast<std::size_t>(frames) * 2, value), rate);
}

// Frequency of the left channel from its rising zero crossings, interpolated between frames.
double measuredHz(const std::vector<float>& stereo, long from, long to, int rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (long i = from + 1; i < to; ++i) {
        const float a = stereo[2 * (i - 1)], b = stereo[2 * i];
        if (a < 0 && b >= 0) {
            const double at = (i - 1) + a / (a - b);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

double peakOf(const std::vector<float>& stereo) {
    float p = 0;
    for (float x : stereo) p = std::max(p, std::abs(x));
    return p;
}

// The controller playing on a mixer whose device pulls blocks.
struct Rig {
    PullBackend* device;
    std::unique_ptr<Mixer> mixer;
    Rig(int rate, int block, engine::MixerOptions options = {}) : device(new PullBackend(rate, block)) {
        engine::createContext();
        mixer = std::make_unique<Mixer>(std::unique_ptr<PullBackend>(device), options);
        SoundController::setOutput(std::make_shared<MixerSoundOutput>());
    }
    ~Rig() {
        SoundController::getInstance().dispose();
        SoundController::setOutput(nullptr);
        mixer.reset();
        engine::destroyContext();
    }
    static SoundController& sc() { return SoundController::getInstance(); }
};

} // namespace

// Loops join inside the mixer: a constant tone looped for many passes never drops to zero or jumps at
// a seam, and the controller still counts every pass and calls back once at the end.
TEST(DeviceBlocks, LoopedPassesJoinWithoutAGapOnEveryDevice) {
    struct Case {
        int rate, block;
    };
    for (const Case c : {Case{44100, 1024}, Case{48000, 1024}, Case{48000, 441}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, blocks of " + std::to_string(c.block));
        Rig rig(c.rate, c.block);
        // 50 ms passes: several seams fall inside one device block and inside one game frame.
        rig.sc().addLibrarySound(constantSound("dc", 0.25f, 2205, 44100), 1, {});
        rig.sc().addLibrarySound(sineSound("tone", 441, 44100, 4400), 1, {}); // 44 whole periods
        int ends = 0;
        ASSERT_TRUE(rig.sc().playSound("dc", 40, -1, 0, [&] { ++ends; }));
        rig.device->run(1.0);
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(rig.sc().isSoundPlaying("dc"));
        rig.device->run(1.2);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(rig.sc().isSoundPlaying("dc"));

        // 40 passes of 50 ms: every frame of those two seconds is the tone's value, then silence.
        const auto& out = rig.device->captured;
        const long played = std::lround(40 * 2205.0 * c.rate / 44100);
        long wrong = 0;
        for (long i = 0; i < played - 1; ++i) wrong += std::abs(out[2 * i] - 0.25f) > 1e-6f;
        EXPECT_EQ(wrong, 0);
        for (long i = played + 1; i < static_cast<long>(out.size() / 2); ++i) ASSERT_EQ(out[2 * i], 0.0f) << i;

        // A sine looped for ever: from frame to frame it never moves further than the sine itself can.
        rig.device->captured.clear();
        ASSERT_TRUE(rig.sc().playSound("tone", 0));
        rig.device->run(2.0);
        const double maxStep = 0.5 * 2 * std::numbers::pi * 441 / c.rate * 1.02;
        double worst = 0;
        for (std::size_t i = 2; i < out.size(); i += 2) worst = std::max(worst, double(std::abs(out[i] - out[i - 2])));
        EXPECT_LT(worst, maxStep);
        EXPECT_NEAR(measuredHz(out, 100, static_cast<long>(out.size() / 2), c.rate), 441.0, 0.2);
        EXPECT_TRUE(rig.sc().isSoundPlaying("tone"));
        EXPECT_EQ(rig.mixer->starvedFrames(), 0);
    }
}

// Every end of a pass still reaches the controller as one: a looped sound with a callback and an
// end event, paused and resumed in the middle, plays exactly its passes.
TEST(DeviceBlocks, PassCountingPauseAndEventsStayAsTheControllerKeepsThem) {
    Rig rig(48000, 512);
    std::vector<nlohmann::json> events;
    engine::setEventSink([&](const nlohmann::json& e) { events.push_back(e); });
    rig.sc().addLibrarySound(constantSound("beat", 0.2f, 4410, 44100), 1, {}); // 100 ms
    int ends = 0;
    ASSERT_TRUE(rig.sc().playSound("beat", 5, -1, 0, [&] { ++ends; }));
    rig.device->run(0.25);
    ASSERT_EQ(rig.sc().instancesOf("beat").size(), 1u);
    EXPECT_EQ(rig.sc().instancesOf("beat")[0]->loopsRemaining, 3);
    rig.sc().pauseSound("beat");
    rig.device->run(1.0);
    EXPECT_EQ(ends, 0);
    rig.sc().resumeSound("beat");
    rig.device->run(1.0);
    EXPECT_EQ(ends, 1);
    // Five passes of 100 ms in all: 0.5 s of sound on the 48 kHz device (less the paused block's
    // fade-out and give or take one frame at the pause).
    long sounding = 0;
    for (std::size_t i = 0; i < rig.device->captured.size(); i += 2) sounding += rig.device->captured[i] > 0.19f;
    EXPECT_NEAR(sounding, 24000, 300);
    long endEvents = 0;
    for (const auto& e : events) endEvents += e.value("ev", "") == "sound_end";
    EXPECT_EQ(endEvents, 1);
    engine::setEventSink(nullptr);
}

// A 44.1 kHz source keeps its pitch whatever rate the device gives, through every path: decoded
// sounds, and the rate-shifted sound, whose generated blocks are made at the source's rate.
TEST(DeviceBlocks, PitchIsRightWhateverTheDeviceRate) {
    for (int rate : {44100, 48000, 22050}) {
        SCOPED_TRACE(rate);
        Rig rig(rate, 1024);
        rig.sc().addLibrarySound(sineSound("a1000", 1000, 44100, 44100 * 3), 1, {}, 0, false, "plain");
        rig.sc().addLibrarySound(sineSound("a1000", 1000, 44100, 44100 * 3), 1, {}, 0, true, "shifted");
        for (const char* id : {"plain", "shifted"}) {
            SCOPED_TRACE(id);
            rig.device->captured.clear();
            ASSERT_TRUE(rig.sc().playSound(id));
            rig.device->run(1.5);
            const auto& out = rig.device->captured;
            EXPECT_NEAR(measuredHz(out, rate / 10, rate, rate), 1000.0, 0.5);
            rig.sc().stopSound(id);
            rig.device->run(0.1);
        }
        // A rate of 2 plays an octave higher, on any device.
        rig.device->captured.clear();
        rig.sc().changeSoundRate("shifted", 2);
        ASSERT_TRUE(rig.sc().playSound("shifted"));
        rig.device->run(1.0);
        EXPECT_NEAR(measuredHz(rig.device->captured, rate / 10, rate / 2, rate), 2000.0, 1.0);
        EXPECT_EQ(rig.mixer->starvedFrames(), 0);
    }
}

// A sound's first sample leaves in the first block the device asks for after the start call.
TEST(DeviceBlocks, AStartedSoundIsInTheNextBlock) {
    Rig rig(48000, 1024);
    rig.sc().addLibrarySound(constantSound("click", 0.3f, 4410, 48000), 1, {});
    rig.device->run(0.1);
    rig.device->captured.clear();
    ASSERT_TRUE(rig.sc().playSound("click"));
    rig.device->pullBlock();
    EXPECT_NEAR(rig.device->captured[0], 0.3f, 1e-4);
}

// Below the limiter's threshold the output is exactly the sum; above it nothing reaches full scale.
TEST(DeviceBlocks, TheLimiterLeavesQuietMixesAloneAndKeepsLoudOnesBelowFullScale) {
    auto mix = [](bool limiter, double level) {
        engine::MixerOptions options;
        options.limiter = limiter;
        Rig rig(48000, 1024, options);
        rig.sc().addLibrarySound(sineSound("low", 220, 44100, 44100, 0.3f), 1, {});
        rig.sc().addLibrarySound(sineSound("high", 1320, 44100, 30000, 0.25f), 1, {});
        rig.sc().addLibrarySound(constantSound("dc", 0.1f, 20000, 22050), 1, {});
        rig.sc().playSound("low", 3, level);
        rig.sc().playSound("high", 2, level);
        rig.device->run(0.3);
        rig.sc().playSound("dc", 1, level);
        rig.device->run(3.0);
        return rig.device->captured;
    };
    const auto quiet = mix(true, 1.0), quietRaw = mix(false, 1.0);
    ASSERT_LT(peakOf(quietRaw), Mixer::LIMIT);
    ASSERT_GT(peakOf(quietRaw), 0.5);
    ASSERT_EQ(quiet.size(), quietRaw.size());
    long differ = 0;
    for (std::size_t i = 0; i < quiet.size(); ++i) differ += quiet[i] != quietRaw[i];
    EXPECT_EQ(differ, 0);

    const auto loud = mix(true, 3.0), loudRaw = mix(false, 3.0);
    EXPECT_GE(peakOf(loudRaw), 1.0);              // the plain sum would clip...
    EXPECT_LE(peakOf(loud), Mixer::LIMIT + 1e-6); // ...the limited one stays at −1 dBFS
    // and the limiter gives the level back once the loud part is over (the last 0.3 s is the quiet
    // constant alone, level 3 × 0.1).
    EXPECT_NEAR(loud[loud.size() - 2], 0.0f, 1e-6);
}

// The loudest mixes the game makes, with its own cooked sounds at the volumes it plays them at.
TEST(DeviceBlocks, TheGamesLoudestMixesNeverReachFullScale) {
    const std::filesystem::path package(BRINDLEWICKS_PACKAGE_DIR);
    if (!std::filesystem::exists(package / "sounds/snd_victory.ogg")) GTEST_SKIP() << "no cooked sounds in " << package;
    struct Mix {
        const char* name;
        std::function<void(SoundController&, PullBackend&)> play;
    };
    const std::vector<Mix> mixes = {
        {"win",
         [](SoundController& sc, PullBackend& d) {
             sc.playSound("music", 0);
             d.run(1.0);
             sc.playSound("snd_great");
             sc.stopSound("music", 1000);
             sc.playSound("snd_victory");
             d.run(4.0);
         }},
        {"play press",
         [](SoundController& sc, PullBackend& d) {
             sc.playSound("music", 0);
             d.run(1.0);
             sc.playSound("snd_ping");
             sc.playSound("snd_woosh");
             d.run(2.0);
         }},
        {"title",
         [](SoundController& sc, PullBackend& d) {
             sc.playSound("music", 0);
             d.run(0.5);
             sc.playSound("snd_magic", 1, 2);
             d.run(0.3);
             sc.playSound("snd_magic2", 1, 2);
             sc.playSound("snd_chimes");
             d.run(2.5);
         }},
        {"house opening",
         [](SoundController& sc, PullBackend& d) {
             sc.playSound("snd_pachinko_music_1", 0);
             d.run(1.0);
             sc.stopSound("snd_pachinko_music_1", 1000);
             sc.playSound("snd_pachinko_music_2", 0, -1, 1000);
             sc.playSound("snd_pachinko_bubbles");
             for (int i = 0; i < 4; ++i) {
                 sc.playSound("snd_pachinko_slot", 1, 2);
                 sc.playRandomSoundFromGroup("witch", -1, true);
                 sc.playSound("snd_pachinko_launch");
                 for (int k = 0; k < 3; ++k) sc.playSound("snd_pachinko_hit", 1, 1.0);
                 sc.playSound("snd_coin");
                 d.run(0.25);
             }
             d.run(2.0);
         }},
    };
    for (const Mix& m : mixes) {
        SCOPED_TRACE(m.name);
        for (bool limiter : {true, false}) {
            engine::MixerOptions options;
            options.limiter = limiter;
            Rig rig(48000, 1024, options);
            audiotest::LogCapture log;
            SoundController& sc = rig.sc();
            for (const auto& g : Assets::soundGroups()) sc.addGroup(g.name, g.slots);
            for (const auto& s : Assets::soundEffects())
                sc.addLibrarySound(
                    Sound::loadOgg((package / "sounds" / (s.id + std::string(".ogg"))).string(), Sound::Decode::Now),
                    s.defaultVolume, s.groups, 0, false, s.id);
            sc.addLibrarySound(Sound::loadOgg((package / "art/music.ogg").string(), Sound::Decode::Now), 1, {"music"},
                               0, false, "music");
            m.play(sc, *rig.device);
            const double peak = peakOf(rig.device->captured);
            std::printf("[ mix ] %-14s limiter %-3s peak %.4f (%.2f dBFS)\n", m.name, limiter ? "on" : "off", peak,
                        20 * std::log10(peak));
            if (limiter) { EXPECT_LE(peak, Mixer::LIMIT + 1e-6); }
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        }
    }
}
