#include "Background.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Globals.h"
#include "ScreenArea.h"
#include "engine/assets/AssetManager.h"
#include "engine/events/Event.h"

Background::Background(uint32_t a_colour, int a_width, int a_height) {
    engine::TexturePtr texture = Globals::assets ? Globals::assets->getTexture("seamless_paper_texture") : nullptr;
    if (!texture) throw std::invalid_argument("Background: no texture \"seamless_paper_texture\" in the shared assets");
    bg = std::make_shared<engine::Image>(texture);
    bg->setTint(a_colour);
    addChild(bg);

    _coversScreen = a_width < 0 && a_height < 0;
    if (_coversScreen) {
        // The screen's own backdrop: it fills the whole screen, the margins around the stage too.
        fitTo(ScreenArea::rect());
        ScreenArea::paintInMargins(bg);
    } else {
        const int width = a_width >= 0 ? a_width : Globals::gameWidth;
        const int height = a_height >= 0 ? a_height : Globals::gameHeight;
        // Bottom-aligned with the design height.
        fitTo(engine::Rectangle(0, float(Globals::gameHeight - height), float(width), float(height)));
    }

    addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event& e) {
        // A window resized while the game runs keeps its stage: the paper follows the new margins.
        if (_coversScreen) fitTo(ScreenArea::rectIn(*this));
        drift(static_cast<engine::EnterFrameEvent&>(e).passedTime());
    });
}

void Background::fitTo(const engine::Rectangle& a_area) {
    if (_hasArea && a_area.x == _area.x && a_area.y == _area.y && a_area.width == _area.width &&
        a_area.height == _area.height)
        return;
    _hasArea = true;
    _area = a_area;
    // The paper repeats a whole number of times, stretched slightly to fill the size exactly.
    const engine::TexturePtr& texture = bg->texture();
    const float nx = std::trunc(a_area.width / texture->width());
    const float ny = std::trunc(a_area.height / texture->height());
    const engine::Point corners[4] = {{0, 0}, {nx, 0}, {0, ny}, {nx, ny}};
    for (int i = 0; i < 4; ++i) {
        _uv[i] = {corners[i].x + _drift.x, corners[i].y + _drift.y};
        bg->setTexCoords(i, _uv[i]);
    }
    bg->setSize(a_area.width, a_area.height);
    bg->setPosition(a_area.x, a_area.y);
}

void Background::drift(double a_seconds) {
    _angle += 0.2 * a_seconds;
    const float dx = static_cast<float>(0.01 * std::cos(_angle));
    const float dy = static_cast<float>(0.01 * std::sin(_angle));
    _drift.x += dx;
    _drift.y += dy;
    for (int i = 0; i < 4; ++i) {
        _uv[i].x += dx;
        _uv[i].y += dy;
        bg->setTexCoords(i, _uv[i]);
    }
}
