/*
 * Follows the mute button from the stored state to the level that reaches the sound output.
 * Globals::setMuteState() stores a state, MuteButtonControl::setMuteState() applies the stored one
 * to the sound controller, and muteButtonClick() moves on to the next state and does both. The
 * controller is a singleton, so the fixture fills it before each test and empties it afterwards.
 */
#include "sound/MuteButtonControl.h"
#include "Assets.h"
#include "RecordingSoundOutput.h"
#include "ServiceFixture.h"
#include "sound/SoundController.h"

class MuteButtonControlTest : public ServiceTest {
protected:
    std::shared_ptr<RecordingSoundOutput> out = std::make_shared<RecordingSoundOutput>();
    void SetUp() override {
        ServiceTest::SetUp();
        LocalCookie::init("g");
        SoundController::setOutput(out);
        Assets::initSounds();
        sc().addLibrarySound(nullptr, 1, {"music"}, 0, false, "music");
    }
    void TearDown() override {
        // The sounds are disposed of while the recording output is still installed, and before the
        // base fixture tears down what lies beneath.
        sc().dispose();
        SoundController::setOutput(nullptr);
        ServiceTest::TearDown();
    }
    static SoundController& sc() { return SoundController::getInstance(); }
    // Reads the level at the recorded channel, for the first instance of the sound, so the sound
    // must have been started before.
    double levelOf(const std::string& id) {
        return std::dynamic_pointer_cast<RecordingChannel>(sc().instancesOf(id).at(0)->soundChannel)->level;
    }
};

TEST_F(MuteButtonControlTest, ThreePressesComeBackToAllOn) {
    EXPECT_EQ(Globals::muteState(), Globals::MUTE_OFF);
    EXPECT_EQ(MuteButtonControl::textureForState(Globals::muteState()), "mute_none");
    sc().playSound("music", 0);
    sc().playSound("snd_woosh");
    std::vector<std::string> messages;
    std::vector<std::pair<double, double>> levels;
    for (int press = 0; press < 3; ++press) {
        MuteButtonControl::muteButtonClick();
        messages.push_back(MuteButtonControl::messageKeyForState(Globals::muteState()));
        levels.emplace_back(levelOf("music"), levelOf("snd_woosh"));
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"mute_music", "mute_all", "mute_off"}));
    // The states run 2, 3, 1 and back to 2: music off, everything off, everything on. Sounds that
    // are already playing follow each press.
    EXPECT_EQ(levels, (std::vector<std::pair<double, double>>{{0, 1}, {0, 0}, {1, 1}}));
    EXPECT_EQ(LocalCookie::readInt("muted", 0), 2);
}

TEST_F(MuteButtonControlTest, MusicOffSilencesMusicStartedLater) {
    Globals::setMuteState(Globals::MUTE_MUSIC);
    MuteButtonControl::setMuteState();
    sc().playSound("music", 0);
    sc().playSound("snd_ping");
    EXPECT_EQ(levelOf("music"), 0);
    EXPECT_EQ(levelOf("snd_ping"), 1);
}

TEST_F(MuteButtonControlTest, OddStoredValues) {
    struct Case {
        int stored;
        double musicLevel;
        std::string texture;
        int next;
    } cases[] = {{0, 1, "mute_none", 3}, {4, 1, "mute_sfx", 1}, {9, 1, "mute_sfx", 1}, {1, 0, "mute_all", 2}};
    for (const auto& c : cases) {
        // Without this, levelOf() could pick up the instance started in the case before.
        sc().stopGroupSounds("all");
        Globals::setMuteState(c.stored);
        MuteButtonControl::setMuteState();
        sc().playSound("music", 0);
        EXPECT_EQ(levelOf("music"), c.musicLevel) << c.stored;
        EXPECT_EQ(MuteButtonControl::textureForState(Globals::muteState()), c.texture) << c.stored;
        MuteButtonControl::muteButtonClick();
        EXPECT_EQ(Globals::muteState(), c.next) << c.stored;
    }
}
