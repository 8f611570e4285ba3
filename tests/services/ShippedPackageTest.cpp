// The services against the package the build cooked: its configuration, descriptor, string tables and
// sounds must all be read without a complaint.
#include "Assets.h"
#include "ServiceFixture.h"
#include "engine/audio/Sound.h"
#include "sound/SoundController.h"
#include "utils/AppUtils.h"

// Swaps the test's own package folder for the shipped one and relies on the captured log: a
// service that complains while reading it fails the test.
class ShippedPackageTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Has to follow the base SetUp, so that the shipped folder replaces the one the fixture
        // prepared.
        engine::setPackageDir(BRINDLEWICKS_PACKAGE_DIR);
    }
};

TEST_F(ShippedPackageTest, ConfigDescriptorAndStrings) {
    // The fallback lets a missing id reach the assertion below and be reported there.
    LocalCookie::init(AppUtils::getAppId().value_or(""));
    ASSERT_TRUE(AppUtils::getAppId().has_value());
    EXPECT_FALSE(AppUtils::getAppId()->empty());
    EXPECT_TRUE(AppUtils::getAppVersion().has_value());
    EXPECT_TRUE(AppUtils::getAppName().has_value());
    // Built without arguments, the config comes from the package, unlike the one the rounds tests
    // build from strings.
    GameConfig config;
    EXPECT_EQ(config.totalRounds, 20);
    EXPECT_EQ(config.levelsPerRound, 5);
    EXPECT_EQ(config.safeGameID, "fernhollow");
    EXPECT_FALSE(config.useWallpaperApp);

    // English has no table of its own name here: asking for "en" selects "default", while "es"
    // selects itself.
    Translations::setLanguage("en");
    EXPECT_EQ(Translations::language(), "default");
    EXPECT_EQ(Translations::string("purchase", "Round 3", 250), "Would you like to purchase Round 3 for 250 coins?");
    EXPECT_EQ(Translations::string("mute_all"), "All sounds disabled (Except ads)");
    EXPECT_EQ(Translations::string("menu_love"), "I      THIS APP");
    Translations::setLanguage("es");
    EXPECT_EQ(Translations::language(), "es");
    EXPECT_EQ(Translations::string("menu_love_dist"), "-72");
    // A failed lookup shows up in the returned text as well as in the log, so the text is searched
    // for the marker.
    EXPECT_EQ(Translations::string("roundcaption", 4).find("missing!"), std::string::npos);
    EXPECT_EQ(Settings::get("analyticsTrackingId", "unset"), "");
    // Every line above came out without a complaint in the debug log.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(ShippedPackageTest, EverySoundOfTheTableDecodes) {
    // An output without sound is enough here, since the test examines decoded data and plays
    // nothing.
    SoundController::setOutput(std::make_shared<NoSoundOutput>());
    Assets::initSounds();
    Assets::initMusic();
    SoundController& sc = SoundController::getInstance();
    for (const auto& entry : Assets::soundEffects()) {
        const SoundDetails* t = sc.getTemplate(entry.id);
        ASSERT_NE(t, nullptr) << entry.id;
        // A template can be registered with a null sound, so the pointer is checked before it is
        // used.
        ASSERT_TRUE(t->sound) << entry.id;
        // The sound must have finished loading before its silence and length mean anything.
        t->sound->waitUntilReady();
        EXPECT_FALSE(t->sound->isSilent()) << entry.id;
        EXPECT_GT(t->sound->lengthMs(), 50) << entry.id;
    }
    const SoundDetails* music = sc.getTemplate("music");
    ASSERT_NE(music, nullptr);
    EXPECT_GT(music->sound->lengthMs(), 60000);
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    // The controller is a shared instance, so its sounds and output are dropped before the next
    // test.
    sc.dispose();
    SoundController::setOutput(nullptr);
}
