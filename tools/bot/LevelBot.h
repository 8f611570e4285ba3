#pragma once
// The level scene's bot queries and dump fields.
#include <nlohmann/json.hpp>

namespace bot {
/// Adds `differences`.
void registerLevelCommands();
/// The level's fields of the dump line (nothing outside a level).
void dumpLevel(nlohmann::json& out);
} // namespace bot
