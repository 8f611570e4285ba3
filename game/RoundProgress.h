#pragma once
// A round's level grid: its levels side by side on a pale bar, each a LevelIcon that starts the level
// when tapped, finished levels marked (the one just finished for the first time celebrated). With the
// wallpaper promotion on, levels whose scene has been won carry a zoom button into the 3D view.
#include <functional>
#include <memory>
#include <vector>

#include "ImageButton.h"
#include "LevelIcon.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"

class RoundProgress : public engine::Sprite {
public:
    /// Distance between two level centres on the bar.
    static constexpr double LEVEL_SPACING = 200;

    /// The grid of `a_round` (clamped to the configured rounds), its origin at the bar's centre.
    explicit RoundProgress(int a_round, bool a_showWallpaperInfo = false);

    int round() const { return _round; }
    const engine::QuadPtr& bar() const { return _bar; }
    const std::vector<LevelIconPtr>& icons() const { return _icons; }
    /// The zoom buttons, one per eligible level (with the promotion only).
    const std::vector<ImageButtonPtr>& zoomButtons() const { return _zoomButtons; }
    /// Called at the tap of any icon, before its flight (the screen stops taking touches there).
    std::function<void()> onLevelTapped;

    /// The round a caller asked for, kept inside the configuration (with a log line when it was not).
    static int clampRound(int a_round, const char* a_who);

private:
    void playLevel(LevelIcon& a_icon);

    int _round;
    engine::QuadPtr _bar;
    std::vector<LevelIconPtr> _icons;
    std::vector<ImageButtonPtr> _zoomButtons;
};

using RoundProgressPtr = std::shared_ptr<RoundProgress>;
