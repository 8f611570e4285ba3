/*
 * Flies a pooled bat along a random curve. start() puts the bat on the clock, which flaps its
 * wings, and tweens t from 0 to 1; each setT() moves and turns the picture, and landed() takes it
 * off the clock and makes it ready again. The frames are loaded once and shared by the bats until
 * cleanTextures().
 */
#include "Bat.h"

#include <cmath>

#include "Main.h"
#include "Pachinko.h"
#include "engine/assets/AssetManager.h"
#include "engine/runtime/Random.h"

std::shared_ptr<Bat> Bat::create() {
    if (_frames.empty() && Pachinko::assets) _frames = Pachinko::assets->getTextures("bat/bat");
    if (_frames.empty()) return nullptr;
    return std::make_shared<Bat>(_frames);
}

// Each bat flaps at its own rate, from 20 to 40 frames a second.
Bat::Bat(std::vector<engine::TexturePtr> a_frames)
    : engine::MovieClip(std::move(a_frames), static_cast<float>(20 + 20 * engine::randomUnit())) {
    setPivot(quadWidth() / 2, quadHeight() / 2);
    setLoop(true);
    // Out of step with the other bats from the first frame on.
    advanceTime(2 * engine::randomUnit());
    setVisible(false);
    setTouchable(false);
}

void Bat::start(engine::Point startPoint) {
    if (!_ready) return;
    _ready = false;
    setVisible(true);
    setScale(static_cast<float>(0.6 + 0.3 * engine::randomUnit()));
    auto self = std::static_pointer_cast<Bat>(shared_from_this());
    auto& clock = *Main::juggler;
    _clockEntry = clock.add(std::weak_ptr<engine::Animatable>(self));

    auto r = [] { return static_cast<float>(engine::randomUnit()); };
    engine::Point a = startPoint;
    engine::Point b{startPoint.x, startPoint.y - 800};
    float cx = Pachinko::tableX + 170 + 730 * r();
    engine::Point c{cx, 800 * r()};
    engine::Point d;
    // Picks the edge to leave by: 4 is the left, 5 the right, 6 the bottom, and 0 to 3 the top,
    // making the top the likeliest.
    switch (static_cast<int>(engine::randomUnit() * 7)) {
    case 4: d = {Pachinko::tableX + 170, 800 * r()}; break;
    case 5: d = {Pachinko::tableX + 900, 800 * r()}; break;
    case 6: d = {Pachinko::tableX + 170 + 730 * r(), 800}; break;
    default: d = {Pachinko::tableX + 170 + 730 * r(), 0}; break;
    }
    _bs = BezierSegment(a, b, c, d);
    // With _lastPos at the start point, setT(0) sees no movement and skips the turn, instead of
    // taking a heading from the end of the previous flight.
    _lastPos = a;
    setT(0);

    std::weak_ptr<Bat> weak = self;
    clock.tween(self, 2 + 2 * engine::randomUnit(), {.transition = "linear"})
        .animate(&Bat::t, &Bat::setT, 1.0)
        .onComplete([weak] {
            if (auto bat = weak.lock()) bat->landed();
        });
}

// The heading comes from the move since the last call. Straight up gives atan2(-1, 0), or -90
// degrees; adding 90 leaves the picture unrotated, while flying right turns it by 90.
void Bat::setT(double a_value) {
    _t = a_value;
    engine::Point p = _bs.getValue(_t);
    setPosition(p.x, p.y);
    // The picture points up the screen; turn it to face where it is going.
    if (p.x != _lastPos.x || p.y != _lastPos.y)
        setRotation(static_cast<float>(std::atan2(p.y - _lastPos.y, p.x - _lastPos.x) + M_PI / 2));
    _lastPos = p;
}

void Bat::landed() {
    setVisible(false);
    setY(-1000);
    // Ends the flapping; start() adds a new entry for the next flight.
    if (_clockEntry) Main::juggler->removeByID(_clockEntry);
    _clockEntry = 0;
    _ready = true;
}
