#pragma once
// An empty layer that holds a place in the display list. The two colours are accepted and not used.
#include <cstdint>

#include "engine/display/DisplayObjectContainer.h"

class Backdrop : public engine::Sprite {
public:
    explicit Backdrop(uint32_t a_colour1 = 0x40BFBF, uint32_t a_colour2 = 0x00FF00) {
        (void)a_colour1;
        (void)a_colour2;
    }
};
