// brindlewicks-bot: the game without a window, driven by a script, reporting JSON lines.
#include "BotRunner.h"

#include "engine/runtime/Http.h"

#include <iostream>

namespace {

// Goes to stdout when help is asked for and to stderr after a bad option, so stdout carries no
// usage text on a failed start.
const char* const USAGE = "usage: brindlewicks-bot [--package DIR] [--storage DIR] [--screen WxH] [--lang CODE]\n"
                          "                        [--market NAME] [--clock-ms EPOCH_MS] [--fps N] [--gl]\n"
                          "                        [--app-id ID] [--random-seed N] [--http-send] [--level-seed N]\n"
                          "                        [--root game|empty|test]\n"
                          "                        SCRIPT|-\n";

// Printed only for --help. The exit codes listed here are plain text, so they must be kept in step
// by hand with the bot::EXIT_ constants.
const char* const COMMANDS =
    "script commands, one a line (# starts a comment):\n"
    "  advance S | until scene|state NAME [TIMEOUT] | until event TYPE [TIMEOUT]\n"
    "  tap X Y | finger ID begin|move|end X Y | drag X1 Y1 X2 Y2 [S] | pinch X Y D0 D1 [S] | wheel DELTA\n"
    "  key back|menu|search|left|right|escape|backspace|CODE\n"
    "  tap-named NAME[/NAME...] | tap-text TEXT | tap-texture NAME\n"
    "  goto SCENE [EXTRA] | set-level N | hard on|off | levels | throw TEXT\n"
    "  deactivate | activate | clock-ms EPOCH_MS | clock-advance-ms MS\n"
    "  shot FILE.png (with --gl) | dump | echo TEXT | quit\n"
    "  (the scenes add their own queries, e.g. differences)\n"
    "events: one JSON object a line on stdout, with t, wall_ms and ev\n"
    "exit: 0 done or the game ended itself, 1 an until timed out, 2 a bad script or option,\n"
    "      3 done but the game raised an uncaught error\n";

} // namespace

int main(int argc, char** argv) {
    // Help is looked for before real parsing, so it wins even when another option is malformed:
    // "--fps x --help" prints the help and returns EXIT_OK.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE << "\n" << COMMANDS;
            return bot::EXIT_OK;
        }
    }
    std::string error;
    const auto options = bot::parseOptions(argc, argv, error);
    // An empty result means the options were rejected, and error then supplies the message.
    if (!options) {
        std::cerr << "bot: " << error << "\n" << USAGE << "(--help lists the script commands)\n";
        return bot::EXIT_MALFORMED;
    }
    int code = bot::EXIT_OK;
    // The runner lives inside the try block, so it is destroyed before httpShutdown() below,
    // whether run() returns or throws.
    try {
        bot::BotRunner runner(*options);
        code = runner.run();
    } catch (const std::exception& e) {
        std::cerr << "bot: " << e.what() << "\n";
        // A throw skips the assignment from run(), leaving code at EXIT_OK, so the failure has to
        // be set here.
        code = bot::EXIT_MALFORMED;
    }
    engine::httpShutdown();
    return code;
}
