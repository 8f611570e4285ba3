/*
 * Plays a timed swipe lesson over the carousel. The constructor queues showFinger() at 1 s and
 * sweep() at 2 s on the shared clock, and sweep() queues finish() for when its last movement is
 * over. Each delayed call looks the demo up through the screen, so it does nothing once the screen
 * has gone or holds no demo. The strip moves because the screen's own roundSpritesPos is tweened,
 * with the finger on matching times.
 */
#include "DragDemo.h"

#include "DisplayHelper.h"
#include "Globals.h"
#include "Main.h"
#include "Scenes/RoundSelectScreen.h"
#include "engine/core/Log.h"
#include "utils/Translations.h"

DragDemo::DragDemo(const std::shared_ptr<RoundSelectScreen>& a_screen) : _screen(a_screen) {
    setName("dragDemo");
    setTouchable(false);
    // The demo is not yet held by anyone here, so the calls find it through the screen.
    engine::Juggler& clock = *Main::juggler;
    // Captured weakly, so a waiting call does not keep the screen alive.
    std::weak_ptr<RoundSelectScreen> screen = a_screen;
    clock.delayCall(
        [screen] {
            if (auto s = screen.lock(); s && s->dragDemo()) s->dragDemo()->showFinger();
        },
        1.0);
    clock.delayCall(
        [screen] {
            if (auto s = screen.lock(); s && s->dragDemo()) s->dragDemo()->sweep();
        },
        2.0);
}

// sweep() starts at 2.0, its movements take 4 × 1.02 + 0.2 = 4.28, and finish() waits 1.0 more:
// 7.28 s. A delay changed in those methods must be changed here too.
double DragDemo::totalTime() { return 2.0 + SWEEP + 0.1 + 2 * SWEEP + 0.1 + SWEEP + 1.0; }

void DragDemo::showFinger() {
    const float centre = float(Globals::gameWidth) / 2;
    // A missing texture throws; the lesson then goes on with the text alone and `_finger` stays
    // null, hence the checks in sweep() and finish().
    try {
        _finger = DisplayHelper::createCenterAddImage("finger", *this, int(centre), 900, 1.2, 1.2);
        // The call above takes whole pixels; this restores the half, as in 640.5 for a width of
        // 1281.
        _finger->setX(centre);
        Main::juggler->tween(_finger, 0.18, {.transition = "easeOut"})
            .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, 660);
    } catch (const std::exception& e) { engine::log(std::string("DragDemo - ") + e.what()); }
    _text = std::make_shared<TextfieldWithFilters>(450, 80, Translations::string("tutorial_drag"), "OpenSans", 50, 4);
    _text->setAutoScale(true);
    _text->setPivot(225, 40);
    _text->setPosition(centre, 750);
    _text->setTouchable(false);
    addChild(_text);
}

void DragDemo::sweep() {
    auto screen = _screen.lock();
    if (!screen) return;
    engine::Juggler& clock = *Main::juggler;
    // Read once, so all three targets are relative to the resting place: from 0 the strip goes to
    // -400, to 400 and back to 0.
    const double p = screen->roundSpritesPos();
    const double centre = Globals::gameWidth / 2.0;
    const double d = SWEEP;
    const auto pos = &RoundSelectScreen::roundSpritesPos;
    const auto setPos = &RoundSelectScreen::setRoundSpritesPos;

    clock.tween(screen, d, {.transition = "easeInOut"}).animate(pos, setPos, p - 400);
    // Covers 800 in twice the time the first sweep takes for 400, after a pause of 0.1 s.
    clock.tween(screen, 2 * d, {.transition = "easeInOut", .delay = d + 0.1}).animate(pos, setPos, p + 400);
    clock.tween(screen, d, {.transition = "easeInOut", .delay = 3 * d + 0.2}).animate(pos, setPos, p);
    if (_finger) {
        const auto fx = &engine::DisplayObject::x;
        const auto setFx = &engine::DisplayObject::setX;
        clock.tween(_finger, d, {.transition = "easeInOut"}).animate(fx, setFx, centre - 300);
        clock.tween(_finger, 2 * d, {.transition = "easeInOut", .delay = d + 0.1}).animate(fx, setFx, centre + 300);
        clock.tween(_finger, d, {.transition = "easeInOut", .delay = 3 * d + 0.2}).animate(fx, setFx, centre);
    }
    std::weak_ptr<RoundSelectScreen> weak = screen;
    clock.delayCall(
        [weak] {
            if (auto s = weak.lock(); s && s->dragDemo()) s->dragDemo()->finish();
        },
        4 * d + 0.2);
}

void DragDemo::finish() {
    engine::Juggler& clock = *Main::juggler;
    if (_finger)
        clock.tween(_finger, 0.18, {.transition = "easeIn"})
            .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, 900);
    if (_text) clock.tween(_text, 0.3).fadeTo(0);
    std::weak_ptr<RoundSelectScreen> weak = _screen;
    clock.delayCall(
        [weak] {
            if (auto s = weak.lock()) s->dragDemoEnded();
        },
        1.0);
}
