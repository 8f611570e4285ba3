#pragma once
// The level's time bar, standing in the gap between the two panels: 29 white bars fading towards
// the bottom, cut from the top down as time runs out. On a timed level it drains by itself; on every
// level wrong taps take time off it, and an empty bar ends the level. What is left when the level is
// won is paid out as coins.
#include <functional>
#include <memory>

#include "CoinDisplay.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Geometry.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"

class Time : public engine::Sprite {
public:
    static constexpr int BAR_COUNT = 29;
    /// Coins per second left.
    static constexpr double BONUS_PER_SECOND = 6.666666666666667;

    /// `a_area` is the gap between the panels in scene coordinates; the bar shows full until start.
    Time(const engine::Rectangle& a_area, bool a_timed);
    ~Time() override;

    /// Fills the bar with `a_seconds` and starts running; `a_callback` is called once when the time
    /// runs out.
    void start(double a_seconds, std::function<void()> a_callback);
    /// The shared clock stops (or starts again) advancing the bar.
    void stop();
    void resume();
    bool isRunning() const { return _clockId != 0; }

    double time() const { return _time; }
    /// Clamped to 0…maximum; running out calls the callback.
    void setTime(double a_value);
    double maxTime() const { return _maxTime; }
    bool timed() const { return _timed; }
    /// Whole coins the time left is worth.
    int bonus() const;

    /// Freezes the bar, adds the bonus to the player's coins at once, then drains the bar while the
    /// counter counts the bonus up (time ÷ 25 seconds); `a_callback` when the counter has finished.
    void transferBonus(const CoinDisplayPtr& a_counter, std::function<void()> a_callback);

    /// One step of the bar's clock.
    void advanceTime(double a_seconds);

    const engine::Rectangle& area() const { return _area; }
    /// The mask's vertical offset: how much of the bar is cut away at the top.
    float maskOffset() const { return _mask->y(); }

    void dispose() override;

private:
    void updateBar();
    void checkRunOut();

    engine::Rectangle _area;
    bool _timed;
    bool _started = false;
    bool _gameOver = false;
    double _time = 60;
    double _maxTime = 60;
    double _scale;
    std::function<void()> _callback;
    engine::QuadPtr _mask;
    engine::Juggler::Id _clockId = 0;
};

using TimePtr = std::shared_ptr<Time>;
