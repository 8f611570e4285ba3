#pragma once
// Which scenes the player has unlocked as live wallpapers, and the way to the companion app.
#include <vector>

class WallpaperInfo {
public:
    static std::vector<int> getUnlockedWallpapers();
    static bool isSceneUnlocked(int a_scene);
    static void unlockWallpaper(int a_id);
    /// Opens the companion app when it is installed, else its store page.
    static void showWallpaperAppOrStore();
    static void openWallpaperApp();
    static void openWallpaperAppStore();
};
