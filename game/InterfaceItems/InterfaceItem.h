#pragma once
// A tile of the level's interface bar: a 300 × 300 frame (a faint dark square with a faint light square
// inset by 15) that the bar scales to its item size. Everything a tile draws is laid out in that frame.
// A plain tile is an empty filler.
#include <functional>
#include <memory>
#include <string>

#include "ImageButton.h"
#include "engine/display/DisplayObjectContainer.h"

class InterfaceItem : public engine::Sprite {
public:
    static constexpr float SIZE = 300;
    static constexpr float INSET = 15;

    InterfaceItem();

protected:
    /// The tile's picture button: the shared store's texture, 200 units square, centred in the
    /// frame and added on top.
    ImageButtonPtr addTileButton(const std::string& a_texture, ImageButton::Callback a_onPress);
    /// Shows the shared store's texture of that name on the button. Throws std::invalid_argument
    /// naming the texture when the shared store has none.
    static void showButtonTexture(ImageButton& a_button, const std::string& a_texture);
};

using InterfaceItemPtr = std::shared_ptr<InterfaceItem>;
