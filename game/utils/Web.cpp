#include "utils/Web.h"

#include <exception>

#include "Globals.h"
#include "engine/core/Log.h"
#include "engine/runtime/Platform.h"

bool Web::isAllowed(const std::string& a_url) {
    // Only the kinds of address the game opens: web pages, mail, and the phone store's own scheme
    // where the game is sold through that store. Anything else (a text that is no address, a file or
    // an app scheme from a damaged table) is never handed to the system.
    auto starts = [&a_url](const char* prefix) { return a_url.rfind(prefix, 0) == 0; };
    if (starts("https://") && a_url.size() > 8) return true;
    if (starts("mailto:")) return true;
    return starts("market://") && Globals::market == "googleplay";
}

void Web::getURL(const std::string& a_url, const std::string& a_target) {
    // Desktop and phones hand every target to the system's handler; "_blank" is a new window there.
    (void)a_target;
    if (!isAllowed(a_url)) {
        engine::log("getURL refused " + a_url + ": not a web, mail or store address");
        return;
    }
    engine::log("getURL " + a_url);
    try {
        engine::openUrl(a_url);
    } catch (const std::exception& e) { engine::log(std::string("Navigate to URL failed ") + e.what()); } catch (...) {
        engine::log("Navigate to URL failed unknown error");
    }
}
