/*
 * Assembles the icon from centred pictures around its own origin and runs its two animated
 * moments, being finished and being tapped. A picture that fails to load comes back null from
 * addCentred, so its users check before touching it. A tap passes from onTouch, which filters it,
 * to tapped, which starts the animations and queues the callback. All of this timing runs on
 * Main::juggler, so a scene switch, which purges that clock, also drops a callback still waiting.
 */
#include "LevelIcon.h"

#include <cmath>
#include <string>

#include "DisplayHelper.h"
#include "Globals.h"
#include "Main.h"
#include "Shake.h"
#include "StarParticle.h"
#include "StarParticlePool.h"
#include "engine/core/Log.h"
#include "engine/events/TouchEvent.h"
#include "sound/SoundController.h"

namespace {

// A picture that the package should always have; a broken package costs the picture, not the game.
engine::ImagePtr addCentred(const std::string& a_texture, engine::DisplayObjectContainer& a_parent, double a_x = 0,
                            double a_y = 0, double a_scale = 1) {
    try {
        auto image = DisplayHelper::createCenterAddImage(a_texture, a_parent, 0, 0, a_scale, a_scale);
        image->setPosition(float(a_x), float(a_y));
        return image;
    } catch (const std::exception& e) {
        engine::log(std::string("LevelIcon - ") + e.what());
        return nullptr;
    }
}

void burstStars(engine::DisplayObjectContainer& a_parent, double a_x, double a_y, int a_count) {
    // The first failure ends the burst, so a broken picture is logged once and not once per star.
    for (int i = 0; i < a_count; ++i) {
        try {
            a_parent.addChild(StarParticlePool::getParticle(a_x, a_y));
        } catch (const std::exception& e) {
            engine::log(std::string("LevelIcon - ") + e.what());
            return;
        }
    }
}

} // namespace

LevelIcon::LevelIcon(int a_level, Callback a_callback, ImmediateCallback a_immediateCallback)
    : level(a_level), _callback(std::move(a_callback)), _immediateCallback(std::move(a_immediateCallback)) {
    const int sceneId = Globals::gameConfig ? Globals::gameConfig->getSceneIdForLevel(a_level) : 0;
    _thumbnail = addCentred("thumb" + std::to_string(sceneId), *this);
    if (_thumbnail && _thumbnail->texture()) {
        const float w = _thumbnail->texture()->width();
        // One factor serves both axes, so the picture keeps its proportions: a texture 240 wide
        // gets scale 0.5.
        if (w > 0) _thumbnail->setScale(float(THUMB_WIDTH / w));
    }
    _ring = addCentred("circle", *this);
    if (_ring) {
        _ring->setWidth(float(THUMB_WIDTH + 36));
        _ring->setHeight(float(THUMB_WIDTH + 36));
    }

    if (Globals::gameConfig) {
        GameConfig& config = *Globals::gameConfig;
        std::vector<std::string> marks;
        if (config.isBlackAndWhiteLevel(a_level)) marks.push_back("blackwhite");
        if (config.isMirrorLevel(a_level)) marks.push_back("mirror");
        if (config.isTimedLevel(a_level)) marks.push_back("timed");
        // The first mark lands at about (-49.5, 49.5), the second, 0.4 radians on, at about
        // (-64.9, 26.3).
        double angle = MARK_FIRST_ANGLE;
        for (const std::string& mark : marks) {
            if (auto image = addCentred(mark, *this, std::cos(angle) * MARK_RADIUS, std::sin(angle) * MARK_RADIUS, 0.4))
                _modeMarks.push_back(image);
            // The angle advances even when a picture failed, so the later marks keep their places.
            angle += MARK_STEP;
        }
    }

    if (_callback) {
        addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onTouch(e); });
    } else {
        setTouchable(false);
    }
}

LevelIcon::~LevelIcon() = default;

// Clearing the callbacks cancels a tap in progress: the call queued by tapped finds _callback
// empty and returns.
void LevelIcon::dispose() {
    _callback = nullptr;
    _immediateCallback = nullptr;
    engine::Sprite::dispose();
}

void LevelIcon::done(bool a_force) {
    // The dot itself is the flag. If its picture fails to load it stays null, isDone() stays false
    // and a later call tries again.
    if (_greenDot) return;
    _greenDot = addCentred("blast", *this, 50, 50, DONE_SCALE);
    if (!_greenDot) return;
    _greenDot->setTint(0x00FF00);
    _greenDot->setTouchable(false);
    if (a_force) return;

    _greenDot->setScale(2);
    _greenDot->setAlpha(0);
    std::weak_ptr<engine::DisplayObject> self = weak_from_this();
    Main::juggler
        ->tween(_greenDot, 1.0,
                {.transition = "easeIn",
                 .onComplete =
                     [self] {
                         auto icon = std::static_pointer_cast<LevelIcon>(self.lock());
                         // A disposed icon can still be held by someone, so a live pointer alone
                         // is not enough to celebrate.
                         if (!icon || icon->isDisposed()) return;
                         burstStars(*icon, 50, 50, 10);
                         SoundController::getInstance().playSound("snd_great");
                         Shake::start(0.5);
                     }})
        .scaleTo(DONE_SCALE)
        .fadeTo(1);
}

void LevelIcon::onTouch(engine::Event& e) {
    auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&e);
    if (!touchEvent || _tapped || !_callback) return;
    if (!touchEvent->getTouch(this, engine::TouchPhase::Began)) return;
    tapped();
}

// _tapped is never reset, so an icon acts on one tap only.
void LevelIcon::tapped() {
    _tapped = true;
    auto self = std::static_pointer_cast<LevelIcon>(sharedFromThis());
    engine::DisplayObjectContainer* grid = parent();
    // The last child is drawn on top, so the whole grid rises above its siblings before the blast
    // spreads.
    if (grid && grid->parent()) grid->parent()->setChildIndex(grid, grid->parent()->numChildren() - 1);
    if (_immediateCallback) _immediateCallback();

    engine::Juggler& clock = *Main::juggler;
    if (grid) {
        if (auto blast = addCentred("blast", *grid, x(), y(), 0)) {
            blast->setTint(0x000000);
            blast->setTouchable(false);
            clock.tween(blast, 0.3, {.transition = "easeIn", .delay = 0.3}).scaleTo(20);
        }
        // The blast was just added over the icons; raising this one puts it back in front, and the
        // stars added next cover both.
        grid->setChildIndex(this, grid->numChildren() - 1);
        burstStars(*grid, x(), y(), 10);
    }
    clock.tween(self, 0.5, {.transition = "easeIn"}).scaleTo(2).fadeTo(0);

    auto& sounds = SoundController::getInstance();
    sounds.playSound("snd_ping");
    std::weak_ptr<LevelIcon> weak = self;
    clock.delayCall([] { SoundController::getInstance().playSound("snd_woosh", 1, 0.5); }, 0.3);
    clock.delayCall(
        [weak] {
            auto icon = weak.lock();
            if (!icon || !icon->_callback) return;
            // The callback may dispose the icon, which empties _callback; running a copy keeps the
            // function alive until it returns.
            auto callback = icon->_callback;
            callback(*icon);
        },
        1.0);
}
