#pragma once
// The tinted paper at the back of most screens and windows: a seamless tile repeated a whole number of
// times across the area and sliding slowly in a direction that turns a full circle about every 31 s.
#include <cstdint>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

class Background : public engine::Sprite {
public:
    /// Both sizes −1: the paper covers the whole screen, the margins around the stage included, and
    /// follows the screen if it changes. Otherwise a size of −1 is the game's width or the design
    /// height, and the paper is bottom-aligned with the design height.
    /// Throws std::invalid_argument when the shared store has no "seamless_paper_texture".
    explicit Background(uint32_t a_colour = 0xFFFFFF, int a_width = -1, int a_height = -1);
    /// The paper itself; callers may adjust it (corner alphas, size).
    engine::ImagePtr bg;
    /// One frame of drift (what the per-frame event does).
    void drift(double a_seconds);
    double angle() const { return _angle; }

private:
    void fitTo(const engine::Rectangle& a_area);
    bool _coversScreen = false;
    bool _hasArea = false;
    engine::Rectangle _area;
    engine::Point _drift;
    engine::Point _uv[4];
    double _angle = 0;
};
