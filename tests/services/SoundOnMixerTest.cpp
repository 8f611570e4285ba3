/*
 * Checks when sounds started through the sound controller end, pause, change rate or fail to
 * start. No real time passes: a test registers a sound, plays it, then steps timers and mixer by
 * hand with frames(), so a length in samples becomes a predictable end. The controller is reached
 * through one shared instance, so its output is set before a test and taken away after it.
 */
#include "Assets.h"
#include "ServiceFixture.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "sound/DynamicSound.h"
#include "sound/MixerSoundOutput.h"
#include "sound/SoundController.h"

// The controller on the engine's mixer with the null backend, advanced like the frame loop does.
class SoundOnMixerTest : public ServiceTest {
protected:
    std::unique_ptr<engine::Mixer> mixer;
    void SetUp() override {
        ServiceTest::SetUp();
        mixer = std::make_unique<engine::Mixer>(std::make_unique<engine::NullAudioBackend>(44100));
        SoundController::setOutput(std::make_shared<MixerSoundOutput>());
    }
    // The order matters: the controller is disposed while its output and the mixer still exist,
    // and the mixer goes last.
    void TearDown() override {
        SoundController::getInstance().dispose();
        SoundController::setOutput(nullptr);
        mixer.reset();
        ServiceTest::TearDown();
    }
    static SoundController& sc() { return SoundController::getInstance(); }
    void frames(double seconds) {
        // The small slack keeps rounding in the summed 0.02 steps from adding a frame: 0.1 s is
        // five steps.
        for (double t = 0; t < seconds - 1e-9; t += 0.02) {
            engine::advanceTimers(20);
            mixer->update(0.02);
        }
    }
};

TEST_F(SoundOnMixerTest, PassesEndOnTheFrameThreadAndLoop) {
    auto beep = engine::Sound::fromFrames("beep", std::vector<float>(2 * 4410, 0.25f), 44100); // 100 ms
    sc().addLibrarySound(beep, 1, {});
    int calls = 0;
    // Three passes of 100 ms: at 250 ms the last one still runs, at 350 ms all are over, and the
    // callback fires once, not once per pass.
    ASSERT_TRUE(sc().playSound("beep", 3, -1, 0, [&] { ++calls; }));
    frames(0.25);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(sc().isSoundPlaying("beep"));
    frames(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sc().isSoundPlaying("beep"));
    EXPECT_EQ(mixer->channelCount(), 0u);
}

TEST_F(SoundOnMixerTest, PauseRemembersTheMixerPosition) {
    auto tone = engine::Sound::fromFrames("tone", std::vector<float>(2 * 44100 * 3, 0.1f), 44100);
    sc().addLibrarySound(tone, 1, {}, 0, false, "tone");
    sc().playSound("tone");
    frames(1.2);
    sc().pauseSound("tone");
    // The tolerance of 25 ms leaves room for one 20 ms frame.
    EXPECT_NEAR(sc().instancesOf("tone")[0]->pauseTimeMs, 1200, 25);
    frames(1.0);
    sc().resumeSound("tone");
    const int paused = sc().instancesOf("tone")[0]->pauseTimeMs;
    EXPECT_NEAR(sc().instancesOf("tone")[0]->soundChannel->positionMs(), paused, 25);
    // The second spent paused does not count: 1.2 s + 1.9 s = 3.1 s, just past the 3 s tone.
    frames(1.9);
    EXPECT_FALSE(sc().isSoundPlaying("tone"));
}

TEST_F(SoundOnMixerTest, RateShiftedSoundEndsWithItsSource) {
    auto src = engine::Sound::fromFrames("src", std::vector<float>(2 * 44100, 0.2f), 44100); // 1 s
    sc().addLibrarySound(src, 1, {}, 0, true, "fast");
    sc().changeSoundRate("fast", 2);
    EXPECT_EQ(sc().getTemplate("fast")->dynamicSound->rate(), 2);
    int ended = 0;
    sc().playSound("fast", 1, -1, 0, [&] { ++ended; });
    frames(0.3);
    EXPECT_EQ(ended, 0);
    frames(0.5); // at twice the rate one second of source lasts half a second
    EXPECT_EQ(ended, 1);
}

TEST_F(SoundOnMixerTest, UndecodableFilesRegisterSilent) {
    // The file starts with the Ogg page marker, but no valid stream follows, so decoding fails.
    writePackageFile("sounds/snd_ping.ogg", "OggS but not really");
    Assets::initSounds();
    int named = 0;
    for (const auto& l : logLines) named += l.find("snd_ping") != std::string::npos;
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(sc().doesSoundExist("snd_ping"));
    EXPECT_TRUE(sc().doesSoundExist("snd_woosh")); // missing file: silent too
    sc().playSound("snd_ping");
    EXPECT_NO_THROW(frames(0.1));
}

TEST_F(SoundOnMixerTest, NoOutputMeansNoChannel) {
    mixer.reset(); // no mixer at all: the controller gets no channel
    sc().addLibrarySound(engine::Sound::silent("quiet"), 1, {});
    logLines.clear();
    // Even a silent sound needs a channel, so the play is refused with one log line.
    EXPECT_FALSE(sc().playSound("quiet"));
    EXPECT_EQ(logLines, std::vector<std::string>{"exceeded max sound channels ( or no soundcard )"});
}
