/*
 * Picks a store link by market name and opens it. ratePageFor() does the choosing without opening
 * anything; openRatePage() treats its empty result as nothing to open.
 */
#include "Scenes/Menu/RateThisApp.h"

#include "AndroidTools.h"
#include "Globals.h"
#include "engine/core/Log.h"
#include "utils/Settings.h"
#include "utils/Web.h"

#include <exception>

std::string RateThisApp::ratePageFor(const std::string& a_market) {
    if (a_market == "googleplay") {
        std::string packageName;
        try {
            // A failed lookup is logged and leaves the name empty, so the link form is still
            // returned with nothing appended.
            packageName = AndroidTools().getPackageName();
        } catch (const std::exception& e) { engine::log(std::string("RateThisApp: no package name - ") + e.what()); }
        return Settings::get("googlePlayRateLinkForm", "market://details?reviewId=0&id=") + packageName;
    }
    if (a_market == "appstore") return Settings::get("appStoreRateLink");
    return "";
}

void RateThisApp::openRatePage() {
    const std::string url = ratePageFor(Globals::market);
    if (!url.empty()) Web::getURL(url);
}
