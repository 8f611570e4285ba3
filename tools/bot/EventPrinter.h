#pragma once
// Prints the bot's event stream: one JSON object a line on stdout, each with the virtual time `t`
// (seconds), the wall-clock milliseconds since the process started (`wall_ms`) and its kind (`ev`).
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace bot {

class EventPrinter {
public:
    /// `virtualSeconds` reads the bot's virtual time; `out` receives finished lines.
    EventPrinter(std::function<double()> virtualSeconds, std::FILE* out = stdout);

    /// Formats one event as a line (without the newline); `ev` comes first after t and wall_ms.
    std::string format(const nlohmann::json& event) const;

    /// Prints and counts; also remembers the event for `until event`.
    void print(const nlohmann::json& event);

    /// Flushes stdout (after every command with a script from standard input).
    void flush();

    /// Called for every printed event (the runner watches for `until` conditions).
    std::function<void(const nlohmann::json&)> observer;

private:
    std::function<double()> _virtualSeconds;
    std::FILE* _out;
    std::chrono::steady_clock::time_point _start;
};

} // namespace bot
