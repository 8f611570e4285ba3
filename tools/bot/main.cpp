// brindlewicks-bot: the game without a window, driven by a script, reporting JSON lines.
#include "BotRunner.h"

#include "engine/runtime/Http.h"

#include <iostream>

int main(int argc, char** argv) {
    std::string error;
    const auto options = bot::parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "bot: " << error << "\n"
                  << "usage: brindlewicks-bot [--package DIR] [--storage DIR] [--screen WxH] [--lang CODE]\n"
                     "                        [--market NAME] [--clock-ms EPOCH_MS] [--fps N] [--gl]\n"
                     "                        [--app-id ID] [--random-seed N] [--http-send] [--level-seed N]\n"
                     "                        [--root game|empty|test]\n"
                     "                        SCRIPT|-\n";
        return bot::EXIT_MALFORMED;
    }
    int code = bot::EXIT_OK;
    try {
        bot::BotRunner runner(*options);
        code = runner.run();
    } catch (const std::exception& e) {
        std::cerr << "bot: " << e.what() << "\n";
        code = bot::EXIT_MALFORMED;
    }
    engine::httpShutdown();
    return code;
}
