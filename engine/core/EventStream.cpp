/*
 * Passes each emitted event straight to the one process-wide sink, on the calling thread; with
 * none installed, the event is dropped, not queued.
 */
#include "engine/core/EventStream.h"

namespace engine {
namespace {
EventSink& currentSink() {
    static EventSink sink;
    return sink;
}
} // namespace

void emitEvent(const nlohmann::json& event) {
    if (EventSink& sink = currentSink()) { sink(event); }
}

EventSink setEventSink(EventSink sink) {
    EventSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

bool hasEventSink() { return static_cast<bool>(currentSink()); }

} // namespace engine
