/*
 * Connects the script runner to the real game: it adds the game's own commands, fills in the game
 * fields of a dump, tells whether background loading is still going on, and starts and stops the
 * game. startGame registers the commands and installs the hooks before it creates the Startup
 * object, and stopGame undoes this in the opposite direction. The command handlers hold no state
 * of their own; they read and write the game's globals directly, so those that need a started game
 * call needGame first.
 */
#include "GameBot.h"

#include "BotRunner.h"
#include "LevelBot.h"
#include "ProcessState.h"

#include "AdWrapper.h"
#include "DisplayHelper.h"
#include "FullScreen.h"
#include "GameConfig.h"
#include "GlobalErrorHandler.h"
#include "Globals.h"
#include "Main.h"
#include "RoundsData.h"
#include "SceneData.h"
#include "Scenes/Pachinko/Pachinko.h"
#include "Scenes/Prizes/Prizes.h"
#include "Startup.h"
#include "ThreeDeeView.h"
#include "sound/SoundController.h"
#include "utils/Translations.h"

#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/EventStream.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/UncaughtErrors.h"

#include <cmath>
#include <iostream>

namespace bot {
namespace {

// Returns nothing when the game is ready, so a handler can pass any value straight back to stop
// the script. The null test comes first because there may be no Main yet.
std::optional<int> needGame(const Command& c) {
    if (Globals::main != nullptr && Globals::main->isReady()) return std::nullopt;
    std::cerr << "bot: line " << c.line << ": " << c.name << " needs the game to have started (until scene menu)\n";
    return EXIT_MALFORMED;
}

// Works at any moment, even before the game exists: the basic fields fall back to empty strings,
// while progress, table and prize fields are left out when their source is absent. A reader must
// therefore treat a missing key as "not applicable", not as zero.
void dumpGame(nlohmann::json& out) {
    Main* main = Globals::main;
    out["scene"] = main ? main->scene : "";
    out["previous_scene"] = main ? main->previousScene : "";
    out["game_width"] = Globals::gameWidth;
    out["left_border"] = Globals::leftBorder();
    out["right_border"] = Globals::rightBorder();
    try {
        out["language"] = Translations::language();
    } catch (const std::exception&) {
        out["language"] = ""; // no string tables (a package without them): the dump still comes
    }
    out["state_log"] = Globals::globalErrorHandler ? Globals::globalErrorHandler->makeStateLog() : "";
    out["market"] = Globals::market;
    out["seed"] = Globals::seed;
    out["hard_mode"] = Globals::isHardMode();
    out["current_level"] = Globals::currentLevel;
    out["cheat"] = Globals::cheat;
    out["mute_state"] = Globals::muteState();
    out["music_playing"] = SoundController::getInstance().isSoundPlaying("music");
    out["paused"] = Globals::startUp != nullptr && Globals::startUp->isPaused;
    if (const RoundsData* progress = Globals::roundsData()) {
        const RoundsData& r = *progress;
        out["coins"] = r.coins();
        out["cauldrons"] = r.cauldrons();
        out["completed_levels"] = r.completedLevels();
        out["unlocked_rounds"] = r.unlockedRounds();
        out["last_bobbin_played"] = r.lastBobbinPlayed();
        out["total_levels_played"] = r.totalLevelsPlayed();
        out["round_select_demo_shown"] = r.roundSelectDemoShown();
    }
    // The cast gives null for any other scene, so these keys appear only while the pachinko table
    // is the current scene.
    if (auto table = main ? std::dynamic_pointer_cast<Pachinko>(main->currentScene()) : nullptr) {
        out["balls_left"] = table->ballsLeft();
        out["free_balls_left"] = table->freeBallsLeft();
        out["score"] = table->score();
        out["house_open"] = table->isHouseOpen();
        const auto& cauldrons = table->cauldronsActivated();
        out["cauldrons_activated"] = {cauldrons[0], cauldrons[1], cauldrons[2]};
        out["bonus_mode"] = table->bonusMode();
        out["balls_in_play"] = table->ballsInPlay();
        out["game_over"] = table->isGameOver();
        auto balls = nlohmann::json::array();
        // Positions are rounded to hundredths, so 12.3456 is written as 12.35.
        for (const auto& p : table->ballPositions())
            balls.push_back({std::round(p.x * 100) / 100, std::round(p.y * 100) / 100});
        out["balls"] = balls;
    }
    dumpLevel(out);
    if (auto* prizes = main ? dynamic_cast<Prizes*>(main->currentScene().get()) : nullptr) {
        out["prizes_left"] = Prizes::prizesLeft;
        // Reads 0 until the screen is built, so 0 alone does not prove that every gift was opened.
        out["gifts_unopened"] = prizes->isBuilt() ? int(prizes->gifts().size()) : 0;
        if (!prizes->prizeKind().empty()) out["prize_kind"] = prizes->prizeKind();
        if (prizes->prizeKind() == "coins") out["prize_coins"] = prizes->prizeCoins();
    }
}

} // namespace

void registerGameCommands() {
    // startGame calls this on each start; the flag keeps a second game in the same process from
    // adding the commands again.
    static bool done = false;
    if (done) return;
    done = true;

    BotRunner::addCommand("goto", 1, 2, [](BotRunner&, const Command& c) -> std::optional<int> {
        if (auto stop = needGame(c)) return stop;
        // -1 stands for "no extra given". The parser's own entry for goto has already checked that
        // a second word is a number, and the cast drops any fraction.
        const int extra = c.words.size() > 1 ? int(c.numbers[1]) : -1;
        // A scene that fails while it is built fails as it would from a button: onto the crash page.
        engine::guarded("bot goto", [&] { Globals::main->setScene(c.words[0], extra); });
        return std::nullopt;
    });
    BotRunner::addCommand("set-level", 1, 1, [](BotRunner&, const Command& c) -> std::optional<int> {
        // Only stores the number; no scene is changed here, and it works without a ready game.
        Globals::currentLevel = int(c.numbers[0]);
        return std::nullopt;
    });
    BotRunner::addCommand("throw", 0, -1, [](BotRunner& runner, const Command& c) -> std::optional<int> {
        std::string message;
        // Words are joined with single spaces, so wider gaps in the script line are not kept.
        for (const std::string& w : c.words) message += (message.empty() ? "" : " ") + w;
        if (message.empty()) message = "thrown by the script";
        // Raised from the root clock's dispatch, where a game callback would raise it.
        engine::rootClock().delayCall([message] { throw engine::Error(message); }, 0);
        // The call above is only queued. Running one frame here gives the clock a chance to
        // dispatch it before the next command is executed.
        runner.frame();
        return std::nullopt;
    });
    BotRunner::addCommand("hard", 1, 1, [](BotRunner&, const Command& c) -> std::optional<int> {
        if (c.words[0] != "on" && c.words[0] != "off") {
            std::cerr << "bot: line " << c.line << ": hard needs on or off\n";
            return EXIT_MALFORMED;
        }
        engine::guarded("bot hard", [&] { Globals::setIsHardMode(c.words[0] == "on"); });
        return std::nullopt;
    });
    BotRunner::addCommand("levels", 0, 0, [](BotRunner&, const Command& c) -> std::optional<int> {
        if (auto stop = needGame(c)) return stop;
        GameConfig& config = *Globals::gameConfig;
        // Levels count from 0, and no frame runs inside the loop, so the events all carry the same
        // virtual time.
        for (int level = 0; level < config.totalLevels; ++level) {
            engine::emitEvent({{"ev", "level"},
                               {"level", level},
                               {"round", config.getRoundForLevel(level)},
                               {"scene", config.getSceneIdForLevel(level)},
                               {"mirrored", config.isMirrorLevel(level)},
                               {"black_and_white", config.isBlackAndWhiteLevel(level)},
                               {"timed", config.isTimedLevel(level)},
                               {"snow", config.isSnowLevel(level)}});
        }
        return std::nullopt;
    });
    BotRunner::addCommand("win-level", 1, 1, [](BotRunner&, const Command& c) -> std::optional<int> {
        // What winning a level leaves behind for the progress screen, without playing it.
        if (auto stop = needGame(c)) return stop;
        const int level = int(c.numbers[0]);
        RoundsData& progress = *Globals::gameConfig->roundsData;
        // Must be read before the level is marked as done, or a first win could not be told from a
        // repeat: winning level 4 twice gives true, then false.
        Globals::justCompletedLevel = !progress.isLevelDone(level);
        progress.setLevelAsDone(level);
        Globals::currentLevel = level;
        return std::nullopt;
    });
    BotRunner::addCommand("threedee", 1, 1, [](BotRunner&, const Command& c) -> std::optional<int> {
        if (auto stop = needGame(c)) return stop;
        ThreeDeeView::show(int(c.numbers[0]));
        return std::nullopt;
    });
    registerLevelCommands();
    BotRunner::addCommand("prizes-left", 1, 1, [](BotRunner&, const Command& c) -> std::optional<int> {
        // This command has no numeric positions in the parser's table, so a word such as "many"
        // arrives as NaN, and converting NaN to int is undefined.
        if (!std::isfinite(c.numbers[0])) {
            std::cerr << "bot: line " << c.line << ": prizes-left needs a number\n";
            return EXIT_MALFORMED;
        }
        Prizes::prizesLeft = int(c.numbers[0]);
        return std::nullopt;
    });
    BotRunner::dumpExtras() = dumpGame;
}

// Answers for the current moment only and never waits. Without a Main there is nothing to load,
// and after an uncaught error it reports false even if a store is unfinished, so that a caller
// polling it is not held up by a load that may never complete.
bool gameIsLoading() {
    if (Globals::main == nullptr || engine::uncaughtErrorCount() != 0) return false;
    if (!Globals::main->isReady()) return true;
    // A scene with its own store (the pachinko table, the prize screen) and a level's picture load
    // on workers too, in no virtual time, so the screen stands at the same moment on every run.
    auto table = std::dynamic_pointer_cast<Pachinko>(Globals::main->currentScene());
    if (table && table->loading()) return true;
    if (Prizes::assets && Prizes::assets->isLoading()) return true;
    // A held store does not count as loading, even while it still reports that it is.
    return SceneData::assets && SceneData::assets->isLoading() && !SceneData::assets->isHeld();
}

// The ad service and the seed hook are put in place before Startup is constructed, so they are
// there for whatever start-up runs. The caller owns the returned game and should end it with
// stopGame.
std::unique_ptr<Startup> startGame(engine::Application& app, const GameBotOptions& options) {
    registerGameCommands();
    auto ads = std::make_shared<RecordingAdService>();
    if (!options.market.empty()) ads->market = options.market;
    AdWrapper::setService(ads);
    if (options.levelSeed) {
        // Copied out because the hook may run after the options are gone. Inside the hook the seed
        // is set before the levels are reset, so that the reset sees the new value.
        const uint32_t seed = *options.levelSeed;
        Main::afterGlobalsInit = [seed] {
            Globals::seed = seed;
            if (Globals::gameConfig) Globals::gameConfig->resetLevels();
        };
    }
    return std::make_unique<Startup>(app);
}

void stopGame(std::unique_ptr<Startup>& startup) {
    // The game is destroyed while the process-wide state is still intact, since its destructors
    // may use it; only then is that state reset. The caller's pointer is null afterwards.
    startup.reset();
    resetProcessState();
}

} // namespace bot
