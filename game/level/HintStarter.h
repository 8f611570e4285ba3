#pragma once
// The paid hint of a level, from the press of the cauldron tile to the end of the beam's sweep:
// checks that a hint may start, takes a cauldron (or offers a pack when none is left), stops the
// level's timer, zooms both copies back out, lets the Cauldron of Wisdom rise, then sweeps a beam
// across both copies behind every difference still to be found, and gives the level its timer back.
// The music dips while the cauldron works and comes back afterwards.
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

class CauldronButton;
class Panel;

class HintStarter : public std::enable_shared_from_this<HintStarter> {
public:
    /// What the hint needs from its level.
    struct Level {
        /// True while the level judges no taps: before its start, in the pause menu, after its end.
        std::function<bool()> locked;
        /// True once the level has been won or lost: its timer never runs again.
        std::function<bool()> ended;
        /// Stops (false) or resumes (true) the level's timer.
        std::function<void(bool)> setTimeEnabled;
        /// The differences not yet found, in the level's order.
        std::function<std::vector<engine::ImagePtr>()> unfoundDifferences;
        /// The two copies, once the level has built them (held weakly).
        std::weak_ptr<Panel> panel1;
        std::weak_ptr<Panel> panel2;
        /// Where the cauldron rises (on top of everything in it): the level scene, which owns the
        /// starter and so outlives it.
        engine::DisplayObjectContainer* scene = nullptr;
    };

    static constexpr double MUSIC_DIP_VOLUME = 0.5;
    static constexpr int MUSIC_DIP_MS = 500;
    static constexpr double MUSIC_BACK_AFTER = 10;
    static constexpr int MUSIC_BACK_MS = 1000;

    explicit HintStarter(Level a_level);

    /// The copies arrive after the level's picture has loaded.
    void setPanels(const std::shared_ptr<Panel>& a_first, const std::shared_ptr<Panel>& a_second);
    /// The tile whose shop opens when no cauldron is left (held weakly).
    void setButton(const std::shared_ptr<CauldronButton>& a_button);
    /// A callback for the tile: runs start() while this starter exists.
    std::function<void()> starter();

    /// One press of the cauldron tile.
    void start();
    /// True from the cauldron's rise until the sweep has ended.
    bool running() const;

    /// The level is going: a music dip still waiting for its return is undone at once.
    void dispose();

private:
    void startSweep();
    void sweepDone();
    void musicBack();

    Level _level;
    std::weak_ptr<CauldronButton> _button;
    bool _musicDipped = false;
    bool _disposed = false;
};
