#pragma once
// A column of seven arrows pointing into a cauldron or the house: a light runs down it, one arrow
// lit at a time, and starts again at the top.
#include <memory>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

class Arrows : public engine::Sprite {
public:
    static constexpr int _count = 7;

    Arrows();
    /// Shows the column and runs the light every 0.05 s for as long as the column exists.
    void start();
    /// The lit arrow (0 at the top), for checks.
    int litArrow() const { return _lit; }

private:
    void step();

    std::vector<engine::ImagePtr> _arrows;
    int _lit = 0;
    bool _started = false;
};
