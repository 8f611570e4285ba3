#pragma once
// The bar tile that pauses the level. Pausing takes the shared tween clock off the root clock, so
// every game animation, delayed call and the level timer freeze where they are; whatever runs on the
// root clock (the pause menu's buttons, pop-ups, coins) goes on. Resuming hangs the clock back on.
#include <functional>
#include <memory>

#include "ImageButton.h"
#include "InterfaceItems/InterfaceItem.h"

class Pause : public InterfaceItem {
public:
    explicit Pause(std::function<void()> a_callback = {});

    /// Toggles the pause, then tells the level (which reads the new state).
    void onClick();

    bool isPaused() const { return _isPaused; }
    void setIsPaused(bool a_value);

    const ImageButtonPtr& button() const { return _button; }

private:
    std::function<void()> _callback;
    ImageButtonPtr _button;
    bool _isPaused = false;
};

using PausePtr = std::shared_ptr<Pause>;
