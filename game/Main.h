#pragma once
// The root of the game's display tree and its scene manager: fixes the visible area in design units,
// owns the shared tween and delay clock, loads the shared assets once at start-up and then shows
// exactly one scene at a time, switched by name behind a short fade from black.
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AtlasMerger;
class Scene;

class Main : public engine::Sprite {
public:
    /// The shared clock of every game animation and delayed call; hangs from the root clock while a
    /// Main exists, and is purged at every scene switch. It lives as long as the process.
    static inline const std::shared_ptr<engine::Juggler> juggler = std::make_shared<engine::Juggler>();

    /// One row of the scene table: the scene name, the state the crash log records, and how the
    /// scene is made (empty while the game has no such scene: the name then creates nothing).
    struct SceneEntry {
        const char* name;
        const char* state;
        std::function<std::shared_ptr<Scene>(Main& a_main, int a_extra)> create;
    };
    /// The table itself (tests may give a name a stand-in scene).
    static std::vector<SceneEntry>& sceneTable();

    /// Every file of the shared store, in loading order (package paths; the atlas comes last).
    static const std::vector<std::string>& sharedAssetFiles();

    /// How long after the first menu frame the start-up's freed memory goes back to the system.
    static constexpr int FREE_STARTUP_MEMORY_MS = 500;

    Main();
    ~Main() override;

    /// The last scene switched to that is not a bonus scene ("pachinko", "prizes").
    std::string previousScene = "menu";
    /// The name of the current scene.
    std::string scene;
    /// The scene shown, or null before the first switch (and for names without a scene).
    const std::shared_ptr<Scene>& currentScene() const { return _currentScene; }
    /// True once the shared assets are loaded and the start-up has finished.
    bool isReady() const { return _ready; }

    /// Switches to the scene of that name (see the table); `a_extra` goes to the progress screen.
    void setScene(const std::string& a_name = "", int a_extra = -1);

    /// Runs right after Globals::init at start-up (the bot's test aids hook in here).
    static inline std::function<void()> afterGlobalsInit;

    /// Sizing: the stage becomes 800 high and as wide as the screen's aspect ratio.
    static void sizeStage(double a_screenWidth, double a_screenHeight);

    void dispose() override;

private:
    void onAddedToStage();
    void loadSharedAssets();
    void onAssetsLoaded();
    void introReady();

    std::shared_ptr<Scene> _currentScene;
    std::unique_ptr<AtlasMerger> _atlasMerger;
    bool _atlasMergedAgain = false; // the stored atlas was damaged and has been merged once more this start
    bool _started = false;
    bool _ready = false;
    int64_t _jugglerId = 0;
};
