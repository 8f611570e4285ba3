/*
 * Works out how much of the screen there is to paint, in stage units. rect() joins the game's area
 * with what the stage reports as its screen, and rectIn() and cover() build on it; stageWidthFor()
 * stands apart as plain arithmetic on pixel sizes.
 */
#include "ScreenArea.h"

#include <algorithm>
#include <cmath>

#include "Globals.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Application.h"

namespace ScreenArea {

double stageWidthFor(double a_screenWidth, double a_screenHeight) {
    // Written as a negated test so that NaN, like zero or a negative size, gives the minimum.
    if (!(a_screenWidth > 0 && a_screenHeight > 0)) return MIN_GAME_WIDTH;
    // At a game height of 800, a screen of 1920 by 1080 pixels gives 1920 / 1.35, about 1422.
    const double width = a_screenWidth / (a_screenHeight / Globals::gameHeight);
    return std::clamp<double>(width, MIN_GAME_WIDTH, MAX_GAME_WIDTH);
}

engine::Rectangle rect() {
    const engine::Rectangle game(0, 0, float(Globals::gameWidth), float(Globals::gameHeight));
    auto* app = engine::Application::current();
    if (!app) return game;
    const engine::Rectangle screen = app->stage().screenArea();
    const float left = std::min(game.x, screen.x), top = std::min(game.y, screen.y);
    const float right = std::max(game.right(), screen.right()), bottom = std::max(game.bottom(), screen.bottom());
    return engine::Rectangle(left, top, right - left, bottom - top);
}

engine::Rectangle rectIn(engine::DisplayObject& a_object) {
    const engine::Rectangle r = rect();
    const engine::Point a = a_object.globalToLocal({r.x, r.y});
    const engine::Point b = a_object.globalToLocal({r.right(), r.bottom()});
    // A mirrored object swaps the corners, hence the smaller coordinate and the absolute size.
    return engine::Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void paintInMargins(const engine::DisplayObjectPtr& a_object) {
    if (auto* app = engine::Application::current()) app->stage().paintInMargins(a_object);
}

void cover(const engine::DisplayObjectPtr& a_layer) {
    if (!a_layer) return;
    const engine::Rectangle r = rect();
    a_layer->setPosition(r.x, r.y);
    a_layer->setWidth(r.width);
    a_layer->setHeight(r.height);
    paintInMargins(a_layer);
}

} // namespace ScreenArea
