/*
 * Builds a stack of pictures in the constructor and leaves them idle until the cauldron gets a
 * parent. The ADDED event then leads to begin(), which puts the fade beside the cauldron and books
 * the rest on the shared clock: shaking from 1.5 s, release() at 2.5 s, the slide at 3.2 s and
 * finish() at DURATION. A nonzero _shakeId means that the shake is running; stopShaking() and
 * dispose() set it back to 0.
 */
#include "Cauldron.h"
#include "ScreenArea.h"

#include "DisplayHelper.h"
#include "Globals.h"
#include "Main.h"
#include "TextfieldWithFilters.h"
#include "engine/assets/AssetManager.h"
#include "engine/runtime/Random.h"
#include "sound/SoundController.h"
#include "utils/Translations.h"

namespace {

// Steps the shake every frame of the shared clock without keeping the cauldron alive.
class ShakeTicker : public engine::Animatable {
public:
    explicit ShakeTicker(std::weak_ptr<engine::DisplayObject> a_cauldron) : cauldron(std::move(a_cauldron)) {}
    void advanceTime(double) override {
        // The cast holds because begin() is the one place that makes a ticker, and it passes its
        // own cauldron.
        if (auto c = cauldron.lock()) static_cast<Cauldron*>(c.get())->shakeStep();
    }
    std::weak_ptr<engine::DisplayObject> cauldron;
};

float randomOffset() { return static_cast<float>(engine::randomUnit() * 6 - 3); }

} // namespace

Cauldron::Cauldron(std::function<void()> a_callback) : _callback(std::move(a_callback)) {
    available = false;
    // When Globals::assets is set, the pictures below come from it; the former store returns when
    // the constructor ends.
    DisplayHelper::SharedStoreScope shared;

    _back = DisplayHelper::createCenterAddImage("cauldron_back", *this);
    // A 600 by 450 picture gives 0.75 and so ends up 300 by 225.
    const float backRatio = _back->quadHeight() / _back->quadWidth();
    _back->setWidth(300);
    _back->setHeight(300 * backRatio);

    const float h = static_cast<float>(Globals::gameHeight);
    _beam = std::make_shared<HintBar>(Globals::gameHeight);
    _beam->setPivot(HintBar::barWidth / 2, h);
    _beam->setScale(0.5f);
    _beam->setY(-40);
    _beam->setAlpha(0);
    _beam->setTouchable(false);
    // Placed below the beam for now, so none of it shows until the cauldron lets it out.
    _beamMask = std::make_shared<engine::Quad>(HintBar::barWidth + 100, h);
    _beamMask->setPosition(-50, h);
    _beam->setMask(_beamMask);
    // Added between the two pictures, so the light rises in front of the back one and behind the
    // front one.
    addChild(_beam);

    _cauldron = DisplayHelper::createCenterAddImage("cauldron", *this);
    const float ratio = _cauldron->quadHeight() / _cauldron->quadWidth();
    _cauldron->setWidth(300);
    _cauldron->setHeight(300 * ratio);

    auto caption = std::make_shared<TextfieldWithFilters>(10, 10, Translations::string("cauldron"), "", 90, 2);
    caption->setLeading(-20);
    caption->setAutoSize(engine::AutoSize::Both);
    caption->setPivot(caption->fieldWidth() / 2, caption->fieldHeight() / 2);
    caption->setY(220);
    caption->setScale(0);
    caption->setTouchable(false);
    addChild(caption);
    _caption = caption;

    setTouchable(false);
    addEventListener(engine::Event::ADDED, [this](engine::Event& e) {
        if (e.target() == this) begin();
    });
}

Cauldron::~Cauldron() {
    if (_shakeId) Main::juggler->removeByID(_shakeId);
}

void Cauldron::begin() {
    // The fade needs a parent to go into, and a cauldron that is added a second time must not
    // start again.
    if (_started || !parent()) return;
    _started = true;
    auto& clock = (*Main::juggler);
    auto self = std::static_pointer_cast<Cauldron>(sharedFromThis());
    const float x0 = static_cast<float>(Globals::leftBorder());

    _fade = std::make_shared<engine::Quad>(static_cast<float>(Globals::gameWidth),
                                           static_cast<float>(Globals::gameHeight), 0x004646);
    _fade->setX(x0);
    _fade->setAlpha(0);
    // Taking the cauldron's own index puts the fade directly behind it, above the siblings that
    // came before.
    parent()->addChildAt(_fade, parent()->getChildIndex(this));
    ScreenArea::cover(_fade);
    clock.tween(_fade, 2.0).fadeTo(0.4);

    setPosition(x0 + Globals::gameWidth / 2.0f, Globals::gameHeight + height());
    clock.tween(self, 1.0, {.transition = engine::Transition::EaseOutBack})
        .animate(&DisplayObject::y, &DisplayObject::setY, 350.0);

    clock.tween(_caption, 0.3, {.transition = engine::Transition::EaseOut, .delay = 0.5}).scaleTo(1);
    // The caption stands at full size from 0.8 s to 2.3 s and is gone at 2.6 s.
    clock.tween(_caption, 0.3, {.delay = 2.3}).scaleTo(0);

    clock.delayCall(
        self, [this] { _shakeId = Main::juggler->addOwned(std::make_shared<ShakeTicker>(sharedFromThis())); }, 1.5);
    clock.delayCall(
        self, [this] { release(); }, 2.5);
    clock.delayCall(
        self,
        [this] {
            auto me = sharedFromThis();
            // Starts at 3.2 s and takes 0.8 s, so it ends just as finish() is due at 4.0 s; change
            // these times together with DURATION.
            Main::juggler->tween(me, 0.8, {.transition = engine::Transition::EaseInBack})
                .animate(&DisplayObject::x, &DisplayObject::setX, Globals::leftBorder() - width());
        },
        3.2);
    clock.delayCall(
        self, [this] { finish(); }, DURATION);
}

void Cauldron::shakeStep() {
    if (!_shakeId) return;
    _back->setPosition(randomOffset(), randomOffset());
    _cauldron->setPosition(randomOffset(), randomOffset());
}

void Cauldron::stopShaking() {
    if (_shakeId) Main::juggler->removeByID(_shakeId);
    _shakeId = 0;
    // Without this the pictures would keep the last random offset.
    _back->setPosition(0, 0);
    _cauldron->setPosition(0, 0);
}

void Cauldron::release() {
    stopShaking();
    SoundController::getInstance().playSound("snd_magic2", 1, 2);
    auto& clock = (*Main::juggler);
    if (_fade) {
        clock.tween(_fade, 0.1).fadeTo(0);
        auto fade = _fade;
        clock.delayCall(
            fade, [fade] { fade->removeFromParent(true); }, 0.8);
    }
    _beamMask->setY(0);
    _beam->setAlpha(0);
    clock.tween(_beam, 0.3).fadeTo(1);
}

void Cauldron::finish() {
    if (_finished) return;
    _finished = true;
    // Keeps the cauldron alive after its parent lets go of it, until this method has ended.
    auto self = sharedFromThis();
    auto callback = std::move(_callback);
    _callback = nullptr;
    // The fade is a child of the parent, not of the cauldron, so it has to be taken out
    // separately.
    if (_fade) _fade->removeFromParent(true);
    removeFromParent(true);
    if (callback) callback();
}

void Cauldron::dispose() {
    if (_shakeId) Main::juggler->removeByID(_shakeId);
    _shakeId = 0;
    engine::Sprite::dispose();
}
