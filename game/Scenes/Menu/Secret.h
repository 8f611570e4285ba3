#pragma once
// The hidden tap code: while on the stage it hears every touch on the whole stage and writes an "L"
// or an "R" for the half each touch starts in. A pause of more than 500 ms between two touch starts
// begins a new burst, so the code only counts when its taps form a burst of their own.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/EventDispatcher.h"

class Secret : public engine::Sprite {
public:
    static constexpr int64_t BURST_GAP_MS = 500;

    Secret(std::function<void()> a_callback, std::string a_code);
    ~Secret() override;

    /// One touch start at stage x `a_x` on a stage `a_stageWidth` wide, at runtime time `a_nowMs`.
    void touchStarted(float a_x, float a_stageWidth, int64_t a_nowMs);
    const std::string& collected() const { return _collected; }

    void dispose() override;

private:
    void onAdded();
    void onRemoved();
    void stopListening();

    std::function<void()> _callback;
    std::string _code;
    std::string _collected;
    int64_t _lastTouchMs;
    std::weak_ptr<engine::DisplayObject> _stage;
    engine::ListenerId _touchListener = 0;
};
