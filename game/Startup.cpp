#include "Startup.h"

#include "Assets.h"
#include "AtlasMerger.h"
#include "BSOD.h"
#include "DisplayHelper.h"
#include "FullScreen.h"
#include "GlobalErrorHandler.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Main.h"
#include "sound/SoundController.h"
#include "utils/LocalCookie.h"
#include "utils/Translations.h"
#include "utils/Web.h"

#include "engine/assets/AssetManager.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/UncaughtErrors.h"
#include "engine/text/FontRegistry.h"

#include <filesystem>

Startup::Startup(engine::Application& a_app) : _app(a_app) {
    // Without its package the game can only show the crash page; say so first, before the services
    // below complain about the single files they miss.
    const bool havePackage = engine::isPackageFolder("");
    if (!havePackage) {
        const std::string message =
            "Startup: the game's package folder " + engine::packageDir().string() + " is missing";
        engine::log(message);
        // Raised from the first timer dispatch, once the error handler listens.
        engine::setTimeout(0, [message] { throw engine::Error(message); });
    }
    // The store is named after the application id: without a plain one there is no safe place for the
    // player's progress, and starting from nothing would look like lost progress. Stop on the crash page.
    const std::string& appId = Globals::gameID();
    const bool haveStore = LocalCookie::isPlainFileName(appId);
    if (havePackage && !haveStore) {
        const std::string descriptor = "application.xml";
        std::string message = "Startup: the packaging descriptor " + descriptor;
        if (!engine::packageFileExists(descriptor))
            message += " is missing, so there is no application id to keep progress under";
        else if (appId.empty())
            message += " is damaged: it has no readable application id";
        else
            message += " is damaged: its application id \"" + appId + "\" is not a plain file name";
        engine::log(message);
        engine::setTimeout(0, [message] { throw engine::Error(message); });
    }
    _halted = !havePackage || !haveStore;
    // The start-up's biggest pictures decode on workers while the services below start and the
    // loading screen is drawn. (Started before the window was made, the decode only slowed the
    // window and the first frame down.)
    if (!_halted) AtlasMerger::prefetchStoredAtlas();
    GoogleAnalytics::init();
    if (haveStore) LocalCookie::init(appId);
    if (havePackage) {
        try {
            Translations::setLanguage(Translations::LANG_SYSTEM);
        } catch (const std::exception& e) {
            // Raised again from the first timer dispatch, so that the crash page shows it.
            const std::string message = std::string("Startup: ") + e.what();
            engine::log(message);
            engine::setTimeout(0, [message] { throw engine::Error(message); });
        }
        engine::markStartup("store_and_language_ready");
        // The effects open on a worker while the loading picture shows; the loading waits for them.
        Assets::startSoundEffects();
        engine::markStartup("sound_effects_started");
    }
    FullScreen::set(_app);

    Globals::startUp = this;
    Globals::removeLoaderFunction = [this](std::function<void()> a_introReady) { removeLoader(a_introReady); };
    if (havePackage) showLoader();
    engine::markStartup("loader_made");

    _activateListener = _app.addActivateListener([this] { handleActivate(); });
    _deactivateListener = _app.addDeactivateListener([this] { handleDeactivate(); });
    Globals::stage = &_app;

    Globals::globalErrorHandler = std::make_shared<GlobalErrorHandler>();
    Globals::globalErrorHandler->listen([this](const std::string& a_text) { showCrashPage(a_text); });

    // Text needs its typefaces before the first field is made. Without the package the crash page
    // still gets its words from the system's copy of the same typeface, where there is one.
    if (havePackage)
        DisplayHelper::registerFonts();
    else
        registerSystemFonts();
    engine::markStartup("fonts_registered");
    _main = std::make_shared<Main>();
    _app.stage().addChild(_main);
    _app.start();
    engine::markStartup("startup_done");
}

Startup::~Startup() {
    // Pictures decoded ahead for a start-up that never got as far as loading them.
    engine::dropPrefetchedPictures();
    stopCapturingNativeMouseEvents();
    if (_resumeTimer) engine::clearTimer(_resumeTimer);
    _app.removeListener(_activateListener);
    _app.removeListener(_deactivateListener);
    if (_main) {
        _main->removeFromParent();
        _main->dispose();
    }
    if (_loader) _loader->removeFromParent(true);
    if (_bsod) _bsod->removeFromParent(true);
    if (Globals::startUp == this) Globals::startUp = nullptr;
    Globals::removeLoaderFunction = nullptr;
}

void Startup::registerSystemFonts() {
    static const char* const FOLDERS[] = {"/usr/share/fonts/truetype/open-sans", "/system/fonts"};
    for (const char* folder : FOLDERS) {
        const std::filesystem::path regular = std::filesystem::path(folder) / "OpenSans-Regular.ttf";
        const std::filesystem::path bold = std::filesystem::path(folder) / "OpenSans-Bold.ttf";
        std::error_code ec;
        if (!std::filesystem::exists(regular, ec)) continue;
        if (!engine::text::FontRegistry::registerVectorFont("OpenSans", regular.string())) continue;
        if (std::filesystem::exists(bold, ec))
            engine::text::FontRegistry::registerVectorFont("OpenSans", bold.string(), true);
        engine::text::FontRegistry::setDefaultFamily("OpenSans");
        return;
    }
}

void Startup::showLoader() {
    const auto bytes = engine::readPackageFile("gui/loading.png");
    std::string error;
    auto image = bytes ? engine::decodeImage(*bytes, &error) : std::nullopt;
    if (!image) {
        engine::log("Startup: the loading picture gui/loading.png cannot be shown" +
                    (error.empty() ? std::string() : " (" + error + ")"));
        return;
    }
    engine::premultiplyDecoded(*image);
    engine::TextureOptions options;
    options.smoothing = true;
    auto texture = engine::Texture::fromPixels(image->width, image->height, std::move(image->rgba), options);
    _loader = std::make_shared<engine::Image>(texture);
    _loader->setName("loader");
    _loader->setPosition(float(Globals::screenWidth / 2 - _loader->width() / 2), float(Globals::screenHeight * 0.7));
    _app.overlay().addChild(_loader);
}

void Startup::removeLoader(const std::function<void()>& a_introReadyCallBack) {
    Globals::removeLoaderFunction = nullptr;
    if (_loader) {
        _loader->removeFromParent(true);
        _loader.reset();
    }
    if (a_introReadyCallBack) a_introReadyCallBack();
}

void Startup::startCapturingNativeMouseEvents() {
    if (_clickListener) return;
    _clickListener = _app.addNativeMouseListener([this](const engine::NativeMouseInput& input) {
        if (input.type == engine::NativeMouseInput::Type::Click) onMouseUp();
    });
}

void Startup::stopCapturingNativeMouseEvents() {
    if (!_clickListener) return;
    _app.removeListener(_clickListener);
    _clickListener = 0;
}

void Startup::onMouseUp() {
    const char* key = mouseAction == "OPEN_MARROWBY"     ? "url_marrowby"
                      : mouseAction == "OPEN_MORE_GAMES" ? "url_moregames"
                                                         : nullptr;
    if (key) {
        // An address comes only from the string table's own entry, never from its "missing!" text.
        if (const auto url = Translations::find(key))
            Web::getURL(*url);
        else
            engine::log(std::string("Startup: the string table has no ") + key + "; nothing is opened");
    }
    mouseAction = "";
}

void Startup::pause() {
    SoundController::getInstance().pauseGroupSounds("all");
    _app.stop();
    isPaused = true;
}

void Startup::resume() {
    SoundController::getInstance().resumeGroupSounds("all");
    _app.start();
    isPaused = false;
}

void Startup::handleDeactivate() {
    if (_resumeTimer) {
        // Sent away again before the resume came: stay paused.
        engine::clearTimer(_resumeTimer);
        _resumeTimer = 0;
    }
    pause();
    engine::keepScreenAwake(false);
    if (Globals::globalErrorHandler) Globals::globalErrorHandler->trackState("handleDeactivate");
}

void Startup::handleActivate() {
    _app.clearAndPresent();
    if (_resumeTimer) engine::clearTimer(_resumeTimer);
    _resumeTimer = engine::setTimeout(RESUME_DELAY_MS, [this] {
        _resumeTimer = 0;
        resume();
    });
    engine::keepScreenAwake(true);
    FullScreen::refresh();
    if (Globals::globalErrorHandler) Globals::globalErrorHandler->trackState("handleActivate");
}

void Startup::showCrashPage(const std::string& a_errorText) {
    _bsod = std::make_shared<BSOD>(a_errorText);
    _app.overlay().addChild(_bsod);
    _bsod->build();
}
