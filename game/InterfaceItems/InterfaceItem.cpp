#include "InterfaceItem.h"

#include <stdexcept>

#include "DisplayHelper.h"
#include "engine/display/Quad.h"

InterfaceItem::InterfaceItem() {
    auto outer = std::make_shared<engine::Quad>(SIZE, SIZE, 0x000000);
    outer->setAlpha(0.2f);
    addChild(outer);
    auto inner = std::make_shared<engine::Quad>(SIZE - 2 * INSET, SIZE - 2 * INSET, 0xFFFFFF);
    inner->setAlpha(0.2f);
    inner->setPosition(INSET, INSET);
    addChild(inner);
}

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
        throw std::invalid_argument("Texture cannot be null: no texture \"" + a_texture + "\" in the shared asset store");
    a_button.image->setTexture(std::move(texture));
}
