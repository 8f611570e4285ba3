#pragma once
// A heart that turns on its own: resting face-on, spinning for ever, or now and then turning once.
// Driven by the root clock, so it keeps turning while the shared clock is paused or purged.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/display/MovieClip.h"

class SpinningHeart : public engine::MovieClip {
public:
    static inline const std::string MODE_STATIC = "static";
    static inline const std::string MODE_SPINNING = "spinning";
    static inline const std::string MODE_INTERMITTENT = "intermittent";
    /// The frame on which a resting heart faces the viewer.
    static constexpr int STATIC_FRAME = 5;

    /// Frames: every "heart/heart…" texture of the shared store (read once). Throws
    /// std::invalid_argument when there are none.
    explicit SpinningHeart(const std::string& a_mode = MODE_STATIC, bool a_centerPivot = true);
    ~SpinningHeart() override;

    const std::string& mode() const { return _mode; }
    void setMode(const std::string& a_mode);
    void gotoRandomFrame();
    /// Stops it for good (off the root clock, no pending turn).
    void dispose() override;
    void advanceTime(double a_seconds) override;

    /// Forgets the shared frames (tests that swap the asset store; part of resetProcessState()).
    static void resetFrames();

private:
    void onClock(bool a_on);
    void scheduleTurn();
    void cancelTurn();

    // What the root clock holds (weakly): it exists from construction on, so a heart can go on the
    // clock in its constructor, and it dies with the heart.
    struct Driver : engine::Animatable {
        SpinningHeart* heart = nullptr;
        void advanceTime(double a_seconds) override { heart->advanceTime(a_seconds); }
    };
    std::shared_ptr<Driver> _driver;
    std::string _mode;
    engine::Juggler::Id _pendingTurn = -1;
};
