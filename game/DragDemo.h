#pragma once
// The carousel's one-time lesson: a finger rises, a line says to swipe, and the finger drags the strip
// left, right and back before it sinks away and the carousel takes touches.
#include <memory>

#include "TextfieldWithFilters.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

class RoundSelectScreen;

class DragDemo : public engine::Sprite {
public:
    /// Length of one sweep of the strip (the sweep right takes twice as long).
    static constexpr double SWEEP = 1.02;

    /// Schedules the lesson on the shared clock; the caller adds the demo on top of `a_screen`.
    explicit DragDemo(const std::shared_ptr<RoundSelectScreen>& a_screen);

    const engine::ImagePtr& finger() const { return _finger; }
    const std::shared_ptr<TextfieldWithFilters>& text() const { return _text; }
    /// Seconds from the start until the carousel is enabled.
    static double totalTime();

private:
    void showFinger();
    void sweep();
    void finish();

    std::weak_ptr<RoundSelectScreen> _screen;
    engine::ImagePtr _finger;
    std::shared_ptr<TextfieldWithFilters> _text;
};

using DragDemoPtr = std::shared_ptr<DragDemo>;
