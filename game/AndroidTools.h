#pragma once
// Game side of the companion-app bridge: package queries, launching another app, and the shared data
// through which the companion wallpaper app learns which scenes the player has unlocked.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

/// The native side of the bridge, by the calls the game makes.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    virtual std::string getPackageName() = 0;
    /// True when installed; with `a_launch` the app is also started when it is installed.
    virtual bool isPackageInstalled(const std::string& a_packageName, bool a_launch) = 0;
    /// The shared data as JSON text, "" when nothing was stored yet.
    virtual std::string sharedDataLoad() = 0;
    virtual void sharedDataSave(const std::string& a_json) = 0;
};

/// Every platform without the native part: no package id, nothing installed, launching fails, no
/// shared data, saving does nothing.
class NoAndroidBridge : public AndroidBridge {
public:
    std::string getPackageName() override { return ""; }
    bool isPackageInstalled(const std::string&, bool) override { return false; }
    std::string sharedDataLoad() override { return ""; }
    void sharedDataSave(const std::string&) override {}
};

/// A bridge whose shared data is a JSON file on disk (tests, and desktop trials of the companion link).
class JsonFileAndroidBridge : public AndroidBridge {
public:
    explicit JsonFileAndroidBridge(std::filesystem::path a_file, std::string a_packageName = "")
        : _file(std::move(a_file)), _packageName(std::move(a_packageName)) {}

    std::set<std::string> installedPackages;
    std::vector<std::string> launched;

    std::string getPackageName() override { return _packageName; }
    bool isPackageInstalled(const std::string& a_packageName, bool a_launch) override;
    std::string sharedDataLoad() override;
    void sharedDataSave(const std::string& a_json) override;

private:
    std::filesystem::path _file;
    std::string _packageName;
};

class AndroidTools {
public:
    /// Opens the bridge. Throws std::runtime_error ("[AndroidTools error] …") when it cannot be made.
    AndroidTools();

    std::string getPackageName();
    bool isAppInstalled(const std::string& a_packageName);
    bool launchApp(const std::string& a_packageName);
    /// The shared data, or nothing when none is stored (or its text is not a JSON object).
    std::optional<nlohmann::json> loadSharedData();
    void saveSharedData(const nlohmann::json& a_data);

    /// The wallpaper ids unlocked for a picture set.
    std::vector<std::string> getWallpapers(const std::string& a_artset);
    /// Adds an id to a picture set's list; false when it was there already. Throws std::runtime_error
    /// when either argument is empty.
    bool unlockWallpaper(const std::string& a_artset, const std::string& a_wallpaperID);

    /// The companion package id of a picture set (also its key in the shared data).
    static std::string companionPackageId(const std::string& a_artset);

    /// Installs the bridge later AndroidTools use; nullptr = the no-op form. A factory that returns
    /// nullptr stands for a native part that failed to load.
    static void setBridge(std::shared_ptr<AndroidBridge> a_bridge);
    static void setBridgeUnavailable();

private:
    std::shared_ptr<AndroidBridge> _bridge;
};
