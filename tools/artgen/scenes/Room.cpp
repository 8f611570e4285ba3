/*
 * Paints an indoor scene's shell and furniture into the builder's colour picture and writes
 * matching greys, lighter meaning nearer, into its depth map. The wall and floor go first, because
 * that step refills the whole depth map; shelves, tables and windows then paint over it. Each of
 * those also registers a surface and returns its index, which item specs use to say where they
 * rest. Glows and the closing vignette touch colour only.
 */
#include "scenes/Room.h"

#include <cairo.h>

#include "paint/Paint.h"
#include "scenes/Decor.h"

namespace artgen::scenes::room {

void paint(SceneBuilder& b, const Style& s) {
    cairo_t* cr = b.cr();
    const int fy = static_cast<int>(s.floorY);
    switch (s.wall) {
    case Wall::Stone: paint::stone(cr, 0, 0, SCENE_W, fy, s.wallA, b.seed("wall"), 66, 36); break;
    case Wall::Planks: paint::wood(cr, 0, 0, SCENE_W, fy, s.wallA, b.seed("wall"), true, 62); break;
    case Wall::Logs: paint::wood(cr, 0, 0, SCENE_W, fy, s.wallA, b.seed("wall"), false, 54); break;
    case Wall::Paper: paint::wallpaper(cr, 0, 0, SCENE_W, fy, s.wallA, s.wallB, 34, b.seed("wall")); break;
    case Wall::Plaster: paint::mottled(cr, 0, 0, SCENE_W, fy, s.wallA, b.seed("wall"), 90, 0.12); break;
    }
    if (s.wall == Wall::Logs) {
        // Round log ends: darker lines with a highlight under each.
        for (int y = 54; y < fy; y += 54) {
            paint::verticalGradient(cr, 0, y - 10, SCENE_W, 10, Colour(0, 0, 0, 0), Colour(0, 0, 0, 0.4));
            paint::verticalGradient(cr, 0, y, SCENE_W, 12, Colour(1, 1, 1, 0.12), Colour(1, 1, 1, 0));
        }
    }
    // The upper wall lies in shadow.
    paint::verticalGradient(cr, 0, 0, SCENE_W, fy, Colour(0, 0, 0, 0.35), Colour(0, 0, 0, 0.0));
    // Floor.
    if (s.floorPlanks) {
        // Boards running into the room: vertical boards, squeezed towards the back.
        cairo_save(cr);
        cairo_rectangle(cr, 0, fy, SCENE_W, SCENE_H - fy);
        cairo_clip(cr);
        paint::wood(cr, 0, fy, SCENE_W, SCENE_H - fy, s.floor, b.seed("floor"), true, 74);
        cairo_restore(cr);
    } else {
        paint::stone(cr, 0, fy, SCENE_W, SCENE_H - fy, s.floor, b.seed("floor"), 120, 46);
    }
    paint::verticalGradient(cr, 0, fy, SCENE_W, 90, Colour(0, 0, 0, 0.45), Colour(0, 0, 0, 0));
    // Skirting board.
    cairo_rectangle(cr, 0, fy - 16, SCENE_W, 16);
    s.wood.lighter(-0.25).use(cr);
    cairo_fill(cr);
    paint::verticalGradient(cr, 0, fy - 16, SCENE_W, 4, Colour(1, 1, 1, 0.2), Colour(1, 1, 1, 0));
    // Wipes any depth written earlier, so furniture must come after this call.
    b.depthFill(0.22);
    b.depthGradient(s.floorY - 16, 0.3, SCENE_H, 0.92);
}

int shelf(SceneBuilder& b, const Style& s, double x0, double x1, double y, double room, double scale) {
    // The grain seed comes from the whole-pixel height: shelves at 410.2 and 410.9 look alike.
    paint::shelf(b.cr(), x0, x1, y, s.wood, b.seed("shelf" + std::to_string(static_cast<int>(y))));
    b.depthRect(x0, y - 8, x1 - x0, 24, 0.42);
    // Placement adds 0.07 to this depth, so items get 0.45, just in front of the board's 0.42.
    return b.addShelf(x0 + 4, x1 - 4, y, room, 0.38, scale);
}

int table(SceneBuilder& b, const Style& s, double x0, double x1, double y, const Colour* cloth) {
    paint::table(b.cr(), x0, x1, y, s.floorY + 60, s.wood, b.seed("table"), cloth);
    // The top rises towards the front; the front edge is nearest.
    b.depthGradient(y - 46, 0.5, y + 14, 0.68, x0, x1 - x0);
    b.depthRect(x0, y + 14, x1 - x0, cloth ? 80 : 24, 0.7);
    // The standing band stays inside the painted top, y - 46 to y + 14; items at its front reach
    // 0.66 + 0.07 = 0.73, ahead of the edge's 0.7.
    return b.addGround(x0 + 14, x1 - 14, y - 36, y + 8, 0.5, 0.66, 0.95, 1.05);
}

int window(SceneBuilder& b, const Style& s, double x, double y, double w, double h, const Colour& top,
           const Colour& bottom, bool arched) {
    const uint64_t sd = b.seed("window");
    paint::window(
        b.cr(), x, y, w, h, s.wood.lighter(-0.1),
        [&](cairo_t* cr, double vw, double vh) { decor::nightSky(cr, vw, vh, top, bottom, sd); }, arched);
    // The view is almost the farthest depth, while the sill matches a shelf board.
    b.depthRect(x, y, w, h, 0.04);
    b.depthRect(x - 20, y + h + 4, w + 40, 16, 0.42);
    return b.addShelf(x - 14, x + w + 14, y + h + 6, 130, 0.4);
}

// Item shading is unaffected; that follows the builder's key light.
void light(SceneBuilder& b, double x, double y, double r, const Colour& c) { paint::glow(b.cr(), x, y, r, c, true); }

// Darkens only what is already painted, so call it after the other painting.
void finish(SceneBuilder& b, double v) { paint::vignette(b.cr(), SCENE_W, SCENE_H, v); }

} // namespace artgen::scenes::room
