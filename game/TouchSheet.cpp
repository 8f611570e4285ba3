/*
 * Pans a sheet with one finger and zooms it with two or with the wheel. Touch, wheel and setZoom()
 * change the transform and end in checkLimits(), which pulls the content back over its area and
 * copies the result to the linked sheet. init() has to run first to register the listeners.
 */
#include "TouchSheet.h"

#include <algorithm>
#include <cmath>

#include "Globals.h"
#include "Main.h"
#include "engine/animation/Juggler.h"
#include "engine/events/TouchEvent.h"
#include "engine/runtime/Application.h"

namespace {
float clampScale(float a_scale) {
    // std::clamp would hand a NaN back unchanged, and it would then spread into the position.
    if (!std::isfinite(a_scale)) return TouchSheet::MIN_SCALE;
    return std::clamp(a_scale, TouchSheet::MIN_SCALE, TouchSheet::MAX_SCALE);
}

float distance(engine::Point a_a, engine::Point a_b) { return std::hypot(a_a.x - a_b.x, a_a.y - a_b.y); }
} // namespace

TouchSheet::~TouchSheet() { releaseListeners(); }

void TouchSheet::init(const engine::Rectangle& a_lockRect, const engine::Rectangle& a_contentSize,
                      const std::shared_ptr<TouchSheet>& a_linkedSheet) {
    // Allows a second init(): without it a touch or wheel step would be handled twice.
    releaseListeners();
    _lockRect = a_lockRect;
    _contentSize = a_contentSize;
    _linked = a_linkedSheet;
    _initialised = true;
    _touchListener = addEventListener(
        engine::Event::TOUCH, [this](engine::Event& a_event) { onTouch(static_cast<engine::TouchEvent&>(a_event)); });
    if (Globals::stage) {
        _wheelSource = Globals::stage;
        _wheelListener = Globals::stage->addWheelListener(
            [this](double a_delta) { onWheel(a_delta * WHEEL_DELTA_PER_PLATFORM_UNIT); });
    }
}

void TouchSheet::onTouch(engine::TouchEvent& a_event) {
    if (_locked) return;
    auto* panel = parent();
    if (!panel) return;

    const auto moving = a_event.getTouches(this, engine::TouchPhase::Moved);
    for (const auto& touch : moving)
        if (!_lockRect.contains(touch->globalX(), touch->globalY())) return;

    if (moving.size() == 1) {
        const engine::Point d = moving[0]->getMovement(panel);
        setPosition(x() + d.x, y() + d.y);
    } else if (moving.size() == 2) {
        const auto& a = moving[0];
        const auto& b = moving[1];
        // Read before the pivot changes, since locations in the sheet's own space depend on it.
        // Pinning the old midpoint to the new one keeps the content under the fingers. Distances
        // are measured in the parent: 100 growing to 150 turns scale 1 into 1.5.
        const engine::Point prevA = a->getPreviousLocation(this), prevB = b->getPreviousLocation(this);
        const engine::Point curA = a->getLocation(panel), curB = b->getLocation(panel);
        const engine::Point prevPanelA = a->getPreviousLocation(panel), prevPanelB = b->getPreviousLocation(panel);
        const float previous = distance(prevPanelA, prevPanelB);
        const float present = distance(curA, curB);
        setPivot((prevA.x + prevB.x) / 2, (prevA.y + prevB.y) / 2);
        setPosition((curA.x + curB.x) / 2, (curA.y + curB.y) / 2);
        // Two fingers on one spot say nothing about the zoom: keep it.
        if (previous > 0.0f) applyScale(scaleX() * present / previous);
    }
    checkLimits();
}

void TouchSheet::onWheel(double a_delta) {
    if (!_initialised) return;
    applyScale(static_cast<float>(scaleX() * (1.0 + a_delta * WHEEL_ZOOM_PER_DELTA)));
    checkLimits();
}

void TouchSheet::applyScale(float a_scale) {
    const float s = clampScale(a_scale);
    setScaleX(s);
    setScaleY(s);
}

// The left edge is nx - px * s and must not exceed 0; the right edge must not fall below w. With w
// 800, s 2 and px 100, an nx of 300 becomes 200 and one of -1200 becomes -600. At scale 1 both
// limits meet and no panning is left.
void TouchSheet::checkLimits() {
    const float w = _contentSize.width, h = _contentSize.height;
    const float s = scaleX();
    const float px = pivotX(), py = pivotY();
    float nx = x(), ny = y();
    if (nx - px * s > 0) nx = px * s;
    if (ny - py * s > 0) ny = py * s;
    if (nx + (w - px) * s < w) nx = px * s - w * s + w;
    if (ny + (h - py) * s < h) ny = py * s - h * s + h;
    setPosition(nx, ny);

    // The partner is set directly, without its own checkLimits(), so two sheets linked to each
    // other do not call back and forth.
    if (auto other = _linked.lock(); other && other.get() != this) {
        other->setPivot(px, py);
        other->setScaleX(s);
        other->setScaleY(s);
        other->setPosition(nx, ny);
    }
}

void TouchSheet::setZoom(float a_value) {
    applyScale(a_value);
    checkLimits();
}

void TouchSheet::resetZoom(double a_seconds) {
    auto self = std::static_pointer_cast<TouchSheet>(sharedFromThis());
    // With no shared_ptr to hand to the tween, the zoom jumps to 1 at once.
    if (!self) {
        setZoom(1);
        return;
    }
    Main::juggler->tween(self, a_seconds, {.transition = "easeIn"})
        .animate(
            &TouchSheet::zoom, [](TouchSheet& a_sheet, double a_v) { a_sheet.setZoom(static_cast<float>(a_v)); }, 1.0);
}

// Skips checkLimits(), so the caller answers for the range.
void TouchSheet::setUnlinkedX(float a_value) {
    setX(a_value);
    if (auto other = _linked.lock()) other->setX(a_value);
}

void TouchSheet::setUnlinkedY(float a_value) {
    setY(a_value);
    if (auto other = _linked.lock()) other->setY(a_value);
}

// Zeroed ids let this run repeatedly. The wheel listener is registered on the application with a
// bare pointer to the sheet, so it has to come off before the sheet goes.
void TouchSheet::releaseListeners() {
    if (_touchListener) {
        removeEventListener(engine::Event::TOUCH, _touchListener);
        _touchListener = 0;
    }
    // The runtime may already be gone (a test that ends its application first).
    if (_wheelListener && _wheelSource && engine::Application::current() == _wheelSource)
        static_cast<engine::Application*>(_wheelSource)->removeListener(_wheelListener);
    _wheelListener = 0;
    _wheelSource = nullptr;
    _initialised = false;
}

void TouchSheet::dispose() {
    releaseListeners();
    engine::Sprite::dispose();
}
