/*
 * Keeps the settings in one JSON object in memory, filled from the package when get or set first
 * needs it. The loaded flag and the object are shared by all calls until reset clears both.
 */
#include "utils/Settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Files.h"

namespace {
bool s_loaded = false;
nlohmann::json s_settings = nlohmann::json::object();

void load() {
    if (s_loaded) return;
    // Set before reading, so a missing or malformed file is tried only once.
    s_loaded = true;
    const auto text = engine::readPackageFile(Settings::SETTINGS_FILE);
    if (text) Settings::loadText(*text);
}
} // namespace

bool Settings::loadText(std::string_view a_text) {
    s_loaded = true;
    nlohmann::json parsed = nlohmann::json::parse(a_text.begin(), a_text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::log("Settings: " + Settings::SETTINGS_FILE + " is not a JSON object, using built-in defaults");
        return false;
    }
    for (auto& [k, v] : parsed.items())
        if (!s_settings.contains(k)) s_settings[k] = v;
    return true;
}

std::string Settings::get(const std::string& a_key, const std::string& a_default) {
    load();
    auto it = s_settings.find(a_key);
    // A number or other non-text value counts as absent, which avoids a type exception from the
    // JSON library.
    if (it == s_settings.end() || !it->is_string()) return a_default;
    return it->get<std::string>();
}

void Settings::set(const std::string& a_key, const std::string& a_value) {
    load();
    s_settings[a_key] = a_value;
}

void Settings::reset() {
    s_loaded = false;
    s_settings = nlohmann::json::object();
}
