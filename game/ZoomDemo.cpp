/*
 * Plays a scripted pinch-and-drag lesson as a chain of delayed calls on the juggler. The
 * constructor places two finger images and a caption and schedules the first move; from there each
 * move starts its tweens and books its successor, with `step` deciding which way the chain turns.
 * The sheet is moved by the same kind of tweens as the fingers, so both must keep the same
 * duration to look connected. The last link removes the images and then runs the callback.
 */
#include "ZoomDemo.h"

#include "DisplayHelper.h"
#include "Globals.h"
#include "Main.h"
#include "Panel.h"
#include "TextfieldWithFilters.h"
#include "TouchSheet.h"
#include "engine/assets/AssetManager.h"
#include "utils/Translations.h"

namespace {

constexpr double MOVE_TIME = 0.6;

} // namespace

// Shared by the demonstration's delayed calls, so the demonstration lives exactly as long as its
// calls on the shared clock do.
struct ZoomDemo::State : std::enable_shared_from_this<ZoomDemo::State> {
    // Held weakly: once the sheet is gone, zoomTo and panTo do nothing while the chain of moves
    // still runs to its end.
    std::weak_ptr<TouchSheet> sheet;
    std::function<void()> callback;
    engine::Point c;
    float baseX = 0, baseY = 0;
    engine::ImagePtr finger1, finger2;
    std::shared_ptr<TextfieldWithFilters> caption;
    // Counts moves from 1. The order is in, out, in, up, down, up, down, out, so the thresholds in
    // the moves below depend on one another and must be changed together.
    int step = 0;

    void moveFinger(const engine::ImagePtr& a_finger, float a_x, float a_y) {
        Main::juggler->tween(a_finger, MOVE_TIME, {.transition = engine::Transition::EaseInOut}).moveTo(a_x, a_y);
    }
    void zoomTo(double a_zoom) {
        if (auto s = sheet.lock())
            (*Main::juggler)
                .tween(s, MOVE_TIME, {.transition = engine::Transition::EaseInOut})
                .animate(
                    &TouchSheet::zoom, [](TouchSheet& t, double v) { t.setZoom(static_cast<float>(v)); }, a_zoom);
    }
    // Goes through the unlinked setters, which place both sheets without applying the limits, so
    // the targets are reached exactly as given.
    void panTo(double a_x, double a_y) {
        if (auto s = sheet.lock())
            (*Main::juggler)
                .tween(s, MOVE_TIME, {.transition = engine::Transition::EaseInOut})
                .animate(
                    &TouchSheet::unlinkedX, [](TouchSheet& t, double v) { t.setUnlinkedX(static_cast<float>(v)); }, a_x)
                .animate(
                    &TouchSheet::unlinkedY, [](TouchSheet& t, double v) { t.setUnlinkedY(static_cast<float>(v)); },
                    a_y);
    }
    // The lambda's shared pointer is what keeps the State alive between moves, even if the
    // ZoomDemo itself is destroyed.
    void after(double a_delay, void (State::*a_move)()) {
        auto self = shared_from_this();
        Main::juggler->delayCall([self, a_move] { ((*self).*a_move)(); }, a_delay);
    }

    void zoomIn() {
        ++step;
        finger2->setVisible(true);
        moveFinger(finger1, c.x + 120, c.y - 20);
        moveFinger(finger2, c.x - 120, c.y + 20);
        zoomTo(2);
        // Step 1 goes on to zoomOut; step 3 goes on to the drags, which need the sheet zoomed in.
        after(0.9, step < 2 ? &State::zoomOut : &State::moveUp);
    }
    void zoomOut() {
        ++step;
        finger2->setVisible(true);
        moveFinger(finger1, c.x + 40, c.y);
        moveFinger(finger2, c.x - 40, c.y);
        zoomTo(1);
        // Step 2 zooms in again, while step 8 ends the demonstration.
        if (step < 5)
            after(0.6, &State::zoomIn);
        else
            end();
    }
    void moveUp() {
        ++step;
        finger2->setVisible(false);
        moveFinger(finger1, c.x + 170, c.y - 200);
        // The offset of 50 and −200 equals the finger's way from its place in moveDown, so the
        // picture seems to stick to the fingertip.
        panTo(baseX + 50, baseY - 200);
        after(0.6, &State::moveDown);
    }
    void moveDown() {
        ++step;
        finger2->setVisible(false);
        moveFinger(finger1, c.x + 120, c.y);
        panTo(baseX, baseY);
        // Step 5 drags once more; step 7 zooms out for the last time.
        after(0.6, step < 6 ? &State::moveUp : &State::zoomOut);
    }
    void end() {
        auto& clock = (*Main::juggler);
        clock.tween(caption, 0.3).fadeTo(0);
        // The delay of 0.6 lets the final zoom-out, started just before, finish before the fingers
        // fade. They are clear after 0.9, well before finish at 1.5.
        clock.tween(finger1, 0.3, {.delay = 0.6}).fadeTo(0);
        clock.tween(finger2, 0.3, {.delay = 0.6}).fadeTo(0);
        after(1.5, &State::finish);
    }
    void finish() {
        for (const engine::DisplayObjectPtr& o :
             {engine::DisplayObjectPtr(finger1), engine::DisplayObjectPtr(finger2), engine::DisplayObjectPtr(caption)})
            o->removeFromParent(true);
        // Moved out and cleared before the call, so the State no longer holds the callback or what
        // it captured while it runs.
        auto cb = std::move(callback);
        callback = nullptr;
        if (cb) cb();
    }
};

ZoomDemo::ZoomDemo(const std::shared_ptr<Panel>& a_panel, std::function<void()> a_callback)
    : _state(std::make_shared<State>()) {
    auto& s = *_state;
    const auto& sheet = a_panel->innerPanel();
    s.sheet = sheet;
    s.callback = std::move(a_callback);
    // The sheet starts unzoomed and aligned, so its pivot lies where it is placed in the panel.
    s.c = {sheet->pivotX(), sheet->pivotY()};
    s.baseX = sheet->x();
    s.baseY = sheet->y();

    {
        DisplayHelper::SharedStoreScope shared;
        s.finger1 = DisplayHelper::createCenterAddImage("finger", *a_panel, 0, 0, 1.2, 1.2);
        // The negative horizontal scale mirrors the second finger.
        s.finger2 = DisplayHelper::createCenterAddImage("finger", *a_panel, 0, 0, -1.2, 1.2);
    }
    s.finger1->setPosition(s.c.x + 40, s.c.y);
    s.finger2->setPosition(s.c.x - 40, s.c.y);
    for (const auto& f : {s.finger1, s.finger2}) f->setTouchable(false);

    s.caption = std::make_shared<TextfieldWithFilters>(450, 160, Translations::string("tutorial"), "OpenSans", 50, 4);
    s.caption->setAutoScale(true);
    s.caption->setHAlign(engine::HAlign::Center);
    s.caption->setPivot(225, 80);
    s.caption->setPosition(s.c.x, s.c.y);
    s.caption->setTouchable(false);
    s.caption->setAlpha(0);
    engine::DisplayObjectContainer* second = a_panel.get();
    if (auto linked = sheet->linkedPanel(); linked && linked->parent()) second = linked->parent();
    second->addChild(s.caption);
    Main::juggler->tween(s.caption, 0.3).fadeTo(1);

    // The State must already be owned by a shared pointer here, because `after` calls
    // shared_from_this.
    s.after(1.0, &State::zoomIn);
}

int ZoomDemo::step() const { return _state->step; }
const std::shared_ptr<engine::Image>& ZoomDemo::finger1() const { return _state->finger1; }
const std::shared_ptr<engine::Image>& ZoomDemo::finger2() const { return _state->finger2; }
const std::shared_ptr<TextfieldWithFilters>& ZoomDemo::caption() const { return _state->caption; }
