#pragma once
// The game executable's command line: what the player (or a script) asked for, or why it makes no
// sense. Kept apart from main() so every option can be checked without starting the game.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    /// Why the command line was refused (Action::Error), one line without the program name.
    std::string error;
    /// --package DIR: the package folder to play instead of the one beside the executable.
    std::optional<std::filesystem::path> package;
    /// --windowed WxH: a window of that size in device pixels instead of full screen.
    int windowWidth = 0;
    int windowHeight = 0;
    /// --fullscreen: full screen whatever was chosen last time.
    bool fullscreen = false;
    /// --quit-after SECONDS: end cleanly once that much real time has passed.
    std::optional<double> quitAfterSeconds;
    /// --storage DIR: keep the player's record and caches there instead of the preferences folder.
    std::optional<std::filesystem::path> storage;
    /// --startup-report LEVEL: print the start-up and memory figures, opening that level after the
    /// menu, then quit (see StartupReport.h).
    std::optional<int> startupReportLevel;
    /// --memory-walk N: with the start-up report, then open levels 0 to N − 1 one after the other,
    /// back to the menu after each, and print the resident memory in each level and after it.
    int memoryWalkLevels = 0;
};

/// Reads the arguments after the program name. Options take their value as the next argument or
/// after "=" (--quit-after=5).
CommandLine parseCommandLine(const std::vector<std::string>& args);

/// The text --help prints.
std::string commandLineUsage();

/// "Brindlewicks 1.2.3", the text --version prints.
std::string versionText();
