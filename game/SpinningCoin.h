#pragma once
// The animated coin: resting on its face, turning for ever, or turning now and then. It runs on the
// root clock, so coins keep turning while a level is paused and across scene changes. Never touchable.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/display/MovieClip.h"

class SpinningCoin : public engine::MovieClip {
public:
    static inline const std::string MODE_STATIC = "static";
    static inline const std::string MODE_SPINNING = "spinning";
    static inline const std::string MODE_INTERMITTENT = "intermittent";
    /// The frame shown while the coin rests (0-based).
    static constexpr int STATIC_FRAME = 5;
    static constexpr float FPS = 35;

    explicit SpinningCoin(const std::string& a_mode = MODE_STATIC, bool a_centerPivot = true);
    ~SpinningCoin() override;

    const std::string& mode() const { return _mode; }
    void setMode(const std::string& a_mode);
    /// Jumps to a frame chosen uniformly.
    void gotoRandomFrame();

    void advanceTime(double seconds) override;
    /// Takes the coin off the root clock (and drops a pending turn).
    void dispose() override;

    /// The coin's frames ("coin/coin…" of the shared store, in name order), fetched once.
    static const std::vector<engine::TexturePtr>& frames();
    /// Forgets the fetched frames (tests with another store).
    static void resetFrames();

private:
    void attachToClock();
    void scheduleTurn();
    void cancelTurn();

    std::string _mode;
    engine::Juggler::Id _clockEntry = 0;
    engine::Juggler::Id _pendingTurn = 0;
};

using SpinningCoinPtr = std::shared_ptr<SpinningCoin>;
