/*
 * Checks the process-wide settings: the seed made from the game's id, what each market allows, the
 * stored mute state and the sizes derived from the game's width. Globals::init() takes the market
 * from the ad service and the rest from the package files and the store, so these have to be in
 * place before it is called. Its results are static and would otherwise carry over from one market
 * to the next.
 */
#include "ServiceFixture.h"

class GlobalsTest : public ServiceTest {};

TEST_F(GlobalsTest, SeedIsTheTailOfTheMd5Digest) {
    EXPECT_EQ(Globals::seedFromId("abc"), 148995954u); // md5 900150983cd24fb0d6963f7d28e17f72
    // The seed is the last seven hex digits of the digest, so it is at most 16^7 - 1 = 268435455
    // and fits in an int.
    EXPECT_EQ(Globals::seedFromId("abc"), 0x8e17f72u);
    EXPECT_LE(Globals::seedFromId("com.example.anything"), 268435455u);
}

TEST_F(GlobalsTest, MarketProfiles) {
    struct Row {
        std::string market;
        bool crossPromo, newsLetter, overlays, moreGames, sharing, rating, facebook;
        bool shareLinkSet;
    } rows[] = {
        {"googleplay", true, true, true, true, true, true, true, true},
        {"wildtangent", false, false, false, false, false, false, false, false},
        {"amazon", true, false, true, true, false, false, true, false},
        {"appstore", false, false, false, false, false, false, true, false},
        {"", true, true, true, true, true, true, true, false},
        {"steam", true, true, true, true, true, true, true, false},
    };
    // The id in the descriptor feeds both the share link and the seed. The wallpaper app is
    // switched on for every row, which leaves the market alone to decide about the promotion.
    writePackageFile("application.xml", "<application xmlns=\"urn:example:app\"><id>com.example.bw</id></application>");
    writePackageFile("config.xml", "<data><rounds>20</rounds><levelsPerRound>5</levelsPerRound>"
                                   "<safegameid>fernhollow</safegameid><useWallpaperApp>true</useWallpaperApp></data>");
    for (const Row& r : rows) {
        // Clearing the state first keeps one market's flags from passing for the next one's. The
        // store and the ad service are then set up again before init() runs.
        resetProcessState();
        LocalCookie::init("com.example.bw");
        auto service = std::make_shared<RecordingAdService>();
        // The row without a market leaves the service's own value alone, and expects the same
        // permissions as an unknown name such as "steam".
        if (!r.market.empty()) service->market = r.market;
        AdWrapper::setService(service);
        Globals::init();
        EXPECT_EQ(Globals::market, r.market);
        EXPECT_EQ(Globals::adWrapper->allowCrossPromo, r.crossPromo) << r.market;
        EXPECT_EQ(Globals::adWrapper->allowNewsLetter, r.newsLetter) << r.market;
        EXPECT_EQ(Globals::adWrapper->allowOverlays, r.overlays) << r.market;
        EXPECT_EQ(Globals::adWrapper->allowShowMoreGames, r.moreGames) << r.market;
        EXPECT_EQ(Globals::allowSharing, r.sharing) << r.market;
        EXPECT_EQ(Globals::allowRating, r.rating) << r.market;
        EXPECT_EQ(Globals::showFacebookLink, r.facebook) << r.market;
        if (r.shareLinkSet)
            EXPECT_EQ(Globals::shareLink, "https://play.google.com/store/apps/details?id=com.example.bw");
        else
            EXPECT_EQ(Globals::shareLink, "");
        // The promotion needs googleplay and the wallpaper app switched on; the desktop bridge stores nothing.
        EXPECT_EQ(Globals::isWallpaperPromoAvailable, r.market == "googleplay") << r.market;
        EXPECT_EQ(Globals::seed, Globals::seedFromId("com.example.bw"));
        ASSERT_NE(Globals::gameConfig, nullptr);
    }
}

TEST_F(GlobalsTest, MuteStateReadsZeroAndAbsentAsOn) {
    LocalCookie::init("g");
    EXPECT_EQ(Globals::muteState(), Globals::MUTE_OFF);
    Globals::setMuteState(0);
    EXPECT_EQ(Globals::muteState(), Globals::MUTE_OFF);
    // The default of -1 tells a stored 0 from a missing key: 0 is read as MUTE_OFF but is not
    // rewritten in the store.
    EXPECT_EQ(LocalCookie::readInt("muted", -1), 0); // written unchanged
    Globals::setMuteState(Globals::MUTE_MUSIC);
    EXPECT_EQ(Globals::muteState(), 3);
}

TEST_F(GlobalsTest, DerivedSizes) {
    Globals::gameWidth = Globals::visibleGameWidth = 1422;
    EXPECT_EQ(Globals::leftBorder(), 0);
    EXPECT_EQ(Globals::rightBorder(), 1422);
    EXPECT_EQ(Globals::center(), 711);
    Globals::gameWidth = 1101;
    Globals::visibleGameWidth = 1000;
    EXPECT_EQ(Globals::leftBorder(), 50);
    // An odd margin is cut, (1101 - 1000) / 2 = 50, and the right border is measured from the far
    // edge, 1101 - 50 = 1051. Adding the visible width to the left border would give 1050.
    EXPECT_EQ(Globals::rightBorder(), 1051);
}
