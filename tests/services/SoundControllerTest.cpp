/*
 * Exercises the sound controller without a mixer. The fixture installs a recording output, so each
 * playback yields a channel whose level and position can be read and whose end the test triggers
 * with finish(). Registered sounds act as templates, and playing one creates an instance that
 * takes a slot in each of its groups. An instance outlives its channels, because every loop pass
 * and every resume gets a new one. Fades move only when ticks() advances the virtual timers, so
 * each test controls exactly how far they get.
 */
#include "sound/SoundController.h"
#include "Assets.h"
#include "RecordingSoundOutput.h"
#include "ServiceFixture.h"

class SoundControllerTest : public ServiceTest {
protected:
    std::shared_ptr<RecordingSoundOutput> out = std::make_shared<RecordingSoundOutput>();

    void SetUp() override {
        ServiceTest::SetUp();
        SoundController::setOutput(out);
        // Always picking index 0 makes random choices repeatable.
        SoundController::setRandomIndex([](int) { return 0; });
        // The game's table, without sound files: every effect registers silent.
        Assets::initSounds();
        sc().addLibrarySound(nullptr, 1, {"music"}, 0, false, "music");
        // Drops whatever registration logged, so tests can compare the log with exact lists.
        logLines.clear();
    }
    // Undoes the static settings as well as the instance, because the controller is shared by all
    // tests in the process.
    void TearDown() override {
        SoundController::getInstance().dispose();
        SoundController::setOutput(nullptr);
        SoundController::setRandomIndex(nullptr);
        ServiceTest::TearDown();
    }
    static SoundController& sc() { return SoundController::getInstance(); }
    // Looks up the channel that the i-th instance uses at this moment, or null if there is none.
    // Call it again after a pass ends or a sound resumes, since a channel fetched earlier is then
    // the old, stopped one.
    std::shared_ptr<RecordingChannel> channelOf(const std::string& id, size_t i = 0) {
        const auto inst = sc().instancesOf(id);
        if (i >= inst.size()) return nullptr;
        return std::dynamic_pointer_cast<RecordingChannel>(inst[i]->soundChannel);
    }
    // Advances the timers by n fade intervals. With 30 ms per interval, ticks(10) covers a 300 ms
    // fade.
    void ticks(int n) { engine::advanceTimers(int64_t(n) * SoundController::FADE_INTERVAL_MS); }
};

TEST_F(SoundControllerTest, RegistrationTable) {
    // A limit of 0, as for "all", means no limit: sounds in that group still play.
    const std::vector<std::pair<std::string, int>> groups = {{"all", 0},    {"sfx", 28},    {"music", 28}, {"coins", 4},
                                                             {"balls", 10}, {"bubbles", 3}, {"witch", 3}};
    for (const auto& [name, slots] : groups) {
        ASSERT_NE(sc().getGroup(name), nullptr) << name;
        EXPECT_EQ(sc().getGroup(name)->totalSlotsAvailable, slots) << name;
    }
    EXPECT_EQ(sc().getGroup("all")->members.size(), 23u);
    EXPECT_EQ(sc().getGroup("witch")->members,
              (std::vector<std::string>{"snd_pachinko_witch1", "snd_pachinko_witch2", "snd_pachinko_witch3"}));
    EXPECT_EQ(sc().getTemplate("snd_victory")->defaultVolume, 4);
    // "all" is added to the end of the list without being named at registration.
    EXPECT_EQ(sc().getTemplate("snd_coin")->belongsToGroup, (std::vector<std::string>{"sfx", "coins", "all"}));
    // A second registration changes nothing; a missing group is reported and skipped.
    EXPECT_FALSE(sc().addLibrarySound(nullptr, 3, {"witch"}, 500, false, "snd_ping"));
    EXPECT_EQ(sc().getTemplate("snd_ping")->defaultVolume, 1);
    // The unknown group is left out, but the sound is still registered with the rest.
    EXPECT_TRUE(sc().addLibrarySound(nullptr, 1, {"nogroup", "sfx"}, 0, false, "snd_new"));
    EXPECT_EQ(logLines, std::vector<std::string>{"SoundController Error - Group nogroup doesn't exist"});
    EXPECT_EQ(sc().getTemplate("snd_new")->belongsToGroup, (std::vector<std::string>{"sfx", "all"}));
    EXPECT_FALSE(sc().addGroup("witch", 9));
    EXPECT_EQ(sc().getGroup("witch")->totalSlotsAvailable, 3);
}

TEST_F(SoundControllerTest, SlotsOfWitchAndCoins) {
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(sc().playSound("snd_pachinko_witch" + std::to_string(i)));
    const size_t channelsBefore = out->channels.size();
    EXPECT_FALSE(sc().playSound("snd_pachinko_witch2"));
    EXPECT_EQ(out->channels.size(), channelsBefore); // nothing played
    EXPECT_TRUE(logLines.empty());                   // and nothing logged
    // The last argument limits the choice to members that are not playing. All three are, so there
    // is nothing to pick.
    EXPECT_FALSE(sc().playRandomSoundFromGroup("witch", -1, true));
    channelOf("snd_pachinko_witch1")->finish();
    EXPECT_EQ(sc().getGroup("witch")->currentSlotsInUse, 2);
    EXPECT_TRUE(sc().playRandomSoundFromGroup("witch", -1, true)); // the only one not playing
    EXPECT_EQ(sc().countInstancesSoundPlaying("snd_pachinko_witch1"), 1);

    for (int i = 0; i < 4; ++i) EXPECT_TRUE(sc().playSound("snd_coin"));
    EXPECT_FALSE(sc().playSound("snd_coin")); // "coins" has 4 slots
    // Three witches and four coins share "sfx", which makes 7. Stopping the coins gives back their
    // slots in every group, leaving 3 in "all".
    EXPECT_EQ(sc().getGroup("sfx")->currentSlotsInUse, 7);
    EXPECT_EQ(sc().getGroup("coins")->currentSlotsInUse, 4);
    sc().stopSound("snd_coin");
    EXPECT_EQ(sc().getGroup("coins")->currentSlotsInUse, 0);
    EXPECT_EQ(sc().getGroup("all")->currentSlotsInUse, 3);
}

TEST_F(SoundControllerTest, LoopsAndCallbacks) {
    int calls = 0;
    // The callback runs once, after the third pass and not after each one. Each pass takes a fresh
    // channel, hence three in total.
    EXPECT_TRUE(sc().playSound("snd_drumroll1", 3, -1, 0, [&] { ++calls; }));
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(calls, 0);
        channelOf("snd_drumroll1")->finish();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sc().isSoundPlaying("snd_drumroll1"));
    EXPECT_EQ(out->channels.size(), 3u);

    sc().playSound("snd_ping", 1, -1, 0, [&] { ++calls; });
    channelOf("snd_ping")->finish();
    EXPECT_EQ(calls, 2);

    // A loop count of 0 repeats without end: after 50 passes there is still one instance in one
    // slot, no callback and no end event.
    sc().playSound("music", 0, -1, 0, [&] { ++calls; });
    for (int pass = 0; pass < 50; ++pass) channelOf("music")->finish();
    EXPECT_TRUE(sc().isSoundPlaying("music"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sc().getGroup("music")->currentSlotsInUse, 1);
    const auto events = eventsOf("sound_end");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["id"], "snd_drumroll1");
}

TEST_F(SoundControllerTest, StoppingNeverCallsBack) {
    int calls = 0;
    sc().playSound("snd_great", 1, -1, 0, [&] { ++calls; });
    auto first = channelOf("snd_great");
    sc().stopSound("snd_great");
    EXPECT_TRUE(first->stopped);
    first->finish();
    sc().playSound("snd_great", 2, -1, 0, [&] { ++calls; });
    // A stop with a fade takes 100 / 30, so 3 ticks, to finish. It too must release the slot
    // without calling back.
    sc().stopSound("snd_great", 100);
    ticks(3);
    EXPECT_FALSE(sc().isSoundPlaying("snd_great"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sc().getGroup("sfx")->currentSlotsInUse, 0);
}

TEST_F(SoundControllerTest, FadeTicks) {
    // The step is the volume difference divided by the number of whole ticks in the duration: 1000
    // ms holds 33 ticks, 500 ms 16 and 100 ms 3. The last case, 59 ms, holds a single tick, so the
    // full change of 2 happens at once.
    EXPECT_DOUBLE_EQ(SoundController::fadeStep(0, 1, 1000), 1.0 / 33);
    EXPECT_DOUBLE_EQ(SoundController::fadeStep(0, 1, 500), 1.0 / 16);
    EXPECT_DOUBLE_EQ(SoundController::fadeStep(1, 0, 100), -1.0 / 3);
    EXPECT_DOUBLE_EQ(SoundController::fadeStep(0, 2, 59), 2.0);

    sc().playSound("music", 0, 1, 1000);
    auto ch = channelOf("music");
    EXPECT_EQ(ch->level, 0);
    ticks(1);
    EXPECT_DOUBLE_EQ(ch->level, 1.0 / 33);
    ticks(31);
    EXPECT_TRUE(sc().isFading("music"));
    EXPECT_LT(ch->level, 1);
    ticks(1);
    // Adding 1/33 repeatedly would gather rounding error, so the last tick has to land on the
    // target value itself.
    EXPECT_EQ(ch->level, 1.0); // exactly the target
    EXPECT_FALSE(sc().isFading("music"));
    // The timer stops on a further tick, once no fade is left to run.
    ticks(1);
    EXPECT_FALSE(sc().isTimerRunning());
}

TEST_F(SoundControllerTest, StopAllWithShortFadeSilencesAtTheNextTick) {
    sc().playSound("music", 0);
    sc().playSound("snd_ping", 1, 0); // already silent
    sc().playSound("snd_magic", 1, 2);
    // A 1 ms fade is shorter than one tick, so every sound ends at the next one. The sound already
    // at volume 0 has nothing to fade but must be stopped as well, and it counts as playing until
    // then.
    sc().stopGroupSounds("all", 1);
    EXPECT_EQ(sc().countInstancesSoundPlaying("snd_ping"), 1);
    ticks(1);
    for (const char* id : {"music", "snd_ping", "snd_magic"}) EXPECT_FALSE(sc().isSoundPlaying(id)) << id;
    for (const auto& c : out->channels) EXPECT_TRUE(c->stopped);
    EXPECT_EQ(sc().getGroup("all")->currentSlotsInUse, 0);
}

TEST_F(SoundControllerTest, MutedLoopKeepsItsVolumeAcrossPasses) {
    sc().playSound("music", 0, 0.7);
    // Muting sets the channel's level to 0 and leaves the instance's own volume at 0.7. A new pass
    // must therefore start silent, and unmuting can restore the right level.
    sc().muteGroupSounds("all");
    EXPECT_EQ(channelOf("music")->level, 0);
    channelOf("music")->finish(); // the loop passes its boundary while muted
    EXPECT_EQ(channelOf("music")->level, 0);
    sc().unMuteGroupSounds("all");
    EXPECT_DOUBLE_EQ(channelOf("music")->level, 0.7);

    // Muted before it is played: starts silent, stays silent until unmuted.
    sc().muteSound("snd_woosh");
    sc().playSound("snd_woosh");
    EXPECT_EQ(channelOf("snd_woosh")->level, 0);
    sc().unMuteSound("snd_woosh");
    EXPECT_EQ(channelOf("snd_woosh")->level, 1);
}

TEST_F(SoundControllerTest, PauseAndResumeFromThePosition) {
    sc().addLibrarySound(nullptr, 1, {"music"}, 250, false, "tune");
    // Two passes starting at 250 ms. Pausing stops the channel but keeps the instance and its
    // slot; resuming opens another channel at the saved position, cut from 1200.7 to 1200. Only
    // the interrupted pass starts there.
    sc().playSound("tune", 2);
    auto ch = channelOf("tune");
    EXPECT_EQ(ch->startMs, 250);
    ch->position = 1200.7;
    sc().pauseGroupSounds("all");
    EXPECT_TRUE(ch->stopped);
    EXPECT_TRUE(sc().isSoundPlaying("tune"));
    EXPECT_EQ(sc().getGroup("music")->currentSlotsInUse, 1); // keeps its slot
    sc().resumeGroupSounds("all");
    auto resumed = channelOf("tune");
    EXPECT_NE(resumed, ch);
    EXPECT_EQ(resumed->startMs, 1200);
    resumed->finish(); // the next pass starts at the start time again
    EXPECT_EQ(channelOf("tune")->startMs, 250);
    channelOf("tune")->finish();
    EXPECT_FALSE(sc().isSoundPlaying("tune"));
}

TEST_F(SoundControllerTest, PauseFreezesAFadeAndResumeContinuesIt) {
    sc().playSound("music", 0, 1, 300); // 10 ticks of 0.1
    ticks(4);
    // The instance is held across the pause because its volume, unlike the channel, carries on.
    auto inst = sc().instancesOf("music")[0];
    EXPECT_NEAR(inst->volume, 0.4, 1e-12);
    sc().pauseSound("music");
    ticks(5);
    EXPECT_NEAR(inst->volume, 0.4, 1e-12);
    EXPECT_FALSE(sc().isTimerRunning()); // paused instances do not keep the timer going
    sc().resumeSound("music");
    EXPECT_TRUE(sc().isTimerRunning());
    EXPECT_NEAR(channelOf("music")->level, 0.4, 1e-12);
    // Four ticks before the pause and six after it make up the 10 of the fade; the five in between
    // do not count.
    ticks(6);
    EXPECT_EQ(channelOf("music")->level, 1.0);
}

TEST_F(SoundControllerTest, FadingOutMusicStillCountsAsPlaying) {
    sc().playSound("music", 0);
    sc().stopSound("music", 1000);
    // The 1000 ms fade lasts 33 ticks: after 10 the music is still audible and counted, and after
    // 23 more it is gone.
    ticks(10);
    EXPECT_TRUE(sc().isSoundPlaying("music"));
    EXPECT_TRUE(sc().isFading("music"));
    EXPECT_EQ(sc().countInstancesSoundPlaying("music"), 1);
    ticks(23);
    EXPECT_FALSE(sc().isSoundPlaying("music"));
}

TEST_F(SoundControllerTest, VolumeChangesAndCrossFade) {
    sc().playSound("music", 0);
    // Fading from 1 to 0.5 over 500 ms takes 16 ticks.
    sc().changeSoundVolumeForGroup("music", 0.5, false, 500);
    ticks(16);
    EXPECT_DOUBLE_EQ(channelOf("music")->level, 0.5);
    // Without a duration the change is immediate. The true flag also stores the volume as the
    // template's default, which the group change above did not ask for.
    sc().changeSoundVolume("music", 0.25, true);
    EXPECT_DOUBLE_EQ(channelOf("music")->level, 0.25);
    EXPECT_EQ(sc().getTemplate("music")->defaultVolume, 0.25);

    sc().crossFadeSound("music", "snd_pachinko_music_1", 300, 0);
    // Within the same 10 ticks the old sound fades out and is stopped while the new one reaches
    // full volume.
    ticks(10);
    EXPECT_FALSE(sc().isSoundPlaying("music"));
    EXPECT_EQ(channelOf("snd_pachinko_music_1")->level, 1.0);
}

TEST_F(SoundControllerTest, UnknownIdsAndNoChannels) {
    EXPECT_FALSE(sc().playSound("snd_x"));
    sc().muteSound("snd_x");
    sc().changeSoundVolume("snd_x", 1);
    sc().stopSound("snd_x");
    sc().pauseSound("snd_x");
    // Five calls use the unknown id, but only three of them complain.
    EXPECT_EQ(logLines, std::vector<std::string>(3, "SoundController Error - Sound snd_x is not a registered sound."));
    EXPECT_FALSE(sc().playRandomSoundFromGroup("nosuchgroup"));
    logLines.clear();
    // With one live channel allowed, the output returns null for the second sound. The slots
    // reserved for it must be released again, or the group would slowly fill up.
    out->maxChannels = 1;
    EXPECT_TRUE(sc().playSound("snd_ping"));
    EXPECT_FALSE(sc().playSound("snd_coin"));
    EXPECT_EQ(logLines, std::vector<std::string>{"exceeded max sound channels ( or no soundcard )"});
    EXPECT_EQ(sc().getGroup("coins")->currentSlotsInUse, 0); // the slots went back
    EXPECT_EQ(sc().getGroup("sfx")->currentSlotsInUse, 1);
}

TEST_F(SoundControllerTest, RunningBalance) {
    // Starts both sounds together, the first at full level and the second silent, and returns an
    // id for later calls.
    const int id = sc().initRunningBalance("snd_pachinko_music_1", "snd_pachinko_music_2", 300);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(channelOf("snd_pachinko_music_1")->level, 1);
    EXPECT_EQ(channelOf("snd_pachinko_music_2")->level, 0);
    EXPECT_FALSE(sc().playSound("snd_pachinko_music_2")); // refused while in a balance
    // Position 2 brings the second sound up and the first down over the 300 ms given at the start,
    // which is 10 ticks.
    sc().shiftBalance(id, 2);
    ticks(10);
    EXPECT_EQ(channelOf("snd_pachinko_music_1")->level, 0);
    EXPECT_EQ(channelOf("snd_pachinko_music_2")->level, 1);
    EXPECT_TRUE(sc().isSoundPlaying("snd_pachinko_music_1")); // shifting never stops them
    sc().shiftBalance(7, 1);
    EXPECT_EQ(logLines.back(), "SoundController Error - shiftBalance, Illegal id for running balance: 7");
    sc().removeRunningBalance(id);
    EXPECT_FALSE(sc().isSoundPlaying("snd_pachinko_music_1"));
    EXPECT_TRUE(sc().playSound("snd_pachinko_music_2"));
    // Ids keep counting after a balance is removed, and one is handed out even when a sound is
    // unknown. Removing that balance then reports the missing sound again.
    EXPECT_EQ(sc().initRunningBalance("snd_nope", "snd_pachinko_music_2"), 1);
    EXPECT_TRUE(logged("SoundController Error - initRunningBalance, the sound snd_nope is not registered"));
    sc().removeRunningBalance(1);
    EXPECT_EQ(logLines.back(),
              "SoundController Error - removeRunningBalance, sound snd_nope is not registered or is not playing.");
}

TEST_F(SoundControllerTest, DistanceAttenuation) {
    // Up to 100 away a sound keeps its full level, from 300 on it is silent, and in between the
    // level falls in a straight line. At distance 200 the factor is (300 - 200) / (300 - 100) =
    // 0.5.
    sc().setDistanceMin(100);
    sc().setDistanceMax(300);
    sc().playSound("snd_ping", 1, 1, 0, {}, SoundPoint{200, 0});
    EXPECT_EQ(channelOf("snd_ping")->level, 1); // no listening position yet
    sc().setMicPosition(SoundPoint{0, 0});
    EXPECT_DOUBLE_EQ(channelOf("snd_ping")->level, 0.5);
    sc().setMicPosition(SoundPoint{500, 0});
    EXPECT_EQ(channelOf("snd_ping")->level, 0);
    // Only 50 from the listener, so inside the minimum distance and played at its own 0.8.
    sc().playSound("snd_great", 1, 0.8, 0, {}, SoundPoint{450, 0});
    EXPECT_DOUBLE_EQ(channelOf("snd_great")->level, 0.8);
    // Without a listening position the distance no longer counts, and the silent sound returns to
    // its full level.
    sc().setMicPosition(std::nullopt);
    EXPECT_EQ(channelOf("snd_ping")->level, 1);
}
