/*
 * Writes the screen size to Globals in set() and asks for immersive mode there and on each
 * refresh(), remembering whether the latest request was refused.
 */
#include "FullScreen.h"

#include "Globals.h"
#include "engine/runtime/Application.h"

void FullScreen::setImmersiveRequest(ImmersiveRequest a_request) { _request = std::move(a_request); }

std::optional<FullScreen::Size> FullScreen::request() {
    ++_requests;
    if (_request) return _request();
    if (_stage == nullptr) return std::nullopt;
    return Size{double(_stage->screenWidth()), double(_stage->screenHeight())};
}

void FullScreen::set(engine::Application& a_stage) {
    // Stored before request(), whose default answer reads it. Only a bare pointer is kept, so the
    // stage must outlive its use here.
    _stage = &a_stage;
    // The full-screen size of the stage stands unless immersive mode reports its own.
    Globals::screenWidth = a_stage.screenWidth();
    Globals::screenHeight = a_stage.screenHeight();
    _plainFullScreen = false;
    // A granted size with a zero or negative side counts as a refusal.
    if (const auto size = request(); size && size->width > 0 && size->height > 0) {
        Globals::screenWidth = size->width;
        Globals::screenHeight = size->height;
    } else {
        _plainFullScreen = true;
    }
}

void FullScreen::refresh() {
    if (_stage == nullptr) return;
    // Globals keeps the size set() measured.
    _plainFullScreen = !request().has_value();
}

void FullScreen::reset() {
    _stage = nullptr;
    _request = nullptr;
    _plainFullScreen = false;
    _requests = 0;
}
