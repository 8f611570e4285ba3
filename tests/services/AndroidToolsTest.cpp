/*
 * Exercises the wallpaper unlocks that the game shares with a companion app, and the way to that
 * app or its store page. WallpaperInfo works on the configured picture set and goes through
 * AndroidTools to a bridge, here one that keeps the shared data in a JSON file. That data is an
 * object shared by several programs, with one entry per package name, so a write must leave the
 * other entries as they were. The tests also tell a null bridge, which gives harmless answers,
 * from an unavailable one, which makes the constructor throw.
 */
#include "ServiceFixture.h"
#include "WallpaperInfo.h"

using nlohmann::json;

class AndroidToolsTest : public ServiceTest {
protected:
    std::shared_ptr<JsonFileAndroidBridge> bridge;
    std::string key;
    void SetUp() override {
        ServiceTest::SetUp();
        Settings::set("companionPackagePrefix", "com.example.wall.");
        // The entry's name is the prefix set above followed by the safegameid of the config below.
        key = "com.example.wall.fernhollow";
        bridge = std::make_shared<JsonFileAndroidBridge>(root / "shared.json", "com.example.game");
        AndroidTools::setBridge(bridge);
        LocalCookie::init("g");
        Globals::gameConfig = std::make_unique<GameConfig>(
            "<data><rounds>2</rounds><levelsPerRound>5</levelsPerRound><safegameid>fernhollow</safegameid></data>",
            "<scenes/>");
    }
    // Parsing throws on text that is not JSON, so tests with broken data read the bridge directly.
    json shared() { return json::parse(bridge->sharedDataLoad()); }
};

TEST_F(AndroidToolsTest, FirstUnlockCreatesTheDoublyEncodedEntry) {
    EXPECT_TRUE(AndroidTools().unlockWallpaper("fernhollow", "3"));
    const json data = shared();
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[key], "[\"3\"]"); // a text holding the JSON of the array
    const std::string before = bridge->sharedDataLoad();
    // An id already in the list gives false and leaves the stored text exactly as it was.
    EXPECT_FALSE(AndroidTools().unlockWallpaper("fernhollow", "3"));
    EXPECT_EQ(bridge->sharedDataLoad(), before);
}

TEST_F(AndroidToolsTest, OtherProgramsEntriesAreKept) {
    bridge->sharedDataSave(R"({"com.other.app":"[\"9\"]","note":"hello"})");
    WallpaperInfo::unlockWallpaper(0);
    WallpaperInfo::unlockWallpaper(5);
    const json data = shared();
    EXPECT_EQ(data["com.other.app"], "[\"9\"]");
    EXPECT_EQ(data["note"], "hello");
    // Ids are stored as texts in the order of unlocking and come back as numbers.
    EXPECT_EQ(data[key], "[\"0\",\"5\"]");
    EXPECT_EQ(WallpaperInfo::getUnlockedWallpapers(), (std::vector<int>{0, 5}));
    EXPECT_TRUE(WallpaperInfo::isSceneUnlocked(5));
    EXPECT_FALSE(WallpaperInfo::isSceneUnlocked(1));
}

TEST_F(AndroidToolsTest, UnreadableSharedDataReadsAsNothingAndIsNeverOverwritten) {
    bridge->sharedDataSave("{not json");
    EXPECT_TRUE(WallpaperInfo::getUnlockedWallpapers().empty());
    // Nothing may be written here: a fresh object would wipe out whatever other programs keep in
    // the same place.
    EXPECT_FALSE(AndroidTools().unlockWallpaper("fernhollow", "2"));
    EXPECT_EQ(bridge->sharedDataLoad(), "{not json");
    // Our own entry holding something that is no array is replaced by a proper list.
    bridge->sharedDataSave(json{{key, "oops"}}.dump());
    EXPECT_TRUE(WallpaperInfo::getUnlockedWallpapers().empty());
    EXPECT_TRUE(AndroidTools().unlockWallpaper("fernhollow", "2"));
    EXPECT_EQ(WallpaperInfo::getUnlockedWallpapers(), std::vector<int>{2});
}

TEST_F(AndroidToolsTest, Errors) {
    // Each pair leaves out one of the two arguments; either gap must raise the same error.
    for (const auto& args : {std::pair<std::string, std::string>{"", "1"}, {"fernhollow", ""}}) {
        try {
            AndroidTools().unlockWallpaper(args.first, args.second);
            FAIL();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "[AndroidTools error] Please specify artset and wallpaper ID.");
        }
    }
    AndroidTools::setBridgeUnavailable();
    try {
        AndroidTools tools;
        FAIL();
    } catch (const std::runtime_error& e) { EXPECT_EQ(std::string(e.what()).rfind("[AndroidTools error] ", 0), 0u); }
}

TEST_F(AndroidToolsTest, AppOrStore) {
    // The companion app is not installed yet, so its store page opens instead.
    WallpaperInfo::showWallpaperAppOrStore();
    ASSERT_EQ(engine::headlessOpenedUrls().size(), 1u);
    EXPECT_EQ(engine::headlessOpenedUrls()[0],
              "https://play.google.com/store/apps/details?id=" + key + "&referrer=utm_source%3Dbrindlewick");
    // Once the package counts as installed, the same call launches it and opens no page. Both ways
    // report a Wallpaper event.
    bridge->installedPackages.insert(key);
    WallpaperInfo::showWallpaperAppOrStore();
    EXPECT_EQ(bridge->launched, std::vector<std::string>{key});
    const auto hits = eventsOf("analytics");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]["params"]["ea"], "store_link");
    EXPECT_EQ(hits[1]["params"]["ea"], "open_app");
    EXPECT_EQ(hits[1]["params"]["ec"], "Wallpaper");
}

TEST_F(AndroidToolsTest, DesktopFormAndEmptyPictureSet) {
    // A null bridge is the desktop form: construction succeeds and the queries find nothing.
    AndroidTools::setBridge(nullptr);
    AndroidTools tools;
    EXPECT_EQ(tools.getPackageName(), "");
    EXPECT_FALSE(tools.isAppInstalled(key));
    EXPECT_FALSE(tools.launchApp(key));
    EXPECT_FALSE(tools.loadSharedData().has_value());
    EXPECT_TRUE(tools.unlockWallpaper("fernhollow", "1")); // succeeds, stores nothing
    EXPECT_TRUE(WallpaperInfo::getUnlockedWallpapers().empty());
    Globals::gameConfig->safeGameID = "";
    AndroidTools::setBridge(bridge);
    // Without a picture set the key would shrink to the bare prefix. An entry under that name must
    // not be taken for the game's own, and no store page may be opened for it.
    bridge->sharedDataSave(json{{"com.example.wall.", "[\"1\"]"}}.dump());
    EXPECT_TRUE(WallpaperInfo::getUnlockedWallpapers().empty());
    WallpaperInfo::openWallpaperAppStore();
    EXPECT_TRUE(engine::headlessOpenedUrls().empty());
}
