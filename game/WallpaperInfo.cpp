/*
 * Links the current game's art set with the companion wallpaper app. Unlocked scenes are read and
 * written through AndroidTools under the config's safeGameID, and the same id gives the package
 * name used to launch the app or to build its store link. Nothing is cached here, so each query
 * asks AndroidTools again.
 */
#include "WallpaperInfo.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AndroidTools.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "utils/Settings.h"
#include "utils/Web.h"

namespace {
std::string safeGameID() { return Globals::gameConfig ? Globals::gameConfig->safeGameID : ""; }
} // namespace

std::vector<int> WallpaperInfo::getUnlockedWallpapers() {
    std::vector<int> out;
    const std::string artset = safeGameID();
    if (artset.empty()) return out;
    for (const std::string& id : AndroidTools().getWallpapers(artset)) {
        char* end = nullptr;
        const long v = std::strtol(id.c_str(), &end, 10);
        // strtol leaves `end` at the start when it reads no number, so "abc" is skipped, while
        // "12x" counts as 12.
        if (end != id.c_str()) out.push_back(static_cast<int>(v));
    }
    return out;
}

bool WallpaperInfo::isSceneUnlocked(int a_scene) {
    const auto list = getUnlockedWallpapers();
    return std::find(list.begin(), list.end(), a_scene) != list.end();
}

void WallpaperInfo::unlockWallpaper(int a_id) { AndroidTools().unlockWallpaper(safeGameID(), std::to_string(a_id)); }

void WallpaperInfo::openWallpaperApp() { AndroidTools().launchApp(AndroidTools::companionPackageId(safeGameID())); }

void WallpaperInfo::openWallpaperAppStore() {
    const std::string artset = safeGameID();
    if (artset.empty()) return;
    // The package id is appended directly and "&referrer" follows it, so a configured form must
    // end in an open query parameter such as "?id=".
    const std::string form = Settings::get("companionStoreLinkForm", "https://play.google.com/store/apps/details?id=");
    Web::getURL(form + AndroidTools::companionPackageId(artset) + "&referrer=utm_source%3Dbrindlewick");
}

void WallpaperInfo::showWallpaperAppOrStore() {
    if (AndroidTools().isAppInstalled(AndroidTools::companionPackageId(safeGameID()))) {
        openWallpaperApp();
        GoogleAnalytics::trackEvent("Wallpaper", "open_app");
    } else {
        openWallpaperAppStore();
        GoogleAnalytics::trackEvent("Wallpaper", "store_link");
    }
}
