#include "EventPrinter.h"

#include <cmath>

namespace bot {

EventPrinter::EventPrinter(std::function<double()> virtualSeconds, std::FILE* out)
    : _virtualSeconds(std::move(virtualSeconds)), _out(out), _start(std::chrono::steady_clock::now()) {}

std::string EventPrinter::format(const nlohmann::json& event) const {
    nlohmann::ordered_json line;
    // Microsecond resolution keeps frame times readable (0.016667) and distinct.
    line["t"] = std::round(_virtualSeconds() * 1e6) / 1e6;
    line["wall_ms"] =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start).count();
    line["ev"] = event.contains("ev") ? event["ev"] : nlohmann::json("unknown");
    for (auto it = event.begin(); it != event.end(); ++it) {
        if (it.key() != "ev") { line[it.key()] = it.value(); }
    }
    // Replace bad UTF-8 rather than throw: a game text must never stop the stream.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void EventPrinter::print(const nlohmann::json& event) {
    const std::string text = format(event);
    std::fputs(text.c_str(), _out);
    std::fputc('\n', _out);
    if (observer) { observer(event); }
}

void EventPrinter::flush() { std::fflush(_out); }

} // namespace bot
