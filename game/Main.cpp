#include "Main.h"
#include "StarParticlePool.h"

#include "Assets.h"
#include "AtlasMerger.h"
#include "DisplayHelper.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Scenes/Game.h"
#include "Scenes/Menu/Menu.h"
#include "Scenes/Pachinko/Pachinko.h"
#include "Scenes/Prizes/Prizes.h"
#include "Scenes/RoundProgressScreen.h"
#include "Scenes/RoundSelectScreen.h"
#include "Scenes/Scene.h"
#include "ScreenArea.h"
#include "StarParticlePool.h"
#include "Startup.h"
#include "Transition.h"
#include "engine/assets/AssetManager.h"
#include "engine/assets/AtlasDescription.h"
#include "engine/core/EventStream.h"
#include "sound/MuteButtonControl.h"

#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/UncaughtErrors.h"
#include "engine/text/FontRegistry.h"

#include <cmath>

namespace {

bool isBonusScene(const std::string& a_name) { return a_name == "pachinko" || a_name == "prizes"; }

} // namespace

std::vector<Main::SceneEntry>& Main::sceneTable() {
    // A scene joins the game by filling in its maker here.
    static std::vector<SceneEntry> table = {
        {"menu", "menu", [](Main&, int) { return std::make_shared<Menu>(); }},
        {"game", "game", [](Main& m, int) -> std::shared_ptr<Scene> { return Game::create(m); }},
        {"roundselect", "rsel", [](Main& m, int) -> std::shared_ptr<Scene> { return RoundSelectScreen::create(m); }},
        {"progress", "prog",
         [](Main& m, int round) -> std::shared_ptr<Scene> { return std::make_shared<RoundProgressScreen>(m, round); }},
        {"pachinko", "pach", [](Main&, int) -> std::shared_ptr<Scene> { return Pachinko::create(); }},
        {"prizes", "priz", [](Main&, int) -> std::shared_ptr<Scene> { return std::make_shared<Prizes>(); }},
    };
    return table;
}

const std::vector<std::string>& Main::sharedAssetFiles() {
    static const std::vector<std::string> files = {
        "art/scenes/sceneData.xml",       "config.xml", "gui/font1.xml", "gui/font2.xml", "gui/font3.xml",
        "gui/seamless_paper_texture.png",
    };
    return files;
}

Main::Main() {
    setName("main");
    Globals::main = this;
    addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) { onAddedToStage(); });
}

Main::~Main() {
    if (Globals::main == this) Globals::main = nullptr;
}

void Main::dispose() {
    if (_jugglerId) {
        engine::rootClock().removeByID(_jugglerId);
        _jugglerId = 0;
    }
    if (_currentScene) {
        _currentScene->dispose();
        _currentScene.reset();
    }
    engine::Sprite::dispose();
}

void Main::sizeStage(double a_screenWidth, double a_screenHeight) {
    // The stage keeps a shape the screens are laid out for; on a screen of another shape it is
    // letterboxed, and the screens' backdrops paint the margins around it.
    const double stageWidth = ScreenArea::stageWidthFor(a_screenWidth, a_screenHeight);
    if (auto* app = engine::Application::current()) {
        app->stage().setStageSize(float(stageWidth), float(Globals::gameHeight));
    }
    Globals::gameWidth = int(stageWidth);
    Globals::visibleGameWidth = Globals::gameWidth;
    Globals::visibleGameHeight = Globals::gameHeight;
}

void Main::onAddedToStage() {
    if (_started) return;
    _started = true;
    _jugglerId = engine::rootClock().add(std::weak_ptr<engine::Animatable>(juggler));

    double sw = Globals::screenWidth;
    double sh = Globals::screenHeight;
    if (!(sw > 0 && sh > 0)) {
        auto* app = engine::Application::current();
        sw = app ? app->screenWidth() : 1280;
        sh = app ? app->screenHeight() : 800;
    }
    sizeStage(sw, sh);

    // The backdrop while loading: black at the top, deep teal at the bottom.
    auto backdrop = std::make_shared<engine::Quad>(float(Globals::gameWidth), float(Globals::gameHeight), 0x000000);
    backdrop->setName("loading_backdrop");
    backdrop->setVertexColor(engine::Quad::BOTTOM_LEFT, 0x007979);
    backdrop->setVertexColor(engine::Quad::BOTTOM_RIGHT, 0x007979);
    addChild(backdrop);
    // On a screen of another shape the gradient runs from the top of the screen to its bottom.
    ScreenArea::cover(backdrop);

    // Without a package, or without a safe place for the progress, there is nothing to load (the
    // start-up has already raised the error).
    if (!engine::isPackageFolder("") || (Globals::startUp && Globals::startUp->halted())) return;
    _atlasMerger = std::make_unique<AtlasMerger>([this] {
        engine::markStartup("atlas_ready");
        // The merger may call back from its own constructor: load on the next frame instead.
        Main::juggler->delayCall([this] { loadSharedAssets(); }, 0);
    });
}

void Main::loadSharedAssets() {
    auto assets = std::make_shared<engine::AssetManager>(1.0f, false);
    Globals::assets = assets;
    for (const std::string& file : sharedAssetFiles()) {
        // The paper is repeated across the screen, so it needs power-of-two sides.
        const bool repeated = file == "gui/seamless_paper_texture.png";
        assets->setForcePowerOfTwo(repeated);
        assets->enqueue(file);
    }
    assets->setForcePowerOfTwo(false);
    if (!(_atlasMerger && _atlasMerger->addInMemoryAtlasTo(*assets))) {
        assets->enqueue(AtlasMerger::_atlas_png().string());
        assets->enqueue(AtlasMerger::_atlas_xml().string());
    }
    engine::markStartup("shared_assets_queued");
    assets->loadQueue([this](double ratio) {
        if (ratio == 1.0) onAssetsLoaded();
    });
}

void Main::onAssetsLoaded() {
    engine::markStartup("shared_assets_loaded");
    // The stored atlas decoded ahead is in the store now (or was not wanted).
    engine::dropPrefetchedPictures();
    const auto& assets = *Globals::assets;
    // Without these the game cannot show a single screen: say which file is wrong, and how, and stop.
    auto unusable = [](const std::string& a_file) {
        return "Main: the shared asset " + a_file + (engine::packageFileExists(a_file) ? " is damaged" : " is missing");
    };
    std::string message;
    if (!assets.getXml("sceneData"))
        message = unusable("art/scenes/sceneData.xml");
    else if (!assets.getXml("config"))
        message = unusable("config.xml");
    else if (!assets.getTextureAtlas("atlas")) {
        if (_atlasMerger && !_atlasMerger->failure().empty()) {
            message = "Main: the shared asset " + _atlasMerger->failure();
        } else if (_atlasMerger && !_atlasMerger->merged() && !_atlasMergedAgain) {
            // The merged atlas kept in the storage folder is damaged: merge it again now, so this
            // start goes on rather than ending on the crash page.
            engine::log("Main: the merged atlas " + AtlasMerger::_atlas_xml().string() +
                        " in the storage folder is damaged; merging it again");
            _atlasMergedAgain = true;
            AtlasMerger::forgetStoredAtlas();
            _atlasMerger =
                std::make_unique<AtlasMerger>([this] { Main::juggler->delayCall([this] { loadSharedAssets(); }, 0); });
            return;
        } else {
            message = "Main: the merged atlas " + AtlasMerger::_atlas_xml().string() + " cannot be read";
            // A damaged copy in the storage folder must not fail every later start too.
            AtlasMerger::forgetStoredAtlas();
        }
    } else if (!assets.getTexture("seamless_paper_texture"))
        message = unusable("gui/seamless_paper_texture.png");
    // Every caption is set in the bitmap fonts: each needs its file and its glyph page in the atlas.
    for (int i = 1; i <= 3 && message.empty(); ++i) {
        const std::string font = "font" + std::to_string(i);
        const std::string page = font + "_0";
        if (!assets.getXml(font))
            message = unusable("gui/" + font + ".xml");
        else if (!engine::text::FontRegistry::isRegistered(page)) {
            // The glyph pages come into the atlas from the interface sheet's description: when that
            // file is the one at fault, say so rather than blame the font.
            const auto guiXml = engine::readPackageFile("gui/gui.xml");
            if (!guiXml || !engine::parseAtlasXml(*guiXml, "gui/gui.xml"))
                message = unusable("gui/gui.xml") + " (the bitmap font gui/" + font + ".xml finds no glyph page " +
                          page + " in the atlas)";
            else
                message = "Main: the bitmap font gui/" + font + ".xml has no glyph page " + page + " in the atlas";
        }
    }
    if (!message.empty()) {
        engine::log(message);
        throw engine::Error(message);
    }

    Assets::finishSoundEffects();
    engine::markStartup("sound_effects_registered");
    Assets::initMusic();
    StarParticlePool::init();
    Globals::init();
    if (afterGlobalsInit) afterGlobalsInit();
    MuteButtonControl::setMuteState();
    engine::markStartup("globals_ready");
    if (Globals::removeLoaderFunction) {
        const auto removeLoader = Globals::removeLoaderFunction;
        juggler->delayCall([this, removeLoader] { removeLoader([this] { introReady(); }); }, 0);
    }
}

void Main::introReady() {
    removeChildren(0, -1, true);
    _ready = true;
    setScene("menu");
    engine::markStartup("menu_built");
    // Loading freed far more than it keeps (the atlas merge's sheets, decoded files, and the CPU
    // copies of what the menu's first frame uploads): hand that back to the system once it is drawn.
    engine::setTimeout(FREE_STARTUP_MEMORY_MS, [] { engine::requestGarbageCollection(); });
}

void Main::setScene(const std::string& a_name, int a_extra) {
    juggler->purge();
    if (!isBonusScene(a_name)) previousScene = a_name;
    scene = a_name;

    std::shared_ptr<Transition> transition;
    if (_currentScene) {
        transition = std::make_shared<Transition>();
        // Keep the old scene alive until this switch returns: the caller may be one of its callbacks.
        const std::shared_ptr<Scene> old = std::move(_currentScene);
        old->removeFromParent();
        old->dispose();
        engine::requestGarbageCollection();
    }

    DisplayHelper::assetManager = Globals::assets;

    for (const SceneEntry& entry : sceneTable()) {
        if (a_name != entry.name) continue;
        if (entry.create) {
            _currentScene = entry.create(*this, a_extra);
            if (_currentScene) addChildAt(_currentScene, 0);
        }
        if (Globals::globalErrorHandler) Globals::globalErrorHandler->trackState(entry.state);
        break;
    }

    if (Globals::adWrapper) Globals::adWrapper->setGameScreen(a_name);
    GoogleAnalytics::trackPageView(a_name);
    engine::emitEvent({{"ev", "scene"}, {"name", a_name}});

    if (transition && !Globals::screenShotMode) {
        addChild(transition);
        ScreenArea::cover(transition);
    }
}
