#pragma once
// Pictures from named textures in one call: look the texture up in the current asset store, make an
// image, place, scale, turn and insert it. Also moves objects between containers without moving them
// on screen, text formats in one call, and a keyboard placement tool for laying out screens during
// development.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"

namespace engine {
class AssetManager;
}

class DisplayHelper {
public:
    /// The store texture names are looked up in. The scene manager points it at the shared store
    /// before it builds a scene; the bonus scenes point it at their own stores while they build.
    static inline std::shared_ptr<engine::AssetManager> assetManager;

    /// The texture of that name in the current store, or null.
    static engine::TexturePtr getTexture(const std::string& a_texture);
    static void setPos(engine::DisplayObject& a_displayObject, int a_x, int a_y);
    /// A new image of the texture with its pivot at the centre. Throws std::invalid_argument
    /// (naming the texture) when the current store has no such texture.
    static engine::ImagePtr createAndCenterImage(const std::string& a_texture);
    /// A new centred image, scaled, turned (radians), placed and added to the container: on top
    /// when `a_index` is −1, else at that index. `a_adjust` hands it to the placement tool.
    static engine::ImagePtr createCenterAddImage(const std::string& a_texture,
                                                 engine::DisplayObjectContainer& a_displayObjectContainer, int a_x = 0,
                                                 int a_y = 0, double a_scaleX = 1, double a_scaleY = 1,
                                                 double a_rotation = 0, bool a_adjust = false, int a_index = -1);
    /// As createCenterAddImage, with the pivot left at the image's top-left corner.
    static engine::ImagePtr createAddImage(const std::string& a_texture,
                                           engine::DisplayObjectContainer& a_displayObjectContainer, int a_x, int a_y,
                                           double a_scaleX, double a_scaleY, double a_rotation, bool a_adjust = false,
                                           int a_index = -1);
    /// Development aid: the arrow keys move the object, Z/C and T/U change its size, E/R turn it
    /// (steps of 1, or 10 with Shift); every key press logs the new values and copies "x, y" to the
    /// clipboard.
    static void adjustPosition(const engine::DisplayObjectPtr& a_displayObject, const std::string& a_name = "");
    /// Moves the object into `a_newParent` (on top, or at `a_addAt`) keeping its place on screen.
    /// Only the position is carried over, not scale or rotation. Throws std::invalid_argument for
    /// an object without a parent.
    static void changeParent(const engine::DisplayObjectPtr& a_object, engine::DisplayObjectContainer& a_newParent,
                             int a_addAt = -1);

    /// A text format in one call: face, size, 0xRRGGBB colour, bold and alignment; the rest (leading,
    /// kerning) as TextFormat has them.
    static engine::TextFormat textFormat(const std::string& a_font, float a_size, std::uint32_t a_color,
                                         bool a_bold = false, engine::HAlign a_hAlign = engine::HAlign::Center,
                                         engine::VAlign a_vAlign = engine::VAlign::Center);

    /// Makes the game's vector typefaces ("OpenSans" regular and bold, "Roboto", "Qokijo") known to
    /// every text field, from the package's font list; "OpenSans" becomes the default face. Called
    /// once at start-up, before any text is made. The bitmap fonts ("font1_0" …) register
    /// themselves when the shared assets load them. Returns the number of faces registered.
    static int registerFonts();

    /// Forgets the store and the placement target (part of resetProcessState()).
    static void reset();

    /// Makes the shared store (Globals::assets, when loaded) current for the scope and puts back
    /// whichever store was current before, so a tile or window built over a bonus scene still finds
    /// the shared pictures and leaves the scene's own store in place.
    class SharedStoreScope {
    public:
        SharedStoreScope();
        ~SharedStoreScope();
        SharedStoreScope(const SharedStoreScope&) = delete;
        SharedStoreScope& operator=(const SharedStoreScope&) = delete;

    private:
        std::shared_ptr<engine::AssetManager> _saved;
    };
};
