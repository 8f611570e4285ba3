#pragma once
// Addresses, ids and link forms that differ per build, read from the packaged settings file.
#include <string>
#include <string_view>

class Settings {
public:
    /// The settings file inside the package: one JSON object of texts.
    static inline const std::string SETTINGS_FILE = "settings.json";

    /// The setting `a_key`, or `a_default` when the file or the key is missing.
    static std::string get(const std::string& a_key, const std::string& a_default = "");
    /// Replaces one setting in memory (tests and the bot point services at local endpoints).
    static void set(const std::string& a_key, const std::string& a_value);
    /// Forgets what was read or set; the next get reads the file again.
    static void reset();
    /// Reads the settings from the file's text instead of the package (keys already set stay).
    static bool loadText(std::string_view a_text);
};
