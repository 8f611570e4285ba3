/*
 * Plays a script of commands against the game on a headless engine and reports what happens as a
 * stream of JSON events. parseOptions() turns the command line into options, the constructor sets
 * up engine, application and root from them, and run() feeds script lines to execute(). Commands
 * inject input and then call frame(), the one place where virtual time is counted, so results
 * depend on frame counts rather than on the machine's speed. Events pass through the printer,
 * whose observer also lets a waiting runUntil() see them. An empty optional from a command means
 * carry on; a value ends the script as its exit code.
 */
#include "BotRunner.h"

#include "GameBot.h"
#include "GameIdentity.h"
#include "Startup.h"
#include "TestScene.h"
#include "Tree.h"

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/GLPainter.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Context.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Http.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/SystemClock.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/UncaughtErrors.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace bot {
namespace {

// The table is created on first use, so addCommand() may be called from static initialisers in
// other source files, whatever order they run in.
std::map<std::string, BotRunner::CommandHandler>& gameCommands() {
    static std::map<std::string, BotRunner::CommandHandler> table;
    return table;
}

// Accepts a string only if the number uses up the whole of it: "12x" and "" fail. strtoll turns a
// number too large for it into the nearest limit, which the upper bounds for --fps or --screen
// then refuse. out is overwritten even on failure.
bool parseInt(const std::string& s, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end == s.c_str() + s.size();
}

} // namespace

// Stops at the first mistake, with the reason in error. Options and the script may come in any
// order, and an option given twice keeps its last value.
std::optional<BotOptions> parseOptions(int argc, const char* const* argv, std::string& error) {
    BotOptions o;
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on, so the value is never read as an option itself: in "--lang --gl" the
        // language becomes "--gl".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        // The next argument as a whole number from `lo` to `hi` into n, else `message` as the error.
        auto whole = [&](long long lo, long long hi, const char* message) {
            // A missing value keeps the message from value(); only a bad or out-of-range number
            // gets the caller's own.
            if (!value(v)) return false;
            if (!parseInt(v, n) || n < lo || n > hi) {
                error = message;
                return false;
            }
            return true;
        };
        if (arg == "--package") {
            if (!value(o.packageDir)) return std::nullopt;
        } else if (arg == "--storage") {
            if (!value(o.storageDir)) return std::nullopt;
        } else if (arg == "--screen") {
            if (!value(v)) return std::nullopt;
            // Splits at the first x, so "1280x800" gives 1280 and 800, while "1280x" and
            // "1280x800x2" fail because their second part is not a number. The test for a missing
            // x has to come first: without one, x + 1 wraps to 0 and the second part would be the
            // whole string.
            const size_t x = v.find('x');
            long long w = 0;
            long long h = 0;
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w <= 0 ||
                h <= 0 || w > 16384 || h > 16384) {
                error = "--screen needs WxH, e.g. 1280x800";
                return std::nullopt;
            }
            o.screenWidth = int(w);
            o.screenHeight = int(h);
        } else if (arg == "--lang") {
            if (!value(o.language)) return std::nullopt;
        } else if (arg == "--market") {
            if (!value(o.market)) return std::nullopt;
        } else if (arg == "--clock-ms") {
            if (!whole(0, LLONG_MAX, "--clock-ms needs epoch milliseconds")) return std::nullopt;
            o.clockMs = n;
        } else if (arg == "--fps") {
            if (!whole(1, 1000, "--fps needs a whole number from 1 to 1000")) return std::nullopt;
            o.fps = int(n);
        } else if (arg == "--gl") {
            o.gl = true;
        } else if (arg == "--http-send") {
            o.httpSend = true;
        } else if (arg == "--app-id") {
            if (!value(o.appId)) return std::nullopt;
        } else if (arg == "--random-seed") {
            if (!whole(0, LLONG_MAX, "--random-seed needs a whole number")) return std::nullopt;
            o.randomSeed = static_cast<uint64_t>(n);
        } else if (arg == "--level-seed") {
            if (!whole(0, 0xFFFFFFFFLL, "--level-seed needs a whole number from 0 to 4294967295")) return std::nullopt;
            // The range check above makes this narrowing lossless.
            o.levelSeed = static_cast<uint32_t>(n);
        } else if (arg == "--root") {
            if (!value(o.root)) return std::nullopt;
            if (o.root != "game" && o.root != "empty" && o.root != "test") {
                error = "--root is game, empty or test";
                return std::nullopt;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (!haveScript) {
            // A lone "-" also ends up here, since the option test asks for more than one
            // character; run() takes it as standard input.
            o.script = arg;
            haveScript = true;
        } else {
            error = "only one script may be given";
            return std::nullopt;
        }
    }
    if (!haveScript) {
        error = "no script given (a file, or - for standard input)";
        return std::nullopt;
    }
    return o;
}

// Registers the word limits under the name and keeps the handler for execute(). Adding a name
// again replaces its handler. execute() tries its built-in names first, so a handler under one of
// those is never reached.
void BotRunner::addCommand(const std::string& name, int minWords, int maxWords, CommandHandler handler) {
    registerCommandName(name, minWords, maxWords);
    gameCommands()[name] = std::move(handler);
}

// The order matters: first the fresh context, then the sinks, so that start-up events are already
// reported, then clock, seed, overrides and folders, so that they are in place when the
// Application is made. The root comes last because it needs the application's stage.
BotRunner::BotRunner(BotOptions options) : _options(std::move(options)) {
    engine::createContext(); // the bot's game starts on a fresh engine
    _printer = std::make_unique<EventPrinter>([this] { return virtualSeconds(); });
    // _watch is set only while runUntil() waits. A hit stays recorded until the next wait, even if
    // more events follow in the same frame.
    _printer->observer = [this](const nlohmann::json& ev) {
        if (_watch && !_watchHit && _watch(ev)) { _watchHit = true; }
    };
    engine::setLogToStderr(false);
    engine::setEventSink([this](const nlohmann::json& ev) { _printer->print(ev); });
    // Log lines become events, so they appear in the same stream and in order with the rest.
    _logSink = engine::addLogSink([](const std::string& line) { engine::emitEvent({{"ev", "log"}, {"line", line}}); });

    engine::setVirtualNowMs(_options.clockMs);
    // Without a seed the engine's own random state is left untouched.
    if (_options.randomSeed) { engine::seedRandom(*_options.randomSeed); }
    engine::setHttpSending(_options.httpSend);
    engine::setLanguageOverride(_options.language);
    engine::setAppIdOverride(_options.appId);
    engine::setMarketOverride(_options.market);
    // Only raises a flag. The frame in progress runs to its end, and the loops here look at the
    // flag before starting another.
    engine::setQuitHandler([this] { _quit = true; });
    // Folders are made absolute: the game names storage files beside package ones (the cached atlas
    // is loaded through the package's store), so a relative storage folder would be looked for
    // inside the package.
    auto absolute = [](const std::string& dir) {
        // This overload reports failure through ec instead of throwing; the folder is then used as
        // it was given.
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(dir, ec);
        return ec ? std::filesystem::path(dir) : full;
    };
    GameIdentity::tellEngine();
    if (!_options.packageDir.empty()) { engine::setPackageDir(absolute(_options.packageDir)); }
    if (!_options.storageDir.empty()) { engine::setStorageDir(absolute(_options.storageDir)); }

    engine::ApplicationOptions app;
    app.headless = true;
    app.title = GameIdentity::NAME;
    app.offscreenGl = _options.gl;
    app.screenWidth = _options.screenWidth;
    app.screenHeight = _options.screenHeight;
    _app = std::make_unique<engine::Application>(app);
    buildRoot();
}

BotRunner::~BotRunner() {
    // Taken down in reverse: the game while the application still exists, and the sinks after
    // both, so that events sent during shutdown are still printed. The sinks and the quit handler
    // must not outlive the runner, because the event sink and the handler hold this.
    if (_game) { stopGame(_game); }
    _glPainter.reset(); // while its context still exists
    _app.reset();
    engine::removeLogSink(_logSink);
    engine::setEventSink(nullptr);
    engine::setQuitHandler(nullptr);
}

void BotRunner::buildRoot() {
    // "empty" matches neither branch and leaves the stage bare.
    if (_options.root == "test") {
        buildTestScene(_app->stage());
    } else if (_options.root == "game") {
        _game = startGame(*_app, {_options.market, _options.levelSeed});
    }
}

// Hands out a reference to one shared function, so a caller installs its hook by assigning to it.
// The dump command calls it if it is set.
std::function<void(nlohmann::json&)>& BotRunner::dumpExtras() {
    static std::function<void(nlohmann::json&)> extras;
    return extras;
}

// Counted from frames, not read from a clock: frame 90 at 60 fps is 1.5 s. The loading frames in
// frame() are not counted.
double BotRunner::virtualSeconds() const { return double(_frames) / double(_options.fps); }

void BotRunner::frame() {
    if (_game && gameIsLoading()) {
        // The start-up's loading (atlas merge, decoding on workers) takes no virtual time: frames of
        // (next to) no length run until it is done, so every later event has the same virtual time each run.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The limit is in real time. After 30 s the loop gives up and the ordinary frame below
        // runs even though the game is still loading.
        while (gameIsLoading() && !_quit && std::chrono::steady_clock::now() < limit) {
            _app->runFrame(1e-6); // clocks must advance for delayed calls of 0 s to fire
            // The pause leaves the processor to the loading workers; it is skipped once they are
            // done.
            if (gameIsLoading()) { std::this_thread::sleep_for(std::chrono::microseconds(500)); }
        }
    }
    // Read after the loading frames, so they do not move the virtual clock.
    const int64_t before = engine::runtimeMs();
    // Counted before the frame runs, so events sent during it carry the time at its end.
    ++_frames;
    _app->runFrame(1.0 / double(_options.fps));
    // The clock moves by what the runtime itself advanced, in whole milliseconds. Adding a rounded
    // 1000 / fps instead would drift: at 60 fps, 17 a frame makes 1020 ms in a second.
    engine::advanceVirtualNowMs(engine::runtimeMs() - before);
}

void BotRunner::advance(double seconds) {
    // Rounds to whole frames: 0.5 s at 60 fps is 30 frames, while 0.01 s at 30 fps is none.
    const auto frames = static_cast<long long>(std::llround(seconds * _options.fps));
    for (long long i = 0; i < frames && !_quit; ++i) { frame(); }
}

// Only queues the input with the runtime; the callers run a frame afterwards. The conversion uses
// the stage as it is at this moment.
void BotRunner::fingerAt(int id, int phase, double x, double y) {
    // Scripts speak in stage units; the runtime takes device pixels.
    const engine::Point device = _app->stage().stageToDevice(engine::Point(float(x), float(y)));
    _app->injectFinger({id, static_cast<engine::FingerPhase>(phase), device.x, device.y});
}

std::optional<int> BotRunner::tapObject(const Command& c, engine::DisplayObject* target) {
    // A missing target is reported on standard error and as an event, but the script goes on.
    if (target == nullptr) {
        std::cerr << "bot: line " << c.line << ": nothing to tap for " << c.name << " " << c.words[0] << "\n";
        engine::emitEvent({{"ev", "tap_missed"}, {"command", c.name}, {"target", c.words[0]}});
        return std::nullopt;
    }
    const auto centre = centreOnStage(_app->stage(), *target);
    // The centre is worked out once, before the press. The release uses the same point, and target
    // is not touched again after the first frame, in which the game may have removed it.
    if (!centre) { return std::nullopt; }
    static constexpr int kBegan = static_cast<int>(engine::FingerPhase::Began);
    static constexpr int kEnded = static_cast<int>(engine::FingerPhase::Ended);
    fingerAt(0, kBegan, centre->first, centre->second);
    // Press and release get a frame each, so the game sees the finger down before it goes up.
    frame();
    fingerAt(0, kEnded, centre->first, centre->second);
    frame();
    return std::nullopt;
}

// Runs frames until a matching event is printed, for at most the given seconds or 30. Events from
// before the command do not count, because the hit is cleared first.
std::optional<int> BotRunner::runUntil(const Command& command) {
    const std::string kind = command.words[0];
    const std::string name = command.words[1];
    const double timeout = command.words.size() > 2 ? command.numbers[2] : 30.0;
    _watchHit = false;
    // "until event shot" waits for any event whose type is shot. With another kind both parts
    // count: "until screen menu" needs type screen and name menu.
    _watch = [kind, name](const nlohmann::json& ev) {
        const std::string type = ev.value("ev", "");
        if (kind == "event") { return type == name; }
        return type == kind && ev.value("name", "") == name;
    };
    // The limit is virtual time too: 30 s at 60 fps is 1800 frames, however long they really take.
    const auto limit = static_cast<long long>(std::llround(timeout * _options.fps));
    for (long long i = 0; i < limit && !_watchHit && !_quit; ++i) { frame(); }
    const bool hit = _watchHit;
    _watch = nullptr;
    // Quitting also ends the wait, and is not treated as a timeout.
    if (hit || _quit) { return std::nullopt; }
    std::cerr << "bot: line " << command.line << ": until " << kind << " " << name << " timed out after " << timeout
              << " s\n";
    return EXIT_TIMEOUT;
}

std::optional<int> BotRunner::shot(const std::string& file) {
    if (!_options.gl) {
        std::cerr << "bot: shot needs --gl\n";
        return EXIT_MALFORMED;
    }
    // Made for the first shot and kept for later ones; the destructor drops it before the
    // application.
    if (!_glPainter) {
        const engine::DriverAllocationScope driver;
        _glPainter = std::make_unique<engine::GLPainter>();
    }
    {
        // The first frame drawn compiles and uploads inside the driver.
        const engine::DriverAllocationScope driver;
        // Draws the stage as it stands, without running a frame, so a shot takes no virtual time.
        _app->renderWith(*_glPainter);
    }
    std::error_code ec;
    const std::filesystem::path path(file);
    // The error code is not looked at here: if the folder could not be made, the write below fails
    // and reports it.
    if (path.has_parent_path()) { std::filesystem::create_directories(path.parent_path(), ec); }
    if (!_glPainter->writeFramebufferPng(file)) {
        std::cerr << "bot: cannot write " << file << "\n";
        return EXIT_MALFORMED;
    }
    const engine::FrameStats& stats = _glPainter->frameStats();
    engine::emitEvent({{"ev", "shot"}, {"file", file}, {"draw_calls", stats.drawCalls}, {"vertices", stats.vertices}});
    return std::nullopt;
}

// numbers runs parallel to words, so numbers[2] is the value of words[2]. Nothing here checks the
// counts again; an optional argument is recognised by the length of words.
std::optional<int> BotRunner::execute(const Command& c) {
    static constexpr int kBegan = static_cast<int>(engine::FingerPhase::Began);
    static constexpr int kMoved = static_cast<int>(engine::FingerPhase::Moved);
    static constexpr int kEnded = static_cast<int>(engine::FingerPhase::Ended);
    if (c.name == "advance") {
        advance(c.numbers[0]);
    } else if (c.name == "until") {
        return runUntil(c);
    } else if (c.name == "tap") {
        fingerAt(0, kBegan, c.numbers[0], c.numbers[1]);
        frame();
        fingerAt(0, kEnded, c.numbers[0], c.numbers[1]);
        frame();
    } else if (c.name == "finger") {
        // Any word other than begin or move lifts the finger.
        const int phase = c.words[1] == "begin" ? kBegan : c.words[1] == "move" ? kMoved : kEnded;
        fingerAt(int(c.numbers[0]), phase, c.numbers[2], c.numbers[3]);
        frame();
    } else if (c.name == "drag") {
        const double x1 = c.numbers[0], y1 = c.numbers[1], x2 = c.numbers[2], y2 = c.numbers[3];
        const double seconds = c.words.size() > 4 ? c.numbers[4] : 0.3;
        // At least one step, so a drag of 0 s still moves. The default 0.3 s at 60 fps makes 18
        // moves, which with press and release come to 20 frames.
        const long long steps = std::max(1LL, std::llround(seconds * _options.fps));
        fingerAt(0, kBegan, x1, y1);
        frame();
        for (long long i = 1; i <= steps; ++i) {
            const double f = double(i) / double(steps);
            fingerAt(0, kMoved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
            frame();
        }
        fingerAt(0, kEnded, x2, y2);
        frame();
    } else if (c.name == "pinch") {
        // Two fingers on a level line, half the distance to either side of (x, y). Going from 100
        // to 200, they start 50 from the middle and end 100 from it.
        const double x = c.numbers[0], y = c.numbers[1], d0 = c.numbers[2], d1 = c.numbers[3];
        const double seconds = c.words.size() > 4 ? c.numbers[4] : 0.3;
        const long long steps = std::max(1LL, std::llround(seconds * _options.fps));
        fingerAt(0, kBegan, x - d0 / 2, y);
        // Both fingers are injected before the frame, so the game gets them together; a frame
        // between them would look like a one-finger drag.
        fingerAt(1, kBegan, x + d0 / 2, y);
        frame();
        // Lives outside the loop because the fingers are lifted at the last distance reached.
        double d = d0;
        for (long long i = 1; i <= steps; ++i) {
            d = d0 + (d1 - d0) * double(i) / double(steps);
            fingerAt(0, kMoved, x - d / 2, y);
            fingerAt(1, kMoved, x + d / 2, y);
            frame();
        }
        fingerAt(0, kEnded, x - d / 2, y);
        fingerAt(1, kEnded, x + d / 2, y);
        frame();
    } else if (c.name == "wheel") {
        _app->injectWheel(c.numbers[0]);
        frame();
    } else if (c.name == "key") {
        _app->injectKey(*keyCodeFor(c.words[0]));
        frame();
    } else if (c.name == "clock-ms") {
        // Changes the wall clock alone: no frame runs, and the event times, which come from the
        // frame count, stay put.
        engine::setVirtualNowMs(static_cast<int64_t>(c.numbers[0]));
    } else if (c.name == "clock-advance-ms") {
        engine::advanceVirtualNowMs(static_cast<int64_t>(c.numbers[0]));
    } else if (c.name == "deactivate") {
        _app->injectActivation(false);
        frame();
    } else if (c.name == "activate") {
        _app->injectActivation(true);
        frame();
    } else if (c.name == "shot") {
        return shot(c.words[0]);
    } else if (c.name == "tap-named") {
        return tapObject(c, findByNamePath(_app->stage(), c.words[0]));
    } else if (c.name == "tap-text") {
        // The target is in the command's text here, so a copy carries it as its first word, where
        // tapObject() looks for the name to report.
        Command named = c;
        named.words = {c.text};
        return tapObject(named, findTextField(_app->stage(), c.text));
    } else if (c.name == "tap-texture") {
        return tapObject(c, findImageWithTexture(_app->stage(), c.words[0]));
    } else if (c.name == "dump") {
        nlohmann::json dump = {{"ev", "dump"}};
        // Runs before the tree entries are set, so an extra with one of their names is overwritten
        // and cannot hide them.
        if (dumpExtras()) { dumpExtras()(dump); }
        dump["tree"] = dumpTree(_app->stage());
        // The stage's design size: what the tree's bounds are measured against.
        dump["tree_size"] = {_app->stage().stageWidth(), _app->stage().stageHeight()};
        // The native layer above the stage: the loading picture, the crash page (device pixels).
        dump["tree_overlay"] = dumpTree(_app->overlay());
        engine::emitEvent(dump);
    } else if (c.name == "echo") {
        engine::emitEvent({{"ev", "echo"}, {"text", c.text}});
    } else if (c.name == "quit") {
        engine::quit();
    } else if (c.name == "raise") {
        // Test aid: an error that escapes a runtime timer, as a game bug would.
        const std::string message = c.text.empty() ? "raised by the script" : c.text;
        engine::setTimeout(0, [message] { throw engine::Error(message); });
        // The timer needs a frame to come due in.
        frame();
    } else if (auto it = gameCommands().find(c.name); it != gameCommands().end()) {
        // The handler's result is passed on, so an added command can end the script with a code of
        // its own.
        return it->second(*this, c);
    } else {
        std::cerr << "bot: line " << c.line << ": " << c.name << " is not available in this build\n";
        return EXIT_MALFORMED;
    }
    return std::nullopt;
}

int BotRunner::run() {
    // A code from the script wins. Otherwise uncaught errors make the run fail, unless the game
    // has quit.
    auto finish = [this](std::optional<int> code) {
        _printer->flush();
        if (code) { return *code; }
        return engine::uncaughtErrorCount() > 0 && !_quit ? int(EXIT_UNCAUGHT) : int(EXIT_OK);
    };
    auto runLine = [this](const std::string& text, int number, std::optional<int>& stop) {
        const ParsedLine parsed = parseLine(text, number);
        if (!parsed.error.empty()) {
            std::cerr << "bot: line " << number << ": " << parsed.error << "\n";
            stop = EXIT_MALFORMED;
            return;
        }
        // A line with neither an error nor a command is passed over.
        if (parsed.command) { stop = execute(*parsed.command); }
    };

    std::optional<int> stop;
    if (_options.script == "-") {
        std::string text;
        // The flags are tested before getline, so after a quit or a failure the bot does not wait
        // for another line of input.
        for (int number = 1; !stop && !_quit && std::getline(std::cin, text); ++number) {
            runLine(text, number, stop);
            // Flushed after each line, so a program driving the bot through a pipe gets the
            // answers before it sends the next command.
            _printer->flush();
        }
        return finish(stop);
    }

    std::ifstream in(_options.script);
    if (!in) {
        std::cerr << "bot: cannot read script " << _options.script << "\n";
        return EXIT_MALFORMED;
    }
    // A file is checked whole first, so a typo near its end does not run half a script.
    std::vector<Command> commands;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        const ParsedLine parsed = parseLine(text, number);
        if (!parsed.error.empty()) {
            std::cerr << "bot: " << _options.script << ": line " << number << ": " << parsed.error << "\n";
            return EXIT_MALFORMED;
        }
        if (parsed.command) { commands.push_back(*parsed.command); }
    }
    for (const Command& c : commands) {
        // Tested before the next command, so stop still holds the failing command's code when
        // finish() reads it.
        if (stop || _quit) { break; }
        stop = execute(c);
    }
    return finish(stop);
}

} // namespace bot
