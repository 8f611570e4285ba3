/*
 * Tests the menu's small parts one by one: the tap-code detector, the link builder, the mapping
 * from keys to levels, the heart entry and the social icon. Plain tests call the pure logic
 * directly and hand it their own times and values, while those built on MenuTest put a piece on
 * the headless stage, feed it touches or keys and advance the clock before looking. Settings, the
 * Android bridge, the share sheet and the cheat keyboard are process-wide, so tests that change
 * them undo it before their captured locals die or the next test starts.
 */
#include <cmath>

#include "AndroidTools.h"
#include "MenuFixture.h"
#include "Scenes/Menu/CheatKeyboard.h"
#include "Scenes/Menu/FacebookIcon.h"
#include "Scenes/Menu/MenuButtonHeart.h"
#include "Scenes/Menu/MenuLinks.h"
#include "Scenes/Menu/RateThisApp.h"
#include "Scenes/Menu/Secret.h"
#include "engine/events/Event.h"
#include "engine/runtime/Timers.h"

// --- tap code -------------------------------------------------------------------------------------

TEST(SecretCode, OnlyABurstOfItsOwnOpensIt) {
    // One touch of a simulated burst; the gaps are summed into timestamps, so no real time has to
    // pass.
    struct Tap {
        char side;
        int64_t gapMs; // since the tap before (the first: since the detector was made)
    };
    struct Case {
        const char* what;
        std::vector<Tap> taps;
        int opened;
    };
    const std::vector<Tap> code = {{'R', 600}, {'L', 200}, {'R', 200}, {'L', 500}, {'R', 100}, {'L', 300}};
    // Joins extra taps to the code, in front of it when `before` is true and behind it otherwise.
    // The first gap of the later part decides whether the two form one burst: the code's own 600
    // ms starts a new one, an extra tap's 10 ms does not.
    auto with = [&](std::vector<Tap> extra, bool before) {
        std::vector<Tap> v = before ? extra : code;
        for (const Tap& t : before ? code : extra) v.push_back(t);
        return v;
    };
    // The limit between taps is inclusive: the code holds a gap of exactly 500 ms and opens, while
    // 501 ms breaks the burst. Seven taps L R L R L R L end in the right six and still open
    // nothing, because the burst must begin with the code. After a match collecting starts afresh,
    // which is why twelve quick taps open it twice.
    const std::vector<Case> cases = {
        {"the code after a pause", code, 1},
        {"the code right after the detector was made", {{'R', 0}, {'L', 1}, {'R', 1}, {'L', 1}, {'R', 1}, {'L', 1}}, 1},
        {"a gap of 501 ms inside", {{'R', 600}, {'L', 200}, {'R', 501}, {'L', 100}, {'R', 100}, {'L', 100}}, 0},
        {"a tap in front of it in the same burst",
         {{'L', 700}, {'R', 100}, {'L', 100}, {'R', 100}, {'L', 100}, {'R', 100}, {'L', 100}},
         0},
        {"a stray tap, a pause, then the code", with({{'R', 700}}, true), 1},
        {"the code twice, each burst on its own",
         with({{'R', 900}, {'L', 10}, {'R', 10}, {'L', 10}, {'R', 10}, {'L', 10}}, false), 2},
        {"twelve taps in one burst", with({{'R', 10}, {'L', 10}, {'R', 10}, {'L', 10}, {'R', 10}, {'L', 10}}, false),
         2},
        {"left first", {{'L', 600}, {'R', 10}, {'L', 10}, {'R', 10}, {'L', 10}, {'R', 10}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int opened = 0;
        Secret secret([&] { ++opened; }, "RLRLRL");
        // Starts from the engine's clock, since the first gap is measured from the making of the
        // detector.
        int64_t now = engine::runtimeMs();
        for (const Tap& t : c.taps) {
            now += t.gapMs;
            // Only x against the width picks the side: of 1000 units, 100 is left and 900 is
            // right.
            secret.touchStarted(t.side == 'L' ? 100.f : 900.f, 1000.f, now);
        }
        EXPECT_EQ(opened, c.opened);
    }
}

// Pins the border between the halves: of a width of 1000, x = 500 is already R and 499.9 is still
// L. The second tap completes "RL", and the match empties the collected string.
TEST(SecretCode, TheMiddleOfTheStageCountsAsRight) {
    int opened = 0;
    Secret secret([&] { ++opened; }, "RL");
    secret.touchStarted(500.f, 1000.f, 1000);
    EXPECT_EQ(secret.collected(), "R");
    secret.touchStarted(499.9f, 1000.f, 1001);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(secret.collected(), "");
}

class SecretOnStage : public MenuTest {};

// Listening is tied to being on the stage: removal silences the detector, adding the same object
// again revives it, and dispose ends it without a removal first.
TEST_F(SecretOnStage, HearsTouchesAnywhereOnTheStageOnlyWhileOnIt) {
    int opened = 0;
    auto secret = std::make_shared<Secret>([&] { ++opened; }, "RLRLRL");
    stage().addChild(secret);
    advance(0.6);
    // Six taps on alternate halves of the 1280 wide stage (1100 is right of 640, 150 left) spell
    // RLRLRL. The 0.6 s afterwards exceeds the 500 ms limit, so taps of one burst can't run into
    // the next.
    auto burst = [&] {
        for (int i = 0; i < 6; ++i) tap(i % 2 == 0 ? 1100 : 150, 400);
        advance(0.6);
    };
    burst();
    EXPECT_EQ(opened, 1);
    secret->removeFromParent();
    burst();
    EXPECT_EQ(opened, 1);
    stage().addChild(secret);
    burst();
    EXPECT_EQ(opened, 2);
    secret->dispose();
    burst();
    EXPECT_EQ(opened, 2);
}

// --- links ------------------------------------------------------------------------------------------

TEST(MenuLinksTest, NewsletterMailCarriesTheEncodedSubjectAndFourParagraphs) {
    Settings::reset();
    Settings::set("newsletterAddress", "news@example.com");
    Settings::set("privacyPolicyAddress", "https://example.com/privacy");
    const std::string link = MenuLinks::newsletterLink("Brindlewicks");
    // Written out in full rather than built with encode(), so a mistake in the encoder can't hide
    // in the expectation. Paragraphs are parted by two encoded line feeds, and a single one
    // precedes the policy address.
    const std::string expected =
        "mailto:news@example.com?subject=Newsletter%20Sign%20Up%20From%20-%20Brindlewicks&body="
        "With%20this%20Android%20newsletter%2C%20you%27ll%20be%20first%20to%20learn%20about%20our%20new%20games%20"
        "and%20will%20be%20able%20to%20take%20advantage%20of%20special%20promotions%20available%20exclusively%20"
        "for%20subscribers%21%0A%0A"
        "You%20can%20unsubscribe%20at%20any%20time%20through%20a%20link%20in%20every%20email.%0A%0A"
        "By%20sending%20this%20email%2C%20you%20agree%20to%20receive%20our%20Brindlewick%20newsletter.%0A%0A"
        "We%20respect%20your%20privacy%2C%20and%20will%20never%20share%20your%20information.%20%20Read%20our%20"
        "Privacy%20Policy%3A%0Ahttps%3A%2F%2Fexample.com%2Fprivacy";
    EXPECT_EQ(link, expected);
    // Settings outlive the test, so the example addresses are dropped again.
    Settings::reset();
}

// A space must become %20, not a plus sign, because mail programs may show a plus as it is; a real
// plus becomes %2B. Text outside ASCII is escaped byte by byte, so the two UTF-8 bytes of one
// accented letter give two escapes.
TEST(MenuLinksTest, EncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(MenuLinks::encode("a b+c&d=e?f#g%h/i"), "a%20b%2Bc%26d%3De%3Ff%23g%25h%2Fi");
    EXPECT_EQ(MenuLinks::encode("Az09-_.~"), "Az09-_.~");
    EXPECT_EQ(MenuLinks::encode("\xC3\xA9"), "%C3%A9");
}

class MenuLinksOnDesktop : public MenuTest {};

// Without a native share sheet the text goes out as a mail with no recipient; once a sheet is set
// it receives the raw, unencoded strings and no address is opened.
TEST_F(MenuLinksOnDesktop, TheSharingSheetOpensAMailOfTitleAndTextOnly) {
    MenuLinks::share("Brindlewicks", "Brindlewicks - https://example.com/get it");
    ASSERT_EQ(openedUrls().size(), 1u);
    EXPECT_EQ(openedUrls()[0],
              "mailto:?subject=Brindlewicks&body=Brindlewicks%20-%20https%3A%2F%2Fexample.com%2Fget%20it");

    std::vector<std::string> native;
    MenuLinks::setShareSheet([&](const std::string& t, const std::string& x) { native.push_back(t + "|" + x); });
    MenuLinks::share("T", "X");
    // The handler is kept statically and refers to the local `native`, so it must go before this
    // test returns.
    MenuLinks::setShareSheet(nullptr);
    EXPECT_EQ(native, std::vector<std::string>{"T|X"});
    EXPECT_EQ(openedUrls().size(), 1u);
}

TEST_F(MenuLinksOnDesktop, RatingPageFollowsTheMarket) {
    Settings::set("appStoreRateLink", "https://apps.example.com/app/id1?action=write-review");
    // The bridge is given the package name that the market link below has to carry.
    AndroidTools::setBridge(std::make_shared<JsonFileAndroidBridge>(storage / "shared.json", "com.example.game"));
    struct Case {
        const char* market;
        const char* url;
    };
    // A null address means that the call must open nothing, as for a market without a rating page
    // and for an empty market name.
    const Case cases[] = {{"googleplay", "market://details?reviewId=0&id=com.example.game"},
                          {"appstore", "https://apps.example.com/app/id1?action=write-review"},
                          {"amazon", nullptr},
                          {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        // The list of opened addresses keeps growing through the test, so each case looks only at
        // what was added after this point.
        const size_t openedBefore = openedUrls().size();
        Globals::market = c.market;
        RateThisApp::openRatePage();
        const std::vector<std::string> opened(openedUrls().begin() + openedBefore, openedUrls().end());
        if (c.url) {
            EXPECT_EQ(opened, std::vector<std::string>{c.url});
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
    AndroidTools::setBridge(nullptr);
}

// --- cheat keyboard ---------------------------------------------------------------------------------

TEST(CheatKeys, KeysLeadToAClampedLevel) {
    using K = engine::KeyboardEvent;
    // An empty `level` means the key is ignored and no level is opened.
    struct Case {
        int key;
        bool inLevel;
        int current;
        std::optional<int> level;
    };
    // The four system and editing keys are ignored both in a level and outside. Other keys lead to
    // level 0 outside a level; inside one, left and right step by one and the rest reload the
    // current level. The result is clamped after the step: with 100 levels, 250 + 1 becomes 99 and
    // -7 - 1 becomes 0.
    const Case cases[] = {
        {K::KEY_BACK, true, 5, std::nullopt},
        {K::KEY_MENU, false, 5, std::nullopt},
        {K::KEY_SEARCH, true, 5, std::nullopt},
        {K::KEY_BACKSPACE, true, 5, std::nullopt},
        {K::KEY_RIGHT, false, 5, 0},
        {65, false, 42, 0},
        {K::KEY_LEFT, true, 5, 4},
        {K::KEY_RIGHT, true, 5, 6},
        {65, true, 5, 5},
        {K::KEY_LEFT, true, 0, 0},
        {K::KEY_RIGHT, true, 99, 99},
        {K::KEY_RIGHT, true, 250, 99},
        {K::KEY_LEFT, true, -7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " in level " << c.inLevel << " at " << c.current);
        EXPECT_EQ(CheatKeyboard::levelForKey(c.key, c.inLevel, c.current, 100), c.level);
    }
}

class CheatKeyboardOnStage : public MenuTest {
protected:
    // The keyboard is static and holds a callback into the test's locals, so it is stopped here
    // even if an assertion ended the test early, and before the stage is torn down.
    void TearDown() override {
        CheatKeyboard::stop();
        MenuTest::TearDown();
    }
    // Dispatches straight to the stage without running a frame, so a key's effect must be there
    // when this returns.
    void press(int key) {
        engine::KeyboardEvent e(engine::Event::KEY_DOWN, key);
        stage().dispatchEvent(e);
    }
};

TEST_F(CheatKeyboardOnStage, SwitchesLevelsOnlyWhileStarted) {
    int opened = 0;
    // A stale level number that must not be stepped from, as no level is being played.
    Globals::currentLevel = 17;
    CheatKeyboard::start(stage(), [&] { ++opened; });
    press(engine::KeyboardEvent::KEY_BACK);
    EXPECT_EQ(opened, 0);
    press(engine::KeyboardEvent::KEY_RIGHT);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Globals::currentLevel, 0) << "outside a level any key opens the first level";
    CheatKeyboard::stop();
    press(engine::KeyboardEvent::KEY_RIGHT);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(CheatKeyboard::isActive());
}

// --- heart entry ------------------------------------------------------------------------------------

class HeartEntry : public MenuTest {};

// Follows one press through its stages: the sound comes at once, the squeeze shows after 0.1 s,
// and by 0.25 s the action has run once and the scale is back at 1. The label ignores the text
// passed in; its run of spaces leaves room for the heart picture.
TEST_F(HeartEntry, PressPingsSqueezesThenActsAndLetsTheTouchTravelOn) {
    int pressed = 0, bubbled = 0;
    auto heart = std::make_shared<MenuButtonHeart>(
        "ignored", [&] { ++pressed; }, 60);
    heart->setPosition(640, 400);
    stage().addChild(heart);
    // Counts touches that reach the stage. Began and Ended must both arrive, hence at least 2
    // below.
    stage().addEventListener(engine::Event::TOUCH, [&](engine::Event&) { ++bubbled; });
    EXPECT_EQ(heart->textField()->text(), "I      THIS APP");
    EXPECT_FLOAT_EQ(heart->heart()->x(), -93.f);
    EXPECT_FLOAT_EQ(heart->heart()->scaleX(), 0.5f);

    finger(engine::FingerPhase::Began, 640, 400);
    EXPECT_EQ(soundsPlayed("snd_ping"), 1);
    EXPECT_EQ(pressed, 0);
    advance(0.1);
    EXPECT_LT(heart->scaleX(), 0.95f);
    advance(0.15);
    EXPECT_EQ(pressed, 1);
    EXPECT_FLOAT_EQ(heart->scaleX(), 1.f);
    finger(engine::FingerPhase::Ended, 640, 400);
    EXPECT_GE(bubbled, 2);

    // A disabled entry neither sounds nor acts, so both counts stay at 1.
    heart->enabled = false;
    tap(640, 400);
    advance(0.3);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(soundsPlayed("snd_ping"), 1);
}

// --- social icon ------------------------------------------------------------------------------------

class SocialIcon : public MenuTest {};

// The arguments are the margins from the right and bottom edges and the delay in seconds. The
// position is the picture's centre, half of 96 being 48: it rests at x = 1280 - 48 - 40 = 1192 and
// y = 800 - 48 - 30 = 722, having waited below the screen at 896.
TEST_F(SocialIcon, DropsInAfterItsDelayAndOpensThePage) {
    Settings::set("facebookPage", "https://social.example.com/game");
    auto icon = std::make_shared<FacebookIcon>(40, 30, 2);
    stage().addChild(icon);
    EXPECT_FLOAT_EQ(icon->x(), 1280 - 48 - 40);
    EXPECT_FLOAT_EQ(icon->y(), 800 + 96);
    EXPECT_FLOAT_EQ(icon->image->width(), 96);
    advance(1.9);
    EXPECT_FLOAT_EQ(icon->y(), 800 + 96) << "still waiting for its delay";
    advance(2.2);
    EXPECT_FLOAT_EQ(icon->y(), 800 - 48 - 30);

    tap(icon->x(), icon->y());
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://social.example.com/game"});
    const auto hits = analyticsEvents();
    EXPECT_NE(std::find(hits.begin(), hits.end(), std::make_pair(std::string("FacebookButton"), std::string("menu"))),
              hits.end());
}

TEST_F(SocialIcon, TwitchesEveryTwoToFiveSecondsAndComesBackStraight) {
    auto icon = std::make_shared<FacebookIcon>(40, 30, 0);
    stage().addChild(icon);
    // Sample the picture's angle every frame; a twitch starts where it leaves 0 after a quiet spell
    // (the rock passes through 0 on its way from one side to the other).
    // Half a second after each twitch begins, the picture stands straight again.
    std::vector<double> starts, settled, calls;
    // Starting at -10 makes the first movement count as following a quiet spell.
    double maxAngle = 0, lastMoving = -10;
    const double frame = 1.0 / 60;
    // 40 s of frames: with at most 5 s between twitches, about eight must begin.
    for (int i = 0; i < 60 * 40; ++i) {
        app->runFrame(frame);
        const double t = (i + 1) * frame;
        const double a = icon->image->rotation();
        maxAngle = std::max(maxAngle, std::abs(a));
        if (std::abs(a) > 1e-6) {
            if (t - lastMoving > 1.0) starts.push_back(t);
            lastMoving = t;
        }
        // The window is one frame wide, so each twitch gives about one sample.
        if (!starts.empty() && t - starts.back() >= 0.5 && t - starts.back() < 0.5 + frame) settled.push_back(a);
        while (static_cast<int>(calls.size()) < icon->twitches()) calls.push_back(t);
    }
    ASSERT_GE(starts.size(), 8u);
    // The last twitch may begin less than half a second before the end and then has no settled
    // sample.
    ASSERT_GE(settled.size(), starts.size() - 1);
    for (double a : settled) EXPECT_NEAR(a, 0, 1e-6);
    // Two frames of slack, as starts are only seen at frame ends.
    EXPECT_GE(starts[0], 2.0 - 2 * frame);
    EXPECT_LE(starts[0], 5.0 + 2 * frame);
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 2.0 - 2 * frame);
        EXPECT_LE(starts[i] - starts[i - 1], 5.0 + 2 * frame);
    }
    EXPECT_NEAR(maxAngle, 0.5, 0.02);
    // Every twitch the icon counts is one seen on screen (one begun in the very last frame may not show yet).
    ASSERT_GE(calls.size(), starts.size());
    EXPECT_LE(calls.size(), starts.size() + 1);
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], calls[i], 2 * frame) << i;
}
