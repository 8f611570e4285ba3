#pragma once
// Process-wide state that many screens share: design size and borders, the singletons, the player's
// current choice, the palette, thresholds, debug flags and the market profile.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "AdWrapper.h"
#include "GameConfig.h"
#include "GlobalErrorHandler.h"

class Main;
class Game;
class Startup;
namespace engine {
class Application;
class AssetManager;
} // namespace engine

class Globals {
public:
    // Sizes (design units unless stated).
    static constexpr int gameHeight = 800;
    static inline int gameWidth = 1024;
    static inline int visibleGameWidth = 1024;
    static inline int visibleGameHeight = 800;
    static inline double screenWidth = 0; ///< device pixels
    static inline double screenHeight = 0;
    /// The runtime's native stage (its wheel events reach the level's sheets).
    static inline engine::Application* stage = nullptr;

    static int leftBorder() { return (gameWidth - visibleGameWidth) / 2; }
    static int rightBorder() { return gameWidth - leftBorder(); }
    static int center() { return gameWidth / 2; }
    static int currentRound() { return gameConfig ? gameConfig->getRoundForLevel(currentLevel) : 0; }
    /// The progress record, `gameConfig->roundsData`, or null before the configuration exists.
    static RoundsData* roundsData() { return gameConfig ? gameConfig->roundsData.get() : nullptr; }

    // Singletons and hooks, set by their owners.
    static inline Main* main = nullptr;
    static inline Game* game = nullptr;
    static inline std::shared_ptr<engine::AssetManager> assets;
    static inline std::unique_ptr<GameConfig> gameConfig;
    static inline std::unique_ptr<AdWrapper> adWrapper;
    static inline std::shared_ptr<GlobalErrorHandler> globalErrorHandler;
    static inline Startup* startUp = nullptr;
    /// Takes the loading picture away once and then calls its argument (set by Startup).
    static inline std::function<void(std::function<void()>)> removeLoaderFunction;

    // Player choice and level hand-over.
    static inline int currentLevel = 0;
    static bool isHardMode() { return _isHardMode; }
    /// Stores the flag and rebuilds the special-mode lists, even when the value does not change.
    static void setIsHardMode(bool a_value);
    static inline bool justCompletedLevel = false;

    /// The application id (read from the packaging descriptor on first use).
    static const std::string& gameID();
    static void setGameID(const std::string& a_id) { _gameID = a_id; }
    /// The seed of the special-mode lists, set by init.
    static inline uint32_t seed = 0;
    /// The last seven hexadecimal digits of the MD5 digest of `a_text`, as a number.
    static uint32_t seedFromId(const std::string& a_text);

    // Mute states.
    static constexpr int MUTE_ALL = 1;
    static constexpr int MUTE_OFF = 2;
    static constexpr int MUTE_MUSIC = 3;
    static constexpr int MUTE_SOUND = 4;
    /// The stored "muted" state; absent or 0 reads as MUTE_OFF.
    static int muteState();
    static void setMuteState(int a_value);

    // Palette.
    static constexpr uint32_t COLOUR1 = 0x40BFBF;
    static constexpr uint32_t COLOUR1_DARK = 0x226666;
    static constexpr uint32_t COLOUR2 = 0xBF40BF;

    static constexpr int clickDragDistance = 30;
    static inline bool cheat = false;
    /// Store-screenshot build: off in this game.
    static constexpr bool screenShotMode = false;

    // Market profile.
    static inline std::string market;
    static inline bool allowSharing = true;
    static inline bool allowRating = true;
    static inline bool showFacebookLink = true;
    static inline std::string shareLink;
    static inline bool isWallpaperPromoAvailable = false;

    /// Seed, level configuration, ad-service wrapper, market profile, companion-app promotion.
    static void init();
    /// Applies the profile of `a_market` (absent or unknown markets keep every default).
    static void applyMarketProfile(const std::string& a_market);
    /// Back to the state of a fresh start (part of resetProcessState()).
    static void reset();

private:
    static inline bool _isHardMode = false;
    static inline std::string _gameID;
    static inline bool _gameIDRead = false;
};
