/*
 * Turns an exception caught at the engine's boundary into a message and a stack text, then logs
 * it, emits an event and offers it to the registered handlers. An engine Error carries the trace
 * taken when it was constructed; for other exceptions the trace is taken at the catching side. The
 * handlers, the count and the guard against nested reports live in the engine context.
 */
#include "engine/runtime/UncaughtErrors.h"

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/runtime/ContextState.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {

std::vector<std::shared_ptr<UncaughtHandlerEntry>>& handlers() { return context().errors.handlers; }
// Process-wide, not per context: an id kept past a new context never names a newer handler.
int g_nextHandlerId = 1;

std::string demangle(const char* name) {
    int status = 0;
    // The demangled text is allocated with malloc, so the pointer releases it with free. A name
    // that cannot be demangled is returned as it is.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return (status == 0 && out) ? std::string(out.get()) : std::string(name);
}

} // namespace

std::string currentStackTrace(int skip) {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    std::ostringstream out;
    // Frame 0 is this function itself.
    for (int i = 1 + skip; i < count; ++i) {
        Dl_info info{};
        out << "  at ";
        if (::dladdr(frames[i], &info) != 0 && info.dli_sname != nullptr) {
            out << demangle(info.dli_sname);
        } else if (info.dli_fname != nullptr) {
            // Without a symbol name the offset within the module is printed, which stays the same
            // wherever the module is loaded: base 0x1000 and address 0x1234 give +0x234.
            const auto base = reinterpret_cast<uintptr_t>(info.dli_fbase);
            out << info.dli_fname << "+0x" << std::hex << (reinterpret_cast<uintptr_t>(frames[i]) - base) << std::dec;
        } else {
            out << frames[i];
        }
        out << '\n';
    }
    return out.str();
}

Error::Error(const std::string& message) : std::runtime_error(message), _stack(currentStackTrace(1)) {}

int addUncaughtErrorHandler(UncaughtErrorHandler handler) {
    auto entry = std::make_shared<UncaughtHandlerEntry>();
    entry->id = g_nextHandlerId++;
    entry->handler = std::move(handler);
    const int id = entry->id;
    handlers().push_back(std::move(entry));
    return id;
}

void removeUncaughtErrorHandler(int id) {
    auto& list = handlers();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            list.erase(it);
            return;
        }
    }
}

void reportUncaught(std::exception_ptr error, const char* where) {
    UncaughtError info;
    std::string typeName;
    try {
        // Throwing the error again lets the catch clauses sort it by type. Error derives from
        // std::runtime_error, so its clause must come before the general one or its own stack
        // would be lost.
        std::rethrow_exception(error);
    } catch (const Error& e) {
        info.message = e.what();
        info.stack = e.stack();
    } catch (const std::exception& e) {
        info.message = e.what();
        typeName = demangle(typeid(e).name());
    } catch (const std::string& s) { info.message = s; } catch (const char* s) {
        info.message = s;
    } catch (...) { info.message = "unknown error"; }
    if (info.stack.empty()) {
        // Only the catching side is known for a foreign exception: say so, with its type.
        info.stack = (typeName.empty() ? std::string() : typeName + ": ") + info.message + "\n  caught in " + where +
                     "\n" + currentStackTrace(1);
    }
    UncaughtErrorState& state = context().errors;
    // Counted, logged and emitted before the nesting check, so an error reported while a handler
    // runs is still recorded; it just does not reach the handlers.
    ++state.errorCount;
    log(std::string("Uncaught error in ") + where + ": " + info.message);
    emitEvent({{"ev", "error"}, {"message", info.message}, {"stack", info.stack}});

    // A handler that throws must not recurse into this boundary.
    if (state.reporting) { return; }
    state.reporting = true;
    // Handlers may add or remove handlers while they run, so the loop walks a copy. The newest is
    // asked first, and one that returns true keeps the older ones from being called.
    const auto snapshot = handlers();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if ((*it)->removed) { continue; }
        bool handled = false;
        try {
            handled = (*it)->handler(info);
        } catch (const std::exception& e) {
            log(std::string("Uncaught error handler failed: ") + e.what());
        } catch (...) { log("Uncaught error handler failed"); }
        if (handled) { break; }
    }
    context().errors.reporting = false;
}

int uncaughtErrorCount() { return context().errors.errorCount; }

} // namespace engine
