#pragma once
// Every visible text by key, from the string table of the device's language (res/values-XX), with
// numbered placeholders "#1", "#2", … and escaped line breaks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class Translations {
public:
    static inline const std::string LANG_SYSTEM = "system";
    static inline const std::string LANG_DEFAULT = "default";

    /// Rescans the tables, chooses the language and parses its table. Throws std::runtime_error when
    /// the package has no "res" folder or no table at all.
    static void setLanguage(const std::string& a_language = LANG_SYSTEM);

    /// The text for `a_name` with "#1", "#2", … replaced by the arguments in order.
    template <typename... Args> static std::string string(const std::string& a_name, const Args&... a_args) {
        return lookup(a_name, {toText(a_args)...});
    }
    static std::string lookup(const std::string& a_name, const std::vector<std::string>& a_args);

    /// The chosen language code ("default", "es", …), choosing one first if needed.
    static const std::string& language();
    /// The text of a key as the table holds it (no placeholders filled), or nothing when the table
    /// has no such key: for texts that must never show the "missing!" form, such as addresses.
    static std::optional<std::string> find(const std::string& a_name);
    /// Makes the table from a string table's bytes (`a_source` names it in the log line when they are
    /// not readable XML; every key then reads as missing). The language stays as it is.
    static bool loadTable(std::string_view a_bytes, const std::string& a_source);
    /// The codes offered by the package, in folder listing order (scanning first if needed).
    static const std::vector<std::string>& availableLanguages();

    /// Forgets the language, the list and the table (tests).
    static void reset();

    static std::string toText(const std::string& v) { return v; }
    static std::string toText(const char* v) { return v; }
    static std::string toText(double v);
    template <typename T>
    requires std::is_integral_v<T>
    static std::string toText(T v) {
        if constexpr (std::is_same_v<T, bool>)
            return v ? "true" : "false";
        else
            return std::to_string(v);
    }

private:
    static void scan();
};
