/*
 * Runs an image button that waits below the design height, springs to its resting point when it
 * first reaches a stage, and then twitches at random intervals. The twitches form a chain:
 * scheduleTwitch() books a delayed call, twitch() animates the image and books the next one.
 * Everything runs on Main::juggler, so dispose() has to take it off there before the base class
 * cleans up.
 */
#include "Scenes/Menu/FacebookIcon.h"

#include "Globals.h"
#include "GoogleAnalytics.h"
#include "Main.h"
#include "engine/animation/Juggler.h"
#include "engine/runtime/Random.h"
#include "utils/Settings.h"
#include "utils/Web.h"

// The offsets count from the icon's edges, the targets from its centre: with offsets 40 and 30 the
// centre rests 48 + 40 = 88 left of the right border and 78 above the bottom.
FacebookIcon::FacebookIcon(double a_rightOffset, double a_bottomOffset, double a_delay)
    : ImageButton("facebook", &FacebookIcon::onTap), _targetX(Globals::rightBorder() - SIZE / 2 - a_rightOffset),
      _targetY(Globals::gameHeight - SIZE / 2 - a_bottomOffset) {
    // The picture is centred on the button; whatever its pixels, it shows 96 across.
    image->setWidth(SIZE);
    image->setHeight(SIZE);
    setPosition(static_cast<float>(_targetX), static_cast<float>(Globals::gameHeight + SIZE));
    // The entrance waits for the stage because a constructor cannot yet obtain a shared pointer to
    // its own object.
    addEventListener(engine::Event::ADDED_TO_STAGE, [this, a_delay](engine::Event&) {
        // Being added a second time must not start another entrance or a second chain of twitches.
        if (_started) return;
        _started = true;
        engine::TweenOptions drop;
        drop.transition = "easeOutElastic";
        drop.delay = a_delay;
        auto self = std::static_pointer_cast<FacebookIcon>(sharedFromThis());
        Main::juggler->tween(self, 2.0, std::move(drop)).moveTo(_targetX, _targetY);
        scheduleTwitch();
    });
}

double FacebookIcon::nextTwitchDelay() {
    // A random value of 0.5 gives 2 + 0.5 * 3 = 3.5 seconds.
    return TWITCH_MIN_GAP + engine::randomUnit() * (TWITCH_MAX_GAP - TWITCH_MIN_GAP);
}

void FacebookIcon::scheduleTwitch() {
    // A weak pointer, so that a waiting call does not keep the icon alive.
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    Main::juggler->delayCall(
        engine::ClockTarget(weak),
        [weak] {
            if (auto self = std::static_pointer_cast<FacebookIcon>(weak.lock())) self->twitch();
        },
        nextTwitchDelay());
}

void FacebookIcon::twitch() {
    if (isDisposed() || !image) return;
    // Rock, rock back, and settle: each step begins 0.1 s after the one before.
    struct Step {
        double angle, time;
    };
    // The steps start at 0, 0.1, 0.2, 0.3 and 0.4 s and the last ends at 0.45 s with the image
    // upright. That is well under the shortest gap of 2 s, so one twitch is over before the next
    // begins.
    static constexpr Step STEPS[] = {{0.5, 0.05}, {-0.5, 0.1}, {0.5, 0.1}, {-0.5, 0.1}, {0, 0.05}};
    double delay = 0;
    for (const Step& step : STEPS) {
        engine::TweenOptions options;
        options.delay = delay;
        Main::juggler->tween(image, step.time, std::move(options)).rotateTo(step.angle);
        delay += 0.1;
    }
    ++_twitches;
    scheduleTwitch();
}

void FacebookIcon::onTap() {
    GoogleAnalytics::trackEvent("FacebookButton", "menu");
    Web::getURL(Settings::get("facebookPage"));
}

void FacebookIcon::dispose() {
    Main::juggler->removeTweens(weak_from_this());
    Main::juggler->removeDelayedCalls(weak_from_this());
    // The twitch tweens target the image and not the button, so the removal above does not cover
    // them.
    if (image) { Main::juggler->removeTweens(image); }
    ImageButton::dispose();
}
