/*
 * Plays the heart animation in one of three modes, using the root clock both for frame steps and
 * for the delay between turns. setMode decides whether the heart rests, spins or waits. In
 * intermittent mode a delayed call starts a turn, and advanceTime ends it when the resting frame
 * comes round and books the next. The clock reaches the heart through its Driver, which is on the
 * clock only while the heart should move.
 */
#include "SpinningHeart.h"

#include <stdexcept>

#include "Globals.h"
#include "engine/assets/AssetManager.h"
#include "engine/runtime/Random.h"

namespace {
std::vector<engine::TexturePtr>& sharedFrames() {
    static std::vector<engine::TexturePtr> frames;
    return frames;
}

const std::vector<engine::TexturePtr>& heartFrames() {
    auto& frames = sharedFrames();
    // An empty result is not kept as final: the next heart asks the store again.
    if (frames.empty() && Globals::assets) frames = Globals::assets->getTextures("heart/heart");
    if (frames.empty()) throw std::invalid_argument("SpinningHeart: no \"heart/heart\" textures in the shared assets");
    return frames;
}
} // namespace

void SpinningHeart::resetFrames() { sharedFrames().clear(); }

// The Driver must exist before setMode, which may put it on the clock. The heart itself could not
// go there yet, as no shared_ptr owns it during construction.
SpinningHeart::SpinningHeart(const std::string& a_mode, bool a_centerPivot)
    : engine::MovieClip(heartFrames(), 35), _driver(std::make_shared<Driver>()) {
    _driver->heart = this;
    setTouchable(false);
    if (a_centerPivot) setPivot(texture()->width() / 2, texture()->height() / 2);
    setMode(a_mode);
}

SpinningHeart::~SpinningHeart() {
    cancelTurn();
    engine::rootClock().remove(_driver.get());
}

void SpinningHeart::onClock(bool a_on) {
    engine::RootClock& clock = engine::rootClock();
    if (a_on) {
        // Adding the Driver twice would advance the heart twice per tick.
        if (!clock.contains(_driver.get())) clock.add(std::weak_ptr<engine::Animatable>(_driver));
    } else {
        clock.remove(_driver.get());
    }
}

void SpinningHeart::cancelTurn() {
    // The value -1 marks that no turn is pending.
    if (_pendingTurn != -1) engine::rootClock().removeByID(_pendingTurn);
    _pendingTurn = -1;
}

void SpinningHeart::scheduleTurn() {
    cancelTurn();
    // Holding the Driver weakly lets the call find out that the heart has gone; a captured heart
    // pointer could not tell.
    std::weak_ptr<Driver> weak = _driver;
    _pendingTurn = engine::rootClock().delayCall(
        [weak] {
            auto d = weak.lock();
            if (!d) return;
            SpinningHeart* h = d->heart;
            if (h->_mode != MODE_INTERMITTENT) return;
            h->_pendingTurn = -1;
            // Starting one past the resting frame makes the heart go all the way round before
            // advanceTime can stop it: with 12 frames it runs from 6 through 11 and 0 to 5.
            h->setCurrentFrame((STATIC_FRAME + 1) % h->numFrames());
            h->play();
            h->onClock(true);
        },
        1 + 3 * engine::randomUnit());
}

void SpinningHeart::setMode(const std::string& a_mode) {
    // A string that matches no mode is stored, but playback and clock stay as they were.
    _mode = a_mode;
    if (a_mode == MODE_STATIC) {
        cancelTurn();
        onClock(false);
        pause();
        setCurrentFrame(STATIC_FRAME % numFrames());
    } else if (a_mode == MODE_SPINNING) {
        cancelTurn();
        setLoop(true);
        play();
        onClock(true);
    } else if (a_mode == MODE_INTERMITTENT) {
        onClock(false);
        pause();
        setCurrentFrame(STATIC_FRAME % numFrames());
        scheduleTurn();
    }
}

void SpinningHeart::gotoRandomFrame() { setCurrentFrame(engine::randomInt(numFrames())); }

void SpinningHeart::advanceTime(double a_seconds) {
    const int before = currentFrame();
    engine::MovieClip::advanceTime(a_seconds);
    if (_mode == MODE_INTERMITTENT && isPlaying() && before != STATIC_FRAME && currentFrame() == STATIC_FRAME) {
        // For an even random value from 0 to 1, about 70% of arrivals stop here; the rest go
        // straight into another turn.
        if (engine::randomUnit() > 0.3) {
            pause();
            onClock(false);
            scheduleTurn();
        }
    }
}

void SpinningHeart::dispose() {
    cancelTurn();
    onClock(false);
    engine::MovieClip::dispose();
}
