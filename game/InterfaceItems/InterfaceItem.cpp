#include "InterfaceItem.h"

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
