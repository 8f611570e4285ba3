#pragma once
// The social page's button in the menu's bottom-right corner: it drops in with a bounce after a delay,
// gives a little twitch every few seconds so the eye finds it, and opens the game's page in the browser.
#include "ImageButton.h"

class FacebookIcon : public ImageButton {
public:
    static constexpr double SIZE = 96;

    FacebookIcon(double a_rightOffset, double a_bottomOffset, double a_delay);

    /// Where the icon's centre comes to rest.
    double targetX() const { return _targetX; }
    double targetY() const { return _targetY; }

    static constexpr double TWITCH_MIN_GAP = 2;
    static constexpr double TWITCH_MAX_GAP = 5;

    /// Twitches begun so far.
    int twitches() const { return _twitches; }

    void dispose() override;

private:
    static double nextTwitchDelay();
    void scheduleTwitch();
    void twitch();
    static void onTap();

    double _targetX, _targetY;
    bool _started = false;
    int _twitches = 0;
};
