#pragma once
// A checkerboard of translucent 100-unit squares that pops in square by square, row by row (from the
// bottom up when reversed); laid over both pictures when a level is won.
#include "engine/display/DisplayObjectContainer.h"

class BlockyBackground : public engine::Sprite {
public:
    static constexpr int SQUARE = 100;
    /// −1: the game's width / the design height. Squares grow on the shared tween clock.
    explicit BlockyBackground(int a_width = -1, int a_height = -1, bool a_reverse = false);
};
