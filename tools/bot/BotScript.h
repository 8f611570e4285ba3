#pragma once
// The bot's script language: one command a line, `#` starts a comment. Parsing is separate from
// running so that a script file is checked whole before its first command runs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bot {

/// One parsed command: its name and its arguments, numbers already checked.
struct Command {
    std::string name;               ///< "advance", "tap", "key", …
    std::vector<std::string> words; ///< the arguments as written
    std::vector<double> numbers;    ///< numeric arguments, for the commands that take numbers
    std::string text;               ///< the rest of the line, for echo / tap-text
    int line = 0;
};

/// Result of parsing one line: a command, nothing (blank or comment), or an error message.
struct ParsedLine {
    std::optional<Command> command;
    std::string error; ///< non-empty when the line is malformed
};

/// Names of the commands the bot knows about; game-specific ones may be added before parsing.
void registerCommandName(const std::string& name, int minWords, int maxWords);

ParsedLine parseLine(std::string_view line, int lineNumber);

/// Key names of `key`: back, escape → 16777238; backspace → 8; menu → 16777234; search → 16777247;
/// left → 37; right → 39; or any number.
std::optional<int> keyCodeFor(std::string_view name);

} // namespace bot
