#pragma once
// Observable happenings of the running game ("scene", "sound", "popup", "url", "analytics", …).
// The game emits them unconditionally; they cost nothing unless a sink listens. The bot prints each
// one as a JSON line with its virtual time; tests install a sink to assert on them.
#include <functional>
#include <nlohmann/json.hpp>

namespace engine {

using EventSink = std::function<void(const nlohmann::json& event)>;

/// Emits an event; `event["ev"]` names its kind.
void emitEvent(const nlohmann::json& event);

/// Installs the one sink (nullptr removes it). Returns the previous sink.
EventSink setEventSink(EventSink sink);

/// True while a sink listens (lets callers skip building costly events).
bool hasEventSink();

} // namespace engine
