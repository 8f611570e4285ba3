/*
 * Plays one of three title sequences over a level: the opening, the win or the loss. Each places
 * its texts out of sight or off the screen's resting layout, schedules their movements on the
 * shared clock and announces itself as an event. All three end in finish(), which removes the
 * titles and calls the constructor's callback. That callback is given away there, so an object
 * serves for one sequence. A shared pointer must hold the object before a sequence starts, because
 * the delayed calls use sharedFromThis().
 */
#include "GameTitles.h"

#include <string>

#include "Globals.h"
#include "Main.h"
#include "StarParticlePool.h"
#include "engine/core/EventStream.h"
#include "sound/SoundController.h"
#include "utils/Translations.h"

namespace {

// How far to the side the opening's title and number start, and how far they leave again.
constexpr float SLIDE = 600;
// Stars in one burst.
constexpr int BURST = 10;

engine::TweenOptions eased(engine::Transition a_transition, double a_delay = 0) {
    engine::TweenOptions options;
    options.transition = a_transition;
    options.delay = a_delay;
    return options;
}

/// The end titles stand over the time bar's middle, or the screen's middle without a timer.
float endTitlesX(const TimePtr& a_timer) {
    return a_timer ? a_timer->x() + a_timer->width() / 2 : Globals::gameWidth / 2.0f;
}

} // namespace

GameTitles::GameTitles(std::function<void()> a_callback) : _callback(std::move(a_callback)) {
    setName("titles");
    setTouchable(false);
}

// Each mode that is on counts as 1, so two modes add two MODE_STEPs, the same step normalStart()
// adds per label.
double GameTitles::openingDuration(bool a_blackAndWhite, bool a_mirrored, bool a_timed) {
    return OPENING_BASE + MODE_STEP * (int(a_blackAndWhite) + int(a_mirrored) + int(a_timed));
}

std::shared_ptr<TextfieldWithFilters> GameTitles::makeText(const std::string& a_text, double a_size, int a_look) {
    auto text = std::make_shared<TextfieldWithFilters>(10, 10, a_text, "", a_size, a_look);
    // The field grows to fit its text, so the 10 by 10 given above is only a starting size.
    text->setAutoSize(engine::AutoSize::Both);
    text->setTouchable(false);
    return text;
}

std::shared_ptr<TextfieldWithFilters> GameTitles::makeCentredText(const std::string& a_text, double a_size,
                                                                  int a_look) {
    auto text = makeText(a_text, a_size, a_look);
    text->setHAlign(engine::HAlign::Center);
    // Measured from the fitted text; a text changed later would need its pivot set again to stay
    // centred.
    text->setPivot(text->fieldWidth() / 2, text->fieldHeight() / 2);
    return text;
}

void GameTitles::growEndTitle(const char* a_key, float a_x, double a_delay) {
    _title = makeCentredText(Translations::string(a_key), 140, 1);
    _title->setPosition(a_x, 200);
    // Unseen at scale 0 until the delay has passed, then it grows from its centre.
    _title->setScale(0);
    addChild(_title);
    Main::juggler->tween(_title, 0.5, eased(engine::Transition::EaseIn, a_delay)).scaleTo(1);
}

void GameTitles::burst(float a_x, float a_y, double a_multiplier) {
    // Behind the texts, so the stars seem to spring from under them.
    for (int i = 0; i < BURST; ++i) addChildAt(StarParticlePool::getParticle(a_x, a_y, a_multiplier, a_multiplier), 0);
}

// Runs a call later on the shared clock. It cannot be used from the constructor, where no shared
// pointer holds the object yet.
void GameTitles::after(double a_delay, std::function<void()> a_call) {
    // Nothing pending runs once the titles have been disposed with the level.
    Main::juggler->delayCall(
        sharedFromThis(),
        [this, call = std::move(a_call)] {
            if (!isDisposed()) call();
        },
        a_delay);
}

// Keeps the name so that finish() can report the same sequence. The label count is taken now, so
// normalStart() must call this after making its mode labels.
void GameTitles::announce(const char* a_sequence) {
    _sequence = a_sequence;
    engine::emitEvent({{"ev", "titles"}, {"sequence", _sequence}, {"labels", _labels.size()}});
}

void GameTitles::finish() {
    // Titles torn down with the level before their end stay silent.
    if (_finished || isDisposed()) return;
    // Set before the event and the callback, so a second call on the way returns at once.
    _finished = true;
    engine::emitEvent({{"ev", "titles_end"}, {"sequence", _sequence}});
    // Removal from the parent may drop the last other reference; this one keeps the object alive
    // to the end of the method.
    auto keep = sharedFromThis();
    auto callback = std::move(_callback);
    // The callback is moved to a local and called last, when the titles are already off the
    // display tree.
    _callback = nullptr;
    removeFromParent(true);
    if (callback) callback();
}

void GameTitles::normalStart(float a_centreX, int a_differences, bool a_blackAndWhite, bool a_mirrored, bool a_timed) {
    auto& clock = *Main::juggler;
    float y = 100;

    _title = makeText(Translations::string("brindlewicks"), 110, 1);
    _title->setHAlign(engine::HAlign::Left);
    const float titleX = a_centreX - 100;
    _title->setPosition(titleX + SLIDE, y);
    addChild(_title);

    _number = makeText(std::to_string(a_differences), 310, 3);
    _number->setHAlign(engine::HAlign::Right);
    // The number's right edge ends 15 left of the title. With a centre of 640 and a number 200
    // wide, the title rests at 540 and the number at 325, ending at 525.
    const float numberX = titleX - 15 - _number->fieldWidth();
    _number->setPosition(numberX - SLIDE, y);
    addChild(_number);

    // The first mode label goes below the title; each further one moves down by the height of the
    // label before it.
    y += _title->fieldHeight() + 100;
    // Start time of the next label. Each mode adds MODE_STEP, which also puts off the end of the
    // whole sequence.
    double d = 0.2;

    const std::pair<bool, const char*> modes[] = {
        {a_blackAndWhite, "mode_blackandwhite"}, {a_mirrored, "mode_mirror"}, {a_timed, "mode_time"}};
    for (const auto& [on, key] : modes) {
        if (!on) continue;
        auto label = makeCentredText(Translations::string(key), 45, 2);
        label->setScale(1.5f);
        label->setPosition(a_centreX, y + 300);
        label->setAlpha(0);
        addChild(label);
        clock.tween(label, 0.3, eased(engine::Transition::Linear, d))
            .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, y)
            .fadeTo(1);
        // A flip over its horizontal middle once it has arrived.
        engine::TweenOptions flip;
        flip.delay = d + 0.3;
        // Two runs of 0.15 s with reverse: the label turns over to -1 and comes back to its 1.5.
        flip.repeatCount = 2;
        flip.reverse = true;
        clock.tween(label, 0.15, flip).animate(&engine::DisplayObject::scaleY, &engine::DisplayObject::setScaleY, -1.0);
        y += label->fieldHeight() * label->scaleY();
        d += MODE_STEP;
        _labels.push_back(label);
    }

    // The stars spring from the number's resting right edge at half its height, not from where it
    // is while sliding.
    const float burstX = numberX + _number->fieldWidth();
    const float burstY = 100 + _number->fieldHeight() / 2;
    after(0.3, [this, burstX, burstY] { burst(burstX, burstY, 1.5); });

    clock.tween(_title, 1.0, eased(engine::Transition::EaseOutBounce))
        .animate(&engine::DisplayObject::x, &engine::DisplayObject::setX, titleX);
    clock.tween(_number, 1.0, eased(engine::Transition::EaseOutBounce))
        .animate(&engine::DisplayObject::x, &engine::DisplayObject::setX, numberX);

    // The texts start to leave at 2.5 s, well after the 1 s entrance, and are gone at 3.0 s.
    clock.tween(_title, 0.5, eased(engine::Transition::EaseIn, 2.5))
        .animate(&engine::DisplayObject::x, &engine::DisplayObject::setX, titleX + SLIDE)
        .fadeTo(0);
    clock.tween(_number, 0.5, eased(engine::Transition::EaseIn, 2.5))
        .animate(&engine::DisplayObject::x, &engine::DisplayObject::setX, numberX - SLIDE)
        .fadeTo(0);
    for (const auto& label : _labels) clock.tween(label, 0.5, eased(engine::Transition::EaseIn, 2.5)).fadeTo(0);

    SoundController::getInstance().playSound("snd_magic", 1, 2);
    // By now `d` is 0.2 plus one MODE_STEP per mode, so with no mode the end comes at 3.2 s, after
    // the texts have faded.
    after(d + 3, [this] { finish(); });
    announce("opening");
}

// With no delay the title grows from 0 to 0.5 s, the counter rises from 1 to 2 s and the bonus is
// paid from 2 s on. The way out is scheduled only once the payment reports back, so the total
// length depends on the timer.
void GameTitles::win(double a_delay, const TimePtr& a_timer) {
    auto& clock = *Main::juggler;
    const float x = endTitlesX(a_timer);
    growEndTitle("levelcomplete", x, a_delay);

    // The player's coins before the bonus, rising from below the screen.
    _counter = std::make_shared<CoinDisplay>(75, true);
    const engine::Rectangle own = _counter->getBounds(_counter.get());
    // The drawn area need not begin at 0, so its offset is added: bounds from -10 with a width of
    // 200 put the pivot at 90.
    _counter->setPivot(own.x + own.width / 2, own.y + own.height / 2);
    _counter->setPosition(x, 1000);
    addChild(_counter);
    clock.tween(_counter, 1.0, eased(engine::Transition::EaseOutBounce, a_delay + 1))
        .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, 400);

    after(1.5, [this, x] { burst(x, 200, 1); });

    std::weak_ptr<GameTitles> weak = std::static_pointer_cast<GameTitles>(sharedFromThis());
    after(a_delay + 2, [this, weak, a_timer] {
        // Holds the titles weakly, as the timer may report after the level has taken them down.
        auto onPaid = [weak] {
            auto self = weak.lock();
            if (!self || self->_finished) return;
            auto& c = *Main::juggler;
            c.tween(self->_title, 0.5, eased(engine::Transition::EaseIn, 1.0))
                .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, -200)
                .fadeTo(0);
            // Starts 0.2 s after the title leaves, so it ends last and carries the call to
            // finish(), 1.7 s after payment.
            c.tween(self->_counter, 0.5, eased(engine::Transition::EaseIn, 1.2))
                .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, 700)
                .fadeTo(0)
                .onComplete([weak] {
                    if (auto s = weak.lock()) s->finish();
                });
        };
        // Without a timer there is no bonus to move, and the titles leave straight away.
        if (a_timer)
            a_timer->transferBonus(_counter, onPaid);
        else
            onPaid();
    });

    auto& sound = SoundController::getInstance();
    sound.stopSound("music", 1000);
    sound.playSound("snd_victory");
    announce("win");
}

// Unlike win() it waits for nothing, so its whole course is fixed here: with no delay the second
// line lands at 2 s, both texts leave at 4 s and finish() runs at 4.5 s.
void GameTitles::lose(double a_delay, const TimePtr& a_timer) {
    auto& clock = *Main::juggler;
    const float x = endTitlesX(a_timer);
    growEndTitle("gameover", x, a_delay);

    _second = makeCentredText(Translations::string("tryagain"), 100, 2);
    _second->setPosition(x, 1000);
    addChild(_second);
    clock.tween(_second, 1.0, eased(engine::Transition::EaseOutBounce, a_delay + 1))
        .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, 400);

    after(1.5, [this, x] { burst(x, 200, 1); });

    clock.tween(_title, 0.5, eased(engine::Transition::EaseIn, a_delay + 4))
        .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, -200)
        .fadeTo(0);
    std::weak_ptr<GameTitles> weak = std::static_pointer_cast<GameTitles>(sharedFromThis());
    // Title and second line leave together; only this tween reports the end.
    clock.tween(_second, 0.5, eased(engine::Transition::EaseIn, a_delay + 4))
        .animate(&engine::DisplayObject::y, &engine::DisplayObject::setY, 700)
        .fadeTo(0)
        .onComplete([weak] {
            if (auto s = weak.lock()) s->finish();
        });

    SoundController::getInstance().stopSound("music", 1000);
    // Goes through after(), so the sound is not played if the titles are disposed within that
    // second.
    after(1, [] { SoundController::getInstance().playSound("snd_gameover"); });
    announce("lose");
}
