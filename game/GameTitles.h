#pragma once
// The three title sequences of a level, each run once by its own instance:
//   normalStart — the game's name and the number of differences bounce in over the gap between the
//                 panels, the level's special modes rise beneath them and flip, then all slide away;
//   win         — "LEVEL COMPLETE" grows, a coin counter bounces up and the time left is paid into it;
//   lose        — "GAME OVER" grows and "TRY AGAIN!" bounces up.
// Everything runs on the shared clock, so the pause menu freezes the titles. When a sequence has run
// to its end the titles remove themselves and call back; titles torn down with the level before their
// end never call back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoinDisplay.h"
#include "InterfaceItems/Time.h"
#include "TextfieldWithFilters.h"
#include "engine/display/DisplayObjectContainer.h"

class GameTitles : public engine::Sprite {
public:
    /// Seconds the opening titles last with no special mode; each mode adds MODE_STEP.
    static constexpr double OPENING_BASE = 3.2;
    static constexpr double MODE_STEP = 0.2;

    explicit GameTitles(std::function<void()> a_callback = {});

    /// The opening titles centred on `a_centreX` (the time bar's x) with the target and the modes.
    void normalStart(float a_centreX, int a_differences, bool a_blackAndWhite, bool a_mirrored, bool a_timed);
    /// The win titles: after `a_delay` s, then the timer's bonus is paid into a coin counter.
    void win(double a_delay, const TimePtr& a_timer);
    /// The lose titles, after `a_delay` s.
    void lose(double a_delay, const TimePtr& a_timer);

    /// How long the opening titles of a level with these modes last.
    static double openingDuration(bool a_blackAndWhite, bool a_mirrored, bool a_timed);

    /// The texts of the running sequence (null where the sequence has none).
    const std::shared_ptr<TextfieldWithFilters>& titleText() const { return _title; }
    const std::shared_ptr<TextfieldWithFilters>& numberText() const { return _number; }
    const std::vector<std::shared_ptr<TextfieldWithFilters>>& modeLabels() const { return _labels; }
    /// "TRY AGAIN!" of the lose titles.
    const std::shared_ptr<TextfieldWithFilters>& secondText() const { return _second; }
    /// The coin counter of the win titles.
    const CoinDisplayPtr& counter() const { return _counter; }
    bool finished() const { return _finished; }

private:
    std::shared_ptr<TextfieldWithFilters> makeText(const std::string& a_text, double a_size, int a_look);
    /// As makeText, centred on its position.
    std::shared_ptr<TextfieldWithFilters> makeCentredText(const std::string& a_text, double a_size, int a_look);
    /// The win or lose title (translation key `a_key`) growing from nothing at (`a_x`, 200).
    void growEndTitle(const char* a_key, float a_x, double a_delay);
    void burst(float a_x, float a_y, double a_multiplier);
    void after(double a_delay, std::function<void()> a_call);
    void finish();

    void announce(const char* a_sequence);

    std::function<void()> _callback;
    std::string _sequence;
    std::shared_ptr<TextfieldWithFilters> _title;
    std::shared_ptr<TextfieldWithFilters> _number;
    std::shared_ptr<TextfieldWithFilters> _second;
    std::vector<std::shared_ptr<TextfieldWithFilters>> _labels;
    CoinDisplayPtr _counter;
    bool _finished = false;
};

using GameTitlesPtr = std::shared_ptr<GameTitles>;
