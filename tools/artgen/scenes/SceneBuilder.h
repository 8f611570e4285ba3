// Builds one scene picture: the painted background and its depth, the places where things rest
// (shelves, table tops, ground, hooks, open air), the findable items laid out on them, and the extra
// pieces (a foreground layer, drifting ghosts). The result is everything the scene file, the scene's
// atlas, its depth map and its thumbnail need.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Colour.h"
#include "common/CookContext.h"
#include "common/Image.h"
#include "common/Random.h"

namespace artgen::scenes {

constexpr int SCENE_W = 728;
constexpr int SCENE_H = 999;

enum class Rest {
    Shelf,  // stands on a line (a shelf board, a table top, a window sill)
    Ground, // stands somewhere in a band of floor or ground, larger towards the front
    Hang,   // hangs on a string from a rail
    Air,    // floats or flies in a box (bats, moons, butterflies)
};

struct Surface {
    Rest kind = Rest::Shelf;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0; // a line at y0 (shelf, rail) or a band y0…y1
    double depth0 = 0.5, depth1 = 0.5;     // depth (0 far, 1 near) at y0 and y1
    double maxHeight = 1e9;                // shelf: the room above it
    double scale0 = 1, scale1 = 1;         // perspective: item size factor at y0 and at y1
};

// One findable item: its name, the emoji it is drawn from and where it rests. Its size comes from
// the real-world size table (scenes/Sizes.h) unless a_cm gives the largest side in centimetres.
// An item with a_on names the item it stands on (a cat on a crate) instead of resting on the surface.
struct ItemSpec {
    std::string name;
    uint32_t codePoint = 0;
    int surface = 0;
    double cm = 0;
    bool mayFlip = true;
    std::string on{};
};

// A finished item or extra piece in the picture's coordinates (x, y: the texture's top-left corner).
struct Piece {
    std::string name;
    std::string type; // "normal", "ghost" or "background" (the foreground layer)
    Image image;
    int x = 0, y = 0;
    Rect box;         // the drawn thing itself (without its shadow), in the picture
    double order = 0; // drawing order among items
};

struct SceneResult {
    int index = 0;
    Image background;
    Image depth;               // grey, same size as the background
    std::vector<Piece> pieces; // in drawing order: items, then ghosts, then the foreground
    Image composed;            // background with every piece, for the thumbnail
};

class SceneBuilder {
public:
    SceneBuilder(const CookContext& a_ctx, int a_index);

    const CookContext& ctx;
    const int index;
    Random rnd;
    Canvas colour; // the background picture
    Canvas depth;  // its depth, painted in greys alongside
    cairo_t* cr() const { return colour.cr(); }
    cairo_t* dr() const { return depth.cr(); }
    uint64_t seed(std::string_view a_what) const;

    // Light that falls on the items: each is tinted towards this colour by the amount.
    Colour light{1, 1, 1};
    double lightAmount = 0;
    // The key light: where it stands in the picture (it may lie outside it, a moon high above). Every
    // item is lit on the side facing it and throws its shadow away from it; items further than
    // lightReach from it (0: all lit alike) fall darker, by up to lightFalloff at the reach.
    double lightX = SCENE_W * 0.3, lightY = -500;
    double lightReach = 0, lightFalloff = 0.3;
    // How strongly the key light models the items, how much of their colour they keep, the strength
    // of the darker rim that sets them into the painting and of the shadow they cast.
    double modelling = 0.34, saturation = 0.88, rim = 0.55, castShadow = 0.55;
    // Sets the key light and its colour in one go.
    void keyLight(double a_x, double a_y, const Colour& a_colour, double a_amount, double a_reach = 0);
    // The air between the viewer and the far items: an item at depth d (0 far … 1 near) is mixed
    // towards this colour by its alpha × (hazeNear − d) / (hazeNear − 0.3), clamped to 0…1, so far
    // things come out paler and greyer than near ones. Alpha 0 (the default) leaves items as they are.
    Colour itemHaze{0, 0, 0, 0};
    double hazeNear = 0.95;
    // Colour of the items' contact shadows.
    Colour shadow{0.05, 0.03, 0.08, 0.55};
    // String colour of hanging items.
    Colour string{0.72, 0.6, 0.42, 1.0};
    // The scene's scale: a thing of c centimetres is drawn unit × c^sizeExponent pixels at its
    // place's perspective factor 1. The exponent below 1 keeps a ring and a broom both findable
    // while every larger thing still comes out larger.
    double unit = 22;
    double sizeExponent = 0.45;
    // The drawn size (largest side, pixels) of a thing of a_cm centimetres at perspective factor a_scale.
    double sizeFor(double a_cm, double a_scale) const;

    int addShelf(double a_x0, double a_x1, double a_y, double a_room, double a_depth, double a_scale = 1.0);
    int addGround(double a_x0, double a_x1, double a_y0, double a_y1, double a_depth0, double a_depth1,
                  double a_scale0 = 0.8, double a_scale1 = 1.1);
    int addRail(double a_x0, double a_x1, double a_y, double a_depth, double a_scale = 1.0);
    int addAir(double a_x0, double a_y0, double a_x1, double a_y1, double a_depth, double a_scale = 1.0);
    const Surface& surface(int a_index) const { return _surfaces.at(static_cast<size_t>(a_index)); }
    // Keeps items out of a rectangle (under a foreground piece, say).
    void block(Rect a_rect) { _blocked.push_back(a_rect); }

    // Depth painting helpers (0 far … 1 near).
    void depthFill(double a_d);
    void depthRect(double a_x, double a_y, double a_w, double a_h, double a_d);
    void depthGradient(double a_y0, double a_d0, double a_y1, double a_d1, double a_x = 0, double a_w = SCENE_W);

    // A piece of scenery drawn from an emoji into the background, never findable: bottom-centred at
    // (a_cx, a_bottom), largest side a_size, with a contact shadow, faded towards a_haze by its alpha.
    void prop(uint32_t a_codePoint, double a_cx, double a_bottom, double a_size, double a_depth,
              const Colour& a_haze = Colour(0, 0, 0, 0), bool a_flip = false, double a_angle = 0);

    // Lays the items out on their surfaces and renders them.
    void place(const std::vector<ItemSpec>& a_items);
    // A ghost piece (faint, fading in and out): a full-size painting, cropped to what it covers.
    void addGhost(const std::string& a_name, const Image& a_fullSize);
    // The foreground layer above everything: a full-size painting, cropped to what it covers.
    void setForeground(const Image& a_fullSize, double a_depth = 0.97);

    // Checks every placed item (see check()) and returns the scene's pieces, depth map and thumbnail.
    SceneResult finish();

    // Smallest drawn size (largest side, in picture pixels) of a findable item: 40 screen pixels on a
    // 1280 × 800 screen, where the level shows the picture at 800 / 999.
    static constexpr double MIN_ITEM_PX = 50;
    // The largest share of the smaller of two items' boxes that another item may cover, unless one
    // stands on the other.
    static constexpr double MAX_OVERLAP = 0.15;

private:
    struct Sized {
        const ItemSpec* spec;
        double size;
    };
    // What the checks need to know about each placed item.
    struct Placement {
        std::string name;
        uint32_t codePoint = 0;
        int surface = 0;
        std::string on;
        double drawn = 0;    // the size it was drawn at
        double expected = 0; // the size its real size asks for at its place
        double scale = 1;    // the perspective factor at its place
        // What the item's picture is made from once the layout is chosen.
        std::shared_ptr<const Image> body; // the bare item in its frame
        Rect glyph;                        // the item's pixels inside that frame
        Rest rest = Rest::Shelf;
        double stringLength = 0; // a hanging item's string, from its rail to its top
        double depth = 0;
    };
    // The item's picture: graded towards the scene's light, with its rim, its shadows and, for a
    // hanging thing, its string. a_glyph gets where the item's own pixels lie in the picture.
    Image itemPicture(const Image& a_body, const Rect& a_glyphInBody, double a_cx, double a_cy, Rest a_rest,
                      double a_stringLength, double a_depth, Rect& a_glyph) const;
    double overlap(const Rect& a_box, const std::string& a_ignore = {}) const;
    // Fails the cook, naming the scene and the item, when an item floats, is out of scale, overlaps
    // another, shows a face alone, carries a baked background or hides behind the foreground.
    void check() const;
    // Notes a problem of an item; failOnProblems() logs them all and fails the cook naming the first.
    void problem(const std::string& a_item, const std::string& a_why) const;
    void failOnProblems() const;
    mutable std::vector<std::string> _problems;

    std::vector<Surface> _surfaces;
    std::vector<Rect> _blocked;
    std::vector<Piece> _items;
    std::vector<Piece> _extras;
    std::vector<std::pair<Image, Rect>> _depthMasks; // item silhouettes for the depth map
    std::vector<double> _itemDepths;
    std::vector<Placement> _placements; // parallel to _items
    Image _foreground;
    double _foregroundDepth = 0.97;
};

} // namespace artgen::scenes
