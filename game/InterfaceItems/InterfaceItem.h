#pragma once
// A tile of the level's interface bar: a 300 × 300 frame (a faint dark square with a faint light square
// inset by 15) that the bar scales to its item size. Everything a tile draws is laid out in that frame.
// A plain tile is an empty filler.
#include <memory>

#include "engine/display/DisplayObjectContainer.h"

class InterfaceItem : public engine::Sprite {
public:
    static constexpr float SIZE = 300;
    static constexpr float INSET = 15;

    InterfaceItem();
};

using InterfaceItemPtr = std::shared_ptr<InterfaceItem>;
