#pragma once
// The one debug log of the game: every line goes to stderr and to every registered sink (the bot
// forwards them into its event stream, tests collect them to assert on exact wording).
#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

/// Writes one line to the debug log.
void log(const std::string& line);

/// Registers a sink that receives every later log line; returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

/// Turns the stderr copy on or off (tests and the bot keep stderr quiet).
void setLogToStderr(bool enabled);

} // namespace engine
