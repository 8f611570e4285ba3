// Brindlewicks: full screen on the desktop. Developers may pass --package DIR and --windowed WxH.
#include "Startup.h"

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Http.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    // The build cooks its package into <build>/package, beside the folder the game is built in.
    std::filesystem::path package = engine::findPackageBesideExecutable();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--package" && i + 1 < argc) {
            package = argv[++i];
        } else if (arg == "--windowed" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &options.windowWidth, &options.windowHeight) != 2) {
                std::fprintf(stderr, "--windowed needs WxH, e.g. 1280x800\n");
                return 2;
            }
        }
    }
    if (!package.empty()) {
        engine::setPackageDir(package);
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    int code = 0;
    try {
        engine::Application app(options);
        {
            Startup game(app);
            app.run();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Brindlewicks cannot start: %s\n", e.what());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brindlewicks", e.what(), nullptr);
        code = 1;
    }
    engine::httpShutdown();
    SDL_Quit();
    return code;
}
