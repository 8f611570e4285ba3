#pragma once
// The screen shake: while it runs, the root of the display tree jumps to a random offset of up to half
// the amplitude each frame; when it ends — or the shared clock it runs on is purged by a scene switch —
// the root is back at (0, 0). One shared shake, advanced by the shared tween clock.
#include "engine/animation/Animatable.h"

class Shake : public engine::Animatable {
public:
    /// Shakes for `a_seconds`; a call during a shake replaces its time and amplitude.
    static void start(double a_seconds, double a_amplitude = 8);
    /// Ends the shake at once and puts the root back at (0, 0).
    static void stop();
    static bool isShaking();
    /// Seconds left.
    static double remaining();

    void advanceTime(double a_seconds) override;

    static Shake& instance();

private:
    double _time = 0;
    double _amplitude = 8;
    double _halfAmplitude = 4;
};
