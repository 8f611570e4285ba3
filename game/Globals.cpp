/*
 * Holds the start-up and market logic behind the shared static state. init derives the seed from
 * the application id, builds the level configuration and the ad wrapper, then lets the wrapper's
 * market choose which features are on. reset puts the in-memory state back, so that init can run
 * again.
 */
#include "Globals.h"

#include <cstdio>
#include <openssl/evp.h>

#include "WallpaperInfo.h"
#include "utils/AppUtils.h"
#include "utils/LocalCookie.h"
#include "utils/Settings.h"

void Globals::setIsHardMode(bool a_value) {
    _isHardMode = a_value;
    if (gameConfig) gameConfig->resetLevels();
}

const std::string& Globals::gameID() {
    // An id given through setGameID wins over the descriptor. The flag remembers that the
    // descriptor was read, so a missing id, kept as an empty text, is not looked up again.
    if (!_gameIDRead && _gameID.empty()) {
        _gameID = AppUtils::getAppId().value_or("");
        _gameIDRead = true;
    }
    return _gameID;
}

uint32_t Globals::seedFromId(const std::string& a_text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(a_text.data(), a_text.size(), digest, &length, EVP_md5(), nullptr);
    char hex[2 * EVP_MAX_MD_SIZE + 1] = {};
    // Each write needs room for two digits and a terminator; the next pair overwrites that
    // terminator.
    for (unsigned int i = 0; i < length; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    const std::string text(hex, 2 * length);
    // An MD5 digest gives 32 digits, so this takes those from index 25 on. Seven digits hold 28
    // bits, at most 268435455, which fits the 32-bit seed.
    return static_cast<uint32_t>(std::stoul(text.substr(text.size() - 7), nullptr, 16));
}

int Globals::muteState() {
    const int state = LocalCookie::readInt("muted", MUTE_OFF);
    return state == 0 ? MUTE_OFF : state;
}

void Globals::setMuteState(int a_value) { LocalCookie::write("muted", a_value); }

void Globals::init() {
    // The seed comes first: the level configuration draws its lists from it.
    seed = seedFromId(gameID());
    gameConfig = std::make_unique<GameConfig>();
    adWrapper = std::make_unique<AdWrapper>();
    market = adWrapper->getMarket().value_or("");
    // Must follow the wrapper's creation: without a wrapper the profile would set only the flags
    // kept here.
    applyMarketProfile(market);

    if (!gameConfig->safeGameID.empty() && gameConfig->useWallpaperApp && market == "googleplay") {
        isWallpaperPromoAvailable = true;
        WallpaperInfo::unlockWallpaper(0);
        WallpaperInfo::unlockWallpaper(1);
    }
}

void Globals::applyMarketProfile(const std::string& a_market) {
    struct Profile {
        const char* market;
        bool crossPromo, newsLetter, overlays, moreGames, sharing, rating, facebook;
    };
    static const Profile PROFILES[] = {
        {"googleplay", true, true, true, true, true, true, true},
        {"wildtangent", false, false, false, false, false, false, false},
        {"amazon", true, false, true, true, false, false, true},
        {"appstore", false, false, false, false, false, false, true},
    };
    for (const Profile& p : PROFILES) {
        if (a_market != p.market) continue;
        if (adWrapper) {
            adWrapper->allowCrossPromo = p.crossPromo;
            adWrapper->allowNewsLetter = p.newsLetter;
            adWrapper->allowOverlays = p.overlays;
            // The wrapper is asked only when the profile allows it, and either one can refuse.
            adWrapper->allowShowMoreGames = p.moreGames && adWrapper->canShowMoreGames();
        }
        allowSharing = p.sharing;
        allowRating = p.rating;
        showFacebookLink = p.facebook;
        if (a_market == "googleplay")
            shareLink = Settings::get("googlePlayWebBase", "https://play.google.com") +
                        "/store/apps/details?id=" + AppUtils::getAppId().value_or("");
        return;
    }
}

void Globals::reset() {
    gameWidth = 1024;
    visibleGameWidth = 1024;
    visibleGameHeight = 800;
    screenWidth = screenHeight = 0;
    stage = nullptr;
    main = nullptr;
    game = nullptr;
    assets.reset();
    gameConfig.reset();
    adWrapper.reset();
    globalErrorHandler.reset();
    startUp = nullptr;
    removeLoaderFunction = nullptr;
    currentLevel = 0;
    _isHardMode = false;
    justCompletedLevel = false;
    _gameID.clear();
    // Cleared with the id, or the next gameID call would return the empty text without reading the
    // descriptor.
    _gameIDRead = false;
    seed = 0;
    cheat = false;
    market.clear();
    allowSharing = allowRating = showFacebookLink = true;
    shareLink.clear();
    isWallpaperPromoAvailable = false;
}
