/*
 * Keeps lists of unlocked wallpaper ids in a JSON object shared through an AndroidBridge, and
 * passes package queries to the same bridge. The object has one key per picture set, and the value
 * is itself a string holding the JSON text of an array, so reading a list takes two parses and
 * writing it two dumps. Each AndroidTools copies the installed bridge when constructed, so
 * setBridge or setBridgeUnavailable affects only objects made afterwards.
 */
#include "AndroidTools.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/runtime/Files.h"
#include "utils/Settings.h"

using nlohmann::json;

namespace {
std::shared_ptr<AndroidBridge> s_bridge;
bool s_unavailable = false;

// A list of ids from the value stored under the game's key: the JSON text of an array of texts.
std::optional<std::vector<std::string>> parseIdList(const json& value) {
    // Nothing is returned for a value that is not a string or whose text is not an array; both
    // callers treat that as an empty list.
    if (!value.is_string()) return std::nullopt;
    const json arr = json::parse(value.get<std::string>(), nullptr, false);
    if (arr.is_discarded() || !arr.is_array()) return std::nullopt;
    std::vector<std::string> ids;
    for (const json& e : arr) {
        // Integer ids become text, so a stored 7 matches the id "7"; elements of other kinds are
        // skipped.
        if (e.is_string())
            ids.push_back(e.get<std::string>());
        else if (e.is_number_integer())
            ids.push_back(std::to_string(e.get<int64_t>()));
    }
    return ids;
}
} // namespace

bool JsonFileAndroidBridge::isPackageInstalled(const std::string& a_packageName, bool a_launch) {
    const bool installed = installedPackages.count(a_packageName) > 0;
    // The launch is only noted in the list; the result says whether the package is installed, with
    // or without a launch.
    if (installed && a_launch) launched.push_back(a_packageName);
    return installed;
}

std::string JsonFileAndroidBridge::sharedDataLoad() {
    std::ifstream in(_file, std::ios::binary);
    // A file that cannot be opened reads as "", which the callers take as nothing stored yet.
    if (!in) return "";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void JsonFileAndroidBridge::sharedDataSave(const std::string& a_json) { engine::writeFileAtomic(_file, a_json); }

void AndroidTools::setBridge(std::shared_ptr<AndroidBridge> a_bridge) {
    s_bridge = std::move(a_bridge);
    // Installing a bridge, even a null one, also ends the unavailable state, so construction works
    // again.
    s_unavailable = false;
}

void AndroidTools::setBridgeUnavailable() {
    s_bridge.reset();
    s_unavailable = true;
}

AndroidTools::AndroidTools() {
    // Must come before the null check below, which would otherwise put the no-op bridge in place
    // of the failure.
    if (s_unavailable)
        throw std::runtime_error("[AndroidTools error] The extension context failed to initialise; "
                                 "the native part of the extension may be missing.");
    if (!s_bridge) s_bridge = std::make_shared<NoAndroidBridge>();
    _bridge = s_bridge;
}

std::string AndroidTools::companionPackageId(const std::string& a_artset) {
    return Settings::get("companionPackagePrefix", "com.marrowby.wallpaper.") + a_artset;
}

std::string AndroidTools::getPackageName() { return _bridge->getPackageName(); }
bool AndroidTools::isAppInstalled(const std::string& a_packageName) {
    return _bridge->isPackageInstalled(a_packageName, false);
}
bool AndroidTools::launchApp(const std::string& a_packageName) {
    return _bridge->isPackageInstalled(a_packageName, true);
}

std::optional<json> AndroidTools::loadSharedData() {
    const std::string text = _bridge->sharedDataLoad();
    if (text.empty()) return std::nullopt;
    // With exceptions turned off, bad text yields a discarded value, which the next line turns
    // into "no data".
    json data = json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return std::nullopt;
    return data;
}

void AndroidTools::saveSharedData(const json& a_data) { _bridge->sharedDataSave(a_data.dump()); }

std::vector<std::string> AndroidTools::getWallpapers(const std::string& a_artset) {
    const auto data = loadSharedData();
    if (!data) return {};
    const auto it = data->find(companionPackageId(a_artset));
    if (it == data->end()) return {};
    return parseIdList(*it).value_or(std::vector<std::string>{});
}

// Reads the whole shared object, changes one key and writes everything back, so other programs'
// entries survive. False means that nothing was written: either the id was already listed or the
// stored data was unreadable.
bool AndroidTools::unlockWallpaper(const std::string& a_artset, const std::string& a_wallpaperID) {
    if (a_artset.empty() || a_wallpaperID.empty())
        throw std::runtime_error("[AndroidTools error] Please specify artset and wallpaper ID.");
    const std::string key = companionPackageId(a_artset);
    const std::string raw = _bridge->sharedDataLoad();
    json data;
    if (raw.empty()) {
        data = json::object();
        // The array is dumped to text before it is stored: id "5" becomes the string ["5"], the
        // form parseIdList expects, not a nested array.
        data[key] = json(json::array({a_wallpaperID})).dump();
    } else {
        data = json::parse(raw, nullptr, false);
        if (data.is_discarded() || !data.is_object()) {
            // Other programs' entries may be in there: never replace data we cannot read.
            engine::log("[AndroidTools error] The shared data could not be read; wallpaper " + a_wallpaperID +
                        " was not stored.");
            return false;
        }
        std::vector<std::string> ids;
        if (auto it = data.find(key); it != data.end()) ids = parseIdList(*it).value_or(std::vector<std::string>{});
        // Checked before the append, so unlocking the same id twice neither duplicates it nor
        // saves again.
        if (std::find(ids.begin(), ids.end(), a_wallpaperID) != ids.end()) return false;
        ids.push_back(a_wallpaperID);
        data[key] = json(ids).dump();
    }
    saveSharedData(data);
    return true;
}
