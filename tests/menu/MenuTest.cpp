// The menu scene on the widget world: no scene manager, so PLAY's switch is not followed here (the bot
// scripts follow it); everything the menu itself decides and shows is.
#include <algorithm>

#include "AdWrapper.h"
#include "Background.h"
#include "MenuFixture.h"
#include "Overlays/Window.h"
#include "Scenes/Menu/CheatKeyboard.h"
#include "Scenes/Menu/Menu.h"
#include "Scenes/Menu/MenuButtonHeart.h"
#include "SelfDestroyingHeartParticle2.h"
#include "engine/runtime/Random.h"
#include "utils/LogToScreen.h"

// Builds the real menu on the headless stage with a recording ad service, so a test can set
// switches or progress first and then see what the menu makes of them.
class MenuScene : public MenuTest {
protected:
    std::shared_ptr<Menu> menu;

    void SetUp() override {
        MenuTest::SetUp();
        // A service with a page of more games, as on a phone (the desktop form has none).
        AdWrapper::setService(std::make_shared<RecordingAdService>());
        // Made after the service is set, so the wrapper never works with another one.
        Globals::adWrapper = std::make_unique<AdWrapper>();
        SoundController::getInstance().addLibrarySound(engine::Sound::silent("music"), 1, {"music"});
    }
    void TearDown() override {
        // The menu is disposed while the services, the stage and the sounds it may use still
        // exist; the static helpers are reset after it.
        if (menu) menu->removeFromParent(true);
        menu.reset();
        CheatKeyboard::stop();
        LogToScreen::reset();
        AdWrapper::setService(nullptr);
        MenuTest::TearDown();
    }
    // Replaces any earlier menu, so calling it again within a test stands for another visit.
    // Switches, progress and screen width have to be set before the call, since entries are chosen
    // and placed while the menu is built.
    Menu& build() {
        if (menu) menu->removeFromParent(true);
        menu = std::make_shared<Menu>();
        stage().addChild(menu);
        return *menu;
    }
    // Null when the menu doesn't offer the entry, which the tests use as their check.
    engine::DisplayObjectPtr entry(const std::string& name) const { return menu->getChildByName(name); }
    // Texts of the window's direct button children in child order; buttons without a text give
    // empty strings.
    std::vector<std::string> captions(const Window& w) const {
        std::vector<std::string> out;
        for (int i = 0; i < w.numChildren(); ++i)
            if (auto b = std::dynamic_pointer_cast<MenuButton>(w.getChildAt(i))) out.push_back(b->text());
        return out;
    }
    // Searches the events of the whole test, so it stays true once an event was sent and can't
    // tell a first sending from a second.
    bool sent(const std::string& category, const std::string& action) const {
        const auto hits = analyticsEvents();
        return std::find(hits.begin(), hits.end(), std::make_pair(category, action)) != hits.end();
    }
    // Taps the centre of the object's bounds in stage coordinates, which holds for any pivot,
    // scale or nesting. The object must already stand where it is to be tapped, as the bounds are
    // taken now.
    void tapOn(const engine::DisplayObjectPtr& object) {
        const auto b = object->getBounds(&stage());
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
};

// Entries begin 100 units below their places and fully transparent. PLAY moves from 1.0 to 1.8 s
// and the heart from 1.6 to 2.4 s, so a look at 1.5 s finds the first well on its way and the last
// untouched, and at 2.5 s all four have arrived.
TEST_F(MenuScene, EntriesRiseIntoTheirPlacesOneAfterAnother) {
    build();
    const char* names[] = {"play", "hardplay", "moregames", "heartbutton"};
    const float targets[] = {400, 510, 630, 700};
    for (int i = 0; i < 4; ++i) {
        auto e = entry(names[i]);
        ASSERT_TRUE(e) << names[i];
        EXPECT_FLOAT_EQ(e->x(), 350);
        EXPECT_FLOAT_EQ(e->y(), targets[i] + 100);
        EXPECT_FLOAT_EQ(e->alpha(), 0);
    }
    // Entry i starts at 1 + 0.2 i s and takes 0.8 s.
    advance(1.5);
    EXPECT_GT(entry("play")->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(entry("heartbutton")->alpha(), 0) << "the fourth entry waits until 1.6 s";
    advance(1.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(entry(names[i])->y(), targets[i]) << names[i];
        EXPECT_FLOAT_EQ(entry(names[i])->alpha(), 1) << names[i];
    }
    EXPECT_TRUE(menu->getChildByName("facebook"));
}

TEST_F(MenuScene, MarketSwitchesDecideTheEntries) {
    struct Case {
        bool sharing, rating, newsletter, moreGames, facebook;
        std::vector<std::string> heartItems; // empty: no heart entry
    };
    // The first five values are the switches in the order of the struct. The heart entry needs at
    // least one of sharing, rating or newsletter; CLOSE alone doesn't earn it a place, as the last
    // row shows.
    const Case cases[] = {
        {true, true, true, true, true, {"SHARE WITH FRIENDS", "RATE THIS APP", "GET THE NEWSLETTER", "CLOSE"}},
        {false, true, false, false, false, {"RATE THIS APP", "CLOSE"}},
        {false, false, true, true, true, {"GET THE NEWSLETTER", "CLOSE"}},
        {false, false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sharing << c.rating << c.newsletter << c.moreGames);
        Globals::allowSharing = c.sharing;
        Globals::allowRating = c.rating;
        Globals::showFacebookLink = c.facebook;
        Globals::adWrapper->allowNewsLetter = c.newsletter;
        Globals::adWrapper->allowShowMoreGames = c.moreGames;
        // Built anew for each row, because the switches are read during building. No level is done
        // here, so the heart window can't open by itself and get in the way.
        build();
        EXPECT_EQ(entry("moregames") != nullptr, c.moreGames);
        EXPECT_EQ(entry("facebook") != nullptr, c.facebook);
        auto heart = entry("heartbutton");
        ASSERT_EQ(heart != nullptr, !c.heartItems.empty());
        if (!heart) continue;
        // Without "More Games" the heart takes its place on the cursor.
        EXPECT_FLOAT_EQ(heart->y(), (c.moreGames ? 700 : 630) + 100);
        // False marks the window as asked for by the player, not opened by chance; it only alters
        // the analytics event checked elsewhere in these tests.
        menu->openHeartMenu(false);
        auto w = menu->window("heart");
        ASSERT_TRUE(w);
        auto items = captions(*w);
        // Drops buttons that carry no text, leaving just the worded choices to compare.
        items.erase(std::remove(items.begin(), items.end(), ""), items.end());
        EXPECT_EQ(items, c.heartItems);
    }
}

// Where the ad service has no page of more games (the desktop), the entry is not offered, whatever
// the market allows, and the heart takes its place.
TEST_F(MenuScene, NoMoreGamesEntryWhereTheServiceHasNoPage) {
    for (const bool page : {true, false}) {
        SCOPED_TRACE(page ? "a service with the page" : "the desktop service");
        AdWrapper::setService(page ? std::shared_ptr<AdService>(std::make_shared<RecordingAdService>())
                                   : std::make_shared<NoAdService>());
        Globals::adWrapper = std::make_unique<AdWrapper>();
        // Applied after the new wrapper is in place, because the profile's result is stored in
        // that wrapper. The same profile is used both times, so only the service can make the
        // difference.
        Globals::applyMarketProfile("googleplay");
        EXPECT_EQ(Globals::adWrapper->allowShowMoreGames, page);
        build();
        EXPECT_EQ(entry("moregames") != nullptr, page);
        ASSERT_TRUE(entry("heartbutton"));
        EXPECT_FLOAT_EQ(entry("heartbutton")->y(), (page ? 700 : 630) + 100);
    }
}

TEST_F(MenuScene, PlayLeadsByProgress) {
    struct Case {
        std::vector<int> done;
        const char* destination;
    };
    // Level 0 decides first: without it the game starts directly, even with 1 to 4 done. With it,
    // one gap among levels 0 to 4 leads to the progress scene, and only all five lead to the round
    // selection.
    const Case cases[] = {
        {{}, "game"},
        {{1, 2, 3, 4}, "game"},
        {{0}, "progress"},
        {{0, 1, 2, 4}, "progress"},
        {{0, 1, 2, 3, 4}, "roundselect"},
    };
    for (const Case& c : cases) {
        progress().resetProgress();
        for (int l : c.done) progress().setLevelAsDone(l);
        // A leftover from an earlier game; the first two destinations must set it back to 0, while
        // for the round selection it is left unchecked.
        Globals::currentLevel = 37;
        EXPECT_EQ(Menu::playDestination(), c.destination);
        if (std::string(c.destination) != "roundselect") { EXPECT_EQ(Globals::currentLevel, 0); }
    }
}

// Calls play() twice without running a frame between. The first call locks the menu and starts the
// transition; the second may still change the mode and report it, but must not sound or start
// anything again.
TEST_F(MenuScene, PlayBlastsWooshesAndLocksButTheModeIsAlwaysTaken) {
    build();
    menu->play(true);
    EXPECT_TRUE(Globals::isHardMode());
    EXPECT_TRUE(sent("Play", "hard"));
    EXPECT_TRUE(menu->locked());
    EXPECT_EQ(soundsPlayed("snd_woosh"), 1);
    menu->play(false);
    EXPECT_FALSE(Globals::isHardMode()) << "the mode changes even while locked";
    EXPECT_TRUE(sent("Play", "normal"));
    EXPECT_EQ(soundsPlayed("snd_woosh"), 1) << "a locked menu starts no second transition";
    // Gives the blast time to grow. It is recognised among the children by being a black image
    // scaled beyond 14.9.
    advance(0.45);
    bool blastGrown = false;
    for (int i = 0; i < menu->numChildren(); ++i)
        if (auto img = std::dynamic_pointer_cast<engine::Image>(menu->getChildAt(i)))
            blastGrown |= img->scaleX() > 14.9f && img->color() == 0x000000;
    EXPECT_TRUE(blastGrown);
}

// An open heart window holds the menu's lock. Choosing a mode then still stores and reports it,
// but the missing woosh shows that no transition began.
TEST_F(MenuScene, HardModeWhileTheHeartWindowIsOpenStaysInTheMenu) {
    build();
    menu->openHeartMenu(false);
    EXPECT_TRUE(sent("HeartMenu", "clicked"));
    menu->play(true);
    EXPECT_TRUE(Globals::isHardMode());
    EXPECT_TRUE(sent("Play", "hard"));
    EXPECT_EQ(soundsPlayed("snd_woosh"), 0);
    menu->openHeartMenu(false);
    // Counts children by name, since window() hands back a single window and couldn't reveal a
    // second.
    int hearts = 0;
    for (int i = 0; i < menu->numChildren(); ++i) hearts += menu->getChildAt(i)->name() == "heart";
    EXPECT_EQ(hearts, 1) << "a locked menu opens no second heart window";

    auto w = menu->window("heart");
    ASSERT_TRUE(w);
    // No frame has run since opening, so the window is still at scale 0; 0.35 s is enough for it
    // to reach full size.
    EXPECT_FLOAT_EQ(w->scaleX(), 0);
    advance(0.35);
    EXPECT_FLOAT_EQ(w->scaleX(), 1);
    EXPECT_FLOAT_EQ(w->x(), 640);
    EXPECT_FLOAT_EQ(w->y(), 520);
    // The hearts are children of the window, not of the menu, so they go with it.
    int particles = 0;
    for (int i = 0; i < w->numChildren(); ++i)
        particles += std::dynamic_pointer_cast<SelfDestroyingHeartParticle2>(w->getChildAt(i)) != nullptr;
    EXPECT_EQ(particles, 30);

    // Closing takes the window away and frees the lock at once, without waiting for a frame.
    menu->closeHeartMenu();
    EXPECT_FALSE(menu->window("heart"));
    EXPECT_FALSE(menu->locked());
}

TEST_F(MenuScene, TheHeartWindowOpensByItselfOnlyAfterRoundZeroAndOnlyNowAndThen) {
    // Counts how many of a number of fresh menus show the heart window straight after building,
    // before any frame has run.
    auto opensIn = [&](int builds) {
        int opened = 0;
        for (int i = 0; i < builds; ++i) {
            build();
            opened += menu->window("heart") != nullptr;
        }
        return opened;
    };
    // A fixed seed makes the chance repeatable, so the counts below don't vary between runs.
    engine::randomEngine().seed(7);
    EXPECT_EQ(opensIn(100), 0) << "round 0 is not complete";
    // Levels 0 to 4 make up round 0.
    for (int l = 0; l < 5; ++l) progress().setLevelAsDone(l);
    const int opened = opensIn(400);
    // Wide bounds on purpose: between about an eighth and two sevenths of the 400 visits, so the
    // test holds the rate roughly and not one exact sequence.
    EXPECT_GT(opened, 50);
    EXPECT_LT(opened, 115);
    EXPECT_TRUE(sent("HeartMenu", "random"));
    // Round 0 stays complete, so the lack of options alone must keep the window shut.
    Globals::allowSharing = Globals::allowRating = false;
    Globals::adWrapper->allowNewsLetter = false;
    EXPECT_EQ(opensIn(100), 0) << "no heart options";
}

TEST_F(MenuScene, TheBackKeyAsksWhetherToQuit) {
    build();
    app->injectKey(engine::KeyboardEvent::KEY_BACK);
    // An injected key is only handled by the next frame, so each press is followed by one.
    app->runFrame(1.0 / 60);
    auto w = menu->window("quit");
    ASSERT_TRUE(w);
    EXPECT_EQ(captions(*w), (std::vector<std::string>{"NO", "YES"}));
    // Unlike the heart window, this one leaves the menu unlocked.
    EXPECT_FALSE(menu->locked());
    app->injectKey(engine::KeyboardEvent::KEY_BACK);
    app->runFrame(1.0 / 60);
    EXPECT_FALSE(menu->window("quit")) << "back now answers NO";
    app->injectKey(engine::KeyboardEvent::KEY_BACK);
    app->runFrame(1.0 / 60);
    ASSERT_TRUE(menu->window("quit")) << "and asks again after NO";
    EXPECT_FALSE(engine::quitRequested());
    // Buttons are named from zero, so button1 is the second caption, YES. The wait leaves it time
    // to act.
    tapOn(menu->window("quit")->getChildByName("button1"));
    advance(0.3);
    EXPECT_TRUE(engine::quitRequested());
}

TEST_F(MenuScene, TheTapCodeOpensTheDebugWindow) {
    build();
    advance(0.6);
    // On the 1280 wide stage 1200 is right and 60 is left, giving R L R L R L in one burst.
    for (int i = 0; i < 6; ++i) tap(i % 2 == 0 ? 1200 : 60, 150);
    auto w = menu->window("secret");
    ASSERT_TRUE(w);
    EXPECT_TRUE(sent("SecretMenu", "open"));
    // The first caption names what a press will do, not the present state: cheat mode is still off
    // here.
    EXPECT_EQ(captions(*w), (std::vector<std::string>{"CHEAT MODE ON", "CLEAR PROGRESS", "SHOW APPLICATION.XML"}));
    auto id = std::dynamic_pointer_cast<engine::TextField>(w->getChildByName("appid"));
    ASSERT_TRUE(id);
    EXPECT_FLOAT_EQ(id->y(), -240);
    EXPECT_EQ(id->format().color, 0x000000u);
}

TEST_F(MenuScene, DebugEntriesActAndCloseTheWindow) {
    build();
    progress().setLevelAsDone(0);
    progress().setCoins(500);
    // Opens the debug window directly, finds the button by its caption and taps it. A failed
    // ASSERT leaves only this lambda, so the test goes on with its next check.
    auto press = [&](const std::string& caption) {
        menu->openSecretMenu();
        auto w = menu->window("secret");
        ASSERT_TRUE(w);
        std::shared_ptr<MenuButton> b;
        for (int i = 0; i < w->numChildren(); ++i)
            if (auto m = std::dynamic_pointer_cast<MenuButton>(w->getChildAt(i)); m && m->text() == caption) b = m;
        ASSERT_TRUE(b) << caption;
        tapOn(b);
        advance(0.3);
        EXPECT_FALSE(menu->window("secret")) << caption << " closes the window";
    };
    // The text of the newest popup, or an empty string when none was shown.
    auto lastPopup = [&] {
        const auto popups = eventsOf("popup");
        return popups.empty() ? std::string() : popups.back().value("text", "");
    };

    press("CHEAT MODE ON");
    EXPECT_TRUE(Globals::cheat);
    EXPECT_TRUE(CheatKeyboard::isActive());
    EXPECT_EQ(lastPopup(), "Cheat mode on");

    // Another visit of the menu turns it off again, and the keys stop working.
    build();
    // The caption has turned to OFF because the new menu sees the mode that the previous visit
    // left on.
    press("CHEAT MODE OFF");
    EXPECT_FALSE(Globals::cheat);
    EXPECT_FALSE(CheatKeyboard::isActive());
    EXPECT_EQ(lastPopup(), "Cheat mode off");

    press("CLEAR PROGRESS");
    EXPECT_EQ(lastPopup(), "Progress cleared");
    // Clearing reaches the running game's levels at once, though not its coins.
    EXPECT_FALSE(progress().isLevelDone(0));
    EXPECT_EQ(progress().coins(), 500) << "coins shown stay until the game is restarted";

    press("SHOW APPLICATION.XML");
    ASSERT_TRUE(LogToScreen::field());
    EXPECT_NE(LogToScreen::field()->text().find("<application"), std::string::npos);
}

TEST_F(MenuScene, TheCyanGlowRisesFromThePicturesBottomLeftCorner) {
    build();
    std::shared_ptr<engine::Image> picture;
    std::shared_ptr<Background> glow;
    for (int i = 0; i < menu->numChildren(); ++i) {
        auto child = menu->getChildAt(i);
        // Takes the first image child as the picture, so this relies on the menu adding it before
        // its other images.
        if (!picture) picture = std::dynamic_pointer_cast<engine::Image>(child);
        // The first paper is the one beneath the picture, in its sky and ground colours.
        if (!glow && child->name() != "menupaper") glow = std::dynamic_pointer_cast<Background>(child);
    }
    ASSERT_TRUE(picture);
    ASSERT_TRUE(glow);
    // Both bounds are measured in the menu's own space, so their edges compare directly.
    const auto p = picture->getBounds(menu.get());
    const auto g = glow->getBounds(menu.get());
    EXPECT_NEAR(g.x, p.x, 0.5);
    EXPECT_NEAR(g.y + g.height, p.y + p.height, 0.5) << "the glow ends on the picture's bottom edge";
    // The glow covers part of the picture: for one 1400 wide and 900 high it would be 1000 by 600.
    EXPECT_NEAR(g.width, p.width / 1.4, 1);
    EXPECT_NEAR(g.height, p.height / 1.5, 1);
    EXPECT_EQ(glow->bg->color(), 0x00FFFFu);
    // Only the bottom-left corner shows.
    EXPECT_FLOAT_EQ(glow->bg->vertexAlpha(0), 0);
    // Corners are numbered top left, top right, bottom left, bottom right, so only number 2 is
    // opaque.
    EXPECT_FLOAT_EQ(glow->bg->vertexAlpha(1), 0);
    EXPECT_FLOAT_EQ(glow->bg->vertexAlpha(2), 1);
    EXPECT_FLOAT_EQ(glow->bg->vertexAlpha(3), 0);
}

TEST_F(MenuScene, OnAScreenWiderThanThePictureItKeepsItsShapeAndGoesOnInMirrorImage) {
    // Set before building, because the layout is worked out then.
    Globals::gameWidth = Globals::visibleGameWidth = 1911; // 21:9
    build();
    std::vector<std::shared_ptr<engine::Image>> pictures;
    for (int i = 0; i < menu->numChildren(); ++i)
        if (auto image = std::dynamic_pointer_cast<engine::Image>(menu->getChildAt(i));
            image && image->texture() == Globals::assets->getTexture("menu-rotated"))
            pictures.push_back(image);
    ASSERT_EQ(pictures.size(), 2u) << "the picture and its mirrored continuation";
    const auto& picture = pictures[0];
    const auto& mirror = pictures[1];
    // At a height of 800 a 16:9 picture is about 1422 wide. Set against the right edge of 1911 it
    // begins near 489, and the mirrored copy fills the strip from 0 to there.
    EXPECT_NEAR(picture->width(), 800 * 16.0 / 9, 1) << "not stretched to the width";
    EXPECT_FLOAT_EQ(picture->x() + picture->width(), 1911);
    EXPECT_FLOAT_EQ(mirror->x(), 0);
    EXPECT_FLOAT_EQ(mirror->x() + mirror->width(), picture->x());
    // Corner 0 is the left one and 1 the right. Falling texture coordinates flip the copy, and
    // reaching 0 at the right puts the same column of the texture on both sides of the seam, so no
    // break shows.
    EXPECT_GT(mirror->texCoords(0).x, mirror->texCoords(1).x) << "drawn in mirror image";
    EXPECT_FLOAT_EQ(mirror->texCoords(1).x, 0) << "meeting the picture at its own left edge";
}
