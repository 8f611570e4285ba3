#include "InterfaceItem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "DisplayHelper.h"
#include "engine/display/Quad.h"
#include "engine/render/Painter.h"

namespace {

/// The tile's frame: a faint dark square with a faint light square inset in it. Drawn as the dark
/// ring around the inset and the inset in the colour the two squares make together, so every pixel
/// of the tile is blended once.
class TileFrame : public engine::Quad {
public:
    TileFrame() : engine::Quad(InterfaceItem::SIZE, InterfaceItem::SIZE, 0x000000) {}

    void render(engine::Painter& a_painter) override {
        constexpr float S = InterfaceItem::SIZE, I = InterfaceItem::INSET, DARK = 0.2f, LIGHT = 0.2f;
        const float alpha = a_painter.state().alpha;
        const float dark = DARK * alpha, light = LIGHT * alpha;
        // White at `light` over black at `dark`: premultiplied white `light`, coverage 1 − (1 − light)(1 − dark).
        const float inner = 1 - (1 - light) * (1 - dark);
        auto colour = [](float a_alpha, float a_grey) {
            const auto byte = [](float v) {
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            const uint32_t g = byte(a_grey);
            return byte(a_alpha) << 24 | g << 16 | g << 8 | g;
        };
        const uint32_t ring = colour(dark, 0), middle = colour(inner, inner > 0 ? light / inner : 0);
        auto rect = [](engine::VertexData* a_out, float a_x0, float a_y0, float a_x1, float a_y1, uint32_t a_colour) {
            const float xs[4] = {a_x0, a_x1, a_x0, a_x1}, ys[4] = {a_y0, a_y0, a_y1, a_y1};
            for (int i = 0; i < 4; ++i) a_out[i] = {xs[i], ys[i], 0, 0, a_colour};
        };
        engine::VertexData quads[5 * 4];
        rect(quads, I, I, S - I, S - I, middle);
        rect(quads + 4, 0, 0, S, I, ring);
        rect(quads + 8, 0, S - I, S, S, ring);
        rect(quads + 12, 0, I, I, S - I, ring);
        rect(quads + 16, S - I, I, S, S - I, ring);
        // The colours carry the alpha already.
        a_painter.pushState();
        a_painter.state().alpha = 1;
        a_painter.drawQuads(quads, 5, nullptr);
        a_painter.popState();
    }
};

} // namespace

InterfaceItem::InterfaceItem() { addChild(std::make_shared<TileFrame>()); }

ImageButtonPtr InterfaceItem::addTileButton(const std::string& a_texture, ImageButton::Callback a_onPress) {
    DisplayHelper::SharedStoreScope shared;
    auto button = std::make_shared<ImageButton>(a_texture, std::move(a_onPress));
    button->setPivot(button->width() / 2 + button->bounds().x, button->height() / 2 + button->bounds().y);
    button->setPosition(SIZE / 2, SIZE / 2);
    button->setWidth(200);
    button->setHeight(200);
    addChild(button);
    return button;
}

void InterfaceItem::showButtonTexture(ImageButton& a_button, const std::string& a_texture) {
    DisplayHelper::SharedStoreScope shared;
    auto texture = DisplayHelper::getTexture(a_texture);
    if (!texture)
        throw std::invalid_argument("Texture cannot be null: no texture \"" + a_texture +
                                    "\" in the shared asset store");
    a_button.image->setTexture(std::move(texture));
}
