#pragma once
// The boundary for errors that escape every handler. Each dispatch point of the frame loop (timers,
// clocks, enter-frame, touches, keys, asset callbacks) runs its callbacks through `guarded`; an
// exception that gets out is reported once — to the registered handlers, newest first, until one
// says it has dealt with it, and as an "error" event — and the loop goes on.
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

/// What a handler learns about an uncaught error.
struct UncaughtError {
    std::string message; ///< what() of the exception, or a description of a non-standard throw
    std::string stack;   ///< stack-trace text, one frame a line
};

/// Returns true when the error was handled and must go no further.
using UncaughtErrorHandler = std::function<bool(const UncaughtError&)>;

int addUncaughtErrorHandler(UncaughtErrorHandler handler);
/// Safe from inside a handler (a handler may unsubscribe itself while handling).
void removeUncaughtErrorHandler(int id);

/// An error the game raises on purpose. It records the stack where it was created, so the crash
/// page can show where it came from rather than where it was caught.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);
    const std::string& stack() const { return _stack; }

private:
    std::string _stack;
};

/// The current call stack as text, one frame a line, skipping the innermost `skip` frames.
std::string currentStackTrace(int skip = 0);

/// Reports an exception caught at a dispatch boundary. `where` names the boundary ("timer", …).
void reportUncaught(std::exception_ptr error, const char* where);

/// Uncaught errors reported since the engine context was made.
int uncaughtErrorCount();

/// Runs `f`, sending anything it throws to reportUncaught.
template <class F> void guarded(const char* where, F&& f) {
    try {
        f();
    } catch (...) { reportUncaught(std::current_exception(), where); }
}

} // namespace engine
