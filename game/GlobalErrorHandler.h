#pragma once
// Catches the first error that escapes every handler and keeps a short log of the player's recent
// states (scene switches, windows, activation) to send with its report.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class GlobalErrorHandler {
public:
    /// How many recent states are kept.
    static constexpr size_t numberOfStatesToLog = 4;

    struct State {
        std::string name;
        int64_t timeMs = 0;
    };

    /// `a_clockMs` is the millisecond clock the log is stamped with (the runtime's clock by default).
    explicit GlobalErrorHandler(std::function<int64_t()> a_clockMs = {});
    virtual ~GlobalErrorHandler();

    /// Subscribes to the runtime's uncaught errors. The first one is reported to analytics with the
    /// state log and handed to `a_showPage` (the crash page); later ones get neither.
    void listen(std::function<void(const std::string& a_errorText)> a_showPage = {});
    /// True once an uncaught error has been handled.
    bool hasCaught() const { return _caught; }

    /// Appends a state stamped now, dropping the oldest beyond four.
    void trackState(const std::string& a_name);
    /// "name:seconds|…|total:seconds since the handler was made".
    std::string makeStateLog() const;
    const std::deque<State>& states() const { return _states; }
    int64_t start() const { return _start; }

    /// Whole seconds since `a_timeMs`, fraction cut.
    int64_t secondsSince(int64_t a_timeMs) const;

private:
    std::function<int64_t()> _clockMs;
    int64_t _start = 0;
    std::deque<State> _states;
    int _subscription = 0;
    bool _caught = false;
    std::function<void(const std::string&)> _showPage;
};
