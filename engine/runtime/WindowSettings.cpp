/*
 * Converts the window's mode and size to JSON text and back, and ties both directions to a file.
 * Parsing yields either complete settings or nothing, and loading turns nothing into the defaults,
 * so its callers always receive a usable value. The size counts as a pair in both directions: one
 * side alone is neither read nor written.
 */
#include "engine/runtime/WindowSettings.h"

#include "engine/core/Log.h"
#include "engine/runtime/Files.h"

#include <nlohmann/json.hpp>

namespace engine {

std::optional<WindowSettings> parseWindowSettings(std::string_view bytes) {
    // With exceptions off, malformed text gives a discarded value, which is not an object either,
    // so the next check catches both bad syntax and valid JSON such as a bare list.
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) { return std::nullopt; }
    const auto mode = doc.find("mode");
    if (mode == doc.end() || !mode->is_string()) { return std::nullopt; }
    WindowSettings settings;
    if (*mode == "fullscreen") {
        settings.fullscreen = true;
    } else if (*mode == "window") {
        settings.fullscreen = false;
    } else {
        return std::nullopt;
    }
    const auto width = doc.find("width");
    const auto height = doc.find("height");
    auto side = [](const nlohmann::json& v) -> int {
        // Only whole numbers in range; the check comes before any conversion to int.
        if (!v.is_number_integer()) { return 0; }
        const auto n = v.get<long long>();
        // 16384 passes, while 16385, -5 and 0 all give 0, as does 800.0 above because it is stored
        // as a float.
        return n >= 1 && n <= MAX_WINDOW_SIDE ? static_cast<int>(n) : 0;
    };
    if (width != doc.end() && height != doc.end()) {
        const int w = side(*width);
        const int h = side(*height);
        // One bad side drops both: 800 by 0 leaves the size at 0 × 0.
        if (w > 0 && h > 0) {
            settings.windowWidth = w;
            settings.windowHeight = h;
        }
    }
    return settings;
}

std::string serializeWindowSettings(const WindowSettings& settings) {
    nlohmann::json doc;
    doc["mode"] = settings.fullscreen ? "fullscreen" : "window";
    if (settings.windowWidth > 0 && settings.windowHeight > 0) {
        doc["width"] = settings.windowWidth;
        doc["height"] = settings.windowHeight;
    }
    return doc.dump(2) + "\n";
}

WindowSettings loadWindowSettings(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = readFile(file);
    if (!bytes) { return {}; }
    if (auto settings = parseWindowSettings(*bytes)) { return *settings; }
    log("Window: the settings file " + file.string() + " is damaged; starting full screen");
    return {};
}

bool saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings) {
    return writeFileAtomic(file, serializeWindowSettings(settings));
}

} // namespace engine
