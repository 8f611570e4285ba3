#pragma once
// The desktop window's remembered mode: full screen, or a window of a given size. It lives in a small
// file of its own in the storage folder, apart from the game's store, so that no progress depends on
// it and a damaged one costs nothing but the choice.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WindowSettings {
    bool fullscreen = true;
    /// The window's size in points when it was last a window; 0 × 0 when it never was.
    int windowWidth = 0;
    int windowHeight = 0;
    bool operator==(const WindowSettings&) const = default;
};

/// Largest window side the file may ask for; anything beyond is a damaged value, not a wish.
constexpr int MAX_WINDOW_SIDE = 16384;

/// The settings in a file's bytes, or nothing when they are not a settings file (malformed JSON, a
/// missing or mistyped mode). A size out of range is dropped (0 × 0) and the mode kept.
std::optional<WindowSettings> parseWindowSettings(std::string_view bytes);
std::string serializeWindowSettings(const WindowSettings& settings);

/// Reads the file: the defaults (full screen) when it is missing; a damaged one logs one line naming
/// it and gives the defaults.
WindowSettings loadWindowSettings(const std::filesystem::path& file);
/// Writes the file atomically; false (with a log line) when it cannot be written.
bool saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings);

} // namespace engine
