/*
 * Draws a strip texture on four free corners and turns it by tweening a texture offset, in which 1
 * is the whole strip and 0.25 one icon. moveTo() counts the icon steps and starts the tween, which
 * feeds setOffset(); at its end onTurned() frees the wheel, runs the callback and folds the offset
 * back into one strip.
 */
#include "Wheel.h"

#include "Main.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

Wheel::Wheel(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, engine::TexturePtr texture)
    : engine::Image(std::move(texture)), _corners{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}} {
    float right = std::max({x1, x2, x3, x4}), bottom = std::max({y1, y2, y3, y4});
    setSize(right, bottom);
    setOffset(_offset);
}

void Wheel::updateVertices() {
    // The base class goes first, so that the slanted corners overwrite its vertex positions.
    engine::Image::updateVertices();
    for (int i = 0; i < 4; ++i) {
        _vertices[i].x = _corners[i].x;
        _vertices[i].y = _corners[i].y;
    }
}

void Wheel::setOffset(double a_value) {
    _offset = a_value;
    // One whole strip height, scrolled by the offset: the wrapping texture does the rest.
    setTexCoords(TOP_LEFT, {0, static_cast<float>(_offset)});
    setTexCoords(TOP_RIGHT, {1, static_cast<float>(_offset)});
    setTexCoords(BOTTOM_LEFT, {0, static_cast<float>(_offset + 1)});
    setTexCoords(BOTTOM_RIGHT, {1, static_cast<float>(_offset + 1)});
}

void Wheel::moveTo(int direction, int index, bool jump, int extraRounds, std::function<void()> callback) {
    if (_isMoving) return;
    if (direction == 0) throw std::invalid_argument("direction can't be 0");
    direction = direction > 0 ? 1 : -1;
    _onComplete = std::move(callback);
    _isMoving = true;

    int steps = jump ? 0 : _itemCount * extraRounds;
    int at = currentIndex;
    // Wraps any index into 0 to 3: -1 gives 3 and 5 gives 1.
    index = ((index % _itemCount) + _itemCount) % _itemCount;
    while (at != index) {
        at = (at + direction + _itemCount) % _itemCount;
        ++steps;
    }
    // From icon 0 to icon 3 with direction -1 and 4 extra rounds, steps is 16 + 1 = 17, so the
    // offset changes by -4.25 in 0.85 s.
    double target = _offset + steps * DISTBETWEENICONS * direction;
    double time = jump ? 0.0 : steps * 0.05;
    currentIndex = index;

    auto self = std::static_pointer_cast<Wheel>(shared_from_this());
    std::weak_ptr<Wheel> weak = self;
    Main::juggler->tween(self, time, {.transition = "easeInOut"})
        .animate(&Wheel::offset, &Wheel::setOffset, target)
        .onComplete([weak] {
            if (auto w = weak.lock()) w->onTurned();
        });
}

void Wheel::onTurned() {
    _isMoving = false;
    // Taken out and cleared before the call: a moved-from std::function is left in an unspecified
    // state, and whatever the callback stores in _onComplete stays there.
    auto callback = std::move(_onComplete);
    _onComplete = nullptr;
    if (callback) callback();
    // The strip repeats every whole offset, so this leaves the picture as it is.
    setOffset(std::fmod(_offset, 1.0));
}
