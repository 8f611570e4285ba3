#pragma once
// What a player waits for and what the game holds, measured in the running game (the developer
// option --startup-report): the moments the first frame and the first menu frame reach the screen,
// the longest frame of the frame loop until then (a frozen loading screen shows here), and
// the resident memory at the menu and in a level once each has settled. Each figure is one
// name=value line on standard output; the moments are CLOCK_MONOTONIC nanoseconds, so that whoever
// launched the game can subtract its own launch moment. The game quits after the last figure.
#include "engine/runtime/Application.h"

#include <cstdint>

class StartupReport {
public:
    /// Listens to `a_app`'s presented frames; `a_level` is the level opened after the menu. With
    /// `a_walkLevels`, levels 0 to a_walkLevels − 1 follow, each left for the menu once it has
    /// settled, with the memory in each ("walk_level_I_rss_mb") and after it ("walk_menu_I_rss_mb").
    StartupReport(engine::Application& a_app, int a_level, int a_walkLevels = 0);
    ~StartupReport();

private:
    void onPresented();
    void onFrame();
    void printTimeline();
    void openWalkLevel();

    engine::Application& _app;
    int _level;
    int _walkLevels;
    int _walkIndex = 0;
    bool _walkReady = false;
    int _step = 0;
    int64_t _stepStartNs = 0;
    int64_t _lastFrameNs = 0;
    int64_t _longestGapNs = 0;
    int _frameTask = 0;
};
