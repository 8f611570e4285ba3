// Building blocks of the indoor places: walls, floors, shelves and tables, each painted together with
// its depth and registered as a place where items rest.
#pragma once

#include "common/Colour.h"
#include "scenes/SceneBuilder.h"

namespace artgen::scenes::room {

enum class Wall { Stone, Planks, Paper, Plaster, Logs };

struct Style {
    Wall wall = Wall::Plaster;
    Colour wallA, wallB; // main colour (and second colour of papers)
    double floorY = 800; // where the wall meets the floor
    Colour floor;
    bool floorPlanks = true;
    Colour wood; // shelves and tables
};

// The wall and floor with their depth (wall far, floor coming nearer to the bottom edge).
void paint(SceneBuilder& b, const Style& s);
// A shelf board; returns its surface. a_room is the height free above it.
int shelf(SceneBuilder& b, const Style& s, double a_x0, double a_x1, double a_y, double a_room, double a_scale = 1.0);
// A table whose top is a band to stand things on; returns its surface.
int table(SceneBuilder& b, const Style& s, double a_x0, double a_x1, double a_y, const Colour* a_cloth = nullptr);
// A window showing a night sky; its sill becomes a shelf (returned).
int window(SceneBuilder& b, const Style& s, double a_x, double a_y, double a_w, double a_h, const Colour& a_skyTop,
           const Colour& a_skyBottom, bool a_arched = true);
// The warm pool of light of a lamp or candle, and the overall vignette.
void light(SceneBuilder& b, double a_x, double a_y, double a_r, const Colour& a_colour);
void finish(SceneBuilder& b, double a_vignette = 0.55);

} // namespace artgen::scenes::room
