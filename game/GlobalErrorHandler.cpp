/*
 * Turns an uncaught error into one analytics report and one call of the crash page. Calls to
 * trackState fill a short queue as the player moves about, and the handler that listen registers
 * reads that queue when an error arrives, so the report tells what led up to it.
 */
#include "GlobalErrorHandler.h"

#include "GoogleAnalytics.h"
#include "engine/core/EventStream.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/UncaughtErrors.h"

GlobalErrorHandler::GlobalErrorHandler(std::function<int64_t()> a_clockMs) : _clockMs(std::move(a_clockMs)) {
    if (!_clockMs) _clockMs = [] { return engine::runtimeMs(); };
    _start = _clockMs();
}

void GlobalErrorHandler::trackState(const std::string& a_name) {
    _states.push_back({a_name, _clockMs()});
    while (_states.size() > numberOfStatesToLog) _states.pop_front();
    engine::emitEvent({{"ev", "state"}, {"name", a_name}});
}

int64_t GlobalErrorHandler::secondsSince(int64_t a_timeMs) const { return (_clockMs() - a_timeMs) / 1000; }

std::string GlobalErrorHandler::makeStateLog() const {
    std::string log;
    // Ages are taken when the log is built, so a state tracked 12900 ms ago reads 12.
    for (const State& s : _states) log += s.name + ":" + std::to_string(secondsSince(s.timeMs)) + "|";
    log += "total:" + std::to_string(secondsSince(_start));
    return log;
}

GlobalErrorHandler::~GlobalErrorHandler() {
    // The registered handler captures this object, so it must be gone before the object is.
    if (_subscription) engine::removeUncaughtErrorHandler(_subscription);
}

void GlobalErrorHandler::listen(std::function<void(const std::string&)> a_showPage) {
    _showPage = std::move(a_showPage);
    // A repeated call only swaps the page; it adds no second handler, even after an error was
    // caught.
    if (_subscription || _caught) return;
    _subscription = engine::addUncaughtErrorHandler([this](const engine::UncaughtError& e) {
        // Only the first error is handled; it goes no further than here.
        engine::removeUncaughtErrorHandler(_subscription);
        _subscription = 0;
        _caught = true;
        const std::string text = e.stack.empty() ? e.message : e.message + "\n" + e.stack;
        GoogleAnalytics::trackException(text + " - " + makeStateLog());
        if (_showPage) _showPage(text);
        return true;
    });
}
