// The game's shell in one process: the real start-up on the cooked package, scene switches with a
// stand-in scene, the back action, activation, and the crash page.
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AdWrapper.h"
#include "BSOD.h"
#include "CoinDisplay.h"
#include "DisplayHelper.h"
#include "FullScreen.h"
#include "GameConfig.h"
#include "GlobalErrorHandler.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "InterfaceItems/Mute.h"
#include "Main.h"
#include "MenuButton.h"
#include "RoundsData.h"
#include "Scenes/Scene.h"
#include "SoftButtons.h"
#include "Startup.h"
#include "Transition.h"
#include "utils/LocalCookie.h"
#include "utils/Translations.h"

#include "ProcessState.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/UncaughtErrors.h"
#include "tests/fixtures/HeadlessGame.h"

namespace {

/// A scene that records what happened to it.
class ProbeScene : public Scene {
public:
    // Static, because Main builds the scenes itself and a disposed scene may be gone by the time a
    // test looks. The counts cover the whole process, so SetUp puts them back to zero before each
    // test.
    static inline int made = 0;
    static inline int disposed = 0;
    ProbeScene() { ++made; }
    // Counts first and then hands on to Scene::dispose, so the base class still does its own
    // clean-up.
    void dispose() override {
        ++disposed;
        Scene::dispose();
    }
    using Scene::onBack;
};

class ShellTest : public HeadlessGameTest {
protected:
    // The settings go in the constructor because gtest builds the fixture before it calls SetUp,
    // so the base class's SetUp already finds them. With makeApp off, a test that needs the
    // running game starts it itself, at the screen size it wants.
    ShellTest() {
        game.name = "shell";
        game.audio = true;
        game.makeApp = false;
    }

    void SetUp() override {
        HeadlessGameTest::SetUp();
        ProbeScene::made = ProbeScene::disposed = 0;
        standInScenes<ProbeScene>();
        AdWrapper::setService(std::make_shared<RecordingAdService>());
    }

    // Looks only at Main's last child, the one drawn on top. Gives null when Main is empty or when
    // something other than a fade is there. The pointer owns nothing: once the fade has been
    // removed it may be compared but not followed.
    Transition* transitionOnTop() const {
        Main& main = *Globals::main;
        if (main.numChildren() == 0) return nullptr;
        return dynamic_cast<Transition*>(main.getChildAt(main.numChildren() - 1).get());
    }
};

TEST_F(ShellTest, StartUpRunsInOrderAndSizesTheStage) {
    startAndWaitForMenu(1024, 768);
    // The loading picture is gone, the backdrop too; the first scene sits alone under Main.
    EXPECT_EQ(startup->loader(), nullptr);
    // The function that removes the loader must be empty again once the start-up has used it.
    EXPECT_FALSE(Globals::removeLoaderFunction);
    // The stage is 800 high, so 1024x768 gives 800 * 1024 / 768 = 1066.67, cut down to 1066.
    EXPECT_EQ(Globals::gameWidth, 1066);
    EXPECT_EQ(Globals::main->scene, "menu");
    EXPECT_EQ(Globals::main->numChildren(), 1);
    EXPECT_EQ(transitionOnTop(), nullptr) << "the first switch has no fade";
    EXPECT_TRUE(Globals::gameConfig && Globals::adWrapper && Globals::assets);
    EXPECT_NE(Globals::assets->getTexture("home"), nullptr);
    EXPECT_NE(Globals::assets->getTexture("seamless_paper_texture"), nullptr);
    // The order matters here: the activation is recorded before the first scene's state.
    EXPECT_EQ(eventNames("state"), (std::vector<std::string>{"handleActivate", "menu"}));
    EXPECT_EQ(eventNames("scene"), (std::vector<std::string>{"menu"}));
    // The cast gives null if the start-up put another service in place of the one from SetUp, and
    // the assertion stops the test before the pointer is used.
    const auto ads = std::dynamic_pointer_cast<RecordingAdService>(AdWrapper::service());
    ASSERT_TRUE(ads);
    EXPECT_FALSE(ads->calls.empty());
}

TEST_F(ShellTest, GameWidthFollowsTheScreenWithinTheShapesItIsLaidOutFor) {
    struct Case {
        double w, h;
        int gameWidth;
    };
    // Narrower than 4:3 (5:4, portrait) the stage stays 4:3; wider than 12:5 it stays 12:5.
    for (const Case& c :
         {Case{1024, 768, 1066}, Case{1280, 1024, 1066}, Case{1920, 1080, 1422}, Case{2048, 1536, 1066},
          Case{800, 1280, 1066}, Case{2400, 1080, 1777}, Case{3440, 1440, 1911}, Case{5120, 1440, 1920}}) {
        // Needs no running game. The width is 800 * w / h, held within 4:3 and 12:5 and cut to a
        // whole number: 2400x1080 gives 1777.8 and so 1777, while 5120x1440 would give 2844 and is
        // held at 1920.
        Main::sizeStage(c.w, c.h);
        EXPECT_EQ(Globals::gameWidth, c.gameWidth) << c.w << "x" << c.h;
        EXPECT_EQ(Globals::visibleGameWidth, c.gameWidth);
    }
}

TEST_F(ShellTest, SceneSwitchStepsAndTheFade) {
    startAndWaitForMenu();
    Main& main = *Globals::main;
    bool oldCallRan = false;
    // Left pending on the old scene's juggler on purpose; the check at the end of the test shows
    // that the switch threw it away.
    Main::juggler->delayCall([&] { oldCallRan = true; }, 0.5);

    main.setScene("pachinko");
    // previousScene holds the last counted name that was switched to, not the one before the
    // current scene. It stays "menu" through "pachinko", yet becomes "nowhere" as soon as that
    // name is set.
    EXPECT_EQ(main.previousScene, "menu") << "bonus scenes do not count";
    EXPECT_EQ(ProbeScene::disposed, 1);
    ASSERT_NE(transitionOnTop(), nullptr);
    // Index 0 is drawn first, so the fade on top covers the new scene.
    EXPECT_EQ(main.getChildIndex(main.currentScene().get()), 0) << "the new scene goes to the bottom";

    main.setScene("nowhere");
    EXPECT_EQ(main.previousScene, "nowhere") << "a name without a scene still counts";
    EXPECT_EQ(main.currentScene(), nullptr);
    main.setScene("roundselect");
    EXPECT_EQ(eventNames("state").back(), "rsel");

    // The fade: clear after 33 frames still showing, gone on the 34th.
    Transition* fade = transitionOnTop();
    // No frame has run since the first of the three switches, so the frames counted below start at
    // the last one.
    ASSERT_NE(fade, nullptr);
    frames(33);
    EXPECT_EQ(transitionOnTop(), fade);
    frames(1);
    EXPECT_EQ(transitionOnTop(), nullptr);
    // With the 34 frames before, this makes 64. At 60 frames a second that is just over one
    // second, well past the 0.5 s of the pending call.
    frames(30);
    EXPECT_FALSE(oldCallRan) << "a delayed call of an old scene never runs after a switch";
}

TEST_F(ShellTest, BackActionsByKeyAndHomeButton) {
    startAndWaitForMenu();
    Main& main = *Globals::main;
    auto scene = std::dynamic_pointer_cast<ProbeScene>(main.currentScene());
    ASSERT_TRUE(scene);

    int plainCalls = 0;
    std::any received;
    // The last argument, false, asks for no home button, so the action can be reached by the key
    // alone.
    scene->back(Scene::Action([&] { ++plainCalls; }), false);
    EXPECT_EQ(scene->homeButton(), nullptr);
    app->injectKey(SoftButtons::KEY_BACK);
    frames(1);
    EXPECT_EQ(plainCalls, 1);

    // The parameter is stored along with the action and handed to it when the key arrives, still
    // as an int inside the std::any.
    scene->back(Scene::ParamAction([&](const std::any& p) { received = p; }), std::any(7), false);
    app->injectKey(SoftButtons::KEY_BACKSPACE);
    frames(1);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(std::any_cast<int>(received), 7);

    // An action of another kind is refused and the old one kept.
    scene->back(std::any(3.5), {}, false);
    // The refusal is reported in the log, and its line must be the newest one at this point.
    EXPECT_NE(logLines.back().find("Scene.back"), std::string::npos);
    app->injectKey(SoftButtons::KEY_BACK);
    frames(1);
    EXPECT_TRUE(received.has_value());

    // No action: the key is still kept from the system but does nothing.
    scene->back(std::any(), {}, false);
    // The key goes straight to the scene's hook instead of through the app, because the test has
    // to read defaultPrevented from the same object afterwards.
    engine::KeyInput key;
    key.keyCode = SoftButtons::KEY_BACK;
    scene->keyHook()->checkKeypress(key);
    EXPECT_TRUE(key.defaultPrevented);

    // A scene name: the home button plays its bounce first, then the switch happens.
    scene->back("roundselect");
    ASSERT_NE(scene->homeButton(), nullptr);
    EXPECT_FLOAT_EQ(scene->homeButton()->x(), float(Globals::gameWidth - 50));
    // Called directly, as the button would do it. The scene name must still be "menu" right after
    // the call, since the switch waits for the bounce, which is over within the 15 frames.
    scene->onBack();
    EXPECT_EQ(main.scene, "menu");
    frames(15);
    EXPECT_EQ(main.scene, "roundselect");
    EXPECT_EQ(ProbeScene::disposed, 1);
}

TEST_F(ShellTest, CornerPiecesComeFromTheSharedStoreWhateverStoreIsCurrent) {
    startAndWaitForMenu();
    auto scene = std::dynamic_pointer_cast<ProbeScene>(Globals::main->currentScene());
    ASSERT_TRUE(scene);
    // Set before showCoins, so the display can be checked for the value it starts with.
    Globals::gameConfig->roundsData->setCoins(1234);
    // A bonus scene points the helpers at its own store while it builds.
    const auto ownStore = std::make_shared<engine::AssetManager>();
    // This store is empty. A piece that took its pictures from the current store would not find
    // them here, so the texture checks below show that the shared store was used.
    DisplayHelper::assetManager = ownStore;

    scene->showCoins();
    ASSERT_TRUE(scene->coins);
    EXPECT_FLOAT_EQ(scene->coins->x(), float(Globals::leftBorder() + 20));
    EXPECT_FLOAT_EQ(scene->coins->y(), 20);
    EXPECT_EQ(scene->coins->value(), 1234);

    scene->showMute();
    ASSERT_TRUE(scene->muteButton);
    Mute& mute = *scene->muteButton;
    EXPECT_FLOAT_EQ(mute.width(), 60);
    EXPECT_FLOAT_EQ(mute.height(), 60);
    EXPECT_FLOAT_EQ(mute.y(), float(Globals::gameHeight - 100));
    ASSERT_EQ(mute.numChildren(), 2) << "no tile frame: the shadow and the button";
    auto* blast = dynamic_cast<engine::Image*>(mute.getChildAt(0).get());
    ASSERT_NE(blast, nullptr);
    // Compares the texture itself with the shared store's, not just its size or name.
    EXPECT_EQ(blast->texture(), Globals::assets->getTexture("blast"));
    EXPECT_EQ(blast->color(), 0x000000u);
    EXPECT_FLOAT_EQ(blast->alpha(), 0.3f);
    EXPECT_FLOAT_EQ(blast->x(), 150);
    EXPECT_FLOAT_EQ(blast->scaleX(), 1.7f);

    const auto picture = scene->addGameMenuScreen();
    // As tall as the screen in its own proportions, its right edge (the house) on the screen's.
    EXPECT_FLOAT_EQ(picture->height(), float(Globals::gameHeight));
    EXPECT_NEAR(picture->width() / picture->height(), picture->texture()->width() / picture->texture()->height(), 1e-3);
    EXPECT_FLOAT_EQ(picture->x() + picture->width(), float(Globals::rightBorder()));
    EXPECT_EQ(scene->getChildAt(scene->numChildren() - 1), picture) << "added on top";

    EXPECT_EQ(DisplayHelper::assetManager, ownStore) << "the scene's own store is put back after each piece";
}

TEST_F(ShellTest, ImmersiveSizeOrPlainFullScreenAndARefreshForEveryActivationAndScene) {
    FullScreen::refresh();
    EXPECT_EQ(FullScreen::requestCount(), 0) << "nothing happens before set";

    // Immersive mode granted: its size is the screen size the game lays itself out for.
    FullScreen::setImmersiveRequest([] { return std::optional<FullScreen::Size>({1920, 1080}); });
    // The device size and the granted size differ so that the test can tell which one is used:
    // 1280x800 would give a stage 1280 wide, 1920x1080 gives 800 * 1920 / 1080 = 1422.
    startAndWaitForMenu(1280, 800);
    EXPECT_EQ(Globals::screenWidth, 1920);
    EXPECT_EQ(Globals::gameWidth, 1422);
    EXPECT_FALSE(FullScreen::usingPlainFullScreen());
    // The start-up makes requests of its own, so the checks below count from here.
    const int afterStart = FullScreen::requestCount();
    Globals::main->setScene("roundselect");
    EXPECT_EQ(FullScreen::requestCount(), afterStart + 1) << "every new scene asks again";
    app->injectActivation(false);
    app->injectActivation(true);
    frames(1);
    // One more than after the scene switch, though two activation changes were sent: leaving the
    // game asks for nothing, only the return does.
    EXPECT_EQ(FullScreen::requestCount(), afterStart + 2) << "and so does every return to the game";

    // Refused: plain full screen at the stage's own size.
    startup.reset();
    // The old start-up and app are both let go before the process-wide state is reset, so nothing
    // of the first launch is left running on the state of the second.
    app.reset();
    resetProcessState(); // a second launch of the game in the same test
    // Set again after the reset and before the start, as SetUp does for the first launch.
    AdWrapper::setService(std::make_shared<RecordingAdService>());
    FullScreen::setImmersiveRequest([] { return std::optional<FullScreen::Size>(); });
    startAndWaitForMenu(1024, 768);
    EXPECT_TRUE(FullScreen::usingPlainFullScreen());
    EXPECT_EQ(Globals::screenWidth, 1024);
    EXPECT_EQ(Globals::gameWidth, 1066);
}

TEST_F(ShellTest, KeysWithoutABackCallbackReachTheSystem) {
    int menu = 0, search = 0;
    // The first callback, for the back key, is left empty. The hook must then leave the key's
    // default alone so that the system can act on it.
    SoftButtons keys(
        {}, [&] { ++menu; }, [&] { ++search; });
    engine::KeyInput back;
    back.keyCode = SoftButtons::KEY_BACK;
    keys.checkKeypress(back);
    EXPECT_FALSE(back.defaultPrevented);
    // The last code belongs to neither callback; both counts ending at 1 show that it set off
    // nothing.
    for (int code : {SoftButtons::KEY_MENU, SoftButtons::KEY_SEARCH, 37}) {
        engine::KeyInput k;
        k.keyCode = code;
        keys.checkKeypress(k);
    }
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(search, 1);
}

TEST_F(ShellTest, DeactivationPausesAndActivationResumesHalfASecondLater) {
    startAndWaitForMenu();
    app->injectActivation(false);
    frames(1);
    EXPECT_TRUE(startup->isPaused);
    EXPECT_FALSE(app->isStarted());
    EXPECT_EQ(eventNames("state").back(), "handleDeactivate");

    app->injectActivation(true);
    // A frame of zero length delivers the activation without moving the clock, so the half second
    // is measured exactly: still paused after 0.499, running again once 0.001 more makes 0.5.
    app->runFrame(0.0);
    EXPECT_EQ(eventNames("state").back(), "handleActivate");
    app->runFrame(0.499);
    EXPECT_TRUE(startup->isPaused);
    app->runFrame(0.001);
    EXPECT_FALSE(startup->isPaused);
    EXPECT_TRUE(app->isStarted());
    EXPECT_TRUE(engine::isScreenKeptAwake());
}

TEST_F(ShellTest, NativeClickRelayOpensOnlyWhatATouchAsked) {
    startAndWaitForMenu();
    startup->startCapturingNativeMouseEvents();
    // The finger goes down and up before the frame runs, which makes it a tap quicker than a
    // frame.
    auto click = [&] {
        app->injectFinger({0, engine::FingerPhase::Began, 10, 10});
        app->injectFinger({0, engine::FingerPhase::Ended, 10, 10});
        frames(1);
    };
    click();
    EXPECT_TRUE(engine::headlessOpenedUrls().empty());
    // An action is good for one click: the click opens its address and empties mouseAction, so a
    // later click elsewhere opens nothing.
    startup->mouseAction = "OPEN_MORE_GAMES";
    click();
    EXPECT_EQ(engine::headlessOpenedUrls().size(), 1u);
    EXPECT_EQ(startup->mouseAction, "");

    // A menu button carrying a native action: its touch comes before the click of the same
    // gesture, so that click opens the address (also for a tap quicker than a frame).
    auto button = std::make_shared<MenuButton>(
        "more", [] {}, 60, "OPEN_MARROWBY");
    button->setPosition(400, 400);
    Globals::main->addChild(button);
    // The button is placed in stage units but fingers arrive in device units, so its position has
    // to be converted before the tap can hit it.
    const engine::Point at = app->stage().stageToDevice(engine::Point(400, 400));
    app->injectFinger({0, engine::FingerPhase::Began, at.x, at.y});
    frames(1);
    app->injectFinger({0, engine::FingerPhase::Ended, at.x, at.y});
    frames(1);
    app->injectFinger({0, engine::FingerPhase::Began, at.x, at.y});
    app->injectFinger({0, engine::FingerPhase::Ended, at.x, at.y});
    frames(1);
    // One address from the plain click above, one from the tap spread over two frames and one from
    // the tap within a single frame.
    ASSERT_EQ(engine::headlessOpenedUrls().size(), 3u);
    EXPECT_EQ(engine::headlessOpenedUrls().back(), Translations::string("url_marrowby"));
    EXPECT_EQ(startup->mouseAction, "");

    // Stopping twice must do no harm. The count staying at 3 afterwards shows that a waiting
    // action is no longer acted on once capturing has ended.
    startup->stopCapturingNativeMouseEvents();
    startup->stopCapturingNativeMouseEvents();
    startup->mouseAction = "OPEN_MARROWBY";
    click();
    EXPECT_EQ(engine::headlessOpenedUrls().size(), 3u);
}

TEST_F(ShellTest, CrashPageReportsOnceAndRevealsOnALongPress) {
    startAndWaitForMenu();
    int pages = 0;
    // Throws from a delayed call on the root clock, so the error comes up inside the app's frame
    // and reaches its handler for uncaught errors instead of the test body.
    auto raise = [&](const std::string& message) {
        engine::rootClock().delayCall([message] { throw engine::Error(message); }, 0);
        frames(1);
    };
    raise("first failure");
    raise("second failure");
    int exceptions = 0;
    // Two errors were raised but one exception may be reported, and it must carry the first
    // message along with the name of the scene it happened in.
    for (const auto& e : events)
        if (e.value("ev", "") == "analytics" && e["params"].value("t", "") == "exception") {
            ++exceptions;
            EXPECT_NE(e["params"].value("exd", "").find("first failure"), std::string::npos);
            EXPECT_NE(e["params"].value("exd", "").find("menu:"), std::string::npos);
        }
    EXPECT_EQ(exceptions, 1);
    // Counts the pages in the overlay, because a second page laid over the first would not show
    // through crashPage() alone.
    for (int i = 0; i < app->overlay().numChildren(); ++i)
        if (dynamic_cast<BSOD*>(app->overlay().getChildAt(i).get())) ++pages;
    EXPECT_EQ(pages, 1);
    ASSERT_TRUE(startup->crashPage());
    EXPECT_NE(startup->crashPage()->errorText().find("first failure"), std::string::npos);

    // A press held exactly 2000 ms ends the game; one held 2001 ms shows the error instead.
    BSOD& page = *startup->crashPage();
    // The long press comes first, while no quit has been asked for; after the other press the
    // check that it did not end the game would mean nothing. The second press also shows that the
    // hold is timed afresh.
    page.onPress();
    engine::advanceTimers(2001);
    page.onRelease();
    EXPECT_TRUE(page.revealed());
    EXPECT_FALSE(engine::quitRequested());
    EXPECT_NE(page.textField()->text().find("first failure"), std::string::npos);
    page.onPress();
    engine::advanceTimers(2000);
    page.onRelease();
    EXPECT_TRUE(engine::quitRequested());
}

TEST_F(ShellTest, MissingPackageShowsTheCrashPage) {
    // Must be set before the start, which is when the package is read.
    engine::setPackageDir(storage / "no-such-package");
    // Uses start and a few frames, because waiting for the menu would be waiting for a scene that
    // cannot come without a package.
    start();
    frames(3);
    ASSERT_TRUE(startup->crashPage());
    bool named = false;
    // Searches the whole log, since the line that names the folder need not be the last one
    // written.
    for (const auto& line : logLines) named = named || line.find("no-such-package") != std::string::npos;
    EXPECT_TRUE(named);
}

} // namespace
