// Brindlewicks: full screen on the desktop. `brindlewicks --help` lists the options.
#include "CommandLine.h"
#include "GameIdentity.h"
#include "Startup.h"
#include "StartupReport.h"

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Http.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/WindowSettings.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    engine::markStartup("main_entered");
    engine::returnFreedMemoryPromptly();
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
    case CommandLine::Action::Help: std::fputs(commandLineUsage().c_str(), stdout); return 0;
    case CommandLine::Action::Version: std::printf("%s\n", versionText().c_str()); return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "brindlewicks: %s\nTry 'brindlewicks --help' for the options.\n", line.error.c_str());
        return 2;
    case CommandLine::Action::Run: break;
    }

    GameIdentity::tellEngine();
    engine::ApplicationOptions options;
    options.title = GameIdentity::NAME;
    options.windowIcon = "icons/brindlewicks-64.png";
    // The window: what the command line asks for, else what the player chose last time (F11 or
    // Alt+Enter), else full screen. The choice is kept beside the store, not in it.
    options.windowSettingsFile = engine::storageDir() / "window.json";
    const engine::WindowSettings remembered = engine::loadWindowSettings(options.windowSettingsFile);
    options.restoredWindowWidth = remembered.windowWidth;
    options.restoredWindowHeight = remembered.windowHeight;
    if (line.windowWidth > 0) {
        options.windowWidth = line.windowWidth;
        options.windowHeight = line.windowHeight;
    } else if (!line.fullscreen && !remembered.fullscreen && remembered.windowWidth > 0) {
        options.windowWidth = remembered.windowWidth;
        options.windowHeight = remembered.windowHeight;
    }
    // An installed copy reads <prefix>/share/brindlewicks; a build reads the package it cooked into
    // <build>/package, beside the folder the game is built in.
    std::filesystem::path package;
    if (line.package) {
        package = *line.package;
    } else {
        package = engine::findInstalledData("brindlewicks");
        if (package.empty()) { package = engine::findPackageBesideExecutable(); }
    }
    if (!package.empty()) { engine::setPackageDir(package); }
    // Which copy of the game's data is played: the first thing to know when a player reports a fault.
    std::fprintf(stderr, "package %s\n", engine::packageDir().c_str());
    if (line.storage) engine::setStorageDir(*line.storage);
    // Every scene the game reaches gets a line on stderr, so a script can tell how far a run got.
    engine::setEventSink([](const nlohmann::json& event) {
        if (event.value("ev", "") == "scene") { std::fprintf(stderr, "scene %s\n", event.value("name", "").c_str()); }
    });
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    int code = 0;
    try {
        engine::Application app(options);
        {
            std::unique_ptr<StartupReport> report;
            if (line.startupReportLevel)
                report = std::make_unique<StartupReport>(app, *line.startupReportLevel, line.memoryWalkLevels);
            Startup game(app);
            if (line.quitAfterSeconds) {
                const double ms = std::min(*line.quitAfterSeconds * 1000.0, 2.0e9);
                engine::setTimeout(static_cast<int>(ms), [] { engine::quit(); });
            }
            app.run();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Brindlewicks cannot start: %s\n", e.what());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brindlewicks", e.what(), nullptr);
        code = 1;
    }
    engine::setEventSink(nullptr);
    engine::httpShutdown();
    SDL_Quit();
    return code;
}
