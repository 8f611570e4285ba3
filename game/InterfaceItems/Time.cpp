/*
 * Shows the remaining time by sliding a mask down over a fixed stack of bars. A ticker on the
 * shared clock calls advanceTime(), while setTime() changes the time directly; both redraw the
 * mask and check for the end. transferBonus() then takes the mask over for its own closing
 * animation.
 */
#include "InterfaceItems/Time.h"

#include <algorithm>
#include <cmath>

#include "Globals.h"
#include "Main.h"
#include "RoundsData.h"

namespace {

// Lets the shared clock step a bar it must not keep alive; the bar takes it off before it goes.
class Ticker : public engine::Animatable {
public:
    explicit Ticker(Time* a_bar) : bar(a_bar) {}
    void advanceTime(double seconds) override { bar->advanceTime(seconds); }
    Time* bar;
};

} // namespace

Time::Time(const engine::Rectangle& a_area, bool a_timed) : _area(a_area), _timed(a_timed) {
    const float barWidth = std::floor(a_area.width * 0.75f);
    for (int i = 0; i < BAR_COUNT; ++i) {
        auto bar = std::make_shared<engine::Quad>(barWidth, 20, 0xFFFFFF);
        bar->setY(a_area.height * i / BAR_COUNT);
        // The first bar is opaque and the last, i = 28, has alpha 0.3.
        bar->setAlpha(1.0f - i / 40.0f);
        bar->setTouchable(false);
        addChild(bar);
    }
    setPivotX(barWidth / 2);
    setPosition(a_area.x + a_area.width / 2, a_area.y);
    _mask = std::make_shared<engine::Quad>(a_area.width, a_area.height);
    // Centres the mask on the narrower bars: in a gap 100 wide the bars are 75 wide and the mask
    // starts at -12.5.
    _mask->setX((barWidth - a_area.width) / 2);
    setMask(_mask);
    _scale = a_area.height / _maxTime;
    updateBar();
}

Time::~Time() { stop(); }

void Time::start(double a_seconds, std::function<void()> a_callback) {
    _time = _maxTime = a_seconds;
    // Units of height per second: 600 high over 60 seconds gives 10. A duration of zero or less
    // avoids the division.
    _scale = _maxTime > 0 ? _area.height / _maxTime : 0;
    _callback = std::move(a_callback);
    _started = true;
    updateBar();
    resume();
}

void Time::stop() {
    if (_clockId) Main::juggler->removeByID(_clockId);
    _clockId = 0;
}

void Time::resume() {
    // A scene switch purges the clock: the old id may have gone with it.
    if (_clockId && Main::juggler->containsByID(_clockId)) return;
    _clockId = Main::juggler->addOwned(std::make_shared<Ticker>(this));
}

void Time::advanceTime(double a_seconds) {
    if (_gameOver || !_started) return;
    // An untimed bar still ticks, but only setTime() changes its time.
    if (_timed) _time -= a_seconds;
    updateBar();
    checkRunOut();
}

void Time::setTime(double a_value) {
    _time = std::clamp(a_value, 0.0, _maxTime);
    if (_gameOver) return;
    updateBar();
    checkRunOut();
}

// The cast drops the fraction: 10 seconds are worth 66 coins.
int Time::bonus() const { return static_cast<int>(_time * BONUS_PER_SECOND); }

void Time::updateBar() { _mask->setY(static_cast<float>(_area.height - _time * _scale)); }

void Time::checkRunOut() {
    if (_time > 0) return;
    _time = 0;
    if (!_callback) return;
    // The callback is moved out before it runs, so it fires once and may itself call start() with
    // a new one.
    auto callback = std::move(_callback);
    _callback = nullptr;
    callback();
}

void Time::transferBonus(const CoinDisplayPtr& a_counter, std::function<void()> a_callback) {
    // From here advanceTime() and setTime() leave the mask alone, so they cannot fight the drain
    // tween.
    _gameOver = true;
    const int coins = bonus();
    auto& record = *Globals::gameConfig->roundsData;
    record.setCoins(record.coins() + coins);
    // 50 seconds left drain in 2.
    const double duration = _time / 25;
    engine::TweenOptions drain;
    drain.transition = engine::Transition::EaseIn;
    Main::juggler->tween(_mask, duration, drain)
        .animate(&engine::Quad::y, &engine::Quad::setY, static_cast<double>(Globals::gameHeight));
    engine::TweenOptions count;
    count.transition = engine::Transition::EaseIn;
    count.onComplete = std::move(a_callback);
    Main::juggler->tween(a_counter, duration, count)
        .animate(&CoinDisplay::value, &CoinDisplay::setValue, a_counter->value() + coins);
}

void Time::dispose() {
    stop();
    engine::Sprite::dispose();
}
