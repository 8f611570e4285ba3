#include "SpinningCoin.h"

#include <stdexcept>

#include "DisplayHelper.h"
#include "Globals.h"
#include "engine/assets/AssetManager.h"
#include "engine/runtime/Random.h"

namespace {
std::vector<engine::TexturePtr> s_frames;
const engine::AssetManager* s_framesFrom = nullptr;
} // namespace

const std::vector<engine::TexturePtr>& SpinningCoin::frames() {
    const engine::AssetManager* store = Globals::assets ? Globals::assets.get() : DisplayHelper::assetManager.get();
    if (store != s_framesFrom || s_frames.empty()) {
        s_frames = store ? store->getTextures("coin/coin") : std::vector<engine::TexturePtr>{};
        s_framesFrom = store;
        if (s_frames.empty()) {
            s_framesFrom = nullptr;
            throw std::invalid_argument("Texture cannot be null: no \"coin/coin\" frames in the shared asset store");
        }
    }
    return s_frames;
}

void SpinningCoin::resetFrames() {
    s_frames.clear();
    s_framesFrom = nullptr;
}

SpinningCoin::SpinningCoin(const std::string& a_mode, bool a_centerPivot) : engine::MovieClip(frames(), FPS) {
    setTouchable(false);
    if (a_centerPivot) setPivot(quadWidth() / 2, quadHeight() / 2);
    // The clock only holds the coin weakly; it joins the clock once something holds it.
    addEventListener(engine::Event::ADDED, [this](engine::Event& e) {
        if (e.target() == this) attachToClock();
    });
    setMode(a_mode);
}

SpinningCoin::~SpinningCoin() {
    cancelTurn();
    if (_clockEntry) engine::rootClock().removeByID(_clockEntry);
}

void SpinningCoin::attachToClock() {
    if (_clockEntry && engine::rootClock().containsByID(_clockEntry)) return;
    auto self = std::static_pointer_cast<engine::Animatable>(std::static_pointer_cast<SpinningCoin>(sharedFromThis()));
    _clockEntry = engine::rootClock().add(std::weak_ptr<engine::Animatable>(self));
}

void SpinningCoin::setMode(const std::string& a_mode) {
    _mode = a_mode;
    cancelTurn();
    if (a_mode == MODE_SPINNING) {
        play();
    } else {
        // Static and intermittent both rest on the coin's face first; anything else rests too.
        pause();
        setCurrentFrame(STATIC_FRAME % numFrames());
        if (a_mode == MODE_INTERMITTENT) scheduleTurn();
    }
}

void SpinningCoin::gotoRandomFrame() { setCurrentFrame(engine::randomInt(numFrames())); }

void SpinningCoin::scheduleTurn() {
    const double delay = 1.0 + 3.0 * engine::randomUnit();
    // The coin cancels its pending turn when it changes mode, is disposed or destroyed, so the call
    // never outlives it.
    _pendingTurn = engine::rootClock().delayCall(
        [this] {
            _pendingTurn = 0;
            setCurrentFrame((STATIC_FRAME + 1) % numFrames());
            play();
        },
        delay);
}

void SpinningCoin::cancelTurn() {
    if (_pendingTurn) engine::rootClock().removeByID(_pendingTurn);
    _pendingTurn = 0;
}

void SpinningCoin::advanceTime(double seconds) {
    const int before = currentFrame();
    engine::MovieClip::advanceTime(seconds);
    // An intermittent coin may come to rest each time its face comes round.
    if (_mode == MODE_INTERMITTENT && isPlaying() && currentFrame() != before && currentFrame() == STATIC_FRAME) {
        if (engine::randomUnit() > 0.3) {
            pause();
            scheduleTurn();
        }
    }
}

void SpinningCoin::dispose() {
    cancelTurn();
    if (_clockEntry) engine::rootClock().removeByID(_clockEntry);
    _clockEntry = 0;
    engine::MovieClip::dispose();
}
