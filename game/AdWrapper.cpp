/*
 * Forwards the game's advertising calls to one AdService object. The current service sits in a
 * shared pointer, and a wrapper copies that pointer when it is constructed, so setService must run
 * before the wrapper is made and leaves earlier wrappers on their old service. The wrapper's
 * public flags decide whether more-games and cross-promotion requests are passed on.
 */
#include "AdWrapper.h"

#include "GlobalErrorHandler.h"
#include "Globals.h"
#include "engine/core/Log.h"

namespace {
std::shared_ptr<AdService> s_service;

// std::to_string gives six decimals, so 0.3 arrives as "0.300000" and leaves as "0.3". The decimal
// point stops the trimming of zeros: 10 becomes "10." and then "10".
std::string num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void trackState(const std::string& name) {
    if (Globals::globalErrorHandler) Globals::globalErrorHandler->trackState(name);
}
} // namespace

void RecordingAdService::enterGameScreen(const std::string& a_screenName, bool a_overlaysAllowed) {
    calls.push_back("enterGameScreen " + a_screenName + " " + (a_overlaysAllowed ? "true" : "false"));
}

void RecordingAdService::showOverlay(double a_x1, double a_y1, double a_x2, double a_y2, double a_animationTime,
                                     bool a_drawFrame) {
    calls.push_back("showOverlay " + num(a_x1) + " " + num(a_y1) + " " + num(a_x2) + " " + num(a_y2) + " " +
                    num(a_animationTime) + " " + (a_drawFrame ? "true" : "false"));
}

void RecordingAdService::hideOverlay(double a_animationTime) { calls.push_back("hideOverlay " + num(a_animationTime)); }

void AdWrapper::setService(std::shared_ptr<AdService> a_service) { s_service = std::move(a_service); }

// Creates the do-nothing service on first demand and keeps it, so later wrappers share one object
// until setService replaces it.
std::shared_ptr<AdService> AdWrapper::service() {
    if (!s_service) s_service = std::make_shared<NoAdService>();
    return s_service;
}

AdWrapper::AdWrapper() : _service(service()) { allowShowMoreGames = _service->canShowMoreGames(); }

std::optional<std::string> AdWrapper::getMarket() { return _service->getMarket(); }

void AdWrapper::setGameScreen(const std::string& a_game) {
    if (a_game == "menu") {
        _service->enterGameScreen("main_menu", allowOverlays);
    } else if (a_game == "game") {
        _service->enterGameScreen("game", false);
    } else if (a_game == "roundselect") {
        _service->enterGameScreen("round_select", false);
    } else if (a_game == "progress") {
        _service->enterGameScreen("level_select", false);
    } else {
        // An unknown scene name is only logged; the service is not told of a screen change.
        engine::log("ERROR:-----------------------------> NO SWITCH CASE FOR " + a_game +
                    " <----------------------------- AdWrapper.setGameScreen");
    }
}

void AdWrapper::showMoreGames() {
    if (allowShowMoreGames) _service->showMoreGames();
}

void AdWrapper::showCrossPromo() {
    if (!allowCrossPromo) return;
    trackState("scpa");
    _service->showOverlay(0.3, 0.5, 0.8, 0.9, 0, false);
}

// Unlike showing, hiding does not depend on allowCrossPromo, so an overlay can still be taken down
// after the flag is cleared.
void AdWrapper::hideCrossPromo() {
    trackState("hcpa");
    _service->hideOverlay(0);
}
