#pragma once
// The gesture demonstration a new player sees before a level's titles: two fingers pinch the first
// picture to twice its size and back, one finger drags it up and down, and a caption on the second
// picture explains both gestures. The sheets are linked, so the second picture follows every move.
// It runs entirely on the shared clock: pausing freezes it, leaving the level drops it without a
// call back.
#include <functional>
#include <memory>

class Panel;
class TouchSheet;
class TextfieldWithFilters;
namespace engine {
class Image;
}

class ZoomDemo {
public:
    /// Every duration and delay of the demonstration is its base value times this.
    static constexpr double SPEED = 0.6;
    /// From the start to the call back.
    static constexpr double DURATION = 7.3;

    /// Starts the demonstration on the panel's sheet; `a_callback` runs once when it is over.
    explicit ZoomDemo(const std::shared_ptr<Panel>& a_panel, std::function<void()> a_callback = {});

    struct State;
    /// Moves made so far.
    int step() const;
    const std::shared_ptr<engine::Image>& finger1() const;
    const std::shared_ptr<engine::Image>& finger2() const;
    const std::shared_ptr<TextfieldWithFilters>& caption() const;

private:
    std::shared_ptr<State> _state;
};
