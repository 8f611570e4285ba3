#include "Background.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Globals.h"
#include "engine/assets/AssetManager.h"
#include "engine/events/Event.h"

Background::Background(uint32_t a_colour, int a_width, int a_height) {
    engine::TexturePtr texture = Globals::assets ? Globals::assets->getTexture("seamless_paper_texture") : nullptr;
    if (!texture) throw std::invalid_argument("Background: no texture \"seamless_paper_texture\" in the shared assets");
    bg = std::make_shared<engine::Image>(texture);

    const int width = a_width >= 0 ? a_width : std::min(Globals::gameWidth, 1706);
    const int height = a_height >= 0 ? a_height : Globals::gameHeight;
    const float nx = std::trunc(width / texture->width());
    const float ny = std::trunc(height / texture->height());
    _uv[0] = {0, 0};
    _uv[1] = {nx, 0};
    _uv[2] = {0, ny};
    _uv[3] = {nx, ny};
    for (int i = 0; i < 4; ++i) bg->setTexCoords(i, _uv[i]);

    bg->setTint(a_colour);
    bg->setSize(static_cast<float>(width), static_cast<float>(height));
    bg->setPosition(0, static_cast<float>(Globals::gameHeight - height));
    addChild(bg);

    addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event& e) {
        drift(static_cast<engine::EnterFrameEvent&>(e).passedTime());
    });
}

void Background::drift(double a_seconds) {
    _angle += 0.2 * a_seconds;
    const float dx = static_cast<float>(0.01 * std::cos(_angle));
    const float dy = static_cast<float>(0.01 * std::sin(_angle));
    for (int i = 0; i < 4; ++i) {
        _uv[i].x += dx;
        _uv[i].y += dy;
        bg->setTexCoords(i, _uv[i]);
    }
}
