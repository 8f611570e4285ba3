/*
 * Feeds made-up finger and mouse input to a TouchProcessor and checks which display objects hear
 * about it, in what order and with what coordinates. Input is queued first and turns into events
 * only when the processor's time advances, so several entries queued before one advance belong to
 * the same frame. Listeners on the quads, their panel or the stage write what they receive into
 * local logs, which the tests compare after the advance. The last test leaves touch out and checks
 * how a dispatcher copes with listeners that change its list while it runs.
 */
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Members are built in declaration order, and the processor takes a reference to the stage, so the
// stage has to stay declared first.
struct Fixture {
    StagePtr stage = std::make_shared<Stage>(1000);
    TouchProcessor touches{*stage};
    std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
    std::shared_ptr<Quad> left = std::make_shared<Quad>(100, 100);
    std::shared_ptr<Quad> right = std::make_shared<Quad>(100, 100);

    // In stage coordinates the left quad covers x 100 to 200 and the right one x 300 to 400, both
    // at y 100 to 200. So (150, 150) hits left, (350, 150) hits right, and (600, 600) misses both.
    Fixture() {
        stage->addChild(panel);
        panel->setPosition(100, 100);
        panel->addChild(left);
        panel->addChild(right);
        right->setPosition(200, 0);
    }
    // Queues one change and flushes it at once, so two steps can never share a frame. Tests that
    // need several changes in one frame call enqueue themselves.
    void step(int id, TouchPhase phase, float x, float y) {
        touches.enqueue(id, phase, x, y);
        touches.advanceTime(1.0 / 60);
    }
};

/// Records "name:phase" for each touch of `target` in every event it receives.
ListenerId record(DisplayObject& target, const std::string& name, std::vector<std::string>& log) {
    // The target and the log are captured by reference and must outlive the listener; the name is
    // copied, so a temporary string will do.
    return target.addEventListener(Event::TOUCH, [&target, name, &log](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        for (auto& t : te.getTouches(&target)) log.push_back(name + ":" + touchPhaseName(t->phase()));
    });
}

} // namespace

TEST(Touch, PhasesBubbleAndStayWithTheObjectTheyBeganOn) {
    Fixture f;
    std::vector<std::string> log;
    record(*f.left, "left", log);
    record(*f.right, "right", log);
    record(*f.panel, "panel", log);

    f.step(0, TouchPhase::Began, 150, 150);
    f.step(0, TouchPhase::Moved, 350, 150); // onto the right quad: still the left one's touch
    f.step(0, TouchPhase::Ended, 600, 600); // off everything
    EXPECT_EQ(log, (std::vector<std::string>{"left:began", "panel:began", "left:moved", "panel:moved", "left:ended",
                                             "panel:ended"}));

    // Location, previous location and movement in another object's space.
    Point seenLocation, seenPrevious, seenMovement;
    // Doubling the panel makes local and stage units differ, so a result left in stage units would
    // fail the checks below.
    f.panel->setScale(2);
    f.left->addEventListener(Event::TOUCH, [&](Event& e) {
        auto t = static_cast<TouchEvent&>(e).getTouch(f.left.get(), TouchPhase::Moved);
        // The began event reaches this listener too; returning here keeps it from filling in the
        // points.
        if (!t) return;
        seenLocation = t->getLocation(f.left.get());
        seenPrevious = t->getPreviousLocation(f.left.get());
        seenMovement = t->getMovement(f.panel.get());
    });
    f.step(0, TouchPhase::Began, 120, 120);
    f.step(0, TouchPhase::Moved, 140, 130);
    // The panel starts at (100, 100) with scale 2, so stage (140, 130) becomes (40 / 2, 30 / 2) =
    // (20, 15) in the quad.
    EXPECT_FLOAT_EQ(seenLocation.x, 20);
    EXPECT_FLOAT_EQ(seenLocation.y, 15);
    EXPECT_FLOAT_EQ(seenPrevious.x, 10);
    // Movement is a difference, so the panel's position drops out and only its scale counts: (20,
    // 10) on the stage is (10, 5) here.
    EXPECT_FLOAT_EQ(seenMovement.x, 10);
    EXPECT_FLOAT_EQ(seenMovement.y, 5);
}

TEST(Touch, StopPropagationKeepsParentsOut) {
    Fixture f;
    std::vector<std::string> log;
    record(*f.panel, "panel", log);
    f.left->addEventListener(Event::TOUCH, [&](Event& e) { e.stopPropagation(); });
    int second = 0;
    f.left->addEventListener(Event::TOUCH, [&](Event&) { ++second; });
    f.step(0, TouchPhase::Began, 150, 150);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(second, 1); // the object's other listeners still run

    // Clears both earlier listeners, so the counter can now rise only through the one added after
    // the immediate stop. Listeners run in the order they were added, so the stopper has to come
    // first.
    f.left->removeEventListeners(Event::TOUCH);
    f.left->addEventListener(Event::TOUCH, [&](Event& e) { e.stopImmediatePropagation(); });
    f.left->addEventListener(Event::TOUCH, [&](Event&) { ++second; });
    f.step(0, TouchPhase::Ended, 150, 150);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(log.empty());
}

TEST(Touch, SeveralFingersInOneEventAndStationaryTouches) {
    Fixture f;
    std::vector<std::pair<int, std::string>> moved; // (number of touches in the event, phases)
    int panelEvents = 0;
    f.panel->addEventListener(Event::TOUCH, [&](Event& e) {
        ++panelEvents;
        auto& te = static_cast<TouchEvent&>(e);
        std::string phases;
        for (auto& t : te.getTouches(f.panel.get())) phases += std::string(touchPhaseName(t->phase())) + " ";
        moved.emplace_back(static_cast<int>(te.touches().size()), phases);
    });
    // Two fingers down in the same frame: one event, reaching the shared parent once.
    f.touches.enqueue(0, TouchPhase::Began, 150, 150);
    f.touches.enqueue(1, TouchPhase::Began, 350, 150);
    f.touches.advanceTime(0.016);
    ASSERT_EQ(panelEvents, 1);
    EXPECT_EQ(moved.back(), (std::pair<int, std::string>{2, "began began "}));
    EXPECT_EQ(f.touches.numCurrentTouches(), 2);

    // Only one finger moves: the other is stationary.
    f.step(1, TouchPhase::Moved, 360, 150);
    EXPECT_EQ(moved.back(), (std::pair<int, std::string>{2, "stationary moved "}));
    // A finger that changes twice in one frame makes two events, in order.
    f.touches.enqueue(0, TouchPhase::Moved, 160, 150);
    f.touches.enqueue(0, TouchPhase::Moved, 170, 150);
    f.touches.advanceTime(0.016);
    // One event for the two beginnings, one for the second finger's move, and two for the pair of
    // moves just queued.
    EXPECT_EQ(panelEvents, 4);
    // Ends for unknown fingers and duplicate beginnings are ignored.
    f.step(7, TouchPhase::Ended, 0, 0);
    // Finger 0 is still down at this point, which is what makes this beginning a duplicate.
    f.step(0, TouchPhase::Began, 0, 0);
    EXPECT_EQ(panelEvents, 4);
    f.step(0, TouchPhase::Ended, 170, 150);
    f.step(1, TouchPhase::Ended, 360, 150);
    EXPECT_EQ(f.touches.numCurrentTouches(), 0);
}

TEST(Touch, HoverFollowsTheMouseAndTellsThePreviousTarget) {
    Fixture f;
    std::vector<std::string> log;
    f.left->addEventListener(Event::TOUCH, [&](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        // Left is also sent an event when the pointer moves off it. That event holds no hovering
        // touch on left, so the lookup comes back empty and logs "left:out".
        log.push_back(te.getTouch(f.left.get(), TouchPhase::Hover) ? "left:hover" : "left:out");
    });
    record(*f.right, "right", log);
    f.touches.enqueueMouse(TouchPhase::Hover, 150, 150);
    f.touches.advanceTime(0.016);
    f.touches.enqueueMouse(TouchPhase::Hover, 350, 150);
    f.touches.advanceTime(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"left:hover", "left:out", "right:hover"}));
    EXPECT_EQ(f.touches.numCurrentTouches(), 0); // hovering is not touching
    // Pressing the button over the right quad begins a touch there.
    f.touches.enqueueMouse(TouchPhase::Began, 350, 150);
    f.touches.advanceTime(0.016);
    EXPECT_EQ(log.back(), "right:began");
}

TEST(Touch, MouseWithCtrlPinchesAboutWhereTheSecondFingerJoined) {
    Fixture f;
    std::vector<std::pair<Point, Point>> fingers;
    f.stage->addEventListener(Event::TOUCH, [&](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        // Keeps only events that carry both the mouse and its simulated partner, so indexing the
        // second touch is valid.
        if (te.touches().size() == 2)
            fingers.emplace_back(te.touches()[0]->getLocation(nullptr), te.touches()[1]->getLocation(nullptr));
    });
    f.touches.enqueueMouse(TouchPhase::Began, 500, 500, true);
    f.touches.advanceTime(0.016);
    f.touches.enqueueMouse(TouchPhase::Moved, 540, 470, true);
    f.touches.advanceTime(0.016);
    ASSERT_FALSE(fingers.empty());
    EXPECT_EQ(fingers.back().first, Point(540, 470));
    // The second finger mirrors the mouse about the joining point (500, 500): 2 × 500 − 540 = 460
    // and 2 × 500 − 470 = 530.
    EXPECT_EQ(fingers.back().second, Point(460, 530));
    f.touches.enqueueMouse(TouchPhase::Ended, 540, 470, true);
    f.touches.advanceTime(0.016);
    EXPECT_EQ(f.touches.numCurrentTouches(), 0);
}

TEST(Touch, DisposingTheTargetInsideItsOwnHandlerIsSafe) {
    Fixture f;
    std::vector<std::string> log;
    record(*f.panel, "panel", log);
    DisplayObject* raw = f.left.get();
    std::weak_ptr<Quad> weak = f.left;
    // Captures a raw pointer because a shared one, held by the quad's own listener, would keep the
    // quad alive and defeat the expiry check.
    f.left->addEventListener(Event::TOUCH, [raw](Event& e) {
        if (static_cast<TouchEvent&>(e).getTouch(raw, TouchPhase::Began)) raw->removeFromParent(true);
    });
    // Gives up the fixture's share, leaving the panel as the owner the handler removes the quad
    // from. The fixture's left pointer is null from here on.
    f.left.reset();
    f.step(0, TouchPhase::Began, 150, 150);
    EXPECT_TRUE(weak.expired());
    // The panel still heard the touch bubble up, and the rest of the touch goes nowhere harmful.
    EXPECT_EQ(log, (std::vector<std::string>{"panel:began"}));
    f.step(0, TouchPhase::Moved, 160, 150);
    f.step(0, TouchPhase::Ended, 160, 150);
    EXPECT_EQ(f.touches.numCurrentTouches(), 0);

    // cancelTouches ends what is down (deactivation).
    f.step(3, TouchPhase::Began, 350, 150);
    record(*f.right, "right", log);
    // Drops what the panel logged when finger 3 went down, so the log holds just what the
    // cancellation sends.
    log.clear();
    f.touches.cancelTouches();
    EXPECT_EQ(log, (std::vector<std::string>{"right:ended", "panel:ended"}));
    EXPECT_EQ(f.touches.numCurrentTouches(), 0);
}

TEST(EventDispatcher, ListenersAddedOrRemovedDuringDispatch) {
    Quad q;
    std::vector<int> calls;
    // Captured by reference and filled in after the first listener is registered; a copy would
    // still hold 0 when that listener runs.
    ListenerId second = 0;
    q.addEventListener("ping", [&](Event&) {
        calls.push_back(1);
        q.removeEventListener("ping", second);                           // removed: not called now
        q.addEventListener("ping", [&](Event&) { calls.push_back(9); }); // added: from the next one
    });
    second = q.addEventListener("ping", [&](Event&) { calls.push_back(2); });
    ListenerId self = 0;
    self = q.addEventListener("ping", [&](Event&) {
        calls.push_back(3);
        q.removeEventListener("ping", self); // removing itself while it runs
    });
    q.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    q.dispatchEventWith("ping");
    // The first listener adds another 9 on this round as well, but only the one from the previous
    // round is called. Listener 3 removed itself earlier.
    EXPECT_EQ(calls, (std::vector<int>{1, 9}));
    EXPECT_TRUE(q.hasEventListener("ping"));
    q.removeEventListeners();
    EXPECT_FALSE(q.hasEventListener("ping"));
}
