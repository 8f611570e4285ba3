// The parallax 3D view over the real game: its window and picture in each mode, the motion of the depth
// map, the close button and the slide, the wallpaper purchase and the companion-app button (with the
// promotion switched on through a package whose configuration allows it, the "googleplay" market and
// a companion bridge that keeps its shared data in a file), and the level grid's zoom buttons.
#include "../rounds/RoundsFixture.h"

#include <cmath>
#include <fstream>

#include "AndroidTools.h"
#include "CoinDisplay.h"
#include "Overlays/BuyOverlay.h"
#include "RoundProgress.h"
#include "SceneData.h"
#include "ThreeDeeView.h"
#include "WallpaperInfo.h"
#include "engine/assets/AssetManager.h"
#include "engine/events/Event.h"
#include <set>

namespace fs = std::filesystem;

class ThreeDeeTest : public RoundsTest {
protected:
    bool promotion = false;
    /// A scene whose depth map is left out of the package.
    int sceneWithoutMap = -1;
    fs::path package;
    fs::path sharedData;
    std::shared_ptr<JsonFileAndroidBridge> bridge;
    std::shared_ptr<RecordingAdService> ads;

    void beforeStart() override {
        sharedData = storage / "shared.json";
        fs::create_directories(storage);
        bridge = std::make_shared<JsonFileAndroidBridge>(sharedData, "com.marrowby.brindlewicks");
        AndroidTools::setBridge(bridge);
        ads = std::make_shared<RecordingAdService>();
        if (promotion) ads->market = "googleplay";
        AdWrapper::setService(ads);
        if (!promotion && sceneWithoutMap < 0) return;
        // The cooked package, linked file by file, with the changes this test needs.
        package = storage / "package";
        fs::create_directories(package);
        const fs::path cooked = BRINDLEWICKS_PACKAGE_DIR;
        for (const auto& entry : fs::recursive_directory_iterator(cooked)) {
            const fs::path rel = fs::relative(entry.path(), cooked);
            if (entry.is_directory()) {
                fs::create_directories(package / rel);
            } else if (rel != "config.xml" && rel != "art/scenes/" + std::to_string(sceneWithoutMap) + "map.png") {
                fs::create_symlink(entry.path(), package / rel);
            }
        }
        std::ifstream in(cooked / "config.xml");
        std::string config((std::istreambuf_iterator<char>(in)), {});
        if (promotion) {
            const std::string off = "<useWallpaperApp>false</useWallpaperApp>";
            config.replace(config.find(off), off.size(), "<useWallpaperApp>true</useWallpaperApp>");
        }
        std::ofstream(package / "config.xml") << config;
        engine::setPackageDir(package);
    }

    void TearDown() override {
        RoundsTest::TearDown();
        AndroidTools::setBridge(nullptr);
    }

    /// A level showing `a_scene`.
    int levelOfScene(int a_scene) {
        for (int level = 0; level < config().totalLevels; ++level)
            if (config().getSceneIdForLevel(level) == a_scene) return level;
        return -1;
    }

    /// Runs frames until the view's scene has loaded (pictures decode on worker threads).
    void waitForBuild(const ThreeDeeView& a_view) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!a_view.isBuilt() && !a_view.isDisposed() && std::chrono::steady_clock::now() < limit) {
            app->runFrame(1e-6);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(a_view.isBuilt());
    }

    /// Opens the view over the current scene and lets it load and slide in.
    std::shared_ptr<ThreeDeeView> openView(int a_level, std::function<void()> a_onClose = {}) {
        auto view = ThreeDeeView::show(a_level, std::move(a_onClose));
        waitForBuild(*view);
        advance(0.6);
        return view;
    }

    /// The outer width of the view's window (its white frame).
    static float frameWidth(const ThreeDeeView& a_view) { return a_view.window()->getChildAt(0)->width(); }

    /// Taps the middle of what the object shows (a caption button's origin is its corner).
    void tapMiddle(engine::DisplayObject& a_object) {
        const engine::Rectangle b = a_object.getBounds(a_object.stage());
        tapAt({b.x + b.width / 2, b.y + b.height / 2});
    }

    int analyticsEvents(const std::string& category, const std::string& action) const {
        int n = 0;
        for (const auto& e : events) {
            if (e.value("ev", "") != "analytics") continue;
            const auto& p = e["params"];
            n += p.value("t", "") == "event" && p.value("ec", "") == category && p.value("ea", "") == action;
        }
        return n;
    }

    std::vector<std::string> storedWallpapers() { return AndroidTools().getWallpapers(config().safeGameID); }
};

class PromotedThreeDeeTest : public ThreeDeeTest {
protected:
    void beforeStart() override {
        promotion = true;
        ThreeDeeTest::beforeStart();
    }
};

class MaplessThreeDeeTest : public ThreeDeeTest {
protected:
    void beforeStart() override {
        sceneWithoutMap = 3;
        ThreeDeeTest::beforeStart();
    }
};

TEST_F(ThreeDeeTest, ShippedViewShowsThePictureWithTheCloseButtonOnlyAndSlidesInAndOut) {
    ASSERT_FALSE(Globals::isWallpaperPromoAvailable);
    EXPECT_TRUE(storedWallpapers().empty());
    auto screen = open<RoundProgressScreen>("progress", 0);
    int closed = 0;
    auto view = ThreeDeeView::show(levelOfScene(4), [&closed] { ++closed; });
    EXPECT_EQ(view->scene(), 4);
    EXPECT_EQ(view->display(), ThreeDeeView::DISPLAY_IMAGE_ONLY);
    EXPECT_TRUE(BlurScene::isBlurred());
    const float width = frameWidth(*view);
    EXPECT_NEAR(width, 760 / 1.3722527472527473 + 10, 1);
    EXPECT_NEAR(view->window()->x(), -width, 1); // off the left edge until the picture is there
    EXPECT_FLOAT_EQ(view->window()->y(), 400);
    waitForBuild(*view);
    ASSERT_TRUE(view->isBuilt());
    EXPECT_EQ(SceneData::level, 4);
    advance(0.6);
    EXPECT_FLOAT_EQ(view->window()->x(), float(Globals::gameWidth) / 2);

    // The picture fills the panel's height from its top-left corner; a 10-unit border is clipped away.
    const engine::Rectangle inner = view->window()->innerWindowRect();
    ASSERT_TRUE(view->picture());
    EXPECT_EQ(view->picture()->texture(), SceneData::assets->getTexture("background_back"));
    EXPECT_NEAR(view->picture()->height(), inner.height, 1e-3);
    EXPECT_NEAR(view->picture()->width(), inner.height * 728 / 999, 0.5);
    EXPECT_FLOAT_EQ(view->picture()->x(), inner.x);
    EXPECT_FLOAT_EQ(view->picture()->y(), inner.y);
    const engine::Rectangle clip = view->clipRect();
    EXPECT_FLOAT_EQ(clip.x, inner.x + 10);
    EXPECT_FLOAT_EQ(clip.y, inner.y + 10);
    EXPECT_NEAR(clip.width, view->picture()->width() - 20, 1e-3);
    EXPECT_NEAR(clip.height, inner.height - 20, 1e-3);
    ASSERT_TRUE(view->clip()->mask());

    EXPECT_FALSE(view->buyButton());
    EXPECT_FALSE(view->closeButton());
    EXPECT_FALSE(view->appButton());
    EXPECT_FALSE(view->price());
    ASSERT_TRUE(view->closeImageButton());
    const auto& close = view->closeImageButton();
    EXPECT_NEAR(close->x(), inner.x + inner.width - 0.6 * close->image->width(), 1e-3);
    EXPECT_NEAR(close->y(), inner.y + 0.6 * close->image->height(), 1e-3);
    EXPECT_NE(close->rotation(), 0); // still spinning in
    advance(2.5);
    EXPECT_NEAR(close->rotation(), 0, 1e-4);

    tap(*close);
    EXPECT_TRUE(view->isClosing());
    advance(0.3);
    EXPECT_LT(view->window()->scaleX(), 1);
    EXPECT_EQ(closed, 0);
    advance(0.3);
    EXPECT_TRUE(view->isDisposed());
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_FALSE(BlurScene::isBlurred());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(main().currentScene(), screen); // looking at a picture leaves the screen as it was
}

TEST_F(ThreeDeeTest, DepthMapTurnsOnceRoundACircleEveryTwoPiSeconds) {
    open<RoundProgressScreen>("progress", 0);
    auto view = openView(levelOfScene(2));
    ASSERT_TRUE(view->hasDisplacementMap());
    const auto& filter = view->filter();
    ASSERT_TRUE(filter);
    EXPECT_EQ(view->pictureHolder()->filter(), filter);
    EXPECT_EQ(filter->componentX(), engine::ColorChannel::Blue);
    EXPECT_EQ(filter->componentY(), engine::ColorChannel::Blue);
    EXPECT_EQ(filter->mapTexture(), SceneData::assets->getTexture("2map"));
    // The map is laid exactly over the shown picture.
    EXPECT_NEAR(filter->mapScaleY() * filter->mapTexture()->height(), view->picture()->height(), 1e-2);
    EXPECT_NEAR(filter->mapScaleX() * filter->mapTexture()->width(), view->picture()->width(), 0.5);
    EXPECT_FLOAT_EQ(filter->mapPoint().x, view->picture()->x());

    // The motion runs on every frame; from here on it is stepped by hand.
    const double a0 = view->angle();
    EXPECT_GT(std::fabs(a0), 0.5);
    const int dir = view->rotateDir();
    for (double step : {0.25, 1.0, 2.0}) {
        view->move(step);
        const double a = view->angle();
        EXPECT_NEAR(filter->scaleX(), std::cos(a) * 10, 1e-4);
        EXPECT_NEAR(filter->scaleY(), std::sin(a) * 10, 1e-4);
    }
    EXPECT_NEAR(view->angle() - a0, dir * 3.25, 1e-9);
    const float sx = filter->scaleX(), sy = filter->scaleY();
    view->move(2 * M_PI);
    EXPECT_NEAR(filter->scaleX(), sx, 1e-3);
    EXPECT_NEAR(filter->scaleY(), sy, 1e-3);
    view->removeFromParent(true);

    // The direction is drawn for each view: both come up.
    std::set<int> directions;
    for (int i = 0; i < 40 && directions.size() < 2; ++i) {
        auto another = ThreeDeeView::create(levelOfScene(2));
        directions.insert(another->rotateDir());
        another->dispose();
    }
    EXPECT_EQ(directions, (std::set<int>{-1, 1}));
}

TEST_F(MaplessThreeDeeTest, SceneWithoutADepthMapShowsAStillPicture) {
    open<RoundProgressScreen>("progress", 0);
    auto view = openView(levelOfScene(3));
    EXPECT_TRUE(view->picture());
    EXPECT_FALSE(view->hasDisplacementMap());
    EXPECT_FALSE(view->filter());
    EXPECT_FALSE(view->pictureHolder()->filter());
    advance(1);
    EXPECT_EQ(view->angle(), 0);
    EXPECT_EQ(engine::uncaughtErrorCount(), 0);
    EXPECT_TRUE(view->closeImageButton());
}

TEST_F(PromotedThreeDeeTest, StartUpUnlocksTheFirstTwoWallpapersIntoTheSharedData) {
    ASSERT_TRUE(Globals::isWallpaperPromoAvailable);
    EXPECT_EQ(storedWallpapers(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(WallpaperInfo::getUnlockedWallpapers(), (std::vector<int>{0, 1}));

    // An unlocked scene: the narrow window, the app button on the picture's lower edge, the close picture.
    open<RoundProgressScreen>("progress", 0);
    auto view = openView(levelOfScene(1));
    EXPECT_EQ(view->display(), ThreeDeeView::DISPLAY_SOLD);
    EXPECT_NEAR(frameWidth(*view), 563.8, 1);
    EXPECT_TRUE(view->closeImageButton());
    EXPECT_FALSE(view->buyButton());
    EXPECT_FALSE(view->price());
    EXPECT_FALSE(view->closeButton());
    ASSERT_TRUE(view->appButton());
    EXPECT_EQ(view->appButton()->text(), "GET 3D WALLPAPER APP");
    const engine::Rectangle clip = view->clipRect();
    EXPECT_FLOAT_EQ(view->appButton()->x(), clip.x + clip.width / 2);
    EXPECT_FLOAT_EQ(view->appButton()->y(), clip.y + clip.height - 50 + 30);

    // Not installed: the button leads to the store page.
    tapMiddle(*view->appButton());
    advance(0.3); // the caption squeezes first
    EXPECT_TRUE(logged("getURL https://play.google.com/store/apps/details?id=com.marrowby.wallpaper.fernhollow"
                       "&referrer=utm_source%3Dbrindlewick"));
    EXPECT_EQ(analyticsEvents("Wallpaper", "store_link"), 1);
    view->removeFromParent(true);

    // Installed: the button opens the companion app.
    bridge->installedPackages.insert("com.marrowby.wallpaper.fernhollow");
    auto installed = openView(levelOfScene(0));
    ASSERT_TRUE(installed->appButton());
    EXPECT_EQ(installed->appButton()->text(), "OPEN 3D WALLPAPER APP");
    tapMiddle(*installed->appButton());
    advance(0.3); // the caption squeezes first
    EXPECT_EQ(bridge->launched, (std::vector<std::string>{"com.marrowby.wallpaper.fernhollow"}));
    EXPECT_EQ(analyticsEvents("Wallpaper", "open_app"), 1);
}

TEST_F(PromotedThreeDeeTest, BuyingAWallpaperSpendsTwoHundredCoinsAndStoresTheUnlock) {
    progress().setCoins(250);
    open<RoundProgressScreen>("progress", 0);
    const int level = levelOfScene(6);
    auto view = openView(level);
    EXPECT_EQ(view->display(), ThreeDeeView::DISPLAY_FOR_SALE);
    const engine::Rectangle inner = view->window()->innerWindowRect();
    EXPECT_NEAR(frameWidth(*view), 760.0 / 3 * 4, 1);
    EXPECT_FALSE(view->closeImageButton());

    // The text column right of the picture, and the price at the clipped picture's corner.
    ASSERT_TRUE(view->description());
    EXPECT_NE(view->description()->text().find("unlock all 20 wallpapers"), std::string::npos);
    EXPECT_NEAR(view->description()->x(), inner.x + view->picture()->width() + 20, 1e-3);
    EXPECT_NEAR(view->description()->fieldWidth(), inner.width - view->picture()->width() - 40, 1);
    ASSERT_TRUE(view->price());
    EXPECT_EQ(view->price()->name(), "price");
    EXPECT_EQ(int(view->price()->value()), 200);
    EXPECT_FLOAT_EQ(view->price()->x(), view->clipRect().x + 10);
    ASSERT_TRUE(view->buyButton());
    EXPECT_EQ(view->buyButton()->name(), "buybutton");
    EXPECT_EQ(view->buyButton()->text(), "UNLOCK WALLPAPER");
    EXPECT_FLOAT_EQ(view->buyButton()->y(), 165);
    ASSERT_TRUE(view->closeButton());
    EXPECT_EQ(view->closeButton()->text(), "CLOSE");
    EXPECT_NEAR(view->closeButton()->y() + view->closeButton()->fieldHeight() / 2, inner.y + inner.height, 1e-3);
    ASSERT_TRUE(view->appButton());

    tapMiddle(*view->buyButton());
    advance(0.6);
    auto overlay = std::dynamic_pointer_cast<BuyOverlay>(view->getChildAt(view->numChildren() - 1));
    ASSERT_TRUE(overlay);
    auto yes = overlay->window()->getChildByName("button1");
    ASSERT_TRUE(yes);
    tapMiddle(*yes);
    advance(0.3);
    EXPECT_EQ(progress().coins(), 50);
    // Given at "YES", while the coins still count away: a game killed now has the wallpaper.
    EXPECT_EQ(storedWallpapers(), (std::vector<std::string>{"0", "1", "6"}));
    advance(3.5);
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_EQ(storedWallpapers(), (std::vector<std::string>{"0", "1", "6"}));
    EXPECT_TRUE(WallpaperInfo::isSceneUnlocked(6));
    EXPECT_FALSE(view->buyButton());
    EXPECT_FALSE(view->price());
    EXPECT_EQ(view->window()->getChildByName("buybutton"), nullptr);
    EXPECT_EQ(view->window()->getChildByName("price"), nullptr);
    EXPECT_TRUE(view->appButton() && view->appButton()->parent());
    EXPECT_TRUE(view->closeButton() && view->closeButton()->parent());
    EXPECT_EQ(analyticsEvents("Wallpaper", "unlocked"), 1);

    // The next view of that scene is the sold one.
    view->removeFromParent(true);
    EXPECT_EQ(ThreeDeeView::create(level)->display(), ThreeDeeView::DISPLAY_SOLD);
}

TEST_F(PromotedThreeDeeTest, TooPoorForAWallpaperTheViewGoesWithThePumpkinGame) {
    open<RoundProgressScreen>("progress", 0);
    int closed = 0;
    auto view = openView(levelOfScene(7), [&closed] { ++closed; });
    tapMiddle(*view->buyButton());
    advance(0.6);
    auto overlay = std::dynamic_pointer_cast<BuyOverlay>(view->getChildAt(view->numChildren() - 1));
    ASSERT_TRUE(overlay);
    auto prizes = std::dynamic_pointer_cast<engine::TextField>(overlay->window()->getChildByName("button0"));
    ASSERT_TRUE(prizes);
    EXPECT_EQ(prizes->text(), "WIN PRIZES");
    tapMiddle(*prizes);
    advance(0.3);
    EXPECT_EQ(main().scene, "pachinko");
    EXPECT_TRUE(view->isDisposed());
    EXPECT_FALSE(BlurScene::isBlurred());
    EXPECT_EQ(closed, 0); // the game has already moved on
    EXPECT_FALSE(WallpaperInfo::isSceneUnlocked(7));
    EXPECT_EQ(analyticsEvents("Wallpaper", "unlocked"), 0);
}

TEST_F(PromotedThreeDeeTest, ZoomButtonsOpenTheViewAndABuyingVisitRebuildsTheGrid) {
    // Level 1 shows scene 1 (a wallpaper from the start), level 2 shows scene 2 (for sale).
    ASSERT_EQ(config().getSceneIdForLevel(1), 1);
    ASSERT_EQ(config().getSceneIdForLevel(2), 2);
    for (int level : {0, 1, 2}) progress().setLevelAsDone(level);
    auto screen = open<RoundProgressScreen>("progress", 0);
    const auto& zooms = screen->grid()->zoomButtons();
    ASSERT_EQ(zooms.size(), 3u);
    EXPECT_EQ(zooms[1]->numChildren(), 1); // unlocked: no coin
    EXPECT_EQ(zooms[2]->numChildren(), 2); // for sale: a coin at the corner
    EXPECT_FLOAT_EQ(zooms[2]->getChildAt(1)->scaleX(), 0.3f);

    auto viewOnTop = [this] {
        return std::dynamic_pointer_cast<ThreeDeeView>(main().getChildAt(main().numChildren() - 1));
    };
    tap(*zooms[1]);
    auto look = viewOnTop();
    ASSERT_TRUE(look);
    EXPECT_EQ(look->level(), 1);
    // The back key closes the view first and leaves the screen only after it has gone.
    app->injectKey(engine::KeyboardEvent::KEY_BACK);
    advance(0.3); // the home button squeezes first
    EXPECT_TRUE(look->isClosing());
    advance(0.6);
    EXPECT_TRUE(look->isDisposed());
    EXPECT_EQ(main().currentScene(), screen);
    app->injectKey(engine::KeyboardEvent::KEY_BACK);
    advance(0.3);
    EXPECT_EQ(main().scene, "menu");
    screen = open<RoundProgressScreen>("progress", 0);

    tap(*screen->grid()->zoomButtons()[2]);
    auto buy = viewOnTop();
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->display(), ThreeDeeView::DISPLAY_FOR_SALE);
    waitForBuild(*buy);
    advance(0.6);
    buy->close();
    advance(0.6);
    frames(2);
    EXPECT_EQ(main().scene, "progress");
    EXPECT_NE(main().currentScene(), screen);
    EXPECT_EQ(std::dynamic_pointer_cast<RoundProgressScreen>(main().currentScene())->round(), 0);
}
