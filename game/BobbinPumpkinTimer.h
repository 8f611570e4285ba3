#pragma once
// The pumpkin game's countdown, "10:00" down to "00:01" and empty once the game can be played.
// It refreshes itself every second on the shared clock (so it stops with the scene) and reports
// when the wait is over.
#include <functional>
#include <memory>
#include <string>

#include "TextfieldWithFilters.h"
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"

class BobbinPumpkinTimer : public engine::Sprite {
public:
    using Callback = std::function<void()>;

    /// A text `a_width` wide and half as high; shows the time left at once and starts counting.
    BobbinPumpkinTimer(double a_width, Callback a_readyCallback);
    ~BobbinPumpkinTimer() override;

    /// "mm:ss" for a wait of `a_seconds`, or "" when nothing is left.
    static std::string formatTime(int a_seconds);

    bool autoUpdate() const { return _autoUpdate; }
    /// On: a refresh every second, the first one second from now. Off: the refresh stops and the
    /// ready callback runs. Setting the present value does nothing.
    void setAutoUpdate(bool a_value);
    void setReadyCallback(Callback a_callback) { _readyCallback = std::move(a_callback); }

    const std::shared_ptr<TextfieldWithFilters>& textField() const { return _tf; }

    void dispose() override;

private:
    void update();

    std::shared_ptr<TextfieldWithFilters> _tf;
    bool _autoUpdate = false;
    engine::Juggler::Id _updateCall = -1;
    Callback _readyCallback;
    // What the repeating refresh is tied to: it dies with the timer, so a refresh never outlives it.
    std::shared_ptr<char> _life = std::make_shared<char>();
};

using BobbinPumpkinTimerPtr = std::shared_ptr<BobbinPumpkinTimer>;
