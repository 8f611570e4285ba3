/*
 * Lays a round's levels out along the x axis and wires each icon to start its level. With
 * wallpaper info on, a level whose scene has been won also gets a zoom button, which opens the 3D
 * view and lends the current screen's back key to it. The grid is filled in the constructor from
 * the configuration and the progress record, so later changes there show only in a newly built
 * grid.
 */
#include "RoundProgress.h"

#include <algorithm>
#include <string>

#include "Globals.h"
#include "Main.h"
#include "Scenes/Scene.h"
#include "SpinningCoin.h"
#include "ThreeDeeView.h"
#include "WallpaperInfo.h"
#include "engine/core/Log.h"

int RoundProgress::clampRound(int a_round, const char* a_who) {
    // At least one round is assumed, so the clamp range stays valid even without a configuration.
    // With 5 rounds, 7 becomes 4 and -1 becomes 0.
    const int total = Globals::gameConfig ? std::max(1, Globals::gameConfig->totalRounds) : 1;
    if (a_round >= 0 && a_round < total) return a_round;
    const int clamped = std::clamp(a_round, 0, total - 1);
    engine::log(std::string(a_who) + " - round " + std::to_string(a_round) + " is not in the game, showing round " +
                std::to_string(clamped));
    return clamped;
}

RoundProgress::RoundProgress(int a_round, bool a_showWallpaperInfo) : _round(clampRound(a_round, "RoundProgress")) {
    GameConfig* config = Globals::gameConfig.get();
    const std::vector<int> levels = config ? config->getLevelsInRound(_round) : std::vector<int>{};
    // An empty round counts as one level, so the bar's width and the pivot come out as 0 instead
    // of negative.
    const int count = std::max<int>(1, int(levels.size()));

    _bar = std::make_shared<engine::Quad>(float((count - 1) * LEVEL_SPACING), 40.0f, 0xFFFFFF);
    _bar->setY(-20);
    _bar->setAlpha(0.5f);
    _bar->setTouchable(false);
    addChild(_bar);

    RoundsData* progress = Globals::roundsData();
    std::vector<int> unlockedWallpapers;
    if (a_showWallpaperInfo) unlockedWallpapers = WallpaperInfo::getUnlockedWallpapers();

    for (size_t i = 0; i < levels.size(); ++i) {
        const int level = levels[i];
        auto icon = std::make_shared<LevelIcon>(
            level, [this](LevelIcon& a_icon) { playLevel(a_icon); },
            [this] {
                if (onLevelTapped) onLevelTapped();
            });
        icon->setX(float(i * LEVEL_SPACING));
        addChild(icon);
        _icons.push_back(icon);

        if (progress && progress->isLevelDone(level)) {
            // The level just won gets done(false), which leaves room for its celebration; levels
            // finished earlier get done(true).
            const bool justWon = Globals::justCompletedLevel && Globals::currentLevel == level;
            icon->done(!justWon);
        }

        if (!a_showWallpaperInfo || !config || !progress) continue;
        const int scene = config->getSceneIdForLevel(level);
        // A scene counts as won once the first level that shows it is done.
        if (!progress->isLevelDone(scene)) continue;
        const bool unlocked =
            std::find(unlockedWallpapers.begin(), unlockedWallpapers.end(), scene) != unlockedWallpapers.end();
        // Whether the wallpaper is unlocked is captured when the grid is built, not looked up at
        // the tap.
        ImageButton::ArgCallback open = [unlocked](const std::any& a_arg) {
            // The cast needs exactly the int that is handed to the button below; another type
            // would throw std::bad_any_cast.
            const int zoomLevel = std::any_cast<int>(a_arg);
            std::shared_ptr<Scene> screen = Globals::main ? Globals::main->currentScene() : nullptr;
            std::weak_ptr<Scene> weakScreen = screen;
            std::shared_ptr<ThreeDeeView> view;
            if (unlocked) {
                view = ThreeDeeView::show(zoomLevel, [weakScreen] {
                    // Points the back key at the menu again, since it is redirected to the view
                    // below. The screen is held weakly because it may be gone by then.
                    if (auto s = weakScreen.lock(); s && !s->isDisposed()) s->back("menu");
                });
            } else {
                // Buying the wallpaper changes this grid, so it is built again afterwards.
                view = ThreeDeeView::show(zoomLevel, [] {
                    if (Globals::main) Globals::main->setScene("progress");
                });
            }
            // While the view is open the back key closes it rather than leaving the screen beneath.
            std::weak_ptr<ThreeDeeView> weakView = view;
            if (screen)
                screen->back(Scene::Action([weakView] {
                    if (auto v = weakView.lock(); v && !v->isClosing()) v->close();
                }));
        };
        auto zoom = std::make_shared<ImageButton>("zoom", open, false, 0, false, std::any(level));
        zoom->setPosition(float(i * LEVEL_SPACING), 140.0f);
        addChild(zoom);
        _zoomButtons.push_back(zoom);
        if (!unlocked) {
            auto coin = std::make_shared<SpinningCoin>(SpinningCoin::MODE_SPINNING);
            coin->setScale(0.3f);
            // Puts the coin at the picture's upper left corner; without a picture it stays at the
            // button's origin.
            if (zoom->image) coin->setPosition(-zoom->image->width() / 2, -zoom->image->height() / 2);
            zoom->addChild(coin);
        }
    }

    // Centres the grid on its origin: four levels lie at 0 to 600, so the pivot is 300.
    setPivot(float((count - 1) * LEVEL_SPACING / 2), 0.0f);
}

void RoundProgress::playLevel(LevelIcon& a_icon) {
    // Set before the scene change, so that the scene being opened can read it.
    Globals::currentLevel = a_icon.level;
    if (Globals::main) Globals::main->setScene("game");
}
