#pragma once
// The real game under the bot: starts it on the runner's application and adds the game's commands
// (goto, set-level, throw, hard, levels) and the game's fields of the dump line.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class Startup;

namespace engine {
class Application;
}

namespace bot {

struct GameBotOptions {
    std::string market;
    std::optional<uint32_t> levelSeed;
};

/// Registers the game's commands and dump fields (once per process).
void registerGameCommands();

/// Installs the test services (the recording ad service with the market) and runs the start-up.
std::unique_ptr<Startup> startGame(engine::Application& app, const GameBotOptions& options);

/// True while the game's start-up, or a bonus scene's own store, is still loading and nothing has failed.
bool gameIsLoading();

/// Takes the game down and puts every process-wide service back as a fresh start finds it.
void stopGame(std::unique_ptr<Startup>& startup);

} // namespace bot
