#include "utils/Web.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/runtime/Platform.h"

void Web::getURL(const std::string& a_url, const std::string& a_target) {
    // Desktop and phones hand every target to the system's handler; "_blank" is a new window there.
    (void)a_target;
    engine::log("getURL " + a_url);
    try {
        engine::openUrl(a_url);
    } catch (const std::exception& e) {
        engine::log(std::string("Navigate to URL failed ") + e.what());
    } catch (...) {
        engine::log("Navigate to URL failed unknown error");
    }
}
