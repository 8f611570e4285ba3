/*
 * Shows the wait as text and reads it afresh from RoundsData on every refresh, so nothing here
 * counts down by itself. The constructor draws once and then starts the repeating call; the
 * refresh that finds zero seconds left switches that call off through setAutoUpdate(false), and
 * the switch runs the ready callback.
 */
#include "BobbinPumpkinTimer.h"

#include <cstdio>

#include "Globals.h"
#include "Main.h"
#include "RoundsData.h"

namespace {

int secondsLeft() {
    RoundsData* progress = Globals::roundsData();
    return progress ? progress->secondsRemainingUntilBobbin() : 0;
}

} // namespace

BobbinPumpkinTimer::BobbinPumpkinTimer(double a_width, Callback a_readyCallback)
    : _readyCallback(std::move(a_readyCallback)) {
    const int width = static_cast<int>(a_width);
    const int height = static_cast<int>(a_width / 2);
    _tf = std::make_shared<TextfieldWithFilters>(width, height, "", "", 100, 1);
    _tf->setAutoScale(true);
    _tf->setHAlign(engine::HAlign::Center);
    _tf->setPivot(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    _tf->setTouchable(false);
    addChild(_tf);
    // Runs while _autoUpdate is still false, so a wait that is already over reports nothing here;
    // the first refresh, a second later, does.
    update();
    setAutoUpdate(true);
}

BobbinPumpkinTimer::~BobbinPumpkinTimer() {
    if (_updateCall != -1) Main::juggler->removeByID(_updateCall);
}

std::string BobbinPumpkinTimer::formatTime(int a_seconds) {
    if (a_seconds <= 0) return "";
    const int minutes = a_seconds / 60;
    char text[32];
    // 605 seconds give 10 minutes and 605 - 600 = 5 seconds, so "10:05".
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, a_seconds - 60 * minutes);
    return text;
}

void BobbinPumpkinTimer::update() {
    const int s = secondsLeft();
    if (s == 0) setAutoUpdate(false);
    _tf->setText(formatTime(s));
}

void BobbinPumpkinTimer::setAutoUpdate(bool a_value) {
    if (a_value == _autoUpdate) return;
    _autoUpdate = a_value;
    if (a_value) {
        _updateCall = Main::juggler->repeatCall(
            engine::ClockTarget(_life), [this] { update(); }, 1.0);
        return;
    }
    if (_updateCall != -1) Main::juggler->removeByID(_updateCall);
    _updateCall = -1;
    if (_readyCallback) {
        // The callback may close what holds this timer.
        auto callback = _readyCallback;
        callback();
    }
}

void BobbinPumpkinTimer::dispose() {
    if (_updateCall != -1) Main::juggler->removeByID(_updateCall);
    _updateCall = -1;
    // Cleared directly, since setAutoUpdate(false) would run the ready callback.
    _autoUpdate = false;
    _readyCallback = nullptr;
    _life.reset();
    engine::Sprite::dispose();
}
