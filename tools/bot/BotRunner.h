#pragma once
// Runs the game headless under a script: virtual time for every clock, scripted input, and the
// JSON-lines event stream on stdout.
#include "BotScript.h"
#include "EventPrinter.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>

class Startup;

namespace engine {
class Application;
class DisplayObject;
class GLPainter;
} // namespace engine

namespace bot {

/// Exit codes of the bot.
enum ExitCode { EXIT_OK = 0, EXIT_TIMEOUT = 1, EXIT_MALFORMED = 2, EXIT_UNCAUGHT = 3 };

struct BotOptions {
    std::string packageDir;
    std::string storageDir;
    int screenWidth = 1280;
    int screenHeight = 800;
    std::string language = "en";
    std::string market;
    int64_t clockMs = 1767225600000; // 2026-01-01 00:00:00 UTC
    int fps = 60;
    bool gl = false;
    std::string appId;
    std::optional<uint64_t> randomSeed;
    bool httpSend = false;
    std::optional<uint32_t> levelSeed; // overrides the level-mode seed after start-up (test aid)
    std::string root = "game";         // "game" (the real game), "empty" or "test"
    std::string script;                // a file, or "-" for standard input
};

/// Parses the command line; on error returns nothing and sets `error`.
std::optional<BotOptions> parseOptions(int argc, const char* const* argv, std::string& error);

class BotRunner {
public:
    explicit BotRunner(BotOptions options);
    ~BotRunner();

    /// Runs the whole script and returns the exit code.
    int run();

    /// Runs one command; returns an exit code to stop with, or nothing to go on.
    std::optional<int> execute(const Command& command);

    /// Runs frames for `seconds` of virtual time (at least one frame when seconds > 0).
    void advance(double seconds);
    void frame();

    double virtualSeconds() const;

    /// Handlers for commands that the game adds (goto, set-level, …).
    using CommandHandler = std::function<std::optional<int>(BotRunner&, const Command&)>;
    static void addCommand(const std::string& name, int minWords, int maxWords, CommandHandler handler);

    /// Game fields the `dump` line carries besides the tree (scene, coins, …), added by the game.
    static std::function<void(nlohmann::json&)>& dumpExtras();

    engine::Application& app() { return *_app; }
    EventPrinter& printer() { return *_printer; }

private:
    std::optional<int> runUntil(const Command& command);
    std::optional<int> shot(const std::string& file);
    void fingerAt(int id, int phase, double x, double y);
    std::optional<int> tapObject(const Command& c, engine::DisplayObject* target);
    void buildRoot();

    BotOptions _options;
    std::unique_ptr<EventPrinter> _printer;
    std::unique_ptr<engine::Application> _app;
    std::unique_ptr<engine::GLPainter> _glPainter; // made at the first shot
    std::unique_ptr<Startup> _game;                // the real game (--root game)
    uint64_t _frames = 0;
    bool _quit = false;
    int _logSink = 0;
    std::function<bool(const nlohmann::json&)> _watch; // the condition an `until` waits for
    bool _watchHit = false;
};

} // namespace bot
